// The sync point's queues (resource updates and value copies) and the deferred-deletion list.
#pragma once

#include <cstdint>
#include <list>
#include <vector>

#include "basalt/Platform.h"
#include "jasper/sync/SwapSync.h"

namespace jasper::resource {
class Resource;
}

namespace jasper::sync {

class DelayDeleteObject;
class ISyncObject;

class SyncList : public ore::Platform {
public:
    static constexpr std::uint32_t kUpdateSlots = 512;
    static constexpr std::uint32_t kCopySlots = 1024;

    static SyncList* create();
    static void destroy();
    static SyncList* getInstance();

    // The slot index used, or kCopySlots + the overflow position.
    std::uint32_t push(ISyncObject* object);
    // Holds a reference to the resource until the sync point.
    void pushUpdate(resource::Resource* resource);
    // Takes a queued resource out again, releasing the queue's reference.
    void removeUpdate(resource::Resource* resource);
    // The sync point: resource updates, then copies.
    void flush();

    std::uint32_t getUpdateCount() const { return _updateCount; }
    std::uint32_t getCopyCount() const { return _copyCount; }
    bool isUpdateOverflow() const { return _updateOverflow; }
    bool isCopyOverflow() const { return _copyOverflow; }
    std::size_t getUpdateOverflowCount() const { return _updateOverflowList.size(); }
    std::size_t getCopyOverflowCount() const { return _copyOverflowList.size(); }

private:
    SyncList() = default;
    ~SyncList();

    resource::Resource* _updates[kUpdateSlots] = {};
    std::uint32_t _updateCount = 0;
    bool _updateOverflow = false;
    std::list<resource::Resource*> _updateOverflowList;

    ISyncObject* _copies[kCopySlots] = {};
    std::uint32_t _copyCount = 0;
    bool _copyOverflow = false;
    std::list<ISyncObject*> _copyOverflowList;
};

class DelayDeleteList : public ore::Platform {
public:
    static DelayDeleteList* create();
    // Deletes every queued object (flushAll) and the list.
    static void destroy();
    static DelayDeleteList* getInstance();

    void add(DelayDeleteObject* object);
    // Destroys the objects given up before the draw of this frame.
    void flush();
    void flushAll();
    bool isFlushing() const { return _flushing; }
    std::size_t getPendingCount() { return _lists.getUpdate().size(); }

private:
    DelayDeleteList() = default;
    ~DelayDeleteList();
    void destroyList(std::vector<DelayDeleteObject*>& list);

    bool _flushing = false;
    bool _flushingAll = false;
    SwapSyncTemplate<std::vector<DelayDeleteObject*>> _lists;
};

} // namespace jasper::sync
