// Regent's LAST GAME page: the starting hands read from the deal's 3-bit holders, the exchange, and damaged deals.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cabinet/LittleEndian.h"
#include "framework/ErrorTable.h"
#include "regent/OPM_RGN_LastGame.h"
#include "regent/ObjectRGN_LastGameCard.h"
#include "regent/RegentHand.h"
#include "regent/RegentArt.h"
#include "testmenu/tests/PageFixture.h"

namespace {

using namespace app;

// Scenario record from byte 22 of the entry: level, joker count, first seat, the deal (53 holders
// of 3 bits, most significant bit first, from byte 3), the card given away (23) and received (24).
struct Game {
    std::uint8_t level = 0, jokers = 0, given = 0, received = 0;
    std::uint16_t bet = 10;
    std::uint8_t holders[53] = {};
};

void write(TestCabinet& cab, std::uint32_t index, const Game& g)
{
    auto* block = dynamic_cast<BackupTitleLastGame*>(cab.backup()->getBlock(titleBlockIndex(TitleRGN, TitleBlockLastGame)));
    std::uint8_t* e = block->entry(index);
    le::put64(e + 8, 4321);
    le::put16(e + 16, g.bet);
    le::put32(e + 18, 50);
    std::uint8_t* s = e + 22;
    s[0] = g.level;
    s[1] = g.jokers;
    for (int i = 0; i < 20; ++i)
        s[3 + i] = 0;
    for (int c = 0; c < 53; ++c)
        for (int k = 0; k < 3; ++k)
            if (g.holders[c] & (4 >> k)) {
                const int bit = 3 * c + k;
                s[3 + bit / 8] |= std::uint8_t(0x80 >> (bit % 8));
            }
    s[23] = g.given;
    s[24] = g.received;
    le::put32(e + 280, 50);
    le::put32(e + 304, 7);
}

std::string number(std::uint64_t v)
{
    char out[32];
    std::snprintf(out, sizeof out, "%10llu", static_cast<unsigned long long>(v));
    return out;
}

Game dealtRoundRobin()
{
    Game g;
    for (int c = 0; c < 53; ++c)
        g.holders[c] = std::uint8_t(c % 4);
    return g;
}

TEST(RegentLastGame, TheStartingHandsComeFromTheDealSortedByStrengthThenSuit)
{
    TestCabinet cab("rgn-lastgame-hands");
    HostFixture fx(cab);
    Game g = dealtRoundRobin();
    g.level = 3;
    g.jokers = 1;
    g.given = 4;
    g.received = 52;
    write(cab, 1, g);
    OPM_RGN_LastGame page(cab, 0);
    page.onEnter();
    EXPECT_EQ(page.subPageCount(), 1u);
    EXPECT_EQ(cab.guidePattern, 1u);
    // Seat 0 holds every fourth code from 0: 0, 4, ..., 52 (the joker).
    const std::vector<std::uint8_t>& hand = page.hand(0);
    ASSERT_EQ(hand.size(), 14u);
    EXPECT_EQ(hand.back(), 52u); // the joker is the strongest
    EXPECT_EQ(hand.front(), 28u); // the 2 of clover, strength 2 of suit 2
    EXPECT_EQ(page.hand(1).size(), 13u);
    EXPECT_EQ(page.rowValue(1), number(4321));
    EXPECT_EQ(page.rowValue(2), number(3));
    EXPECT_EQ(page.rowValue(3), number(1));
    EXPECT_EQ(page.rowValue(4), number(10));
    EXPECT_EQ(page.rowValue(19), number(10));
    EXPECT_EQ(page.rowValue(20), number(50));
    EXPECT_EQ(page.rowValue(18), "       1:1");
    EXPECT_FALSE(cab.errors()->isTestActive(ErrorBackupDataBad));
    page.onTick(HostFixture::kNext);
    EXPECT_EQ(page.subPage(), 0u);
}

// The deal's holders fill seats of at most 16 cards, and an exchanged card is a code of the deck:
// a record that breaks either shows NO DATA and raises the backup fault.
TEST(RegentLastGame, ADealThatOverfillsASeatOrAnExchangedCodeOutOfRangeShowsNoData)
{
    struct Case {
        const char* what;
        bool overfill;
        std::uint8_t given;
    };
    for (const Case c : {Case{"seventeen cards to seat 0", true, 4}, Case{"a given card 60", false, 60}}) {
        SCOPED_TRACE(c.what);
        TestCabinet cab("rgn-lastgame-bad");
        HostFixture fx(cab);
        Game g = dealtRoundRobin();
        g.level = 1;
        g.given = c.given;
        if (c.overfill)
            for (int k = 0; k < 17; ++k)
                g.holders[k] = 0;
        write(cab, 1, g);
        OPM_RGN_LastGame page(cab, 0);
        page.onEnter();
        EXPECT_EQ(page.rowValue(1), "NO DATA");
        EXPECT_EQ(page.rowValue(18), "NO DATA");
        EXPECT_EQ(page.rowColour(4), opm_color::kGrey);
        EXPECT_TRUE(page.hand(0).empty());
        EXPECT_TRUE(cab.errors()->isTestActive(ErrorBackupDataBad));
    }
    TestCabinet cab("rgn-lastgame-empty");
    HostFixture fx(cab);
    OPM_RGN_LastGame page(cab, 4);
    page.onEnter();
    EXPECT_EQ(page.titleText(), "PREVIOUS GAME 4 1/1");
    EXPECT_EQ(page.rowValue(1), "NO DATA");
    EXPECT_FALSE(cab.errors()->isTestActive(ErrorBackupDataBad));
}

// The labels of a set description's crops by crop number, spaces left out ("10 S" is "10S").
std::map<int, std::string> cropLabels(const std::string& set)
{
    std::ifstream in(std::string(MS_SOURCE_DIR) + "/" + set);
    EXPECT_TRUE(in.good()) << set;
    std::map<int, std::string> crops;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string word;
        int crop = -1;
        if (!(words >> word) || word != "crop" || !(words >> crop))
            continue;
        const std::size_t open = line.find("label \""), close = line.find('"', open + 7);
        if (open == std::string::npos || close == std::string::npos)
            continue;
        std::string label;
        for (char ch : line.substr(open + 7, close - open - 7))
            if (ch != ' ')
                label += ch;
        crops[crop] = label;
    }
    return crops;
}

// Every code's name on the LAST GAME page is the name the table's card set gives the face the
// table draws for that code: read from the set's description, crop 10 + face.
TEST(RegentLastGame, EveryCardIsNamedAsTheTableSetNamesItsFace)
{
    const std::map<int, std::string> crops = cropLabels("app/titles/regent/data/card.mset");
    for (std::int32_t code = 0; code <= 52; ++code) {
        const auto face = crops.find(10 + regentCardFace(std::uint32_t(code)));
        ASSERT_NE(face, crops.end()) << code;
        ASSERT_NE(regentCardName(code), nullptr) << code;
        EXPECT_EQ(regentCardName(code), face->second) << "code " << code;
    }
    EXPECT_STREQ(regentCardName(0), "AS");
    EXPECT_STREQ(regentCardName(14), "2H");
    EXPECT_STREQ(regentCardName(33), "8C");
    EXPECT_EQ(regentCardName(53), nullptr);
}

// The page draws each card from the shared LAST GAME card set, whose face c is code c: its
// pictures name every code as the table's card set does, the joker at face 52.
TEST(RegentLastGame, ThePageDrawsEachCodeFromTheSharedCardPictureOfThatName)
{
    const std::map<int, std::string> faces = cropLabels("app/framework/screen/data/LastGameCards.mset");
    for (std::int32_t code = 0; code < 52; ++code) {
        ASSERT_TRUE(faces.count(code)) << code;
        EXPECT_EQ(faces.at(code), regentCardName(code)) << "code " << code;
    }
    EXPECT_EQ(faces.at(kRegentJoker), "JK");
}

} // namespace
