// Zephyr's modes: the common slot flow's classes under the title's class names, and its bonus feature.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/GameDTI.h"
#include "framework/slot/SlotFlowMode.h"
#include "zephyr/ZephyrSlotTitle.h"

namespace app {

// ORDER CLASSTABLE: each class here has its APP_GAME_TYPE row in ZephyrClasses.cpp.
#define ZPR_FLOW_MODE(Name, Base)                                                                  \
    class Name final : public Base {                                                               \
        APP_GAME_CLASS(Name)                                                                       \
    public:                                                                                        \
        Name() : Base(std::make_unique<ZephyrSlotTitle>()) {}                                      \
        bool load() override                                                                       \
        {                                                                                          \
            zephyr().objects().findObjects();                                                      \
            return Base::load();                                                                   \
        }                                                                                          \
        void onStart() override                                                                    \
        {                                                                                          \
            zephyr().objects().findObjects();                                                      \
            Base::onStart();                                                                       \
        }                                                                                          \
                                                                                                   \
    private:                                                                                       \
        ZephyrSlotTitle& zephyr() { return static_cast<ZephyrSlotTitle&>(title()); }               \
    };

ZPR_FLOW_MODE(ModeZPR_Loading, SlotModeLoading)
ZPR_FLOW_MODE(ModeZPR_Warning, SlotModeWarning)
ZPR_FLOW_MODE(ModeZPR_Logo, SlotModeLogo)
ZPR_FLOW_MODE(ModeZPR_AdvertiseWait, SlotModeAdvertiseWait)
ZPR_FLOW_MODE(ModeZPR_DemoSlotSpin, SlotModeDemoSlotSpin)
ZPR_FLOW_MODE(ModeZPR_BetStartRecept, SlotModeBetStartRecept)
ZPR_FLOW_MODE(ModeZPR_SlotSpin, SlotModeSlotSpin)
ZPR_FLOW_MODE(ModeZPR_GameResult, SlotModeGameResult)
ZPR_FLOW_MODE(ModeZPR_Payout, SlotModePayout)
ZPR_FLOW_MODE(ModeZPR_AttendantPay, SlotModeAttendantPay)
ZPR_FLOW_MODE(ModeZPR_DupSelect, SlotModeDupSelect)
ZPR_FLOW_MODE(ModeZPR_DupPlayerSelect, SlotModeDupPlayerSelect)
ZPR_FLOW_MODE(ModeZPR_DupStopSpin, SlotModeDupStopSpin)

#undef ZPR_FLOW_MODE

class ModeZPR_GameRoot final : public SlotModeRoot {
    APP_GAME_CLASS(ModeZPR_GameRoot)
public:
    ModeZPR_GameRoot();
};

// The bonus mini-slots of every reel that shows its bonus symbol, one after the other; the
// awards are paid at the end, in one frame with the next mode's request.
class ModeZPR_BonusFeature : public SlotFlowMode {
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
