// Regent's computer players: the strategy matrix, the two decompositions and the move strategies.
#include "regent/RegentCpu.h"

#include <algorithm>
#include <cstring>

#include "framework/Random.h"
#include "regent/RegentHand.h"
#include "regent/RegentTable.h"

namespace app {

namespace {

// Decides the computer players' moves and answers questions about hands for the other parts of the
// game. A hand is split into plans, that is groups of equal strength or runs in one suit, and each
// plan gets a class from the matrix and a value from the tables. analyseHand() must come before
// choose(), because it rebuilds the matrix for the seat and stores the plans that choose() reads.
// cpuTurn() ties this together: it analyses, chooses, corrects the choice and makes the move on
// the table. The remaining methods mark cards for playability, runs and quads.
constexpr uint32_t V = 10000;
// Value rows of kinds 1, 2, 3, 6, 7 by strength 2..15, normal order then revolution.
constexpr uint32_t kNormalValues[5][14] = {
    {60, 90, 120, 150, 180, V, 260, 290, 320, 350, 380, 400, V, V},
    {70, 100, 130, 160, 190, V, 270, 300, 330, 360, 390, 500, V, 0},
    {80, 110, 140, 170, 200, V, 280, 310, 340, 370, 500, V, V, 0},
    {0, 0, 10, 20, 30, 210, 220, 230, 1000, 5000, V, V, V, 0},
    {0, 0, 0, 40, 50, 240, 250, 2000, V, V, V, V, V, 0}};
// The column is strength - 2. A single of strength 2 (the three) is worth 60 in normal order and V
// here, and a single of strength 14 (the two) goes from V to 60. A 0 stands where no such play
// exists, and value-based choices skip it.
constexpr uint32_t kRevolutionValues[5][14] = {
    {V, V, V, V, 320, V, 240, 210, 180, 150, 120, 90, 60, V},
    {V, V, V, V, 330, V, 250, 220, 190, 160, 130, 100, 70, 0},
    {V, V, V, V, 340, V, 260, 230, 200, 170, 140, 110, 80, 0},
    {0, 0, V, V, V, V, V, V, 5000, 1000, 30, 20, 10, 0},
    {0, 0, 0, V, V, V, V, V, V, V, V, 2000, 250, 0}};
constexpr uint8_t kNormalTemplate[5][14] = {
    {0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 1, 1}, {0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 1, 0},
    {0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 1, 1, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0}};
// These are classes: 0 weak, 1 strong, 2 the eight in kinds 1 to 3. Strength 7, the eight, keeps
// class 2 in both orders, while the strong end moves from the high strengths to the low ones.
constexpr uint8_t kRevolutionTemplate[5][14] = {
    {1, 1, 1, 1, 0, 2, 0, 0, 0, 0, 0, 0, 0, 1}, {1, 1, 1, 1, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0},
    {1, 1, 1, 1, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0}};
// Row of the listed kinds in the tables above, -1 for the others.
constexpr int kRowOfKind[8] = {-1, 0, 1, 2, -1, -1, 3, 4};

// Strengths by rank name.
constexpr uint32_t k7 = 6, k8 = 7, k9 = 8, k10 = 9, kJ = 10, kQ = 11, kK = 12, kA = 13, k2 = 14;

bool contains(const RegentPlan& p, uint8_t code) { return std::find(p.cards, p.cards + p.n, code) != p.cards + p.n; }

} // namespace

RegentCpu::RegentCpu()
{
    for (uint32_t k = 0; k < kKinds; ++k)
        for (uint32_t s = 0; s < kStrengths; ++s)
            matrix_[k][s] = 0;
}

void RegentCpu::setSwitches(const uint8_t s[kSwitches]) { std::memcpy(switches_, s, kSwitches); }

// Out-of-range arguments give 0, which is also the weak class.
uint32_t RegentCpu::matrixClass(uint32_t kind, uint32_t strength) const
{
    return kind < kKinds && strength >= 2 && strength <= 15 ? matrix_[kind][strength - 2] : 0;
}

uint32_t RegentCpu::planValue(uint32_t kind, uint32_t strength, bool revolution)
{
    if (strength < 2 || strength > 15 || kind == 0 || kind >= kKinds)
        return 0;
    if (kind == 4 || kind == 5)
        return strength <= 14 ? V : 0;
    // Kind 8 and up are runs of kind - 3 cards named by their highest strength. The lowest card
    // must be at least 2, hence strength + 2 >= kind: a run of five (kind 8) needs a top of at
    // least 6, covering 2 to 6.
    if (kind >= 8)
        return strength + 2 >= kind && strength <= 14 ? V : 0;
    const int row = kRowOfKind[kind];
    return revolution ? kRevolutionValues[row][strength - 2] : kNormalValues[row][strength - 2];
}

// Fills the matrix from the template of the current order, then raises further plays to strong
// where the table's card counts for this seat allow it. The result belongs to one seat and one
// moment, so it has to be rebuilt before plans are classified for another seat or after cards have
// moved.
void RegentCpu::buildMatrix(const RegentTable& table, uint32_t seat)
{
    const bool rev = table.revolution();
    for (uint32_t k = 0; k < kKinds; ++k)
        for (uint32_t s = 2; s <= 15; ++s) {
            uint8_t v = 0;
            if (k < 8 && kRowOfKind[k] >= 0)
                v = (rev ? kRevolutionTemplate : kNormalTemplate)[kRowOfKind[k]][s - 2];
            else if (k == 4 || k == 5)
                v = s <= 14 ? 1 : 0;
            else if (k >= 8)
                v = s + 2 >= k && s <= 14 ? 1 : 0;
            matrix_[k][s - 2] = v;
        }
    auto C = [&](uint32_t s, uint32_t n) { return table.hasCountOfStrength(seat, s, n, countUndealt_ != 0); };
    // Only ever writes class 1, and no call below names the eight, so class 2 from the template
    // survives.
    auto strong = [&](uint32_t kind, uint32_t s) { matrix_[kind][s - 2] = 1; };
    if (!rev) {
        // The chain walks down from the top: an ace becomes strong once the twos pass the count of
        // four, a king only if the aces pass it as well, and so on. A failed link stops all lower
        // ones.
        if (C(k2, 4)) {
            strong(1, kA);
            if (C(kA, 4)) {
                strong(1, kK);
                if (C(kK, 4)) {
                    strong(1, kQ);
                    if (C(kQ, 4))
                        strong(1, kJ);
                }
            }
        }
        if (C(k2, 1))
            strong(2, kA);
        if (C(kA, 3) && C(k2, 1))
            strong(2, kK);
        if (C(k2, 3) && C(kA, 3) && C(k2, 1)) {
            strong(2, kQ);
            if (C(kK, 3))
                strong(2, kJ);
        }
        if (C(kA, 1)) {
            strong(3, kK);
            if (C(kK, 2)) {
                strong(3, kQ);
                if (C(kQ, 2)) {
                    strong(3, kJ);
                    if (C(kJ, 2)) {
                        strong(3, k10);
                        if (C(k10, 2))
                            strong(3, k9);
                    }
                }
            }
        }
        strong(6, kQ);
        // Adds up four yes/no answers, so it runs from 0 to 4. Two of the four ranks with three
        // cards counted, or one with all four, make a three-card run topped by the jack strong.
        const int threes = C(k2, 3) + C(kA, 3) + C(kK, 3) + C(kQ, 3);
        if (C(k2, 4) || C(kA, 4) || C(kK, 4) || C(kQ, 4) || threes >= 2)
            strong(6, kJ);
        const bool p = C(kA, 4) || C(kK, 4) || C(kQ, 4);
        const bool q = threes == 4;
        if (p || q)
            strong(7, kJ);
        if (C(kA, 4) || C(kK, 4) || C(kQ, 4) || C(kJ, 4) || (q && C(kJ, 3)))
            strong(7, k10);
    } else {
        // Bare numbers in this branch are strengths, not ranks: 5 is the six and 10 is the jack.
        // The chains climb here, because low strengths win under revolution.
        if (C(5, 4))
            strong(1, k7);
        if (C(5, 2))
            strong(2, k7);
        if (C(5, 3) && C(6, 3) && C(7, 3)) {
            strong(2, k9);
            if (C(8, 3))
                strong(2, k10);
        }
        if (C(5, 2) && C(6, 2) && C(7, 2)) {
            strong(3, k9);
            if (C(8, 2)) {
                strong(3, k10);
                if (C(9, 2)) {
                    strong(3, kJ);
                    if (C(10, 2))
                        strong(3, kQ);
                }
            }
        }
        strong(6, kJ);
        strong(6, kQ);
        if (C(5, 4) || C(6, 4) || C(7, 4) || C(8, 4) || (C(5, 3) && C(6, 3) && C(7, 3) && C(8, 3)))
            strong(7, kK);
        if (C(5, 4) || C(6, 4) || C(7, 4) || C(8, 4) || C(9, 4) ||
            (C(5, 3) && C(6, 3) && C(7, 3) && C(8, 3) && C(9, 3)))
            strong(7, kA);
    }
}

// Splits the cards so that each one lands in exactly one plan. With runsFirst, runs of three or
// more in a suit are taken out before the rest is grouped by strength; otherwise only groups are
// formed. The codes must be in strength order and at most ten, and the matrix must already be
// built, because each finished plan reads its class from it.
RegentPlans RegentCpu::decompose(const RegentTable& table, const uint8_t* codes, uint32_t n,
                                             bool runsFirst) const
{
    RegentPlans plans;
    bool used[10] = {};
    uint32_t group = 0;
    auto finish = [&](RegentPlan& p) {
        p.cls = matrixClass(p.kind, p.strength);
        p.value = planValue(p.kind, p.strength, table.revolution());
        // Groups are numbered in the order the plans are made, runs before groups of equal
        // strength.
        p.group = group++;
        plans.push_back(p);
    };
    if (runsFirst)
        for (uint32_t suit = 0; suit < 4; ++suit) {
            uint32_t idx[10], m = 0;
            for (uint32_t i = 0; i < n; ++i)
                if (codes[i] < 52 && regentSuit(codes[i]) == suit)
                    idx[m++] = i; // already in strength order
            for (uint32_t a = 0; a < m;) {
                uint32_t b = a + 1;
                // A run goes on only while the next card of the suit is exactly one stronger, so
                // any gap ends it. Shorter stretches than three stay unused and are picked up by
                // the grouping below.
                while (b < m && regentStrength(codes[idx[b]]) == regentStrength(codes[idx[b - 1]]) + 1)
                    ++b;
                if (b - a >= 3) {
                    RegentPlan p;
                    for (uint32_t k = a; k < b; ++k) {
                        p.cards[p.n++] = codes[idx[k]];
                        used[idx[k]] = true;
                    }
                    // A run's kind is its length plus 3 and its strength is the top card's.
                    // Strengths 3, 4 and 5 of one suit give kind 6, strength 5.
                    p.kind = p.n + 3;
                    p.strength = regentStrength(codes[idx[b - 1]]);
                    p.run = true;
                    finish(p);
                }
                a = b;
            }
        }
    for (uint32_t i = 0; i < n;) {
        if (used[i]) {
            ++i;
            continue;
        }
        RegentPlan p;
        const uint32_t s = regentStrength(codes[i]);
        uint32_t j = i;
        // Scans the whole block of equal strength but skips cards already in a run, so one king
        // may sit in a run while the other two form a pair. The joker has a strength of its own
        // and is therefore never used to complete a pair or run here.
        for (; j < n && regentStrength(codes[j]) == s; ++j)
            if (!used[j])
                p.cards[p.n++] = codes[j];
        p.kind = p.n;
        p.strength = s;
        finish(p);
        i = j;
    }
    return plans;
}

namespace {
// An insertion sort: at most ten values (std::sort here draws a false -Warray-bounds from g++ 12).
void sortAscending(uint32_t* v, uint32_t n)
{
    // Ascending order, which the pairing in winnable() relies on.
    for (uint32_t i = 1; i < n; ++i)
        for (uint32_t j = i; j > 0 && v[j] < v[j - 1]; --j)
            std::swap(v[j], v[j - 1]);
}

uint32_t scoreOf(const RegentPlans& plans)
{
    uint32_t s = 0;
    for (const RegentPlan& p : plans)
        s += p.value;
    return s;
}
} // namespace

// Fewer plans means fewer turns to empty the hand, so that decides first; the total value breaks a
// tie, and a full tie keeps the grouping by strength. With three, four and five of hearts plus the
// three of spades, grouping gives three plans and runs give two, so the runs win.
RegentPlans RegentCpu::best(const RegentTable& table, const uint8_t* codes, uint32_t n) const
{
    const RegentPlans byRank = decompose(table, codes, n, false);
    const RegentPlans runs = decompose(table, codes, n, true);
    if (runs.size() < byRank.size() || (runs.size() == byRank.size() && scoreOf(runs) > scoreOf(byRank)))
        return runs;
    return byRank;
}

// Classifies the hand and leaves the result in two places: plans_ for the move choice, and kind,
// value, group and class on every entry of the hand. Both replace what an earlier analysis left,
// so analysing another player's hand on the same object would lose this seat's plans.
uint32_t RegentCpu::analyseHand(const RegentTable& table, RegentHand& hand, uint32_t seat)
{
    buildMatrix(table, seat);
    uint8_t codes[10];
    const uint32_t n = hand.count();
    for (uint32_t i = 0; i < n; ++i)
        codes[i] = hand.entry(i)->code;
    plans_ = best(table, codes, n);
    hand.resetAnalysis();
    for (const RegentPlan& p : plans_)
        for (uint32_t i = 0; i < n; ++i)
            if (contains(p, hand.entry(i)->code)) {
                RegentHandEntry* e = hand.entry(i);
                e->kind = p.kind;
                e->value = p.value;
                e->group = p.group;
                e->cls = p.cls;
            }
    return hand.handScore();
}

// Runs and eights are left out of the balance. One weak play may stay uncovered, because it can be
// the last one that empties the hand. Weak plays of 1, 1 and 2 cards against strong plays of 1 and
// 2: both singles find cover, the pair does not, one is left and the hand counts as winnable.
bool RegentCpu::winnable(const RegentPlans& plans) const
{
    // Each weak group play of k cards is covered by a strong group play of at least k cards,
    // which wins a trick and hands over the lead for it.
    uint32_t weak[RegentPlans::kCapacity], strong[RegentPlans::kCapacity];
    uint32_t weakCount = 0, strongCount = 0;
    for (const RegentPlan& p : plans) {
        if (p.run || p.cls == 2)
            continue;
        if (p.cls == 0)
            weak[weakCount++] = p.n;
        else if (p.cls == 1)
            strong[strongCount++] = p.n;
    }
    if (weakCount <= 1)
        return true;
    // With both lists ascending, each weak play takes the smallest strong one that covers it and
    // leaves the larger ones for larger weak plays.
    sortAscending(weak, weakCount);
    sortAscending(strong, strongCount);
    bool taken[RegentPlans::kCapacity] = {};
    uint32_t left = 0;
    for (uint32_t w = 0; w < weakCount; ++w) {
        const uint32_t k = weak[w];
        bool paired = false;
        // A weak play of more than four cards is never covered.
        for (uint32_t s = 0; s < strongCount && !paired; ++s)
            if (!taken[s] && strong[s] >= k && k <= 4)
                taken[s] = paired = true;
        left += paired ? 0 : 1;
    }
    return left <= 1;
}

// The answer costs a full analysis: the matrix, plans_ and the hand's entries are those of this
// hand afterwards.
bool RegentCpu::isHandWinnable(const RegentTable& table, RegentHand& hand, uint32_t seat)
{
    analyseHand(table, hand, seat);
    return winnable(plans_);
}

// Judges the hand as it would be after the play. It uses the matrix as last built, so the seat
// must have been analysed just before. An empty rest counts as winnable.
bool RegentCpu::restWinnable(const RegentTable& table, uint32_t seat, const RegentPlan& play)
{
    const RegentHand& hand = table.hand(seat);
    uint8_t rest[10];
    uint32_t m = 0;
    for (uint32_t i = 0; i < hand.count(); ++i)
        if (!contains(play, hand.entry(i)->code))
            rest[m++] = hand.entry(i)->code;
    return m == 0 || winnable(best(table, rest, m));
}

// Tells whether the selection would leave nothing but jokers, eights and, outside revolution,
// twos. Playing the last card gives false, as nothing is left.
bool RegentCpu::leavesOnlyDeadCards(const RegentTable& table, const RegentHand& hand, uint32_t n,
                                    const uint8_t* selection) const
{
    uint32_t kind = 0, strength = 0;
    bool rev = table.revolution();
    // Kinds 4 and 5 turn the order round, so the rest is judged by the order after the play: four
    // sixes laid in normal order with only a two left is not a dead rest.
    if (classifyRegentPlay(n, selection, kind, strength) && (kind == 4 || kind == 5))
        rev = !rev;
    uint32_t rest = 0;
    bool allDead = true;
    for (uint32_t i = 0; i < hand.count(); ++i) {
        const uint8_t c = hand.entry(i)->code;
        if (std::find(selection, selection + n, c) != selection + n)
            continue;
        ++rest;
        const uint32_t s = regentStrength(c);
        allDead = allDead && (s == 15 || s == 7 || (!rev && s == 14));
    }
    return rest > 0 && allDead;
}

// True means pass. The random number must reach a threshold that grows with trickCount, so passing
// becomes less likely as the count rises. At a count of 2 the threshold is 20 if switch 5 is set
// and another seat than 0 played last, and 50 otherwise.
bool RegentCpu::passChance(const RegentTable& table, Random& random)
{
    const uint32_t r = regentRng(random, 100);
    const RegentPlayRecord& p = table.playState();
    if (p.lastPlayer != 0 && switches_[5])
        return r >= (p.trickCount + 2) * 5;
    return r >= p.trickCount * 20 + 10;
}

// Picks a play from the stored plans without touching the table; false means no play is wanted.
// The tests run in order: blocking seat 0, the hand that is not winnable, then three endgame cases
// by the balance of weak and strong plays. Read out only after true, since a cut that was tried
// and rejected may remain in it.
bool RegentCpu::choose(RegentTable& table, Random& random, uint32_t seat, RegentPlan& out)
{
    const RegentPlayRecord& ps = table.playState();
    const bool onTable = table.anyOnTable();
    const bool rev = table.revolution();
    const uint32_t tableKind = ps.kind, tableCount = regentKindCards(ps.kind);
    const bool tableGroup = onTable && tableKind >= 1 && tableKind <= 5;
    // A local copy, so the pointers handed out by pick() refer to plans that stay put during the
    // whole choice.
    const RegentPlans plans = plans_;
    auto count = [&](uint32_t i) { ++counters_[i < kCounters ? i : 0]; };

    auto legal = [&](const RegentPlan& p) { return table.checkPlay(p.n, p.cards).result == kPlayOk; };
    auto canFollow = [&](const RegentPlan& p) {
        if (!onTable)
            return true;
        if (p.kind != tableKind || !legal(p))
            return false;
        // The span is the run's length minus one. Against a three-card run topped by strength 5,
        // the top must exceed 7, so 6-7-8 follows and 5-6-7 does not. Under revolution the same
        // distance is measured downwards.
        if (p.run) { // the run must lie wholly beyond the table's
            const int span = int(p.kind) - 4;
            return rev ? int(p.strength) + span < int(ps.strength) : int(p.strength) - span > int(ps.strength);
        }
        return true;
    };
    // Finds a plan that passes the filter and can follow the table. By value it returns the
    // cheapest one worth more than 0, the earlier on a tie; otherwise it returns the first match
    // in plan order. On an empty table every plan can follow.
    auto pick = [&](auto filter, bool byValue) -> const RegentPlan* {
        const RegentPlan* found = nullptr;
        for (const RegentPlan& p : plans) {
            if (!filter(p) || !canFollow(p) || (byValue && p.value == 0))
                continue;
            if (!found || (byValue && p.value < found->value))
                found = &p;
            if (!byValue)
                break;
        }
        return found;
    };
    auto any = [](const RegentPlan&) { return true; };
    auto normal = [](const RegentPlan& p) { return p.cls == 0; };
    auto strongCls = [](const RegentPlan& p) { return p.cls == 1; };
    auto eightCls = [](const RegentPlan& p) { return p.cls == 2; };
    // The comparison follows the current order: strengths below 7 normally, above 7 under
    // revolution.
    auto below8 = [&](const RegentPlan& p) { return p.cls == 0 && compareRegentStrength(k8, p.strength, rev) > 0; };
    auto take = [&](const RegentPlan* p) {
        if (!p)
            return false;
        out = *p;
        return true;
    };
    // Cards of one beating strength taken from a larger group, down to the table's count.
    auto breakDown = [&](bool strongOnly, bool eightsOnly) {
        if (!tableGroup)
            return false;
        for (const RegentPlan& p : plans) {
            if (p.run || p.n <= tableCount || (strongOnly && p.cls != 1) || (eightsOnly && p.strength != k8))
                continue;
            // Keeps the first cards of the larger group, so three kings against a pair become two
            // kings of kind 2. The class and value stay those of the whole group.
            RegentPlan cut = p;
            cut.n = tableCount;
            cut.kind = tableCount;
            if (legal(cut)) {
                out = cut;
                return true;
            }
        }
        return false;
    };
    auto lockForming = [&]() {
        if (!table.lockRule || !onTable || !switches_[4])
            return false;
        // Takes the first weak plan that can follow and whose suits follow the table's, before the
        // cheaper-is-better choice gets a say.
        for (const RegentPlan& p : plans) {
            uint8_t suits[5];
            if (p.cls == 0 && canFollow(p) && table.followsSuits(p.n, p.cards, suits)) {
                out = p;
                count(20);
                return true;
            }
        }
        return false;
    };

    // Blocking the player whose hand is one play from going out.
    if (switches_[2] && seat != 0) {
        RegentHand player = table.hand(0);
        // The probe is a copy because analysing seat 0 overwrites the matrix and the plans, and
        // the hand is a copy because its entries are rewritten too. This seat's own analysis has
        // to survive for the choice below.
        RegentCpu probe = *this;
        probe.analyseHand(table, player, 0);
        // Applies when seat 0's hand is a single plan and the table is empty or holds a single.
        if (probe.plans().size() == 1 && !(onTable && tableKind != 1)) {
            if (!onTable) {
                // On a lead, a group or run of at least two cards goes first; without one, the
                // strongest single is led, just as it is played on top of a single.
                if (take(pick([](const RegentPlan& p) { return p.n >= 2; }, false))) {
                    count(1);
                    return true;
                }
            }
            const RegentPlan* single = nullptr;
            for (const RegentPlan& p : plans)
                if (p.kind == 1 && canFollow(p) &&
                    (!single || compareRegentStrength(p.strength, single->strength, rev) > 0))
                    single = &p;
            if (take(single)) {
                count(2);
                return true;
            }
        }
    }

    if (!winnable(plans)) {
        count(3);
        if (!onTable) {
            // The lead tries a quad that is not of the strength the table reports as strongest,
            // then a run, then the cheapest weak play. Strong plays are held back for the part
            // further down.
            const uint32_t top = table.strongestNormalStrength();
            if (take(pick([&](const RegentPlan& p) { return (p.kind == 4 || p.kind == 5) && p.strength != top; }, false)) ||
                take(pick([](const RegentPlan& p) { return p.run; }, false)) || take(pick(normal, true)))
                return true;
        } else if (compareRegentStrength(k8, ps.strength, rev) > 0) {
            // While an eight still beats the table, the order is: a play that follows the suits, a
            // weak play below the eight, an eight broken out of a larger group, then any weak
            // play. Past that point only the suit-following and weak plays remain.
            if (lockForming() || take(pick(below8, true)) || breakDown(false, true) || take(pick(normal, true)))
                return true;
        } else if (lockForming() || take(pick(normal, true))) {
            return true;
        }
        // Strong-card strategy.
        const RegentPlan* s = pick(strongCls, false);
        if (!s)
            return false;
        bool singleCardSeat = false;
        for (uint32_t t = 0; t < RegentTable::kSeats; ++t)
            singleCardSeat = singleCardSeat || table.handCount(t) == 1;
        // A strong play is spent at once if the rest becomes winnable, if any seat is down to one
        // card, or if seat 0 made the play on the table and holds fewer than four cards.
        if (restWinnable(table, seat, *s) || singleCardSeat || (table.handCount(0) < 4 && ps.lastPlayer == 0 && onTable)) {
            count(4);
            return take(s);
        }
        // Otherwise a following seat may hold the strong play back by chance; a leading seat never
        // reaches the pass.
        if (switches_[0] && onTable && passChance(table, random)) {
            count(5);
            return false;
        }
        count(6);
        return take(s);
    }

    // Endgame: the hand is winnable.
    uint32_t weak = 0, strong = 0;
    // Weak runs are not counted, while strong runs do count on the strong side.
    for (const RegentPlan& p : plans) {
        weak += !p.run && p.cls == 0 ? 1 : 0;
        strong += p.cls == 1 ? 1 : 0;
    }
    // Enough strong plays for at least two weak ones: the cheapest play goes first, and strong
    // ones win the lead back later.
    if (weak <= strong && weak >= 2) {
        count(7);
        if (!onTable)
            return take(pick(any, true));
        if (take(pick(any, true)))
            return true;
        RegentPlan cut;
        // Breaking a group changes the balance, so the cut is accepted only if the remaining cards
        // are still winnable.
        if (breakDown(false, false) && (cut = out, restWinnable(table, seat, cut)))
            return true;
        return false;
    }
    // At most one weak play is left, so strong plays and eights go out first and the weak one is
    // saved for the end.
    if (weak <= strong) {
        count(8);
        if (!onTable)
            return take(pick(strongCls, false)) || take(pick(eightCls, false)) || take(pick(any, true));
        if (take(pick(strongCls, false)))
            return true;
        // The second breakDown() runs only if the first finds nothing, and just the cut that was
        // found is tested against the rest.
        if ((breakDown(true, false) || breakDown(false, false)) && restWinnable(table, seat, out))
            return true;
        return false;
    }
    // More weak than strong plays, yet winnable, for example two weak and one strong.
    count(9);
    if (onTable) {
        if (take(pick(normal, true)))
            return true;
        uint32_t followers = 0;
        const RegentPlan* only = nullptr;
        for (const RegentPlan& p : plans)
            if (p.cls == 1 && canFollow(p)) {
                ++followers;
                only = &p;
            }
        // A lone strong follower is played. With several, the seat passes and keeps them; with
        // none, only an eight can still follow.
        if (followers == 1)
            return take(only);
        if (followers > 1)
            return false;
        return take(pick(any, true));
    }
    // Lead order: the cheapest weak run, then the cheapest play of all if a strong one can regain
    // the lead, then an eight, then whatever is cheapest.
    return take(pick([](const RegentPlan& p) { return p.run && p.cls == 0; }, true)) ||
           (strong > 0 && take(pick(any, true))) || take(pick(eightCls, false)) || take(pick(any, true));
}

// Makes one complete move for the current seat and returns the number of cards laid, with their
// codes in selection; 0 after a pass. The selection buffer must hold ten codes: with a smaller max
// it returns 0 and neither plays nor passes, so the turn does not move on.
uint32_t RegentCpu::cpuTurn(RegentTable& table, Random& random, uint32_t max, uint8_t* selection)
{
    if (max < 10)
        return 0;
    const uint32_t seat = table.playState().currentSeat;
    table.rebuildHands();
    analyseHand(table, table.hand(seat), seat);
    const bool onTable = table.anyOnTable();
    RegentPlan chosen;
    bool have = choose(table, random, seat, chosen);

    // Last-chance block: follow the player's last play when one play would take the player out.
    if (!have && switches_[3] && onTable && table.playState().lastPlayer == 0 && seat != 0) {
        RegentHand player = table.hand(0);
        // Works on copies here too, because plans_ is still needed for the search and the
        // fallbacks below.
        RegentCpu probe = *this;
        probe.analyseHand(table, player, 0);
        if (probe.plans().size() == 1)
            for (const RegentPlan& p : plans_)
                if (!p.run && p.n >= regentKindCards(table.playState().kind)) {
                    // The group is cut to the number of cards on the table, and checkPlay()
                    // decides whether the cut is a legal answer.
                    RegentPlan cut = p;
                    cut.n = cut.kind = regentKindCards(table.playState().kind);
                    if (table.checkPlay(cut.n, cut.cards).result == kPlayOk) {
                        chosen = cut;
                        have = true;
                        ++counters_[10];
                        break;
                    }
                }
    }

    // Never keep only cards that cannot end the game: a 2 or the joker, or an 8, instead.
    const RegentHand& hand = table.hand(seat);
    if (have && leavesOnlyDeadCards(table, hand, chosen.n, chosen.cards)) {
        ++counters_[11];
        bool replaced = false;
        const uint32_t want = onTable ? regentKindCards(table.playState().kind) : 0;
        // The first round looks for a two or the joker, the second for an eight, so an eight is
        // used only if neither of the others works.
        for (uint32_t pass = 0; pass < 2 && !replaced; ++pass)
            for (const RegentPlan& p : plans_) {
                const bool fits = pass == 0 ? (p.strength == 14 || p.strength == 15) : p.strength == 7;
                if (!fits || p.run || (onTable && p.n < want))
                    continue;
                RegentPlan alt = p;
                // A lead keeps the whole group; an answer is cut to the table's count, so a pair
                // of twos against a single gives one two.
                if (onTable)
                    alt.n = alt.kind = want;
                if (table.checkPlay(alt.n, alt.cards).result == kPlayOk &&
                    !leavesOnlyDeadCards(table, hand, alt.n, alt.cards)) {
                    chosen = alt;
                    replaced = true;
                    break;
                }
            }
        // Without a replacement a following seat passes instead, while a leading seat keeps its
        // first choice.
        if (!replaced && onTable)
            have = false;
    }
    if (!have && !onTable && !plans_.empty()) {
        chosen = plans_.front(); // the leader must play something
        have = true;
    }
    // The table has the last word: the cards count as played only if playCards() accepts them.
    if (have && table.playCards(chosen.n, chosen.cards)) {
        std::copy(chosen.cards, chosen.cards + chosen.n, selection);
        return chosen.n;
    }
    if (!onTable && !plans_.empty()) { // a lead the rules refused: the first single then
        uint8_t single = plans_.front().cards[0];
        if (table.playCards(1, &single)) {
            selection[0] = single;
            return 1;
        }
    }
    table.pass();
    return 0;
}

// Marks each card that can take part in a legal answer, with jokers filling missing places, and
// returns whether any was marked. Only the first n entries of the mask are written, n being the
// smaller of the hand's count and max. On an empty table all of them are marked.
bool RegentCpu::markPlayableCards(const RegentTable& table, RegentHand& hand, uint32_t max, uint8_t* mask)
{
    const uint32_t n = std::min(hand.count(), max);
    for (uint32_t i = 0; i < n; ++i)
        mask[i] = 0;
    if (!table.anyOnTable()) {
        for (uint32_t i = 0; i < n; ++i)
            mask[i] = 1;
        return n > 0;
    }
    const RegentPlayRecord& ps = table.playState();
    const bool lock = table.lockRule && table.isLockActive();
    const bool rev = table.revolution();
    auto inLock = [&](uint32_t i) { return !lock || ps.lockSuits[hand.entry(i)->suit]; };
    uint32_t jokers = 0;
    for (uint32_t i = 0; i < n; ++i)
        jokers += hand.entry(i)->code >= 52 ? 1 : 0;
    bool any = false;
    const uint32_t need = regentKindCards(ps.kind);
    if (ps.kind >= 1 && ps.kind <= 5) {
        for (uint32_t s = 2; s <= 14; ++s) {
            uint32_t have = 0;
            for (uint32_t i = 0; i < n; ++i)
                have += hand.entry(i)->strength == s && inLock(i) ? 1 : 0;
            // Once quadCount is above 0 and at least four cards are asked for, strength is not
            // compared.
            const bool beats = (ps.quadCount > 0 && need >= 4) || compareRegentStrength(s, ps.strength, rev) > 0;
            // At least one real card of the strength is needed. Against a pair, one king and a
            // joker are enough, so the king is marked.
            if (have > 0 && have + jokers >= need && beats)
                for (uint32_t i = 0; i < n; ++i)
                    if (hand.entry(i)->strength == s && inLock(i))
                        mask[i] = 1, any = true;
        }
    } else if (ps.kind >= 6) {
        for (uint32_t suit = 0; suit < 4; ++suit) {
            if (lock && !ps.lockSuits[suit])
                continue;
            // Slides a window of the table run's length over the strengths 2 to 14. In normal
            // order it must lie wholly above the table's top: three cards against top 5 start at
            // 6-7-8.
            for (uint32_t low = 2; low + need - 1 <= 14; ++low) {
                const uint32_t high = low + need - 1;
                if (compareRegentStrength(high, ps.strength, rev) <= 0 || (!rev && low <= ps.strength))
                    continue;
                uint32_t have = 0;
                for (uint32_t i = 0; i < n; ++i)
                    have += hand.entry(i)->suit == suit && hand.entry(i)->strength >= low &&
                                    hand.entry(i)->strength <= high ? 1 : 0;
                // Jokers fill the gaps: six and eight of strength with one joker make the window
                // 6-7-8, and both real cards are marked.
                if (have > 0 && have + jokers >= need)
                    for (uint32_t i = 0; i < n; ++i)
                        if (hand.entry(i)->suit == suit && hand.entry(i)->strength >= low &&
                            hand.entry(i)->strength <= high)
                            mask[i] = 1, any = true;
            }
        }
    }
    // Comes last because it depends on any: the joker is offered if it could join a marked card,
    // or alone against a single, and not while a lock is active.
    if (!lock)
        for (uint32_t i = 0; i < n; ++i)
            if (hand.entry(i)->code >= 52 && (any || ps.kind == 1))
                mask[i] = 1, any = true;
    return any;
}

// Marks exactly one card, the first plan that is a single and neither an eight nor the joker.
// Cards bound in pairs, larger groups or runs are left alone, so false with an empty mask is
// possible. The mask needs room for the whole hand.
bool RegentCpu::pickAutoSingle(const RegentTable& table, RegentHand& hand, uint32_t seat, uint8_t* mask)
{
    analyseHand(table, hand, seat);
    for (uint32_t i = 0; i < hand.count(); ++i)
        mask[i] = 0;
    for (const RegentPlan& p : plans_)
        if (p.kind == 1 && p.strength != 7 && p.strength != 15)
            for (uint32_t i = 0; i < hand.count(); ++i)
                if (hand.entry(i)->code == p.cards[0]) {
                    mask[i] = 1;
                    return true;
                }
    return false;
}

// Asking also marks the cards of the runs found, as it goes through markSequences().
bool RegentCpu::hasSequence(const RegentTable& table, RegentHand& hand, uint32_t seat)
{
    return markSequences(table, hand, seat);
}

// Marks every card that lies in a run of three or more. Marks are only set, never cleared, so old
// ones remain until the caller resets them. The matrix is rebuilt for the seat, while plans_ keeps
// the last analysis.
bool RegentCpu::markSequences(const RegentTable& table, RegentHand& hand, uint32_t seat)
{
    buildMatrix(table, seat);
    uint8_t codes[10];
    for (uint32_t i = 0; i < hand.count(); ++i)
        codes[i] = hand.entry(i)->code;
    bool any = false;
    for (const RegentPlan& p : decompose(table, codes, hand.count(), true))
        if (p.run)
            for (uint32_t i = 0; i < hand.count(); ++i)
                if (contains(p, hand.entry(i)->code))
                    hand.entry(i)->mark = 1, any = true;
    return any;
}

bool RegentCpu::hasQuad(const RegentTable& table, RegentHand& hand, uint32_t seat) { return markQuads(table, hand, seat); }

bool RegentCpu::markQuads(const RegentTable& table, RegentHand& hand, uint32_t seat)
{
    buildMatrix(table, seat);
    uint8_t codes[10];
    for (uint32_t i = 0; i < hand.count(); ++i)
        codes[i] = hand.entry(i)->code;
    bool any = false;
    // Runs are not formed here, so a kind is simply the number of equal cards, and 4 or more means
    // a quad; with runsFirst a run of three would be kind 6 and pass the test as well.
    for (const RegentPlan& p : decompose(table, codes, hand.count(), false))
        if (p.kind >= 4)
            for (uint32_t i = 0; i < hand.count(); ++i)
                if (contains(p, hand.entry(i)->code))
                    hand.entry(i)->mark = 1, any = true;
    return any;
}

} // namespace app
