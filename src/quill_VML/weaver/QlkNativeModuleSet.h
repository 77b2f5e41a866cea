// The native modules of a script instance: id lookup through hashed records and an eight-entry cache.
#pragma once

#include <cstdint>
#include <vector>

#include "quill_VML/weaver/WeaverCall.h"

namespace quill {

class QlkNativeModuleSet {
public:
    // Links every entry of the module's table (the terminator excluded) into its hash buckets.
    void add(WeaverNativeModule& module);
    // A new call frame with the descriptor copied and started, or null.
    WeaverCall* findNative(std::uint16_t id, WeaverScript& caller);

    static unsigned bucketOf(std::uint16_t id) { return ((id >> 8) + id) % 17u; }
    int cacheNext() const { return _cacheNext; }
    std::uint16_t cachedId(int i) const { return _cache[i].id; }

private:
    struct Record {
        std::vector<const QlkNativeFunction*> buckets[17];
        WeaverNativeModule* module = nullptr;
        const QlkNativeFunction* table = nullptr;
        std::uint16_t lowestId = 0, highestId = 0;
    };
    struct CacheEntry {
        const Record* record = nullptr;
        const QlkNativeFunction* entry = nullptr;
        std::uint16_t id = 0;
    };
    static WeaverCall* make(const Record& record, const QlkNativeFunction* entry, WeaverScript& caller);

    std::vector<Record> _records;
    CacheEntry _cache[8];
    int _cacheNext = 0;
};

} // namespace quill
