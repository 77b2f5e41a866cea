// Regent's debug keys, automatic player and instant games over its core, blocks and the debug desk.
#include "regent/RegentDebugKeys.h"

#include <cstring>
#include <memory>

#include "cabinet/BackupCommon.h"
#include "cabinet/BackupUserAppli.h"
#include "cabinet/DebugDeskLive.h"
#include "cabinet/SystemClock.h"
#include "cabinet/SystemContext.h"
#include "cabinet/TitleBackupBlocks.h"
#include "framework/DebugDesk.h"
#include "framework/GameLogicHolder.h"
#include "framework/Screen.h"
#include "regent/GameLogicRGN.h"
#include "regent/ObjectAccessRGN.h"
#include "regent/ObjectRGN_Background.h"
#include "regent/ObjectRGN_Card.h"
#include "regent/RegentCpu.h"
#include "regent/RegentRecords.h"
#include "regent/RegentTable.h"
#include "regent/RegentTitle.h"

namespace app {

namespace {

// Keyboard key indexes (10 to 35 are A to Z, 66 to 75 the numeric pad).
constexpr int kKeyAutoPlayer = 44, kKeyInstant = 45, kKeyF = 15, kKeyJ = 19, kKeyC = 12, kKeyR = 27,
              kKeyCardView = 67, kKeyK = 20, kKeyB = 11, kKeyRegalDown = 73, kKeyRegalUp = 74, kKeyNormalDown = 70,
              kKeyNormalUp = 71;
// kStreakMoveGuard bounds the steps of one dealt game in playStreakGame, where passes and trick
// changes count as well as plays, so a game that never finishes cannot hang the frame.
constexpr std::uint32_t kTopUp = 1000, kStreakMoveGuard = 2000;
constexpr std::uint32_t kSoundRevolutionOn = 30, kSoundRevolutionOff = 31;
constexpr std::int32_t kInputStart = 6, kInputAutoPlay = 163, kInputResetKey = 153;

// Returns true only when medals were added. The automatic player ends its step on that, while the
// instant game ignores it and compares credits with the bet again.
bool topUp(DebugDesk& desk)
{
    if (desk.credits() >= desk.totalBet())
        return false;
    desk.addMedals(kTopUp);
    return true;
}

// The count goes down by adding all ones, which wraps modulo 2^64: 5 becomes 4. The zero test
// keeps an empty meter from wrapping to the largest value.
void stepMeter(BackupTitleMeter& meter, std::uint32_t offset, bool up)
{
    if (up)
        meter.add64(offset, 1);
    else if (meter.get64(offset) != 0)
        meter.add64(offset, ~std::uint64_t(0)); // minus one
}

// The joker chance override's steps; a value off the list stays.
std::uint32_t nextJokerOverride(std::uint32_t v)
{
    static constexpr std::uint32_t kSteps[] = {0, 1, 10, 20, 30, 40, 50};
    // The loop stops one short of the end because it reads the entry after the match, which leaves
    // 50 to the return below.
    for (std::size_t i = 0; i + 1 < std::size(kSteps); ++i)
        if (v == kSteps[i])
            return kSteps[i + 1];
    // 50 goes back to 1 and not to 0, so once the key has left 0 it cycles through the other steps
    // only.
    return v == 50 ? 1 : v;
}

// The table's flag flips whether or not there is a screen. The background needs both a screen and
// a background object, the sound only a screen.
void toggleRevolution(GameLogicRGN& core, const RegentRecordBlocks& blocks, RegentDebugScreen* screen)
{
    RegentTable& table = core.table();
    const std::uint8_t* c = blocks.title.data();
    if (table.revolution()) {
        table.setRevolution(false);
        if (screen != nullptr && screen->hasBackground()) {
            const std::uint32_t level = c[rgn_common::Level];
            // Exclusive upper limits: the index of the first bound above the level is the
            // background level. Levels 1 to 4 give 0, and level 12 passes 5 and 10, stops at 15
            // and gives 2.
            static constexpr std::uint32_t kBounds[] = {5, 10, 15, 20, 25, 28, 29};
            if (level == 0) {
                screen->leaveRevolution();
            } else {
                for (std::uint32_t i = 0; i < std::size(kBounds); ++i)
                    if (level < kBounds[i]) {
                        screen->setBackgroundLevel(i, c[rgn_common::JokerCount]);
                        break;
                    }
            }
        }
        if (screen != nullptr)
            screen->playSound(kSoundRevolutionOff);
    } else {
        table.setRevolution(true);
        if (screen != nullptr && screen->hasBackground())
            screen->enterRevolution();
        if (screen != nullptr)
            screen->playSound(kSoundRevolutionOn);
    }
}

void handleKeys(CardTitleDebugPage& page, GameLogicRGN& core, const RegentRecordBlocks& blocks, DebugDesk& desk,
                RegentDebugScreen* screen)
{
    // page.word is 0 for off, 1 for the automatic player and 2 for instant games. Each key toggles
    // its own value only from 0 or from that value, so changing from one mode to the other takes a
    // step through 0. If both keys trigger together, only the automatic player's counts.
    if (desk.keyTriggered(kKeyAutoPlayer)) {
        if (page.word <= 1)
            page.word ^= 1;
    } else if (desk.keyTriggered(kKeyInstant)) {
        if (page.word == 0 || page.word == 2)
            page.word ^= 2;
    }
    std::uint8_t* c = blocks.title.data();
    if (desk.keyTriggered(kKeyF)) {
        // Seat 0 is the player, and exchangeCards takes the start seat as the player's partner, so
        // a start seat of 0 is moved to 2 before the level is stepped.
        if (c[rgn_common::StartSeat] == 0)
            c[rgn_common::StartSeat] = 2;
        // Runs from 0 to 29 and then back to 0.
        core.debugLevel = (core.debugLevel + 1) % 30;
    }
    if (desk.keyTriggered(kKeyJ))
        core.debugSwitch ^= 1;
    if (desk.keyTriggered(kKeyC))
        core.forcedDeal = (core.forcedDeal + 1) % 8;
    if (desk.keyTriggered(kKeyR))
        core.jokerChanceOverride = nextJokerOverride(core.jokerChanceOverride);
    if (desk.keyTriggered(kKeyCardView)) {
        // The page keeps the setting even when there is no screen to show it.
        page.view ^= 1;
        if (screen != nullptr)
            screen->setCardDebugView(page.view != 0);
    }
    if (desk.keyTriggered(kKeyK))
        toggleRevolution(core, blocks, screen);
    if (desk.keyTriggered(kKeyB))
        core.table().lockRule ^= 1;
    // The games-won meters the deal steering reads its win ratios from.
    if (desk.keyTriggered(kKeyRegalDown))
        stepMeter(blocks.meter, rgn_meter::RegalWin, false);
    if (desk.keyTriggered(kKeyRegalUp))
        stepMeter(blocks.meter, rgn_meter::RegalWin, true);
    if (desk.keyTriggered(kKeyNormalDown))
        stepMeter(blocks.meter, rgn_meter::NormalWin, false);
    if (desk.keyTriggered(kKeyNormalUp))
        stepMeter(blocks.meter, rgn_meter::NormalWin, true);
}

bool modeIs(const DebugDesk& desk, const char* name) { return std::strcmp(desk.modeName(), name) == 0; }

void autoPlayerStep(CardTitleDebugPage& page, DebugDesk& desk)
{
    // A top-up uses up the whole step, so no input is injected in the call that adds the medals.
    if (desk.systemMenuOpen() || topUp(desk))
        return;
    if (page.armed != 0) {
        if (modeIs(desk, "ModeRGN_BetStartRecept")) {
            desk.inject(kInputStart);
            return;
        }
        if (modeIs(desk, "ModeRGN_GamePlaying")) {
            desk.inject(kInputAutoPlay);
            return;
        }
    } else if (modeIs(desk, "ModeRGN_Ranking")) {
        // Armed once the attract loop has shown the ranking and the logo twice.
        if (page.phase == 0 || page.phase == 2)
            ++page.phase;
    } else if (modeIs(desk, "ModeRGN_Logo")) {
        // The mode is seen again on every step it lasts, so phase moves only when the two modes
        // alternate: ranking 0 to 1, logo 1 to 2, ranking 2 to 3, then logo arms the player and
        // resets phase to 0. Further steps in the same mode change nothing.
        if (page.phase == 1) {
            page.phase = 2;
        } else if (page.phase == 3) {
            page.armed = 1;
            page.phase = 0;
        }
    }
    // Reached armed or not, because the armed branches return only after injecting their own
    // input.
    if (modeIs(desk, "ModeRGN_AttendantPay"))
        desk.inject(kInputResetKey);
}

// The card exchange of a REGAL game: the player's card the computer players would give (the
// first single they pick for seat 0) against the strongest card of the next start seat.
void exchangeCards(GameLogicRGN& core, std::uint32_t partner)
{
    RegentTable& table = core.table();
    // The pick and the entry lookups below both read hand 0, so the hands are brought up to date
    // first.
    table.rebuildHands();
    RegentHand& hand = table.hand(0);
    std::uint8_t mask[RegentHand::kCapacity] = {};
    if (!core.cpu().pickAutoSingle(table, hand, 0, mask))
        return;
    const std::int32_t strongest = table.getStrongestCard(partner);
    for (std::uint32_t i = 0; i < hand.count(); ++i)
        if (mask[i] != 0) {
            // A negative result means there is no card to swap. It has to be ruled out before the
            // cast, which would turn -1 into 255.
            if (strongest >= 0)
                table.swapCardOwners(hand.entry(i)->code, std::uint8_t(strongest));
            // Only the first marked card is exchanged, even if the mask holds more.
            return;
        }
}

// Plays the dealt game to its end with the computer players on every seat; whether the player
// won the joker (made the last play with a group of four or five).
bool playStreakGame(GameLogicRGN& core, bool& ended)
{
    RegentTable& table = core.table();
    bool joker = false;
    ended = false;
    for (std::uint32_t step = 0; step < kStreakMoveGuard; ++step) {
        // Tested before the trick change, so a finished game is reported and no new trick is
        // opened on it.
        if (table.isAnyPlayerOut()) {
            ended = true;
            return joker;
        }
        if (table.anyOnTable() && table.isTrickOver()) {
            table.nextTrick();
            continue;
        }
        // Read before cpuTurn, since the turn can pass play on and currentSeat would then no
        // longer name who just played.
        const std::uint32_t seat = table.playState().currentSeat;
        std::uint8_t selection[10];
        // 0 cards is a pass: it uses up a step but is not logged as a move.
        if (core.cpu().cpuTurn(table, core.random(), 10, selection) == 0)
            continue;
        core.logMove();
        if (seat == 0 && table.playerWonJoker())
            joker = true;
    }
    // The guard ran out, so ended is still false and the caller stops the streak there.
    return joker;
}

// The keys' displays on the current screen: the table scene's card and background objects, found
// afresh each frame (the scenes come and go with the modes), and the title's cues.
class RegentDebugScreenLive final : public RegentDebugScreen {
public:
    RegentDebugScreenLive() { objects_.fill(); }
    void setCardDebugView(bool on) override
    {
        if (ObjectRGN_Card* cards = objects_.card())
            cards->setDebugView(on);
    }
    bool hasBackground() const override { return objects_.background() != nullptr; }
    void enterRevolution() override
    {
        if (ObjectRGN_Background* b = objects_.background())
            b->enterRevolution();
    }
    void leaveRevolution() override
    {
        if (ObjectRGN_Background* b = objects_.background())
            b->leaveRevolution();
    }
    // The joker count stands for the REGAL mood: any joker won turns the commentary to it.
    void setBackgroundLevel(std::uint32_t level, std::uint32_t jokers) override
    {
        if (ObjectRGN_Background* b = objects_.background())
            b->setLevel(level, jokers != 0);
    }
    void playSound(std::uint32_t id) override { title_.playCue(id); }

private:
    ObjectAccessRGN objects_;
    RegentTitle title_;
};

} // namespace

std::unique_ptr<RegentDebugScreen> liveRegentDebugScreen() { return std::make_unique<RegentDebugScreenLive>(); }

// Plays a whole streak in one call: takes the bet, deals and plays games until one is lost or the
// top level is won, then pays and records once. It returns the win, and also 0 when there is no
// bet or too few credits, in which case nothing is taken or recorded.
std::uint32_t playRegentInstantGame(CardTitleDebugPage& page, GameLogicRGN& core, const RegentRecordBlocks& blocks,
                                    DebugDesk& desk, std::int64_t now)
{
    // One top-up may not be enough: with a bet of 3000 and 500 credits it makes 1500, and the test
    // below still returns 0.
    topUp(desk);
    const std::uint32_t bet = desk.totalBet();
    if (bet == 0 || desk.credits() < bet)
        return 0;
    blocks.common.subtractCredits(bet);
    beginRegentGame(blocks, std::uint16_t(bet));
    std::uint8_t* c = blocks.title.data();
    bool top = false;
    for (std::uint32_t game = 0; game < rgn_common::kMaxLevel; ++game) {
        core.dealRegentRound();
        // The exchange falls between the deal and beginScenario, so play starts from the swapped
        // hands. A game at level 0 has none.
        if (c[rgn_common::Level] != 0)
            exchangeCards(core, c[rgn_common::StartSeat]);
        core.beginScenario();
        bool ended = false;
        const bool joker = playStreakGame(core, ended);
        // The streak goes on only if the game finished and seat 0 made the last play. The level is
        // not advanced on a loss, so gameEnd sees the level that was lost.
        if (!ended || core.table().playState().lastPlayer != 0)
            break;
        // A win at 29 or above ends the streak with top set, and the level stays where it is.
        if (c[rgn_common::Level] >= 29) {
            top = true;
            break;
        }
        // The next game of the streak, one level up, dealt from the seat with the most cards.
        advanceRegentStreak(blocks.title, core.table().playerWithMostCards(), joker);
    }
    const std::uint32_t win = core.gameEnd(bet, c[rgn_common::Level], top).win;
    blocks.common.setValue13(win);
    recordRegentMeters(blocks, bet, win);
    recordRegentGame(blocks, bet, win, false, now);
    // The screen goes on showing a demonstration table, the layouts 1 and 0 in turn.
    page.layout ^= 1;
    // Dealt only after gameEnd and the records, because it replaces the table just played.
    core.dealDemonstration(page.layout);
    core.restoreScenario();
    return win;
}

void updateRegentDebug(CardTitleDebugPage& page, GameLogicRGN& core, const RegentRecordBlocks& blocks, DebugDesk& desk,
                       RegentDebugScreen* screen, std::int64_t now)
{
    // Keys come first, so a mode change acts in the same call: the instant key pressed at word 0
    // already plays a streak here, and another follows on each call while word stays 2.
    handleKeys(page, core, blocks, desk, screen);
    if (page.word == 1)
        autoPlayerStep(page, desk);
    else if (page.word == 2)
        playRegentInstantGame(page, core, blocks, desk, now);
}

void updateRegentDebugLive(CardTitleDebugPage& page)
{
    GameLogicHolder* holder = GameLogicHolder::ofScreen(currentScreen());
    SystemContext* context = SystemContext::instance();
    BackupUserAppli* b = context != nullptr ? context->backup() : nullptr;
    // Screen 0 must be running this title with its backup present. The title test is also what
    // makes the unchecked cast of the core below valid.
    if (holder == nullptr || holder->title() != TitleRGN || b == nullptr || currentScreen() != 0)
        return;
    auto* core = static_cast<GameLogicRGN*>(holder->getTitleCore());
    // The casts below are unchecked too, so each block kind must stay paired with its own type.
    const auto block = [b](std::uint32_t kind) { return b->getBlock(titleBlockIndex(TitleRGN, kind)); };
    const RegentRecordBlocks blocks{*b->common(), *static_cast<BackupRGN_Common*>(block(TitleBlockCommon)),
                                    *static_cast<BackupRGN_Meter*>(block(TitleBlockMeter)),
                                    *static_cast<BackupRGN_LastGame*>(block(TitleBlockLastGame)), b->sysMeter()};
    DebugDeskLive desk(TitleRGN);
    RegentDebugScreenLive screen;
    updateRegentDebug(page, *core, blocks, desk, &screen, getCurrentTime());
}

} // namespace app
