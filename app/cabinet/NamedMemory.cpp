// Named shared memory over POSIX shared-memory objects.
#include "cabinet/NamedMemory.h"

#include <cstdio>
#include <cstdlib>

#include "win32/NamedMapping.h"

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

NamedMemory::NamedMemory() : mapping_(std::make_unique<win32::NamedMapping>()) {}

NamedMemory::~NamedMemory() { close(); }

NamedMemory::Result NamedMemory::open(std::uint32_t key, std::uint32_t size)
{
    close();
    // The block carries card data: one that another user made is not ours to trust.
    switch (mapping_->open(nameOf(key), size)) {
    case win32::NamedMapping::Result::Mapped: break;
    case win32::NamedMapping::Result::NoMapping: return Result::NoMapping;
    case win32::NamedMapping::Result::NoView: return Result::NoView;
    }
    view_ = static_cast<std::uint8_t*>(mapping_->view());
    size_ = size;
    return Result::Mapped;
}

void NamedMemory::close()
{
    mapping_->close();
    view_ = nullptr;
    size_ = 0;
}

} // namespace app
