// A rotating line of messages: a fixed number of slots shown one after another.
#include "framework/screen/MessageObj.h"

namespace app {

void MessageObj::setCount(std::uint32_t n)
{
    _count = n > _messages.size() ? std::uint32_t(_messages.size()) : n;
    if (_current >= _count)
        _current = 0;
}

void MessageObj::step()
{
    ++_counter;
    if (_counter < _interval)
        return;
    _counter = 0;
    _current = _current + 1 >= _count ? 0 : _current + 1;
}

} // namespace app
