// The common base of every class of the 2D script library: type tag, flags and index.
#pragma once

#include <cstdint>

namespace quill {

class QlkBase {
public:
    QlkBase();
    explicit QlkBase(const char tag[4]);
    virtual ~QlkBase() = default;

    const char* tag() const { return _tag; }
    std::uint16_t flags = 0;
    std::int16_t index = -1;

protected:
    void setTag(const char tag[4]);

private:
    char _tag[5] = {'B', 'A', 'S', 'E', 0};
};

} // namespace quill
