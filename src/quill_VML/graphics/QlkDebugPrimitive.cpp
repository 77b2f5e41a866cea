// Debug primitives drawn with the default render state.
#include "quill_VML/graphics/QlkDebugPrimitive.h"

namespace quill {

// Each begin applies the default render state to the graphics context before it opens the
// primitive, because the primitive picks up its custom renderer there at begin and its textures at
// end. Callers then add vertices on the primitive member, and end() submits them before it
// restores the state.
bool QlkDebugPrimitive::begin(std::uint32_t declKind, std::uint32_t capacity, std::uint32_t entryMode, const float* matrix)
{
    renderState.apply();
    return primitive.begin(declKind, capacity, 0, 0, entryMode, matrix, 2);
}

bool QlkDebugPrimitive::begin3D(std::uint32_t capacity, std::uint32_t entryMode, const float* matrix)
{
    renderState.apply();
    return primitive.begin(0, capacity, 0, 0, entryMode, matrix, 2);
}

bool QlkDebugPrimitive::begin2D(std::uint32_t capacity, std::uint32_t entryMode, const float* matrix)
{
    renderState.apply();
    return primitive.begin(0, capacity, 0, 2, entryMode, matrix, 2);
}

void QlkDebugPrimitive::end()
{
    primitive.end();
    renderState.restore();
}

int drawDebugRect(float x, float y, float width, float height, std::uint32_t color, const float* matrix)
{
    QlkDebugPrimitive debug;
    // Set before the vertices, since addVertex writes positions only and end() fills this colour
    // into all four.
    debug.primitive.setColor(color);
    debug.renderState.apply();
    if (debug.primitive.begin(0, 4, 0, 2, 1, matrix, 2)) {
        // Strip order, left pair then right pair. The z of -1 never reaches the mesh, as end()
        // stores 0 for 2D.
        debug.primitive.addVertex(x, y, -1);
        debug.primitive.addVertex(x, y + height, -1);
        debug.primitive.addVertex(x + width, y, -1);
        debug.primitive.addVertex(x + width, y + height, -1);
        debug.primitive.end();
        debug.renderState.restore();
    }
    return 1;
}

} // namespace quill
