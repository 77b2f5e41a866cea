// The poker hand engine over every five-card hand against a reference classifier written here, plus the marked cards and the deck rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "decapoker/PokerBP.h"
#include "decapoker/PokerDW.h"
#include "framework/Random.h"

namespace {

using Hand = std::array<uint32_t, 5>;

// ---- Reference classifier: counts ranks and suits, knows nothing of the engine's sorting ----

struct Shape {
    int count[13] = {};  // by face, ace 0
    int naturals = 0, deuces = 0;
    bool sameSuit = true, distinct = true;
};

Shape shapeOf(const Hand& h, bool deucesWild)
{
    Shape s;
    int suit = -1;
    for (uint32_t c : h) {
        if (deucesWild && c % 13 == 1) {
            ++s.deuces;
            continue;
        }
        ++s.naturals;
        if (++s.count[c % 13] > 1)
            s.distinct = false;
        if (suit >= 0 && int(c / 13) != suit)
            s.sameSuit = false;
        suit = int(c / 13);
    }
    return s;
}

// Some window of five consecutive ranks (ace low or high) holds every natural card.
bool straightPossible(const Shape& s)
{
    if (!s.distinct)
        return false;
    for (int low = 0; low <= 9; ++low) {  // A-5, 2-6, ..., 10-A
        bool all = true;
        for (int f = 0; f < 13 && all; ++f)
            if (s.count[f]) {
                const int rank = f == 0 && low == 9 ? 13 : f;
                all = rank >= low && rank <= low + 4;
            }
        if (all)
            return true;
    }
    return false;
}

bool royalPossible(const Shape& s)
{
    if (!s.distinct || !s.sameSuit)
        return false;
    for (int f = 1; f < 9; ++f)
        if (s.count[f])
            return false;
    return true;
}

bool sequential(const Hand& h)
{
    const Hand up = {9, 10, 11, 12, 0}, down = {0, 12, 11, 10, 9};
    bool u = true, d = true;
    for (int i = 0; i < 5; ++i) {
        u = u && h[i] % 13 == up[i];
        d = d && h[i] % 13 == down[i];
    }
    return u || d;
}

uint32_t referenceDeucesWild(const Hand& h)
{
    const Shape s = shapeOf(h, true);
    int most = 0, pairs = 0, face = -1;
    for (int f = 0; f < 13; ++f) {
        if (s.count[f] > most) {
            most = s.count[f];
            face = f;
        }
        pairs += s.count[f] == 2;
    }
    const int d = s.deuces;
    if (d == 0 && royalPossible(s))
        return sequential(h) ? app::kDwSRF : app::kDwNRF;
    if (d == 4)
        return s.count[0] ? app::kDw4WA : app::kDw4W;
    if (royalPossible(s))
        return app::kDwRFW;
    if (most + d >= 5)
        return face == 0 ? app::kDw5KA : (face >= 2 && face <= 4) ? app::kDw5K345 : app::kDw5K;
    if (s.sameSuit && straightPossible(s))
        return app::kDwSF;
    if (most + d >= 4)
        return app::kDw4K;
    if ((d == 0 && most == 3 && pairs == 1) || (d == 1 && pairs == 2))
        return app::kDwFH;
    if (s.sameSuit)
        return app::kDwFL;
    if (straightPossible(s))
        return app::kDwST;
    if (most + d >= 3)
        return app::kDw3K;
    return app::kDwNP;
}

uint32_t referenceFourKind(const Hand& h)
{
    const Shape s = shapeOf(h, false);
    int most = 0, pairs = 0, quadFace = -1, pairFace = -1;
    for (int f = 0; f < 13; ++f) {
        most = std::max(most, s.count[f]);
        if (s.count[f] == 4)
            quadFace = f;
        if (s.count[f] == 2) {
            ++pairs;
            pairFace = f;
        }
    }
    const bool straight = straightPossible(s);
    if (s.sameSuit && royalPossible(s))
        return sequential(h) ? app::kBpSRF : app::kBpRF;
    if (s.sameSuit && straight)
        return app::kBpSF;
    if (most == 4)
        return quadFace == 0 ? app::kBp4KA : quadFace <= 3 ? app::kBp4K234 : app::kBp4K;
    if (most == 3 && pairs == 1)
        return app::kBpFH;
    if (s.sameSuit)
        return app::kBpFL;
    if (straight)
        return app::kBpST;
    if (most == 3)
        return app::kBp3K;
    if (pairs == 2)
        return app::kBp2P;
    if (pairs == 1 && (pairFace == 0 || pairFace >= 10))
        return app::kBpJB;
    return app::kBpNP;
}

template <class Hand5, class Reference>
std::vector<uint64_t> everyHand(app::PokerBase& hand, void (*resetHand)(app::PokerBase&), Reference reference,
                                uint64_t& mismatches)
{
    std::vector<uint64_t> counts(hand.classCount(), 0);
    mismatches = 0;
    Hand h;
    for (h[0] = 0; h[0] < 52; ++h[0])
        for (h[1] = h[0] + 1; h[1] < 52; ++h[1])
            for (h[2] = h[1] + 1; h[2] < 52; ++h[2])
                for (h[3] = h[2] + 1; h[3] < 52; ++h[3])
                    for (h[4] = h[3] + 1; h[4] < 52; ++h[4]) {
                        resetHand(hand);
                        hand.dealFixed(h.data());
                        hand.evaluateHand();
                        const uint32_t got = hand.result();
                        ++counts[got];
                        if (got != reference(h) && ++mismatches <= 5)
                            ADD_FAILURE() << h[0] << ' ' << h[1] << ' ' << h[2] << ' ' << h[3] << ' ' << h[4]
                                          << ": engine " << got << ", reference " << reference(h);
                    }
    return counts;
}

TEST(PokerHand, DeucesWildOverEveryHandMatchesTheReference)
{
    app::PokerDW dw;
    uint64_t bad = 0;
    const std::vector<uint64_t> counts = everyHand<Hand>(
        dw, [](app::PokerBase& h) { static_cast<app::PokerDW&>(h).resetWild(); }, referenceDeucesWild, bad);
    EXPECT_EQ(bad, 0u);
    // The published class counts of deuces wild; five of a kind is 52 hands per face (416, 156, 52
    // for the other faces, threes to fives and aces), the four deuces 44 without and 4 with an ace.
    const std::vector<uint64_t> want = {2119728, 355080, 62232, 14472, 12672, 31552, 2068,
                                        416, 156, 52, 480, 44, 4, 4, 0};
    EXPECT_EQ(counts, want);
}

TEST(PokerHand, FourKindSpecialOverEveryHandMatchesTheReference)
{
    app::PokerBP bp;
    uint64_t bad = 0;
    const std::vector<uint64_t> counts =
        everyHand<Hand>(bp, [](app::PokerBase& h) { h.reset(); }, referenceFourKind, bad);
    EXPECT_EQ(bad, 0u);
    // Jacks or better: pairs of jacks to aces 4 x 84480, four of a kind 624 split by rank.
    const std::vector<uint64_t> want = {2062860, 337920, 123552, 54912, 10200, 5108, 3744, 432, 144, 48, 36, 4, 0};
    EXPECT_EQ(counts, want);
}

struct MarkCase {
    bool deuces;
    Hand cards;
    const char* name;
    std::array<uint32_t, 5> marks;
};

TEST(PokerHand, ClassesAndMarkedCardsOfTheEdgeHands)
{
    // Codes: suit x 13 + face, face 0 the ace, 1 the deuce, 9 the ten, 12 the king.
    const MarkCase cases[] = {
        {true, {1, 14, 27, 40, 0}, "DW 4WA", {1, 1, 1, 1, 1}},
        {true, {1, 14, 27, 40, 12}, "DW 4W", {1, 1, 1, 1, 0}},
        {true, {1, 14, 27, 6, 25}, "DW 4K", {1, 1, 1, 0, 1}},        // three deuces, 7 and K: the king
        {true, {1, 14, 27, 6, 19}, "DW 5K", {1, 1, 1, 1, 1}},        // three deuces with a pair
        {true, {1, 14, 2, 19, 24}, "DW 3K", {1, 1, 1, 0, 0}},       // 3, 7, Q: the three before the queen
        {true, {1, 14, 0, 15, 37}, "DW 3K", {1, 1, 1, 0, 0}},       // A, 3, Q: the ace
        {false, {0, 14, 28, 42, 4}, "BP ST", {1, 1, 1, 1, 1}},      // A 2 3 4 5 mixed
        {false, {0, 22, 36, 50, 12}, "BP ST", {1, 1, 1, 1, 1}},     // A 10 J Q K mixed
        {false, {12, 13, 27, 41, 3}, "BP NP", {0, 0, 0, 0, 0}},     // K A 2 3 4
        {false, {9, 22, 3, 18, 40}, "BP NP", {0, 0, 0, 0, 0}},      // pair of tens
        {false, {10, 23, 3, 18, 40}, "BP JB", {1, 1, 0, 0, 0}},     // pair of jacks
        {false, {0, 13, 26, 39, 5}, "BP 4KA", {1, 1, 1, 1, 0}},
        {false, {3, 16, 29, 42, 5}, "BP 4K234", {1, 1, 1, 1, 0}},
        {false, {4, 17, 30, 43, 6}, "BP 4K", {1, 1, 1, 1, 0}},
        {false, {0, 12, 11, 10, 9}, "BP SRF", {1, 1, 1, 1, 1}},
        {false, {9, 10, 11, 12, 0}, "BP SRF", {1, 1, 1, 1, 1}},
        {false, {0, 9, 10, 11, 12}, "BP RF", {1, 1, 1, 1, 1}},
        {true, {13, 25, 24, 23, 22}, "DW SRF", {1, 1, 1, 1, 1}},
        {true, {22, 13, 25, 24, 23}, "DW NRF", {1, 1, 1, 1, 1}},
    };
    for (const MarkCase& c : cases) {
        app::PokerDW dw;
        app::PokerBP bp;
        app::PokerBase& hand = c.deuces ? static_cast<app::PokerBase&>(dw) : bp;
        ASSERT_EQ(hand.dealFixed(c.cards.data()), 0u) << c.name;
        ASSERT_EQ(hand.evaluateHand(), 0u);
        EXPECT_STREQ(hand.className(hand.result()), c.name) << c.cards[0] << ' ' << c.cards[4];
        EXPECT_EQ((std::array<uint32_t, 5>{hand.getMarks()[0], hand.getMarks()[1], hand.getMarks()[2],
                                           hand.getMarks()[3], hand.getMarks()[4]}),
                  c.marks)
            << c.name;
    }
}

TEST(PokerHand, DrawsNeverRepeatACardTheHandHeldOrThrewAway)
{
    app::Random random(99);
    app::PokerBP bp;
    bp.setGenerator(&random);
    for (int game = 0; game < 200; ++game) {
        bp.reset();
        ASSERT_EQ(bp.dealFresh(), 0u);
        std::vector<uint8_t> seen(5);
        bp.getCardCodes(seen.data());
        for (int d = 0; d < 9; ++d) {
            const uint32_t replace[5] = {1, 1, 1, 1, 1};
            ASSERT_EQ(bp.draw(replace), 0u);
            uint8_t now[5];
            bp.getCardCodes(now);
            seen.insert(seen.end(), now, now + 5);
        }
        std::sort(seen.begin(), seen.end());
        EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
        EXPECT_EQ(bp.dealCounter(), 10u);
        EXPECT_EQ(bp.drawnCount(), 50u);
        const uint32_t replace[5] = {1, 1, 1, 1, 1};
        EXPECT_EQ(bp.draw(replace), 1u);  // 55 of 52: stops where the deck is used up
        EXPECT_EQ(bp.drawnCount(), 52u);
    }
}

TEST(PokerHand, FixedDealsCheckEveryCardFirstAndChangeNothingOnRefusal)
{
    app::PokerBP bp;
    const uint32_t first[5] = {0, 1, 2, 3, 4};
    ASSERT_EQ(bp.dealFixed(first), 0u);
    EXPECT_EQ(bp.deck()[2].dealt, 1u);
    const uint32_t overlap[5] = {4, 5, 6, 7, 8};
    EXPECT_EQ(bp.dealFixed(overlap), 1u);
    EXPECT_EQ(bp.deck()[5].dealt, 0u);
    const uint32_t outside[5] = {5, 6, 7, 8, 52};
    EXPECT_EQ(bp.dealFixed(outside), 1u);
    // drawFixed also checks the cards of the positions that stay.
    const uint32_t keepTwo[5] = {0, 0, 1, 1, 1};
    const uint32_t withHeld[5] = {0, 1, 9, 10, 11};
    EXPECT_EQ(bp.drawFixed(keepTwo, withHeld), 1u);
    const uint32_t fresh[5] = {20, 21, 9, 10, 11};
    ASSERT_EQ(bp.drawFixed(keepTwo, fresh), 0u);
    uint8_t codes[5];
    bp.getCardCodes(codes);
    EXPECT_EQ((std::array<uint8_t, 5>{codes[0], codes[1], codes[2], codes[3], codes[4]}),
              (std::array<uint8_t, 5>{0, 1, 9, 10, 11}));
    EXPECT_EQ(bp.deck()[20].dealt, 0u);
    EXPECT_EQ(bp.dealCounter(), 2u);
    EXPECT_EQ(bp.drawnCount(), 0u);

    app::PokerBase bare;
    EXPECT_EQ(bare.dealFresh(), 1u);
    EXPECT_EQ(bare.evaluateHand(), 1u);
    EXPECT_STREQ(bare.className(16), "5J");
    EXPECT_STREQ(bare.className(17), "");
    EXPECT_STREQ(app::PokerDW().className(15), "");
    EXPECT_EQ(app::PokerBP().classCount(), 13u);
}

} // namespace
