// Nocturne as the common slot flow sees it: its names, bet values, game operations and screen hooks.
#pragma once

#include <memory>
#include <optional>

#include "cabinet/SlotCabinetLive.h"
#include "framework/slot/SlotTitle.h"
#include "nocturne/ObjectAccessNCT.h"

namespace app {

class GameLogicNCT;
struct NocturneBlocks;

class NocturneSlotTitle final : public SlotTitle {
public:
    NocturneSlotTitle();
    ~NocturneSlotTitle() override;

    SlotCabinet& cabinet() override { return cabinet_; }
    const char* modeName(SlotMode mode) const override;
    const char* const* playScenes() const override;
    const char* const* advertScenes() const override;
    const SlotTitleProfile& profile() const override { return kNocturneProfile; }
    void refreshObjects() override { objects_.findObjects(); }
    const ObjectAccessCabinet* cabinetObjects() const override { return &objects_; }

    void setupDemoPresets() override;
    void restoreLastGame() override;
    void startGame() override;
    std::uint32_t spinWin() override;
    bool isFeatureTriggered() override;
    void beginFeature() override;
    SlotMode chooseAfterWinMode() override;
    void playDemoGame() override;
    std::uint32_t demoWin() override;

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
    void clearWinDisplays() override;
    // The reel window: the spin event started, skipped and polled; the reels at the drawn stops.
    bool startReelStop() override;
    bool skipReelStop() override;
    bool isReelStopDone() override;
    void endReelStop() override;
    void showReelsAtStops() override;
    // The upper screen's title (its end is not waited on: the logo keeps its nominal length) and
    // the backdrop's side panels of the bet level.
    bool playLogo() override;
    void showAppliedBet() override;
    void playSound(std::uint32_t id) override;
    void stopSound(std::uint32_t id) override;
    // "SPIN" with the next of the twenty reel-spin cues (the voices of the last win cut); the
    // reel-spin cue ends when the reels rest, and the next spin takes the following one.
    void startSpinSounds(std::uint32_t music) override;
    void endSpinSounds(std::uint32_t music) override;
    void stopWinVoices() override;
    void startFeatureEffect() override;
    // The ways part alone: the scatter pay does not make a big win.
    std::uint32_t spinMultipleWin() override;
    void showBetCounters() override;
    // The ways win on the reels: the winning cells framed in the winners' colours, the groups
    // shown in turn, the pay table's rows lit and the pays told on the bottom frame.
    void idleWinPresentation(bool reset) override { showWinPresentation(reset, false); }
    void idleWinPresentationWithMessage(bool reset) override { showWinPresentation(reset, true); }
    void spinWinPresentation(bool restart) override;
    void restoreMainDisplay() override;
    void showWinPresentation(bool restart, bool withMessages);
    // The double-up's board, pay table and reels (NocturneSlotTitleDupScreen.cpp).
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
    SlotReelWindow* dupReelWindow() override;
    const SlotLogic* dupReelSlot() override;
    void restorePreviousDoubleUpReels() override;

    // The running program's Nocturne core and blocks; null when Nocturne is not the built title
    // (or on a screen other than the main one, which shows and never books).
    static GameLogicNCT* core();
    static std::optional<NocturneBlocks> blocks(); // references into the backup, made on the stack

    ObjectAccessNCT& objects() { return objects_; }

private:
    // The win presentation's own state, from one restart to the next.
    struct WinCycle {
        static constexpr std::uint32_t kMaxWinners = 12;
        struct Winner {
            std::uint32_t symbol, pay, ways, run;
            bool wild;
        };
        Winner winners[kMaxWinners] = {};
        std::uint32_t count = 0;
        std::int32_t timer = 0;
        std::uint32_t phase = 0, index = 0, cycles = 0;
        bool active = false, bonus = false, scatter = false;
        std::uint32_t scatterPay = 0, bet = 0;
    };
    void startWinCycle(bool withMessages);
    void showWinGroup(bool withMessages);
    void showComboNumbers(bool all, std::uint32_t symbol);

    SlotCabinetLive cabinet_;
    ObjectAccessNCT objects_;
    WinCycle win_;
};

} // namespace app
