// Native id lookup.
#include "quill_VML/weaver/QlkNativeModuleSet.h"

namespace quill {

// Indexes native functions by id and turns an id into a started call frame. add() hashes a
// module's table into 17 buckets and notes its lowest and highest id. findNative() tries the cache
// first, then the records in the order they were added, so the earlier module wins a duplicate id.
// Both paths end in make(), and the frame it returns is the caller's to delete.
void QlkNativeModuleSet::add(WeaverNativeModule& module)
{
    Record r;
    r.module = &module;
    r.table = module.table();
    bool first = true;
    for (const QlkNativeFunction* e = r.table; e && e->id != kNativeTerminator; ++e) {
        r.buckets[bucketOf(e->id)].push_back(e);
        if (first || e->id < r.lowestId)
            r.lowestId = e->id;
        if (first || e->id > r.highestId)
            r.highestId = e->id;
        first = false;
    }
    _records.push_back(std::move(r));
    // The cache points into the records, which may have moved.
    for (CacheEntry& c : _cache)
        c = CacheEntry();
    _cacheNext = 0;
}

WeaverCall* QlkNativeModuleSet::make(const Record& record, const QlkNativeFunction* entry, WeaverScript& caller)
{
    WeaverCall* call = record.module->createFrame(caller);
    if (!call)
        return nullptr;
    if (entry) {
        call->handler = entry->handler;
        call->name = entry->name;
        call->id = entry->id;
        call->flags = entry->flags;
    }
    call->argCount = 0;
    call->start();
    return call;
}

WeaverCall* QlkNativeModuleSet::findNative(std::uint16_t id, WeaverScript& caller)
{
    for (const CacheEntry& c : _cache)
        if (c.record && c.id == id)
            return make(*c.record, c.entry, caller);
    for (const Record& r : _records) {
        if (!r.table || id < r.lowestId || id > r.highestId)
            continue;
        // Ids 0x0203 and 7 both hash to bucket 7, since (2 + 515) % 17 = 7, so the id itself must
        // still be compared.
        for (const QlkNativeFunction* e : r.buckets[bucketOf(id)]) {
            if (e->id != id)
                continue;
            WeaverCall* call = make(r, e, caller);
            if (!call)
                return nullptr;
            _cache[_cacheNext] = CacheEntry{&r, e, id};
            _cacheNext = (_cacheNext + 1) % 8;
            return call;
        }
    }
    return nullptr;
}

} // namespace quill
