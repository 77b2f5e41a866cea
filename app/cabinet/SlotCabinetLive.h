// The slot flow's cabinet over the running program's backup, coin routine, panel and hopper.
#pragma once

#include <cstdint>

#include "framework/slot/SlotTitle.h"

namespace app {

// Any title's: `title` is its id (TitleId), whose setting block it reads. Stateless: every call looks up the program's singletons, so a mode may hold one for its
// life. Without them (no backup, no board) reads give 0 and actions do nothing.
class SlotCabinetLive final : public SlotCabinet {
public:
    explicit SlotCabinetLive(std::uint32_t title) : title_(title) {}

    std::uint32_t credits() const override;
    std::uint32_t creditMedals() const override;
    std::uint32_t creditHundredths() const override;
    std::uint32_t rate() const override;
    std::uint32_t lines() const override;
    std::uint32_t betPerLine() const override;
    std::uint32_t totalBet() const override;
    void setLinesAndBet(std::uint32_t lines, std::uint32_t bet) override;
    std::uint32_t gameWin() const override;
    void setGameWin(std::uint32_t v) override;
    std::uint32_t lastWin() const override;
    void setLastWin(std::uint32_t v) override;
    std::uint8_t handPayCause() const override;
    std::uint32_t exchangeCoins() const override;
    void setBetValues(std::uint32_t betMode, std::uint32_t fieldA, std::uint32_t fieldB) override;
    void setMinBet(std::uint32_t credits) override;
    void restartBlinkPhases() override;

    bool hasPlayableCredit() const override;
    bool exceedsCreditLimit(std::uint32_t credits) const override;
    bool isPayoutAvailable() const override;
    bool isAboveMaxMedals() const override;
    bool runStartupChecks() override;
    void requestBackupSave() override {} // every frame's changes are written back at its end
    std::uint64_t nextWriteBack() const override;
    bool isStoredThrough(std::uint64_t n) const override;
    void applyTitleSettings() override;
    void applyCreditRateSetting() override;
    void setBetButtonTexts(std::uint32_t bet) override;
    void setButtonText(std::uint32_t display, const char* eightChars) override;
    void setLamp(std::int32_t lamp, std::int32_t mode) override;
    void playCueByName(const char* cue) override;
    bool isCuePlayingByName(const char* cue) const override;
    void stopCueByName(const char* cue) override;

    std::uint32_t hopperSize() const override;
    std::uint32_t hopperSizeMode() const override;
    std::uint32_t hopperLimit() const override;
    bool payoutInterrupt() const override;
    bool freePlay() const override;
    bool doubleUpOn() const override;
    std::uint32_t doubleUpTryLimit() const override;
    std::uint32_t minBet() const override;
    std::uint32_t maxBet() const override;

    bool startPayout(std::uint16_t medals) override;
    void requestPayoutStop() override;
    bool isHopperRunning() const override;
    std::uint16_t payoutRemaining() const override;
    std::uint16_t paidCount() const override;

    bool betReceptionServices(std::uint32_t& state, FamilyTitle& title) override;
    bool advertiseServices() override;
    void closeServicePanels() override;

    void setSoftButtonsShown(bool shown) override;
    void showPickSoftButtons() override;
    void setSoftButtonEnabled(std::uint32_t logical, bool on) override;
    void playSoftButtonEffect(std::uint32_t logical) override;
    void setBottomPanelOpen(bool open) override;
    void setBottomButtonDisplayShown(bool shown) override;
    void clearBottomExtraDisplays() override;
    void showBottomValue(std::uint32_t display, std::uint32_t value) override;
    void setBottomPlayAnimation(bool on) override;
    void startBigWinShow(std::uint32_t win) override;
    void endBigWinShow() override;
    DisplayState bigWinState() override;
    bool isHelpOpen() const override;
    void showSoftButtonHelpFaces() override;
    void closeSettingFrame() override;
    void closeCoinExchange(bool quiet) override;
    void resetMedalBankTimeout() override;

    // Attract, result and pay-out screens.
    void hideBottomDisplay(std::uint32_t display) override;
    void stopAllCues() override;
    bool showWarningPage() override;
    DisplayState warningPageState() override;
    void hideWarningPage() override;
    bool startMakerLogo() override;
    DisplayState makerLogoState() override;
    void endMakerLogo() override;

private:
    std::uint32_t title_;
};

} // namespace app
