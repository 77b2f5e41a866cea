// Regent's play rules as a table of plays and their checks: groups, runs, revolution, eight-cut, suit lock and undo.
#include <gtest/gtest.h>

#include <vector>

#include "framework/Random.h"
#include "regent/RegentTable.h"

namespace {

// Codes: suit x 13 + face; face 0 the ace, 1 the 2, 5 the 6 ... 12 the king; 52 the joker.
constexpr uint8_t c(uint32_t suit, uint32_t face) { return uint8_t(suit * 13 + face); }
constexpr uint8_t J = 52;

// Each move is read twice: giveAll deals its cards to the seat before play, then the test loop
// plays them in order.
struct Move {
    uint32_t seat;
    std::vector<uint8_t> cards; // empty: a pass
    // 0 means the play is accepted. The rows expect 1 for cards that form no play, 2 for another
    // kind or size than the one on the table, 3 for one not strong enough and 4 for a lock breach.
    // A pass never reads it.
    int result;                 // checkPlay result before the move
};

struct RuleCase {
    const char* name;
    std::vector<Move> moves;
    bool trickOver;
    uint8_t lockRule = 0;
};

// Deals exactly the cards a row will play, then hands out the remaining deck. The order matters:
// the second loop offers every card, so it relies on giveCard leaving a card with the seat that
// already has it.
void giveAll(app::RegentTable& t, const RuleCase& rc)
{
    for (const Move& m : rc.moves)
        for (uint8_t code : m.cards)
            t.giveCard(m.seat, code);
    for (uint32_t i = 0; i < t.cardCount(); ++i)
        t.giveCard(3, t.card(i).code); // the rest to seat 3, so no seat is out
}

TEST(RegentRules, PlaysAndTheirChecks)
{
    // Two rows with their numbers: 9 joker J has strength 11, so J Q K at 12 beats it. Under
    // lockRule 1, two pairs in suits 0 and 1 set the lock, so a stronger pair in suits 2 and 3
    // gets 4, while a suit 0 card with the joker still follows.
    const RuleCase cases[] = {
        {"8-8 with the joker is a triple of 8s and cuts", {{0, {c(0, 7), c(1, 7), J}, 0}}, true},
        {"a single joker closes as unbeatable", {{0, {c(0, 5)}, 0}, {1, {J}, 0}}, true},
        {"9 joker J of one suit is a run", {{0, {c(2, 8), J, c(2, 10)}, 0}, {1, {c(1, 10), c(1, 11), c(1, 12)}, 0}}, false},
        {"9 10 J mixed is invalid", {{0, {c(0, 8), c(1, 9), c(0, 10)}, 1}}, false},
        {"a pair on a single", {{0, {c(0, 9)}, 0}, {1, {c(0, 10), c(1, 10)}, 2}}, false},
        {"a lower pair on a pair", {{0, {c(0, 10), c(1, 10)}, 0}, {1, {c(2, 9), c(3, 9)}, 3}}, false},
        {"the same pair strength", {{0, {c(0, 10), c(1, 10)}, 0}, {1, {c(2, 10), c(3, 10)}, 3}}, false},
        {"any four-card group after a four-card group",
         {{0, {c(0, 11), c(1, 11), c(2, 11), c(3, 11)}, 0}, {1, {c(0, 6), c(1, 6), c(2, 6), c(3, 6)}, 0}},
         false},
        {"a run of a different kind", {{0, {c(1, 5), c(1, 6), c(1, 7)}, 0}, {1, {c(0, 9), c(0, 10), c(0, 11), c(0, 12)}, 2}}, false},
        {"three passes close the trick", {{0, {c(0, 5)}, 0}, {1, {}, 0}, {2, {}, 0}, {3, {}, 0}}, true},
        {"a pair of 2s is unbeatable", {{0, {c(0, 1), c(1, 1)}, 0}}, true},
        {"a six-card run to the J is unbeatable", {{0, {c(3, 5), c(3, 6), c(3, 7), c(3, 8), c(3, 9), c(3, 10)}, 0}}, true},
        {"a five-card run to the 10 is not", {{0, {c(3, 5), c(3, 6), c(3, 7), c(3, 8), c(3, 9)}, 0}}, false},
        {"a lock breach", {{0, {c(0, 8), c(1, 8)}, 0}, {1, {c(0, 9), c(1, 9)}, 0}, {2, {c(2, 10), c(3, 10)}, 4}}, false, 1},
        {"a following lock", {{0, {c(0, 8), c(1, 8)}, 0}, {1, {c(0, 9), c(1, 9)}, 0}, {2, {c(0, 10), J}, 0}}, false, 1},
    };
    for (const RuleCase& rc : cases) {
        // A new table for each row keeps hands, locks and revolution from leaking into the next
        // one.
        app::RegentTable t;
        t.lockRule = rc.lockRule;
        giveAll(t, rc);
        for (const Move& m : rc.moves) {
            t.setCurrentPlayer(m.seat);
            if (m.cards.empty()) {
                EXPECT_TRUE(t.pass()) << rc.name;
                continue;
            }
            // The check has to come before playCards, which changes the table the check compares
            // against. Both must agree: 0 goes with an accepted play, anything else with a refused
            // one.
            EXPECT_EQ(t.checkPlay(uint32_t(m.cards.size()), m.cards.data()).result, m.result) << rc.name;
            if (m.result == 0)
                EXPECT_TRUE(t.playCards(uint32_t(m.cards.size()), m.cards.data())) << rc.name;
            else
                EXPECT_FALSE(t.playCards(uint32_t(m.cards.size()), m.cards.data())) << rc.name;
        }
        // Asked only after the row's last move, so a row cannot show that a trick closed earlier.
        EXPECT_EQ(t.isTrickOver(), rc.trickOver) << rc.name;
    }
}

TEST(RegentRules, ClassifiedKindsAndStrengths)
{
    struct Case {
        std::vector<uint8_t> cards;
        bool valid;
        uint32_t kind, strength;
    };
    // For these groups the kind is the card count (1, 3, 5), and a run of three is 6. Strength
    // equals the face from 6 to king, then ace 13, 2 14, joker 15. A joker in a run puts the
    // strength one above the highest suited card: faces 8 and 10 give 11, faces 8 and 9 give 10.
    const Case cases[] = {
        {{c(0, 7), J, c(1, 7)}, true, 3, 7},
        {{c(2, 8), J, c(2, 10)}, true, 6, 11},
        {{c(2, 8), c(2, 9), J}, true, 6, 10},           // the joker counts at the top
        {{c(1, 12), c(1, 0), c(1, 1)}, true, 6, 14},    // K A 2
        {{c(0, 5), c(1, 5), c(2, 5), c(3, 5), J}, true, 5, 5},
        {{J}, true, 1, 15},
        {{c(0, 8), c(1, 9), c(0, 10)}, false, 0, 0},
        {{c(0, 8), c(0, 10)}, false, 0, 0},
        {{J, J}, false, 0, 0},
        {{}, false, 0, 0},
    };
    for (const Case& k : cases) {
        uint32_t kind = 0, strength = 0;
        const bool ok = app::classifyRegentPlay(uint32_t(k.cards.size()), k.cards.data(), kind, strength);
        EXPECT_EQ(ok, k.valid) << k.cards.size();
        // Kind and strength are compared only for a valid play; the test promises nothing about
        // them after a refusal.
        if (ok) {
            EXPECT_EQ(kind, k.kind);
            EXPECT_EQ(strength, k.strength);
        }
    }
}

TEST(RegentRules, QuadsReverseTheOrderWhenTheirCountIsOdd)
{
    for (uint32_t quads : {1u, 2u}) {
        app::RegentTable t;
        // Seat 0 gets all the 7s, queens and 6s. The 6s are never played, so the seat still holds
        // four cards after both quads.
        for (uint32_t s = 0; s < 4; ++s)
            for (uint32_t face : {6u, 11u, 5u})
                t.giveCard(0, c(s, face));
        for (uint32_t i = 0; i < t.cardCount(); ++i)
            t.giveCard(2, t.card(i).code);
        t.setCurrentPlayer(0);
        const uint8_t queens[4] = {c(0, 11), c(1, 11), c(2, 11), c(3, 11)};
        const uint8_t sevens[4] = {c(0, 6), c(1, 6), c(2, 6), c(3, 6)};
        ASSERT_TRUE(t.playCards(4, queens));
        if (quads == 2) {
            // The first quad moved the turn on, and the sevens are in seat 0's hand, so the turn
            // is put back.
            t.setCurrentPlayer(0);
            ASSERT_TRUE(t.playCards(4, sevens));
        }
        t.nextTrick();
        // Read after nextTrick: one quad leaves the order reversed, two cancel out.
        EXPECT_EQ(t.revolution(), quads == 1);
    }
    // In revolution a 6 beats a 7 and the single joker still beats everything.
    app::RegentTable t;
    const uint8_t seven = c(0, 6), six = c(1, 5), joker = J, eight = c(2, 7);
    // The cards lie with seats 0, 1 and 2 in playing order, so after setCurrentPlayer(0) the turn
    // reaches each holder by itself.
    t.giveCard(0, seven);
    t.giveCard(1, six);
    t.giveCard(1, eight);
    t.giveCard(2, joker);
    for (uint32_t i = 0; i < t.cardCount(); ++i)
        t.giveCard(3, t.card(i).code);
    t.setRevolution(true);
    t.setCurrentPlayer(0);
    ASSERT_TRUE(t.playCards(1, &seven));
    // With the order reversed, strength 7 on 6 is refused as too weak and strength 5 is accepted.
    EXPECT_EQ(t.checkPlay(1, &eight).result, 3);
    EXPECT_EQ(t.checkPlay(1, &six).result, 0);
    ASSERT_TRUE(t.playCards(1, &six));
    EXPECT_EQ(t.checkPlay(1, &joker).result, 0);
    ASSERT_TRUE(t.playCards(1, &joker));
    EXPECT_TRUE(t.isUnbeatable());
}

TEST(RegentRules, ForbiddenFinishes)
{
    struct Case {
        std::vector<uint8_t> cards;
        bool revolution;
        int kind;
    };
    // Kind 1 is a finish on eights alone (a 6 with an 8 gives 0), 2 one containing a 2, 3 one
    // containing the joker. In revolution the 2 is no longer forbidden, so 2 with 8 changes from 2
    // to 0, while eights and the joker stay forbidden.
    const Case cases[] = {{{c(0, 7), c(1, 7)}, false, 1}, {{c(0, 1), c(1, 7)}, false, 2}, {{c(0, 1)}, false, 2},
                          {{J, c(0, 5)}, false, 3},        {{c(0, 5), c(0, 7)}, false, 0}, {{c(0, 7)}, true, 1},
                          {{c(0, 1), c(0, 7)}, true, 0},   {{J}, true, 3}};
    for (const Case& k : cases) {
        app::RegentTable t;
        t.setRevolution(k.revolution);
        EXPECT_EQ(t.forbiddenFinishKind(uint32_t(k.cards.size()), k.cards.data()), k.kind);
    }
}

TEST(RegentRules, UndoRestoresMovesAndClosedTricks)
{
    app::RegentTable t;
    t.giveCard(0, c(0, 5));
    t.giveCard(1, c(0, 6));
    for (uint32_t i = 0; i < t.cardCount(); ++i)
        t.giveCard(2, t.card(i).code);
    t.setCurrentPlayer(0);
    const uint8_t six = c(0, 5), seven = c(0, 6);
    ASSERT_TRUE(t.playCards(1, &six));
    ASSERT_TRUE(t.playCards(1, &seven));
    ASSERT_TRUE(t.pass());
    ASSERT_TRUE(t.pass());
    ASSERT_TRUE(t.pass());
    // At least one of these two must fail. A fourth pass may still succeed, so the number of
    // passes in the history is not fixed.
    EXPECT_FALSE(t.pass() && t.pass()); // no more passes than seats
    t.nextTrick();
    EXPECT_EQ(t.playState().currentSeat, 1u);
    auto stateOf = [&](uint8_t code) {
        for (uint32_t i = 0; i < t.cardCount(); ++i)
            if (t.card(i).code == code)
                return t.card(i).state;
        // Marks a code that is not in the deck. The u suffix matters, as both returns of the
        // lambda must deduce the same type.
        return 99u;
    };
    ASSERT_TRUE(t.undo()); // the closed trick's cards are back on the table
    EXPECT_EQ(stateOf(six), uint32_t(app::kCardOnTable));
    EXPECT_EQ(t.playState().trickCount, 0u);
    // Undoes however many passes were taken, stopping when only the two plays are left.
    while (t.playState().moveIndex > 2)
        ASSERT_TRUE(t.undo());
    ASSERT_TRUE(t.undo());
    EXPECT_EQ(stateOf(seven), uint32_t(app::kCardInHand));
    EXPECT_EQ(stateOf(six), uint32_t(app::kCardOnTable));
    // The table is back to the single six, so its kind is restored along with the cards.
    EXPECT_EQ(t.playState().kind, 1u);
    ASSERT_TRUE(t.undo());
    EXPECT_EQ(stateOf(six), uint32_t(app::kCardInHand));
    EXPECT_FALSE(t.undo());
    EXPECT_EQ(t.historySize(), 0u);
}

TEST(RegentRules, DealsKeepToTheirLimits)
{
    app::Random random(5);
    app::RegentTable t;
    // Four suits of ten faces, as 3, 4 and 5 are left out, plus the joker: 4 x 10 + 1 = 41.
    EXPECT_EQ(t.cardCount(), 41u);
    t.shuffle(random);
    ASSERT_TRUE(t.dealEvenly(9));
    for (uint32_t s = 0; s < 4; ++s)
        EXPECT_EQ(t.handCount(s), 9u);
    for (uint32_t i = 0; i < t.cardCount(); ++i)
        if (t.card(i).code == J) {
            EXPECT_EQ(t.card(i).state, uint32_t(app::kCardFree));
        }
    t.clearCards();
    EXPECT_FALSE(t.dealEvenly(11)); // 44 of 41
    EXPECT_FALSE(t.dealEvenly(0));
    t.clearCards();
    // Excluded cards are named by strength, not by code: 14 is the 2 of every suit.
    const uint32_t noTwos[1] = {14};
    ASSERT_TRUE(t.dealCards(9, noTwos, 1, true));
    uint32_t byStrength[16] = {};
    for (uint32_t i = 0; i < t.cardCount(); ++i)
        if (t.card(i).state == app::kCardInHand && t.card(i).owner == 0)
            ++byStrength[app::regentStrength(t.card(i).code)];
    EXPECT_EQ(byStrength[14], 0u);
    // Strengths 5 to 13 run from the 6 to the ace; at most three of each means seat 0 is dealt no
    // four of a kind.
    for (uint32_t s = 5; s <= 13; ++s)
        EXPECT_LE(byStrength[s], 3u);
    for (uint32_t mode = 1; mode <= 7; ++mode) {
        t.clearCards();
        t.shuffle(random);
        ASSERT_TRUE(t.presetDeal(9, mode, random)) << mode;
        EXPECT_EQ(t.handCount(0), 9u) << mode;
        EXPECT_EQ(t.handCount(3), 9u) << mode;
    }
    EXPECT_FALSE(t.presetDeal(9, 8, random));
    EXPECT_FALSE(t.giveCard(4, c(0, 5)));
    EXPECT_FALSE(t.giveCard(0, c(0, 3))); // a 4 is not in the deck
}

} // namespace
