// Named shared memory over POSIX shm_open and mmap, mode 0600.
#include "shm/Shm.h"

#include "com/Assert.h"
#include "com/Debug.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mb {

class Shm::Local : public RefBase {
public:
    int handle = -1;
    void* view = nullptr;
    size_t size = 0;
    bool opened = false;
};

Shm::Shm() : m_local(new Local) {}

Shm::~Shm()
{
    close();
}

std::string Shm::nameOf(uint32_t key)
{
    char text[128];
    std::snprintf(text, sizeof text, "%u", key);
    std::string name = "/";
    if (const char* scope = std::getenv("MB_IPC_SCOPE"))
        name += scope;
    name += text;
    if (name.size() > 127)
        name.resize(127);
    return name;
}

bool Shm::unlink(uint32_t key)
{
    return shm_unlink(nameOf(key).c_str()) == 0;
}

bool Shm::open(uint32_t key, uint32_t size)
{
    Local& l = *m_local;
    if (l.opened)
        close();
    const std::string name = nameOf(key);
    // Owner read and write only: the block carries PIN codes and account data.
    int handle = shm_open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    struct stat st{};
    if (handle >= 0 && fstat(handle, &st) != 0) {
        ::close(handle);
        handle = -1;
    }
    if (handle >= 0 && st.st_uid != geteuid()) {
        // A block that another user created is not ours to trust.
        ::close(handle);
        handle = -1;
        errno = EPERM;
    }
    if (handle >= 0 && (st.st_mode & 077) != 0 && fchmod(handle, 0600) != 0) {
        ::close(handle);
        handle = -1;
    }
    if (handle >= 0 && st.st_size < static_cast<off_t>(size) && ftruncate(handle, size) != 0) {
        ::close(handle);
        handle = -1;
    }
    if (handle < 0) {
        debugPrint("zizu::Shm CreateFileMapping() failed. error no=%d\n", errno);
        MB_ASSERT(false);
        return false;
    }
    void* view = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, handle, 0);
    if (view == MAP_FAILED) {
        debugPrint("zizu::Shm MapViewOfFile() failed. error no=%d\n", errno);
        ::close(handle);
        MB_ASSERT(false);
        return false;
    }
    l.handle = handle;
    l.view = view;
    l.size = size;
    l.opened = true;
    return true;
}

void Shm::close()
{
    Local& l = *m_local;
    if (!l.opened)
        return;
    munmap(l.view, l.size);
    ::close(l.handle);
    l.view = nullptr;
    l.handle = -1;
    l.opened = false;
}

void* Shm::getAddress() const
{
    return m_local->view;
}

}  // namespace mb
