// Regent's game: the controller's game from the deal to the winner, the REGAL level-ups, the streak's win and its pay display.
#include "regent/RegentModes.h"

#include <algorithm>

#include "cabinet/BackupCommon.h"
#include "cabinet/DebugSetting.h"
#include "cabinet/LittleEndian.h"
#include "cabinet/SystemClock.h"
#include "cabinet/TitleBackupBlocks.h"
#include "framework/slot/SlotDisplayWait.h"
#include "regent/GameLogicRGN.h"
#include "regent/ObjectRGN_PayTable.h"
#include "regent/ObjectRGN_PlayMessage.h"
#include "regent/ObjectRGN_UpBackground.h"
#include "regent/RegentRecords.h"
#include "regent/RegentTable.h"

namespace app {

namespace {
// Inputs of the table screen: the card buttons 181 + i, PLAY, PASS and the automatic play.
constexpr std::int32_t kCardInput = 181, kPlay = 191, kPass = 192, kAutoPlay = 163;
// The debug steps of the player's turn (with the debug setting, in PC mode).
constexpr std::int32_t kDebugUndo = 172, kDebugAdvance = 173;
constexpr std::uint32_t kCueChanceWin = 16, kCueCountUp = 8, kCueCountEnd = 9, kCueWinShown = 10,
                        kCueGameOver = 34;
// 60ths of the result displays and of the player's forced pass. The count-up's own length is a
// second, as it always ran.
constexpr std::uint32_t kLostHold = 60, kChanceWinCue = 30, kFirstWinEnd = 136, kLevelUpEnd = 120,
                        kFifthLevelEnd = 150, kCountUpStart = 120, kCountUpLength = 60, kPayHold = 90,
                        kAutoPass = 30, kNextWinShown = 130;
// The bottom frame's WIN display; the win's multiple of the bet from which the big-win animation runs.
constexpr std::uint32_t kWinDisplay = 3, kBigMultiple = 10;
} // namespace

ModeRGN_GamePlaying::~ModeRGN_GamePlaying() = default;

void ModeRGN_GamePlaying::computeWins()
{
    GameLogicRGN* core = rgn().core();
    auto b = rgn().blocks();
    if (core == nullptr || !b)
        return;
    const std::uint8_t* c = b->records.title.data();
    level_ = c[rgn_common::Level];
    jokers_ = c[rgn_common::JokerCount];
    bet_ = le::get16(b->records.lastGame.entry(0) + rgn_entry::Bet);
    win_ = 0;
    reached_ = level_ > 0 ? core->levelWin(bet_, level_ - 1) : 0;
    next_ = core->levelWin(bet_, std::min<std::uint32_t>(level_, 29));
    afterNext_ = core->levelWin(bet_, std::min<std::uint32_t>(level_ + 1, 29));
    fullStreak_ = false;
}

bool ModeRGN_GamePlaying::load()
{
    setOperationMode(false);
    lampsOff();
    betTexts();
    computeWins();
    GameLogicRGN* core = rgn().core();
    auto b = rgn().blocks();
    if (core == nullptr || !b) {
        setStep(0);
        return true;
    }
    const RegentTable& t = core->table();
    const std::uint8_t* scenario = b->records.title.scenario();
    const bool exchanged = scenario[rgn_scenario::Given] != 0 || scenario[rgn_scenario::Received] != 0;
    const bool fresh = t.playState().trickCount == 0 && t.playState().moveIndex == 0;
    // The first frame's step: a fresh deal, a resumed game, or one already decided.
    step_.init(t.isAnyPlayerOut() ? 7 : fresh ? (level_ > 0 && exchanged ? 3 : 1) : 2, 19);
    return true;
}

void ModeRGN_GamePlaying::onStart()
{
    GameLogicRGN* core = rgn().core();
    auto b = rgn().blocks();
    if (core != nullptr && b) {
        stage_.fill(&core->table());
        stage_.showLevel(level_, jokers_);
        control_.emplace(*core, b->records.title.data()[rgn_common::PlaySpeed], &stage_);
    }
    lockSoftButtons();
    title().showMessage(rgn_message::GoodLuck);
    cab().clearBottomExtraDisplays();
    rgn().refreshObjects();
    if (ObjectRGN_PayTable* table = rgn().objects().payTable()) {
        if (level_ > 0) {
            table->highlightLevel(level_ - 1);
        } else {
            // A bet's first game: the climb's arrow and bar back at the start.
            table->resetHighlight();
            table->resetToStart();
        }
    }
}

void ModeRGN_GamePlaying::showResult()
{
    ObjectRGN_PlayMessage* m = rgn().objects().playMessage();
    if (m == nullptr)
        return;
    const std::uint32_t f = frames();
    switch (step()) {
    case 11:
        if (f == 0)
            m->showRegalNextWin(1, next_, withJoker());
        break;
    case 12:
        if (f == 0)
            m->showRegalCount(level_ + 1, 5 - (level_ + 1) % 5, withJoker());
        break;
    case 13:
        if (f == 0)
            m->showRegalReached(level_ + 1, withJoker());
        else if (atTick(kNextWinShown))
            m->showRegalNextWin(level_ + 1, afterNext_, withJoker());
        break;
    case 14:
        if (f == 0) {
            // The streak's count: the games won in a row, 30 after a win at level 29.
            const std::uint32_t count = fullStreak_ ? rgn_common::kMaxLevel : level_;
            m->showStreakResult(fullStreak_, count, win_);
            if (auto b = rgn().blocks())
                if (const std::uint32_t rank = b->records.title.rankOfLevel(count); rank != 0)
                    m->showRankingSmall(fullStreak_, rank);
        }
        break;
    default:
        break;
    }
}

bool ModeRGN_GamePlaying::cardInput(std::uint32_t& index) const
{
    for (std::uint32_t i = ControlRGN_Playing::kCards; i-- > 0;)
        if (hit(kCardInput + std::int32_t(i))) {
            index = i;
            return true;
        }
    return false;
}

void ModeRGN_GamePlaying::lamps()
{
    lampsOff();
    const std::int32_t s = step();
    const bool on = s == 5 || s == 9 || (s == 14 && ticks() >= kCountUpStart) || (control_ && control_->skippable());
    if (on)
        cab().setLamp(slot_input::LampStart, 1);
    if (s == 15)
        cab().setLamp(slot_input::LampStart, 2);
}

void ModeRGN_GamePlaying::gameEnd()
{
    GameLogicRGN* core = rgn().core();
    const std::uint32_t winner = core ? core->table().playState().lastPlayer : 1;
    const GameLogicRGN::GameEnd e = core ? core->gameEnd(bet_, level_, winner == 0) : GameLogicRGN::GameEnd{};
    if (winner != 0) {
        stage_.showGameOver(winner);
        rgn().playCue(kCueGameOver);
        win_ = e.win;
        setStep(level_ > 0 ? 14 : 10);
    } else if (!e.goesOn) {
        win_ = e.win;
        fullStreak_ = e.fullStreak;
        setStep(14);
    } else if (level_ == 0) {
        setStep(11);
    } else {
        setStep((level_ + 1) % 5 != 0 ? 12 : 13);
    }
}

void ModeRGN_GamePlaying::nextStreakGame()
{
    GameLogicRGN* core = rgn().core();
    auto b = rgn().blocks();
    if (core == nullptr || !b)
        return;
    // The whole step in one frame: a power cut finds the next game dealt or the last one won.
    cab().setGameWin(0);
    cab().setLastWin(0);
    std::uint8_t* c = b->records.title.data();
    advanceRegentStreak(b->records.title, core->table().playerWithMostCards(), control_ && control_->jokerAwarded());
    rgn().deal();
    core->beginScenario();
    clearRegentCurrentGame(b->records.lastGame, std::uint16_t(bet_));
    computeWins();
    stage_.showLevel(level_, jokers_);
    if (b)
        control_.emplace(*core, c[rgn_common::PlaySpeed], &stage_);
    setStep(1);
}

void ModeRGN_GamePlaying::end()
{
    if (ObjectRGN_PlayMessage* m = rgn().objects().playMessage()) {
        m->hideRankingSmall();
        m->hideGameOver();
        // The win display: the amount paid, on the cut-in, until the next game.
        if (win_ > 0)
            m->showWinAmount(win_, withJoker());
        else if (m->winShown())
            m->closeWin();
    }
    if (win_ > 0) {
        rgn().playCue(kCueWinShown);
        cab().showBottomValue(kWinDisplay, win_);
    }
    cab().setGameWin(win_);
    // The upper screen leaves the streak's level look with the streak.
    if (ObjectRGN_UpBackground* up = rgn().objects().upBackground())
        up->leaveLevel();
    if (fullStreak_)
        if (auto b = rgn().blocks())
            b->records.title.data()[rgn_common::Level] = rgn_common::kMaxLevel;
    request(SlotMode::GameResult);
    setStep(0);
}

void ModeRGN_GamePlaying::update()
{
    updateLockouts();
    lamps();
    GameLogicRGN* core = rgn().core();
    if (!control_ || core == nullptr || step() == 0) {
        finishFrame();
        return;
    }
    ControlRGN_Playing& ctl = *control_;
    const std::uint32_t f = frames();
    std::uint32_t card = 0;
    const std::uint8_t* c = core->blocks().common->data();
    switch (step()) {
    case 1:
        ctl.startRound(level_, jokers_, c[rgn_common::StartSeat], true);
        setStep(6);
        break;
    case 2:
    case 3: {
        const std::uint8_t* s = core->blocks().common->scenario();
        ctl.resumeRound(level_, jokers_, c[rgn_common::StartSeat], s[rgn_scenario::Given], s[rgn_scenario::Received],
                        true);
        setStep(6);
        break;
    }
    case 4:
        if (cardInput(card))
            ctl.toggleCard(card);
        else if (hit(kPlay))
            ctl.confirmExchange();
        else if (hit(kAutoPlay))
            ctl.autoPickSingle();
        if (!ctl.exchangeSelect())
            setStep(6);
        break;
    case 5:
        if (cardInput(card))
            ctl.toggleCard(card);
        else if (hit(kPlay))
            ctl.playSelection();
        else if (hit(kPass) || hit(slot_input::Start))
            ctl.passOrClear();
        else if (hit(kAutoPlay))
            ctl.autoPlay();
        else if (debugDriversEnabled() && hit(kDebugUndo))
            ctl.debugUndo();
        else if (debugDriversEnabled() && hit(kDebugAdvance))
            ctl.debugAdvance();
        else if (ctl.noPlayPossible() && everyTicks(kAutoPass))
            ctl.passOrClear();
        if (!ctl.idle() || ctl.finished())
            setStep(6);
        break;
    case 6:
        if ((hit(slot_input::Start) || hit(kAutoPlay)) && ctl.skippable())
            ctl.skipAnimation();
        if (hit(kPlay) && ctl.state() == ControlRGN_Playing::kWarningState)
            ctl.playSelection();
        if (ctl.idle())
            setStep(ctl.finished() ? 8 : ctl.exchangeSelect() ? 4 : 5);
        break;
    case 7:
        // A game restored after its last play: the table as it was left, then its end as it came.
        ctl.resumeDecided(level_, jokers_, c[rgn_common::StartSeat], true);
        gameEnd();
        break;
    case 8:
        gameEnd();
        break;
    case 9:
        if (hit(slot_input::Start) || hit(kAutoPlay)) {
            if (ObjectRGN_PlayMessage* m = rgn().objects().playMessage(); m && m->winShown())
                m->closeWin();
            if (ObjectRGN_PayTable* table = rgn().objects().payTable())
                table->advanceToLevel(std::min<std::uint32_t>(level_, 28));
            nextStreakGame();
        }
        break;
    case 10:
        win_ = 0;
        if (ticks() >= kLostHold)
            setStep(17);
        break;
    case 11:
    case 12:
    case 13:
        if (atTick(kChanceWinCue))
            rgn().playCue(kCueChanceWin);
        if (ticks() >= (step() == 11 ? kFirstWinEnd : step() == 12 ? kLevelUpEnd : kFifthLevelEnd))
            setStep(9);
        break;
    case 14:
        if (f == 0)
            title().showMessage(rgn_message::Congratulations);
        if (atTick(kCountUpStart)) {
            rgn().playCue(kCueCountUp);
            // From ten times the bet the bottom frame runs its big-win animation while the win counts.
            bigCount_ = bet_ != 0 && win_ / bet_ >= kBigMultiple;
            if (bigCount_)
                cab().setBottomPlayAnimation(true);
        }
        if (ticks() >= kCountUpStart) {
            // The bottom frame's WIN counts up to the win in the count-up's second; START hurries it.
            const bool done = ticks() >= kCountUpStart + kCountUpLength || hit(slot_input::Start);
            const std::uint64_t shown = done ? win_ : std::uint64_t(win_) * (ticks() - kCountUpStart) / kCountUpLength;
            cab().showBottomValue(kWinDisplay, std::uint32_t(shown));
            if (done) {
                if (bigCount_)
                    cab().setBottomPlayAnimation(false);
                bigCount_ = false;
                rgn().playCue(kCueCountEnd);
                setStep(15);
            }
        }
        break;
    case 15:
        if (ticks() >= kPayHold || hit(slot_input::Start)) {
            if (fullStreak_) {
                cab().startBigWinShow(win_);
                bigWinStarted_ = cab().bigWinState() != DisplayState::Absent;
                setStep(16);
            } else {
                setStep(17);
            }
        }
        break;
    case 16:
        // The cabinet's big-win screen, whose nominal length is in the cabinet's frames.
        if (hit(slot_input::Start) || hit(slot_input::Select1) || hit(slot_input::Select2) ||
            isDisplayWaitOver(bigWinStarted_ ? cab().bigWinState() : DisplayState::Absent, f,
                              slot_timing::BigWinShow)) {
            cab().endBigWinShow();
            setStep(17);
        }
        break;
    case 17:
        end();
        break;
    default:
        break;
    }
    if (step() >= 1 && step() <= 8)
        ctl.update();
    // The lifts follow the selection on every frame; once the game is decided nothing is lifted.
    stage_.frame(playing());
    showResult();
    finishFrame();
}

// ---- Result ---------------------------------------------------------------------------------

bool ModeRGN_GameResult::load()
{
    setOperationMode(false);
    lampsOff();
    betTexts();
    return true;
}

void ModeRGN_GameResult::update()
{
    if (step() == 1 && frames() == 0 && step_.requested() < 0) {
        // The whole booking in one frame, with the next mode's request: after a power cut it is
        // either all done or not begun.
        updateLockouts();
        lampsOff();
        auto b = rgn().blocks();
        if (b) {
            if (cab().lastWin() != 0)
                cab().setLastWin(0);
            const std::uint32_t win = cab().gameWin();
            const std::uint32_t bet = le::get16(b->records.lastGame.entry(0) + rgn_entry::Bet);
            const bool toAttendant = cab().exceedsCreditLimit(win);
            if (toAttendant)
                title().recordAttendantPay(1, win * cab().rate());
            recordRegentMeters(b->records, bet, win);
            recordRegentGame(b->records, bet, win, toAttendant, getCurrentTime());
            if (toAttendant)
                request(SlotMode::AttendantPay);
            else if (!cab().hasPlayableCredit() && cab().exchangeCoins() == 0)
                request(SlotMode::AdvertiseWait);
            else
                request(SlotMode::BetStartRecept);
        }
        setStep(2);
    }
    finishFrame();
}

} // namespace app
