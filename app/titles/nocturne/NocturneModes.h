// Nocturne's modes: the common slot flow's classes under the title's class names, its bonus and its test placeholder.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/GameDTI.h"
#include "framework/screen/ControlCountUp.h"
#include "framework/slot/SlotFlowMode.h"
#include "nocturne/NocturneSlotTitle.h"

namespace app {

struct NocturneBlocks;

// The bonus modes' sounds (ids of the title's cue table) and touch zones.
namespace nct_sound {
constexpr std::uint32_t WinCountUp = 16, Value = 18, Ticket = 19, BaletteEnd = 25, Brake = 51, SelectMusic = 55,
                        Transition = 57, DoorOpen = 58, ShotgunIntro = 59, ShotgunShot = 60, LeftAppear = 61,
                        LeftDie = 62, MiddleDie = 63, RightDie = 64, Monitor = 65, BaletteHit = 66, Rollup = 111,
                        RollupEnd = 113, ShotgunMusic = 117, MachinegunMusic = 118, BaletteMusic = 119;
}
namespace nct_input {
constexpr std::int32_t ZoneLeft = 184, ZoneMiddle = 185, ZoneRight = 186, ZoneTarget0 = 187;
}

// ORDER CLASSTABLE: each class here has its APP_GAME_TYPE row in NocturneClasses.cpp.
template <class Base> using NocturneMode = TitleFlowMode<Base, NocturneSlotTitle>;
// clang-format off
class ModeNCT_Loading final : public NocturneMode<FamilyModeLoading> { APP_GAME_CLASS(ModeNCT_Loading) };
class ModeNCT_Warning final : public NocturneMode<FamilyModeWarning> { APP_GAME_CLASS(ModeNCT_Warning) };
class ModeNCT_Logo final : public NocturneMode<FamilyModeLogo> { APP_GAME_CLASS(ModeNCT_Logo) };
class ModeNCT_AdvertiseWait final : public NocturneMode<SlotModeAdvertiseWait> { APP_GAME_CLASS(ModeNCT_AdvertiseWait) };
class ModeNCT_DemoSlotSpin final : public NocturneMode<SlotModeDemoSlotSpin> { APP_GAME_CLASS(ModeNCT_DemoSlotSpin) };
class ModeNCT_BetStartRecept final : public NocturneMode<SlotModeBetStartRecept> { APP_GAME_CLASS(ModeNCT_BetStartRecept) };
class ModeNCT_SlotSpin final : public NocturneMode<SlotModeSlotSpin> { APP_GAME_CLASS(ModeNCT_SlotSpin) };
class ModeNCT_GameResult final : public NocturneMode<SlotModeGameResult> { APP_GAME_CLASS(ModeNCT_GameResult) };
class ModeNCT_Payout final : public NocturneMode<FamilyModePayout> { APP_GAME_CLASS(ModeNCT_Payout) };
class ModeNCT_AttendantPay final : public NocturneMode<FamilyModeAttendantPay> { APP_GAME_CLASS(ModeNCT_AttendantPay) };
class ModeNCT_DupSelect final : public NocturneMode<SlotModeDupSelect> { APP_GAME_CLASS(ModeNCT_DupSelect) };
class ModeNCT_DupPlayerSelect final : public NocturneMode<SlotModeDupPlayerSelect> { APP_GAME_CLASS(ModeNCT_DupPlayerSelect) };
class ModeNCT_DupStopSpin final : public NocturneMode<SlotModeDupStopSpin> { APP_GAME_CLASS(ModeNCT_DupStopSpin) };
// clang-format on

class ModeNCT_GameRoot final : public FamilyModeRoot {
    APP_GAME_CLASS(ModeNCT_GameRoot)
public:
    ModeNCT_GameRoot();
};

// A registered leaf with nothing of its own: the screen stays empty and the lamps off until
// another mode is requested. Nothing in the title requests it.
class ModeNCT_Test final : private TitleHeld<NocturneSlotTitle>, public SlotFlowMode {
    APP_GAME_CLASS(ModeNCT_Test)
public:
    ModeNCT_Test();
    bool load() override;
    void onStart() override {}
    void update() override { step_.advance(); }
    void draw() override {}
};

// What the bonus modes share: the title's blocks and core, the bonus sounds and inputs, and the
// end of a shooting game. Every addition to a bonus total is made in the update that requests
// the next mode, so the total and the resume row reach the backup in one frame.
class NocturneBonusMode : private TitleHeld<NocturneSlotTitle>, public SlotFlowMode {
public:
    explicit NocturneBonusMode(std::uint32_t steps);
    bool load() override;
    void onStart() override;
    void update() override;
    // The mode this one asked for by name (null: none yet), for the tests.
    const char* requestedMode() const { return requested_; }

protected:
    NocturneSlotTitle& nocturne() { return static_cast<NocturneSlotTitle&>(title()); }
    ObjectAccessNCT& objects() { return nocturne().objects(); }
    // The bonus's counter layout with the pay table's bonus row lit; the three games' displays
    // and the doors hidden.
    void showBonusView();
    void hideGameDisplays();
    // The Common record's bytes (null without the title's blocks, as in a bare test screen).
    std::uint8_t* common();
    void requestMode(const char* name);
    // Door or target d (0..2) of the three-way choice: its SELECT key or its touch zone.
    bool chose(std::int32_t d) const;
    // The game ends: with the extra card back to the doors for the next game, else the result.
    // A game's end: its total added (addTotal of the title's blocks), its music stopped and the next mode
    // asked for in one frame, so a power cut finds both or neither.
    void endShootingGame(void (*addTotal)(const NocturneBlocks&), std::uint32_t music);
    virtual void steps() = 0;
    // A shooting game's press made while the last shot still plays out: kept (the first one) and taken at
    // the next aim, so no press in the choosing step is lost. held() hands it over once.
    void holdPress(std::int32_t choice)
    {
        if (heldPress_ < 0)
            heldPress_ = choice;
    }
    bool held(std::int32_t choice)
    {
        if (heldPress_ != choice)
            return false;
        heldPress_ = -1;
        return true;
    }
    std::int32_t heldPress_ = -1;
    // The button texts of SELECT 1 to 5 (null: the bet texts).
    const char* const* texts_ = nullptr;
    char blanked_[5][9] = {};
    void writeTexts();
    void blankText(std::uint32_t display);
    bool leaving_ = false; // the next mode is requested: nothing more is booked
    const char* requested_ = nullptr;
};

class ModeNCT_BonusIntro final : public NocturneBonusMode {
    APP_GAME_CLASS(ModeNCT_BonusIntro)
public:
    ModeNCT_BonusIntro();
    void onStart() override;

private:
    void steps() override;
    bool waitsOnMovie_ = false; // the transition's movie was open when it started
};

class ModeNCT_BonusSelect final : public NocturneBonusMode {
    APP_GAME_CLASS(ModeNCT_BonusSelect)
public:
    ModeNCT_BonusSelect();
    bool load() override;
    void onStart() override;

private:
    void steps() override;
    std::int32_t door_ = -1;
};

class ModeNCT_BonusShotgun final : public NocturneBonusMode {
    APP_GAME_CLASS(ModeNCT_BonusShotgun)
public:
    ModeNCT_BonusShotgun();
    void onStart() override;

private:
    void steps() override;
    void revealTargets();
    bool waitsOnMovie_ = false; // the intro's movie was open when it started
};

class ModeNCT_BonusMachinegun final : public NocturneBonusMode {
    APP_GAME_CLASS(ModeNCT_BonusMachinegun)
public:
    ModeNCT_BonusMachinegun();
    void onStart() override;

private:
    void steps() override;
    bool finished() const;
    bool leftOpen() const;
    // Monitor m's stored digit on screen: revealed now, or standing at once on a resumed game.
    void showDigit(std::int32_t m, bool resumed);
    std::int32_t monitor_ = 0;
};

class ModeNCT_Bonus12Balette final : public NocturneBonusMode {
    APP_GAME_CLASS(ModeNCT_Bonus12Balette)
public:
    ModeNCT_Bonus12Balette();
    void onStart() override;

private:
    void steps() override;
    std::uint32_t target_ = 255;
};

class ModeNCT_BonusResult final : public NocturneBonusMode {
    APP_GAME_CLASS(ModeNCT_BonusResult)
public:
    ModeNCT_BonusResult();
    bool load() override;
    void onStart() override;

private:
    void steps() override;
    ControlCountUp countUp_;
    std::uint32_t main_ = 0, award_ = 0;
    bool bigWinStarted_ = false;
};

// The attract sequence's scripted bonus: the three games in turn, on fixed values, no money.
class ModeNCT_DemoBonus final : public NocturneBonusMode {
    APP_GAME_CLASS(ModeNCT_DemoBonus)
public:
    ModeNCT_DemoBonus();
    bool load() override;
    void onStart() override;

private:
    void steps() override;
    void cleanup();
    std::uint32_t game_ = 0, shots_ = 0;
};

} // namespace app
