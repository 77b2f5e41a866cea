// The three slot titles' rows of the debug overlay and drivers.
#include "framework/slot/SlotDebugRow.h"

#include <iterator>

namespace app {

namespace {

using D = SlotDriver;
// Channels run from 0 to 1, so kLightBlue is blue with red and green at half. The tables below
// pick from these by symbol id.
constexpr DebugColour kWhite{1, 1, 1}, kRed{1, 0, 0}, kGreen{0, 1, 0}, kBlue{0, 0, 1}, kYellow{1, 1, 0},
    kMagenta{1, 0, 1}, kLightBlue{0.5f, 0.5f, 1};

// ---- Zephyr ----
constexpr SlotDriver kZprMenu[] = {D::None, D::AutoPlayNormal, D::SelectStopReel, D::AutoPlaySequence,
                                   D::SimulationMainSlot, D::SimulationBonusOnly, D::SimulationDupOnly};
const char* const kZprMenuLines[] = {"0:None.", "1:Auto Play Normal.", "2:Select Stop Reel.",
                                     "3:Auto Play Sequence.", "4:Simulation MainSlot.",
                                     "5:Simulation Bonus Only.", "6:Simulation Dup Only."};
// Only the lengths are compared; two swapped entries would still compile and start the wrong
// driver.
static_assert(std::size(kZprMenu) == std::size(kZprMenuLines));
// Main 1-6, the five mini-slots 7-26 (four items each), double-up 27-32.
constexpr SlotDebugLogicItems kZprLogics[] = {{1, 5, 5},  {7, 3, 3},  {11, 3, 3}, {15, 3, 3},
                                              {19, 3, 3}, {23, 3, 3}, {27, 5, 5}};

const char* const kZprMain[] = {"[  ]", "[1B]", "[2B]", "[3B]", "[ $]", "[BE]", "[ S]",
                                "[1S]", "[B1]", "[B2]", "[B3]", "[B4]", "[B5]"};
// Parallel to kZprMain by symbol id: id 5, "[BE]", is yellow and ids 8 to 12 are magenta.
constexpr DebugColour kZprMainColours[] = {kWhite, kWhite, kWhite, kWhite, kBlue, kYellow, kRed,
                                           kRed, kMagenta, kMagenta, kMagenta, kMagenta, kMagenta};
const char* const kZprMini1[] = {"[  ]", "[1J]", "[5J]", "[1S]", "[2S]", "[3S]"};
const char* const kZprMini2[] = {"[  ]", "[1B]", "[2B]", "[3B]", "[ S]", "[1S]"};
const char* const kZprMini3[] = {"[  ]", "[1J]", "[5J]", "[1S]", "[2S]", "[3S]", "[DB]"};
const char* const kZprMini4[] = {"[  ]", "[1J]", "[5J]", "[1S]", "[2S]", "[3S]", "[TR]"};
const char* const kZprMini5[] = {"[  ]", "[CH]", "[1B]", "[2B]", "[3B]", "[1S]", "[7T]"};
// Shared by mini-slots 1, 3 and 4. The first has six symbols and stops at id 5; id 6 is "[DB]" in
// the third and "[TR]" in the fourth, both magenta.
constexpr DebugColour kZprMini1Colours[] = {kWhite, kWhite, kWhite, kRed, kRed, kRed, kMagenta};
constexpr DebugColour kZprMini2Colours[] = {kWhite, kWhite, kWhite, kWhite, kRed, kRed};
constexpr DebugColour kZprMini5Colours[] = {kWhite, kWhite, kWhite, kWhite, kWhite, kRed, kMagenta};
// Row i belongs to kZprLogics[i]. The counts are typed by hand and must not exceed the name or
// colour table, which no assertion checks.
const SlotDebugSymbols kZprSymbols[] = {
    {kZprMain, kZprMainColours, 13}, {kZprMini1, kZprMini1Colours, 6}, {kZprMini2, kZprMini2Colours, 6},
    {kZprMini3, kZprMini1Colours, 7}, {kZprMini4, kZprMini1Colours, 7}, {kZprMini5, kZprMini5Colours, 7},
    {kZprMain, kZprMainColours, 13}};
// The title row takes logicCount from kZprLogics alone, so a shorter symbol table would be read
// past its end.
static_assert(std::size(kZprSymbols) == std::size(kZprLogics));

// The order follows SlotDebugStatus::game, with the payout rate at index 4. In a printf format
// "%%" prints one percent sign.
const char* const kSlotGameMeterLabels[] = {"BET (CRE)", "WIN (CRE)", "BET (MED)", "WIN (MED)", "P/O%%", "PLAY GAMES"};

// ---- MosaicDePico ----
constexpr SlotDriver kMscMenu[] = {D::None, D::AutoPlayNormal, D::SelectStopReel, D::SelectYokoku,
                                   D::SimulationMainSlot, D::SimulationDupOnly};
const char* const kMscMenuLines[] = {"0:None.", "1:Auto Play Normal.", "2:Select Stop Reel.",
                                     "3:Select Yokoku.", "4:Simulation MainSlot.", "5:Simulation Dup Only."};
static_assert(std::size(kMscMenu) == std::size(kMscMenuLines));
// Item 1 is the main switch and 2 to 10 its reels; item 11 is the second switch and 12 to 20 its
// reels. Nine reels at three cells per row make three rows.
constexpr SlotDebugLogicItems kMscLogics[] = {{1, 9, 3}, {11, 9, 3}};
const char* const kMscNames[] = {"[  ]", "[L5]", "[L4]", "[L3]", "[L2]", "[L1]", "[M2]", "[M1]", "[ W]", "[SP]"};
constexpr DebugColour kMscColours[] = {kWhite,     kWhite,     kWhite,  kWhite, kWhite,
                                       kWhite,     kLightBlue, kLightBlue, kYellow, kRed};
const SlotDebugSymbols kMscSymbols[] = {{kMscNames, kMscColours, 10}, {kMscNames, kMscColours, 10}};

// ---- Nocturne ----
constexpr SlotDriver kNctMenu[] = {D::None, D::AutoPlayNormal, D::SelectStopReel, D::AutoPlaySequence,
                                   D::SimulationMainSlot, D::SimulationDupOnly};
const char* const kNctMenuLines[] = {"0:None.", "1:Auto Play Normal.", "2:Select Stop Reel.",
                                     "3:Auto Play Sequence.", "4:Simulation MainSlot.", "5:Simulation Dup Only."};
static_assert(std::size(kNctMenu) == std::size(kNctMenuLines));
// These runs cover items 1 to 12, while the row's lastItem is 32, so items 13 to 32 do nothing.
constexpr SlotDebugLogicItems kNctLogics[] = {{1, 5, 5}, {7, 5, 5}};
const char* const kNctNames[] = {"[  ]", "[L4]", "[L3]", "[L2]", "[L1]", "[M4]",
                                 "[M3]", "[M2]", "[M1]", "[W1]", "[B1]", "[SC]"};
constexpr DebugColour kNctColours[] = {kWhite, kWhite, kWhite, kWhite, kWhite, kGreen,
                                       kGreen, kGreen, kGreen, kRed,   kMagenta, kYellow};
// Both logics share the tables, but the second stops at id 8, "[M1]"; "[W1]", "[B1]" and "[SC]"
// belong to the main logic only.
const SlotDebugSymbols kNctSymbols[] = {{kNctNames, kNctColours, 12}, {kNctNames, kNctColours, 9}};

} // namespace

// The values are positional, so swapping neighbouring bools compiles silently. The header's extern
// declaration gives this const external linkage. The last item, 32, is 27 + 5, the final double-up
// reel.
const SlotDebugRow kZephyrDebugRow = {
    kZprMenu, kZprMenuLines, std::int32_t(std::size(kZprMenu)), kZprLogics, kZprSymbols,
    std::int32_t(std::size(kZprLogics)), true, false, false, false, 800, 30,
    "[DOWN]    ;DOWN AUTO MENU", "[DOWN]    ;DOWN SYMBOL", kSlotGameMeterLabels,
    std::int32_t(std::size(kSlotGameMeterLabels)), 5, 32, false, true};

// A bonusCount of 0 selects the feature pair. The menu has no AutoPlaySequence, so the attract
// top-up flag has no effect here.
const SlotDebugRow kMosaicDePicoDebugRow = {
    kMscMenu, kMscMenuLines, std::int32_t(std::size(kMscMenu)), kMscLogics, kMscSymbols,
    std::int32_t(std::size(kMscLogics)), false, true, true, true, 1000, 50,
    "[DOWN]    :DOWN AUTO MENU", "[DOWN]    :DOWN SYMBOL", kSlotGameMeterLabels,
    std::int32_t(std::size(kSlotGameMeterLabels)), 0, 20, false, false};

const SlotDebugRow kNocturneDebugRow = {
    kNctMenu, kNctMenuLines, std::int32_t(std::size(kNctMenu)), kNctLogics, kNctSymbols,
    std::int32_t(std::size(kNctLogics)), true, false, false, false, 800, 30,
    "[DOWN]    ;DOWN AUTO MENU", "[DOWN]    ;DOWN SYMBOL", kSlotGameMeterLabels,
    std::int32_t(std::size(kSlotGameMeterLabels)), 3, 32, true, true};

// Indexed by kind, from 0 "NONE" to 16 "VESK_UP". Too many names fail to compile, but too few
// would leave null pointers at the end.
const char* const kPoseKindNames[kPoseKindCount] = {
    "NONE",     "ANY_SP", "ANY_W",   "ANY_A",   "ANY_B",   "ANY_E_SP", "ANY_E_W", "ANY_E_A",  "ANY_E_B",
    "ROLL",     "PICO",   "TOUCH_1", "TOUCH_2", "TOUCH_3", "VESK",     "VESK_FAIL", "VESK_UP"};

} // namespace app
