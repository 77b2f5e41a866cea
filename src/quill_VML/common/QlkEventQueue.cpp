// Posting into the debugger's event slots.
#include "quill_VML/common/QlkEventQueue.h"

namespace quill {

int QlkEventQueue::postEvent(std::uint32_t category, std::uint32_t id, std::uint32_t argumentCount,
                             const QlVariant* five)
{
    if (flags & 2)
        return 0;
    for (QlkEventSlot& slot : _slots) {
        if (slot.used)
            continue;
        slot.category = category;
        slot.id = id;
        slot.argumentCount = argumentCount;
        for (int i = 0; i < 5; ++i)
            slot.arguments[i] = five[i];
        slot.used = 1;
        return 1;
    }
    return 0;
}

} // namespace quill
