// What the card displays show of a hand: its five faces and holds read from the title core, and the card banks of the po_card set.
#pragma once

#include <cstdint>

namespace glb {
class MicaHandle;
}

namespace app {

class GameLogicDCP;
class MultiFrameMicaHandle;

namespace deca_card {
// ORDER po_card: the banks of the set's scenes.
constexpr std::int32_t kLargeStart = 0, kLargeDown = 1, kLargeTurn = 2, kLargeUp = 3, kLargeHold = 4, kLargeRelease = 5;
constexpr std::int32_t kSmallDown = 0, kSmallTurn = 1, kSmallUp = 2, kSmallBlank = 53;
// Hand frame banks: hand 1's frame carries the two card action banks before its win banks.
constexpr std::int32_t kFrameNeutral = 0, kFrameAction = 1, kFrameActionLady = 2;
constexpr std::int32_t kMainWin2 = 3, kMainWin = 4, kMainWinStatic = 5, kMainWinEnd = 6;
constexpr std::int32_t kSmallWin2 = 1, kSmallWin = 2, kSmallWinStatic = 3, kSmallWinEnd = 4;
// Mark tracks of "hold.mcn": track 6's frame is the look (kLook*), the others show it.
enum MarkTrack : std::uint32_t { kMarkAppear = 0, kMarkLoop = 1, kMarkLeave = 2, kMarkHeldAtDraw = 3, kMarkHeld = 4, kMarkLook = 6 };
constexpr float kLookHold = 0.0f, kLookDealer = 1.0f, kLookChosen = 2.0f, kLookChoice = 3.0f;
constexpr std::int32_t kBackCast = 2, kFaceCast = 4, kFirstPlace = 2, kAnchorCast = 1;
constexpr std::uint32_t kHands = 10, kCards = 5;
} // namespace deca_card

// A hand as the displays show it. cards are face patterns: in DEUCES WILD the deuces on their wild
// faces 54..57. In the double-up the double-up hand whatever hand is asked, held = the dealer's card and
// the pick. Everything 0 without a core or with an unknown schedule.
struct DecaHandView {
    std::uint8_t cards[deca_card::kCards];
    std::uint8_t held[deca_card::kCards];
};
DecaHandView readHandView(GameLogicDCP* core, std::uint32_t hand, bool doubleUp);
std::int32_t wildFacePattern(std::uint32_t schedule, std::uint8_t code);
// The back of the schedule in play: pattern 1 in DEUCES WILD, 0 in 4 OF A KIND SPECIAL.
std::int32_t backPattern(GameLogicDCP* core);

// A bank played once from its first frame, the handle shown.
void playBankOnce(glb::MicaHandle& h, std::int32_t bank);
// A card shown still in a bank: at its first frame, or at rest at its last.
void showCardStill(glb::MicaHandle& card, std::int32_t bank, bool atLastFrame);
// A card shown face up at rest with its face; the back left as it was.
void showCardFaceUp(glb::MicaHandle& card, std::int32_t bank, std::int32_t face);

// A hold or double-up mark: its look set, applied and its track stopped, then a showing track played.
void setMarkLook(MultiFrameMicaHandle& mark, float look);
void playMark(MultiFrameMicaHandle& mark, std::uint32_t track, bool loop);
// A mark put at the end of its appear, as a mark that appeared stands: the held bank keeps that size, and a
// mark shown held without appearing (a restored game's) would stay flat.
void settleMark(MultiFrameMicaHandle& mark);

} // namespace app
