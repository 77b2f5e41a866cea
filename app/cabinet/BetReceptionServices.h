// The cabinet services a title runs while it waits for a bet or for players: coin exchange, game setting, help, medal bank and the frames' balloons.
#pragma once

#include <cstdint>
#include <functional>

namespace app {

class BackupUserAppli;
class CoinExchangeManager;
class CoinMedalRoutine;
class DemoSikomiManager;
class GameSettingManager;
class HelpManager;
class MedalBankManager;

// What the services drive besides the current screen's frames; the program
// installs one at start-up. A missing part makes its step do nothing.
struct BetReceptionParts {
    BackupUserAppli* backup = nullptr;
    CoinMedalRoutine* routine = nullptr;
    CoinExchangeManager* coinExchange = nullptr;
    GameSettingManager* gameSetting = nullptr;
    HelpManager* help = nullptr;
    MedalBankManager* medalBank = nullptr;
    DemoSikomiManager* demo = nullptr;
    std::function<bool(std::int32_t)> isOn;
    std::function<bool(std::int32_t)> isTriggered;
    std::function<void()> allLampsOff;
    // The game screen's common mouse and touch bindings in place of those of inputs 20 to 30.
    std::function<void()> bindGameScreenPointer;
};

// The caller keeps ownership; null uninstalls.
void setBetReceptionParts(const BetReceptionParts* parts);
// The installed preset demo menu of free play; null when none is installed.
DemoSikomiManager* demoPresetMenu();

struct BetReceptionOptions {
    std::uint8_t doubleUpButtons = 0; // game-frame button 5 also locks while the exchange runs
    std::uint8_t busy = 0;            // a game or a screen of the title is in front
    std::uint32_t creditRateChoice = 0;
    // The title's attendant pay: code (2 over MAX MEDALS, 4 credit clear, 5 medal bank), credit in hundredths.
    std::function<void(std::uint32_t code, std::uint32_t creditHundredths)> payout;
};

// Once a frame while a title waits for a bet; true while a service takes the
// frame. State: 0 bet reception goes on, 1 no playable credit, 2 attendant pay.
bool updateBetReceptionServices(std::uint32_t& state, const BetReceptionOptions& options);
// Once a frame while a title waits for players; true while the medal bank takes the frame.
bool updateAdvertiseServices(bool busy);
void updateBankButton(bool busy);
void updateNetIcon();
// At a title's start: the setting window's rates and option rows, the credits
// per medal on the game frame, the game screen's pointer bindings.
void applyTitleSettings();
void applyCreditRateSetting();
void setBetButtonTexts(std::uint32_t bet);
void completeAttendantPay();

// Shortcuts on the current screen's game frame and bottom frame; each does
// nothing (or answers false) when its frame is missing.
void openBetRangeBalloon(std::uint32_t minBet, std::uint32_t maxBet);
void closeBalloon0();
void openInfoBalloons();  // the info balloon and the bank balloon
void closeInfoBalloons();
void hideInfoBalloons();
void closeBetRangeBalloon(); // balloon 1 and the bet range
bool isBalloon1Shown();
bool isBalloon0Shown();
void setBankSquareButtonOff();
void closeServicePanels();

} // namespace app
