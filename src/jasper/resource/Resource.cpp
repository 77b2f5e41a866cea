// Reference and commit counting of scene-graph resources.
#include "jasper/resource/Resource.h"

#include <cstring>

#include "jasper/resource/ResourceManager.h"
#include "jasper/sync/SyncList.h"

namespace jasper::resource {

namespace {
// The copy comes from new[], so setNames and the destructor free it with delete[]. Null text gives
// null.
char* copyOf(const char* text)
{
    if (text == nullptr)
        return nullptr;
    std::size_t n = std::strlen(text) + 1;
    char* copy = new char[n];
    std::memcpy(copy, text, n);
    return copy;
}
} // namespace

Resource::~Resource()
{
    delete[] _fullName;
    delete[] _name;
}

Resource* Resource::addRef()
{
    ++_refCount;
    return this;
}

// A creator's plain release of a resource committed once goes from 2 to 1; what remains is the
// manager's reference, so uncommit takes it to 0 and deletion is scheduled.
void Resource::release()
{
    --_refCount;
    if (_commitCount != 0 && _refCount <= 1)
        uncommit(); // only the manager's reference is left
    else if (_refCount == 0)
        deleteLater();
}

void Resource::addCommitRef()
{
    ++_commitCount;
    ++_refCount;
}

// With 2 references and 1 commit reference: commit count 0, then references 3 by addRef, 2 by
// dropCommit, 1 here, 0 in release. The extra reference keeps dropCommit from scheduling the
// deletion before release does.
void Resource::releaseCommitRef()
{
    if (_commitCount != 0 && --_commitCount == 0) {
        // The manager's reference goes first; the caller's is released below.
        addRef();
        uncommit();
        --_refCount;
    }
    release();
}

void Resource::markCommitted()
{
    ++_refCount;
    _commitCount = 1;
}

void Resource::dropCommit()
{
    --_refCount;
    _commitCount = 0;
    if (_refCount == 0)
        deleteLater();
}

void Resource::uncommit()
{
    if (ResourceManager* manager = ResourceManager::getInstance())
        manager->uncommit(this);
    else
        dropCommit();
}

// Call before commit: the registry files the resource under these names and looks them up again on
// uncommit.
void Resource::setNames(const char* fullName, const char* name)
{
    delete[] _fullName;
    delete[] _name;
    _fullName = copyOf(fullName);
    _name = copyOf(name);
}

void Resource::requestUpdate()
{
    _updateRequested = 1;
    if (sync::SyncList* list = sync::SyncList::getInstance())
        list->pushUpdate(this);
}

void Resource::runUpdate()
{
    _updatedOnce = 1;
    update();
    _updateRequested = 0;
}

} // namespace jasper::resource
