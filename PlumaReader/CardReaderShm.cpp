// CardReaderShm over POSIX shared memory, mode 0600, refused when another user made it.
#include "CardReaderShm.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "shm/Shm.h"
#include "win32/NamedMapping.h"

namespace pluma {

CardReaderShm::CardReaderShm() : mapping(std::make_unique<win32::NamedMapping>()) {}

CardReaderShm::~CardReaderShm() { close(); }

std::string CardReaderShm::name() { return mb::Shm::nameOf(kKey); }

bool CardReaderShm::open()
{
    close();
    // The block carries card identifiers and access codes: this user only.
    switch (mapping->open(name(), kSize)) {
    case win32::NamedMapping::Result::Mapped: break;
    case win32::NamedMapping::Result::NoMapping:
        std::printf("CreateFileMapping() failed. error no=%d\n", errno);
        return false;
    case win32::NamedMapping::Result::NoView:
        std::printf("MapViewOfFile() failed. error no=%d\n", errno);
        return false;
    }
    view = static_cast<unsigned char*>(mapping->view());
    return true;
}

void CardReaderShm::close()
{
    mapping->close();
    view = nullptr;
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
