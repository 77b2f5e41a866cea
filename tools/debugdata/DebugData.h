// The debug scenes' files made in code: the 3D test's model and its animation, the 2D test's texture.
#pragma once

#include <cstdint>
#include <vector>

namespace debugdata {

using Bytes = std::vector<std::uint8_t>;

// "umbel": one picture quad on the node "umbel/root", 0.8 wide and high about the origin, its shader
// "modelfixture" (positions as they are, texture point-sampled).
Bytes umbelModel();
// "umbel": "umbel/root" turns once about z over frames 0 to 60 (a loop ends where it began).
Bytes umbelAnimation();
constexpr std::int32_t kUmbelFrames = 60;
// 1024 x 1024: the part the 2D test shows, (0, 0) to (400, 512), is one labelled panel; the rest is
// labelled by where it lies.
Bytes testTexture();

} // namespace debugdata
