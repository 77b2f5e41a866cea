// The bottom frame's rotating message list as the slot titles fill it.
#pragma once

#include <cstdint>
#include <string>

namespace app {

class ObjectButtomFrame;

// The lines (at most the list's capacity) become the frame's messages, rotating every
// `interval` frames when there are several. A frame without its message list shows nothing.
void showBottomMessageLines(ObjectButtomFrame* frame, const std::string* lines, std::uint32_t count,
                            std::uint32_t interval);
// printf into one message line (63 characters at most).
std::string formatMessageLine(const char* format, std::uint32_t a, std::uint32_t b = 0);

} // namespace app
