// CardReaderShm over POSIX shared memory, mode 0600, refused when another user made it.
#include "CardReaderShm.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "shm/Shm.h"

namespace pluma {

CardReaderShm::CardReaderShm() = default;

CardReaderShm::~CardReaderShm() { close(); }

std::string CardReaderShm::name() { return mb::Shm::nameOf(kKey); }

bool CardReaderShm::open()
{
    close();
    const std::string n = name();
    // The block carries card identifiers and access codes: this user only.
    int fd = shm_open(n.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    struct stat st{};
    if (fd >= 0 && (fstat(fd, &st) != 0 || st.st_uid != geteuid())) {
        ::close(fd);
        fd = -1;
        errno = EPERM;
    }
    if (fd >= 0 && (st.st_mode & 077) != 0 && fchmod(fd, 0600) != 0) {
        ::close(fd);
        fd = -1;
    }
    if (fd >= 0 && st.st_size < off_t(kSize) && ftruncate(fd, off_t(kSize)) != 0) {
        ::close(fd);
        fd = -1;
    }
    if (fd < 0) {
        std::printf("CreateFileMapping() failed. error no=%d\n", errno);
        return false;
    }
    void* p = mmap(nullptr, kSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (p == MAP_FAILED) {
        std::printf("MapViewOfFile() failed. error no=%d\n", errno);
        ::close(fd);
        return false;
    }
    handle = fd;
    view = static_cast<unsigned char*>(p);
    return true;
}

void CardReaderShm::close()
{
    if (view != nullptr)
        munmap(view, kSize);
    if (handle >= 0)
        ::close(handle);
    view = nullptr;
    handle = -1;
}

namespace {

std::uint32_t load(const unsigned char* p, int bytes)
{
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | p[i];
    return v;
}

void store(unsigned char* p, std::uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        p[i] = std::uint8_t(v >> (8 * i));
}

} // namespace

std::uint16_t CardReaderShm::header16(std::size_t o) const { return std::uint16_t(load(view + o, 2)); }
std::uint32_t CardReaderShm::header32(std::size_t o) const { return load(view + o, 4); }
void CardReaderShm::setHeader16(std::size_t o, std::uint16_t v) { store(view + o, v, 2); }
void CardReaderShm::setHeader32(std::size_t o, std::uint32_t v) { store(view + o, v, 4); }
std::uint32_t CardReaderShm::reader32(std::size_t o) const { return load(view + kReaderBlock + o, 4); }
void CardReaderShm::setReader32(std::size_t o, std::uint32_t v) { store(view + kReaderBlock + o, v, 4); }

float CardReaderShm::readerFloat(std::size_t o) const
{
    const std::uint32_t bits = reader32(o);
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

void CardReaderShm::setReaderFloat(std::size_t o, float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, 4);
    setReader32(o, bits);
}

void CardReaderShm::readBytes(std::size_t offset, void* out, std::size_t count) const
{
    if (offset + count <= kSize)
        std::memcpy(out, view + offset, count);
}

void CardReaderShm::writeBytes(std::size_t offset, const void* bytes, std::size_t count)
{
    if (offset + count <= kSize)
        std::memcpy(view + offset, bytes, count);
}

void CardReaderShm::startService()
{
    std::memset(view + kReaderBlock, 0, kReaderBlockSize);
    setHeader32(CheckStage, 0xFFFFFFFFu);
}

} // namespace pluma
