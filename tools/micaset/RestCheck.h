// Finds tracks that never reach their last key: a bank played once stops on frame end - 1.
#pragma once

#include "SetDescription.h"

#include <string>
#include <vector>

namespace micaset {

// One line per track played once (no loop) whose last key lies past the last frame its bank plays and
// holds a value that frame does not show. Every track of a motion (place, turn, size, colours, hide,
// pattern, user words) is read at that one frame and rests there. The set cannot say which bank the
// game plays next, or whether it holds this one, so each such key is a picture left short of its pose.
std::vector<std::string> findShortRests(const SetText& set);

} // namespace micaset
