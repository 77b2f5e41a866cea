// The bottom frame's message lines as every title writes them: up to three lines shown in turn.
#pragma once

#include <cstdint>
#include <string>

namespace app {

class ObjectButtomFrame;
struct FamilyRow;

// Lines of more than one alternate every 45 frames (30 a second); no lines clear the message.
// They print where the title's row places them. Without the frame or its message nothing happens.
void showBottomLines(ObjectButtomFrame* frame, const FamilyRow& row, const char* const* lines, std::uint32_t count);
// printf into one message line (63 characters at most).
std::string formatMessageLine(const char* format, std::uint32_t a, std::uint32_t b = 0);

} // namespace app
