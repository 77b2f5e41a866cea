// The sync point's two queues with their overflow lists, and the deferred-deletion list.
#include "jasper/sync/SyncList.h"

#include <algorithm>
#include <utility>

#include "jasper/resource/Resource.h"
#include "jasper/sync/DelayDeleteObject.h"

namespace jasper::sync {

namespace {
// Keeps two process-wide lists behind function-local statics. SyncList collects resources and copy
// objects, and its flush runs the resources first, then the copies; each queue fills a fixed array
// and spills into a std::list once that array is full. DelayDeleteList gathers objects that were
// given up and deletes them from the draw side's vector. Both have to be created before use, since
// getInstance returns null until then and again after destroy.
SyncList*& syncInstance()
{
    static SyncList* list = nullptr;
    return list;
}
DelayDeleteList*& deleteInstance()
{
    static DelayDeleteList* list = nullptr;
    return list;
}

// The release gives back the reference that pushUpdate took. It may be the last one, so it has to
// follow the update.
void runAndRelease(resource::Resource* resource)
{
    resource->runUpdate();
    resource->release();
}
} // namespace

SyncList* SyncList::create()
{
    if (syncInstance() == nullptr)
        syncInstance() = new SyncList;
    return syncInstance();
}

void SyncList::destroy()
{
    SyncList* list = syncInstance();
    // Cleared before the delete, so a copy requested while the destructor releases resources finds
    // no list and is made at once instead of being queued here.
    syncInstance() = nullptr;
    delete list;
}

SyncList* SyncList::getInstance() { return syncInstance(); }

SyncList::~SyncList()
{
    // Queued copies are dropped; queued resources give back the queue's reference.
    for (std::uint32_t i = 0; i < _updateCount; ++i)
        if (resource::Resource* r = std::exchange(_updates[i], nullptr))
            r->release();
    for (resource::Resource* r : _updateOverflowList)
        if (r != nullptr)
            r->release();
}

std::uint32_t SyncList::push(ISyncObject* object)
{
    if (_copyCount < kCopySlots) {
        _copies[_copyCount] = object;
        return _copyCount++;
    }
    _copyOverflow = true;
    _copyOverflowList.push_back(object);
    // The first object beyond a full array gets 1024 + 1 - 1 = 1024, the next 1025, so overflow
    // results never collide with slot indices.
    return kCopySlots + std::uint32_t(_copyOverflowList.size()) - 1;
}

void SyncList::pushUpdate(resource::Resource* resource)
{
    if (resource == nullptr)
        return;
    resource->addRef();
    if (_updateCount < kUpdateSlots) {
        _updates[_updateCount++] = resource;
        return;
    }
    _updateOverflow = true;
    _updateOverflowList.push_back(resource);
}

void SyncList::removeUpdate(resource::Resource* resource)
{
    for (std::uint32_t i = 0; i < _updateCount; ++i)
        if (_updates[i] == resource) {
            // Nulled instead of closing the gap, so the other entries keep their index while a
            // flush is walking the array. The loops over the slots skip nulls.
            _updates[i] = nullptr;
            resource->release();
            return;
        }
    if (!_updateOverflow)
        return;
    auto found = std::find(_updateOverflowList.begin(), _updateOverflowList.end(), resource);
    if (found != _updateOverflowList.end()) {
        _updateOverflowList.erase(found);
        resource->release();
    }
}

void SyncList::flush()
{
    // The count is read again on each turn, so a resource that an update pushes is run in this
    // same pass. The slot is emptied before the run, so removeUpdate can't release the resource a
    // second time.
    for (std::uint32_t i = 0; i < _updateCount; ++i)
        if (resource::Resource* r = std::exchange(_updates[i], nullptr))
            runAndRelease(r);
    _updateCount = 0;
    if (_updateOverflow) {
        // Updates may queue further resources; those wait for the next sync point.
        std::list<resource::Resource*> overflow = std::move(_updateOverflowList);
        _updateOverflowList.clear();
        _updateOverflow = false;
        for (resource::Resource* r : overflow)
            if (r != nullptr)
                runAndRelease(r);
    }
    // Read only after the updates, so a copy requested by one of them is still made at this sync
    // point.
    std::uint32_t copies = _copyCount;
    _copyCount = 0;
    for (std::uint32_t i = 0; i < copies; ++i)
        _copies[i]->sync();
    if (_copyOverflow) {
        std::list<ISyncObject*> overflow = std::move(_copyOverflowList);
        _copyOverflowList.clear();
        _copyOverflow = false;
        for (ISyncObject* object : overflow)
            object->sync();
    }
}

DelayDeleteList* DelayDeleteList::create()
{
    if (deleteInstance() == nullptr)
        deleteInstance() = new DelayDeleteList;
    return deleteInstance();
}

void DelayDeleteList::destroy()
{
    DelayDeleteList* list = deleteInstance();
    if (list == nullptr)
        return;
    list->flushAll();
    deleteInstance() = nullptr;
    delete list;
}

DelayDeleteList* DelayDeleteList::getInstance() { return deleteInstance(); }

DelayDeleteList::~DelayDeleteList() = default;

// flush empties the draw side's vector, so the object waits until this vector has become that one.
void DelayDeleteList::add(DelayDeleteObject* object) { _lists.getUpdate().push_back(object); }

void DelayDeleteList::destroyList(std::vector<DelayDeleteObject*>& list)
{
    // Objects that destructors give up meanwhile are destroyed at once in the
    // frame; outside it they land in the fresh list and wait for the next flush.
    while (!list.empty()) {
        std::vector<DelayDeleteObject*> batch = std::move(list);
        list.clear();
        for (DelayDeleteObject* object : batch)
            delete object;
        if (!_flushingAll)
            break;
    }
}

void DelayDeleteList::flush()
{
    _flushing = true;
    std::vector<DelayDeleteObject*>& list = _lists.getDraw();
    if (!list.empty()) {
        // Moved out first, so a destructor that adds to the list can't grow the vector being
        // walked.
        std::vector<DelayDeleteObject*> batch = std::move(list);
        list.clear();
        for (DelayDeleteObject* object : batch)
            delete object;
    }
    _flushing = false;
}

void DelayDeleteList::flushAll()
{
    _flushing = true;
    _flushingAll = true;
    destroyList(_lists.get(0));
    destroyList(_lists.get(1));
    _flushingAll = false;
    _flushing = false;
    // Swapping with an empty temporary frees the capacity as well, which clear would keep.
    std::vector<DelayDeleteObject*>().swap(_lists.get(0));
    std::vector<DelayDeleteObject*>().swap(_lists.get(1));
}

} // namespace jasper::sync
