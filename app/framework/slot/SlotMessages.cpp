// The bottom frame's rotating message list as the slot titles fill it.
#include "framework/slot/SlotMessages.h"

#include <cstdio>

#include "framework/screen/MessageObj.h"
#include "framework/screen/ObjectButtomFrame.h"

namespace app {

// Fills the bottom frame's message object with a title's lines, setting the count after the texts,
// and formats such lines from two numbers.
void showBottomMessageLines(ObjectButtomFrame* frame, const std::string* lines, std::uint32_t count,
                            std::uint32_t interval)
{
    MessageObj* message = frame ? frame->getMessage(0) : nullptr;
    if (message == nullptr)
        return;
    if (count > message->capacity())
        count = message->capacity();
    for (std::uint32_t i = 0; i < count; ++i) {
        // Each char is widened singly, so multi-byte text would not be decoded.
        const std::u16string text(lines[i].begin(), lines[i].end());
        message->setMessage(i, text.c_str());
    }
    message->setCount(count);
    if (count > 1)
        message->setInterval(interval);
}

std::string formatMessageLine(const char* format, std::uint32_t a, std::uint32_t b)
{
    char line[64];
    std::snprintf(line, sizeof line, format, a, b);
    return line;
}

} // namespace app
