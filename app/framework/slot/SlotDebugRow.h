// The slot titles' rows of the debug overlay and its drivers: menus, stop items, views, labels.
#pragma once

#include <cstdint>

namespace app {

// PC keyboard key indexes (the keyboard device's table: 0-9 digits, 10-35 A-Z, 36-47 F1-F12).
namespace debug_key {
constexpr int One = 1, C = 12, O = 24, F8 = 43, F9 = 44, Ctrl = 49, Up = 61, Down = 62, Left = 63, Right = 64;
}

enum class SlotDriver : std::uint8_t {
    None, AutoPlayNormal, SelectStopReel, AutoPlaySequence, SelectYokoku, SimulationMainSlot,
    SimulationBonusOnly, SimulationDupOnly
};

// A colour as red, green and blue fractions.
struct DebugColour {
    float r, g, b;
};

// One logic's run of "Select Stop Reel" items: its forcing switch, then one item per reel.
struct SlotDebugLogicItems {
    std::int32_t first; // the switch item
    std::int32_t reels;
    std::int32_t windowReels; // the window view's cells per row
};

// A logic's short symbol names and colours, by symbol id.
struct SlotDebugSymbols {
    const char* const* names;
    const DebugColour* colours;
    std::int32_t count;
};

struct SlotDebugRow {
    const SlotDriver* menu; // by menu line
    const char* const* menuLines;
    std::int32_t menuCount;
    const SlotDebugLogicItems* logics; // main first, in item order
    const SlotDebugSymbols* symbols;   // by logic
    std::int32_t logicCount;
    bool setBonusKey; // the 1 key ("SET BONUS (3REEL)")
    // The overlay: touch calibration markers (true: white, lower right corner on the point,
    // blinking), the strip view (true: the whole strip, stop entry bright, weights with CTRL),
    // strip and window views only with "Auto Play Normal" or "Select Stop Reel", the window
    // views' x, the dimming of a window whose forcing is off (percent).
    bool cornerMarkers, wholeStrip, viewsOnlyForPlayDrivers;
    float windowX;
    float windowDim;
    const char* downMenuHelp;
    const char* downSymbolHelp;
    const char* const* gameMeterLabels; // the GAME METER column
    std::int32_t gameMeterLabelCount;
    std::int32_t bonusCount; // bonuses listed after "BNS HIT GAMES" (0: the feature pair instead)
    std::int32_t lastItem;   // "Select Stop Reel" items 0..lastItem; those past the logics do nothing
    // "Auto Play Sequence" adds its 1000 medals in the attract wait too, whatever the credit.
    bool sequenceTopsUpInAttract;
    // "Auto Play Normal" takes the double-up once after each bet; without it the choice is
    // collected at once (START).
    bool autoPlayDoublesUp;
};

extern const SlotDebugRow kZephyrDebugRow;
extern const SlotDebugRow kMosaicDePicoDebugRow;
extern const SlotDebugRow kNocturneDebugRow;

// MosaicDePico's 17 pose kinds by number ("Select Yokoku").
constexpr std::int32_t kPoseKindCount = 17;
extern const char* const kPoseKindNames[kPoseKindCount];

} // namespace app
