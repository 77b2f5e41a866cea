// Deca poker's saved game, game booking and double-up stake bookkeeping over real backup blocks.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "cabinet/BackupCommon.h"
#include "cabinet/BackupSysMeter.h"
#include "cabinet/LittleEndian.h"
#include "cabinet/TitleBackupBlocks.h"
#include "decapoker/DecaHandSet.h"
#include "decapoker/DoubleUpHand.h"
#include "decapoker/DecaPokerRecords.h"
#include "decapoker/PokerBase.h"
#include "decapoker/GameLogicDCP.h"
#include "framework/Random.h"

namespace {

using Cards = std::array<uint8_t, 5>;

// Owns the backup blocks a booking touches, so a test can call the game's functions through `view`
// and then read the results straight from the blocks. `view` is declared after the blocks because
// it is built from them, and members are constructed in declaration order.
struct Blocks {
    app::BackupCommon common;
    app::BackupDCP_Common title;
    app::BackupDCP_Meter meter;
    app::BackupDCP_LastGame lastGame;
    app::BackupDCP_Setting setting;
    app::BackupSysMeter sys;
    app::DecaPokerBlocks view{common, title, meter, lastGame, setting, &sys};
    Blocks()
    {
        common.setDefault();
        app::resetCommonForDecaPoker(common);
        // At this rate credits convert at 50 each: a bet of 10 credits is metered as 500 and a win
        // of 30 as 1500. The amounts expected further down depend on it.
        common.setRateIndex(6); // 50 hundredths per credit
        setting.setDefault();
    }
};

// Returns an array by value so that EXPECT_EQ compares the five codes; two plain C arrays would be
// compared by address.
Cards handOf(app::DecaHandSet& set, uint32_t h)
{
    Cards c{};
    set.getHandCards(h, c.data());
    return c;
}

// One game up to the draw, stored as the loading mode would find it (the deal stored as dealt
// when a record is given, as the game stores it).
void playToDraw(app::DecaHandSet& set, std::initializer_list<uint32_t> holds, app::BackupDCP_Common* title = nullptr)
{
    set.resetHands();
    set.dealFirstHand();
    set.advanceQueues();
    set.updateCardActions();
    // The deal is stored before any card is held or replaced. After the draw, hand 0 shows its
    // final cards, so the first deal could no longer be read from it.
    if (title != nullptr)
        app::storeHands(set, *title, app::kDealtStored);
    for (uint32_t h : holds)
        set.setHold(h);
    set.copyFirstHand();
    set.drawHands();
}

TEST(DecaPokerRecords, PackedCardsPutCardIInBits6iUp)
{
    // 63 is the largest value six bits can hold, and it sits between 13 and 1, so a field that is
    // too narrow or shifted wrongly would change a neighbour.
    const uint8_t codes[5] = {51, 0, 13, 63, 1};
    const uint32_t packed = app::packCards(codes);
    EXPECT_EQ(packed, 51u | (0u << 6) | (13u << 12) | (63u << 18) | (1u << 24));
    uint8_t back[5];
    // Five codes of six bits use bits 0 to 29. Setting the two spare bits here checks that
    // unpacking ignores them, above all for the last card, which lies directly below them.
    app::unpackCards(packed | 0xC0000000u, back);
    EXPECT_EQ((Cards{back[0], back[1], back[2], back[3], back[4]}), (Cards{51, 0, 13, 63, 1}));
}

TEST(DecaPokerRecords, SaveThenRestoreGivesIdenticalHandsAndQueues)
{
    Blocks b;
    app::GameLogicDCP played(1234, 5, 50, 1);
    playToDraw(played.handSet(0), {0, 3}, &b.title);
    app::storeHands(played.handSet(0), b.title, app::kDrawnStored);
    playToDraw(played.handSet(1), {});
    app::storeHands(played.handSet(1), b.title, app::kDealtStored);
    b.title.data()[app::dcp_common::Schedule] = 1;
    // Hold i is bit i of the byte, so positions 0 and 3 give 1 + 8 = 0x09.
    EXPECT_EQ(b.title.data()[app::dcp_common::DwHolds], 0x09);

    // With a different seed, this core would deal other cards by itself, so matching hands and
    // queues below must come from the stored block.
    app::GameLogicDCP resumed(999, 5, 50, 1); // another generator: nothing of it is stored
    app::resumeTitleState(resumed, b.title);
    EXPECT_EQ(resumed.schedule(), 1u);
    EXPECT_EQ(resumed.lastSchedule(), 1u);
    // Compares 25 queues of 5 deals for both schedules, 250 deals in all. The assertion inside is
    // fatal, so one bad offset reports the first differing deal and not hundreds.
    for (uint32_t s = 0; s < 2; ++s)
        for (uint32_t q = 0; q < 25; ++q)
            for (uint32_t d = 0; d < 5; ++d) {
                Cards a{}, r{};
                played.handSet(s).getQueueDeal(q, d, a.data());
                resumed.handSet(s).getQueueDeal(q, d, r.data());
                ASSERT_EQ(a, r) << s << ' ' << q << ' ' << d;
            }
    for (uint32_t h = 0; h < 10; ++h) {
        EXPECT_EQ(handOf(resumed.handSet(0), h), handOf(played.handSet(0), h)) << h;
        EXPECT_EQ(resumed.handSet(0).handClass(h), played.handSet(0).handClass(h));
    }
    EXPECT_TRUE(resumed.handSet(0).isHeld(3));
    EXPECT_FALSE(resumed.handSet(0).isHeld(1));
    // State 1 brings back only hand 1 with the first deal.
    EXPECT_EQ(handOf(resumed.handSet(1), 0), handOf(played.handSet(1), 0));
    // Hands are indexed from 0, so `hand(1)` is the second hand. Its zero deal counter shows that
    // it was not dealt anything on resuming.
    EXPECT_EQ(resumed.handSet(1).hand(1).dealCounter(), 0u);
}

TEST(DecaPokerRecords, TheDoubleUpComesBackWithItsDealAndPick)
{
    Blocks b;
    app::GameLogicDCP played(1234, 5, 50, 1);
    playToDraw(played.handSet(0), {}, &b.title);
    app::storeHands(played.handSet(0), b.title, app::kDrawnStored);
    // The first code is the dealer's: 1 is the deuce of spades. The four player cards are the aces
    // 0, 13, 26 and 39, so pick 3 is code 26.
    const uint8_t deal[5] = {1, 0, 13, 26, 39};
    uint8_t* d = b.title.data();
    // The offsets are written as plain numbers, so this test also fails if the stored layout
    // moves.
    app::le::put32(d + 1122, app::packCards(deal)); // the current try's deal
    d[1104] = 3;                                     // its pick
    app::GameLogicDCP resumed(999, 5, 50, 1);
    app::resumeTitleState(resumed, b.title);
    uint8_t cards[5];
    resumed.doubleUp().getCards(cards);
    EXPECT_EQ(app::packCards(cards), app::packCards(deal));
    EXPECT_EQ(resumed.doubleUp().chosen(), 3u);
    EXPECT_EQ(resumed.doubleUp().judge(), app::DoubleUpHand::kWin) << "the club ace against the deuce";
}

TEST(DecaPokerRecords, NothingStoredBuildsAFreshStateOfBothSchedules)
{
    Blocks b;
    app::GameLogicDCP core(77, 0, 100, 1);
    // Moves the core off schedule 0 first, so that reading 0 after the resume proves it was reset
    // and not merely left alone.
    core.setSchedule(1);
    app::resumeTitleState(core, b.title);
    EXPECT_EQ(core.schedule(), 0u);
    // Resuming also writes to the block: both schedules end with a stored state although no game
    // was played.
    EXPECT_EQ(b.title.data()[app::dcp_common::DwState], 2);
    EXPECT_EQ(b.title.data()[app::dcp_common::BpState], 2);
    uint8_t codes[5];
    // The final hands take four bytes each, so hand 9 starts 36 bytes in. Checking the last one
    // shows that the whole row was written.
    app::unpackCards(app::le::get32(b.title.data() + app::dcp_common::BpFinals + 4 * 9), codes);
    EXPECT_EQ((Cards{codes[0], codes[1], codes[2], codes[3], codes[4]}), handOf(core.handSet(1), 9));
}

TEST(DecaPokerRecords, GameBookingCreditsTheWinAndFillsRecordZero)
{
    Blocks b;
    app::GameLogicDCP core(5, 5, 50, 1);
    playToDraw(core.handSet(0), {}, &b.title);
    app::storeHands(core.handSet(0), b.title, app::kDrawnStored);
    // The win waits in this field until the game is booked; `recordGameMeters` is what adds it to
    // the credit.
    b.common.setValue13(30);
    app::recordScheduleMeters(core, b.view, 10, 30);
    app::recordGameMeters(core, b.view, 10, 30, false, 1700000000);
    EXPECT_EQ(b.meter.get64(app::dcp_meter::DwBet), 10u);
    EXPECT_EQ(b.meter.get64(app::dcp_meter::DwWinMedals), 1500u);
    EXPECT_EQ(b.meter.get64(app::dcp_meter::DwGames), 1u);
    EXPECT_EQ(b.meter.get64(app::meter_offset::PlayedGames), 1u);
    EXPECT_EQ(b.meter.get64(app::meter_offset::TotalBet), 500u);
    EXPECT_EQ(b.common.getCredits(), 30u);
    EXPECT_EQ(b.sys.get32(app::sysmeter_offset::AfterPowerOnGames), 1u);
    // `recordScheduleMeters` fills record 0, and `recordGameMeters` then completes the game and
    // moves it on, so the booked game is read from record 1.
    const uint8_t* e = b.lastGame.entry(1);
    EXPECT_EQ(app::le::get64(e + app::dcp_entry::GameNumber), 1u);
    EXPECT_EQ(e[app::dcp_entry::Hands], 10);
    EXPECT_EQ(e[app::dcp_entry::BetPerHand], 1);
    EXPECT_EQ(app::le::get32(e + app::dcp_entry::Win), 30u);
    EXPECT_EQ(app::le::get32(e + app::dcp_entry::CreditAfter), 1500u);
    EXPECT_EQ(app::le::get64(e + app::dcp_entry::Time), 1700000000u);
    // The 48 bytes are the first deal (4), the holds with three reserved bytes (4) and ten final
    // hands (40), copied in the same layout as the title block.
    EXPECT_EQ(0, std::memcmp(e + app::dcp_entry::Cards, b.title.data() + app::dcp_common::DwFirst, 48));
    // An attendant pay keeps the win out of the credit.
    app::recordGameMeters(core, b.view, 10, 500, true, 1700000100);
    EXPECT_EQ(b.common.getCredits(), 30u);
    app::recordAttendantPay(b.view, app::attendant_pay::CreditClear, 1234, 1700000200);
    EXPECT_EQ(b.common.getCredits(), 0u);
    // Only whole hundreds are paid: 1234 becomes 1200, recorded as 12 medals, and the remaining 34
    // is dropped. The credit still goes to zero.
    EXPECT_EQ(app::le::get32(b.common.data() + app::common_offset::HandPayAmount), 1200u);
    EXPECT_EQ(app::le::get32(b.lastGame.attendantPay(0) + app::attendant_pay::Medals), 12u);
    app::clearDecaPokerMeters(b.view);
    EXPECT_EQ(b.meter.get64(app::meter_offset::PlayedGames), 0u);
    EXPECT_EQ(b.title.data()[app::dcp_common::DwState], 2); // hands and queues stay
}

TEST(DecaPokerRecords, DoubleUpOfferFollowsTheTryLimitAndTheSetting)
{
    struct Case {
        uint32_t win;
        uint8_t doubleUp, limit;
        bool overCreditLimit;
        const char* mode;
    };
    // With limit 0 a win of 5000 is still offered and 5001 is not, while limit 9 accepts 50000, so
    // the ceiling depends on the limit. The other rows each change one condition that refuses the
    // offer: no win, the setting off, or the credit limit passed.
    for (const Case& c : {Case{5000, 1, 0, false, "ModeDCP_DupSelect"}, Case{5001, 1, 0, false, "ModeDCP_GameResult"},
                          Case{0, 1, 3, false, "ModeDCP_GameResult"}, Case{10, 0, 3, false, "ModeDCP_GameResult"},
                          Case{10, 1, 3, true, "ModeDCP_GameResult"}, Case{50000, 1, 9, false, "ModeDCP_DupSelect"}}) {
        Blocks b;
        b.setting.data()[app::setting_offset::DoubleUp] = c.doubleUp;
        b.setting.data()[app::setting_offset::TryLimit] = c.limit;
        b.common.setValue13(c.win);
        EXPECT_STREQ(app::chooseAfterWinMode(b.view, c.overCreditLimit), c.mode) << c.win;
    }
}

// Forced generator values are the double-up's card codes: dealer first, then the four cards.
void tryWith(app::GameLogicDCP& core, Blocks& b, bool half, std::initializer_list<uint32_t> cards, uint32_t pick)
{
    const std::vector<uint32_t> words(cards);
    // The values must be armed before the try starts, since starting it deals the five cards.
    // `words` lives until the function returns, so the pointer stays valid throughout the try.
    core.random().armForced(words.data(), int32_t(words.size()));
    app::startDoubleUpTry(core, b.view, half);
    ASSERT_TRUE(app::chooseDoubleUpCard(core, b.view, pick));
    app::settleDoubleUpTry(core, b.view);
}

TEST(DecaPokerRecords, HalfDoubleOfSevenBanksFourAndALossLeavesThem)
{
    Blocks b;
    app::GameLogicDCP core(8, 5, 50, 1);
    b.common.setValue13(7);
    // This call also sets up the double-up from the win, so it has to come before the first try.
    ASSERT_STREQ(app::chooseAfterWinMode(b.view, false), "ModeDCP_DupSelect");
    // Half of 7 rounds down: 3 is staked and 4 is kept. Pick 2 is the second player card, code 6,
    // a seven.
    tryWith(core, b, true, {12, 5, 6, 7, 8}, 2); // dealer K, player 7: lose
    const uint8_t* t = b.title.data();
    EXPECT_EQ(app::le::get32(t + app::dcp_common::DupStake), 0u);
    EXPECT_EQ(app::le::get32(t + app::dcp_common::DupKept), 4u);
    EXPECT_EQ(b.common.getValue13(), 0u);
    app::recordDoubleUpMeters(b.view);
    // The win field stays at 0 after the loss until this booking puts the kept 4 back. The bet
    // meter counts the full 7 brought in, not the 3 staked.
    EXPECT_EQ(b.common.getValue13(), 4u);
    EXPECT_EQ(b.meter.get64(app::dcp_meter::DupBet), 7u);
    EXPECT_EQ(b.meter.get64(app::dcp_meter::DupWin), 4u);
    EXPECT_EQ(b.meter.get64(app::dcp_meter::DupWinMedals), 200u);
    EXPECT_EQ(b.meter.get64(app::dcp_meter::DupPlayed), 1u);
    EXPECT_EQ(b.meter.get64(app::dcp_meter::DupLoses), 1u);
    const uint8_t* r = b.lastGame.entry(0) + app::dcp_entry::DoubleUp;
    EXPECT_EQ(app::le::get16(r + app::dcp_double_up_try::TryNumber), 1u);
    EXPECT_EQ(app::le::get32(r + app::dcp_double_up_try::Stake), 3u);
    EXPECT_EQ(app::le::get32(r + app::dcp_double_up_try::Result), 0u);
    EXPECT_EQ(app::le::get32(r + app::dcp_double_up_try::Kept), 4u);
    EXPECT_EQ(r[app::dcp_double_up_try::HalfFlag], 1);
    EXPECT_EQ(r[app::dcp_double_up_try::Chosen], 2);
    const uint8_t dealt[5] = {12, 5, 6, 7, 8};
    EXPECT_EQ(app::le::get32(r + app::dcp_double_up_try::Deal), app::packCards(dealt));
}

TEST(DecaPokerRecords, WinsDoubleThePushKeepsAndTheNewestEightTriesStay)
{
    Blocks b;
    app::GameLogicDCP core(8, 5, 50, 1);
    b.common.setValue13(5);
    app::chooseAfterWinMode(b.view, false);
    tryWith(core, b, false, {4, 13, 20, 21, 22}, 1); // dealer 5, player ace: win
    tryWith(core, b, false, {4, 17, 20, 21, 22}, 1); // 5 against 5: push
    for (int i = 0; i < 7; ++i)
        tryWith(core, b, false, {1, 13, 20, 21, 22}, 1); // dealer deuce, player ace
    const uint8_t* t = b.title.data();
    // The first win makes 5 into 10, the push leaves 10, and seven more wins give 10 x 128 = 1280,
    // which is 5 doubled eight times. The push counts as a try but not as a win.
    EXPECT_EQ(app::le::get32(t + app::dcp_common::DupStake), 5u << 8);
    EXPECT_EQ(app::le::get32(t + app::dcp_common::DupTries), 9u);
    EXPECT_EQ(b.meter.get64(app::dcp_meter::DupTries), 9u);
    EXPECT_EQ(b.meter.get64(app::dcp_meter::DupWins), 8u);
    const uint8_t* tries = b.lastGame.entry(0) + app::dcp_entry::DoubleUp;
    // Each try takes 24 bytes and a new one enters at the front, so slot 0 holds try 9 and slot 7
    // holds try 2.
    for (uint32_t i = 0; i < 8; ++i)
        EXPECT_EQ(app::le::get16(tries + 24 * i), 9 - i) << i; // newest first; try 1 dropped
    EXPECT_EQ(app::le::get32(tries + 24 * 7 + app::dcp_double_up_try::Stake), 10u); // the push
    EXPECT_EQ(app::le::get32(tries + 24 * 7 + app::dcp_double_up_try::Result), 10u);
    // Collected with no try: the meters stay and the win is the entry win.
    Blocks c;
    // Fresh blocks are needed because the meters in `b` already count nine tries.
    c.common.setValue13(40);
    app::chooseAfterWinMode(c.view, false);
    app::recordDoubleUpMeters(c.view);
    EXPECT_EQ(c.common.getValue13(), 40u);
    EXPECT_EQ(c.meter.get64(app::dcp_meter::DupPlayed), 0u);
}

} // namespace
