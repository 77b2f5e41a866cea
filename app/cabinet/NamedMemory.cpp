// Named shared memory over POSIX shared-memory objects.
#include "cabinet/NamedMemory.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace app {

std::string NamedMemory::nameOf(std::uint32_t key)
{
    std::string name = "/";
    if (const char* scope = std::getenv("MB_IPC_SCOPE"))
        name += scope;
    char text[16];
    std::snprintf(text, sizeof text, "%u", key);
    name += text;
    if (name.size() > 127)
        name.resize(127);
    return name;
}

NamedMemory::~NamedMemory() { close(); }

NamedMemory::Result NamedMemory::open(std::uint32_t key, std::uint32_t size)
{
    close();
    int fd = shm_open(nameOf(key).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    struct stat st{};
    // The block carries card data: one that another user made is not ours to trust.
    if (fd >= 0 && (fstat(fd, &st) != 0 || st.st_uid != geteuid() ||
                    ((st.st_mode & 077) != 0 && fchmod(fd, 0600) != 0) ||
                    (st.st_size < off_t(size) && ftruncate(fd, size) != 0))) {
        ::close(fd);
        fd = -1;
    }
    if (fd < 0)
        return Result::NoMapping;
    void* view = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (view == MAP_FAILED) {
        ::close(fd);
        return Result::NoView;
    }
    handle_ = fd;
    view_ = static_cast<std::uint8_t*>(view);
    size_ = size;
    return Result::Mapped;
}

void NamedMemory::close()
{
    if (view_ != nullptr)
        munmap(view_, size_);
    if (handle_ >= 0)
        ::close(handle_);
    view_ = nullptr;
    handle_ = -1;
    size_ = 0;
}

} // namespace app
