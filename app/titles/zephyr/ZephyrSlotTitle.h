// Zephyr as the common slot flow sees it: its names, bet values, game operations and screen hooks.
#pragma once

#include <memory>
#include <optional>

#include "framework/slot/SlotTitle.h"
#include "zephyr/ObjectAccessZPR.h"
#include "cabinet/SlotCabinetLive.h"

namespace app {

class GameLogicZPR;
struct ZephyrBlocks;

class ZephyrSlotTitle final : public SlotTitle {
public:
    ZephyrSlotTitle();
    ~ZephyrSlotTitle() override;

    SlotCabinet& cabinet() override { return cabinet_; }
    const char* modeName(SlotMode mode) const override;
    const char* const* playScenes() const override;
    const SlotTitleProfile& profile() const override { return kZephyrProfile; }
    void refreshObjects() override { objects_.findObjects(); }
    const ObjectAccessCabinet* cabinetObjects() const override { return &objects_; }

    void setupDemoPresets() override;
    void restoreLastGame() override;
    void startGame() override;
    std::uint32_t spinWin() override;
    bool isFeatureTriggered() override;
    SlotMode chooseAfterWinMode() override;
    void playDemoGame() override;
    bool playLogo() override;
    DisplayState logoState() override;
    void stopLogo() override;
    void playIdleSmoke() override;
    void animateWinningCells() override;
    void showDemoDisplays() override;
    std::uint32_t demoSpinMusic() override;
    std::uint32_t demoWin() override;
    // The attract and settling screens (ZephyrSlotTitleAttract.cpp).
    const char* const* advertScenes() const override;
    void showReelsAtStops() override;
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

    void recordAttendantPay(std::uint8_t cause, std::uint32_t amountHundredths) override;
    void recordFeatureMeters() override;
    void recordDoubleUpMeters() override;
    void recordGameMeters(bool paidByAttendant) override;
    void completeAttendantPay() override;

    void showMessage(std::uint32_t id, std::uint32_t a, std::uint32_t b) override;
    void restoreMainDisplay() override;
    void clearWinDisplays() override;
    void idleWinPresentation(bool reset) override { cycleWinLines(reset, false); }
    void idleWinPresentationWithMessage(bool reset) override { cycleWinLines(reset, true); }
    void playSound(std::uint32_t id) override;
    // The spin event "EventZPR_SlotSpin" (defined beside it).
    bool startReelStop() override;
    bool skipReelStop() override;
    bool isReelStopDone() override;
    void stopSound(std::uint32_t id) override;
    // The double-up screen (ZephyrSlotTitleDupScreen.cpp).
    void driveDupScreen(DupScreen step) override;
    DisplayState dupSlideState() override;
    void showDupView(DupView view) override;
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
    SlotReelWindow* dupReelWindow() override;
    const SlotLogic* dupReelSlot() override;
    void restorePreviousDoubleUpReels() override;
    // Bet reception's look-up marks, flashes and setting refresh (ZephyrSlotTitleBetScreen.cpp).
    void refreshChangedSettings() override;
    void showAppliedBet() override;
    void leaveBetReception() override;
    // The spin's bet lines and the sounds of its winning symbols (ZephyrSlotTitleDisplay.cpp).
    void showSpinBetLines() override { showBetLinesDisplay(); }
    void playWinSymbolSounds() override;

    // The running program's Zephyr core and blocks; null when Zephyr is not the built title.
    static GameLogicZPR* core();
    static std::optional<ZephyrBlocks> blocks(); // references into the backup, made on the stack

    // The mode's view of the screen's objects; the modes refresh it when they load and start.
    ObjectAccessZPR& objects() { return objects_; }
    // The five progressive amounts from the pools of the current rate, at once.
    void showProgressiveAmounts() override;
    void hideBonusDisplays();

private:
    void showBetLinesDisplay();
    // The last result's winning lines one after the other; with the message, each line's pay.
    void cycleWinLines(bool reset, bool withMessage);
    // The reel frame's progressive state for the total bet of block 0: qualified at the maximum.
    void showProgressiveState();
    void highlightHitRows();

    SlotCabinetLive cabinet_;
    ObjectAccessZPR objects_;
    std::uint32_t idleSmokeCalls_ = 0; // every 150th call plays a smoke
    // The win-line cycle: frames into the period, the line on show (-1 none).
    std::uint32_t cycleFrames_ = 32;
    std::int32_t cycleLine_ = -1;
    // The rate row whose pools the reel frame shows (-1 none yet).
    std::int64_t shownPoolRate_ = -1;
};

} // namespace app
