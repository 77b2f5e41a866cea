// The 2D script library's meshes of one frame handed to a game scene through a primitive handle.
#pragma once

#include <cstdint>

namespace quill {
struct QlkGraphicsContext;
class PrimitiveRegister;
} // namespace quill

namespace glb {

class PrimitiveHandle;
class SceneHandle;

// Puts the frame's 2D position-and-colour meshes (triangle lists and strips) into
// the handle as triangles, flushes it into the scene and clears the draw list; the
// count of triangles given.
std::uint32_t drawQuillFrame(quill::QlkGraphicsContext& context, const quill::PrimitiveRegister& primitives,
                             PrimitiveHandle& triangles, SceneHandle* scene);

} // namespace glb
