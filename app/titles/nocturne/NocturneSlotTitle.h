// Nocturne as the common slot flow sees it: its names, bet values, game operations and screen hooks.
#pragma once

#include <memory>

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
    void clearWinDisplays() override {}
    // The upper screen's title (its end is not waited on: the logo keeps its nominal length) and
    // the backdrop's side panels of the bet level.
    bool playLogo() override;
    void showAppliedBet() override;
    void playSound(std::uint32_t id) override;
    void stopSound(std::uint32_t id) override;

    // The running program's Nocturne core and blocks; null when Nocturne is not the built title
    // (or on a screen other than the main one, which shows and never books).
    static GameLogicNCT* core();
    static std::unique_ptr<NocturneBlocks> blocks();

    ObjectAccessNCT& objects() { return objects_; }

private:
    SlotCabinetLive cabinet_;
    ObjectAccessNCT objects_;
};

} // namespace app
