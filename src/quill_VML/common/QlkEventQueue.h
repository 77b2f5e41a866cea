// The debugger's event queue: fixed slots of {category, id, argument count, five values}.
#pragma once

#include <cstdint>
#include <vector>

#include "quill_VML/common/QlVariant.h"

namespace quill {

struct QlkEventSlot {
    std::uint32_t category = 0;
    std::uint32_t id = 0;
    std::uint32_t argumentCount = 0;
    QlVariant arguments[5];
    std::uint32_t used = 0;
};

class QlkEventQueue : public QlkBase {
public:
    explicit QlkEventQueue(std::size_t slots) : _slots(slots) {}
    void setDisabled(bool disabled) { flags = disabled ? (flags | 2) : (flags & ~2u); }
    // 1 when stored; 0 when disabled, without slots or full.
    int postEvent(std::uint32_t category, std::uint32_t id, std::uint32_t argumentCount, const QlVariant* five);
    std::vector<QlkEventSlot>& slots() { return _slots; }

private:
    std::vector<QlkEventSlot> _slots;
};

} // namespace quill
