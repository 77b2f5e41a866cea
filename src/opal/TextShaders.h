// The built-in text and debug-line shader programs, in the Cg dialect the renderer compiles.
#pragma once

namespace opal {

struct BuiltinShader {
    const char* name;
    const char* source;
    const char* prelude; // null: none
};

// Screen pixels with (0, 0) at the top-left corner; "ScreenSize" holds half
// the target's width and height.
const BuiltinShader& textVertexShader();
const BuiltinShader& textPixelShader();
const BuiltinShader& lineVertexShader();
const BuiltinShader& linePixelShader();

} // namespace opal
