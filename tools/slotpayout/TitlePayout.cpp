// Exact payouts by per-reel counting: every reel's symbol (or window) distribution is counted
// once, and the independent reels are combined by products, never by walking every stop combination.
#include "TitlePayout.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <memory>

#include "framework/Random.h"
#include "framework/SlotLogic.h"
#include "mosaicdepico/SlotDataMosaicDePico.h"
#include "nocturne/NocturneBonusDraws.h"
#include "nocturne/SlotDataNocturne.h"
#include "zephyr/SlotDataZephyr.h"

namespace slottools {

namespace {

// Works out the expected return, as a percentage of the bet, of three titles for each of nine
// payout sets, numbered 0 to 8 and labelled here. The small helpers turn strips into symbol
// distributions and combine independent cells or reels; each title's figures function then adds up
// its line, scatter and bonus parts. Zephyr also plays its three-reel mini games through the
// engine stop by stop, MosaicDePico fills a table of free-spin values from the fullest state
// downwards, and Nocturne multiplies mean counts per reel. The main Zephyr engines are built on
// first use and kept for later calls.
constexpr const char* kLabels[9] = {"80%", "85%", "88%", "90%", "92%", "96%", "100%", "105%", "110%"};

// Symbol probabilities of one cell of a reel: weight of the symbol over the reel's total.
using Dist = std::vector<double>; // by symbol id

// The result is as long as the highest symbol on the reel plus one, so lengths differ between
// reels and callers must go by size(). The chances add up to 1 when the reel's total equals the
// sum of its weights.
Dist cellDist(const app::SlotLogic& s, int reel)
{
    Dist d;
    const double total = s.weightTotal(reel);
    for (int i = 0; i < s.reelLength(reel); ++i) {
        const app::SlotStop& stop = s.strip(reel)[i];
        if (d.size() <= stop.symbol)
            d.resize(stop.symbol + 1, 0.0);
        d[stop.symbol] += stop.weight / total;
    }
    return d;
}

bool inList(const uint32_t* list, uint32_t s)
{
    for (; *list != app::kSlotEnd; ++list)
        if (*list == s)
            return true;
    return false;
}

// Best pay of from-the-left rows for the symbols of one line (earlier row wins ties).
uint32_t bestFromLeft(const app::SlotLogic& s, const uint32_t* symbols, int length)
{
    // Stays 0 when no row matches. The row's kind is not looked at, so each row is treated as a
    // from-the-left row.
    uint32_t best = 0;
    for (int r = 0; r < s.payRowCount(); ++r) {
        const app::SlotPayRow& row = s.payRow(r);
        // A row longer than the line cannot match, and testing it would read past symbols.
        if (int(row.count) > length)
            continue;
        bool ok = true;
        for (uint32_t i = 0; i < row.count && ok; ++i)
            ok = inList(row.symbols, symbols[i]);
        if (ok && row.pay > best)
            best = row.pay;
    }
    return best;
}

// Expected from-the-left line pay over independent cells with the given distributions.
double meanLinePay(const app::SlotLogic& s, const std::vector<Dist>& cells)
{
    // Walks each combination of symbols, one cell per level, carrying the product of their
    // chances. The work grows with the product of the symbol counts, so this suits short lines.
    const int n = int(cells.size());
    std::vector<uint32_t> symbols(n);
    double sum = 0;
    std::function<void(int, double)> walk = [&](int i, double p) {
        if (i == n) {
            sum += p * bestFromLeft(s, symbols.data(), n);
            return;
        }
        for (uint32_t v = 0; v < cells[i].size(); ++v) {
            // Dropping an impossible symbol here cuts off the whole subtree below it.
            if (cells[i][v] == 0)
                continue;
            symbols[i] = v;
            walk(i + 1, p * cells[i][v]);
        }
    };
    walk(0, 1.0);
    return sum;
}

// Distribution of how many of the independent Bernoulli cells come up.
std::vector<double> countDist(const std::vector<double>& chances)
{
    // With no cells, a count of 0 is certain. Each cell then splits every entry into a miss and a
    // hit: chances 0.5 and 0.2 give {0.5, 0.5}, then {0.4, 0.5, 0.1}. The result has one entry
    // more than there are cells.
    std::vector<double> d(1, 1.0);
    for (double p : chances) {
        std::vector<double> next(d.size() + 1, 0.0);
        for (std::size_t k = 0; k < d.size(); ++k) {
            next[k] += d[k] * (1 - p);
            next[k + 1] += d[k] * p;
        }
        d.swap(next);
    }
    return d;
}

// Goes through the distribution rather than the list, so a symbol listed twice counts once and one
// beyond the distribution's end adds nothing.
double chanceIn(const Dist& d, const uint32_t* list)
{
    double p = 0;
    for (uint32_t v = 0; v < d.size(); ++v)
        if (inList(list, v))
            p += d[v];
    return p;
}

// Plays one spin on the given stops, one per reel, and leaves the scores in the engine for the
// caller to read. The stops must be set before the spin, and the window refreshed before lines and
// scatters are evaluated from it.
void forcedScore(app::SlotLogic& s, const std::vector<int32_t>& stops)
{
    for (int r = 0; r < s.reelCount(); ++r)
        s.setForcedStop(r, stops[r]);
    s.setStopForced(true);
    app::Random unused(0);
    s.spin(unused);
    s.setStopForced(false);
    s.updateWindow();
    s.evaluateLines();
    s.evaluateScatters();
}

// ---- Zephyr ----------------------------------------------------------------------------------

const app::SlotLogic& zephyrMain(int set)
{
    // One engine per set, built on the first request and shared by zephyrMiniOdds and
    // zephyrFigures. The set must be 0 to 8.
    static std::array<std::unique_ptr<app::SlotLogic>, 9> engines;
    if (!engines[set]) {
        engines[set] = std::make_unique<app::SlotLogic>();
        app::SlotDataRecord record;
        app::SlotDataZephyr().fill(record, set);
        engines[set]->setSlotData(record);
    }
    return *engines[set];
}

} // namespace

// For each of the five mini games, gives the chance that a spin starts it and, once started, its
// mean win, its jackpot chance and its mean win without jackpots.
ZephyrMiniOdds zephyrMiniOdds(int set)
{
    ZephyrMiniOdds o{};
    const app::SlotLogic& main = zephyrMain(set);
    // Chance that reel r's window shows its bonus symbol (at most once: the symbols stand apart).
    double q[5];
    for (int r = 0; r < 5; ++r) {
        const int n = main.reelLength(r);
        int hits = 0;
        for (int s = 0; s < n; ++s) {
            bool shows = false;
            for (int row = 0; row < 3; ++row)
                shows = shows || main.strip(r)[(s + row) % n].symbol == app::zephyr::kFirstBonusSymbol + uint32_t(r);
            // A start stop adds at most 1, however many rows match, and its weight is not
            // considered, so q is exact for strips of equal weights. A single bonus symbol on a
            // 40-stop strip shows from 3 starts: q = 0.075.
            hits += shows;
        }
        q[r] = double(hits) / n;
    }
    for (int m = 0; m < 5; ++m) {
        std::vector<double> others;
        for (int r = 0; r < 5; ++r)
            if (r != m)
                others.push_back(q[r]);
        const std::vector<double> d = countDist(others);
        // Game m needs its own reel's symbol and at least two of the other four. With every q at
        // 0.1, d[0] is 0.6561 and d[1] 0.2916, so the chance is 0.1 x 0.0523 = 0.00523.
        o.playChance[m] = q[m] * (1.0 - d[0] - d[1]);

        app::SlotLogic mini;
        app::SlotDataRecord record;
        app::SlotDataZephyrMini(m).fill(record, set);
        mini.setSlotData(record);
        // The first factor is cast so that the product is formed in double and cannot overflow an
        // integer.
        const double total = double(mini.weightTotal(0)) * mini.weightTotal(1) * mini.weightTotal(2);
        std::vector<int32_t> stops(3);
        // The loops count in the vector's own elements, so stops can go to forcedScore as it is.
        for (stops[0] = 0; stops[0] < mini.reelLength(0); ++stops[0])
            for (stops[1] = 0; stops[1] < mini.reelLength(1); ++stops[1])
                for (stops[2] = 0; stops[2] < mini.reelLength(2); ++stops[2]) {
                    const double w = double(mini.strip(0)[stops[0]].weight) * mini.strip(1)[stops[1]].weight *
                                     mini.strip(2)[stops[2]].weight / total;
                    // A combination of zero weight cannot be drawn, so the engine need not score
                    // it.
                    if (w == 0)
                        continue;
                    forcedScore(mini, stops);
                    const double win = mini.totalLineWin(1) + mini.firstScatterWin(1);
                    const bool jackpot = m == 1 ? mini.scatterCount(0) == 4 : mini.lineWinRow(0) == 0;
                    // Jackpots count here at their table pay. meanNonJackpot leaves them out so
                    // that zephyrFigures can put the progressive seed in their place.
                    o.meanWin[m] += w * win;
                    if (jackpot)
                        o.jackpotChance[m] += w;
                    else
                        o.meanNonJackpot[m] += w * win;
                }
    }
    return o;
}

std::vector<TitleFigure> zephyrFigures()
{
    // Indexed by mini game, like the arrays in ZephyrMiniOdds.
    static constexpr double kSeeds[5] = {1000, 5000, 10000, 50000, 100000};
    static constexpr double kFeed = 0.008 + 0.004 + 0.003 + 0.002 + 0.001; // per credit bet
    static constexpr double kMaxTotalBet = 100;
    std::vector<TitleFigure> out;
    for (int set = 0; set < 9; ++set) {
        const app::SlotLogic& main = zephyrMain(set);
        // Every line reads one cell per reel; each cell of a reel shows each stop equally often.
        std::vector<Dist> cells;
        for (int r = 0; r < 5; ++r)
            cells.push_back(cellDist(main, r));
        const double lines = meanLinePay(main, cells); // per line, so per credit of the 20-line bet
        const ZephyrMiniOdds o = zephyrMiniOdds(set);
        double bonus = 0, maxBet = 0;
        for (int m = 0; m < 5; ++m) {
            bonus += o.playChance[m] * o.meanWin[m];
            // The seed is a fixed amount, so it is divided by the bet to get a return per credit:
            // 100000 at a bet of 100 counts as 1000. The jackpot chance applies once the game has
            // started, hence the factor playChance.
            maxBet += o.playChance[m] * (o.meanNonJackpot[m] + o.jackpotChance[m] * kSeeds[m] / kMaxTotalBet);
        }
        out.push_back({"zephyr", set, kLabels[set], "lines", 100 * lines});
        out.push_back({"zephyr", set, kLabels[set], "lines+bonus", 100 * (lines + bonus)});
        // The feed adds 0.018 per credit, or 1.8 points, on top of the seeds.
        out.push_back({"zephyr", set, kLabels[set], "maxbet+progressive", 100 * (lines + maxBet + kFeed)});
    }
    return out;
}

// ---- MosaicDePico ------------------------------------------------------------------------------

namespace {

// Holds what meanSpin needs for one set, worked out once because meanSpin runs for hundreds of
// masks. The record is kept as a member because meanSpin reads the scatter groups from it.
struct MosaicModel {
    app::SlotLogic engine;
    app::SlotDataRecord record;
    std::vector<Dist> cells; // normal strips, by cell
    Dist linked;             // strip D
    double maracas[9];
    uint32_t linePay[10][10][10]; // a line's pay by its three symbols

    explicit MosaicModel(int set)
    {
        app::SlotDataMosaicDePico data;
        data.fill(record, set);
        engine.setSlotData(record);
        for (int c = 0; c < 9; ++c) {
            cells.push_back(cellDist(engine, c));
            // cellDist stops at the highest symbol it meets, so the list is padded to ten entries
            // before maracas and meanSpin index it.
            cells[c].resize(10, 0.0);
            maracas[c] = cells[c][app::mosaic::kMaracas];
        }
        for (uint32_t a = 0; a < 10; ++a)
            for (uint32_t b = 0; b < 10; ++b)
                for (uint32_t c = 0; c < 10; ++c) {
                    const uint32_t symbols[3] = {a, b, c};
                    // All 1000 symbol triples are scored up front, which spares meanSpin a scan of
                    // the pay rows for each one.
                    linePay[a][b][c] = bestFromLeft(engine, symbols, 3);
                }
        linked.assign(10, 0.0);
        // The divisor yields proper chances as long as this strip's weights add up to 512.
        for (const app::SlotStop* s = app::mosaic::linkedStrip(); s->symbol != app::kSlotEnd; ++s)
            linked[s->symbol] += s->weight / 512.0;
    }

    // Expected line and ANY pays of one spin in which the cells of mask `linkedMask` all show
    // one symbol drawn from strip D and the others draw from their own strips.
    double meanSpin(unsigned linkedMask) const
    {
        double total = 0;
        const int linkedCount = __builtin_popcount(linkedMask);
        for (uint32_t x = 0; x < 10; ++x) {
            // An empty mask has no linked draw, so a single pass with chance 1 is made. Its x of 0
            // has no effect, since no cell shows it and linkedCount is 0.
            const double px = linkedMask ? linked[x] : (x == 0 ? 1.0 : 0.0);
            if (px == 0)
                continue;
            // Linked cells depend on each other through x, but once x is fixed the rest are
            // independent. That is why all pays are worked out inside the loop over x.
            double spin = 0;
            // Lines share cells and are not independent, yet the mean of their sum is still the
            // sum of their means.
            for (int l = 0; l < engine.lineCount(); ++l) {
                Dist d[3];
                for (int i = 0; i < 3; ++i) {
                    const uint32_t c = engine.line(l)[i];
                    if (linkedMask >> c & 1) {
                        // A linked cell becomes a certainty: x has chance 1 and all else 0.
                        d[i].assign(10, 0.0);
                        d[i][x] = 1.0;
                    } else {
                        d[i] = cells[c];
                    }
                }
                for (uint32_t a = 0; a < 10; ++a) {
                    if (d[0][a] == 0)
                        continue;
                    for (uint32_t b = 0; b < 10; ++b) {
                        const double pab = d[0][a] * d[1][b];
                        if (pab == 0)
                            continue;
                        for (uint32_t c = 0; c < 10; ++c)
                            spin += pab * d[2][c] * linePay[a][b][c];
                    }
                }
            }
            for (int g = 0; g < engine.scatterGroupCount(); ++g) {
                const app::SlotScatterGroup& group = record.scatterGroups[g];
                std::vector<double> chances;
                for (int c = 0; c < 9; ++c)
                    if (!(linkedMask >> c & 1))
                        chances.push_back(chanceIn(cells[c], group.symbols));
                const std::vector<double> d = countDist(chances);
                // Linked cells match the group together or not at all. With 4 linked cells showing
                // a listed symbol and 2 hits among the other 5, the pay read is pays[6].
                const int fixed = inList(group.symbols, x) ? linkedCount : 0;
                for (std::size_t k = 0; k < d.size(); ++k)
                    spin += d[k] * group.pays[fixed + k];
            }
            total += px * spin;
        }
        return total;
    }
};

} // namespace

std::vector<TitleFigure> mosaicDePicoFigures()
{
    std::vector<TitleFigure> out;
    for (int set = 0; set < 9; ++set) {
        const MosaicModel model(set);
        const double main = model.meanSpin(0);
        // V[mask][left]: expected free-spin pays still to come.
        constexpr int kMaxLeft = 16;
        std::vector<std::array<double, kMaxLeft>> value(512);
        std::vector<double> spinMean(512, -1.0);
        // Masks only grow, so fill from the full mask down.
        for (int mask = 511; mask >= 0; --mask) {
            value[mask][0] = 0;
            // Fewer than three maracas do not start the free spins, so these states are worth
            // nothing.
            if (__builtin_popcount(unsigned(mask)) < 3) {
                for (int n = 1; n < kMaxLeft; ++n)
                    value[mask][n] = 0;
                continue;
            }
            spinMean[mask] = model.meanSpin(unsigned(mask));
            std::vector<int> free;
            for (int c = 0; c < 9; ++c)
                if (!(mask >> c & 1))
                    free.push_back(c);
            // Rising n matters as well: a spin that adds no cell falls back on value[mask][n - 1].
            for (int n = 1; n < kMaxLeft; ++n) {
                // This spin's pays can be added as a plain mean, although the same draw decides
                // which cells join, because means add up even for dependent parts.
                double v = spinMean[mask];
                // Each bit of sub says whether one free cell shows maracas. With three cells
                // linked, six are free and 64 cases are weighed.
                for (unsigned sub = 0; sub < (1u << free.size()); ++sub) {
                    double p = 1;
                    int added = 0, next = mask;
                    for (std::size_t i = 0; i < free.size(); ++i) {
                        if (sub >> i & 1) {
                            p *= model.maracas[free[i]];
                            next |= 1 << free[i];
                            ++added;
                        } else {
                            p *= 1 - model.maracas[free[i]];
                        }
                    }
                    if (p == 0)
                        continue;
                    // Each spin uses up one and each new cell gives one back. From the starting 5
                    // with six free cells, the count can reach 4 + 6 = 10 at most, so the cap does
                    // not affect the result; it keeps larger n inside the table.
                    const int left = std::min(n - 1 + added, kMaxLeft - 1);
                    v += p * (sub ? value[next][left] : value[mask][left]);
                }
                value[mask][n] = v;
            }
        }
        double feature = 0;
        for (int mask = 0; mask < 512; ++mask) {
            if (__builtin_popcount(unsigned(mask)) < 3)
                continue;
            // The chance that exactly these cells show maracas on a normal spin, which makes the
            // starting masks exclusive and lets their values be summed.
            double p = 1;
            for (int c = 0; c < 9; ++c)
                p *= (mask >> c & 1) ? model.maracas[c] : 1 - model.maracas[c];
            // The feature starts with 5 free spins.
            feature += p * value[mask][5];
        }
        out.push_back({"mosaicdepico", set, kLabels[set], "main", 100 * main});
        out.push_back({"mosaicdepico", set, kLabels[set], "with free spins", 100 * (main + feature)});
    }
    return out;
}

// ---- Nocturne ----------------------------------------------------------------------------------

double nocturneBonusTotal()
{
    // Per kind and game index: the expected total and the chance of an extra card.
    double value[3][3] = {}, extra[3][3] = {};
    for (uint32_t g = 0; g < 3; ++g) {
        double shotgun = 0;
        for (int t = 0; t < 3; ++t) {
            double sum = 0, weights = 0;
            for (int e = 0; e < 5; ++e) {
                sum += double(app::ShotgunDraw::kTableValues[t][e]) * app::ShotgunDraw::kTableWeights[t][e];
                weights += app::ShotgunDraw::kTableWeights[t][e];
            }
            shotgun += sum / weights / 3; // the picked target's table is any of the three alike
        }
        value[0][g] = shotgun;
        // The mean number of extra cards, one or two, spread over three targets: 1.7 / 3 in the
        // first game and 1.5 / 3 in the second. The third game gives none, as no kind is left to
        // play.
        extra[0][g] = g == 0 ? (0.3 * 1 + 0.7 * 2) / 3 : g == 1 ? (0.5 * 1 + 0.5 * 2) / 3 : 0;

        double mean[3] = {}, extraChance[3] = {}, unlock = 0;
        for (uint32_t m = 0; m < 3; ++m) {
            uint32_t n = 0;
            const app::MachinegunEntry* t = app::MachinegunDraw::stageTable(m, g, n);
            // The weights are summed first because each entry's chance is its share of them.
            double weights = 0;
            for (uint32_t i = 0; i < n; ++i)
                weights += t[i].weight;
            for (uint32_t i = 0; i < n; ++i) {
                const double p = t[i].weight / weights;
                mean[m] += p * t[i].digit;
                extraChance[m] += p * t[i].extra;
                if (m == 2)
                    unlock += p * t[i].unlock;
            }
        }
        // The stages supply the hundreds, tens and ones digits in that order. The hundreds count
        // only when stage 2 has unlocked them, so their mean is multiplied by that chance.
        value[1][g] = 100 * mean[0] * unlock + 10 * mean[1] + mean[2];
        // Stage 0 can give its extra card only when unlocked. Adding the chances is exact as long
        // as one game gives at most one extra card.
        extra[1][g] = extraChance[2] + extraChance[1] + unlock * extraChance[0];

        double sum = 0, weights = 0;
        for (uint32_t e = 0; e < 9; ++e) {
            sum += double(app::BaletteDraw::kValues[e]) * app::BaletteDraw::kWeights[e];
            weights += app::BaletteDraw::kWeights[e];
        }
        // END lies uniformly among the twelve targets, so 5.5 of the other eleven fall first
        // on average, whatever the shooting order; the extra card is among them half the time.
        value[2][g] = app::BaletteDraw::kValues[app::BaletteDraw::kEndEntry] + 5.5 * sum / weights;
        extra[2][g] = g < 2 ? 0.5 : 0;
    }
    // The three kinds come in any order with equal chance, and a kind's position is its game
    // index.
    static constexpr int kOrders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    double total = 0;
    for (const auto& o : kOrders)
        total += (value[o[0]][0] + extra[o[0]][0] * (value[o[1]][1] + extra[o[1]][1] * value[o[2]][2])) / 6;
    return total;
}

std::vector<TitleFigure> nocturneFigures()
{
    namespace nct = app::nocturne;
    static constexpr double kMultipliers[5] = {1, 3, 9, 15, 25};
    // Does not depend on set or level, so it is computed once.
    const double bonusTotal = nocturneBonusTotal();
    std::vector<TitleFigure> out;
    for (int set = 0; set < 9; ++set) {
        const app::SlotSymbolStrips& strips = nct::reelSet(set);
        // Per reel and stop, the window's three symbols.
        auto window = [&](int r, int s, int row) { return strips[r][(s + row) % strips[r].size()]; };

        // Scatter count over all fifteen cells.
        std::vector<double> scatter(1, 1.0);
        for (int r = 0; r < 5; ++r) {
            const int n = int(strips[r].size());
            // A window has three rows, so a reel shows 0 to 3 scatters and each start stop has
            // chance 1/n.
            std::vector<double> perReel(4, 0.0);
            for (int s = 0; s < n; ++s) {
                int k = 0;
                for (int row = 0; row < 3; ++row)
                    k += window(r, s, row) == nct::kScatter;
                perReel[k] += 1.0 / n;
            }
            // Adds one reel to the running count by combining each old count with each new one.
            // After five reels the list has 16 entries, for 0 to 15.
            std::vector<double> next(scatter.size() + 3, 0.0);
            for (std::size_t a = 0; a < scatter.size(); ++a)
                for (int k = 0; k < 4; ++k)
                    next[a + k] += scatter[a] * perReel[k];
            scatter.swap(next);
        }
        double scatterPay = 0;
        for (std::size_t k = 0; k < scatter.size(); ++k)
            scatterPay += scatter[k] * nct::scatterPay(uint32_t(k));

        for (int level = 1; level <= 5; ++level) {
            // Counted cells of reel r at this level: every row for reel 0 and reels below the
            // level, the middle row for the rest.
            auto counted = [&](int r, int row) { return r == 0 || r < level || row == 1; };
            double ways = 0;
            for (uint32_t sym = 1; sym <= 8; ++sym) {
                // Per reel, the mean number of counted cells matching the symbol and the chance of
                // none at all.
                double mean[5], none[5];
                for (int r = 0; r < 5; ++r) {
                    const int n = int(strips[r].size());
                    double m = 0, z = 0;
                    for (int s = 0; s < n; ++s) {
                        int k = 0;
                        for (int row = 0; row < 3; ++row) {
                            const uint32_t v = window(r, s, row);
                            // Wilds stand in for the symbol on all reels but the first, so a run
                            // must begin with the symbol itself.
                            k += counted(r, row) && (v == sym || (r > 0 && v == nct::kWild));
                        }
                        m += double(k) / n;
                        z += k == 0 ? 1.0 / n : 0.0;
                    }
                    mean[r] = m;
                    none[r] = z;
                }
                // The number of ways is the product of the matching cells per reel: 2, 1 and 3
                // cells make 6 ways. As reels are independent, its mean is the product of the
                // means, and a reel without a match brings it to 0.
                double product = mean[0] * mean[1];
                for (int run = 3; run <= 5; ++run) {
                    product *= mean[run - 1];
                    // A run of exactly this length also needs no match on the next reel, or the
                    // longer run would be paid twice. A run of 5 has no next reel.
                    ways += nct::waysPay(sym, uint32_t(run)) * product * (run < 5 ? none[run] : 1.0);
                }
            }
            // The mean number of ways with a bonus symbol on all five reels; wilds do not help
            // here.
            double bonusWays = 1;
            for (int r = 0; r < 5; ++r) {
                const int n = int(strips[r].size());
                double m = 0;
                for (int s = 0; s < n; ++s)
                    for (int row = 0; row < 3; ++row)
                        m += counted(r, row) && window(r, s, row) == nct::kBonus ? 1.0 / n : 0.0;
                bonusWays *= m;
            }
            // Line and bonus pays are divided by the level's multiplier, 9 at level 3 for
            // instance, while scatterPay is added undivided and is the same at each level.
            const double rtp = (ways + bonusWays * bonusTotal) / kMultipliers[level - 1] + scatterPay;
            // "level5" takes six characters and the end zero, so eight bytes are enough for the
            // five levels.
            char part[8];
            std::snprintf(part, sizeof part, "level%d", level);
            out.push_back({"nocturne", set, kLabels[set], part, 100 * rtp});
        }
    }
    return out;
}

} // namespace slottools
