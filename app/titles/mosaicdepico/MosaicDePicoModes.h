// MosaicDePico's modes: the common slot flow's classes under the title's class names, and its free spins.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "framework/GameDTI.h"
#include "framework/slot/SlotFlowMode.h"
#include "mosaicdepico/MosaicDePicoSlotTitle.h"

namespace app {

class GameLogicMSC;

// ORDER CLASSTABLE: each class here has its APP_GAME_TYPE row in MosaicDePicoClasses.cpp.
template <class Base> using MosaicMode = TitleFlowMode<Base, MosaicDePicoSlotTitle>;
// clang-format off
class ModeMSC_Loading final : public MosaicMode<FamilyModeLoading> { APP_GAME_CLASS(ModeMSC_Loading) };
class ModeMSC_Warning final : public MosaicMode<FamilyModeWarning> { APP_GAME_CLASS(ModeMSC_Warning) };
class ModeMSC_Logo final : public MosaicMode<FamilyModeLogo> { APP_GAME_CLASS(ModeMSC_Logo) };
class ModeMSC_AdvertiseWait final : public MosaicMode<SlotModeAdvertiseWait> { APP_GAME_CLASS(ModeMSC_AdvertiseWait) };
class ModeMSC_DemoSlotSpin final : public MosaicMode<SlotModeDemoSlotSpin> { APP_GAME_CLASS(ModeMSC_DemoSlotSpin) };
class ModeMSC_BetStartRecept final : public MosaicMode<SlotModeBetStartRecept> { APP_GAME_CLASS(ModeMSC_BetStartRecept) };
class ModeMSC_SlotSpin final : public MosaicMode<SlotModeSlotSpin> { APP_GAME_CLASS(ModeMSC_SlotSpin) };
class ModeMSC_GameResult final : public MosaicMode<SlotModeGameResult> { APP_GAME_CLASS(ModeMSC_GameResult) };
class ModeMSC_Payout final : public MosaicMode<FamilyModePayout> { APP_GAME_CLASS(ModeMSC_Payout) };
class ModeMSC_AttendantPay final : public MosaicMode<FamilyModeAttendantPay> { APP_GAME_CLASS(ModeMSC_AttendantPay) };
class ModeMSC_DupSelect final : public MosaicMode<SlotModeDupSelect> { APP_GAME_CLASS(ModeMSC_DupSelect) };
class ModeMSC_DupPlayerSelect final : public MosaicMode<SlotModeDupPlayerSelect> { APP_GAME_CLASS(ModeMSC_DupPlayerSelect) };
class ModeMSC_DupStopSpin final : public MosaicMode<SlotModeDupStopSpin> { APP_GAME_CLASS(ModeMSC_DupStopSpin) };
// clang-format on

class ModeMSC_GameRoot final : public FamilyModeRoot {
    APP_GAME_CLASS(ModeMSC_GameRoot)
public:
    ModeMSC_GameRoot();
};

// The free spins after a main spin with three or more maracas: five spins, one more for every
// new maracas, the linked cells standing together. Every spin is decided by the core when it
// starts (playFreeSpin); the mode shows it and counts the feature total.
class ModeMSC_FreeSpinFeature final : private TitleHeld<MosaicDePicoSlotTitle>, public SlotFlowMode {
    APP_GAME_CLASS(ModeMSC_FreeSpinFeature)
public:
    ModeMSC_FreeSpinFeature();
    ~ModeMSC_FreeSpinFeature() override;
    bool load() override;
    void onStart() override;
    void update() override;

    // What the tests read.
    std::uint32_t spinsShown() const { return spinsShown_; }
    std::uint32_t winShown() const { return winShown_; } // the feature's meter
    std::uint32_t featureTotal() const { return featureTotal_; }

private:
    MosaicDePicoSlotTitle& msc() { return static_cast<MosaicDePicoSlotTitle&>(title()); }
    void steps(GameLogicMSC& core);
    void maracasPresentation(GameLogicMSC& core, std::uint32_t n);
    // One frame of a count-up towards target (START finishes it); true once it is complete.
    bool countUp(std::uint32_t target);
    // The screen (ModeMSC_FreeSpinScreen.cpp): the grid back on the core's stops, the cells of the
    // new maracas, the linked cells' rainbows and slow starts, the free-spin window's counters.
    void placeReels(GameLogicMSC& core);
    void presentMaracas(std::uint32_t n);
    void forLinked(void (*act)(ObjectAccessMSC&, std::int32_t));
    void showCounters();
    // The feature music ducked (a negative target: to 0.3 or 0.1 of its volume) or recovered (a
    // positive one) over 15 frames, one frame of it after every step.
    void startFade(float target);
    void fadeMusic();

    std::optional<ControlMSC_SlotSpin> spin_; // in place: a spin starts without an allocation
    bool startLamp_ = false;
    std::uint32_t spinsToAdd_ = 0, spinWin_ = 0, spinUnits_ = 0, spinsShown_ = 0, countShown_ = 0;
    std::uint32_t winShown_ = 0, featureTotal_ = 0, newCount_ = 0, mainWin_ = 0, jump_ = 0;
    std::uint32_t anyShown_ = 0, lineShown_ = 0;
    std::uint8_t newMaracas_[9] = {}, linked_[9] = {};
    bool firstPresentation_ = false, bigWin_ = false;
    std::uint32_t fadeFrame_ = 0, fadeLength_ = 0; // no fade runs while the frame has reached the length
    float fadeTarget_ = 0.0f;
};

} // namespace app
