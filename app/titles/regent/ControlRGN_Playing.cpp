// Regent's play controller: the deal and its animations, roulette or exchange, the player's selection, the computer moves and the remarks.
#include "regent/ControlRGN_Playing.h"

#include <vector>

#include "regent/GameLogicRGN.h"
#include "regent/RegentCpu.h"
#include "regent/RegentHand.h"
#include "regent/RegentScenarioBackup.h"
#include "regent/RegentTable.h"
#include "cabinet/TitleBackupBlocks.h"

namespace app {

namespace {

// Remark percentages by computer seat 1..3 and column 0..13.
constexpr std::uint8_t kRemarkPercent[3][14] = {
    {20, 5, 10, 5, 5, 10, 20, 25, 30, 100, 25, 50, 50, 100},
    {10, 5, 10, 10, 5, 10, 20, 25, 30, 100, 25, 50, 50, 100},
    {15, 1, 20, 20, 5, 10, 20, 25, 30, 100, 25, 50, 50, 100},
};
// Ticks a move stays on show before the next one, by speed choice. afterPlay can add further
// delays on top.
constexpr std::uint32_t kSpeedDelay[3] = {15, 10, 5};

// Cue ids of the title's cue table (RegentTitle names them).
namespace cue {
// startRound and resumeRound also play ids 1 and 2 as plain numbers: the music above level 0,
// without and with jokers in the round.
constexpr std::uint32_t BgmNormal = 0, CardChoice = 11, CardCancel = 12, CardDeal = 13, Pass = 14, BetOk = 15,
                        DealAnim = 17, CardOpen = 18, Stairway = 19, JokerCue = 20, Roulette = 21, Chosen = 22,
                        ChosenGood = 23, Exchange = 24, PlayerTurn = 25, Refused = 26, Warning = 27,
                        Forbidden = 28, Eight = 29, Revolution = 30, AntiRevolution = 31, JokerInfo = 32,
                        Finish = 33, Win1 = 35, Win2 = 36, Win3 = 37, JokerLogo = 38, JokerFall = 39,
                        JokerFree = 40;
}

// Move-display states.
constexpr std::uint32_t kPlayerPass = 9, kPlayerPlay = 10, kCpuPass = 11, kCpuPlay = 12, kTrickClosed = 13;

// Every combination of `size` ascending positions among `candidates`.
void combinations(const std::vector<std::uint32_t>& candidates, std::uint32_t size, std::uint32_t from,
                  std::vector<std::uint32_t>& current, std::vector<std::vector<std::uint32_t>>& out)
{
    // A size of 0 ends here at once and yields one empty combination. toggleCard relies on that
    // when a single card lies on the table: the pressed card alone is then the only candidate.
    if (current.size() == size) {
        out.push_back(current);
        return;
    }
    // Continuing from i + 1 keeps positions ascending, so no set appears twice: candidates {2, 5,
    // 7} with size 2 give {2, 5}, {2, 7} and {5, 7}. Too few candidates give nothing.
    for (std::uint32_t i = from; i < candidates.size(); ++i) {
        current.push_back(candidates[i]);
        combinations(candidates, size, i + 1, current, out);
        current.pop_back();
    }
}

} // namespace

// Without a stage the calls go to fallback_, so the rest of the class never tests for null. A
// speed choice outside 0..2 takes the middle delay of 10 ticks.
ControlRGN_Playing::ControlRGN_Playing(GameLogicRGN& core, std::uint32_t speedChoice, RegentStage* stage)
    : core_(core), stage_(stage ? *stage : fallback_), speedDelay_(kSpeedDelay[speedChoice < 3 ? speedChoice : 1])
{
}

ControlRGN_Playing::~ControlRGN_Playing() = default;

void ControlRGN_Playing::cue(std::uint32_t id) { stage_.playCue(id); }

bool ControlRGN_Playing::playerHoldsJoker() const
{
    const RegentHand& h = core_.table().hand(0);
    for (std::uint32_t i = 0; i < h.count(); ++i)
        if (h.entry(i)->code == kRegentJoker)
            return true;
    return false;
}

// Each state change goes through here. entered_ tells a running tick not to advance the new
// state's frame, so events tested with f == 0 are not lost. Only the roulette (6) and the exchange
// (8) start out skippable.
void ControlRGN_Playing::enter(std::uint32_t state)
{
    state_ = state;
    frame_ = 0;
    entered_ = true;
    skippable_ = state == 6 || state == 8;
}

// Begins a freshly dealt round. The table must already hold the deal, as this only rebuilds the
// hands from it. With exactly one joker above level 0 the joker logo (state 2) runs first;
// otherwise the deal (state 4) starts directly.
void ControlRGN_Playing::startRound(std::uint32_t level, std::uint32_t jokers, std::uint32_t startSeat, bool logMoves)
{
    level_ = level;
    jokers_ = jokers;
    startSeat_ = startSeat;
    logMoves_ = logMoves;
    given_ = received_ = 0;
    finished_ = exchangeSelect_ = warned_ = false;
    // A joker won earlier and kept in the backup counts as awarded, which blocks a second award
    // both at the deal and in afterPlay.
    jokerAwarded_ = storedJokerWon();
    jokerShown_ = level != 0 && jokers != 0;
    // Ticks of state 4 at which the cards open, the joker is stilled and the state ends. With a
    // joker shown, that is 51, 60 and 75; the later values leave room for its fall.
    const std::uint32_t shown[3] = {51, 60, 75}, plain[3] = {30, 45, 60};
    for (std::uint32_t i = 0; i < 3; ++i)
        marks_[i] = jokerShown_ ? shown[i] : plain[i];
    clearSelection();
    core_.table().rebuildHands();
    hinted_ = false;
    stage_.resetMarks();
    if (core_.isJokerChance())
        stage_.showJokerChance();
    stage_.showPlayerPose(core_.table().playState().lastPlayer == 0 && level != 0 ? 1 : 0, level != 0);
    cue(level == 0 ? cue::BgmNormal : jokers != 0 ? 2 : 1);
    cue(cue::BetOk);
    stage_.dealStarted();
    enter(level != 0 && jokers == 1 ? 2 : 4);
}

// Continues an interrupted round without deal, roulette or exchange: the hands are rebuilt from
// the table and nextMove works out whose turn it is. marks_ stays untouched because the deal state
// that reads it is not entered.
void ControlRGN_Playing::resumeRound(std::uint32_t level, std::uint32_t jokers, std::uint32_t startSeat,
                                     std::uint8_t given, std::uint8_t received, bool logMoves)
{
    level_ = level;
    jokers_ = jokers;
    startSeat_ = startSeat;
    given_ = given;
    received_ = received;
    logMoves_ = logMoves;
    finished_ = exchangeSelect_ = warned_ = false;
    jokerAwarded_ = storedJokerWon();
    jokerShown_ = level != 0 && jokers != 0;
    clearSelection();
    core_.table().rebuildHands();
    hinted_ = false;
    stage_.resetMarks();
    stage_.refreshTable();
    stage_.resumed();
    // The marks the table still calls for: the seats down to their last card, the round's title.
    for (std::uint32_t seat = 0; seat < RegentTable::kSeats; ++seat)
        if (core_.table().handCount(seat) == 1)
            stage_.showCardsLeft(seat, 1);
    if (core_.isJokerChance() && !playerHoldsJoker())
        stage_.showJokerChance();
    cue(level == 0 ? cue::BgmNormal : jokers != 0 ? 2 : 1);
    nextMove();
}

// Restores a round that was already decided. It shows the same closing pose as nextMove, 9 when
// seat 0 played last and 6 otherwise, but without the finish cues and remarks, and stays in state
// 0 with finished_ set, so play inputs are ignored.
void ControlRGN_Playing::resumeDecided(std::uint32_t level, std::uint32_t jokers, std::uint32_t startSeat, bool logMoves)
{
    level_ = level;
    jokers_ = jokers;
    startSeat_ = startSeat;
    logMoves_ = logMoves;
    exchangeSelect_ = warned_ = false;
    jokerAwarded_ = storedJokerWon();
    jokerShown_ = level != 0 && jokers != 0;
    clearSelection();
    RegentTable& t = core_.table();
    t.rebuildHands();
    hinted_ = false;
    stage_.resetMarks();
    stage_.refreshTable();
    stage_.resumed();
    for (std::uint32_t seat = 0; seat < RegentTable::kSeats; ++seat)
        if (t.handCount(seat) == 1)
            stage_.showCardsLeft(seat, 1);
    stage_.showPlayerPose(t.playState().lastPlayer == 0 ? 9 : 6, level != 0);
    stage_.lowerMusic();
    finished_ = true;
    enter(0);
    entered_ = false;
}

// Several ticks may run per frame, and more than one of them can change the table. The playable
// marks are therefore only flagged during the ticks and redrawn once after them.
void ControlRGN_Playing::update()
{
    for (std::uint32_t t = 0; t < kTicksPerFrame; ++t)
        tick();
    if (refreshMarks_) {
        refreshMarks_ = false;
        showPlayableCards();
    }
}

// Neither the exchange choice nor a finished round has playable marks to show, so both leave the
// stage as it is.
void ControlRGN_Playing::showPlayableCards()
{
    if (exchangeSelect_ || finished_)
        return;
    refreshPlayable();
    stage_.showPlayable(playable_, kCards);
}

// Advances the current state by one tick. The animation states lead on to each other and end in
// nextMove, or in state 0, which does nothing here and waits for the player's input.
void ControlRGN_Playing::tick()
{
    // A state entered during a tick begins at its frame 0 on the next one.
    entered_ = false;
    // The copy keeps the tests of this tick on one value even after enter() has set frame_ back to
    // 0.
    const std::uint32_t f = frame_;
    switch (state_) {
    case 1:
        if (f >= 30)
            enter(4);
        break;
    case 2:
        if (f == 0)
            cue(cue::JokerLogo);
        if (f >= 90)
            enter(4);
        break;
    case 3:
        if (f == 0)
            awardJoker();
        if (f >= 10)
            enter(4);
        break;
    case 4:
        // The chance is put to the core only when no joker has been won yet and the player's hand
        // holds none.
        if (f == 0 && !jokerAwarded_ && !playerHoldsJoker() && core_.jokerChanceAward(1))
            awardJoker();
        // Even ticks 2, 4, ... 18 deal cards 0 to 8, so nine deal steps with a cue each. The
        // joker's fall sounds at tick 5, between two of them.
        if (f >= 1 && f <= 19) {
            if (f == 5 && jokerShown_)
                cue(cue::JokerFall);
            if (f % 2 == 0) {
                cue(cue::DealAnim);
                stage_.dealCard(f / 2 - 1);
            }
        }
        if (f == marks_[0]) {
            cue(cue::CardOpen);
            stage_.refreshTable();
            stage_.cardsOpened();
        }
        if (f == marks_[1] && jokerShown_)
            if (const std::int32_t joker = slotOf(kRegentJoker); joker >= 0)
                stage_.setCardStill(std::uint32_t(joker));
        // A run or a four-card group in the player's hand leads to the hints first. After that,
        // level 0 decides the starter by roulette, and higher levels go to the exchange.
        if (f == marks_[2]) {
            RegentTable& t = core_.table();
            RegentCpu& cpu = core_.cpu();
            const bool hint = cpu.hasSequence(t, t.hand(0), 0) || cpu.hasQuad(t, t.hand(0), 0);
            enter(hint ? 5 : level_ == 0 ? 6 : 7);
        }
        break;
    case 5:
        if (f == 0)
            showHints();
        if (f >= 30)
            enter(level_ == 0 ? 6 : 7);
        break;
    case 6: {
        const std::uint32_t starter = core_.table().playState().currentSeat;
        if (f == 0)
            stage_.showStartPlayer(starter, 0);
        // 35 roulette cues, one at every second tick from 60 to 128, before the result at 130.
        if (f >= 60 && f <= 128 && f % 2 == 0)
            cue(cue::Roulette);
        // From here on a skip has nothing left to shorten. These events are tested for equality,
        // so a skip has to land exactly on 130 for them to run.
        if (f == 130) {
            skippable_ = false;
            cue(cue::Chosen);
        }
        if (f == 138 && starter == 0)
            cue(cue::ChosenGood);
        if (f == 160 && starter != 0)
            maybeRemark(starter, 11, 11);
        // nextMove may already have entered another state, so the tick returns at once and leaves
        // its frame alone.
        if (f > 209) {
            nextMove();
            return;
        }
        break;
    }
    case 7:
        if (f == 0)
            maybeRemark(partner(), 6, 6);
        if (f >= 15) {
            enter(0);
            // exchangeSelect_ has to be set before refreshPlayable, which then offers each card
            // but the joker instead of the cards that could be played.
            exchangeSelect_ = true;
            clearSelection();
            refreshPlayable();
        }
        break;
    case 8:
        if (f == 0) {
            stage_.showPlayerPose(1, level_ != 0);
            stage_.showExchange(partner(), given_, received_);
        }
        // Until this tick the stage still shows the hand from before the swap. The refresh puts
        // the received card in its slot, and only then can that slot be flashed.
        if (f == 160) {
            skippable_ = false;
            stage_.refreshTable();
            if (const std::int32_t slot = slotOf(received_); slot >= 0)
                stage_.flashCard(std::uint32_t(slot));
            stage_.showLeader(core_.table().playState().currentSeat);
            cue(cue::Chosen);
        }
        if (f == 168 && core_.table().playState().currentSeat == 0)
            cue(cue::ChosenGood);
        // The swap may have made or broken a run or a group, so the hints are worked out again for
        // the new hand.
        if (f == 175) {
            showHints();
            cue(cue::Stairway);
        }
        if (f > 239) {
            nextMove();
            return;
        }
        break;
    case kPlayerPass:
    case kPlayerPlay:
    case kCpuPass:
    case kCpuPlay:
    case kTrickClosed:
        // A second cue for a four-card play that also cuts the trick: the revolution cue sounded
        // when it was played, and this one follows eightDelay_ ticks later.
        if (eightDelay_ != 0 && f == eightDelay_)
            cue(cue::Eight);
        if (jokerDelay_ != 0 && f == eightDelay_ + jokerDelay_) {
            cueCountdown_ = 28;
            stage_.showJokerAward();
        }
        // The waits add up. At the middle speed, a group of four with strength 7 that also wins a
        // joker stays 10 + 30 + 30 + 30 = 100 ticks, with the cut cue at 30 and the joker award at
        // 60.
        if (f >= speedDelay_ + specialDelay_ + eightDelay_ + jokerDelay_) {
            nextMove();
            return;
        }
        break;
    // The dead-card warning stays up for 60 ticks and then hands control back to the player with
    // the selection unchanged.
    case 14:
        if (f == 0)
            stage_.showWarning(true);
        if (f >= 60) {
            stage_.showWarning(false);
            enter(0);
        }
        break;
    default:
        break;
    }
    // A state entered above keeps frame 0 for its first tick.
    if (!entered_)
        ++frame_;
    // A countdown started in this tick already loses one here, so 28 reaches 0 in the 27th tick
    // after it, unless a tick in between returned early through nextMove. -1 means no cue is
    // pending.
    if (cueCountdown_ > 0 && --cueCountdown_ == 0) {
        cue(cue::JokerFree);
        cueCountdown_ = -1;
    }
}

void ControlRGN_Playing::played(std::uint32_t seat) { stage_.showCardsLeft(seat, core_.table().handCount(seat)); }

// Common to the player's and the computers' passes. The table has already taken the pass; this
// only logs and shows it, and the caller then enters the matching display state.
void ControlRGN_Playing::passed(std::uint32_t seat)
{
    refreshMarks_ = true;
    if (logMoves_)
        core_.logPass();
    stage_.showPass(seat);
    cue(cue::Pass);
}

// Rounds that are not logged neither read nor write the stored flag, so they always start without
// an award. The same holds when there is no common backup block.
bool ControlRGN_Playing::storedJokerWon() const
{
    const BackupRGN_Common* common = core_.blocks().common;
    return logMoves_ && common != nullptr && common->data()[rgn_common::JokerWon] != 0;
}

void ControlRGN_Playing::noteJokerWon()
{
    jokerAwarded_ = true;
    // Kept beside the joker count at once: the game that won it may be cut by a power failure
    // before the streak's next game counts it.
    if (logMoves_)
        if (BackupRGN_Common* common = core_.blocks().common)
            common->data()[rgn_common::JokerWon] = 1;
}

// Awards and announces in one step, for the deal. A joker won by a play goes through afterPlay
// instead, which notes it at once but delays the display until the play has been shown.
void ControlRGN_Playing::awardJoker()
{
    noteJokerWon();
    cue(cue::JokerInfo);
    cueCountdown_ = 28;
    stage_.showJokerAward();
}

// Position of a card in the player's hand as last rebuilt, or -1 when it is not among the first
// kCards entries.
std::int32_t ControlRGN_Playing::slotOf(std::uint8_t code) const
{
    const RegentHand& h = core_.table().hand(0);
    for (std::uint32_t i = 0; i < h.count() && i < kCards; ++i)
        if (h.entry(i)->code == code)
            return std::int32_t(i);
    return -1;
}

// The chance messages close with the player's first play or pass. Later moves find hinted_ cleared
// and do nothing.
void ControlRGN_Playing::firstMove()
{
    if (!hinted_)
        return;
    hinted_ = false;
    stage_.closeChanceMessages();
}

// The start hints: every playable card of a run is marked; the first card of each four- or
// five-card group gets a chance message (two at most), the three slots after it skipped.
void ControlRGN_Playing::showHints()
{
    RegentTable& t = core_.table();
    RegentHand& hand = t.hand(0);
    RegentCpu& cpu = core_.cpu();
    const std::uint32_t n = hand.count() < kCards ? hand.count() : kCards;
    std::uint8_t playable[kCards] = {};
    cpu.markPlayableCards(t, hand, kCards, playable);
    // Both searches write to the same mark field of the hand entries. Each pass therefore clears
    // it first and copies its result out, or the runs would show up among the groups.
    const auto marks = [&](bool quads, bool* out) {
        for (std::uint32_t i = 0; i < n; ++i)
            hand.entry(i)->mark = 0;
        quads ? cpu.markQuads(t, hand, 0) : cpu.markSequences(t, hand, 0);
        for (std::uint32_t i = 0; i < n; ++i)
            out[i] = hand.entry(i)->mark != 0 && playable[i] != 0;
    };
    bool run[kCards] = {}, quad[kCards] = {};
    marks(false, run);
    marks(true, quad);
    for (std::uint32_t i = 0; i < n; ++i)
        if (run[i])
            stage_.markCard(i);
    // hinted_ is set only when a message opens; marked runs alone leave nothing to close. After a
    // message at slot 0, the jump plus the loop's own step continues at slot 4.
    std::uint32_t index = 0;
    for (std::uint32_t i = 0; i < n && index < 2; ++i)
        if (quad[i]) {
            stage_.showChanceMessage(index++, i);
            hinted_ = true;
            i += 3;
        }
}

void ControlRGN_Playing::log()
{
    if (logMoves_)
        core_.logMove();
}

// Seat 0 and columns past 13 return before a number is drawn. The draw comes before chatter_ is
// looked at, so forcing remarks does not change how many random numbers are used. Seat 2 with
// column 3, for example, has 10 percent.
bool ControlRGN_Playing::maybeRemark(std::uint32_t seat, std::uint32_t column, std::uint32_t message)
{
    if (seat < 1 || seat > 3 || column >= 14)
        return false;
    const bool fires = regentRng(core_.random(), 100) < kRemarkPercent[seat - 1][column] || chatter_;
    if (fires)
        stage_.remark(seat, message);
    return fires;
}

// Takes one step of the round, then leaves a display state whose timeout calls it again. The order
// matters: a finished round is settled first, then a finished trick, and only then does the seat
// whose turn it is move. On the player's turn it stops in state 0.
void ControlRGN_Playing::nextMove()
{
    RegentTable& t = core_.table();
    t.rebuildHands();
    stage_.handSettled();
    specialDelay_ = eightDelay_ = jokerDelay_ = 0;
    if (t.isAnyPlayerOut()) {
        const std::uint32_t winner = t.playState().lastPlayer;
        if (winner != 0) {
            maybeRemark(winner, 5, 5);
            cue(cue::Finish);
            stage_.showPlayerPose(6, level_ != 0);
        } else {
            // Each computer has its own 25 percent chance to comment on the player's win, with
            // message 7 while it still holds more than three cards and 10 otherwise.
            for (std::uint32_t seat = 1; seat <= 3; ++seat)
                if (regentRng(core_.random(), 100) < 25 || chatter_)
                    stage_.remark(seat, t.handCount(seat) > 3 ? 7 : 10);
            // Level 10 plays Win2, level 12 Win1, and level 29 or above Win3.
            const bool milestone = level_ == 5 || level_ == 10 || level_ == 15 || level_ == 20 || level_ == 25;
            cue(level_ >= 29 ? cue::Win3 : milestone ? cue::Win2 : cue::Win1);
            stage_.showPlayerPose(9, level_ != 0);
        }
        stage_.lowerMusic();
        finished_ = true;
        exchangeSelect_ = false;
        enter(0);
        return;
    }
    // Closing the trick is a step of its own: the table is cleared and shown for the plain speed
    // delay, and the new leader moves only on the next call.
    if (t.anyOnTable() && t.isTrickOver()) {
        t.nextTrick();
        t.rebuildHands();
        refreshMarks_ = true;
        stage_.clearPasses();
        stage_.refreshTable();
        enter(kTrickClosed);
        const std::uint32_t closer = t.playState().currentSeat;
        if (closer != 0 && t.countTrickWinsInRow(closer) >= 2)
            maybeRemark(closer, 9, 9);
        if (closer == 0 && t.countTrickWinsInRow(0) >= 2)
            for (std::uint32_t seat = 1; seat <= 3; ++seat)
                if (regentRng(core_.random(), 100) < 50 || chatter_)
                    stage_.remark(seat, 12);
        return;
    }
    const std::uint32_t seat = t.playState().currentSeat;
    if (seat != 0) {
        std::uint8_t cards[kCards];
        // cpuTurn both chooses and makes the move on the table; a count of 0 means the seat
        // passed.
        const std::uint32_t n = core_.cpu().cpuTurn(t, core_.random(), kCards, cards);
        t.rebuildHands();
        stage_.refreshTable();
        if (n == 0) {
            passed(seat);
            enter(kCpuPass);
            maybeRemark(seat, 0, 4);
            return;
        }
        // afterPlay sets the delays that the state entered next waits for; enter() leaves them
        // alone.
        afterPlay(seat);
        enter(kCpuPlay);
        // Only the first matching situation gets a roll, starting with the player being down to
        // one card. An ordinary play has two chances: column 0, then column 1 if that one stays
        // silent.
        if (t.handCount(0) == 1)
            maybeRemark(seat, 8, 8);
        else if (core_.cpu().isHandWinnable(t, t.hand(seat), seat) && t.playState().strength == t.strongestNormalStrength())
            maybeRemark(seat, 2, 2);
        else if (t.playState().strength == t.strongestNormalStrength())
            maybeRemark(seat, 3, 3);
        else if (!maybeRemark(seat, 0, 0))
            maybeRemark(seat, 1, 1);
        // Mood 1 when the player has fewer than four cards, 2 when only a computer does, otherwise
        // 0. Above level 0, a play of four or five cards replaces that pose with 11.
        std::uint32_t mood = 0;
        if (t.handCount(0) < 4)
            mood = 1;
        else
            for (std::uint32_t s = 1; s <= 3; ++s)
                if (t.handCount(s) < 4)
                    mood = 2;
        stage_.showPlayerPose(mood, level_ != 0);
        if (level_ != 0 && (n == 4 || n == 5))
            stage_.showPlayerPose(11, true);
        log();
        return;
    }
    cue(cue::PlayerTurn);
    stage_.playerTurn();
    clearSelection();
    // playable_ must be current before state 0 is entered, because toggleCard ignores cards it
    // does not list. Those cards are stilled just below.
    refreshPlayable();
    for (std::uint32_t i = 0; i < kCards && i < t.hand(0).count(); ++i)
        if (!playable_[i])
            stage_.setCardStill(i);
    stage_.showPlayerPose(3, level_ != 0);
    enter(0);
}

// Shows the effects of a play the table has already accepted, for any seat, and sets how long they
// hold up the next move.
void ControlRGN_Playing::afterPlay(std::uint32_t seat)
{
    RegentTable& t = core_.table();
    specialDelay_ = eightDelay_ = jokerDelay_ = 0;
    refreshMarks_ = true;
    stage_.cardsPlayed(seat);
    played(seat);
    // Only the player can win a joker, only in a round without one, and only once.
    if (seat == 0 && jokers_ == 0 && !jokerAwarded_) {
        bool award = false;
        if (t.playerWonJoker()) {
            award = true;
        } else {
            // The first match decides, so a play that ends the round counts as situation 2 even if
            // it is also unbeatable or cuts the trick.
            const std::uint32_t situation = t.isAnyPlayerOut()                             ? 2
                                            : t.isUnbeatable()                            ? 3
                                            : t.playState().kind >= 6                     ? 4
                                            : t.isEightCut()                              ? 5
                                                                                          : 6;
            award = core_.jokerChanceAward(situation);
        }
        // The win is stored now although its display waits: 30 ticks, after any second cut cue.
        if (award) {
            noteJokerWon();
            jokerDelay_ = 30;
            cue(cue::JokerInfo);
        }
    }
    const RegentPlayRecord& p = t.playState();
    // Groups of four are tested before the cut, because one of strength 7 is both and needs both
    // effects in turn. The first such play counts as a revolution, a later one as its reversal.
    if (t.isQuadPlay()) {
        specialDelay_ = 30;
        cue(p.quadCount == 1 ? cue::Revolution : cue::AntiRevolution);
        stage_.showSpecialPlay(seat, p.quadCount == 1 ? 0 : 1);
        if (p.kind == 4 && p.strength == 7)
            eightDelay_ = 30;
    } else if (t.isEightCut()) {
        specialDelay_ = 30;
        cue(cue::Eight);
        stage_.showSpecialPlay(seat, 2);
    } else if (t.isLockFirst()) {
        specialDelay_ = t.isUnbeatable() ? 30 : 10;
    } else if (t.isUnbeatable()) {
        specialDelay_ = 30;
        cue(cue::CardDeal);
    } else {
        cue(cue::CardDeal);
    }
    stage_.refreshTable();
}

// ---- The player's inputs ----------------------------------------------------------------------

bool ControlRGN_Playing::anySelected() const
{
    for (bool s : selected_)
        if (s)
            return true;
    return false;
}

// kCards is one past the last slot and stands for no card, so the next press in toggleCard starts
// at the first valid play.
void ControlRGN_Playing::clearSelection()
{
    for (bool& s : selected_)
        s = false;
    cursorCard_ = kCards;
}

// Slots beyond the hand are never playable. During the exchange the table's rules do not apply,
// and anything but the joker may be given away.
void ControlRGN_Playing::refreshPlayable()
{
    RegentTable& t = core_.table();
    std::uint8_t mask[kCards] = {};
    anyPlayable_ = core_.cpu().markPlayableCards(t, t.hand(0), kCards, mask);
    for (std::uint32_t i = 0; i < kCards; ++i)
        playable_[i] = i < t.hand(0).count() && (exchangeSelect_ ? t.hand(0).entry(i)->code != kRegentJoker : mask[i] != 0);
    if (exchangeSelect_)
        anyPlayable_ = true;
}

// Writes the chosen codes in hand order and returns their number; the buffer needs room for
// kCards.
std::uint32_t ControlRGN_Playing::selection(std::uint8_t* codes) const
{
    const RegentHand& h = core_.table().hand(0);
    std::uint32_t n = 0;
    for (std::uint32_t i = 0; i < h.count() && i < kCards; ++i)
        if (selected_[i])
            codes[n++] = h.entry(i)->code;
    return n;
}

// Judges the selection without changing the table. Breaches of the play rules come first, then a
// play that would leave only dead cards, and last the forbidden finishes, which matter only when
// the whole hand is played. Finish kinds 1 to 3 become kFinishEights + 0 to + 2.
int ControlRGN_Playing::checkSelection() const
{
    const RegentTable& t = core_.table();
    std::uint8_t codes[kCards];
    const std::uint32_t n = selection(codes);
    const int r = t.tryPlay(n, codes);
    if (r >= kPlayInvalid && r <= kPlayLockBreach)
        return r;
    if (core_.cpu().leavesOnlyDeadCards(t, t.hand(0), n, codes))
        return kSelectDeadCards;
    if (n == t.hand(0).count()) {
        const int finish = t.forbiddenFinishKind(n, codes);
        if (finish >= 1 && finish <= 3)
            return kFinishEights + finish - 1;
    }
    return kPlayOk;
}

void ControlRGN_Playing::updatePlayButton()
{
    stage_.showSelection(selected_, kCards);
    if (exchangeSelect_) {
        std::uint8_t codes[kCards];
        const std::uint32_t n = selection(codes);
        stage_.setPlayEnabled(n == 1 && codes[0] != kRegentJoker);
        return;
    }
    const int r = checkSelection();
    // The button also lights for results from kSelectDeadCards up, since playSelection answers
    // those with a warning or an explanation. Plain rule breaches leave it off.
    const bool on = anySelected() && (r == kPlayOk || r >= kSelectDeadCards);
    stage_.setPlayEnabled(on);
    stage_.showPlayerPose(on ? 4 : 3, level_ != 0);
}

// A press means one of three things: choosing the single card to give away, stepping through the
// plays that beat the table, or building a free selection when leading a trick.
void ControlRGN_Playing::toggleCard(std::uint32_t index)
{
    RegentTable& t = core_.table();
    RegentHand& hand = t.hand(0);
    if (state_ != 0 || finished_ || index >= kCards || index >= hand.count() || !playable_[index])
        return;
    if (exchangeSelect_) {
        // Read before the clearing, so pressing the chosen card again takes it back and pressing
        // another one moves the choice.
        const bool on = !selected_[index];
        clearSelection();
        selected_[index] = on;
        cue(on ? cue::CardChoice : cue::CardCancel);
        updatePlayButton();
        return;
    }
    if (t.anyOnTable()) {
        // Repeated presses of one card step through the valid plays of the table's size that hold it.
        uint8_t onTable[64];
        const RegentPlayRecord& p = t.playState();
        const std::uint32_t size = t.getPlayCards(p.trickCount, p.lastPlayIndex, onTable);
        std::vector<std::uint32_t> others;
        for (std::uint32_t i = 0; i < hand.count(); ++i)
            if (i != index && playable_[i])
                others.push_back(i);
        std::vector<std::vector<std::uint32_t>> found, valid;
        // The pressed card is fixed and the rest are chosen around it. Against a pair, with slots
        // 1, 3 and 4 playable and 3 pressed, the candidates are {1, 3} and {4, 3}. The size test
        // keeps size - 1 from wrapping around at 0.
        std::vector<std::uint32_t> current;
        if (size >= 1)
            combinations(others, size - 1, 0, current, found);
        for (std::vector<std::uint32_t>& c : found) {
            c.push_back(index);
            // checkSelection reads selected_, so each candidate is put there for the check and the
            // real selection restored afterwards.
            bool saved[kCards];
            for (std::uint32_t i = 0; i < kCards; ++i)
                saved[i] = selected_[i];
            for (bool& s : selected_)
                s = false;
            for (std::uint32_t i : c)
                selected_[i] = true;
            const int r = checkSelection();
            for (std::uint32_t i = 0; i < kCards; ++i)
                selected_[i] = saved[i];
            if (r == kPlayOk || r >= kSelectDeadCards)
                valid.push_back(c);
        }
        // Pressing the same card moves to the next valid play and wraps after the last; a
        // different card starts at the first. With only one valid play the card stays selected,
        // and passOrClear is the way to drop it.
        std::uint32_t next = cursorCard_ == index ? cursor_ + 1 : 0;
        for (bool& s : selected_)
            s = false;
        if (valid.empty()) {
            cursorCard_ = kCards;
            cue(cue::CardCancel);
        } else {
            if (next >= valid.size())
                next = 0;
            cursor_ = next;
            cursorCard_ = index;
            for (std::uint32_t i : valid[next])
                selected_[i] = true;
            cue(cue::CardChoice);
        }
        updatePlayButton();
        return;
    }
    selected_[index] = !selected_[index];
    if (selected_[index]) {
        RegentCpu& cpu = core_.cpu();
        cpu.analyseHand(t, hand, 0);
        const RegentHandEntry* card = hand.entry(index);
        // With a single plan for the hand, one press selects all of it.
        if (cpu.plans().size() == 1) {
            for (std::uint32_t i = 0; i < hand.count(); ++i)
                selected_[i] = true;
        } else if (card->kind != 4) {
            // A new card of a kind other than 4 drops the earlier choices that cannot go with it.
            // Cards of its kind, of its strength or of kind 4 stay selected.
            for (std::uint32_t i = 0; i < hand.count(); ++i) {
                const RegentHandEntry* e = hand.entry(i);
                if (e->kind != card->kind && e->kind != 4 && e->strength != card->strength)
                    selected_[i] = false;
            }
        }
    }
    cue(selected_[index] ? cue::CardChoice : cue::CardCancel);
    updatePlayButton();
}

// Follows a play the table has accepted, by hand or automatic. Callers must pass the played slots
// to the stage beforehand, because the hand is rebuilt and the selection cleared here.
void ControlRGN_Playing::afterPlayerPlay(std::uint32_t cardCount)
{
    RegentTable& t = core_.table();
    t.rebuildHands();
    clearSelection();
    firstMove();
    afterPlay(0);
    enter(kPlayerPlay);
    stage_.showPlayerPose(5, level_ != 0);
    if (cardCount == 4)
        for (std::uint32_t seat = 1; seat <= 3; ++seat)
            stage_.remark(seat, 13);
    log();
}

// Plays the selection, or explains why not. A forbidden finish is refused each time.
void ControlRGN_Playing::playSelection()
{
    if (state_ == 14) {
        // PLAY again while the dead-card warning is up: refused; a try after it plays.
        cue(cue::Refused);
        return;
    }
    if (state_ != 0 || finished_ || exchangeSelect_)
        return;
    const int r = checkSelection();
    if (r >= kFinishEights) {
        stage_.showForbiddenFinish(std::uint32_t(r - kFinishEights));
        cue(cue::Forbidden);
        return;
    }
    // warned_ is reset only when a round is started or resumed, so the warning interrupts once and
    // later plays of this kind go through.
    if (r == kSelectDeadCards && !warned_) {
        warned_ = true;
        cue(cue::Warning);
        enter(14);
        return;
    }
    std::uint8_t codes[kCards];
    const std::uint32_t n = selection(codes);
    if (n == 0 || !core_.table().playCards(n, codes)) {
        cue(cue::Refused);
        return;
    }
    stage_.playOutCards(selected_, kCards);
    stage_.playerPlayed(true);
    afterPlayerPlay(n);
}

// With cards selected, the press only clears them; it takes another press to pass. If the table
// does not allow a pass, nothing changes.
void ControlRGN_Playing::passOrClear()
{
    if (state_ != 0 || finished_ || exchangeSelect_)
        return;
    if (anySelected()) {
        clearSelection();
        cue(cue::CardCancel);
        updatePlayButton();
        return;
    }
    if (!core_.table().pass())
        return;
    core_.table().rebuildHands();
    stage_.refreshTable();
    stage_.playerPassed();
    firstMove();
    passed(0);
    enter(kPlayerPass);
}

// Lets the computer's logic move for the player, skipping the warning of playSelection.
void ControlRGN_Playing::autoPlay()
{
    if (state_ != 0 || finished_ || exchangeSelect_)
        return;
    RegentTable& t = core_.table();
    std::uint8_t cards[kCards];
    clearSelection();
    const std::uint32_t n = core_.cpu().cpuTurn(t, core_.random(), kCards, cards);
    if (n == 0) {
        t.rebuildHands();
        stage_.refreshTable();
        stage_.playerPassed();
        firstMove();
        passed(0);
        enter(kPlayerPass);
        return;
    }
    // The slots are looked up while the hand still lists the played cards; afterPlayerPlay
    // rebuilds it.
    bool out[kCards] = {};
    for (std::uint32_t k = 0; k < n; ++k)
        if (const std::int32_t slot = slotOf(cards[k]); slot >= 0)
            out[slot] = true;
    stage_.playOutCards(out, kCards);
    stage_.playerPlayed(false);
    afterPlayerPlay(n);
}

// Swaps one chosen card for the partner's strongest. Anything but exactly one card other than the
// joker is refused, as is a swap the table rejects, and the choice stays open. given_ and
// received_ are set only after success, for state 8 to show.
void ControlRGN_Playing::confirmExchange()
{
    if (!exchangeSelect_ || state_ != 0)
        return;
    std::uint8_t codes[kCards];
    if (selection(codes) != 1 || codes[0] == kRegentJoker) {
        cue(cue::Refused);
        return;
    }
    RegentTable& t = core_.table();
    const std::int32_t strongest = t.getStrongestCard(partner());
    if (strongest < 0 || !t.swapCardOwners(codes[0], std::uint8_t(strongest))) {
        cue(cue::Refused);
        return;
    }
    given_ = codes[0];
    received_ = std::uint8_t(strongest);
    t.rebuildHands();
    exchangeSelect_ = false;
    clearSelection();
    if (logMoves_)
        core_.scenario().recordExchange(t, given_, received_, core_.blocks().common->scenario());
    stage_.playerPlayed(false);
    cue(cue::Exchange);
    enter(8);
}

// Makes the exchange choice for the player: the first marked card that is not the joker, or, if
// the computer's pick yields none, the first such card in the hand. It then confirms like a manual
// choice.
void ControlRGN_Playing::autoPickSingle()
{
    if (!exchangeSelect_ || state_ != 0)
        return;
    RegentTable& t = core_.table();
    std::uint8_t mask[kCards] = {};
    clearSelection();
    if (core_.cpu().pickAutoSingle(t, t.hand(0), 0, mask)) {
        for (std::uint32_t i = 0; i < kCards && i < t.hand(0).count(); ++i)
            if (mask[i] && t.hand(0).entry(i)->code != kRegentJoker) {
                selected_[i] = true;
                break;
            }
    }
    if (!anySelected())
        for (std::uint32_t i = 0; i < t.hand(0).count(); ++i)
            if (t.hand(0).entry(i)->code != kRegentJoker) {
                selected_[i] = true;
                break;
            }
    confirmExchange();
}

void ControlRGN_Playing::debugUndo()
{
    if (state_ != 0 || finished_ || exchangeSelect_)
        return;
    // Back to the player's own last move: the moves since, and it, are taken back.
    RegentTable& t = core_.table();
    const std::uint32_t held = t.handCount(0);
    bool undone = false;
    // Stops once the player has more cards than before and is to move. Holding 5 after playing a
    // pair, he is taken back to 7. A pass does not enlarge the hand, so it alone does not end the
    // loop; running out of moves does.
    while (t.undo()) {
        undone = true;
        t.rebuildHands();
        if (t.handCount(0) > held && t.playState().currentSeat == 0)
            break;
    }
    if (!undone)
        return;
    clearSelection();
    stage_.refreshTable();
    nextMove();
}

// Jumps to the tick that shows the result, not past it: its cues and table refresh run only when
// the frame equals 130 or 160. That tick clears skippable_, so the rest plays out in full.
void ControlRGN_Playing::skipAnimation()
{
    if (!skippable_)
        return;
    if (state_ == 6 && frame_ < 130) {
        frame_ = 130;
        stage_.showStartPlayer(core_.table().playState().currentSeat, 130);
    }
    else if (state_ == 8 && frame_ < 160)
        frame_ = 160;
}

} // namespace app
