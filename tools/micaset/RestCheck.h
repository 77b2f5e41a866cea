// Finds slides that never reach their last key: a track played once stops on frame end - 1.
#pragma once

#include "SetDescription.h"

#include <string>
#include <vector>

namespace micaset {

// One line per position track, played once (no loop), whose last key lies past the last frame its
// bank plays and holds a value that frame does not show. The set cannot say which bank the game plays
// next, or whether it holds this one, so each such key is a picture left short of its place.
std::vector<std::string> findShortRests(const SetText& set);

} // namespace micaset
