// The stream test schema's fields and its version hook.
#include "StreamSchema.h"

namespace stest {

OBSIDIAN_DEFINE_LIBRARY(Libstest)

OBSIDIAN_DEFINE_RECORD(stest, Item, Libstest)
{
    OBSIDIAN_FIELD(_count, s32, 0);
    OBSIDIAN_REFERENCE(_next, Item, true);
}

bool Item::postDeserialize(obsidian::u32 version)
{
    restoredVersion = version;
    return !refuse;
}

} // namespace stest
