// The player's cards are lifted exactly as the selection is, on every frame: through the card object and through the game mode's touches.
#include "RegentModeFixture.h"
#include "RegentTableLayout.h"

#include <vector>

#include "cabinet/BackupCommon.h"
#include "framework/GameObjectManager.h"
#include "regent/ObjectRGN_Card.h"
#include "regent/RegentRecords.h"

namespace {

using app::regentCode;
using app::ObjectRGN_Card;

class RegentLiftsTest : public regent_test::RegentModeTest {
protected:
    ObjectRGN_Card* liveCards()
    {
        useRegentSet("card");
        auto* cards = dynamic_cast<ObjectRGN_Card*>(app::objectManager()->getOrCreate("ObjectRGN_Card"));
        if (cards != nullptr)
            start(*cards);
        return cards;
    }
    void expectLifts(const ObjectRGN_Card& cards, const std::vector<bool>& want, int frame)
    {
        for (std::uint32_t i = 0; i < ObjectRGN_Card::kHand; ++i)
            EXPECT_EQ(cards.lift(i) != 0.0f, i < want.size() && want[i]) << "frame " << frame << " slot " << i;
    }
};

// The object alone: a selection lifts, a new selection moves the lift, and the cards that take a
// played card's place, or a new deal's cards, are drawn down.
TEST_F(RegentLiftsTest, TheCardObjectDrawsTheSelectionAndNothingElse)
{
    ObjectRGN_Card* cards = liveCards();
    ASSERT_NE(cards, nullptr);
    regent_test::lay(*core, {regentCode(0, 5), regentCode(1, 5), regentCode(2, 9), regentCode(3, 11)}, 0);
    cards->refreshFromTable(core->table());
    const bool pair[4] = {true, true, false, false};
    cards->showLifts(pair, 4);
    frames(*cards);
    expectLifts(*cards, {true, true}, 0);
    // The pair is played: the hand closes up and the cards now in slots 0 and 1 sit down, even
    // before the next frame's selection says so.
    ASSERT_TRUE(core->table().playCards(2, std::vector<std::uint8_t>{regentCode(0, 5), regentCode(1, 5)}.data()));
    core->table().rebuildHands();
    cards->refreshFromTable(core->table());
    expectLifts(*cards, {}, 1);
    cards->showLifts(pair, 4);
    expectLifts(*cards, {true, true}, 2);
    // A new deal's cards open down.
    cards->revealHand();
    expectLifts(*cards, {}, 3);
    // No selection (no game) lowers every card.
    cards->showLifts(pair, 4);
    cards->showLifts(nullptr, 0);
    expectLifts(*cards, {}, 4);
}

// A play flies onto the table from its seat's side and settles at its place.
TEST_F(RegentLiftsTest, ThePlayFliesInFromItsSeat)
{
    ObjectRGN_Card* cards = liveCards();
    ASSERT_NE(cards, nullptr);
    frames(*cards);
    EXPECT_EQ(cards->holdOffsetX(), 0.0f);
    EXPECT_EQ(cards->holdOffsetY(), 0.0f);
    struct Side {
        std::uint32_t seat;
        int x, y; // the sign of the offset it starts from
    };
    for (const Side side : {Side{0, 0, 1}, Side{1, -1, 0}, Side{2, 0, -1}, Side{3, 1, 0}}) {
        SCOPED_TRACE(side.seat);
        cards->playHoldPosition(side.seat);
        frames(*cards);
        const float x = cards->holdOffsetX(), y = cards->holdOffsetY();
        EXPECT_TRUE(side.x == 0 ? x == 0.0f : side.x < 0 ? x < -100.0f : x > 100.0f) << x;
        EXPECT_TRUE(side.y == 0 ? y == 0.0f : side.y < 0 ? y < -100.0f : y > 100.0f) << y;
        frames(*cards, 12);
        EXPECT_EQ(cards->holdOffsetX(), 0.0f);
        EXPECT_EQ(cards->holdOffsetY(), 0.0f);
    }
}

// Through the game: on every frame from the deal to the streak's display, the lifted cards are
// the controller's selection; touches select, step through pairs, play and pass.
TEST_F(RegentLiftsTest, EveryFrameOfAGameLiftsTheSelection)
{
    ObjectRGN_Card* cards = liveCards();
    ASSERT_NE(cards, nullptr);
    title.blocks()->records.common.setCredits(90);
    title.cabinet().setLinesAndBet(1, 10);
    app::beginRegentGame(title.blocks()->records, 10);
    title.deal();
    core->beginScenario();
    app::ModeRGN_GamePlaying game;
    ASSERT_TRUE(game.load());
    game.onStart();
    int lifted = 0;
    for (int f = 0; f < 6000 && game.lastRequest() == app::SlotMode::Count; ++f) {
        // A touch on a card every few frames, PLAY now and then, PASS when nothing else goes.
        const int phase = f % 12;
        if (phase == 0 || phase == 3)
            panel.triggered = {181 + (f / 12) % 9};
        else if (phase == 7)
            panel.triggered = {(f / 12) % 3 == 0 ? 192 : 191};
        else if (phase == 9)
            panel.triggered = {app::slot_input::Start};
        game.update();
        panel.triggered.clear();
        cards->update();
        cards->draw(scene.get());
        std::vector<bool> want(ObjectRGN_Card::kHand, false);
        if (const app::ControlRGN_Playing* ctl = game.playing())
            for (std::uint32_t i = 0; i < ObjectRGN_Card::kHand; ++i)
                want[i] = ctl->selected(i) && i < core->table().handCount(0);
        for (bool w : want)
            lifted += w ? 1 : 0;
        expectLifts(*cards, want, f);
        if (HasFailure())
            return;
    }
    EXPECT_GT(lifted, 0) << "the game lifted no card at all";
}

} // namespace
