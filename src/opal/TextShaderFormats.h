// The constant layouts of the built-in text shaders: the screen size for the vertex stage, the glyph page for the pixel stage.
#pragma once

#include "jasper/resource/ShaderFormat.h"

namespace opal {

// "ScreenSize": half the target's width and height in pixels, pointed at the
// renderer's own value (it follows the viewport of the scene being drawn).
class VSFormat : public jasper::resource::FormatTemplate<VSFormat, 1> {
public:
    VSFormat();
    void setParameters(jasper::scene::element::Mesh* owner, std::uint32_t ownerData,
                       jasper::scene::element::Material* material, void* userArg) override;
    // Points "ScreenSize" at the current scene parameters' half screen size;
    // false when there is no renderer to point at.
    static bool followScreenSize();
};

// "fontTexture": texture 0 of the material being drawn.
class PSFormat : public jasper::resource::FormatTemplate<PSFormat, 0> {
public:
    PSFormat();
    void setParameters(jasper::scene::element::Mesh* owner, std::uint32_t ownerData,
                       jasper::scene::element::Material* material, void* userArg) override;
};

} // namespace opal
