// A Regent game cut by a power failure and started again: the program's resume from the backup block goes on from the stored hands, table, turn, level and win.
#include "RegentModeFixture.h"
#include "RegentTableLayout.h"

#include <algorithm>
#include <ostream>
#include <optional>
#include <vector>

#include "cabinet/BackupCommon.h"
#include "cabinet/TitleBackupBlocks.h"
#include "framework/GameObjectManager.h"
#include "regent/ControlRGN_Playing.h"
#include "regent/ObjectRGN_Background.h"
#include "regent/ObjectRGN_Card.h"
#include "regent/ObjectRGN_PlayInfo.h"
#include "regent/RegentRecords.h"

namespace {

using app::regentCode;
using app::SlotMode;
namespace rc = app::rgn_common;
namespace rm = app::rgn_meter;

constexpr std::int32_t kAuto = 163;
constexpr std::uint32_t kBet = 10;

// What the table holds: every seat's hand, the current trick's plays, whose turn.
struct TableView {
    std::vector<std::uint8_t> hands[4];
    std::vector<std::vector<std::uint8_t>> trick;
    std::uint32_t seat = 0, trickCount = 0;
    bool operator==(const TableView&) const = default;
};

TableView view(const app::RegentTable& t)
{
    TableView v;
    for (std::uint32_t s = 0; s < 4; ++s)
        for (std::uint32_t i = 0; i < t.hand(s).count(); ++i)
            v.hands[s].push_back(t.hand(s).entry(i)->code);
    const app::RegentPlayRecord& p = t.playState();
    for (std::uint32_t m = 0; m < p.moveIndex; ++m) {
        std::uint8_t cards[64];
        const std::uint32_t n = t.getPlayCards(p.trickCount, m, cards);
        if (n != 0) {
            app::sortRegentCards(cards, n);
            v.trick.emplace_back(cards, cards + n);
        }
    }
    v.seat = p.currentSeat;
    v.trickCount = p.trickCount;
    return v;
}

std::ostream& operator<<(std::ostream& o, const TableView& v)
{
    o << "seat " << v.seat << " trick " << v.trickCount << " hands";
    for (const auto& h : v.hands) {
        o << " [";
        for (auto c : h)
            o << int(c) << ' ';
        o << ']';
    }
    o << " table";
    for (const auto& p : v.trick) {
        o << " (";
        for (auto c : p)
            o << int(c) << ' ';
        o << ')';
    }
    return o;
}

class RegentResumeTest : public regent_test::RegentModeTest {
protected:
    app::BackupCommon& common() { return title.blocks()->records.common; }
    std::uint64_t meter(std::uint32_t at) { return title.blocks()->records.meter.get64(at); }

    void startBet()
    {
        common().setCredits(100 - kBet);
        title.cabinet().setLinesAndBet(1, kBet);
        app::beginRegentGame(title.blocks()->records, kBet);
        title.deal();
        core->beginScenario();
    }
    // The program killed and started again: a new core from the blocks as they were stored.
    void restart()
    {
        game.reset();
        holder->release();
        holder = std::make_unique<app::GameLogicHolder>(logicContext, catalog);
        holder->screen = 0;
        ASSERT_TRUE(holder->build());
        core = title.core();
        ASSERT_NE(core, nullptr);
        title.restoreLastGame();
        begin();
    }
    void begin()
    {
        game.emplace();
        ASSERT_TRUE(game->load());
        game->onStart();
    }
    void frame(std::vector<std::int32_t> press = {})
    {
        panel.triggered = {press.begin(), press.end()};
        game->update();
        panel.triggered.clear();
    }
    bool playerTurn() const
    {
        const app::ControlRGN_Playing* c = game->playing();
        return c != nullptr && c->idle() && !c->finished() && !c->exchangeSelect();
    }

    std::optional<app::ModeRGN_GamePlaying> game;
};

// Computer seats pass after a play and the cut finds the player's turn: the game comes back at the
// player's turn over the same trick and hands, the same cards playable, at every turn of ten games.
TEST_F(RegentResumeTest, ACutAtThePlayersTurnComesBackToThatTurn)
{
    int cuts = 0;
    for (int g = 0; g < 10; ++g) {
        startBet();
        begin();
        bool was = true; // the mode has not begun the game yet
        for (int f = 0; f < 20000 && game->lastRequest() != SlotMode::GameResult; ++f) {
            const bool now = playerTurn();
            if (now && !was) {
                const TableView before = view(core->table());
                bool lit[app::ControlRGN_Playing::kCards];
                for (std::uint32_t i = 0; i < app::ControlRGN_Playing::kCards; ++i)
                    lit[i] = game->playing()->playable(i);
                restart();
                frame();
                for (int k = 0; k < 400 && !playerTurn(); ++k)
                    frame();
                ++cuts;
                ASSERT_TRUE(playerTurn()) << "game " << g;
                ASSERT_EQ(view(core->table()), before) << "game " << g << " frame " << f;
                for (std::uint32_t i = 0; i < app::ControlRGN_Playing::kCards; ++i)
                    EXPECT_EQ(game->playing()->playable(i), lit[i]) << "game " << g << " card " << i;
            }
            was = now;
            frame({kAuto});
        }
        ASSERT_EQ(game->lastRequest(), SlotMode::GameResult) << g;
        app::ModeRGN_GameResult result;
        ASSERT_TRUE(result.load());
        result.onStart();
        result.update();
        game.reset();
    }
    EXPECT_GT(cuts, 30);
}

} // namespace

namespace {

// Cuts at frames all through games and streaks (the deal, the roulette, the exchange, the moves'
// displays, the won game's display): each restart holds the table the cut found (a trick that
// closed is closed as the game goes on), and the streak climbs only over a game the player won.
TEST_F(RegentResumeTest, ACutAtAnyFrameRestoresTheTableItWasAt)
{
    int cuts = 0, won = 0;
    for (int g = 0; g < 60; ++g) {
        startBet();
        begin();
        std::uint32_t level = 0;
        bool playerOut = false;
        int next = 37 + g * 13 % 50;
        for (int f = 0; f < 40000 && game->lastRequest() != SlotMode::GameResult; ++f) {
            if (f == next) {
                next += 23 + (f * 7) % 190;
                app::RegentTable live = core->table();
                restart();
                ++cuts;
                app::RegentTable restored = core->table();
                for (app::RegentTable* t : {&live, &restored}) {
                    if (t->anyOnTable() && t->isTrickOver() && !t->isAnyPlayerOut())
                        t->nextTrick();
                    t->rebuildHands();
                }
                ASSERT_EQ(view(restored), view(live)) << "game " << g << " frame " << f << " level " << level;
            }
            const std::uint32_t now = titleBlock()[rc::Level];
            if (now != level) {
                EXPECT_EQ(now, level + 1);
                EXPECT_TRUE(playerOut) << "game " << g << " frame " << f << ": the streak rose without a win";
                level = now;
                ++won;
            }
            playerOut = core->table().handCount(0) == 0;
            frame({kAuto});
        }
        ASSERT_EQ(game->lastRequest(), SlotMode::GameResult) << g;
        EXPECT_EQ(title.cabinet().gameWin() > 0, level > 0) << g;
        app::ModeRGN_GameResult result;
        ASSERT_TRUE(result.load());
        result.onStart();
        result.update();
        game.reset();
    }
    EXPECT_GT(cuts, 200);
    EXPECT_GT(won, 5);
}
// A stored game whose record does not replay (its deal names cards outside the deck) is dealt
// again at its level: never a half-dealt table whose empty seats read as a game won.
TEST_F(RegentResumeTest, AGameThatDoesNotReplayIsDealtAgainNotWon)
{
    startBet();
    std::uint8_t* record = title.blocks()->records.title.scenario();
    std::fill(record + app::rgn_scenario::Deal, record + app::rgn_scenario::Deal + app::rgn_scenario::kDealBytes, 0);
    restart();
    for (std::uint32_t seat = 0; seat < 4; ++seat)
        EXPECT_EQ(core->table().handCount(seat), 9u) << "seat " << seat;
    for (int f = 0; f < 600; ++f)
        frame({app::slot_input::Start});
    EXPECT_EQ(titleBlock()[rc::Level], 0) << "the streak opened over a game the player did not win";
}

// What the table shows, read off the title's own objects.
class RegentResumeShowsTest : public RegentResumeTest {
protected:
    void SetUp() override
    {
        RegentResumeTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* set : {"main", "card", "message", "player_chara"})
            useRegentSet(set);
        cards = live<app::ObjectRGN_Card>("ObjectRGN_Card");
        bg = live<app::ObjectRGN_Background>("ObjectRGN_Background");
        info = live<app::ObjectRGN_PlayInfo>("ObjectRGN_PlayInfo");
        ASSERT_TRUE(cards && bg && info);
    }
    template <class T> T* live(const char* name)
    {
        auto* object = dynamic_cast<T*>(app::objectManager()->getOrCreate(name));
        if (object != nullptr)
            start(*object);
        return object;
    }
    // The program started again: its objects start afresh too.
    void restartShown()
    {
        restart();
        for (app::GameObject* o : {static_cast<app::GameObject*>(cards), static_cast<app::GameObject*>(bg),
                                   static_cast<app::GameObject*>(info)})
            o->onStart();
    }
    void shownFrame(std::vector<std::int32_t> press = {})
    {
        frame(press);
        cards->update();
        bg->update();
        info->update();
    }
    std::vector<bool> tableShown() const
    {
        std::vector<bool> v;
        for (std::uint32_t k = 0; k < app::ObjectRGN_Card::kSlots; ++k)
            v.push_back(cards->tableSlotShown(k));
        return v;
    }
    app::ObjectRGN_Card* cards = nullptr;
    app::ObjectRGN_Background* bg = nullptr;
    app::ObjectRGN_PlayInfo* info = nullptr;
};

// The player goes out with a run of nine and the won game's display waits for START; the cut comes
// then. After the restart the display is back over the same table (the run where it was played,
// the play button put away), and START plays the streak's next game, whose exchange offers no
// button before a card is chosen.
TEST_F(RegentResumeShowsTest, AWonGameCutAtItsPressStartComesBackAsItWasLeft)
{
    startBet();
    std::vector<std::uint8_t> run;
    for (std::uint32_t s = 5; s <= 13; ++s)
        run.push_back(regentCode(0, s));
    regent_test::lay(*core, run, 0);
    core->beginScenario();
    begin();
    for (int f = 0; f < 2000 && core->table().handCount(0) != 0; ++f)
        shownFrame({f % 2 == 0 ? 181 : 191});
    ASSERT_EQ(core->table().handCount(0), 0u);
    for (int f = 0; f < 300; ++f)
        shownFrame();
    const std::vector<bool> table = tableShown();
    ASSERT_EQ(std::count(table.begin(), table.end(), true), 9);
    ASSERT_FALSE(bg->buttonShown());

    restartShown();
    for (int f = 0; f < 300; ++f)
        shownFrame();
    EXPECT_EQ(tableShown(), table) << "the won game's table";
    EXPECT_FALSE(bg->buttonShown()) << "the play button over a decided game";
    EXPECT_FALSE(info->buttonCaptionShown());
    EXPECT_EQ(titleBlock()[rc::Level], 0);

    for (int f = 0; f < 400 && !(game->playing() && game->playing()->exchangeSelect()); ++f)
        shownFrame(f == 0 ? std::vector<std::int32_t>{app::slot_input::Start} : std::vector<std::int32_t>{});
    ASSERT_EQ(titleBlock()[rc::Level], 1) << "START plays the streak's next game";
    ASSERT_TRUE(game->playing() && game->playing()->exchangeSelect());
    EXPECT_FALSE(bg->buttonShown()) << "PASS offered over the exchange";
    EXPECT_FALSE(info->buttonCaptionShown());
}

} // namespace
