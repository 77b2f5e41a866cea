// Regent's own modes over the family's mode base: the attract wait, demonstration and ranking, bet reception, the game, its result and the title test.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "framework/GameDTI.h"
#include "framework/slot/FamilyModes.h"
#include "regent/ControlRGN_Playing.h"
#include "regent/RegentArt.h"
#include "regent/RegentLiveStage.h"
#include "regent/RegentTitle.h"

namespace app {

class GameLogicRGN;
class RegentTable;

// Each mode holds its title by value: building a mode takes no memory of its own.
class RegentFlowMode : private TitleHeld<RegentTitle>, public FamilyFlowMode {
public:
    RegentFlowMode(std::int32_t firstStep, std::uint32_t steps) : FamilyFlowMode(heldTitle(), firstStep, steps) {}

protected:
    RegentTitle& rgn() { return static_cast<RegentTitle&>(title()); }
    // Regent's modes count their durations in 60ths of a second, as its controller and objects
    // do; a cabinet frame (30 a second) is two of them. The 60ths the current step has lasted
    // when this frame begins.
    std::uint32_t ticks() const { return frames() * kRegentTicksPerFrame; }
    // The one frame of the step on which its 60ths reach t (an odd t falls on the frame after).
    bool atTick(std::uint32_t t) const { return ticks() >= t && ticks() - t < kRegentTicksPerFrame; }
    // The frames on which the step's 60ths, this frame's two included, pass a multiple of period.
    bool everyTicks(std::uint32_t period) const
    {
        return (ticks() + kRegentTicksPerFrame) / period != ticks() / period;
    }
    // This frame on the mode's own counter of 60ths; true once it has reached t.
    bool countTicksTo(std::uint32_t t)
    {
        counter_ += kRegentTicksPerFrame;
        return counter_ >= t;
    }
    // A mode the family's leaf ids do not name (the ranking), by class name; once per mode.
    void requestRegent(const char* mode);
    bool requestedRegent() const { return requestedRegent_; }

private:
    bool requestedRegent_ = false;
};

class ModeRGN_AdvertiseWait final : public RegentFlowMode {
    APP_GAME_CLASS(ModeRGN_AdvertiseWait)
public:
    ModeRGN_AdvertiseWait() : RegentFlowMode(1, 2) {}
    // Idle 60ths before the demonstration starts (30 s).
    static constexpr std::uint32_t kDemoAfter = 1800;
    bool load() override;
    void onStart() override;
    void update() override;

private:
    std::uint32_t minBet_ = 0;
};

class ModeRGN_BetStartRecept final : public RegentFlowMode {
    APP_GAME_CLASS(ModeRGN_BetStartRecept)
public:
    ModeRGN_BetStartRecept() : RegentFlowMode(1, 3) {}
    bool load() override;
    void onStart() override;
    void update() override;

private:
    void applyBet(std::uint32_t bet);
    // The thirty amounts at the bet, the highlight at rest, the high-bet banner from 15 up.
    void showPayTable(std::uint32_t bet);
    void startFirstGame();
    // The table's bet and start panels: what the credit allows and whether START deals.
    void showInfo(bool startValid, std::uint32_t credit, std::uint32_t bet);
    std::uint32_t minBet_ = 5;
    std::int32_t betInfo_ = -1; // the bet panel's bank shown (-1: none yet)
    bool startInfo_ = false;
};

class ModeRGN_GamePlaying final : public RegentFlowMode {
    APP_GAME_CLASS(ModeRGN_GamePlaying)
public:
    ModeRGN_GamePlaying() : RegentFlowMode(1, 19), stage_(rgn()) {}
    ~ModeRGN_GamePlaying() override;
    bool load() override;
    void onStart() override;
    void update() override;
    // The game's controller while its game is played (steps 1 to 8), else null.
    const ControlRGN_Playing* playing() const { return control_ && step() >= 1 && step() <= 8 ? &*control_ : nullptr; }

private:
    void computeWins();
    void lamps();
    void gameEnd();
    void nextStreakGame();
    void end();
    bool cardInput(std::uint32_t& index) const;
    // The win displays of the pay table and the large messages; absent objects show nothing.
    void showResult();
    bool withJoker() const { return jokers_ != 0; }

    RegentLiveStage stage_;
    std::optional<ControlRGN_Playing> control_; // in place: a game starts without an allocation
    std::uint32_t level_ = 0, jokers_ = 0, bet_ = 0;
    std::uint32_t win_ = 0, reached_ = 0, next_ = 0, afterNext_ = 0;
    bool fullStreak_ = false;
    bool bigWinStarted_ = false;
    bool bigCount_ = false; // the bottom frame's big-win animation runs with the count-up
};

// The demonstration between games: a fixed deal played by the automatic player, the real game
// restored from its scenario record when it ends or when someone comes to play.
class ModeRGN_DemoGamePlaying final : public RegentFlowMode {
    APP_GAME_CLASS(ModeRGN_DemoGamePlaying)
public:
    ModeRGN_DemoGamePlaying() : RegentFlowMode(1, 14), stage_(rgn()) {}
    ~ModeRGN_DemoGamePlaying() override;
    bool load() override;
    void onStart() override;
    void update() override;

private:
    bool leave();
    void restoreGame();

    RegentLiveStage stage_;
    std::unique_ptr<ControlRGN_Playing> control_;
    std::uint32_t level_ = 0;
};

// The ranking board after a demonstration: the ten best streaks and their counts.
class ModeRGN_Ranking final : public RegentFlowMode {
    APP_GAME_CLASS(ModeRGN_Ranking)
public:
    ModeRGN_Ranking() : RegentFlowMode(1, 2) {}
    bool unload() override;
    void onStart() override;
    void update() override;
};

// The title test of the test menu: a deal with every hand face up, on a core of its own so that
// the game in play and its records stay as they are.
class ModeRGN_Test final : public RegentFlowMode {
    APP_GAME_CLASS(ModeRGN_Test)
public:
    ModeRGN_Test();
    ~ModeRGN_Test() override;
    void update() override;
    // The mode's own table, for the frame's objects and for tests.
    const RegentTable& table() const;
    bool displaySwitch() const { return displaySwitch_; }

private:
    void analyse();

    std::unique_ptr<GameLogicRGN> core_;
    RegentLiveStage stage_;
    bool dealt_ = false, displaySwitch_ = false;
};

class ModeRGN_GameResult final : public RegentFlowMode {
    APP_GAME_CLASS(ModeRGN_GameResult)
public:
    ModeRGN_GameResult() : RegentFlowMode(1, 3) {}
    bool load() override;
    void update() override;
};

} // namespace app
