// Backup block 0: credit, bet, the persistent error set, hand pay, stored card and I/O board state.
#pragma once

#include "cabinet/BackupMemory.h"

namespace app {

// Hundredths of a medal per credit by rate index, closed by 0.
extern const std::uint32_t CreditRateTable[9];

// Byte offsets of BackupCommonRecord (167 bytes, packed little-endian).
namespace common_offset {
constexpr std::uint32_t WriteTag = 0, ResumeModeId = 1, Lines = 5, Bet = 9, GameWin = 13, LastWin = 17,
                        Credit = 21, RateIndex = 25, ErrorSet = 29, HandPayCause = 61, HandPayAmount = 62,
                        HandPayBooked = 66, ExchangeCoins = 70, DateChange = 71, CardType = 72, AccountId = 73,
                        CardValue1 = 77, CardValue2 = 81, CardValue3 = 85, AccessCode = 87, CardIdentity = 103,
                        CardStored = 119, IoMedalCounterBase = 126, IoCoinCounterBase = 128,
                        IoPayoutFlags = 130, IoReplyTag = 132, IoCommands = 133, IoCommandCount = 153,
                        IoPulseErrorSumA = 157, IoPulseErrorSumB = 158, IoPreviousRemaining = 159,
                        IoCoinTotal = 161, IoPulseWindow = 163, IoPaidSinceClear = 165;
}

class BackupCommon : public BackupMemory {
public:
    static constexpr std::uint32_t kSize = 167;
    BackupCommon();

    void setDefault() override;
    // Zeroes bytes 1 to 71: resume id, bet, wins, credit, rate, error set, hand pay, coins, DATE CHANGE.
    virtual void clearPlayState();

    std::uint8_t getWriteTag() const { return work_[0]; }
    std::uint32_t getResumeModeId() const;
    void setResumeModeId(std::uint32_t id);

    std::uint32_t getCreditHundredths() const;
    void addCreditHundredths(std::uint32_t n);
    std::uint32_t getCreditMedals() const;
    void addMedals(std::uint32_t n);
    void subtractMedals(std::uint32_t n);
    std::uint32_t getCredits() const;
    std::uint32_t getCreditsAt(std::uint32_t rateIndex) const;
    void setCredits(std::uint32_t n);
    void addCredits(std::uint32_t n);
    void subtractCredits(std::uint32_t n);
    std::uint32_t creditsToHundredths(std::uint32_t n) const;
    std::uint32_t hundredthsToCredits(std::uint32_t v) const;
    static std::uint32_t toCredits(std::uint32_t rateIndex, std::uint32_t v);
    std::uint32_t getRate() const;
    std::uint32_t getRateIndex() const;
    void setRateIndex(std::uint32_t index);
    static void getDenomination(std::uint32_t rateIndex, std::uint32_t& medals, std::uint32_t& credits);

    std::uint32_t getLines() const;
    void setLines(std::uint32_t n);
    std::uint32_t getBet() const;
    void setBet(std::uint32_t n);
    std::uint32_t getValue13() const;
    void setValue13(std::uint32_t v);
    std::uint32_t getValue17() const;
    void setValue17(std::uint32_t v);
    std::uint32_t getTotalBet() const;
    void setMaxBet(std::uint32_t n) { maxBet_ = n; }
    std::uint32_t getMaxBet() const { return maxBet_; }
    // The title's MIN BET in credits, below which the credit alone no longer allows a game.
    void setMinBet(std::uint32_t n) { minBet_ = n; }
    std::uint32_t getMinBet() const { return minBet_; }
    void setMaxLines(std::uint32_t n) { maxLines_ = n; }
    void setBetMode(std::uint32_t mode) { betMode_ = mode; }
    std::uint32_t getMaxTotalBet() const;

    static constexpr std::uint32_t kMaxExchangeCoins = 255; // the waiting count's stored byte
    std::uint32_t getExchangeCoinCount() const { return work_[common_offset::ExchangeCoins]; }
    void setExchangeCoinCount(std::uint32_t n) { work_[common_offset::ExchangeCoins] = std::uint8_t(n); }
    void addExchangeCoins(std::uint32_t n);
    void subtractExchangeCoins(std::uint32_t n);
    bool isMedalBankInUse() const { return work_[common_offset::CardStored] != 0; }
    void setMedalBankInUse(bool on) { work_[common_offset::CardStored] = on ? 1 : 0; }

    // The five bytes of the persistent error set (bit i = error table row i).
    std::uint8_t* errorSet() { return work_ + common_offset::ErrorSet; }

    std::uint32_t rateCount() const { return rateCount_; }

private:
    void setCreditHundredths(std::uint32_t v);

    const std::uint32_t* rates_ = CreditRateTable;
    std::uint32_t rateCount_ = 0;
    std::uint32_t maxBet_ = 0;
    std::uint32_t minBet_ = 1; // until a title's loading mode sets its own
    std::uint32_t maxLines_ = 0;
    std::uint32_t betMode_ = 0;
};

} // namespace app
