// Deca poker's game operations over real blocks (bet rules, the stored deal and draw, the booking guard) and its mode names.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "cabinet/BackupCommon.h"
#include "cabinet/BackupSysMeter.h"
#include "cabinet/LittleEndian.h"
#include "cabinet/TitleBackupBlocks.h"
#include "decapoker/DecaHandSet.h"
#include "decapoker/DecaPokerOperations.h"
#include "decapoker/DecaPokerRecords.h"
#include "decapoker/DecaPokerTitle.h"
#include "decapoker/GameLogicDCP.h"
#include "framework/GameDTI.h"
#include "framework/GameMode.h"

namespace {

namespace ops = app::deca_ops;

struct OpsBlocks {
    app::BackupCommon common;
    app::BackupDCP_Common title;
    app::BackupDCP_Meter meter;
    app::BackupDCP_LastGame lastGame;
    app::BackupDCP_Setting setting;
    app::BackupSysMeter sys;
    app::DecaPokerBlocks view{common, title, meter, lastGame, setting, &sys};
    OpsBlocks()
    {
        common.setDefault();
        app::resetCommonForDecaPoker(common);
        ops::prepareBetValues(common, title.data());
        common.setRateIndex(3); // 10 hundredths per credit
        setting.setDefault();
    }
};

TEST(DecaPokerBet, TheButtonsKeepTheBetWithinTheCredit)
{
    struct Case {
        const char* what;
        bool up;
        uint32_t bet, credit, expected;
    } const cases[] = {
        {"down from 1 takes what 30 credits cover", false, 1, 30, 3},
        {"down from 1 with enough credit is the maximum", false, 1, 100, 5},
        {"down from 3", false, 3, 100, 2},
        {"up from the maximum wraps to 1", true, 5, 100, 1},
        {"up past what the credit covers wraps to 1", true, 2, 25, 1},
        {"up", true, 2, 50, 3},
        {"no change below 10 credits (up)", true, 1, 9, 0},
        {"no change below 10 credits (down)", false, 3, 9, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.up ? ops::betUp(c.bet, c.credit, 5) : ops::betDown(c.bet, c.credit, 5), c.expected) << c.what;
}

TEST(DecaPokerBet, PlaceBetRefusesABetTheCreditDoesNotCover)
{
    OpsBlocks b;
    b.common.setCredits(49);
    EXPECT_FALSE(ops::placeBet(b.common, 5, 10));
    EXPECT_EQ(b.common.getBet(), 1u);
    EXPECT_TRUE(ops::placeBet(b.common, 4, 10));
    EXPECT_EQ(b.common.getTotalBet(), 40u);
}

TEST(DecaPokerGame, AForcedDealAndDrawAreStoredAndJudgedOnce)
{
    OpsBlocks b;
    app::GameLogicDCP core(7, 5, 10, 1);
    b.common.setCredits(100);
    ASSERT_TRUE(ops::placeBet(b.common, 1, 10));
    // A booked game in record 0, as the game before left it.
    app::le::put64(b.lastGame.entry(0), 12);
    const uint8_t deal[5] = {0, 9, 10, 11, 12}; // a natural royal flush
    ops::startGame(core, b.view, nullptr, false, deal);
    EXPECT_EQ(b.common.getCredits(), 90u);
    EXPECT_FALSE(ops::isGameBooked(b.view)) << "the new game is not booked yet";
    const uint8_t* t = b.title.data();
    EXPECT_EQ(t[app::dcp_common::DwState], app::kDealtStored);
    EXPECT_EQ(app::le::get32(t + app::dcp_common::DwFirst), app::packCards(deal));
    EXPECT_FALSE(ops::isDrawn(core, b.view));

    for (uint32_t i = 0; i < 5; ++i)
        core.currentSet().setHold(i);
    uint8_t finals[10][5] = {};
    ops::commitDraw(core, b.view, finals);
    EXPECT_TRUE(ops::isDrawn(core, b.view));
    for (uint32_t h = 0; h < 10; ++h)
        EXPECT_EQ(app::le::get32(t + app::dcp_common::DwFinals + 4 * h), app::packCards(deal)) << h;
    EXPECT_EQ(t[app::dcp_common::DwHolds], 0x1F);

    const uint32_t win = ops::judgeGame(core, b.view);
    EXPECT_EQ(win, 10u * 250u); // below the maximum bet the royal pays 250 a credit
    EXPECT_EQ(app::le::get32(t + app::dcp_common::Win), win);
    app::recordScheduleMeters(core, b.view, 10, win);
    EXPECT_TRUE(ops::isGameBooked(b.view)) << "a resumed result mode must see the booking";
}

// Codes suit x 13 + rank (the ace 0), the suits spade, heart, club, diamond; the record's bytes
// read at their offsets: the first deal at 3 (u32, card i in bits 6i..6i+5), the holds at 7.
constexpr uint8_t kAcesDeal[5] = {0, 13, 26, 5, 6}; // AS AH AC 6S 7S
constexpr uint32_t kAcesDealPacked = 0x0615a340;
constexpr uint32_t kAcesDrawnPacked = 0x1d71a340; // AS AH AC 3C 4C

TEST(DecaPokerGame, HoldsAreStoredAsPressedAndComeBackBeforeTheDraw)
{
    OpsBlocks b;
    app::GameLogicDCP core(7, 5, 10, 1);
    b.common.setCredits(100);
    ops::startGame(core, b.view, nullptr, false, kAcesDeal);
    const uint8_t* t = b.title.data();
    EXPECT_EQ(t[7], 0x00);
    struct Press {
        uint32_t position;
        bool held;
        uint8_t stored;
    } const presses[] = {{0, true, 0x01}, {1, true, 0x03}, {4, true, 0x13}, {2, true, 0x17}, {4, false, 0x07}};
    for (const Press& p : presses) {
        EXPECT_EQ(ops::toggleHold(core, b.view, p.position), p.held) << p.position;
        EXPECT_EQ(t[7], p.stored) << "after position " << p.position;
    }
    EXPECT_EQ(t[1], app::kDealtStored);

    // The power cut: another core rebuilt from the record holds the same cards and holds.
    app::GameLogicDCP resumed(99, 5, 10, 1);
    app::resumeTitleState(resumed, b.title);
    uint8_t codes[5];
    resumed.currentSet().getHandCards(0, codes);
    EXPECT_EQ(app::packCards(codes), kAcesDealPacked);
    for (uint32_t i = 0; i < 5; ++i)
        EXPECT_EQ(resumed.currentSet().isHeld(i), i < 3) << i;
}

TEST(DecaPokerGame, TheDrawnGameKeepsItsFirstDealForItsLastGameRecord)
{
    OpsBlocks b;
    app::GameLogicDCP core(7, 5, 10, 1);
    b.common.setCredits(100);
    ops::startGame(core, b.view, nullptr, false, kAcesDeal);
    for (uint32_t i = 0; i < 3; ++i)
        ops::toggleHold(core, b.view, i);
    // The held places name cards still in the deck.
    constexpr uint8_t kDrawn[5] = {51, 50, 49, 28, 29};
    uint8_t finals[10][5];
    for (auto& f : finals)
        std::memcpy(f, kDrawn, 5);
    ops::commitDraw(core, b.view, finals);
    const uint8_t* t = b.title.data();
    EXPECT_EQ(app::le::get32(t + 3), kAcesDealPacked) << "the first deal";
    EXPECT_EQ(t[7], 0x07);
    EXPECT_EQ(app::le::get32(t + 11), kAcesDrawnPacked) << "hand 1 as drawn";

    app::recordScheduleMeters(core, b.view, 10, ops::judgeGame(core, b.view));
    const uint8_t* e = b.lastGame.entry(0);
    EXPECT_EQ(app::le::get32(e + 20), kAcesDealPacked) << "the record's DEAL";
    EXPECT_EQ(e[24], 0x07);
    EXPECT_EQ(app::le::get32(e + 28), kAcesDrawnPacked) << "the record's hand 1";

    // Resumed after the draw, the ten hands are as drawn.
    app::GameLogicDCP resumed(99, 5, 10, 1);
    app::resumeTitleState(resumed, b.title);
    uint8_t codes[5];
    for (uint32_t h = 0; h < 10; ++h) {
        resumed.currentSet().getHandCards(h, codes);
        EXPECT_EQ(app::packCards(codes), kAcesDrawnPacked) << h;
    }
}

TEST(DecaPokerGame, ForcedCodesAreReadWhole)
{
    uint8_t codes[5];
    EXPECT_TRUE(ops::parseCodes("0 12 11 10 9\n", codes, 5));
    EXPECT_EQ(codes[1], 12);
    EXPECT_FALSE(ops::parseCodes("0 12 11 10", codes, 5));
    EXPECT_FALSE(ops::parseCodes("0 12 11 10 64", codes, 5));
    EXPECT_FALSE(ops::parseCodes("x", codes, 5));
}

bool hasModeRecord(const std::string& name)
{
    for (const app::GameDTIBase* r = app::GameMode::typeRecord().firstChild(); r != nullptr; r = r->nextSibling())
        if (name == r->name())
            return true;
    return false;
}

// The path table's ride rows (85 and 86) have no classes: no mode of the title names them, and
// every mode the title's modes can request is a class of its own.
TEST(DecaPokerModes, NoRequestReachesTheRideModes)
{
    for (const app::GameDTIBase* r = app::GameMode::typeRecord().firstChild(); r != nullptr; r = r->nextSibling())
        EXPECT_NE(std::string(r->name()).rfind("ModeDCP_Ride", 0), 0u) << r->name();
    app::DecaPokerTitle title;
    for (uint32_t m = 0; m < uint32_t(app::SlotMode::Count); ++m) {
        const std::string name = title.modeName(app::SlotMode(m));
        EXPECT_EQ(name.rfind("ModeDCP_", 0), 0u) << name;
        EXPECT_EQ(name.find("Ride"), std::string::npos) << name;
        EXPECT_TRUE(hasModeRecord(name)) << name;
    }
    EXPECT_STREQ(title.modeName(app::SlotMode::Count), "ModeDCP_AdvertiseWait");
}

} // namespace
