// The double-up's money, once for every title: its stake and tries in the Common record, its meters, its try records.
#pragma once

#include <cstdint>

namespace app {

class BackupCommon;
class SlotLogic;
class BackupTitleLastGame;
class BackupTitleMeter;

// Where one title keeps its double-up. The four titles with a double-up store the same fields
// in the same order at their own offsets; the try record of a game entry is the same 24 bytes
// (double_up_try) everywhere.
struct DoubleUpLayout {
    // Common record: chosen pick (byte), stake (u32), half flag (byte), tries (u32), first
    // stake (u32), banked amount (u32), the stops and the previous stops (stopCount bytes each).
    std::uint32_t pick, stake, half, tries, firstStake, banked, stops, prevStops, stopCount;
    // Meter record (u64 each); bonusHits is kNoMeter for a title without a line bonus.
    std::uint32_t bet, win, betMedals, winMedals, played, triesMeter, wins, loses, bonusHits;
    // Where a game entry's try records start.
    std::uint32_t entryTries;
};
constexpr std::uint32_t kNoMeter = 0xFFFFFFFFu;

extern const DoubleUpLayout kZephyrDoubleUp;
extern const DoubleUpLayout kNocturneDoubleUp;
extern const DoubleUpLayout kMosaicDePicoDoubleUp;
extern const DoubleUpLayout kDecaPokerDoubleUp;

// A try as the double-up slot shows it: comparison (2 win, 1 push, 0 lose), the win's factor and
// the line bonus.
struct DoubleUpTry {
    std::uint32_t comparison = 0, factor = 0, lineBonus = 0;
};

// A try of a double-up slot: the dealer's card against the player's, the win's factor from the
// slot's multiplier rows, the double-up line's capped bonus on the stake.
DoubleUpTry slotDoubleUpTry(const SlotLogic& dup, std::uint32_t dealer, std::uint32_t player, std::uint32_t stake);

// The rule over one title's blocks (titleCommon: its Common record's bytes). Credits
// throughout; block 0's win field (value 13) is the game's win going in and the final win
// coming out.
class DoubleUpLedger {
public:
    DoubleUpLedger(const DoubleUpLayout& layout, BackupCommon& common, std::uint8_t* titleCommon,
                   BackupTitleMeter& meter, BackupTitleLastGame& lastGame)
        : l_(layout), common_(common), c_(titleCommon), meter_(meter), lastGame_(lastGame)
    {
    }

    // The game's win becomes the stake and the first stake; tries, banked amount, pick and half
    // flag start at 0.
    void begin();
    // A try starts: counted, its half flag kept, with HALF DOUBLE the stake's larger half banked
    // (a stake of 7 plays 3 and banks 4), and block 0's win field cleared.
    void startRound(bool half);
    // The try's drawn stops become current, the current ones previous.
    void storeStops(const std::uint8_t* stops);
    // The try settles: comparison 2 (win) pays factor x stake, 1 (push) gives the stake back, 0
    // loses it; the line bonus comes on top. The meters count the try, the new stake is stored
    // and the game entry's newest try record written.
    void settleRound(std::uint32_t comparison, std::uint32_t factor, std::uint32_t lineBonus);
    // The stake a try leaves (settleRound's rule): factor x stake for a win, the stake for a push,
    // nothing for a loss, the line bonus on top. The flow shows it before the try is settled.
    static std::uint32_t tryResult(std::uint32_t stake, std::uint32_t comparison, std::uint32_t factor,
                                   std::uint32_t lineBonus);
    void settleRound(const DoubleUpTry& t) { settleRound(t.comparison, t.factor, t.lineBonus); }
    std::uint32_t settledStake(const DoubleUpTry& t) const
    {
        return tryResult(stake(), t.comparison, t.factor, t.lineBonus);
    }
    // What the flow shows and branches on before the try is settled: the try's comparison and line
    // bonus, and the stake it leaves (amount).
    void outcome(const DoubleUpTry& t, std::uint32_t& comparison, std::uint32_t& lineBonus,
                 std::uint32_t& amount) const
    {
        comparison = t.comparison;
        lineBonus = t.lineBonus;
        amount = settledStake(t);
    }
    // At the game's end, after at least one try: the first stake as the double-up's bet, stake
    // plus banked amount as its win (both also in hundredths at block 0's rate), one double-up
    // played, and that win as block 0's win field.
    void recordMeters();

    std::uint32_t stake() const;
    std::uint32_t banked() const;
    std::uint32_t tries() const;

private:
    const DoubleUpLayout& l_;
    BackupCommon& common_;
    std::uint8_t* c_;
    BackupTitleMeter& meter_;
    BackupTitleLastGame& lastGame_;
};

} // namespace app
