// Regent's own modes over the family's mode base: the attract wait, bet reception, the game and its result.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/GameDTI.h"
#include "framework/slot/FamilyModes.h"
#include "regent/ControlRGN_Playing.h"
#include "regent/RegentLiveStage.h"
#include "regent/RegentTitle.h"

namespace app {

class RegentFlowMode : public FamilyFlowMode {
public:
    RegentFlowMode(std::int32_t firstStep, std::uint32_t steps)
        : FamilyFlowMode(std::make_unique<RegentTitle>(), firstStep, steps)
    {
    }

protected:
    RegentTitle& rgn() { return static_cast<RegentTitle&>(title()); }
};

class ModeRGN_AdvertiseWait final : public RegentFlowMode {
    APP_GAME_CLASS(ModeRGN_AdvertiseWait)
public:
    ModeRGN_AdvertiseWait() : RegentFlowMode(1, 2) {}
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
    void startFirstGame();
    std::uint32_t minBet_ = 5;
};

class ModeRGN_GamePlaying final : public RegentFlowMode {
    APP_GAME_CLASS(ModeRGN_GamePlaying)
public:
    ModeRGN_GamePlaying() : RegentFlowMode(1, 19), stage_(rgn()) {}
    ~ModeRGN_GamePlaying() override;
    bool load() override;
    void onStart() override;
    void update() override;

private:
    void computeWins();
    void lamps();
    void gameEnd();
    void nextStreakGame();
    void end();
    bool cardInput(std::uint32_t& index) const;

    RegentLiveStage stage_;
    std::unique_ptr<ControlRGN_Playing> control_;
    std::uint32_t level_ = 0, jokers_ = 0, bet_ = 0;
    std::uint32_t win_ = 0, reached_ = 0, next_ = 0, afterNext_ = 0;
    bool fullStreak_ = false;
    bool bigWinStarted_ = false;
};

class ModeRGN_GameResult final : public RegentFlowMode {
    APP_GAME_CLASS(ModeRGN_GameResult)
public:
    ModeRGN_GameResult() : RegentFlowMode(1, 3) {}
    bool load() override;
    void update() override;
};

} // namespace app
