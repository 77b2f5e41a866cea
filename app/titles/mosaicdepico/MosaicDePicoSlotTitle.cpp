// MosaicDePico's answers to the common slot flow, over the program's core and blocks 0 and 14 to 17.
#include "mosaicdepico/MosaicDePicoSlotTitle.h"

#include <cstdio>
#include <iterator>

#include "cabinet/BackupCommon.h"
#include "cabinet/BackupSysMeter.h"
#include "cabinet/BackupUserAppli.h"
#include "cabinet/BetReceptionServices.h"
#include "cabinet/LittleEndian.h"
#include "cabinet/SystemClock.h"
#include "cabinet/SystemContext.h"
#include "cabinet/TitleBackupBlocks.h"
#include "framework/GameLogicHolder.h"
#include "framework/ModeCabinet.h"
#include "framework/Screen.h"
#include "framework/SlotLogic.h"
#include "framework/slot/BottomMessage.h"
#include "media/GameSound.h"
#include "mosaicdepico/ControlMSC_SlotSpin.h"
#include "mosaicdepico/GameLogicMSC.h"
#include "mosaicdepico/MscForcedOutcome.h"
#include "mosaicdepico/MscOperations.h"
#include "mosaicdepico/ObjectMSC_Background.h"
#include "mosaicdepico/ObjectMSC_Pico.h"

namespace app {

namespace {

// Measured in calls of idleWinPresentation, which counts one per call, so it is a frame count only
// while that method runs once a frame.
constexpr std::uint32_t kMessageFrames = 45;

// Indexed by the numeric value of SlotMode, so the order of the names must follow the enum.
// ModeMSC_Logo stands at 2 and again at 8, so a name does not lead back to a single mode.
constexpr const char* kModeNames[] = {
    "ModeMSC_Loading",        "ModeMSC_Warning",   "ModeMSC_Logo",           "ModeMSC_AdvertiseWait",
    "ModeMSC_DemoSlotSpin",   "ModeMSC_BetStartRecept", "ModeMSC_SlotSpin",  "ModeMSC_FreeSpinFeature",
    "ModeMSC_Logo",           "ModeMSC_GameResult", "ModeMSC_Payout",        "ModeMSC_AttendantPay",
    "ModeMSC_DupSelect",      "ModeMSC_DupPlayerSelect", "ModeMSC_DupStopSpin",
};
// Catches a mode added without a name, but not two names in the wrong order.
static_assert(std::size(kModeNames) == std::size_t(SlotMode::Count));

// The closing nullptr marks the end of the list, since playScenes hands out a bare pointer without
// a length.
constexpr const char* kPlayScenes[] = {"SceneMSC_Main", "SceneButtomFrame", "SceneMSC_UpMain", "SceneBigWin",
                                       nullptr};

// Null while there is no system context; blocks() turns that into an empty optional, so its
// callers have one case to test.
BackupUserAppli* backup()
{
    SystemContext* s = SystemContext::instance();
    return s ? s->backup() : nullptr;
}


} // namespace

// Reads a little-endian u32 at a byte offset into the title's Common block. The 0 returned without
// blocks looks the same as a stored 0, so a caller cannot tell them apart.
std::uint32_t MosaicDePicoSlotTitle::commonU32(std::uint32_t offset)
{
    auto b = MosaicDePicoSlotTitle::blocks();
    return b ? le::get32(b->title.data() + offset) : 0;
}

MosaicDePicoSlotTitle::MosaicDePicoSlotTitle() : cabinet_(TitleMSC) {}
MosaicDePicoSlotTitle::~MosaicDePicoSlotTitle() = default;

// A mode outside the table gets entry 3, ModeMSC_AdvertiseWait, so the caller always receives a
// usable name.
const char* MosaicDePicoSlotTitle::modeName(SlotMode mode) const
{
    const auto i = std::size_t(mode);
    return i < std::size(kModeNames) ? kModeNames[i] : kModeNames[3];
}

const char* const* MosaicDePicoSlotTitle::playScenes() const { return kPlayScenes; }

// The title is compared before the cast because static_cast checks nothing at run time: another
// title's core would be read as a GameLogicMSC. The lookup is made again on each call and follows
// the current screen.
GameLogicMSC* MosaicDePicoSlotTitle::core()
{
    GameLogicHolder* holder = GameLogicHolder::ofScreen(currentScreen());
    if (holder == nullptr || holder->title() != TitleMSC)
        return nullptr;
    return static_cast<GameLogicMSC*>(holder->getTitleCore());
}

// An empty result is what turns the start, record and settle methods below into no-ops on an upper
// screen. The references point into the backup itself, so a write through them changes the stored
// data directly.
std::optional<MosaicBlocks> MosaicDePicoSlotTitle::blocks()
{
    // Money is the main screen's: an upper screen's modes show, never book.
    BackupUserAppli* b = backup();
    if (b == nullptr || currentScreen() != 0)
        return std::nullopt;
    // TitleMSC is fixed here, so each block index belongs to this title; the static_casts below
    // rely on the kind asked for matching the type named.
    const auto block = [b](std::uint32_t kind) { return b->getBlock(titleBlockIndex(TitleMSC, kind)); };
    return MosaicBlocks{
        *b->common(), *static_cast<BackupMSC_Common*>(block(TitleBlockCommon)),
        *static_cast<BackupMSC_Meter*>(block(TitleBlockMeter)),
        *static_cast<BackupMSC_LastGame*>(block(TitleBlockLastGame)),
        *static_cast<BackupMSC_Setting*>(block(TitleBlockSetting)), b->sysMeter()};
}

void MosaicDePicoSlotTitle::setupDemoPresets()
{
    if (DemoSikomiManager* menu = demoPresetMenu())
        msc_ops::setupDemoPresets(*menu);
}

// Needs both the core and the blocks; with either absent the engine stays as it was.
void MosaicDePicoSlotTitle::restoreLastGame()
{
    GameLogicMSC* c = core();
    auto b = blocks();
    if (c && b)
        msc_ops::restoreLastGame(*c, *b);
}

void MosaicDePicoSlotTitle::startGame()
{
    GameLogicMSC* c = core();
    auto b = blocks();
    if (!c || !b)
        return;
    // A debug driver's forced game puts the generator on a found state; the game is then drawn
    // and stored like any other, so its resume recomputes it.
    takeForcedGame(*c);
    // The preset is taken from the demo menu with the free-play state and passed on as an
    // argument, so it is settled before the game starts.
    msc_ops::startGame(*c, *b, msc_ops::takeDemoPreset(demoPresetMenu(), cabinet_.freePlay()));
}

// The engine's totals are multiples of the bet per line. With a bet of 5, line wins of 10 and
// scatter wins of 2, the result is 5 * (10 + 2) = 60.
std::uint32_t MosaicDePicoSlotTitle::spinWin()
{
    GameLogicMSC* c = core();
    if (c == nullptr)
        return 0;
    const SlotLogic& e = c->mainEngine();
    return cabinet_.betPerLine() * (e.totalLineWin(1) + e.totalScatterWin(1));
}

bool MosaicDePicoSlotTitle::isFeatureTriggered()
{
    GameLogicMSC* c = core();
    return c && c->isFeatureTriggered();
}

void MosaicDePicoSlotTitle::recordMainSpin()
{
    GameLogicMSC* c = core();
    auto b = blocks();
    if (c && b)
        msc_ops::recordMainWinMeters(*c, *b);
}

// Without blocks the answer is GameResult, so no double-up is offered where its stake could not be
// stored. The credit limit is tested first, against the value kept in the common block, and
// msc_ops weighs the result together with the stored game.
SlotMode MosaicDePicoSlotTitle::chooseAfterWinMode()
{
    auto b = blocks();
    if (!b)
        return SlotMode::GameResult;
    const bool limit = cabinet_.exceedsCreditLimit(b->common.getValue13());
    return msc_ops::chooseAfterWinMode(*b, limit) == msc_ops::AfterWin::DupSelect ? SlotMode::DupSelect
                                                                                : SlotMode::GameResult;
}

void MosaicDePicoSlotTitle::playDemoGame()
{
    GameLogicMSC* c = core();
    if (c == nullptr)
        return;
    // The bet goes in before the outcome is applied. It is the cabinet's current bet per line, as
    // spinWin uses, so the demo's figures agree with the pay table.
    c->setBet(cabinet_.betPerLine());
    // A visit plays the three presets in turn (the demo mode lives for one visit).
    c->applyPresetOutcome(std::int32_t(demoGame_++ % 3));
}

// Start of the reel sequence: startReelStop builds the controller, isReelStopDone advances it on
// each poll, skipReelStop hurries it and endReelStop destroys it. On false nothing on the screen
// has changed.
bool MosaicDePicoSlotTitle::startReelStop()
{
    GameLogicMSC* c = core();
    if (c == nullptr)
        return false;
    showPayTable();
    // The last result's figures leave the backdrop as the reels start.
    if (ObjectMSC_Background* back = objects_.getBackground()) {
        back->clearMeterWins();
        back->setMeterValue0(0);
        back->setMeterValue1(0);
    }
    // emplace destroys a controller still held before building the new one, so a spin never
    // inherits the state of the last.
    spin_.emplace(*c);
    spin_->startMainSpin();
    return true;
}

// True means no reel is still stopping, which includes having no controller at all. A false result
// asks for another call.
bool MosaicDePicoSlotTitle::skipReelStop()
{
    if (!spin_)
        return true;
    spin_->stopAll();
    return !spin_->isStopping();
}

// This poll also drives the reels: update() runs here, so a spin whose end is not polled does not
// move on. With no controller it reports done, so the flow cannot wait on a spin that never began.
bool MosaicDePicoSlotTitle::isReelStopDone()
{
    if (!spin_)
        return true;
    spin_->update();
    if (!spin_->isFinished())
        return false;
    // The reels rest: the pay table at rest and Pico's balloon closed; the win is shown later.
    showPayTable();
    if (ObjectMSC_Pico* pico = objects_.getPico())
        pico->closeBalloon();
    return true;
}

// From here spinControl() returns null, and skipReelStop and isReelStopDone both answer true.
void MosaicDePicoSlotTitle::endReelStop() { spin_.reset(); }

std::uint32_t MosaicDePicoSlotTitle::dupStake() const { return commonU32(msc_common::DupStake); }
std::uint32_t MosaicDePicoSlotTitle::dupBanked() const { return commonU32(msc_common::DupKept); }
std::uint32_t MosaicDePicoSlotTitle::dupTries() const { return commonU32(msc_common::DupRounds); }

// The pick is a single byte, so it is read directly and not through commonU32, which would take in
// the three bytes after it.
std::uint8_t MosaicDePicoSlotTitle::dupPick() const
{
    auto b = blocks();
    return b ? b->title.data()[msc_common::DupPick] : 0;
}

void MosaicDePicoSlotTitle::setDupPick(std::uint8_t pick)
{
    if (auto b = blocks())
        b->title.data()[msc_common::DupPick] = pick;
}

// The forced values are filled only when takeForcedDoubleUp says so; otherwise null is passed and
// the uninitialised array is never read.
void MosaicDePicoSlotTitle::startDoubleUpRound(bool half)
{
    GameLogicMSC* c = core();
    auto b = blocks();
    if (!c || !b)
        return;
    std::uint8_t forced[4];
    const bool isForced = takeForcedDoubleUp(*c, forced);
    msc_ops::startDoubleUpRound(*c, *b, half, isForced ? forced : nullptr);
}

// All three results are zeroed first, so without a core or blocks the caller reads zeros and not
// its own old values.
void MosaicDePicoSlotTitle::dupOutcome(std::uint32_t& comparison, std::uint32_t& lineBonus, std::uint32_t& amount)
{
    comparison = lineBonus = amount = 0;
    GameLogicMSC* c = core();
    auto b = blocks();
    if (c && b)
        msc_ops::doubleUpOutcome(*c, *b, comparison, lineBonus, amount);
}

void MosaicDePicoSlotTitle::settleDoubleUpRound()
{
    GameLogicMSC* c = core();
    auto b = blocks();
    if (c && b)
        msc_ops::settleDoubleUpRound(*c, *b);
}

// Puts the core's double-up engine back on the stops stored for the current try, for use after the
// engine's own state is gone. Only the engine changes; drawing the grid is left to showDupView.
void MosaicDePicoSlotTitle::restoreDoubleUpReels()
{
    GameLogicMSC* c = core();
    auto b = blocks();
    if (c && b)
        msc_ops::replayDoubleUp(*c, b->title.data() + msc_common::DupStops, nullptr);
}

void MosaicDePicoSlotTitle::recordAttendantPay(std::uint8_t cause, std::uint32_t amountHundredths)
{
    if (auto b = blocks())
        msc_ops::recordAttendantPay(*b, cause, amountHundredths, getCurrentTime());
}

void MosaicDePicoSlotTitle::recordFeatureMeters()
{
    if (auto b = blocks())
        msc_ops::recordFeatureMeters(*b);
}

void MosaicDePicoSlotTitle::recordDoubleUpMeters()
{
    if (auto b = blocks())
        msc_ops::recordDoubleUpMeters(*b);
}

void MosaicDePicoSlotTitle::recordGameMeters(bool paidByAttendant)
{
    if (auto b = blocks())
        msc_ops::recordGameMeters(*b, paidByAttendant, getCurrentTime());
}

void MosaicDePicoSlotTitle::completeAttendantPay()
{
    if (ModeCabinet* c = modeCabinet())
        c->completeAttendantPay();
}

// The meaning of a and b depends on the id: credit bounds for 1 and 3, the line and ANY wins for
// 6, the bonus for 17. Most ids ignore both.
void MosaicDePicoSlotTitle::showMessage(std::uint32_t id, std::uint32_t a, std::uint32_t b)
{
    // Lines are fixed texts or formatted into these buffers: a message shows without allocating.
    char formatted[2][64];
    // Each line that is on show together needs its own buffer index, or the second text would
    // overwrite the first. Texts with one number pass 0 as the unused last argument, and snprintf
    // cuts anything beyond 63 characters.
    const auto format = [&formatted](int i, const char* text, std::uint32_t x, std::uint32_t y) {
        std::snprintf(formatted[i], sizeof formatted[i], text, x, y);
        return formatted[i];
    };
    const char* lines[3] = {"", "", ""};
    std::uint32_t count = 1;
    switch (id) {
    case 1:
    case 3:
        lines[0] = "GAME OVER";
        lines[1] = format(0, "PLAY %d TO %d CREDITS", a, b);
        lines[2] = "INSERT MEDALS";
        // Both ids fill three lines, but id 3 shows only the first two, without INSERT MEDALS.
        count = id == 1 ? 3 : 2;
        break;
    case 2: lines[0] = "PLEASE CALL ATTENDANT"; break;
    case 4: lines[0] = "BONUS COMPLETE"; break;
    // For a = 30 and b = 5 two lines appear, LINE PAYS 30 and ANY PAYS 5. With a = 0 the ANY text
    // moves up to the first line; with both 0 one blank line is shown.
    case 6:
        // a the line win, b the ANY win.
        if (a == 0 && b != 0) {
            lines[0] = format(0, "ANY PAYS %u", b, 0);
        } else if (a != 0) {
            lines[0] = format(0, "LINE PAYS %u", a, 0);
            if (b != 0) {
                lines[1] = format(1, "ANY PAYS %u", b, 0);
                count = 2;
            }
        }
        break;
    case 7:
    case 11: lines[0] = "GOOD LUCK!"; break;
    case 8: lines[0] = "CONGRATULATIONS!"; break;
    case 9: lines[0] = "SELECT PLAYERS REEL"; break;
    case 10: lines[0] = "DOUBLE UP, HALF DOUBLE OR COLLECT"; break;
    case 12: lines[0] = "WINNER!"; break;
    case 13: lines[0] = "PUSH"; break;
    case 14: lines[0] = "BONUS WIN!"; break;
    case 15: lines[0] = "GAME OVER"; break;
    case 16: lines[0] = "THANK YOU FOR PLAYING"; break;
    case 17: lines[0] = format(0, "BONUS PAYS %u", a, 0); break;
    case 18: lines[0] = "DEMONSTRATION"; break;
    case 0:
    // One empty line is still sent, which replaces the message on show, whereas an id above 18
    // leaves it standing.
    case 5: break;
    default: return; // above 18: nothing
    }
    showBottomLines(objects_.getButtomFrame(), familyRow(), lines, count);
}

void MosaicDePicoSlotTitle::idleWinPresentation(bool reset)
{
    // The last win's message again every 45 frames while it pays.
    if (reset)
        messageFrames_ = 0;
    // The count rises before the test, so the call that resets is number 1 and the message comes
    // on the 45th.
    if (++messageFrames_ < kMessageFrames)
        return;
    GameLogicMSC* c = core();
    auto b = blocks();
    if (c == nullptr || !b)
        return;
    const SlotLogic& e = c->mainEngine();
    // Without a win the counter is left past the limit, so the engine is looked at again on each
    // call and not once in 45.
    if (e.totalLineWin(1) == 0 && e.totalScatterWin(1) == 0)
        return;
    messageFrames_ = 0;
    // The bet comes from the newest stored game and not from the cabinet, whose bet may have
    // changed since the win was made.
    const std::uint32_t bet = le::get16(b->lastGame.entry(0) + msc_entry::Bet);
    if (bet != 0)
        showMessage(6, bet * e.totalLineWin(1), bet * e.totalScatterWin(1));
}

// The app:: prefix is needed: the member hides the free function of the same name, and a plain
// call would recurse.
void MosaicDePicoSlotTitle::playSound(std::uint32_t id) { app::playSound(std::int32_t(id)); }
void MosaicDePicoSlotTitle::stopSound(std::uint32_t id) { app::stopSound(std::int32_t(id)); }

} // namespace app
