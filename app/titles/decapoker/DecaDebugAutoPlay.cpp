// Deca poker's debug auto player: the schedule changes every five games and each schedule's holds.
#include "decapoker/DecaDebugAutoPlay.h"

#include <cstring>

#include "cabinet/DebugDeskLive.h"
#include "cabinet/TitleBackupBlocks.h"
#include "decapoker/DecaHandSet.h"
#include "decapoker/GameLogicDCP.h"
#include "framework/DebugDesk.h"
#include "framework/GameLogicHolder.h"
#include "framework/Screen.h"

namespace app {

namespace {

constexpr int kKeyAutoPlayer = 44;
// kHoldFrame serves two waits: the frame of a game at which the holds are pressed, and the frame
// at which the other schedule is picked.
constexpr std::uint32_t kTopUp = 1000, kGamesPerSchedule = 5, kHoldFrame = 20;
constexpr std::int32_t kInputStart = 6, kInputScheduleChoice = 34, kInputHoldFirst = 181, kInputHoldLast = 185,
                       kInputDeucesWild = 188, kInputFourKindSpecial = 189, kInputTitleZone = 187,
                       kInputResetKey = 153;
// Classes of the DEUCES WILD table the strategy names.
constexpr std::uint32_t kDwStraight = 2, kDwFlush = 3, kDwFourKind = 5, kDwFiveKind = 7, kDwFourWilds = 12;

// Codes run through the suits in blocks of 13, with face 0 the ace, 1 the deuce and 12 the king.
// Code 27 is face 1 of suit 2.
std::uint32_t faceOf(std::uint8_t code) { return code % 13u; }
std::uint32_t suitOf(std::uint8_t code) { return code / 13u; }
bool isDeuce(std::uint8_t code) { return faceOf(code) == 1; }
// Ace, ten, jack, queen, king.
bool isRoyal(std::uint8_t code)
{
    const std::uint32_t f = faceOf(code);
    return f == 0 || f >= 9;
}

void holdMarked(const DecaHoldInput& in, bool hold[5])
{
    for (int p = 0; p < 5; ++p)
        hold[p] = in.marks[p] != 0;
}

// A hint position outside 0 to 4 matches no card, so all five would be held.
void holdAllButHint(const DecaHoldInput& in, bool hold[5])
{
    for (int p = 0; p < 5; ++p)
        hold[p] = p != in.hintPosition;
}

// The suit with the most natural cards (a tie goes to the suit that reached the count first,
// counting in position order) and its natural cards' count.
std::uint32_t bestNaturalSuit(const DecaHoldInput& in, std::uint32_t& count)
{
    std::uint32_t counts[4] = {}, best = 0;
    count = 0;
    for (int p = 0; p < 5; ++p) {
        if (isDeuce(in.cards[p]))
            continue;
        const std::uint32_t s = suitOf(in.cards[p]) & 3u;
        // The strict comparison keeps the earlier suit on a tie: naturals of suits 0, 1, 1, 0 give
        // suit 1, which reached two first. The mask above keeps the index within the four
        // counters.
        if (++counts[s] > count) {
            count = counts[s];
            best = s;
        }
    }
    return best;
}

// Also true for a suit without natural cards, so the callers test the count from bestNaturalSuit()
// first.
bool suitIsRoyal(const DecaHoldInput& in, std::uint32_t suit)
{
    for (int p = 0; p < 5; ++p)
        if (!isDeuce(in.cards[p]) && suitOf(in.cards[p]) == suit && !isRoyal(in.cards[p]))
            return false;
    return true;
}

void holdDeucesAndSuit(const DecaHoldInput& in, std::uint32_t suit, bool hold[5])
{
    for (int p = 0; p < 5; ++p)
        hold[p] = isDeuce(in.cards[p]) || suitOf(in.cards[p]) == suit;
}

bool modeIs(const DebugDesk& desk, const char* name) { return std::strcmp(desk.modeName(), name) == 0; }

} // namespace

// Tries the rules in falling priority and stops at the first that fits: a winning class keeps its
// marked cards, then the hint, then a pair, then high cards.
void holdFourKindSpecial(const DecaHoldInput& in, bool hold[5])
{
    if (in.cls > 0) {
        holdMarked(in, hold);
        return;
    }
    if (in.hint) {
        holdAllButHint(in, hold);
        return;
    }
    std::uint32_t counts[13] = {};
    for (int p = 0; p < 5; ++p)
        ++counts[faceOf(in.cards[p])];
    // The lowest face (the ace lowest) that makes a pair.
    for (std::uint32_t f = 0; f < 13; ++f)
        if (counts[f] >= 2) {
            for (int p = 0; p < 5; ++p)
                hold[p] = faceOf(in.cards[p]) == f;
            return;
        }
    // Faces 10 to 12 are jack, queen and king; the ten is left out here, unlike in isRoyal(). With
    // no such card nothing is held and the whole hand is drawn again.
    for (int p = 0; p < 5; ++p) {
        const std::uint32_t f = faceOf(in.cards[p]);
        hold[p] = f == 0 || f >= 10;
    }
}

// Branches on the number of deuces first, because the same class is worth keeping or breaking
// depending on it. The branches for four, three and two deuces return in every case, so the code
// from the single-deuce test on sees at most one.
void holdDeucesWild(const DecaHoldInput& in, bool hold[5])
{
    std::uint32_t deuces = 0;
    for (int p = 0; p < 5; ++p)
        deuces += isDeuce(in.cards[p]) ? 1 : 0;
    const auto holdDeuces = [&] {
        for (int p = 0; p < 5; ++p)
            hold[p] = isDeuce(in.cards[p]);
    };
    const std::uint32_t c = in.cls;
    if (deuces == 4) {
        if (c == kDwFourWilds)
            holdMarked(in, hold);
        else
            holdDeuces();
        return;
    }
    if (deuces == 3) {
        if (c >= kDwFiveKind)
            holdMarked(in, hold);
        else
            holdDeuces();
        return;
    }
    if (deuces == 2) {
        if (c >= kDwFourKind) {
            holdMarked(in, hold);
            return;
        }
        // Below four of a kind, two deuces are kept with two or more natural cards of one suit if
        // those are all ten or higher or an ace: deuces with the king and queen of one suit hold
        // four cards. Otherwise the deuces stay with any aces.
        std::uint32_t count = 0;
        const std::uint32_t suit = bestNaturalSuit(in, count);
        if (count >= 2 && suitIsRoyal(in, suit)) {
            holdDeucesAndSuit(in, suit, hold);
            return;
        }
        for (int p = 0; p < 5; ++p)
            hold[p] = isDeuce(in.cards[p]) || faceOf(in.cards[p]) == 0;
        return;
    }
    // A made straight or flush is given up when three or more of its natural cards are royal and
    // of one suit; they are held with the deuce. Otherwise the marked cards are kept. This must
    // come before the general class test, which would keep the win.
    if (deuces == 1 && (c == kDwStraight || c == kDwFlush)) {
        std::uint32_t count = 0;
        const std::uint32_t suit = bestNaturalSuit(in, count);
        if (count >= 3 && suitIsRoyal(in, suit))
            holdDeucesAndSuit(in, suit, hold);
        else
            holdMarked(in, hold);
        return;
    }
    if (c > 0) {
        holdMarked(in, hold);
        return;
    }
    if (in.hint) {
        holdAllButHint(in, hold);
        return;
    }
    std::uint32_t counts[13] = {};
    for (int p = 0; p < 5; ++p)
        ++counts[faceOf(in.cards[p])];
    // A single deuce is held alone. Without one, every paired face is kept, so faces 3, 3, 9, 9, 5
    // hold four cards, where holdFourKindSpecial() would hold just the two of the lower face.
    for (int p = 0; p < 5; ++p)
        hold[p] = isDeuce(in.cards[p]) || (deuces == 0 && counts[faceOf(in.cards[p])] >= 2);
}

// Takes one small step per call, chosen by the desk's current mode. The page carries what must
// last between calls: word is the on/off switch, games counts towards the schedule change, and
// frames times the waits within a mode.
void updateDecaDebug(CardTitleDebugPage& page, GameLogicDCP& core, DebugDesk& desk)
{
    // Read before the early return, so the key can switch the player on while it is off, and off
    // while the system menu is open.
    if (desk.keyTriggered(kKeyAutoPlayer))
        page.word = page.word + 1 >= 2 ? 0 : page.word + 1;
    if (page.word != 1 || desk.systemMenuOpen())
        return;
    // The call ends after the top-up, so no input is sent in the same step; the mode is handled
    // once the credits cover the bet.
    if (desk.credits() < desk.totalBet()) {
        desk.addMedals(kTopUp);
        return;
    }
    if (modeIs(desk, "ModeDCP_BetStartRecept")) {
        if (page.games < kGamesPerSchedule) {
            desk.inject(kInputStart);
            page.frames = 0;
            return;
        }
        // Every fifth game the other schedule is chosen through the schedule choice.
        ++page.frames;
        if (page.frames == 1)
            desk.inject(kInputScheduleChoice);
        // Frame 1 opens the choice and frame 20 picks the schedule not in play, a nonzero one
        // giving way to DEUCES WILD. Clearing both counters lets the next call start a game again.
        if (page.frames >= kHoldFrame) {
            desk.inject(core.schedule() != 0 ? kInputDeucesWild : kInputFourKindSpecial);
            page.frames = page.games = 0;
        }
    } else if (modeIs(desk, "ModeDCP_GamePlaying")) {
        ++page.frames;
        // Tested for equality so that the holds are pressed once per game; pressing again on later
        // frames could release them. From frame 21 on, start is pressed instead.
        if (page.frames == kHoldFrame) {
            ++page.games;
            DecaHandSet& set = core.currentSet();
            DecaHoldInput in{};
            set.getHandCards(0, in.cards);
            // handResult() gives the class and also fills the marks that the strategies hold for a
            // win. refreshHint() has to run before the hint's flag and position are read, or they
            // could belong to an earlier hand.
            in.cls = set.handResult(0, in.marks);
            set.refreshHint();
            in.hint = set.hintFlag();
            in.hintPosition = set.hintPosition();
            bool hold[5] = {};
            if (core.schedule() != 0)
                holdFourKindSpecial(in, hold);
            else
                holdDeucesWild(in, hold);
            // The holds are taken from hand 0 alone. Positions 0 to 3 press inputs 181 to 184, and
            // position 4 presses 185.
            for (std::int32_t p = 0; p < 5; ++p)
                if (hold[p])
                    desk.inject(p < 4 ? kInputHoldFirst + p : kInputHoldLast);
        } else if (page.frames > kHoldFrame) {
            desk.inject(kInputStart);
        }
    } else if (modeIs(desk, "ModeDCP_GameJudge") || modeIs(desk, "ModeDCP_DupSelect")) {
        // Every win is collected at once.
        page.frames = 0;
        desk.inject(kInputStart);
    } else if (modeIs(desk, "ModeDCP_DupPlayerSelect")) {
        page.frames = 0;
        desk.inject(kInputTitleZone);
    } else if (modeIs(desk, "ModeDCP_AttendantPay")) {
        page.frames = 0;
        desk.inject(kInputResetKey);
    }
}

void updateDecaDebugLive(CardTitleDebugPage& page)
{
    GameLogicHolder* holder = GameLogicHolder::ofScreen(currentScreen());
    // The title is compared before the core is cast, since static_cast checks nothing at run time
    // and another title's core would be used as the wrong type. The null test has to come first in
    // the condition.
    if (holder == nullptr || holder->title() != TitleDCP || currentScreen() != 0)
        return;
    DebugDeskLive desk(TitleDCP);
    updateDecaDebug(page, *static_cast<GameLogicDCP*>(holder->getTitleCore()), desk);
}

} // namespace app
