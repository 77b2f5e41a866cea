// Named shared memory over the named-mapping stand-in, mode 0600, the name gone with its last holder.
#include "shm/Shm.h"

#include "com/Assert.h"
#include "com/Debug.h"

#include "win32/NamedMapping.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sys/mman.h>

namespace mb {

class Shm::Local : public RefBase {
public:
    win32::NamedMapping mapping;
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
    // Owner read and write only: the block carries PIN codes and account data. A block that
    // another user created is not ours to trust.
    switch (l.mapping.open(nameOf(key), size)) {
    case win32::NamedMapping::Result::Mapped: break;
    case win32::NamedMapping::Result::NoMapping:
        debugPrint("zizu::Shm CreateFileMapping() failed. error no=%d\n", errno);
        MB_ASSERT(false);
        return false;
    case win32::NamedMapping::Result::NoView:
        debugPrint("zizu::Shm MapViewOfFile() failed. error no=%d\n", errno);
        MB_ASSERT(false);
        return false;
    }
    l.opened = true;
    return true;
}

void Shm::close()
{
    Local& l = *m_local;
    if (!l.opened)
        return;
    l.mapping.close();
    l.opened = false;
}

void* Shm::getAddress() const
{
    return m_local->mapping.view();
}

}  // namespace mb
