// One immediate-mode primitive: room reserved at begin, vertices added one by one, handed to the register at end.
#pragma once

#include <cstdint>

#include "quill_VML/common/QlkBase.h"
#include "quill_VML/graphics/PrimitiveRegister.h"

namespace quill {

// Holds the state of one primitive between begin() and end(). Settings and vertices gather in
// info, which the context wrappers receive at both ends. One object can be used again after end(),
// because begin() resets the vertex index and storage, while colour, flags and word3 carry over.
class QlkDynamicPrimitive : public QlkBase {
public:
    ~QlkDynamicPrimitive() override { userWord = 0; }
    void setColor(std::uint32_t color);
    void setUserWord(std::uint32_t v) { userWord = v; }
    void setPointSize(float size) { pointSize = size; }
    void setWord3(std::uint32_t v) { info.word3 = v; }
    void setFlag1(bool on) { info.flag1 = on; }
    void setFlag2(bool on) { info.flag2 = on; }

    // arg3 and arg7 are ignored. A false result means that no room was granted, so the caller
    // should add nothing.
    bool begin(std::uint32_t declKind, std::uint32_t capacity, std::uint32_t arg3, std::uint32_t flags,
               std::uint32_t entryMode, const float* matrix, std::uint32_t arg7);
    void addVertex(float x, float y, float z);
    void addVertexColor(float x, float y, float z, std::uint32_t color);
    void addVertexUV(float x, float y, float z, float u, float v);
    void addVertexColorUV(float x, float y, float z, std::uint32_t color, float u, float v);
    void addVertexNormalUV(float x, float y, float z, float nx, float ny, float nz, float u, float v);
    void addVertexNormalColorUV(float x, float y, float z, float nx, float ny, float nz, std::uint32_t color, float u,
                                float v);
    void addVertex2DColor(float x, float y, float ignoredZ, std::uint32_t color);
    void addVertex2DColorUV(float x, float y, float ignoredZ, std::uint32_t color, float u, float v);
    // Passes on the wrapper's mesh record; the primitive keeps no pointer to it.
    QlkMeshRecord* end();

    // The flags as given to begin(), kept apart from info.flags.
    std::uint32_t beginFlags = 0;
    float pointSize = 5.0f;
    std::uint32_t userWord = 0;
    QlkPrimitiveInfo info;

private:
    // The next vertex's storage, or null (reported) at the reserved capacity.
    std::uint8_t* next(std::uint32_t decl, int line);
    void writeColor(std::uint8_t* vertex, std::uint32_t color);
};

} // namespace quill
