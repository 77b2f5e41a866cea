// The double-up ledger with every title's layout: the bytes it leaves in Common, Meter and LastGame.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "cabinet/BackupCommon.h"
#include "cabinet/TitleBackupBlocks.h"
#include "cabinet/TitleDoubleUpLedger.h"

namespace {

std::uint32_t u32(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }
std::uint64_t u64(const std::uint8_t* p) { return u32(p) | std::uint64_t(u32(p + 4)) << 32; }

// The offsets as the titles' record tables give them, written out here apart from the layouts.
struct Title {
    const char* name;
    const app::DoubleUpLayout& layout;
    std::uint32_t commonSize, pick, stake, half, tries, first, banked, stops, prevStops;
    std::uint32_t meterSize, bet, win, betMedals, winMedals, played, triesMeter, wins, loses, bonusHits;
    std::uint32_t entrySize, entryTries;
};
const Title kTitles[] = {
    {"Zephyr", app::kZephyrDoubleUp, 226, 200, 201, 205, 206, 210, 214, 218, 222, 1060, 988, 996, 1004, 1012, 1020,
     1028, 1036, 1044, 1052, 278, 58},
    {"Nocturne", app::kNocturneDoubleUp, 78, 5, 6, 10, 11, 15, 19, 23, 27, 1012, 940, 948, 956, 964, 972, 980, 988,
     996, 1004, 255, 35},
    {"MosaicDePico", app::kMosaicDePicoDoubleUp, 103, 77, 78, 82, 83, 87, 91, 95, 99, 1140, 1068, 1076, 1084, 1092,
     1100, 1108, 1116, 1124, 1132, 310, 90},
    {"Deca poker", app::kDecaPokerDoubleUp, 1130, 1104, 1105, 1109, 1110, 1114, 1118, 1122, 1126, 964, 900, 908, 916,
     924, 932, 940, 948, 956, 0, 288, 68},
};

struct Blocks {
    app::BackupCommon common;
    std::vector<std::uint8_t> title;
    app::BackupTitleMeter meter;
    app::BackupTitleLastGame lastGame;
    app::DoubleUpLedger ledger;
    explicit Blocks(const Title& t)
        : title(t.commonSize), meter(t.meterSize), lastGame(t.entrySize, t.entryTries),
          ledger(t.layout, common, title.data(), meter, lastGame)
    {
        common.setDefault();
        meter.setDefault();
        lastGame.setDefault();
    }
};

TEST(TitleDoubleUpLedger, HalfDoubleWinAndLossBookTheSameRuleAtEveryTitlesOffsets)
{
    for (const Title& t : kTitles) {
        SCOPED_TRACE(t.name);
        Blocks b(t);
        const std::uint8_t* c = b.title.data();
        const std::uint8_t* m = b.meter.data();
        b.common.setValue13(7);
        b.ledger.begin();
        EXPECT_EQ(u32(c + t.stake), 7u);
        EXPECT_EQ(u32(c + t.first), 7u);

        // HALF DOUBLE on 7: 3 played, 4 banked; the win field is cleared for the try.
        b.ledger.startRound(true);
        const std::uint8_t stops[4] = {9, 8, 7, 6};
        b.ledger.storeStops(stops);
        b.title[t.pick] = 2;
        EXPECT_EQ(u32(c + t.stake), 3u);
        EXPECT_EQ(u32(c + t.banked), 4u);
        EXPECT_EQ(u32(c + t.tries), 1u);
        EXPECT_EQ(c[t.half], 1);
        EXPECT_EQ(b.common.getValue13(), 0u);
        EXPECT_EQ(c[t.stops + 2], 7);

        // A win at factor 2 with a line bonus of 5: 3 x 2 + 5.
        const std::uint32_t bonus = t.bonusHits != 0 ? 5 : 0;
        b.ledger.settleRound(2, 2, bonus);
        EXPECT_EQ(u32(c + t.stake), 6u + bonus);
        EXPECT_EQ(u64(m + t.triesMeter), 1u);
        EXPECT_EQ(u64(m + t.wins), 1u);
        if (t.bonusHits != 0) {
            EXPECT_EQ(u64(m + t.bonusHits), 1u);
        }
        const std::uint8_t* record = b.lastGame.entry(0) + t.entryTries;
        EXPECT_EQ(record[0] | record[1] << 8, 1);      // try number
        EXPECT_EQ(u32(record + 2), 3u);                 // stake
        EXPECT_EQ(u32(record + 6), 6u + bonus);         // result
        EXPECT_EQ(u32(record + 14), 4u);                // banked
        EXPECT_EQ(record[18], 1);                       // half
        EXPECT_EQ(record[19], 2);                       // pick
        EXPECT_EQ(record[20], 9);                       // stops

        // A second try, full stake, lost: the stops move on, the record before it moves down.
        b.ledger.startRound(false);
        const std::uint8_t next[4] = {1, 2, 3, 4};
        b.ledger.storeStops(next);
        EXPECT_EQ(c[t.prevStops], 9);
        b.ledger.settleRound(0, 2, 0);
        EXPECT_EQ(u32(c + t.stake), 0u);
        EXPECT_EQ(u64(m + t.loses), 1u);
        EXPECT_EQ(u32(record + 24 + 2), 3u); // the first try's record is now the second

        // The game's end: the first stake bet, the banked 4 won, in credits and hundredths.
        const std::uint64_t rate = b.common.getRate();
        b.ledger.recordMeters();
        EXPECT_EQ(u64(m + t.bet), 7u);
        EXPECT_EQ(u64(m + t.betMedals), 7u * rate);
        EXPECT_EQ(u64(m + t.win), 4u);
        EXPECT_EQ(u64(m + t.winMedals), 4u * rate);
        EXPECT_EQ(u64(m + t.played), 1u);
        EXPECT_EQ(b.common.getValue13(), 4u);
    }
}

TEST(TitleDoubleUpLedger, APushGivesTheStakeBackAndNoTryBooksNothing)
{
    for (const Title& t : kTitles) {
        SCOPED_TRACE(t.name);
        Blocks b(t);
        b.common.setValue13(12);
        b.ledger.begin();
        b.ledger.recordMeters(); // collected at once: not a double-up played
        EXPECT_EQ(u64(b.meter.data() + t.played), 0u);
        EXPECT_EQ(b.common.getValue13(), 12u);
        b.ledger.startRound(false);
        b.ledger.settleRound(1, 2, 0);
        EXPECT_EQ(b.ledger.stake(), 12u);
        EXPECT_EQ(u64(b.meter.data() + t.wins), 0u);
        EXPECT_EQ(u64(b.meter.data() + t.loses), 0u);
    }
}

// The flow shows a try's new amount before it settles: the figure it shows is the one the try books.
TEST(TitleDoubleUpLedger, TheOutcomeShownBeforeTheTryIsTheStakeItSettlesTo)
{
    struct Case {
        std::uint32_t comparison, factor, lineBonus, stake, expected;
    } const cases[] = {
        {2, 2, 0, 7, 14},  {2, 5, 30, 7, 65}, {1, 2, 0, 7, 7}, {1, 5, 30, 7, 37},
        {0, 0, 30, 7, 30}, {0, 0, 0, 7, 0},   {2, 2, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.comparison << " x" << c.factor << " +" << c.lineBonus << " on " << c.stake);
        Blocks b(kTitles[0]);
        b.common.setValue13(c.stake);
        b.ledger.begin();
        b.ledger.startRound(false);
        std::uint32_t comparison = 9, lineBonus = 9, amount = 9;
        b.ledger.outcome({c.comparison, c.factor, c.lineBonus}, comparison, lineBonus, amount);
        EXPECT_EQ(comparison, c.comparison);
        EXPECT_EQ(lineBonus, c.lineBonus);
        EXPECT_EQ(amount, c.expected);
        b.ledger.settleRound({c.comparison, c.factor, c.lineBonus});
        EXPECT_EQ(amount, b.ledger.stake());
        EXPECT_EQ(u32(b.lastGame.entry(0) + kTitles[0].entryTries + app::double_up_try::Result), amount);
    }
}

} // namespace
