// MosaicDePico as the common slot flow sees it: its names, game operations, spin controller and screen hooks.
#pragma once

#include <memory>
#include <optional>

#include "cabinet/SlotCabinetLive.h"
#include "framework/slot/SlotTitle.h"
#include "mosaicdepico/ControlMSC_SlotSpin.h"
#include "mosaicdepico/MscOperations.h"
#include "mosaicdepico/ObjectAccessMSC.h"

namespace app {

class GameLogicMSC;
class SlotLogic;
struct MosaicBlocks;

class MosaicDePicoSlotTitle final : public SlotTitle {
public:
    MosaicDePicoSlotTitle();
    ~MosaicDePicoSlotTitle() override;

    SlotCabinet& cabinet() override { return cabinet_; }
    const char* modeName(SlotMode mode) const override;
    const char* const* playScenes() const override;
    const SlotTitleProfile& profile() const override { return kMosaicDePicoProfile; }
    void refreshObjects() override { objects_.findObjects(); }
    const ObjectAccessCabinet* cabinetObjects() const override { return &objects_; }

    void setupDemoPresets() override;
    void restoreLastGame() override;
    void startGame() override;
    std::uint32_t spinWin() override;
    bool isFeatureTriggered() override;
    void recordMainSpin() override;
    SlotMode chooseAfterWinMode() override;
    void playDemoGame() override;

    // The spin controller in place of a spin event.
    bool startReelStop() override;
    bool skipReelStop() override;
    bool isReelStopDone() override;
    void endReelStop() override;

    std::uint32_t dupStake() const override;
    std::uint32_t dupBanked() const override;
    std::uint32_t dupTries() const override;
    std::uint8_t dupPick() const override;
    void setDupPick(std::uint8_t pick) override;
    void startDoubleUpRound(bool half) override;
    void dupOutcome(std::uint32_t& comparison, std::uint32_t& lineBonus, std::uint32_t& amount) override;
    void settleDoubleUpRound() override;
    void restoreDoubleUpReels() override;

    // The double-up screen (MosaicDePicoSlotTitleDupScreen.cpp).
    void driveDupScreen(DupScreen step) override;
    void showDupView(DupView view) override;
    DisplayState dupSlideState() override;
    void showDupMeters() override;
    void playDupDealer() override;
    void showDupDealerLoop() override;
    void resetDupDealer() override;
    void setDupMeter(std::uint32_t amount, std::uint32_t value) override;
    void showDupMeterWin(std::uint32_t k) override;
    void stopDupMeterWin() override;
    void playDupPickMarker(std::uint8_t pick) override;
    void playDupFlash() override;
    void highlightDupLineBonusRow() override;
    void clearDupPayHighlights() override;
    void spinDupReels() override;
    void requestDupReelStop(std::uint32_t reel) override;
    DisplayState dupReelState(std::uint32_t reel) override;

    void recordAttendantPay(std::uint8_t cause, std::uint32_t amountHundredths) override;
    void recordFeatureMeters() override;
    void recordDoubleUpMeters() override;
    void recordGameMeters(bool paidByAttendant) override;
    void completeAttendantPay() override;

    void showMessage(std::uint32_t id, std::uint32_t a, std::uint32_t b) override;
    void clearWinDisplays() override;
    // The attract wait's, bet reception's and the logo's: the win message every 45 frames.
    void idleWinPresentation(bool reset) override;
    // The double-up choice's: the hit list's groups and then the line wins, 90 frames each.
    void dupChoicePresentation(bool reset) override;
    void endDemoDisplays() override;
    // Every win display stopped: symbols, the reel frame's highlights and lines, the meter's
    // wins, the hit list's rows at rest (clearWinDisplays also zeroes the meter and the pay table).
    void stopWinDisplays();
    void playSound(std::uint32_t id) override;
    void stopSound(std::uint32_t id) override;

    // The screen (MosaicDePicoSlotTitleDisplay.cpp).
    bool playLogo() override;
    DisplayState logoState() override;
    void stopLogo() override;
    void showReelsAtStops() override;
    void restoreMainDisplay() override;
    void animateWinningCells() override;
    void showAppliedBet() override;
    // The spin's and the demo's win: shown at once with its cue and Pico's pose, then the
    // backdrop's figures counted with it (exact at the end), and the pay table's win display
    // ended as the spin hands over.
    void showSpinWin(std::uint32_t multiple) override;
    void showWinCount(std::uint32_t shown, std::uint32_t win) override;
    void endSpinWinDisplay() override;
    // The demonstration's screen: the pay table at the bet, the backdrop's figures cleared, Pico
    // idle, the reel frame's idle frames.
    void showDemoDisplays() override;
    // Every pay times the current bet on the upper screen, nothing lit.
    void showPayTable();

    // The running program's MosaicDePico core and blocks; null when it is not the built title.
    static GameLogicMSC* core();
    static std::optional<MosaicBlocks> blocks(); // references into the backup, made on the stack
    ObjectAccessMSC& objects() { return objects_; }
    ControlMSC_SlotSpin* spinControl() { return spin_ ? &*spin_ : nullptr; }

private:
    // The grid at an engine's stops, still; the double-up layout shows only the dealer and the players' row.
    void showGridOf(const SlotLogic& engine, bool doubleUp);
    void showDupStanding();
    // The stored game's win as its spin left it: the backdrop's line bets and figures, the pay
    // table at the bet and, when the list is empty (after a power cut), the hit list's counts.
    void showStoredResult();
    // A u32 of the title's Common block (0 without one).
    static std::uint32_t commonU32(std::uint32_t offset);

    SlotCabinetLive cabinet_;
    ObjectAccessMSC objects_;
    std::optional<ControlMSC_SlotSpin> spin_; // in place: a spin starts without an allocation
    std::uint32_t messageFrames_ = 0; // the win message's repeat
    std::uint32_t demoGame_ = 0;      // the next demonstration preset of this visit
    bool figuresOpen_ = false;        // the backdrop's win figures opened by the count-up
    msc_ops::ChoiceWinCycle cycle_;   // the double-up choice's presentation
};

} // namespace app
