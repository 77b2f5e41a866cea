// The evaluated state of one cast of a 2D animation player.
#pragma once

#include "anim2d/Libmica.h"

namespace zirconMica {

struct CastState {
    float transX = 0.0f, transY = 0.0f;
    float originX = 0.0f, originY = 0.0f; // the cast origin after the last evaluation
    float scaleX = 0.0f, scaleY = 0.0f;
    float rotate = 0.0f; // degrees
    mica::Color material;
    mica::Color vertexColor[4];
    obsidian::s32 pattern = 0; // the evaluating player keeps the hide value here
    obsidian::s32 texIndex = 0;
    float cropRect[4] = {0, 0, 0, 0};
    obsidian::s32 user[3] = {0, 0, 0};
};

} // namespace zirconMica
