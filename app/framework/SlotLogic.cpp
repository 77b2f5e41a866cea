// Loading, spinning and scoring of the slot reel engine.
#include "framework/SlotLogic.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>

#include "framework/Random.h"

namespace app {

namespace {

// Loads a title's tables into the reel engine, picks a stop for each reel and scores the symbols
// that show. Data runs one way: spin writes the stops, updateWindow turns them into window
// symbols, and evaluateLines and evaluateScatters score that window and keep their results for the
// query methods. Skipping updateWindow after a spin scores the old window. The loaders precompute
// symbol masks and row indexes so that scoring seldom walks a list. Ways are counted straight from
// the window where the tables allow it, and otherwise summed from the stored line results, which
// then must be current.
template <typename T, typename Ended>
int32_t countUntil(const T* table, Ended isEnd)
{
    int32_t n = 0;
    // A null table counts as empty, so the loaders accept a missing table without a test of their
    // own.
    if (table)
        while (!isEnd(table[n]))
            ++n;
    return n;
}

int32_t listLength(const uint32_t* list)
{
    return countUntil(list, [](uint32_t w) { return w == kSlotEnd; });
}

// Splits a list into a bit mask for symbols below 64 and a flag saying whether the mask tells
// everything. The list {1, 5, 70} gives mask 0x22 and maskOnly false, so contains walks the list
// only for symbols of 64 and up. A null list gives an empty mask-only set, and so is never walked.
void buildSet(const uint32_t* list, uint64_t& mask, bool& maskOnly)
{
    mask = 0;
    maskOnly = true;
    if (!list)
        return;
    for (const uint32_t* p = list; *p != kSlotEnd; ++p) {
        if (*p < 64)
            mask |= uint64_t{1} << *p;
        else
            maskOnly = false;
    }
}

// Number of leading symbols (at most 64) that lie in a set of symbols below 64.
uint32_t leadingRun(uint64_t mask, const uint32_t* syms, int32_t length)
{
    // Bit i is set when symbol i is in the set, so the trailing ones are the run: in, in, out, in
    // gives binary 1011 and a run of 2. The shift needs a length of at most 64, which
    // evaluateLines checks before it uses groups.
    uint64_t in = 0;
    for (int32_t i = 0; i < length; ++i) {
        const uint32_t s = syms[i];
        const uint64_t bit = s < 64 ? (mask >> s) & 1u : 0u;
        in |= bit << i;
    }
    return static_cast<uint32_t>(std::countr_one(in));
}

// The best value wins; among equal values the earliest row, which is what
// walking the table in order with a strict comparison gives. Rows can then be
// tried in any order.
struct BestRow {
    // Value 0 with row -1 means that nothing paid, and an offer of 0 never replaces it.
    uint32_t value = 0;
    int32_t row = -1;
    void offer(int32_t r, uint32_t v)
    {
        // If row 7 offered 50 and row 3 then offers 50, row 3 takes over; offered the other way
        // round, row 3 stays.
        if (v > value || (v == value && v != 0 && r < row)) {
            value = v;
            row = r;
        }
    }
};

}  // namespace

bool SlotLogic::SymbolSet::contains(uint32_t s) const
{
    if (s < 64)
        return (mask >> s) & 1u;
    if (maskOnly)
        return false;
    for (const uint32_t* p = list; *p != kSlotEnd; ++p)
        if (*p == s)
            return true;
    return false;
}

SlotLogic::SlotLogic(int32_t symbolCount) : symbolCount_(symbolCount) {}

SlotLogic::~SlotLogic() = default;

// Loads every table, then scores the window with all reels at stop 0, so line and scatter results
// exist before the first spin. The return value is the scatter total alone; line pays are read
// through totalLineWin.
uint32_t SlotLogic::setSlotData(const SlotDataRecord& record)
{
    setReels(record.reels, record.weightTotals);
    setWindowCells(record.cells);
    setLines(record.lines);
    setPayTable(record.payTable);
    setScatterCells(record.scatterCells);
    setScatterGroups(record.scatterGroups);
    setMultipliers(record.multipliers);
    if (record.bonusTable)
        setBonusTable(record.bonusTable, record.bonusValue, record.bonusPool);
    std::fill(stops_.begin(), stops_.end(), 0);
    updateWindow();
    evaluateLines();
    return evaluateScatters();
}

// Copies the strips and derives their lengths by counting to the end mark. Everything sized by the
// reel count is resized here, and spin relies on that when it copies the forced stops over the
// current ones. A reload returns the forced stops to 0 but leaves the forcing switch as it was.
void SlotLogic::setReels(const SlotStop* const* reels, const uint32_t* weightTotals)
{
    reelCount_ = countUntil(reels, [](const SlotStop* strip) { return strip == nullptr; });
    // Resized, not assigned: a title that reloads its tables each game keeps the strips' storage.
    strips_.resize(static_cast<std::size_t>(reelCount_));
    stripLengths_.assign(reelCount_, 0);
    weightTotals_.assign(reelCount_, 0);
    for (int32_t r = 0; r < reelCount_; ++r) {
        const int32_t length = countUntil(reels[r], [](const SlotStop& s) { return s.symbol == kSlotEnd; });
        strips_[r].assign(reels[r], reels[r] + length);
        // The end mark is stored too, so even an empty strip has one entry; stripLengths_ does not
        // count it.
        strips_[r].push_back({kSlotEnd, 0});
        stripLengths_[r] = length;
        if (weightTotals)
            weightTotals_[r] = weightTotals[r];
    }
    stops_.assign(reelCount_, 0);
    forcedStops_.assign(reelCount_, 0);
    // The ways shapes depend on reels, cells and lines, so each of those three loaders drops them
    // and the next ways count finds them again.
    waysShapesFound_ = false;
}

void SlotLogic::setWindowCells(const SlotCell* cells)
{
    cells_ = cells;
    cellCount_ = countUntil(cells, [](const SlotCell& c) { return static_cast<uint32_t>(c.reel) == kSlotEnd; });
    window_.assign(cellCount_, 0);
    waysShapesFound_ = false;
    // Whether a line fits depends on both the cell count and the lines, so both loaders run this
    // check. On a reload it reads the previous lines here, which must stay readable until setLines
    // has replaced them.
    checkLines();
}

// Sorts out the lines that evaluateRunLines may read without bounds tests: 1 to 64 cells, each
// inside the window. The others stay marked 0 in lineInWindow_ and are scored by the general loop
// in evaluateLines.
void SlotLogic::checkLines()
{
    lineInWindow_.assign(lineCount_, 0);
    windowLines_.clear();
    windowLineCells_.clear();
    for (int32_t l = 0; l < lineCount_; ++l) {
        const int32_t length = lineLengths_[l];
        bool inside = length >= 1 && length <= 64;
        for (int32_t i = 0; inside && i < length; ++i)
            inside = lines_[l][i] < static_cast<uint32_t>(cellCount_);
        if (!inside)
            continue;
        lineInWindow_[l] = 1;
        windowLines_.push_back({l, length, static_cast<int32_t>(windowLineCells_.size())});
        // Cells of accepted lines lie back to back, with firstCell as the offset of each line.
        // With two lines of five cells, the second starts at 5.
        windowLineCells_.insert(windowLineCells_.end(), lines_[l], lines_[l] + length);
    }
}

void SlotLogic::setLines(const uint32_t* const* lines)
{
    lines_ = lines;
    lineCount_ = countUntil(lines, [](const uint32_t* line) { return line == nullptr; });
    lineLengths_.assign(lineCount_, 0);
    int32_t longest = 0;
    for (int32_t l = 0; l < lineCount_; ++l) {
        lineLengths_[l] = listLength(lines[l]);
        longest = std::max(longest, lineLengths_[l]);
    }
    // One scratch row as long as the longest line serves every line in evaluateLines.
    lineScratch_.assign(longest, 0);
    lineWins_.assign(lineCount_, 0);
    lineWinRows_.assign(lineCount_, -1);
    waysShapesFound_ = false;
    checkLines();
}

// Builds the indexes that scoring uses in place of a walk through the table: groups of rows that
// share a list, the groups each first symbol can start, and each group's best row for every run
// length. The rows themselves are still read through the caller's pointer, so a pay changed in
// place would disagree with the indexes.
void SlotLogic::setPayTable(const SlotPayRow* rows)
{
    payTable_ = rows;
    payRowCount_ = countUntil(rows, [](const SlotPayRow& r) { return r.symbols == nullptr; });
    paySets_.assign(payRowCount_, {});
    for (int32_t r = 0; r < payRowCount_; ++r) {
        paySets_[r].list = rows[r].symbols;
        buildSet(rows[r].symbols, paySets_[r].mask, paySets_[r].maskOnly);
    }
    // Runs of consecutive from-the-left rows over one mask-only list, indexed
    // by the symbols their list holds; every other row is tried on each line.
    runGroups_.assign(payRowCount_, {});
    otherRows_.clear();
    emptyRunGroups_.clear();
    std::vector<int32_t>& starts = runStartRows_;
    starts.clear();
    for (int32_t r = 0; r < payRowCount_;) {
        // Lists are compared by address, not content. Two rows with equal lists at different
        // addresses fall into separate groups, which costs speed but gives the same result.
        const auto groupable = [&](int32_t i) {
            return rows[i].kind == kPayFromLeft && paySets_[i].maskOnly && rows[i].symbols == rows[r].symbols;
        };
        if (!groupable(r)) {
            otherRows_.push_back(r++);
            continue;
        }
        int32_t end = r;
        uint32_t minCount = rows[r].count;
        while (end < payRowCount_ && groupable(end))
            minCount = std::min(minCount, rows[end++].count);
        // A group is stored under its first row, with end one past its last. Rows 0 to 2 over one
        // list with counts 5, 4 and 3 give entry 0 an end of 3 and a minCount of 3.
        runGroups_[r] = {end, minCount};
        if (minCount == 0)
            emptyRunGroups_.push_back(r);  // an empty run matches whatever the line shows
        else
            starts.push_back(r);
        r = end;
    }
    // The groups of symbol s lie in groupList_ from entry s up to entry s + 1 of this index, which
    // is why it has 65 entries: the last one closes symbol 63.
    groupsBySymbol_.assign(65, 0);
    groupList_.clear();
    for (uint32_t symbol = 0; symbol < 64; ++symbol) {
        groupsBySymbol_[symbol] = static_cast<int32_t>(groupList_.size());
        for (int32_t start : starts)
            if ((paySets_[start].mask >> symbol) & 1u)
                groupList_.push_back(start);
    }
    groupsBySymbol_[64] = static_cast<int32_t>(groupList_.size());

    // For each symbol: -1 when no paying group holds it, the group's first row when exactly one
    // does, -2 when several do. countableWays refuses to count when it meets -2.
    payingGroupBySymbol_.assign(64, -1);
    runBest_.clear();
    for (int32_t start : starts) {
        bool pays = false;
        for (int32_t r = start; r < runGroups_[start].end; ++r)
            pays = pays || rows[r].pay != 0;
        if (!pays)
            continue;
        runGroups_[start].bestByRun = static_cast<int32_t>(runBest_.size());
        // One entry per run length from 0 to kMaxRun. Rows 0, 1 and 2 with counts 5, 4, 3 and pays
        // 100, 20, 5 give row 1 for a run of 4 and -1 for a run of 2. evaluateRunLines indexes
        // this by run without a clamp, so kMaxRun must not fall below the 64 cells checkLines lets
        // through.
        for (int32_t run = 0; run <= kMaxRun; ++run) {
            int32_t best = -1;
            for (int32_t r = start; r < runGroups_[start].end; ++r) {
                if (rows[r].count > static_cast<uint32_t>(run) || rows[r].pay == 0)
                    continue;
                // The strict comparison keeps the earliest of equal rows, in agreement with
                // BestRow.
                if (best < 0 || rows[r].pay > rows[best].pay)
                    best = r;
            }
            runBest_.push_back(best);
        }
        for (uint32_t symbol = 0; symbol < 64; ++symbol)
            if ((paySets_[start].mask >> symbol) & 1u) {
                int32_t& g = payingGroupBySymbol_[symbol];
                g = g == -1 ? start : -2;
            }
    }
    // Puts each best row beside its pay, at the same offsets as runBest_, so that the fast scoring
    // needs no further look into the pay table.
    runPays_.clear();
    for (int32_t best : runBest_)
        runPays_.push_back({best, best >= 0 ? rows[best].pay : 0u});
    firstSymbols_.assign(64, {});
    runStarts_.clear();
    for (uint32_t symbol = 0; symbol < 64; ++symbol) {
        FirstSymbol& first = firstSymbols_[symbol];
        first.begin = static_cast<int32_t>(runStarts_.size());
        for (int32_t i = groupsBySymbol_[symbol]; i < groupsBySymbol_[symbol + 1]; ++i) {
            const int32_t start = groupList_[i];
            // The reach joins all the lists that hold this symbol, including those that pay
            // nothing.
            first.reach |= paySets_[start].mask;
            if (runGroups_[start].bestByRun >= 0)
                runStarts_.push_back({paySets_[start].mask, runGroups_[start].bestByRun, runGroups_[start].minCount});
        }
        first.end = static_cast<int32_t>(runStarts_.size());
        // One paying list is not enough for the short path; its mask must also equal the reach. If
        // {0, 1} pays and {1, 2} does not, symbol 1 has the reach {0, 1, 2}, and a run measured by
        // it could be too long for the paying list.
        first.single = first.end - first.begin == 1 && runStarts_[first.begin].mask == first.reach;
    }
}

void SlotLogic::setScatterCells(const uint32_t* cells)
{
    scatterCells_ = cells;
    scatterCellCount_ = listLength(cells);
}

void SlotLogic::setScatterGroups(const SlotScatterGroup* groups)
{
    scatterGroups_ = groups;
    groupCount_ = countUntil(groups, [](const SlotScatterGroup& g) { return g.symbols == nullptr; });
    groupSets_.assign(groupCount_, {});
    for (int32_t g = 0; g < groupCount_; ++g) {
        groupSets_[g].list = groups[g].symbols;
        buildSet(groups[g].symbols, groupSets_[g].mask, groupSets_[g].maskOnly);
    }
    scatterWins_.assign(groupCount_, 0);
    scatterCounts_.assign(groupCount_, 0);
}

void SlotLogic::setMultipliers(const SlotMultiplier* rows)
{
    multipliers_ = rows;
    // Symbol 0 ends the table, so symbol 0 itself can never carry a multiplier.
    multiplierCount_ = countUntil(rows, [](const SlotMultiplier& m) { return m.symbol == 0; });
}

void SlotLogic::setBonusTable(const SlotBonusRow* rows, uint32_t value, const void* pool)
{
    bonusTable_ = rows;
    bonusValue_ = value;
    bonusPool_ = pool;
}

void SlotLogic::spin(Random& random)
{
    // Forced stops draw nothing from the generator. They are copied as given, and symbolAt later
    // wraps any that lie off the strip.
    if (stopForced_ == 1) {
        std::copy(forcedStops_.begin(), forcedStops_.end(), stops_.begin());
        return;
    }
    for (int32_t r = 0; r < reelCount_; ++r) {
        // An armed forced list can return a value at or above the total, since nextBelow does not
        // reduce it; the loop then finds no stop and the last position stands.
        const uint32_t v = random.nextBelow(weightTotals_[r]);
        const SlotStop* strip = strips_[r].data();
        const int32_t length = stripLengths_[r];
        // A total above the strip's weights would run past its end: stop on
        // the last position instead.
        int32_t stop = length > 0 ? length - 1 : 0;
        uint32_t sum = 0;
        for (int32_t i = 0; i < length; ++i) {
            sum += strip[i].weight;
            // The first stop whose running sum passes the draw wins. With weights 20, 4, 20 a draw
            // of 19 gives stop 0, draws 20 to 23 give stop 1 and 24 gives stop 2. A stop of weight
            // 0 never raises the sum, so it cannot be picked here.
            if (sum > v) {
                stop = i;
                break;
            }
        }
        stops_[r] = stop;
    }
}

// Reads a strip as a ring. On 16 stops, position 17 reads stop 1 and position -1 reads stop 15. A
// reel that does not exist, or an empty strip, gives kSlotEnd.
uint32_t SlotLogic::symbolAt(int32_t reel, int32_t pos) const
{
    if (reel < 0 || reel >= reelCount_)
        return kSlotEnd;
    const int32_t length = stripLengths_[reel];
    if (pos >= length)
        pos -= length;
    else if (pos < 0)
        pos += length;
    // One wrap is all that valid offsets need; anything further is kept on the strip.
    if (pos < 0 || pos >= length) {
        if (length == 0)
            return kSlotEnd;
        // Position 40 on 16 stops is 24 after the first wrap and 8 here. The remainder of a
        // negative position can be negative, hence the further addition.
        pos %= length;
        if (pos < 0)
            pos += length;
    }
    return strips_[reel][pos].symbol;
}

void SlotLogic::updateWindow()
{
    for (int32_t c = 0; c < cellCount_; ++c) {
        const SlotCell& cell = cells_[c];
        const int32_t reel = cell.reel;
        // A cell on a reel that is not loaded shows kSlotEnd, which belongs to no symbol set.
        window_[c] = (reel >= 0 && reel < reelCount_) ? symbolAt(reel, stops_[reel] + cell.rowOffset) : kSlotEnd;
    }
}

// Tells what a cell would show at the forced stops, without a spin and without touching the
// window.
uint32_t SlotLogic::forcedCellSymbol(int32_t c) const
{
    const SlotCell& cell = cells_[c];
    if (cell.reel < 0 || cell.reel >= reelCount_)
        return kSlotEnd;
    return symbolAt(cell.reel, forcedStops_[cell.reel] + cell.rowOffset);
}

// Reads the strip d positions away from what the cell shows at the current stops, and leaves the
// window alone.
uint32_t SlotLogic::cellSymbolAtOffset(int32_t c, int32_t d) const
{
    const SlotCell& cell = cells_[c];
    if (cell.reel < 0 || cell.reel >= reelCount_)
        return kSlotEnd;
    return symbolAt(cell.reel, stops_[cell.reel] + cell.rowOffset + d);
}

// Looks for a stop that brings the symbol to cell c, trying each stop once from start onward. On
// 16 stops with start 14 the order is 14, 15, 0, 1 and so on; start must not be negative. The
// result 0 also means not found, so a caller that needs to know must check the symbol at that
// stop.
int32_t SlotLogic::findStopForSymbol(int32_t c, uint32_t symbol, int32_t start) const
{
    const SlotCell& cell = cells_[c];
    if (cell.reel < 0 || cell.reel >= reelCount_)
        return 0;
    const int32_t length = stripLengths_[cell.reel];
    for (int32_t k = 0; k < length; ++k) {
        const int32_t candidate = (start + k) % length;
        if (symbolAt(cell.reel, candidate + cell.rowOffset) == symbol)
            return candidate;
    }
    return 0;
}

// Multiplies together one factor per table row, chosen by how often its symbol shows in the first
// n symbols. With factors {1, 2, 4}, two showings give 4. Entry 0 is applied too when the symbol
// is absent, so every factor list must cover 0 to n, and an entry 0 other than 1 changes lines
// without the symbol.
uint32_t SlotLogic::lineMultiplier(const uint32_t* lineSymbols, int32_t n) const
{
    uint32_t product = 1;
    for (int32_t m = 0; m < multiplierCount_; ++m) {
        const uint32_t symbol = multipliers_[m].symbol;
        int32_t k = 0;
        for (int32_t i = 0; i < n; ++i)
            k += lineSymbols[i] == symbol;
        product *= multipliers_[m].factors[k];
    }
    return product;
}

// Tests one row against a line. On a match, n receives how many leading cells lineMultiplier may
// look at: the whole line for kPayAnywhere, the row's count for the other kinds. On a failure n is
// left as it was.
bool SlotLogic::rowMatches(int32_t r, const uint32_t* syms, int32_t length, int32_t& n) const
{
    const SlotPayRow& row = payTable_[r];
    const SymbolSet& set = paySets_[r];
    const uint32_t count = row.count;
    switch (row.kind) {
    case kPayAnywhere: {
        uint32_t shown = 0;
        for (int32_t i = 0; i < length; ++i)
            shown += set.contains(syms[i]);
        n = length;
        // The count must be met exactly: a row for three does not match a line that shows four.
        return shown == count;
    }
    case kPayFromLeft:
        // A line shorter than the row cannot show its run.
        if (count > static_cast<uint32_t>(length))
            return false;
        for (uint32_t i = 0; i < count; ++i)
            if (!set.contains(syms[i]))
                return false;
        n = static_cast<int32_t>(count);
        return true;
    case kPaySequence:
        if (count > static_cast<uint32_t>(length))
            return false;
        for (uint32_t i = 0; i < count; ++i) {
            // A list that ends before count entries fails the row instead of being read beyond its
            // end mark.
            if (row.symbols[i] == kSlotEnd || syms[i] != row.symbols[i])
                return false;
        }
        n = static_cast<int32_t>(count);
        return true;
    // Each list entry claims a cell of its own among the first count cells, noted in a bit mask,
    // hence the limit of 64. Entries 7, 7, 3 against cells 3, 7, 7 claim cells 1, 2 and 0. Against
    // 3, 7, 5 the second 7 finds no free cell and the row fails.
    case kPayAnyOrder: {
        if (count > 64 || count > static_cast<uint32_t>(length))
            return false;
        uint64_t taken = 0;
        for (uint32_t e = 0; e < count; ++e) {
            const uint32_t want = row.symbols[e];
            if (want == kSlotEnd)
                return false;
            uint32_t j = 0;
            while (j < count && (((taken >> j) & 1u) || syms[j] != want))
                ++j;
            if (j == count)
                return false;
            taken |= uint64_t{1} << j;
        }
        n = static_cast<int32_t>(count);
        return true;
    }
    default:
        return false;
    }
}

// Every line inside the window when there are no multipliers and only run
// groups: the runs are read off the window, as far as the first cell that no
// list of the first symbol's run starts holds. The same best value and row as
// the general scoring in evaluateLines; other lines are left to it.
uint32_t SlotLogic::evaluateRunLines()
{
    const uint32_t* window = window_.data();
    const uint32_t* cells = windowLineCells_.data();
    const FirstSymbol* firsts = firstSymbols_.data();
    const RunStart* starts = runStarts_.data();
    const RunPay* pays = runPays_.data();
    uint32_t* wins = lineWins_.data();
    int32_t* winRows = lineWinRows_.data();
    uint32_t total = 0;
    for (const WindowLine& wl : windowLines_) {
        const uint32_t* line = cells + wl.firstCell;
        const int32_t length = wl.length;
        BestRow winner;
        uint32_t& best = winner.value;
        int32_t& bestRow = winner.row;
        const auto offer = [&](int32_t r, uint32_t value) { winner.offer(r, value); };
        const uint32_t firstSymbol = window[line[0]];
        // Grouped lists hold only symbols below 64, so any other first symbol can match nothing
        // but the empty runs further down.
        if (firstSymbol < 64) {
            const FirstSymbol& first = firsts[firstSymbol];
            const uint64_t held = first.reach;
            const int32_t end = first.end;
            uint32_t shown[64];
            int32_t reach = 0;
            if (first.single) {
                // The usual line: one list runs from its first symbol.
                while (reach < length) {
                    const uint32_t s = window[line[reach]];
                    if (s >= 64 || ((held >> s) & 1u) == 0)
                        break;
                    ++reach;
                }
                const RunStart& start = starts[first.begin];
                if (static_cast<uint32_t>(reach) >= start.minCount) {
                    // start.best is where the list's table begins, and adding the run length gives
                    // the entry for that run.
                    const RunPay& pay = pays[static_cast<size_t>(start.best) + static_cast<uint32_t>(reach)];
                    if (pay.row >= 0)
                        offer(pay.row, pay.pay);
                }
            } else {
                while (reach < length) {
                    const uint32_t s = window[line[reach]];
                    if (s >= 64 || ((held >> s) & 1u) == 0)
                        break;
                    shown[reach++] = s;
                }
                for (int32_t i = first.begin; i < end; ++i) {
                    const RunStart& start = starts[i];
                    // A list that holds all the first symbol's lists hold runs to the reach.
                    uint32_t run = 0;
                    if (start.mask == held)
                        run = static_cast<uint32_t>(reach);
                    else
                        while (run < static_cast<uint32_t>(reach) && ((start.mask >> shown[run]) & 1u) != 0)
                            ++run;
                    if (run < start.minCount)
                        continue;
                    const RunPay& pay = pays[static_cast<size_t>(start.best) + run];
                    if (pay.row >= 0)
                        offer(pay.row, pay.pay);
                }
            }
        }
        // These groups contain a row with count 0, which matches even when the first symbol is not
        // in the list, so the index by first symbol cannot find them.
        for (int32_t start : emptyRunGroups_) {
            const uint64_t mask = paySets_[start].mask;
            uint32_t run = 0;
            while (run < static_cast<uint32_t>(length)) {
                const uint32_t s = window[line[run]];
                if (s >= 64 || ((mask >> s) & 1u) == 0)
                    break;
                ++run;
            }
            for (int32_t r = start; r < runGroups_[start].end; ++r)
                if (run >= payTable_[r].count)
                    offer(r, payTable_[r].pay);
        }
        wins[wl.line] = best;
        winRows[wl.line] = bestRow;
        total += best;
    }
    return total;
}

// Fills lineWins_ and lineWinRows_ for every line and returns the sum, before any bet. Each line
// pays only its single best row. When the table is all run groups and there are no multipliers,
// evaluateRunLines does the lines that fit the window and the loop below takes just the rest.
uint32_t SlotLogic::evaluateLines()
{
    uint32_t total = 0;
    uint32_t* syms = lineScratch_.data();
    const bool plainPays = multiplierCount_ == 0;
    const bool runsOnly = plainPays && otherRows_.empty();
    if (runsOnly) {
        total = evaluateRunLines();
        if (windowLines_.size() == static_cast<size_t>(lineCount_))
            return total;
    }
    for (int32_t l = 0; l < lineCount_; ++l) {
        if (runsOnly && lineInWindow_[l] != 0)
            continue;
        const uint32_t* line = lines_[l];
        const int32_t length = lineLengths_[l];
        for (int32_t i = 0; i < length; ++i)
            syms[i] = line[i] < static_cast<uint32_t>(cellCount_) ? window_[line[i]] : kSlotEnd;

        BestRow winner;
        uint32_t& best = winner.value;
        int32_t& bestRow = winner.row;
        const auto offer = [&](int32_t r, uint32_t value) { winner.offer(r, value); };
        // Without multipliers a row paying less than the best cannot win.
        const auto hopeless = [&](int32_t r) {
            const uint32_t pay = payTable_[r].pay;
            // With 50 already won by row 4, row 6 paying 50 is skipped, while row 2 paying 50 is
            // still tried because the earlier row takes a tie. Multipliers switch this off, as a
            // small pay may grow past the best.
            return plainPays && (pay < best || (pay == best && (pay == 0 || r > bestRow)));
        };
        const auto tryRow = [&](int32_t r) {
            int32_t n = 0;
            if (hopeless(r) || !rowMatches(r, syms, length, n))
                return;
            offer(r, plainPays ? payTable_[r].pay : payTable_[r].pay * lineMultiplier(syms, n));
        };
        // A run of from-the-left rows over one list: the run is found once.
        const auto tryGroup = [&](int32_t start) {
            const RunGroup& group = runGroups_[start];
            const uint32_t run = leadingRun(paySets_[start].mask, syms, length);
            if (run < group.minCount)
                return;
            for (int32_t r = start; r < group.end; ++r) {
                const SlotPayRow& row = payTable_[r];
                if (run < row.count || hopeless(r))
                    continue;
                offer(r, plainPays ? row.pay : row.pay * lineMultiplier(syms, static_cast<int32_t>(row.count)));
            }
        };

        // An empty line has no first symbol and a line over 64 cells does not fit leadingRun's
        // bits, so both try each row singly.
        if (length == 0 || length > 64) {
            for (int32_t r = 0; r < payRowCount_; ++r)
                tryRow(r);
        } else {
            // Only the lists that hold the line's first symbol can run from the left.
            const uint32_t first = syms[0];
            // Lists with symbols of 64 and up are never grouped; their rows are in otherRows_ and
            // are tried below.
            if (first < 64)
                for (int32_t i = groupsBySymbol_[first]; i < groupsBySymbol_[first + 1]; ++i)
                    tryGroup(groupList_[i]);
            for (int32_t start : emptyRunGroups_)
                tryGroup(start);
            for (int32_t r : otherRows_)
                tryRow(r);
        }
        lineWins_[l] = best;
        lineWinRows_[l] = bestRow;
        total += best;
    }
    return total;
}

// Scores each group by how many scatter cells show one of its symbols, wherever they are, and
// returns the sum before any bet.
uint32_t SlotLogic::evaluateScatters()
{
    uint32_t total = 0;
    for (int32_t g = 0; g < groupCount_; ++g) {
        const SymbolSet& set = groupSets_[g];
        int32_t count = 0;
        for (int32_t k = 0; k < scatterCellCount_; ++k) {
            const uint32_t c = scatterCells_[k];
            count += c < static_cast<uint32_t>(cellCount_) && set.contains(window_[c]);
        }
        scatterCounts_[g] = count;
        // The pay list is read for a count of 0 as well, so it needs one entry more than there are
        // scatter cells: 16 entries for 15 cells.
        scatterWins_[g] = scatterGroups_[g].pays[count];
        total += scatterWins_[g];
    }
    return total;
}

uint32_t SlotLogic::lineWinsUpTo(int32_t n, uint32_t bet) const
{
    if (n < 0)
        return 0;
    uint32_t sum = 0;
    for (int32_t l = 0; l <= n && l < lineCount_; ++l)
        sum += lineWins_[l];
    return sum * bet;
}

uint32_t SlotLogic::totalLineWin(uint32_t bet) const
{
    uint32_t sum = 0;
    for (uint32_t w : lineWins_)
        sum += w;
    return sum * bet;
}

uint32_t SlotLogic::totalScatterWin(uint32_t bet) const
{
    uint32_t sum = 0;
    for (uint32_t w : scatterWins_)
        sum += w;
    return sum * bet;
}

// Takes the first paying group in table order, which need not be the highest.
uint32_t SlotLogic::firstScatterWin(uint32_t bet) const
{
    for (uint32_t w : scatterWins_)
        if (w != 0)
            return w * bet;
    return 0;
}

uint32_t SlotLogic::payRowValue(int32_t row) const
{
    return (row >= 0 && row < payRowCount_) ? payTable_[row].pay : 0;
}

uint32_t SlotLogic::scatterPay(int32_t group, int32_t count) const
{
    // Only the group is range-checked; count must lie within that group's pay list.
    return (group >= 0 && group < groupCount_) ? scatterGroups_[group].pays[count] : 0;
}

int32_t SlotLogic::countSymbol(uint32_t symbol) const
{
    return static_cast<int32_t>(std::count(window_.begin(), window_.end(), symbol));
}

int32_t SlotLogic::countSymbolOnReel(int32_t reel, uint32_t symbol) const
{
    int32_t n = 0;
    for (int32_t c = 0; c < cellCount_; ++c)
        n += cells_[c].reel == reel && window_[c] == symbol;
    return n;
}

// Writes one flag per window cell, so flags needs room for cellCount_ entries. The row kept by
// evaluateLines decides how far from the left the marks go.
void SlotLogic::markLineCells(int32_t line, uint8_t* flags) const
{
    std::fill(flags, flags + cellCount_, uint8_t{0});
    const int32_t r = lineWinRows_[line];
    if (r < 0 || r >= payRowCount_)
        return;  // the line did not pay
    const SlotPayRow& row = payTable_[r];
    // A from-the-left row marks its own count of cells; any other kind marks as many cells as
    // there are reels, cut to the line's length.
    int32_t n = row.kind == kPayFromLeft ? static_cast<int32_t>(row.count) : reelCount_;
    n = std::min(n, lineLengths_[line]);
    for (int32_t i = 0; i < n; ++i) {
        const uint32_t c = lines_[line][i];
        if (c < static_cast<uint32_t>(cellCount_))
            flags[c] = 1;
    }
}

// Flags are indexed by position in the scatter cell list, not by window cell as in markLineCells.
void SlotLogic::markScatterGroupCells(int32_t group, uint8_t* flags) const
{
    const SymbolSet& set = groupSets_[group];
    for (int32_t k = 0; k < scatterCellCount_; ++k) {
        const uint32_t c = scatterCells_[k];
        flags[k] = (c < static_cast<uint32_t>(cellCount_) && set.contains(window_[c])) ? 1 : 0;
    }
}

uint32_t SlotLogic::evaluateWays(int32_t lastReel, uint32_t bet) const
{
    return evaluateWays(lastReel, bet, nullptr, nullptr, nullptr);
}

namespace {

// Scratch of n values, on the stack for the sizes the titles have: zeroed, or left as it is
// for a caller that writes each value before it reads it.
template <typename T, std::size_t N>
class Scratch {
public:
    // Sizes above N go to the vector, which is zeroed whatever the flag says. Since data_ may
    // point into the object itself, a Scratch must stay where it was built and not be copied.
    explicit Scratch(std::size_t n, bool zeroed = true)
    {
        if (n > N) {
            big_.assign(n, T{});
            data_ = big_.data();
        } else if (zeroed) {
            static_assert(std::is_trivially_copyable_v<T>);
            std::memset(small_, 0, n * sizeof(T));
        }
    }
    T* data() { return data_; }
    T& operator[](std::size_t i) { return data_[i]; }

private:
    T small_[N];
    std::vector<T> big_;
    T* data_ = small_;
};

}  // namespace

uint32_t SlotLogic::evaluateWays(int32_t lastReel, uint32_t bet, uint8_t* won, uint32_t* ways,
                                 uint32_t* longest) const
{
    bool marked = false;
    return evaluateWays(lastReel, bet, won, ways, longest, nullptr, marked);
}

uint32_t SlotLogic::evaluateWays(int32_t lastReel, uint32_t bet, uint8_t* won, uint32_t* ways, uint32_t* longest,
                                 uint32_t* marks, bool& marked) const
{
    // The count zeroes each of the first 64 rows as it first gives it hits, and only those
    // rows are read after it: zeroing every row first cost more than the count itself.
    const auto rowCount = static_cast<std::size_t>(payRowCount_);
    // Rows are tracked as bits of one 64-bit word, so a table with more rows is zeroed up front.
    const bool countZeroes = payRowCount_ <= 64;
    Scratch<uint32_t, 64> hits(rowCount, !countZeroes);
    Scratch<uint32_t, 64> pays(rowCount, !countZeroes);
    marked = false;
    uint64_t rowsHit = 0;
    // Counting from the window is tried first. Where the tables do not allow it, the ways come
    // from the results that evaluateLines left, so that must have run on this window.
    if (reelCount_ != 0 && symbolCount_ > 0 &&
        !tallyWaysByCounting(lastReel, hits.data(), pays.data(), marks, &marked, &rowsHit)) {
        marked = false;
        rowsHit = ~uint64_t{0};
        // The scratch may still be uninitialised at this point, and the line tally adds to what it
        // finds.
        std::fill_n(hits.data(), rowCount, 0u);
        std::fill_n(pays.data(), rowCount, 0u);
        tallyWaysFromLines(lastReel, hits.data(), pays.data());
    }
    return finishWays(lastReel, bet, hits.data(), pays.data(), won, ways, longest, rowsHit);
}

// True when evaluateWays will read the line results, so a caller can skip evaluateLines for this
// purpose when it is false.
bool SlotLogic::waysReadLines(int32_t lastReel) const
{
    int32_t groups[64];
    int32_t groupCount = 0;
    return reelCount_ != 0 && symbolCount_ > 0 && countableWays(lastReel, groups, groupCount) == nullptr;
}

// Takes the line results whatever the tables would allow, so evaluateLines must have scored the
// current window first.
uint32_t SlotLogic::evaluateWaysFromLines(int32_t lastReel, uint32_t bet, uint8_t* won, uint32_t* ways,
                                          uint32_t* longest) const
{
    Scratch<uint32_t, 64> hits(static_cast<std::size_t>(payRowCount_));
    Scratch<uint32_t, 64> pays(static_cast<std::size_t>(payRowCount_));
    if (reelCount_ != 0 && symbolCount_ > 0)
        tallyWaysFromLines(lastReel, hits.data(), pays.data());
    return finishWays(lastReel, bet, hits.data(), pays.data(), won, ways, longest);
}

// Rows to the power of the reels in play: 15 cells on 5 reels are 3 rows, so lastReel 2 gives 27
// and lastReel 4 gives 243, capped at the number of lines. The loop stops once past that number,
// which keeps the product small. The reel count must not be 0; the callers check it.
int64_t SlotLogic::waysCombinations(int32_t lastReel) const
{
    const int64_t rows = cellCount_ / reelCount_;
    int64_t combinations = 1;
    for (int32_t i = 0; i <= lastReel && combinations <= lineCount_; ++i)
        combinations *= rows;
    return std::min<int64_t>(combinations, lineCount_);
}

// One scored line per combination of rows over reels 0..lastReel.
void SlotLogic::tallyWaysFromLines(int32_t lastReel, uint32_t* hits, uint32_t* pays) const
{
    const int64_t combinations = waysCombinations(lastReel);
    for (int64_t l = 0; l < combinations; ++l) {
        // Only the first lines are read, so the line table must begin with the combinations over
        // reels 0 to lastReel.
        const int32_t r = lineWinRows_[l];
        if (r >= 0 && r < payRowCount_) {
            ++hits[r];
            pays[r] += lineWins_[l];
        }
    }
}

// Works out, for each possible last reel, whether the leading lines are exactly every combination
// of some cells per reel, for then ways can be multiplied instead of compared line by line. The
// result is cached although the method is const, and countableWays calls it on first need after a
// load.
void SlotLogic::findWaysShapes() const
{
    // Set before the early returns, so tables that cannot be counted are not examined again on
    // each call.
    waysShapesFound_ = true;
    waysShapes_.assign(static_cast<std::size_t>(reelCount_), {});
    waysCells_.clear();
    if (reelCount_ == 0 || reelCount_ > 64 || cellCount_ == 0)
        return;
    const int64_t rows = cellCount_ / reelCount_;
    for (int32_t last = 0; last < reelCount_; ++last) {
        int64_t combinations = 1;
        for (int32_t i = 0; i <= last && combinations <= lineCount_; ++i)
            combinations *= rows;
        if (combinations > lineCount_)
            continue;
        // Each reel's distinct cells over the lines, in the order first met.
        std::vector<std::vector<int32_t>> cells(static_cast<std::size_t>(reelCount_));
        std::vector<int32_t> place(static_cast<std::size_t>(combinations) * static_cast<std::size_t>(reelCount_));
        bool fits = true;
        for (int64_t l = 0; l < combinations && fits; ++l) {
            if (lineLengths_[l] != reelCount_) {
                fits = false;
                break;
            }
            for (int32_t r = 0; r < reelCount_; ++r) {
                const uint32_t c = lines_[l][r];
                if (c >= static_cast<uint32_t>(cellCount_) || cells_[c].reel != r) {
                    fits = false;
                    break;
                }
                auto& seen = cells[static_cast<std::size_t>(r)];
                const auto at = std::find(seen.begin(), seen.end(), static_cast<int32_t>(c));
                // Notes which of its reel's distinct cells the line uses; a cell met for the first
                // time gets the next position.
                place[static_cast<std::size_t>(l * reelCount_ + r)] = static_cast<int32_t>(at - seen.begin());
                if (at == seen.end())
                    seen.push_back(static_cast<int32_t>(c));
            }
        }
        if (!fits)
            continue;
        // The lines are every combination exactly when the later reels keep
        // one cell, the cell counts multiply to the lines' count and no two
        // lines are the same.
        int64_t product = 1;
        for (int32_t r = 0; r < reelCount_; ++r) {
            const auto n = static_cast<int64_t>(cells[static_cast<std::size_t>(r)].size());
            if (r > last && n != 1)
                fits = false;
            product *= n;
        }
        if (!fits || product != combinations)
            continue;
        std::vector<bool> taken(static_cast<std::size_t>(combinations), false);
        for (int64_t l = 0; l < combinations && fits; ++l) {
            // Turns a line's positions into one number, with the reel's cell count as base. Cell
            // counts 3, 3, 1 and positions 2, 1, 0 give 7. As the counts multiply to the number of
            // lines, the code always fits the table, and with no code repeated every combination
            // occurs once.
            int64_t code = 0;
            for (int32_t r = 0; r < reelCount_; ++r)
                code = code * static_cast<int64_t>(cells[static_cast<std::size_t>(r)].size()) +
                       place[static_cast<std::size_t>(l * reelCount_ + r)];
            if (taken[static_cast<std::size_t>(code)])
                fits = false;
            taken[static_cast<std::size_t>(code)] = true;
        }
        if (!fits)
            continue;
        WaysShape& shape = waysShapes_[static_cast<std::size_t>(last)];
        shape.countable = true;
        for (const auto& reelCells : cells) {
            shape.reelStart.push_back(static_cast<int32_t>(waysCells_.size()));
            waysCells_.insert(waysCells_.end(), reelCells.begin(), reelCells.end());
        }
        shape.reelStart.push_back(static_cast<int32_t>(waysCells_.size()));
        // Entry r is the number of ways to choose cells on reel r and all later ones, with 1 past
        // the last reel. Three reels of three cells give 27, 9, 3, 1.
        shape.linesFrom.assign(static_cast<std::size_t>(reelCount_) + 1, 1);
        for (int32_t r = reelCount_ - 1; r >= 0; --r)
            shape.linesFrom[static_cast<std::size_t>(r)] =
                shape.linesFrom[static_cast<std::size_t>(r) + 1] * static_cast<int64_t>(cells[static_cast<std::size_t>(r)].size());
    }
}

// The same hits and pays as the lines give, counted per reel: the lines whose
// first k cells show a list's symbols are the product of each of those reels'
// matching cells and of the other reels' cells, and a line whose run is
// exactly k pays the list's best row for k.
// The shape of the ways over reels 0..lastReel and the paying lists the
// window's lines start, or null where the lines must be compared instead.
const SlotLogic::WaysShape* SlotLogic::countableWays(int32_t lastReel, int32_t* groups, int32_t& groupCount) const
{
    groupCount = 0;
    // Counting knows only plain run groups. Multipliers make pays differ from line to line, and
    // empty runs or other row kinds can match lines whose first cell starts no list.
    if (multiplierCount_ != 0 || !emptyRunGroups_.empty() || !otherRows_.empty() || payingGroupBySymbol_.empty())
        return nullptr;
    if (!waysShapesFound_)
        findWaysShapes();
    if (lastReel < 0 || lastReel >= reelCount_ || !waysShapes_[static_cast<std::size_t>(lastReel)].countable)
        return nullptr;
    const WaysShape& shape = waysShapes_[static_cast<std::size_t>(lastReel)];
    const int32_t* start = shape.reelStart.data();
    // A first cell whose symbol more than one paying list holds would need
    // the lines' comparison.
    for (int32_t i = start[0]; i < start[1]; ++i) {
        const uint32_t s = window_[static_cast<std::size_t>(waysCells_[static_cast<std::size_t>(i)])];
        const int32_t g = s < 64 ? payingGroupBySymbol_[s] : -1;
        if (g == -2)
            return nullptr;
        // Each group is listed once however many first cells show it. A symbol leads to at most
        // one group here, so 64 places are enough.
        if (g >= 0 && std::find(groups, groups + groupCount, g) == groups + groupCount)
            groups[groupCount++] = g;
    }
    return &shape;
}

bool SlotLogic::tallyWaysByCounting(int32_t lastReel, uint32_t* hits, uint32_t* pays, uint32_t* marks,
                                    bool* marked, uint64_t* rowsHit) const
{
    int32_t groups[64];
    int32_t groupCount = 0;
    const WaysShape* found = countableWays(lastReel, groups, groupCount);
    if (found == nullptr)
        return false;
    const WaysShape& shape = *found;
    const int32_t* start = shape.reelStart.data();
    const int64_t* linesFrom = shape.linesFrom.data();
    const int32_t reels = reelCount_;
    // The marks name each list by its paying symbol as the ways report
    // numbers it, which must fit a bit, and cells by position in waysCells_.
    for (int32_t k = 0; marks != nullptr && k < groupCount; ++k) {
        const uint32_t* list = payTable_[groups[k]].symbols;
        // Marks are given up but the count goes on; the caller learns this through marked.
        if (list[0] == kSlotEnd || list[1] >= 32 || start[reels] > 64)
            marks = nullptr;
    }
    if (marked != nullptr)
        *marked = marks != nullptr;
    if (marks != nullptr)
        std::fill(marks, marks + cellCount_, 0u);

    uint64_t rows = 0; // the pay rows given hits (all where one is past 63)
    for (int32_t k = 0; k < groupCount; ++k) {
        const int32_t g = groups[k];
        const uint64_t mask = paySets_[static_cast<std::size_t>(g)].mask;
        const int32_t* best = runBest_.data() + runGroups_[static_cast<std::size_t>(g)].bestByRun;
        uint64_t shown = 0;  // the cells that show the list, by position
        // Besides counting the reel's matching cells it records them in shown, so it is called
        // once per reel, in order. The shift is masked because a shape may have more than 64
        // cells; marks are off in that case and shown goes unused.
        const auto matching = [&](int32_t r) {
            int64_t n = 0;
            for (int32_t i = start[r]; i < start[r + 1]; ++i) {
                const uint32_t s = window_[static_cast<std::size_t>(waysCells_[static_cast<std::size_t>(i)])];
                const uint64_t in = s < 64 ? (mask >> s) & 1u : 0u;
                n += static_cast<int64_t>(in);
                shown |= in << (i & 63);
            }
            return n;
        };
        // The lines whose first `run` cells show the list are the product of
        // those reels' matching cells and of every cell of the reels after;
        // the lines of a run of exactly `run` are those less the ones of the
        // next run. Each such line pays best[run] and marks that row's count
        // of cells from the left.
        uint32_t reach = 0;
        // Take three reels of three cells, 27 lines, with 1, 2 and 0 matching cells. At least 1 *
        // 9 = 9 lines have a run of 1 and 2 * 3 = 6 have a run of 2, so 3 lines run exactly 1 and
        // 6 exactly 2. The zero on the last reel ends the loop.
        int64_t prefix = matching(0);
        int64_t atLeast = prefix * linesFrom[1];
        for (int32_t run = 1; run <= reels && atLeast != 0; ++run) {
            int64_t longer = 0;
            if (run < reels) {
                prefix *= matching(run);
                longer = prefix * linesFrom[run + 1];
            }
            const int64_t lines = atLeast - longer;
            const int32_t row = run <= kMaxRun ? best[run] : best[kMaxRun];
            if (lines != 0 && row >= 0) {
                if (row < 64 && ((rows >> row) & 1u) == 0)
                    hits[row] = pays[row] = 0; // its first hits (the caller may not have zeroed it)
                // A row past 63 has no bit, so all bits are set and finishWays looks at every row.
                rows |= row < 64 ? uint64_t{1} << row : ~uint64_t{0};
                hits[row] += static_cast<uint32_t>(lines);
                pays[row] += static_cast<uint32_t>(lines) * payTable_[row].pay;
                reach = std::max(reach, payTable_[row].count);
            }
            atLeast = longer;
        }
        if (marks == nullptr)
            continue;
        const uint32_t bit = 1u << payTable_[g].symbols[1];
        // Only reels covered by the longest row that paid are marked; a matching cell further
        // right belongs to no paid run.
        for (int32_t r = 0; r < reels && static_cast<uint32_t>(r) < reach; ++r)
            for (int32_t i = start[r]; i < start[r + 1]; ++i)
                if (((shown >> i) & 1u) != 0)
                    marks[waysCells_[static_cast<std::size_t>(i)]] |= bit;
    }
    if (rowsHit != nullptr)
        *rowsHit = rows;
    return true;
}

// Gives, per window cell, a bit for each paying symbol whose ways use it. It returns false when
// the marks cannot be made, and then the caller's array is untouched, because the work is done in
// a local copy first.
bool SlotLogic::markWaysCells(int32_t lastReel, uint32_t* marks) const
{
    Scratch<uint32_t, 64> hits(static_cast<std::size_t>(payRowCount_));
    Scratch<uint32_t, 64> pays(static_cast<std::size_t>(payRowCount_));
    uint32_t counted[64];
    bool marked = false;
    if (cellCount_ > 64 || reelCount_ == 0 || symbolCount_ <= 0 ||
        !tallyWaysByCounting(lastReel, hits.data(), pays.data(), counted, &marked) || !marked)
        return false;
    std::copy(counted, counted + cellCount_, marks);
    return true;
}

// Turns line tallies into ways and pays, and fills whichever report arrays are given. Each of
// those must hold kWaysSymbols entries, since all are cleared even when there is nothing to score.
uint32_t SlotLogic::finishWays(int32_t lastReel, uint32_t bet, const uint32_t* hits, const uint32_t* pays, uint8_t* won,
                               uint32_t* ways, uint32_t* longest, uint64_t rowsHit) const
{
    const int32_t reported = std::max(0, std::min(kWaysSymbols, symbolCount_));
    if (won)
        std::fill(won, won + kWaysSymbols, uint8_t{0});
    if (ways)
        std::fill(ways, ways + kWaysSymbols, 0u);
    if (longest)
        std::fill(longest, longest + kWaysSymbols, 0u);
    if (reelCount_ == 0 || symbolCount_ <= 0)
        return 0;

    // Symbols past the report are tallied too (and dropped): the report's own arrays serve as the
    // tallies where every symbol fits them.
    const auto symbols = static_cast<std::size_t>(symbolCount_);
    // The arrays were cleared just above, so they can take the tallies directly when all three are
    // given and large enough.
    const bool direct = won != nullptr && ways != nullptr && longest != nullptr && symbolCount_ <= kWaysSymbols;
    Scratch<uint8_t, 64> flagStore(direct ? 0 : symbols);
    Scratch<uint32_t, 64> waysStore(direct ? 0 : symbols);
    Scratch<uint32_t, 64> countStore(direct ? 0 : symbols);
    uint8_t* flag = direct ? won : flagStore.data();
    uint32_t* symbolWays = direct ? ways : waysStore.data();
    uint32_t* maxCount = direct ? longest : countStore.data();
    // The ways tables list the substituting symbol first and the paying one second.
    auto payingSymbol = [&](int32_t r) -> int64_t {
        const uint32_t* list = payTable_[r].symbols;
        // A list with a single entry has the end mark second, which is above any symbol count, so
        // it is left out of the report but still pays.
        if (list[0] == kSlotEnd || list[1] >= static_cast<uint32_t>(symbolCount_))
            return -1;
        return list[1];
    };
    const bool report = won != nullptr || ways != nullptr || longest != nullptr;
    auto markRow = [&](int32_t r) {
        const int64_t s = report ? payingSymbol(r) : -1;
        if (s < 0)
            return;
        flag[static_cast<std::size_t>(s)] = 1;
        maxCount[static_cast<std::size_t>(s)] = std::max(maxCount[static_cast<std::size_t>(s)], payTable_[r].count);
    };

    // Each short run repeats over the free reels to its right. The divisors
    // are those of five reels of three rows.
    auto divisorOf = [lastReel](uint32_t rowCount) -> uint32_t {
        // With 243 lines, a run of 3 leaves two free reels and so appears on 9 lines per way. Hits
        // of 18 at a pay of 10 tally 180, which comes out as 2 ways and a pay of 20.
        if (rowCount == 3 && lastReel == 4)
            return 9;
        if ((rowCount == 3 && lastReel == 3) || (rowCount == 4 && lastReel == 4))
            return 3;
        return 1;
    };
    // A symbol pays only its longest run: the shorter rows of the same list
    // that follow a row with ways are dropped (and only marked).
    uint32_t total = 0;
    // rowsHit holds every row with hits (all bits: look at each row).
    const bool everyRow = rowsHit == ~uint64_t{0} || payRowCount_ > 64;
    for (int32_t r = 0; r < payRowCount_; ++r) {
        if (!everyRow) {
            const uint64_t ahead = r < 64 ? rowsHit >> r : 0;
            if (ahead == 0)
                break;
            // Jumps to the next row with hits. With bits 3 and 5 set, r goes from 0 to 3, and
            // after the loop's step from 4 to 5.
            r += std::countr_zero(ahead);
        }
        if (hits[r] == 0)
            continue;
        markRow(r);
        const uint32_t divisor = divisorOf(payTable_[r].count);
        const uint32_t count = hits[r] / divisor;
        const int64_t s = report ? payingSymbol(r) : -1;
        if (s >= 0)
            symbolWays[static_cast<std::size_t>(s)] = count;
        if (count != 0)
            total += pays[r] / divisor;
        // This relies on a list's rows standing together with the longest first. For counts 5, 4,
        // 3 with hits on the 4 row, the 3 row is marked and passed over, even if it has hits of
        // its own.
        while (r + 1 < payRowCount_ && payTable_[r + 1].symbols == payTable_[r].symbols &&
               payTable_[r + 1].count < payTable_[r].count) {
            markRow(r + 1);
            ++r;
        }
    }

    if (won && !direct)
        std::copy_n(flag, reported, won);
    if (ways && !direct)
        std::copy_n(symbolWays, reported, ways);
    if (longest && !direct)
        std::copy_n(maxCount, reported, longest);
    return total * bet;
}

// Returns 2 when b is higher, 1 for a tie and 0 when b is lower, which doubleUpFactor uses
// directly as a factor. The comparison is signed, so 0xFFFFFFFF ranks below 0.
uint32_t SlotLogic::compareCards(uint32_t a, uint32_t b)
{
    const int32_t sa = static_cast<int32_t>(a);
    const int32_t sb = static_cast<int32_t>(b);
    if (sa < sb)
        return 2;
    return sa == sb ? 1 : 0;
}

uint32_t SlotLogic::doubleUpFactor(uint32_t a, uint32_t b) const
{
    const uint32_t c = compareCards(a, b);
    for (int32_t m = 0; m < multiplierCount_; ++m)
        if (multipliers_[m].symbol == b)
            return c * multipliers_[m].factors[1];
    return c;
}

}  // namespace app
