// Regent's modes keep time in 60ths of a second on the cabinet's 30 frames: the attract wait, the ranking board, the demonstration's end and the result displays.
#include "RegentModeFixture.h"
#include "RegentTableLayout.h"

#include <set>
#include <vector>

#include "regent/ObjectRGN_Ranking.h"

namespace {

using Panel = fwtest::KeyPanel;
using RegentModeTimesTest = regent_test::RegentModeTest;

// A change of the ranking board's pictures: the frame and the banks of the board and its base.
struct BoardChange {
    int frame;
    std::uint32_t board, base;
    bool operator==(const BoardChange&) const = default;
};
std::ostream& operator<<(std::ostream& o, const BoardChange& c)
{
    return o << "frame " << c.frame << ": board " << c.board << ", base " << c.base;
}

// Half a minute with nobody at the cabinet is 900 frames, and the ranking board's course of
// 240, 275, 635 and 670 60ths falls on frames 120, 138, 318 and 335 (an odd count on the frame
// after).
TEST_F(RegentModeTimesTest, TheAttractWaitAndTheRankingRunInSixtieths)
{
    {
        app::ModeRGN_AdvertiseWait wait;
        ASSERT_TRUE(wait.load());
        wait.onStart();
        EXPECT_EQ(requestFrame(wait, 2000), 899);
        EXPECT_EQ(wait.lastRequest(), app::SlotMode::DemoSlotSpin);
    }

    useRegentSet("ranking");
    app::GameObject* object = app::objectManager()->getOrCreate("ObjectRGN_Ranking");
    ASSERT_NE(object, nullptr);
    ASSERT_TRUE(loadUntil([&] { return object->isReady(); }));
    auto* board = static_cast<app::ObjectRGN_Ranking*>(object);
    app::ModeRGN_Ranking ranking;
    ASSERT_TRUE(ranking.load());
    ranking.onStart();
    std::vector<BoardChange> changes;
    int end = -1;
    for (int f = 0; f < 1000 && end < 0; ++f) {
        ranking.update();
        if (changes.empty() || changes.back().board != board->boardBank() || changes.back().base != board->baseBank())
            changes.push_back({f, board->boardBank(), board->baseBank()});
        if (ranking.lastRequest() != app::SlotMode::Count)
            end = f;
    }
    // The board and the first base in, the first base out, the second in, both out.
    const std::vector<BoardChange> expected = {{0, 0, 0}, {120, 0, 2}, {138, 0, 3}, {318, 2, 5}};
    EXPECT_EQ(changes, expected);
    EXPECT_EQ(end, 335);
    EXPECT_EQ(ranking.lastRequest(), app::SlotMode::Logo);
}

// Each result display of a finished game lasts its 60ths at two a frame: the frame on which the
// game hands over to the result (or, after a win, START deals the next REGAL game). The
// cabinet's big-win screen after a win at level 29 keeps its own 150 frames.
TEST_F(RegentModeTimesTest, TheResultDisplaysLastTheirSixtieths)
{
    struct Case {
        const char* what;
        std::uint8_t level;
        bool playerWins;
        int frame;
    };
    const Case cases[] = {
        {"a lost normal game: 60", 0, false, 32},
        {"a lost REGAL game: the count-up from 120 for 60, the pay held 90", 2, false, 138},
        {"the win at level 29: as a lost REGAL game, then the big-win screen", 29, true, 289},
        {"the first win: 136", 0, true, 70},
        {"a level-up: 120", 1, true, 62},
        {"a fifth level: 150", 4, true, 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        finishGame(c.playerWins);
        titleBlock()[app::rgn_common::Level] = c.level;
        titleBlock()[app::rgn_common::JokerCount] = 0;
        app::ModeRGN_GamePlaying game;
        ASSERT_TRUE(game.load());
        game.onStart();
        // The full streak and the losses end in the result; the other wins wait for START.
        const bool streakGoesOn = c.playerWins && c.level < 29;
        int frame = -1;
        for (int f = 0; f < 1000 && frame < 0; ++f) {
            if (streakGoesOn)
                panel.triggered.insert(app::slot_input::Start);
            game.update();
            panel.triggered.clear();
            const bool over = streakGoesOn ? titleBlock()[app::rgn_common::Level] == c.level + 1
                                           : game.lastRequest() == app::SlotMode::GameResult;
            if (over)
                frame = f;
        }
        EXPECT_EQ(frame, c.frame);
    }
}

// With nothing that beats the table the player's turn passes by itself after 30 60ths: frame 14
// of the turn, which begins two frames after the resumed game's first.
TEST_F(RegentModeTimesTest, APlayerWhoCannotPlayPassesAfterHalfASecond)
{
    using app::regentCode;
    // Singles 6 to A in two suits, no 2 and no joker: nothing beats seat 1's 2 of the first suit.
    const std::vector<std::uint8_t> player = {regentCode(1, 5),  regentCode(2, 6),  regentCode(1, 7),
                                              regentCode(1, 8),  regentCode(2, 9),  regentCode(1, 10),
                                              regentCode(2, 11), regentCode(1, 12), regentCode(2, 13)};
    const std::uint8_t two = regentCode(0, 14);
    regent_test::lay(*core, player, 1, {two});
    app::RegentTable& t = core->table();
    ASSERT_TRUE(t.playCards(1, &two));
    ASSERT_TRUE(t.pass());
    ASSERT_TRUE(t.pass());
    ASSERT_EQ(t.playState().currentSeat, 0u);
    titleBlock()[app::rgn_common::Level] = 0;
    app::ModeRGN_GamePlaying game;
    ASSERT_TRUE(game.load());
    game.onStart();
    int passed = -1;
    for (int f = 0; f < 200 && passed < 0; ++f) {
        game.update();
        if (t.playState().passes == 3)
            passed = f;
    }
    EXPECT_EQ(passed, 2 + 14);
    EXPECT_EQ(t.hand(0).count(), 9u) << "the player's cards stay";
}

// The finished demonstration stays 90 60ths (45 frames) before the real game comes back for the
// ranking.
TEST_F(RegentModeTimesTest, TheFinishedDemonstrationStaysASecondAndAHalf)
{
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "the normal game" : "the REGAL game");
        app::ModeRGN_DemoGamePlaying demo;
        ASSERT_TRUE(demo.load());
        demo.onStart();
        int out = -1, restored = -1;
        for (int f = 0; f < 20000 && restored < 0; ++f) {
            demo.update();
            const bool seatOut = core->table().isAnyPlayerOut();
            if (out < 0 && seatOut)
                out = f;
            else if (out >= 0 && !seatOut)
                restored = f;
        }
        ASSERT_GE(out, 0) << "the demonstration never ended";
        ASSERT_GE(restored, 0) << "the real game never came back";
        // Both fixed deals end on a plain play, shown for the demonstration's 15 60ths (8
        // frames); then the idle controller seen, the end step, 45 frames held and the restore.
        EXPECT_EQ(restored - out, 8 + 49);
    }
}

} // namespace
