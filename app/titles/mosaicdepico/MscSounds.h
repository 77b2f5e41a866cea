// MosaicDePico's sound ids: places in the title's cue table (media/TitleSoundTables.cpp), as its modes play them.
#pragma once

#include <cstdint>

namespace app::msc_sound {

// ORDER CUETABLE: a renumbered cue table changes its ids here.
enum : std::int32_t {
    SpinBgm = 0, FreeSpinBgm = 1, CountUp = 6, CountUpEnd = 7, Stop = 11, MaracasStop = 12, MaracasStop2 = 13,
    MaracasStop3 = 14, WildStop = 15, RainbowReelStop = 16, FreeSpinJingle = 17, FreeSpinEndJingle = 18,
    PicoMaracas = 19, PicoPose = 20, Win01 = 21, Win03 = 23, PicoVoice = 25, SymbolInfo = 26, ReachSpin = 27, FreeSpinCountUp = 28,
    SymbolExpand1 = 30, SymbolExpand2 = 31, SymbolExpand3 = 32, SymbolExpand4 = 33, Correct = 35, Touch = 36,
    FeatureCountUp = 46, FeatureCountUpEnd = 47,
};

} // namespace app::msc_sound
