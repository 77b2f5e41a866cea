// A rotating line of messages: a fixed number of slots shown one after another.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace app {

class MessageObj {
public:
    explicit MessageObj(std::uint32_t capacity) : _messages(capacity), _count(capacity) {}

    // i must be below the capacity.
    void setMessage(std::uint32_t i, const char16_t* text) { _messages.at(i) = text != nullptr ? text : u""; }
    void setCount(std::uint32_t n);
    void setInterval(std::uint32_t frames) { _interval = frames; }
    void step();
    const std::u16string& getCurrent() const { return _messages[_current]; }
    std::uint32_t currentIndex() const { return _current; }
    std::uint32_t capacity() const { return std::uint32_t(_messages.size()); }

private:
    std::vector<std::u16string> _messages;
    std::uint32_t _count;
    std::uint32_t _current = 0;
    std::uint32_t _interval = 0;
    std::uint32_t _counter = 0;
};

} // namespace app
