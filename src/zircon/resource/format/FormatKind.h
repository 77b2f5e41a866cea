// The kinds of the shader manager's parameter-delegate lists, one per shader constant format.
#pragma once

#include <cstdint>

namespace zircon::resource::format {

// Kinds 2, 5 and 7 have lists that no format fires.
enum FormatKind : std::uint32_t {
    kKindVS3D = 0,
    kKindVS2D = 1,
    kKindPS3D = 3,
    kKindPS2D = 4,
    kKindPSEffect = 6,
    kKindCount = 8,
};

} // namespace zircon::resource::format
