// The per-frame coin, medal and credit routine and the cabinet's credit operations beside it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace app {

class BackupUserAppli;
class CabinetPort;
class ErrorManager;
class StartupChecks;
class SystemFlags;

// Byte offsets of the fields of a title meter record that the routine books.
namespace title_meter {
constexpr std::uint32_t TotalBet = 16, TotalWin = 24, MedalIn = 32, MedalOut = 40, AttendantOutMedals = 48,
                        AttendantOutTimes = 56, PlayedGames = 64, OperatingSeconds = 80, PlayableSeconds = 88,
                        CoinIn = 96, ServiceCoinIn = 100, CoinToMedal = 104;
}

// Logical inputs the routine reads or injects.
namespace coin_input {
constexpr std::int32_t Payout = 0, Start = 6, ServiceTestMode = 43, ServiceCoin = 44, ServiceCreditClear = 45,
                       TestInPayout = 46, ResetKey = 153, MainDoor = 154, MainDoorClosed = 155, BellyBox = 156,
                       BellyBoxClosed = 157, SelectorPanel = 158, SelectorPanelClosed = 159, CreditClear = 160,
                       Test = 161, Service = 162;
}

struct CoinMedalConfig {
    BackupUserAppli* backup = nullptr; // required, blocks restored
    ErrorManager* errors = nullptr;    // may be null
    SystemFlags* flags = nullptr;      // required
    CabinetPort* port = nullptr;       // required
    std::function<std::int64_t()> now; // local seconds since 1970; null: the system clock
    // One round of the coin-exchange bonus reel; the line-0 win at bet 1 (1, 2 or 3). Null: 1.
    std::function<std::uint32_t()> playBonusRound;
};

class CoinMedalRoutine {
public:
    static constexpr std::uint32_t kStartDelay = 10, kFreePlayCountdown = 90, kServiceMenuHold = 90;
    static constexpr std::uint32_t kMaxExchangePass = 9; // coins one exchange takes

    explicit CoinMedalRoutine(CoinMedalConfig config);
    ~CoinMedalRoutine();

    // Once per frame, after the device registry's update.
    void process();

    // The selected title (block 1), 0 for a value above 4.
    std::uint32_t title() const;
    std::uint8_t* titleMeter() const;
    bool isBelowHalfMaxMedals() const;
    bool isAboveMaxMedals() const;
    bool exceedsCreditLimit(std::uint32_t credits) const;
    void updateSelectorLockouts();
    bool hasPlayableCredit() const;
    bool isPayoutAvailable() const;
    // Up to nine waiting coins into medals, times the bonus reel's win; returns the medals credited.
    std::uint32_t exchangeCoins();
    void applyCreditRateSetting();
    // At a title's start: the current rate stays while the title's setting allows it (a resumed
    // game settles at the rate it was bet at), else the setting is applied.
    void keepAllowedRate();
    void completeAttendantPay();
    void clearTitleMeters();
    // Block 0's play state for a new start (DATE CHANGE kept) and the meter clear time.
    void resetPlayState();
    // Block 1's cabinet settings and the title's Setting block back to their defaults.
    void resetSettingsToDefault();
    void resetMedalBankTimeout();
    // Bet reception's button texts: three blanks, "BET n" (n at most 9999), "MAX BET ".
    void setBetButtonTexts(std::uint32_t bet);
    void updateBankButton(bool busy);
    void updateNetIcon();
    // One step a frame of the start-up check list (the titles' loading modes call it); true when done.
    bool runStartupChecks();

    // The first allowed rate index of a title's CREDIT RATE SETTING choice; -1 when none.
    static std::int32_t firstAllowedRate(std::uint32_t title, std::uint32_t choice);
    static bool isRateAllowed(std::uint32_t title, std::uint32_t choice, std::uint32_t rateIndex);
    static const char* titleModeName(std::uint32_t title, std::uint32_t which); // 0 Payout .. 3 AttendantPay

    std::uint32_t startDelay() const { return startDelay_; }
    CabinetPort* port() const { return c_.port; }
    BackupUserAppli* backup() const { return c_.backup; }

    // The routine of the running program (null before start-up made it).
    static CoinMedalRoutine* instance();
    static void setInstance(CoinMedalRoutine* routine);

private:
    std::int64_t now() const;
    bool isMode(std::uint32_t which) const;
    void takeMoney(std::uint8_t* meter);
    void countSeconds(std::uint8_t* meter, std::uint8_t* area);
    void freePlay();
    void requestOverlays();
    void handleTest();
    void recordDoors();
    void serviceMenu();
    void stopDisplay();

    CoinMedalConfig c_;
    std::unique_ptr<StartupChecks> checks_;
    std::uint32_t startDelay_ = kStartDelay;
    std::uint32_t freePlayCountdown_ = kFreePlayCountdown;
    std::uint32_t resetHold_ = 0;
    bool firstCall_ = true;
    std::int64_t previousTime_ = 0;
};

// The program's routine, once a frame (does nothing before start-up made one).
void ProcessCoinMedal();

} // namespace app
