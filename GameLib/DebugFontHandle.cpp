// Diagnostic text over the screen, drawn with the renderer's built-in bitmap font rather than the text renderer.
#include "GameLib/DebugFontHandle.h"

#include "GameLib/SceneHandle.h"
#include "jasper/option/DebugFont.h"

#include <cstdarg>
#include <cstdio>

namespace glb {

// Formats diagnostic text into the renderer's bitmap font and hands the resulting mesh to a scene.
// Call printf first, then draw.
DebugFontHandle::DebugFontHandle(std::uint32_t maxChars) : _font(new jasper::option::DebugFont(maxChars)) {}

DebugFontHandle::~DebugFontHandle() { release(); }

void DebugFontHandle::setScale(float scale)
{
    _scale = scale;
    // Scale 2 gives cells of 20 by 36.
    _cellWidth = 10.0f * scale;
    _cellHeight = 18.0f * scale;
}

void DebugFontHandle::printf(float x, float y, float red, float green, float blue, const char* format, ...)
{
    if (_font == nullptr || format == nullptr)
        return;
    char text[256];
    va_list arguments;
    va_start(arguments, format);
    // Longer text is cut to 255 characters plus the terminator.
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    _font->print(x, y, _scale, _scale, text, red, green, blue);
}

void DebugFontHandle::draw(SceneHandle* scene)
{
    if (_font == nullptr)
        return;
    // flush runs even when the font is hidden or there is no scene; only adding the mesh depends
    // on those.
    jasper::scene::element::Mesh* mesh = _font->flush();
    if (mesh != nullptr && _visible != 0 && scene != nullptr)
        scene->addMesh(mesh);
}

void DebugFontHandle::release()
{
    delete _font;
    // Null makes later calls to printf, draw and release harmless, including the destructor's own
    // release.
    _font = nullptr;
}

} // namespace glb
