// The pending list of registration objects made before the object system runs.
#include "objects/SelfRegister.h"

#include "objects/ObjectSystem.h"

namespace obsidian {
namespace {
SelfRegister* g_pendingHead = nullptr;
} // namespace

// Every live registration object is on the list; the ones made before the
// registry ran are the pending ones. A start walks the whole list, so a start
// after a stop registers again what registered at once the first time
// (plug-in modules, which are never loaded twice).
SelfRegister::SelfRegister()
{
    _pending = ObjectSystem::getInstance() == nullptr;
    _next = g_pendingHead;
    g_pendingHead = this;
}

SelfRegister::~SelfRegister()
{
    SelfRegister** link = &g_pendingHead;
    while (*link != nullptr && *link != this)
        link = &(*link)->_next;
    if (*link == this)
        *link = _next;
    _pending = false;
}

SelfRegister* SelfRegister::getPendingHead() { return g_pendingHead; }

} // namespace obsidian
