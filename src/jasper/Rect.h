// A rectangle of the scene graph: left, top, right, bottom.
#pragma once

#include <cstdint>

namespace jasper {

struct Rect {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Rect&) const = default;
};

} // namespace jasper
