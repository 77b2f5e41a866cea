// Diagnostic text over the screen, drawn with the renderer's built-in bitmap font rather than the text renderer.
#pragma once

#include <cstdint>

namespace jasper::option {
class DebugFont;
}

namespace glb {

class SceneHandle;

class DebugFontHandle {
public:
    explicit DebugFontHandle(std::uint32_t maxChars);
    ~DebugFontHandle();
    DebugFontHandle(const DebugFontHandle&) = delete;
    DebugFontHandle& operator=(const DebugFontHandle&) = delete;

    void setScale(float scale);
    void setVisible(bool visible) { _visible = visible ? 1 : 0; }
    // At most 255 characters; longer output is cut.
    void printf(float x, float y, float red, float green, float blue, const char* format, ...)
        __attribute__((format(printf, 7, 8)));
    // Once per frame after the printf calls.
    void draw(SceneHandle* scene);
    void release();

    float getScale() const { return _scale; }
    float getCellWidth() const { return _cellWidth; }
    float getCellHeight() const { return _cellHeight; }
    jasper::option::DebugFont* getDebugFont() const { return _font; }

private:
    std::uint8_t _visible = 1;
    float _scale = 1.0f;
    float _cellWidth = 10.0f;
    float _cellHeight = 18.0f;
    jasper::option::DebugFont* _font = nullptr;
};

} // namespace glb
