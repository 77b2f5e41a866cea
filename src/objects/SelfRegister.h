// Static registration objects: they wait in a pending list until the object system starts.
#pragma once

#include "objects/Core.h"

namespace obsidian {

class SelfRegister : public NonCopyable, public Core {
public:
    // Pending when the registry is not running; the derived constructor
    // registers at once otherwise.
    SelfRegister();
    // Leaves the list of registration objects, so it is never walked again.
    virtual ~SelfRegister();
    virtual void registerSelf() = 0;

    bool isPending() const { return _pending; }
    static SelfRegister* getPendingHead();
    SelfRegister* getNext() const { return _next; }

private:
    SelfRegister* _next = nullptr;
    bool _pending = false;
};

} // namespace obsidian
