// Nocturne's ways win on screen: framed cells by winner, the groups in turn, the lit pay rows and the pay messages.
#include "nocturne/NocturneSlotTitle.h"

#include <algorithm>

#include "cabinet/BackupCommon.h"
#include "cabinet/LittleEndian.h"
#include "cabinet/TitleBackupBlocks.h"
#include "framework/SlotLogic.h"
#include "framework/screen/ObjectAdvertise.h"
#include "framework/screen/ObjectSettingFrame.h"
#include "framework/screen/ObjectUpAdvertise.h"
#include "nocturne/GameLogicNCT.h"
#include "nocturne/NocturneOperations.h"
#include "nocturne/NocturneWaysWin.h"
#include "nocturne/ObjectNCT_ComboNum.h"
#include "nocturne/ObjectNCT_Counter.h"
#include "nocturne/ObjectNCT_PayTable.h"
#include "nocturne/ObjectNCT_SlotSymbol.h"

namespace app {

namespace {

// Evaluates the ways win of the main slot and plays it out as a cycle. A restart ranks the
// winners, frames their cells, lights the pay rows and picks the voice; later calls count a timer
// down and step from one group to the next. The state lives in win_, and clearing its active flag
// ends the cycle until the next restart. The same code holds the spin sounds, whose turn counter
// outlives the single spin, the bonus symbols' animation, and the return to the main display.
constexpr std::uint32_t kWinWild = 9, kWinBonus = 10, kWinScatter = 11;
// Frame colours run from 0 to 3: the bonus holds 0 and the scatter 3, while the ways winners use
// their rank, moved up by one when a bonus is present.
constexpr std::int32_t kWinCells = 15, kBonusColour = 0, kScatterColour = 3, kWinColours = 4;
// Frames at 30 a second: all the highlights together first, then each group.
constexpr std::int32_t kFirstShow = 20, kGroupShow = 45;
constexpr std::uint32_t kMsgPays = 6, kMsgScatter = 7, kMsgBonus = 18;
// The voices of the symbol the win presentation names (none for the others).
struct Voice {
    std::uint32_t symbol, cue;
};
// The cues fill the range 79 to 84 that stopWinVoices cuts; a cue outside that range would play on
// into the next spin.
constexpr Voice kVoices[] = {{5, 82}, {6, 81}, {7, 80}, {8, 84}, {9, 79}, {11, 83}};
// The voices' cue range and the tune under the count-up.
constexpr std::uint32_t kFirstVoice = 79, kLastVoice = 84, kRollupTune = 111;
// "reel_spin_01" to "reel_spin_20": the spins take them in turn.
constexpr std::uint32_t kFirstReelSpin = 91, kReelSpins = 20;

// The reel-spin cue of the spin in progress, kept for the whole run as the spins go round.
struct ReelSpinTurn {
    std::uint32_t next = 0;
};
ReelSpinTurn& reelSpinTurn()
{
    static ReelSpinTurn turn; // the program's
    return turn;
}

// Sums the three feature awards in entry 0 of the last-game record, for the bonus message. Without
// the backup blocks the sum is 0.
std::uint32_t recordAwards()
{
    auto b = NocturneSlotTitle::blocks();
    if (!b)
        return 0;
    const std::uint8_t* r = b->lastGame.entry(0);
    return le::get32(r + nct_entry::ShotgunAward) + le::get32(r + nct_entry::MachinegunAward) +
           le::get32(r + nct_entry::BaletteAward);
}

} // namespace

// Writes the ways count of a won symbol beside the rows of the second reel where it stands: for
// all won symbols, or only for the one given. The ways are evaluated again here, so the numbers do
// not depend on win_.
void NocturneSlotTitle::showComboNumbers(bool all, std::uint32_t symbol)
{
    ObjectNCT_ComboNum* combo = objects_.comboNum();
    GameLogicNCT* c = core();
    if (combo == nullptr || c == nullptr)
        return;
    combo->resetCombo();
    std::uint8_t won[SlotLogic::kWaysSymbols] = {};
    std::uint32_t ways[SlotLogic::kWaysSymbols] = {}, longest[SlotLogic::kWaysSymbols] = {};
    // The bet level is held to 1..5 and passed on as the last reel's index: level 3 gives 2, and a
    // level of 0 is taken as 1.
    const std::int32_t level = std::int32_t(cabinet_.lines());
    c->mainSlot().evaluateWays(std::clamp(level, 1, 5) - 1, 1, won, ways, longest);
    // The rows of reel 1 (the second reel) that carry a won symbol.
    for (std::int32_t row = 0; row < 3; ++row) {
        // Cells are numbered row by row, five to a row, so the second reel's cells are 1, 6 and
        // 11.
        const std::uint32_t s = c->mainSlot().cellSymbol(row * 5 + 1);
        if (s != kWinScatter && s < SlotLogic::kWaysSymbols && won[s] != 0 && (all || s == symbol))
            combo->setCombo(row, ways[s]);
    }
}

// Builds the whole presentation from the slot's current stops. It leaves win_ inactive when there
// is no core, no bet or nothing won, and showWinPresentation then returns at once.
void NocturneSlotTitle::startWinCycle(bool withMessages)
{
    win_ = WinCycle{};
    win_.timer = kFirstShow;
    GameLogicNCT* c = core();
    ObjectNCT_SlotSymbol* symbols = objects_.slotSymbol();
    win_.bet = cabinet_.betPerLine();
    if (c == nullptr || win_.bet == 0)
        return;
    const SlotLogic& slot = c->mainSlot();
    const std::int32_t level = std::clamp(std::int32_t(cabinet_.lines()), 1, 5);
    nocturne::WaysWin found;
    nocturne::evaluateWaysWin(c->mainSlot(), level, found);
    // Taken for a unit bet, like the ways pays, but scaled differently later: the scatter pay is
    // multiplied by the total bet, a ways pay by the bet per line.
    win_.scatterPay = slot.scatterWin(0, 1);
    const std::uint32_t scatterCount = std::uint32_t(slot.scatterCount(0));
    win_.bonus = c->isBonusTriggered(level);
    if (!win_.bonus && win_.scatterPay == 0 && found.pay == 0)
        return;
    win_.active = true;
    showComboNumbers(true, 0);
    for (std::uint32_t s = 0; s < SlotLogic::kWaysSymbols && win_.count < WinCycle::kMaxWinners; ++s)
        if (found.won[s] != 0)
            win_.winners[win_.count++] = {s, c->payFor(s, found.longest[s]) * found.ways[s], found.ways[s],
                                          found.longest[s], false};
    // Largest pay first, then the higher symbol. An insertion sort: a stable order of a dozen
    // winners without the buffer std::stable_sort asks for.
    const auto before = [](const WinCycle::Winner& a, const WinCycle::Winner& b) {
        // Pays of 40 for symbol 3, 100 for symbol 7 and 40 for symbol 6 are ordered 7, 6, 3. The
        // rank matters beyond the order of showing, as it also decides the frame colour and the
        // pay rows lit.
        return a.pay != b.pay ? a.pay > b.pay : a.symbol > b.symbol;
    };
    for (std::uint32_t i = 1; i < win_.count; ++i) {
        const WinCycle::Winner w = win_.winners[i];
        std::uint32_t j = i;
        for (; j > 0 && before(w, win_.winners[j - 1]); --j)
            win_.winners[j] = win_.winners[j - 1];
        win_.winners[j] = w;
    }
    const auto position = [this](std::uint32_t symbol) {
        for (std::uint32_t i = 0; i < win_.count; ++i)
            if (win_.winners[i].symbol == symbol)
                return std::int32_t(i);
        return -1;
    };
    // With a bonus, colour 0 and the first group belong to it, so the winner of rank 0 moves to
    // colour 1.
    const std::int32_t shift = win_.bonus ? 1 : 0;
    if (symbols != nullptr) {
        symbols->resetAllCells();
        if (win_.bonus)
            for (std::int32_t cell = 0; cell < kWinCells; ++cell)
                if (slot.cellSymbol(cell) == kWinBonus)
                    symbols->setCellFrame(cell, kBonusColour);
    }
    // A cell of a paying way is framed in its symbol's colour; a wild in a way marks its winner.
    for (std::int32_t cell = 0; cell < kWinCells; ++cell) {
        const std::uint32_t paying = found.marks[cell];
        if (paying == 0)
            continue;
        const std::uint32_t s = slot.cellSymbol(cell);
        if (s == kWinWild) {
            // One wild may serve several ways, so the marks are tested winner by winner: a mark
            // with bits 3 and 6 set flags both symbol 3 and symbol 6. Framing waits for the second
            // pass, because the flags are complete only when all cells have been seen.
            for (std::uint32_t i = 0; i < win_.count; ++i)
                if (win_.winners[i].symbol < 32 && ((paying >> win_.winners[i].symbol) & 1u) != 0)
                    win_.winners[i].wild = true;
            continue;
        }
        // The rank is tested by itself below because a symbol that is no winner has position -1,
        // which the shift would turn into 0, the bonus colour. Winners ranked past the last colour
        // get no frame.
        const std::int32_t colour = position(s) + shift;
        if (symbols != nullptr && position(s) >= 0 && colour < kWinColours)
            symbols->setCellFrame(cell, colour);
    }
    // A framed wild takes the colour of the way it completes: its winner's.
    for (std::int32_t cell = 0; cell < kWinCells && symbols != nullptr; ++cell)
        if (found.marks[cell] != 0 && slot.cellSymbol(cell) == kWinWild)
            for (std::uint32_t i = 0; i < win_.count; ++i)
                if (win_.winners[i].wild && std::int32_t(i) + shift < kWinColours) {
                    symbols->setCellFrame(cell, std::int32_t(i) + shift);
                    break;
                }
    if (win_.scatterPay != 0) {
        win_.scatter = true;
        std::uint8_t flags[kWinCells] = {};
        slot.markScatterGroupCells(0, flags);
        for (std::int32_t k = 0; k < slot.scatterCellCount() && k < kWinCells && symbols != nullptr; ++k)
            if (flags[k] != 0)
                symbols->setCellFrame(k, kScatterColour);
    }
    // Counts the winners and the bonus but not the scatter, which is shown as group 3 and tracked
    // by its own flag.
    win_.cycles = win_.count + (win_.bonus ? 1 : 0);
    if (symbols != nullptr) {
        const WinCycle::Winner* top = win_.count > 0 ? &win_.winners[0] : nullptr;
        std::uint32_t voice = 1;
        // The scatter takes the voice when its money is at least the top winner's: 2 times a total
        // bet of 50 is 100 and beats 40 times a bet of 2, which is 80. A bonus alone gives 1, a
        // symbol with no entry in kVoices. Otherwise a top winner from 5 to 8 speaks for itself,
        // and any other top winner only through a wild.
        if (top == nullptr || win_.scatterPay * cabinet_.totalBet() >= top->pay * win_.bet)
            voice = top == nullptr && win_.scatterPay == 0 ? 1 : kWinScatter;
        else if (top->symbol >= 5 && top->symbol <= 8)
            voice = top->symbol;
        else if (top->wild)
            voice = kWinWild;
        symbols->setWinVoiceSymbol(std::int32_t(voice));
    }
    if (ObjectNCT_PayTable* table = objects_.payTable()) {
        if (win_.bonus)
            table->highlightRow(kWinBonus, 0);
        if (win_.scatter)
            table->highlightRow(kWinScatter, scatterCount);
        // Only the three best winners light their rows, while the wild's row below is lit once if
        // any winner used a wild.
        for (std::uint32_t i = 0; i < win_.count && i < 3; ++i)
            table->highlightRow(win_.winners[i].symbol, win_.winners[i].run);
        for (std::uint32_t i = 0; i < win_.count; ++i)
            if (win_.winners[i].wild) {
                table->highlightRow(kWinWild, 0);
                break;
            }
    }
    // With a single group there is nothing to show together first. Phase 1 and a timer of 0 let
    // the calling showWinPresentation go on to that group in the same call, and the group brings
    // its own message, so none is sent here.
    if ((win_.cycles == 1 && !win_.scatter) || (win_.cycles == 0 && win_.scatter)) {
        win_.phase = 1;
        win_.timer = 0;
        return;
    }
    if (withMessages) {
        if (win_.bonus)
            showMessage(kMsgBonus, recordAwards(), 0);
        else if (win_.count > 0)
            showMessage(kMsgPays, c->payFor(win_.winners[0].symbol, win_.winners[0].run) * win_.bet,
                        win_.winners[0].ways);
    }
}

// Shows the group at win_.index. The index doubles as the frame colour, which is why the bonus,
// the winners and the scatter were framed with matching numbers.
void NocturneSlotTitle::showWinGroup(bool withMessages)
{
    ObjectNCT_SlotSymbol* symbols = objects_.slotSymbol();
    if (symbols != nullptr)
        symbols->showFrameColour(std::int32_t(win_.index));
    const std::uint32_t symbol = win_.index < win_.count ? win_.winners[win_.index].symbol : 0;
    showComboNumbers(false, symbol);
    if (!withMessages)
        return;
    GameLogicNCT* c = core();
    const std::uint32_t shift = win_.bonus ? 1 : 0;
    if (win_.index == 0 && win_.bonus) {
        showMessage(kMsgBonus, recordAwards(), 0);
    } else if (win_.index == 3) {
        showMessage(kMsgScatter, win_.scatterPay * cabinet_.totalBet(), 0);
    } else if (c != nullptr && win_.index >= shift && win_.index - shift < win_.count) {
        // The message gets the pay of one way in money and the number of ways apart: a run paying
        // 10 at bet 5 with 4 ways is told as 50 and 4. With a bonus, group 1 is the winner of rank
        // 0.
        const WinCycle::Winner& w = win_.winners[win_.index - shift];
        showMessage(kMsgPays, c->payFor(w.symbol, w.run) * win_.bet, w.ways);
    }
}

// Meant to be called once a frame. The restarting call already counts, so the first group follows
// on the 20th call with that one included, and the next group 45 calls later.
void NocturneSlotTitle::showWinPresentation(bool restart, bool withMessages)
{
    if (restart)
        startWinCycle(withMessages);
    if (!win_.active || --win_.timer > 0)
        return;
    if (win_.phase == 0) {
        win_.index = 0;
        win_.phase = 1;
    } else {
        win_.index = std::min<std::uint32_t>(win_.index + 1, 3);
        // Past the last counted group the scatter gets its turn before the round begins again: two
        // winners with a scatter go 0, 1, 3, 0, and without it 0, 1, 0. A scatter alone stays on
        // 3.
        if (win_.index >= win_.cycles)
            win_.index = win_.scatter && (win_.cycles == 0 || win_.index != 3) ? 3 : 0;
    }
    showWinGroup(withMessages);
    win_.timer = kGroupShow;
}

// Runs the presentation without messages, and on the restarting call adds the voice. The restart
// has to come first, as it is what chooses the voice symbol.
void NocturneSlotTitle::spinWinPresentation(bool restart)
{
    showWinPresentation(restart, false);
    if (!restart)
        return;
    ObjectNCT_SlotSymbol* symbols = objects_.slotSymbol();
    if (symbols == nullptr)
        return;
    for (const Voice& v : kVoices)
        if (std::int32_t(v.symbol) == symbols->getWinVoiceSymbol())
            playSound(v.cue);
}

void NocturneSlotTitle::startSpinSounds(std::uint32_t music)
{
    playSound(music);
    stopWinVoices();
    // The turn starts at 0, so the first spin plays cue 91 and the twentieth cue 110.
    playSound(kFirstReelSpin + reelSpinTurn().next);
}

void NocturneSlotTitle::endSpinSounds(std::uint32_t)
{
    ReelSpinTurn& turn = reelSpinTurn();
    // Has to stop the cue before the turn moves on, since the turn is the only record of which one
    // is playing. After turn 19 it wraps to 0.
    stopSound(kFirstReelSpin + turn.next);
    turn.next = (turn.next + 1) % kReelSpins;
}

void NocturneSlotTitle::stopWinVoices()
{
    for (std::uint32_t cue = kFirstVoice; cue <= kLastVoice; ++cue)
        stopSound(cue);
    stopSound(kRollupTune);
}

void NocturneSlotTitle::startFeatureEffect()
{
    // The win presentation gives way to the bonus symbols, each cell's animation looping.
    win_ = WinCycle{};
    GameLogicNCT* c = core();
    ObjectNCT_SlotSymbol* symbols = objects_.slotSymbol();
    if (c == nullptr || symbols == nullptr)
        return;
    symbols->resetAllCells();
    for (std::int32_t cell = 0; cell < kWinCells; ++cell)
        if (c->mainSlot().cellSymbol(cell) == kWinBonus)
            symbols->playCellSymbol(cell);
}

std::uint32_t NocturneSlotTitle::spinMultipleWin()
{
    GameLogicNCT* c = core();
    auto b = blocks();
    // Bet level and bet come from the backup's common block and not from the cabinet's accessors;
    // without core or blocks the win is 0.
    return c && b ? c->waysWin(nocturne_ops::betLevel(b->common), b->common.getBet()) : 0;
}

void NocturneSlotTitle::showBetCounters()
{
    if (ObjectNCT_Counter* counter = objects_.counter())
        counter->showMain();
}

// Brings the main screen back to the last result: the setting frame is shut without its animation
// and set to the stored rate, the reels go to their stops, the attract animations end, and the bet
// displays are shown again.
void NocturneSlotTitle::restoreMainDisplay()
{
    if (ObjectSettingFrame* setting = objects_.settingFrame()) {
        setting->closeImmediately();
        if (auto b = blocks())
            setting->selectRate(b->common.getRateIndex());
    }
    showReelsAtStops();
    // The attract animations of both screens end with the last result back on the reels.
    if (ObjectAdvertise* advert = objects_.advertise())
        advert->stop();
    // The upper screen's object is stopped only once it is ready; one still loading is left alone.
    if (ObjectUpAdvertise* upper = objects_.upAdvertise(); upper != nullptr && upper->isReady())
        upper->stopAnimation();
    showBetCounters();
    showAppliedBet();
}

} // namespace app
