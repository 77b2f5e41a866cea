// Debug shapes: a dynamic primitive with its own default render state, and the filled debug rectangle.
#pragma once

#include <cstdint>

#include "quill_VML/graphics/QlkDynamicPrimitive.h"
#include "quill_VML/graphics/QlkRenderState.h"

namespace quill {

class QlkDebugPrimitive : public QlkBase {
public:
    bool begin(std::uint32_t declKind, std::uint32_t capacity, std::uint32_t entryMode, const float* matrix);
    bool begin3D(std::uint32_t capacity, std::uint32_t entryMode, const float* matrix);
    bool begin2D(std::uint32_t capacity, std::uint32_t entryMode, const float* matrix);
    void end();

    QlkDynamicPrimitive primitive;
    QlkRenderState renderState;
};

// Always 1: a 2D triangle-strip quad in the colour; nothing drawn when the register has no room.
int drawDebugRect(float x, float y, float width, float height, std::uint32_t color, const float* matrix);

} // namespace quill
