// The five titles' backup blocks: record layouts, defaults, setting choices and the operations every title shares.
#pragma once

#include <cstdint>

#include "cabinet/BackupMemory.h"

namespace app {

class BackupCommon;

// Title ids as the selected-title byte of block 1 stores them; the block family of title t
// starts at block 4 + 5t.
enum TitleId : std::uint32_t { TitleZPR = 0, TitleNCT = 1, TitleMSC = 2, TitleRGN = 3, TitleDCP = 4, TitleCount = 5 };

// One field of a packed record: count elements of width bytes each from offset.
struct RecordField {
    const char* name;
    std::uint32_t offset;
    std::uint32_t width;
    std::uint32_t count;
};
struct RecordLayout {
    const char* name;
    const RecordField* fields;
    std::uint32_t fieldCount;
    std::uint32_t size;
};

// ---- Records shared by every title ---------------------------------------------------------

// TitleSettingRecord: six choice indexes.
namespace setting_offset {
constexpr std::uint32_t PayoutRatio = 0, MaxBet = 1, MinBet = 2, DoubleUp = 3, TryLimit = 4, CreditRate = 5;
}

// The head of every title's Meter record (bytes 0 to 819); h = hundredths of a medal.
namespace meter_offset {
constexpr std::uint32_t BetCredits = 0, WinCredits = 8, TotalBet = 16, TotalWin = 24, MedalIn = 32, MedalOut = 40,
                        AttendantOutMedals = 48, AttendantOutTimes = 56, PlayedGames = 64, WonGames = 72,
                        OperationSeconds = 80, CreditSeconds = 88, CoinIn = 96, ServiceCoinIn = 100,
                        CoinToMedal = 104, MedalBankIn = 108, MedalBankOut = 116, MedalBankInTimes = 124,
                        MedalBankOutTimes = 128, DailyLog = 132, TitleMeters = 820;
}
// The daily log inside the meter record (offsets from meter_offset::DailyLog).
namespace daily_log {
constexpr std::uint32_t LastUpdate = 0, ValidDays0 = 8, ValidDays1 = 12, Days = 16;
constexpr std::uint32_t kDays = 14, kDaySize = 24, kLogs = 2, kSize = 688;
// Fields of one day record.
constexpr std::uint32_t Stamp = 0, Bet = 8, Win = 12, OperationSeconds = 16, CreditSeconds = 20;
constexpr std::uint32_t dayOffset(std::uint32_t log, std::uint32_t day) { return Days + 48 * day + 24 * log; }
constexpr std::int64_t kLog0Shift = 4 * 3600; // log 0's days begin at 04:00
}

// Hand-pay entry of every LastGame block: 8 bytes time, 4 bytes medals, 1 byte cause.
namespace attendant_pay {
constexpr std::uint32_t Time = 0, Medals = 8, Cause = 12, kSize = 13, kEntries = 10;
enum Cause : std::uint8_t { MaxPayMedal = 1, MaxMedals = 2, HopperSize = 3, CreditClear = 4, MedalBankDepositFail = 5 };
}

// Double-up try record of the three slot titles' game entries (24 bytes).
namespace double_up_try {
constexpr std::uint32_t TryNumber = 0, Stake = 2, Result = 6, LineBonus = 10, Banked = 14, HalfFlag = 18,
                        Pick = 19, Stops = 20, kSize = 24, kRecords = 8;
}

// percent = numerator x 100 / denominator cut (not rounded) to `digits` decimals, returned
// scaled by 10^digits: 87 of 2000 with two digits is 435 (4.35 %). Integer arithmetic, so
// the cut never falls one unit short as a binary fraction does; 0 for a zero denominator.
std::uint64_t truncatedPercent(std::uint64_t numerator, std::uint64_t denominator, unsigned digits);

// Calendar day number (days since 1970-01-01) of a local time in seconds.
std::int64_t localDayNumber(std::int64_t seconds);

// ---- Block classes shared by the titles ----------------------------------------------------

// Common blocks without title defaults: all zero by default.
class BackupTitleZeroed : public BackupMemory {
public:
    explicit BackupTitleZeroed(std::uint32_t size) : BackupMemory(size) {}
    void setDefault() override { clear(); }
};

// The choice lists of one title's six setting bytes.
struct TitleSettingChoices {
    const float* payoutPercents;
    std::uint32_t payoutCount;
    std::uint32_t maxBet;      // MAX BET CREDITS (one choice)
    std::uint32_t minBet;      // MIN BET CREDITS (one choice)
    const std::uint32_t* tryLimits; // DOUBLE UP TRY LIMIT CREDITS
    std::uint32_t tryLimitCount;
    const std::uint8_t (*creditRates)[8]; // per CREDIT RATE choice, a flag per rate index 0..7
    const char* const* creditRateTexts;
    std::uint32_t creditRateCount;
    // The setting page's texts of the payout and try-limit choices (test-menu texts, where a
    // doubled percent sign prints as one).
    const char* const* payoutTexts;
    const char* const* tryLimitTexts;
};
// DOUBLE UP GAME's two choices.
constexpr const char* kDoubleUpTexts[2] = {"OFF", "ON"};

// The six TitleSettingRecord bytes: payout ratio, max bet, min bet, double-up on,
// double-up try limit and credit rate choices.
class BackupTitleSetting : public BackupMemory {
public:
    static constexpr std::uint32_t kSize = 6;
    BackupTitleSetting(const std::uint8_t (&defaults)[kSize], const TitleSettingChoices& choices);
    void setDefault() override;

    std::uint32_t getPayoutRatioIndex() const { return work_[setting_offset::PayoutRatio]; }
    bool isDoubleUpOn() const { return work_[setting_offset::DoubleUp] != 0; }
    std::uint32_t getCreditRateIndex() const { return work_[setting_offset::CreditRate]; }
    // The percentage of the payout choice. A stored choice outside the title's list reads as
    // the default choice, so a damaged byte never indexes past a value table.
    float getPayoutRatioPercent() const;
    std::uint32_t getMaxBet() const { return choices_.maxBet; }
    std::uint32_t getMinBet() const { return choices_.minBet; }
    // A choice outside the list reads as the default choice (0 for a title without the list).
    std::uint32_t getDoubleUpTryLimit() const;
    // Whether the stored CREDIT RATE choice allows rate index r, and the first it allows
    // (-1 when the choice is outside the list or allows none).
    bool isRateAllowed(std::uint32_t rateIndex) const;
    int firstAllowedRateIndex() const;
    const TitleSettingChoices& choices() const { return choices_; }

protected:
    // The stored choice of byte `offset`, or its default when it is `count` or more.
    std::uint32_t choiceOrDefault(std::uint32_t offset, std::uint32_t count) const;

private:
    std::uint8_t defaults_[kSize];
    TitleSettingChoices choices_;
};

// Every title's Meter block: the shared head, then the title's own meters from byte 820.
class BackupTitleMeter : public BackupTitleZeroed {
public:
    explicit BackupTitleMeter(std::uint32_t size) : BackupTitleZeroed(size) {}

    std::uint64_t get64(std::uint32_t offset) const;
    void add64(std::uint32_t offset, std::uint64_t value);
    // TOTAL WIN x 100 / TOTAL BET (0.0 with no bet), and seconds with credit x 100 / seconds of operation.
    double getTotalPayoutRatio() const;
    double getPlayedRatio() const;
    // The same cut to two decimals, scaled by 100, in integers (what the pages print).
    std::uint64_t getTotalPayoutRatioHundredths() const;
    std::uint64_t getPlayedRatioHundredths() const;

    // Moves each log on to a new day when `now` (local seconds) falls on another day than the
    // last update, then stamps the update time.
    void rotateDailyLog(std::int64_t now);
    // Adds to today's record of both logs (hundredths of a medal, and seconds).
    void addDaily(std::uint32_t bet, std::uint32_t win, std::uint32_t operationSeconds = 0,
                  std::uint32_t creditSeconds = 0);
    std::uint32_t validDays(std::uint32_t log) const;
    const std::uint8_t* day(std::uint32_t log, std::uint32_t d) const;
};

// Every title's LastGame block: the current entry, ten stored games, ten hand-pay entries.
class BackupTitleLastGame : public BackupTitleZeroed {
public:
    // doubleUpOffset: where the eight double-up try records start inside an entry (0: none).
    BackupTitleLastGame(std::uint32_t entrySize, std::uint32_t doubleUpOffset);

    std::uint32_t entrySize() const { return entrySize_; }
    // Entry 0 is the current game, 1 to 10 the stored games, newest first.
    std::uint8_t* entry(std::uint32_t i) { return work_ + entrySize_ * i; }
    const std::uint8_t* entry(std::uint32_t i) const { return work_ + entrySize_ * i; }
    std::uint8_t* attendantPay(std::uint32_t i) { return work_ + 11 * entrySize_ + attendant_pay::kSize * i; }
    const std::uint8_t* attendantPay(std::uint32_t i) const
    {
        return work_ + 11 * entrySize_ + attendant_pay::kSize * i;
    }

    // Stored games move down one place (the oldest is lost) and stored entry 1 is cleared.
    void pushLastGame();
    // Hand-pay entries move down one place; the newest becomes (now, medals, cause).
    void pushAttendantPay(std::uint8_t cause, std::uint32_t medals, std::int64_t now);
    void pushAttendantPay(std::uint8_t cause, std::uint32_t medals);
    // The current entry's try records move down one place; record 0 is cleared.
    void pushDoubleUpTry() { pushDoubleUpTryOf(work_); }
    void pushDoubleUpTryOf(std::uint8_t* gameEntry);

private:
    std::uint32_t entrySize_;
    std::uint32_t doubleUpOffset_;
};

class BackupSysMeter;

// The family's end-of-game booking shared by the titles: bet and win on the meter head in
// credits and hundredths, played and won games, today's daily-log records, the two game
// counters of the system meter block, the win credited unless it goes to an attendant pay,
// and title value 17 set to the win.
void bookTitleGame(BackupTitleMeter& meter, BackupCommon& common, BackupSysMeter* sysMeter, std::uint32_t bet,
                   std::uint32_t win, bool attendantPay, std::int64_t now);
// The 28-byte tail of a last-game record: win (value 13), value 17, the pending hand-pay
// amount, credit in hundredths, the time and the credit-rate index.
void writeLastGameTail(std::uint8_t* tail, const BackupCommon& common, std::int64_t now);

// The family's hand-pay booking (amount in hundredths of a medal): ATTENDANT OUT TIMES and
// MEDALS; for causes 1..5 the pending cause and amount in block 0 (cause 4 cut to whole medals)
// and a new entry of the last-attendant-pay list; for causes 2..5 the credit then goes to 0,
// but for cause 4 the sub-medal rest of the amount stays in it. Every title books through this.
void recordTitleAttendantPay(BackupTitleMeter& meter, BackupTitleLastGame& lastGame, BackupCommon& common,
                             std::uint8_t cause, std::uint32_t amount, std::int64_t now);

// Clears the title's Meter and LastGame blocks; Common and Setting stay.
void clearTitleMeters(BackupMemory& meter, BackupMemory& lastGame);

// Resets block 0's play state for the title (keeping record byte 71) and sets its bet mode,
// maximum bet per line, maximum line count, line count and bet per line.
void resetCommonForTitle(BackupCommon& common, TitleId title);

// The Reserved block's fill size: the rest of the title's 24,576-byte area after the other
// four blocks' doubled slots, halved, less the block header.
std::uint32_t reservedFillSize(std::uint32_t common, std::uint32_t meter, std::uint32_t lastGame,
                               std::uint32_t setting);

// ---- Zephyr (blocks 4 to 8) ----------------------------------------------------------------

namespace zpr_common {
constexpr std::uint32_t Pools = 0, BonusAwards = 160, MainStops = 180, MiniStops = 185, DupPick = 200,
                        DupStake = 201, DupHalf = 205, DupTries = 206, DupFirstStake = 210, DupBanked = 214,
                        DupStops = 218, DupPrevStops = 222, kSize = 226;
constexpr std::uint32_t kPools = 5, kRateRows = 8;
}
namespace zpr_meter {
constexpr std::uint32_t MainBet = 820, MainLineWin = 828, MainBetMedals = 836, MainLineWinMedals = 844,
                        MainPlayed = 852, FeatureTimes = 860, BonusTimes = 868, BonusWin = 908,
                        BonusWinMedals = 948, DupBet = 988, DupWin = 996, DupBetMedals = 1004, DupWinMedals = 1012,
                        DupPlayed = 1020, DupTries = 1028, DupWins = 1036, DupLoses = 1044, DupBonusHits = 1052,
                        kSize = 1060;
}
namespace zpr_entry {
constexpr std::uint32_t GameNumber = 0, GameNumber2 = 8, LineCount = 16, BetPerLine = 17, BonusAwards = 18,
                        Stops = 38, DoubleUp = 58, Win = 250, LastWin = 254, HandPayPending = 258,
                        CreditAfter = 262, Time = 266, RateIndex = 274, kSize = 278;
}

class BackupZPR_Common : public BackupMemory {
public:
    static constexpr std::uint32_t kSize = zpr_common::kSize;
    static constexpr std::uint32_t kPoolSeeds[5] = {1000, 5000, 10000, 50000, 100000}; // credits
    static constexpr std::uint32_t kPoolCap = 200000;                                  // credits
    static constexpr std::uint32_t kPoolFeed[5] = {8, 4, 3, 2, 1}; // thousandths of a credit per credit bet
    BackupZPR_Common() : BackupMemory(kSize) {}
    void setDefault() override; // every progressive pool at its seed

    // Pool i of credit-rate row r, in thousandths of a credit; 0 (or nothing) out of range.
    std::uint32_t getPool(std::uint32_t i, std::uint32_t rateIndex) const;
    std::uint32_t getPoolCredits(std::uint32_t i, std::uint32_t rateIndex) const;
    void setPool(std::uint32_t i, std::uint32_t rateIndex, std::uint32_t value);
    void addPool(std::uint32_t i, std::uint32_t rateIndex, std::uint32_t amount);
    static std::uint32_t getPoolSeed(std::uint32_t i);
    // value x 10^n / 1000: with n = 2 a pool in hundredths of a credit.
    static std::uint64_t scalePoolValue(std::uint32_t value, unsigned n);

    std::uint8_t mainStop(std::uint32_t reel) const { return work_[zpr_common::MainStops + reel]; }
    std::uint8_t miniStop(std::uint32_t mini, std::uint32_t reel) const
    {
        return work_[zpr_common::MiniStops + 3 * mini + reel];
    }
};
class BackupZPR_Meter : public BackupTitleMeter {
public:
    BackupZPR_Meter() : BackupTitleMeter(zpr_meter::kSize) {}
    // Main-game line win plus the five bonus reels' wins.
    std::uint64_t getMainGameWinCredits() const;
    std::uint64_t getMainGameWinMedals() const;
};
class BackupZPR_LastGame : public BackupTitleLastGame {
public:
    static constexpr std::uint32_t kSize = 3188;
    BackupZPR_LastGame() : BackupTitleLastGame(zpr_entry::kSize, zpr_entry::DoubleUp) {}
};
class BackupZPR_Setting : public BackupTitleSetting { public: BackupZPR_Setting(); };
class BackupZPR_Reserved : public BackupSysReserved {};

// ---- Nocturne (blocks 9 to 13) -------------------------------------------------------------

namespace nct_common {
constexpr std::uint32_t MainStops = 0, DupPick = 5, DupStake = 6, DupHalf = 10, DupTurns = 11, DupFirstStake = 15,
                        DupKept = 19, DupStops = 23, DupPrevStops = 27, ExtraCard = 31, BonusKinds = 32,
                        BonusIndex = 35, DoorsUsed = 36, ShotgunPick = 39, ShotgunTotal = 40, ShotgunTables = 42,
                        ShotgunEntries = 45, ShotgunExtra = 48, MachinegunTotal = 51, MachinegunMask = 53,
                        MachinegunDigits = 54, MachinegunExtra = 57, MachinegunUnlock = 60, BaletteTotal = 61,
                        BaletteMask = 63, BaletteEntries = 65, BaletteExtraTarget = 77, kSize = 78;
}
namespace nct_meter {
constexpr std::uint32_t MainBet = 820, MainWin = 828, MainBetMedals = 836, MainWinMedals = 844, MainGames = 852,
                        Bonuses = 860, BonusPaid = 868, BonusAward = 892, BonusAwardMedals = 916, DupBet = 940,
                        DupWin = 948, DupBetMedals = 956, DupWinMedals = 964, DupGames = 972, DupTurns = 980,
                        DupWins = 988, DupLoses = 996, DupLineBonuses = 1004, kSize = 1012;
}
namespace nct_entry {
constexpr std::uint32_t GameNumber = 0, GameNumber2 = 8, BetLevel = 16, BetPerUnit = 17, ShotgunAward = 18,
                        MachinegunAward = 22, BaletteAward = 26, MainStops = 30, DoubleUp = 35, Win = 227,
                        LastWin = 231, HandPayAmount = 235, CreditAfter = 239, Time = 243, RateIndex = 251,
                        kSize = 255;
}

class BackupNCT_Common : public BackupTitleZeroed {
public:
    BackupNCT_Common() : BackupTitleZeroed(nct_common::kSize) {}
    std::uint8_t mainStop(std::uint32_t reel) const { return work_[nct_common::MainStops + reel]; }
};
class BackupNCT_Meter : public BackupTitleMeter {
public:
    BackupNCT_Meter() : BackupTitleMeter(nct_meter::kSize) {}
    // Main-game win plus the three bonus awards.
    std::uint64_t totalWinCredits() const;
    std::uint64_t totalWinHundredths() const;
};
class BackupNCT_LastGame : public BackupTitleLastGame {
public:
    static constexpr std::uint32_t kSize = 2935;
    BackupNCT_LastGame() : BackupTitleLastGame(nct_entry::kSize, nct_entry::DoubleUp) {}
    void addAttendantPayEntry(std::uint8_t cause, std::uint32_t medals) { pushAttendantPay(cause, medals); }
    void shiftGameHistory() { pushLastGame(); }
    void shiftDoubleUpTurns(std::uint8_t* gameRecord) { pushDoubleUpTryOf(gameRecord); }
};
class BackupNCT_Setting : public BackupTitleSetting { public: BackupNCT_Setting(); };
class BackupNCT_Reserved : public BackupSysReserved {};

// ---- MosaicDePico (blocks 14 to 18) --------------------------------------------------------

namespace msc_common {
constexpr std::uint32_t MainWin = 0, FreeSpins = 4, GeneratorIndex = 5, GeneratorWords = 9, DupPick = 77,
                        DupStake = 78, DupHalf = 82, DupRounds = 83, DupFirstStake = 87, DupKept = 91,
                        DupStops = 95, DupPrevStops = 99, kSize = 103;
}
namespace msc_meter {
constexpr std::uint32_t TotalBet = 820, MainWin = 828, TotalBetMedals = 836, MainWinMedals = 844, Games = 852,
                        FeatureGames = 860, FeatureWin = 868, FeatureWinMedals = 876, MainLineWinMedals = 884,
                        MainAnyWinMedals = 892, LinkedSpins = 900, LinkedLineWin = 956, LinkedAnyWin = 1012,
                        DupBet = 1068, DupWin = 1076, DupBetMedals = 1084, DupWinMedals = 1092, DupGames = 1100,
                        DupRounds = 1108, DupWins = 1116, DupLoses = 1124, DupBonusHits = 1132, kSize = 1140;
}
namespace msc_entry {
constexpr std::uint32_t GameNumber = 0, GameNumber2 = 8, Bet = 16, GeneratorIndex = 18, GeneratorWords = 22,
                        DoubleUp = 90, Win = 282, PlayValue = 286, HandPayAmount = 290, CreditAfter = 294,
                        Time = 298, RateIndex = 306, kSize = 310;
}

class BackupMSC_Common : public BackupTitleZeroed {
public:
    BackupMSC_Common() : BackupTitleZeroed(msc_common::kSize) {}
    // The main generator's 18 state words (index, then 17 words), as the generator gives them.
    void storeGeneratorState(const std::uint32_t* words);
    void loadGeneratorState(std::uint32_t* words) const;
};
class BackupMSC_Meter : public BackupTitleMeter {
public:
    BackupMSC_Meter() : BackupTitleMeter(msc_meter::kSize) {}
    // Main-game win plus the feature win.
    std::uint64_t gameWinCredits() const;
    std::uint64_t gameWinHundredths() const;
};
class BackupMSC_LastGame : public BackupTitleLastGame {
public:
    static constexpr std::uint32_t kSize = 3540;
    BackupMSC_LastGame() : BackupTitleLastGame(msc_entry::kSize, msc_entry::DoubleUp) {}
    void pushDoubleUpRound() { pushDoubleUpTry(); }
};
class BackupMSC_Setting : public BackupTitleSetting { public: BackupMSC_Setting(); };
class BackupMSC_Reserved : public BackupSysReserved {};

// ---- Regent (blocks 19 to 23) --------------------------------------------------------------

namespace rgn_common {
constexpr std::uint32_t PlaySpeed = 0, Level = 1, JokerCount = 2, StartSeat = 3, HandScore = 4, HandClass = 8,
                        OddsClass = 9, GapClass = 10, CombinedClass = 11, JokerChance = 12, JokerWon = 13,
                        Reserved14 = 14, RankLevels = 21, Reserved31 = 31, RankCounts = 33, Reserved73 = 73, Scenario = 77,
                        Reserved167 = 167, kSize = 187;
constexpr std::uint32_t kRanks = 10, kMaxLevel = 30;
}
// The 90-byte scenario record (in the common block and in each last-game record).
namespace rgn_scenario {
constexpr std::uint32_t Level = 0, JokerCount = 1, FirstSeat = 2, Deal = 3, Given = 23, Received = 24,
                        MoveCount = 25, Moves = 26, kSize = 90, kDealBytes = 20, kMoveBytes = 64;
}
namespace rgn_meter {
constexpr std::uint32_t SumBet = 820, SumWin = 828, SumBetMedals = 836, SumWinMedals = 844, NormalPlayed = 852,
                        NormalWin = 860, RegalPlayed = 868, RegalWin = 876, JokerPlayed = 884, JokerWin = 892,
                        StreakWins = 900, StreakWinSums = 1140, ClassDeals = 1380, kSize = 1444;
// Entries of level L = 1..30.
constexpr std::uint32_t streakWins(std::uint32_t level) { return 892 + 8 * level; }
constexpr std::uint32_t streakWinSum(std::uint32_t level) { return 1132 + 8 * level; }
}
namespace rgn_entry {
constexpr std::uint32_t GameNumber = 0, GameNumber2 = 8, Bet = 16, Win = 18, Scenario = 22, Reserved = 112,
                        TailWin = 280, LastWin = 284, HandPayAmount = 288, CreditAfter = 292, Time = 296,
                        RateIndex = 304, kSize = 308;
}

class BackupRGN_Common : public BackupMemory {
public:
    static constexpr std::uint32_t kSize = rgn_common::kSize;
    BackupRGN_Common() : BackupMemory(kSize) {}
    void setDefault() override; // play speed 1, ranking levels 15 down to 6 with counts 0

    std::uint8_t* scenario() { return work_ + rgn_common::Scenario; }
    std::uint8_t rankLevel(std::uint32_t i) const { return i < rgn_common::kRanks ? work_[rgn_common::RankLevels + i] : 0; }
    std::uint32_t rankCount(std::uint32_t i) const;
    // 1..10: the first ranking entry that the level reaches; 0 when it reaches none.
    std::uint32_t rankOfLevel(std::uint32_t level) const;
    // Inserts the level (above 30 counts as 30) into the descending ranking, or counts it at an equal entry.
    void recordRankingLevel(std::uint32_t level);
};
class BackupRGN_Meter : public BackupTitleMeter {
public:
    BackupRGN_Meter() : BackupTitleMeter(rgn_meter::kSize) {}
    // Win ratios in percent, 0.0 when nothing was played.
    double getNormalWinRatio() const;
    double getRegalWinRatio() const;
    double getJokerChanceWinRatio() const;
    std::uint32_t classDeals(std::uint32_t c) const;
    void addClassDeal(std::uint32_t c);
};
class BackupRGN_LastGame : public BackupTitleLastGame {
public:
    static constexpr std::uint32_t kSize = 3518;
    BackupRGN_LastGame() : BackupTitleLastGame(rgn_entry::kSize, 0) {}
};
class BackupRGN_Setting : public BackupTitleSetting {
public:
    BackupRGN_Setting();
    // MIN BET CREDITS: choice 0 five credits, choice 1 ten; another stored choice reads as the default.
    std::uint32_t getMinBetCredits() const;
};
class BackupRGN_Reserved : public BackupSysReserved {};

// ---- Deca poker (blocks 24 to 28) ----------------------------------------------------------

namespace dcp_common {
constexpr std::uint32_t Schedule = 0, DwState = 1, BpState = 2, DwFirst = 3, DwHolds = 7, DwReserved = 8,
                        DwFinals = 11, BpFirst = 51, BpHolds = 55, BpReserved = 56, BpFinals = 59, Win = 99,
                        DealSpeed = 103, DwQueues = 104, BpQueues = 604, DupChosen = 1104, DupStake = 1105,
                        DupHalf = 1109, DupTries = 1110, DupEntryWin = 1114, DupKept = 1118, DupDeal = 1122,
                        DupPrevDeal = 1126, kSize = 1130;
// One schedule's stored hands (first deal, holds, three reserved bytes, ten final hands), and
// where schedule s's fields start.
constexpr std::uint32_t kHandsBytes = 48, kQueueDeals = 125;
constexpr std::uint32_t first(std::uint32_t s) { return s == 0 ? DwFirst : BpFirst; }
constexpr std::uint32_t state(std::uint32_t s) { return s == 0 ? DwState : BpState; }
constexpr std::uint32_t queues(std::uint32_t s) { return s == 0 ? DwQueues : BpQueues; }
}
namespace dcp_meter {
constexpr std::uint32_t DwBet = 820, DwWin = 828, DwBetMedals = 836, DwWinMedals = 844, DwGames = 852, BpBet = 860,
                        BpWin = 868, BpBetMedals = 876, BpWinMedals = 884, BpGames = 892, DupBet = 900, DupWin = 908,
                        DupBetMedals = 916, DupWinMedals = 924, DupPlayed = 932, DupTries = 940, DupWins = 948,
                        DupLoses = 956, kSize = 964;
constexpr std::uint32_t schedule(std::uint32_t s) { return s == 0 ? DwBet : BpBet; }
}
namespace dcp_entry {
constexpr std::uint32_t GameNumber = 0, GameNumber2 = 8, Hands = 16, BetPerHand = 17, Zero = 18, Schedule = 19,
                        Cards = 20, DoubleUp = 68, Win = 260, LastWin = 264, HandPayAmount = 268, CreditAfter = 272,
                        Time = 276, RateIndex = 284, kSize = 288;
}
// Double-up try record of Deca poker's game entries (24 bytes).
namespace dcp_double_up_try {
constexpr std::uint32_t TryNumber = 0, Stake = 2, Result = 6, Zero = 10, Kept = 14, HalfFlag = 18, Chosen = 19,
                        Deal = 20, kSize = 24, kRecords = 8;
}

class BackupDCP_Common : public BackupTitleZeroed {
public:
    static constexpr std::uint32_t kSize = dcp_common::kSize;
    BackupDCP_Common() : BackupTitleZeroed(kSize) {}
};
class BackupDCP_Meter : public BackupTitleMeter { public: BackupDCP_Meter() : BackupTitleMeter(dcp_meter::kSize) {} };
class BackupDCP_LastGame : public BackupTitleLastGame {
public:
    static constexpr std::uint32_t kSize = 3298;
    BackupDCP_LastGame() : BackupTitleLastGame(dcp_entry::kSize, dcp_entry::DoubleUp) {}
};
class BackupDCP_Setting : public BackupTitleSetting { public: BackupDCP_Setting(); };
class BackupDCP_Reserved : public BackupSysReserved {};

// ---- Offset tables of the titles' records --------------------------------------------------

// Every field of every record, in order; the tests hold them against an outside reader.
const RecordLayout* slotTitleRecordLayouts(std::uint32_t& count);
const RecordLayout* cardTitleRecordLayouts(std::uint32_t& count);

} // namespace app
