// The fixed mode path table (row index = mode id) and the titles' mode lists.
#pragma once

#include <cstddef>
#include <cstdint>

namespace app {

inline constexpr const char* kModeInvalid = "ModeInvalid";
inline constexpr std::uint32_t kModePathRows = 90;
inline constexpr std::uint32_t kModePathDepth = 4;

// 90 rows of mode class names, root first; empty places hold "ModeInvalid".
// Rows 0 to 5 are the common modes; then each title's root alone and its
// root plus one child. The row index is the mode id kept in backup block 0.
// ORDER MODEPATH: stored resume ids index this table; never reorder rows.
extern const char* const ModePathTable[kModePathRows][kModePathDepth];

inline constexpr std::uint32_t kTitleCount = 5;

// A title's advertise-wait mode and its in-play modes (resumed after a
// power failure). Membership is all that matters.
struct TitleModeList {
    const char* advertiseWait;
    const char* const* inPlay;
    std::uint32_t inPlayCount;
};

// By selected title: 0 Zephyr, 1 Nocturne, 2 MosaicDePico, 3 Regent, 4 Deca poker.
extern const TitleModeList TitleModeLists[kTitleCount];

} // namespace app
