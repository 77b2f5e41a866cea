// A second test schema for object streams: another library, a class derived across libraries, a version hook.
#pragma once

#include "TestSchema.h"

namespace stest {

OBSIDIAN_LIBRARY(Libstest, "stest", 7, 5, 7)

// Derives from a class of the demo library; remembers the version it was restored with.
class Item : public demo::Node {
    OBSIDIAN_RECORD(Item, demo::Node)
public:
    bool postDeserialize(obsidian::u32 version) override;

    obsidian::s32 _count;
    Item* _next; // owned

    obsidian::u32 restoredVersion = 0;
    static inline bool refuse = false;
};

} // namespace stest
