// Zephyr's modes: the common slot flow's classes under the title's class names, and its bonus feature.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/GameDTI.h"
#include "framework/slot/SlotFlowMode.h"
#include "zephyr/ZephyrSlotTitle.h"

namespace app {

// ORDER CLASSTABLE: each class here has its APP_GAME_TYPE row in ZephyrClasses.cpp.
template <class Base> using ZephyrMode = TitleFlowMode<Base, ZephyrSlotTitle>;
// clang-format off
class ModeZPR_Loading final : public ZephyrMode<FamilyModeLoading> { APP_GAME_CLASS(ModeZPR_Loading) };
class ModeZPR_Warning final : public ZephyrMode<FamilyModeWarning> { APP_GAME_CLASS(ModeZPR_Warning) };
class ModeZPR_Logo final : public ZephyrMode<FamilyModeLogo> { APP_GAME_CLASS(ModeZPR_Logo) };
class ModeZPR_AdvertiseWait final : public ZephyrMode<SlotModeAdvertiseWait> { APP_GAME_CLASS(ModeZPR_AdvertiseWait) };
class ModeZPR_DemoSlotSpin final : public ZephyrMode<SlotModeDemoSlotSpin> { APP_GAME_CLASS(ModeZPR_DemoSlotSpin) };
class ModeZPR_BetStartRecept final : public ZephyrMode<SlotModeBetStartRecept> { APP_GAME_CLASS(ModeZPR_BetStartRecept) };
class ModeZPR_SlotSpin final : public ZephyrMode<SlotModeSlotSpin> { APP_GAME_CLASS(ModeZPR_SlotSpin) };
class ModeZPR_GameResult final : public ZephyrMode<SlotModeGameResult> { APP_GAME_CLASS(ModeZPR_GameResult) };
class ModeZPR_Payout final : public ZephyrMode<FamilyModePayout> { APP_GAME_CLASS(ModeZPR_Payout) };
class ModeZPR_AttendantPay final : public ZephyrMode<FamilyModeAttendantPay> { APP_GAME_CLASS(ModeZPR_AttendantPay) };
class ModeZPR_DupSelect final : public ZephyrMode<SlotModeDupSelect> { APP_GAME_CLASS(ModeZPR_DupSelect) };
class ModeZPR_DupPlayerSelect final : public ZephyrMode<SlotModeDupPlayerSelect> { APP_GAME_CLASS(ModeZPR_DupPlayerSelect) };
class ModeZPR_DupStopSpin final : public ZephyrMode<SlotModeDupStopSpin> { APP_GAME_CLASS(ModeZPR_DupStopSpin) };
// clang-format on

class ModeZPR_GameRoot final : public FamilyModeRoot {
    APP_GAME_CLASS(ModeZPR_GameRoot)
public:
    ModeZPR_GameRoot();
};

// The bonus mini-slots of every reel that shows its bonus symbol, one after the other; the
// awards are paid at the end, in one frame with the next mode's request.
class ModeZPR_BonusFeature : private TitleHeld<ZephyrSlotTitle>, public SlotFlowMode {
    APP_GAME_CLASS(ModeZPR_BonusFeature)
public:
    ModeZPR_BonusFeature();
    bool load() override;
    bool unload() override;
    void onStart() override;
    void update() override;

protected:
    explicit ModeZPR_BonusFeature(bool demo);
    void buildBonusList();
    void steps();
    void fillBonusOdds(std::int32_t m);
    void highlightBonusOddsRow(std::int32_t m);
    bool leaveDemo();
    void endDemoPlay();
    ObjectAccessZPR& objects();
    bool demo_ = false;
    std::uint32_t award_[5] = {};
    std::int32_t list_[5] = {};
    std::int32_t cells_[5] = {};
    std::uint32_t count_ = 0, index_ = 0;
    std::uint32_t startWin_ = 0, shown_ = 0, target_ = 0, countBase_ = 0, countUp_ = 0, countStep_ = 1;
    std::uint32_t totalBet_ = 0, maxTotalBet_ = 0, rateIndex_ = 0;
    std::uint32_t pool_[5] = {};
    bool jackpot_[5] = {};
    bool skipArmed_ = false;
    bool bigWin_ = false;
    bool displaysWithStep_ = false; // both odds displays were started when the step began
};

class ModeZPR_DemoBonusFeature final : public ModeZPR_BonusFeature {
    APP_GAME_CLASS(ModeZPR_DemoBonusFeature)
public:
    ModeZPR_DemoBonusFeature() : ModeZPR_BonusFeature(true) {}
};

} // namespace app
