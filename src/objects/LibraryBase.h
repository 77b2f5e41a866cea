// Data-library objects: a name and a version that object streams record.
#pragma once

#include "objects/Core.h"

namespace obsidian {

class LibraryBase : public Core {
public:
    LibraryBase() = default;
    LibraryBase(const LibraryBase&) = delete;
    LibraryBase& operator=(const LibraryBase&) = delete;

    virtual const char* getName() const = 0;
    virtual u32 getVersion() const = 0;
    virtual bool acceptsVersion(u32 storedVersion) const = 0;
    virtual ~LibraryBase() = default;

    s32 getIndex() const { return _index; }

private:
    friend class ObjectSystem;
    s32 _index = 0; // libraries registered before this one
};

// Ends the process with "obsolete system!\n" and exit code 1 when the object
// system's version is below 0x10000; every data library checks at start.
void checkSystemVersion(u32 systemVersion);

} // namespace obsidian
