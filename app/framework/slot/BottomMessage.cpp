// The bottom frame's message lines: narrow texts widened into the frame's message object.
#include "framework/slot/BottomMessage.h"

#include <cstdio>
#include <iterator>
#include <string>

#include "framework/screen/MessageObj.h"
#include "framework/screen/ObjectButtomFrame.h"
#include "framework/slot/TitleFamily.h"

namespace app {

void showBottomLines(ObjectButtomFrame* frame, const FamilyRow& row, const char* const* lines, std::uint32_t count)
{
    constexpr std::uint32_t kLineFrames = 45;
    MessageObj* message = frame ? frame->getMessage(0) : nullptr;
    if (message == nullptr)
        return;
    frame->placeMessage(row.messagePlace);
    // No lines: one empty line.
    if (count == 0 || lines == nullptr) {
        message->setMessage(0, u"");
        message->setCount(1);
        return;
    }
    if (count > message->capacity())
        count = message->capacity();
    for (std::uint32_t i = 0; i < count; ++i) {
        // Widened on the stack, char by char: a message shown every game allocates nothing.
        char16_t wide[256];
        std::size_t n = 0;
        for (const char* p = lines[i] != nullptr ? lines[i] : ""; *p != '\0' && n + 1 < std::size(wide); ++p)
            wide[n++] = char16_t(*p);
        wide[n] = u'\0';
        message->setMessage(i, wide);
    }
    message->setCount(count);
    if (count > 1)
        message->setInterval(kLineFrames);
}

std::string formatMessageLine(const char* format, std::uint32_t a, std::uint32_t b)
{
    char line[64];
    std::snprintf(line, sizeof line, format, a, b);
    return line;
}

} // namespace app
