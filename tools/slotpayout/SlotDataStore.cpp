// Building, copying and checking slot data tables outside the game.
#include "SlotDataStore.h"

#include <algorithm>
#include <map>

namespace slottools {

namespace {

// Turns a slot data record, whose tables are raw pointers with end markers, into plain vectors and
// back. fromRecord walks each table up to its marker and copies it; the vectors can then be
// edited, totalled with setTotalsFromWeights and checked with validate. record puts the markers
// back in private storage and points one record at the result. Run validate before record, because
// record indexes symbolLists by the pay rows' numbers, and run record again after an edit, because
// its pointers lead into this store's own vectors.
std::vector<uint32_t> copyList(const uint32_t* list)
{
    std::vector<uint32_t> out;
    if (list)
        for (; *list != app::kSlotEnd; ++list)
            out.push_back(*list);
    return out;
}

// An empty list becomes a list holding just the marker, which copyList reads back as empty.
std::vector<uint32_t> ended(const std::vector<uint32_t>& list)
{
    std::vector<uint32_t> out = list;
    out.push_back(app::kSlotEnd);
    return out;
}

}  // namespace

// Each table must carry its end: a null pointer after reels and lines, kSlotEnd in the first field
// of stops, cells and bonus rows, null symbols after pay rows and scatter groups, symbol 0 after
// multipliers. A null table comes out empty, except that missing weight totals become a 0 per
// reel.
SlotDataStore SlotDataStore::fromRecord(const app::SlotDataRecord& rec)
{
    SlotDataStore s;
    for (int r = 0; rec.reels && rec.reels[r]; ++r) {
        std::vector<app::SlotStop> strip;
        for (const app::SlotStop* p = rec.reels[r]; p->symbol != app::kSlotEnd; ++p)
            strip.push_back(*p);
        s.reels.push_back(strip);
        s.weightTotals.push_back(rec.weightTotals ? rec.weightTotals[r] : 0);
    }
    for (int c = 0; rec.cells && static_cast<uint32_t>(rec.cells[c].reel) != app::kSlotEnd; ++c)
        s.cells.push_back(rec.cells[c]);
    for (int l = 0; rec.lines && rec.lines[l]; ++l)
        s.lines.push_back(copyList(rec.lines[l]));
    // Lists are matched by address, not content. Two rows pointing at one list get the same index,
    // while equal lists at two addresses stay separate, so the sharing survives the copy.
    std::map<const uint32_t*, uint32_t> listIndex;
    for (int r = 0; rec.payTable && rec.payTable[r].symbols; ++r) {
        const app::SlotPayRow& row = rec.payTable[r];
        auto it = listIndex.find(row.symbols);
        if (it == listIndex.end())
            it = listIndex.emplace(row.symbols, s.addSymbolList(copyList(row.symbols))).first;
        s.payRows.push_back({it->second, row.kind, row.count, row.pay});
    }
    s.scatterCells = copyList(rec.scatterCells);
    // Pay arrays carry no end marker, so the scatter cells must be copied first to give their
    // length: 9 cells mean 10 pays, for counts 0 to 9.
    const uint32_t scatterCount = static_cast<uint32_t>(s.scatterCells.size());
    for (int g = 0; rec.scatterGroups && rec.scatterGroups[g].symbols; ++g)
        s.scatterGroups.push_back({copyList(rec.scatterGroups[g].symbols),
                                   std::vector<uint32_t>(rec.scatterGroups[g].pays,
                                                         rec.scatterGroups[g].pays + scatterCount + 1)});
    // Factor arrays have no marker either; the longest line sets their length. Lines of 3 and 5
    // cells make each row 6 factors, for counts 0 to 5.
    size_t longest = 0;
    for (const auto& line : s.lines)
        longest = std::max(longest, line.size());
    for (int m = 0; rec.multipliers && rec.multipliers[m].symbol != 0; ++m)
        s.multipliers.push_back({rec.multipliers[m].symbol, std::vector<uint32_t>(rec.multipliers[m].factors,
                                                                                 rec.multipliers[m].factors + longest + 1)});
    // hasBonus keeps a missing table apart from one with no rows. Without a table, bonusValue
    // stays 0 whatever the record holds.
    if (rec.bonusTable) {
        s.hasBonus = true;
        for (const app::SlotBonusRow* b = rec.bonusTable; b->words[0] != app::kSlotEnd; ++b)
            s.bonusRows.push_back(*b);
        s.bonusValue = rec.bonusValue;
    }
    return s;
}

// Run this after editing weights, or validate reports a mismatch. The totals are 32 bits wide and
// wrap on overflow, which validate detects with its 64-bit sum.
void SlotDataStore::setTotalsFromWeights()
{
    weightTotals.assign(reels.size(), 0);
    for (size_t r = 0; r < reels.size(); ++r)
        for (const app::SlotStop& stop : reels[r])
            weightTotals[r] += stop.weight;
}

uint32_t SlotDataStore::addSymbolList(std::vector<uint32_t> list)
{
    symbolLists.push_back(std::move(list));
    // The index stays good as long as lists are appended and none is removed or reordered.
    return static_cast<uint32_t>(symbolLists.size() - 1);
}

// Stops at the first problem and returns its message. The order matters: later checks index tables
// that earlier ones have already proved large enough.
std::string SlotDataStore::validate() const
{
    if (weightTotals.size() != reels.size())
        return "one weight total per reel is needed";
    for (size_t r = 0; r < reels.size(); ++r) {
        // Summed in 64 bits so that a wrapped total cannot match: two weights of 0x80000000 add up
        // to 4294967296 here, but to 0 in the 32-bit total.
        uint64_t sum = 0;
        for (const app::SlotStop& stop : reels[r]) {
            if (stop.symbol == app::kSlotEnd)
                return "reel " + std::to_string(r) + " uses the end marker as a symbol";
            sum += stop.weight;
        }
        if (reels[r].empty())
            return "reel " + std::to_string(r) + " has no stops";
        if (sum != weightTotals[r])
            return "reel " + std::to_string(r) + ": weight total " + std::to_string(weightTotals[r]) +
                   " differs from the sum of its weights " + std::to_string(sum);
    }
    for (size_t c = 0; c < cells.size(); ++c) {
        // The sign is tested before the cast, since a negative reel would turn into a huge index.
        // It also keeps out -1, the end marker of the cell table.
        if (cells[c].reel < 0 || static_cast<size_t>(cells[c].reel) >= reels.size())
            return "window cell " + std::to_string(c) + " names no reel";
        // The window wraps once around a strip.
        const int64_t length = static_cast<int64_t>(reels[cells[c].reel].size());
        // On a 20-stop strip offsets from -20 to 20 pass and 21 fails.
        if (cells[c].rowOffset < -length || cells[c].rowOffset > length)
            return "window cell " + std::to_string(c) + " lies more than one strip away from its stop";
    }
    size_t longest = 0;
    for (size_t l = 0; l < lines.size(); ++l) {
        longest = std::max(longest, lines[l].size());
        for (uint32_t c : lines[l])
            if (c >= cells.size())
                return "line " + std::to_string(l) + " names a cell outside the window";
    }
    for (const auto& list : symbolLists)
        if (std::find(list.begin(), list.end(), app::kSlotEnd) != list.end())
            return "a symbol list uses the end marker as a symbol";
    for (size_t r = 0; r < payRows.size(); ++r)
        if (payRows[r].list >= symbolLists.size())
            return "pay row " + std::to_string(r) + " names no symbol list";
    for (uint32_t c : scatterCells)
        if (c >= cells.size())
            return "a scatter cell lies outside the window";
    for (size_t g = 0; g < scatterGroups.size(); ++g) {
        // Extra pays are accepted, but fewer would let a full count read past the array, as no
        // length travels with it.
        if (scatterGroups[g].pays.size() < scatterCells.size() + 1)
            return "scatter group " + std::to_string(g) + " needs a pay for every count";
        if (std::find(scatterGroups[g].symbols.begin(), scatterGroups[g].symbols.end(), app::kSlotEnd) !=
            scatterGroups[g].symbols.end())
            return "scatter group " + std::to_string(g) + " uses the end marker as a symbol";
    }
    for (size_t m = 0; m < multipliers.size(); ++m) {
        if (multipliers[m].symbol == 0)
            return "multiplier " + std::to_string(m) + " uses symbol 0, which ends the table";
        if (multipliers[m].factors.size() < longest + 1)
            return "multiplier " + std::to_string(m) + " needs a factor for every count";
    }
    for (const app::SlotBonusRow& b : bonusRows)
        if (b.words[0] == app::kSlotEnd)
            return "a bonus row starts with the end marker";
    return {};
}

// Rebuilds all private storage on each call and returns the same member, so an earlier reference
// shows the new contents.
const app::SlotDataRecord& SlotDataStore::record()
{
    stripStorage_.clear();
    reelPtrs_.clear();
    for (const auto& strip : reels) {
        stripStorage_.push_back(strip);
        stripStorage_.back().push_back({app::kSlotEnd, 0});
    }
    // Pointers are gathered in a second pass, after the storage has stopped growing.
    for (const auto& strip : stripStorage_)
        reelPtrs_.push_back(strip.data());
    reelPtrs_.push_back(nullptr);

    cellStorage_ = cells;
    cellStorage_.push_back({-1, 0});

    lineStorage_.clear();
    linePtrs_.clear();
    for (const auto& line : lines)
        lineStorage_.push_back(ended(line));
    for (const auto& line : lineStorage_)
        linePtrs_.push_back(line.data());
    linePtrs_.push_back(nullptr);

    listStorage_.clear();
    for (const auto& list : symbolLists)
        listStorage_.push_back(ended(list));
    payStorage_.clear();
    // Rows with the same list index receive the same address, which is what fromRecord uses to
    // recognise sharing.
    for (const Row& row : payRows)
        payStorage_.push_back({listStorage_[row.list].data(), row.kind, row.count, row.pay});
    payStorage_.push_back({nullptr, 0, 0, 0});

    scatterStorage_ = ended(scatterCells);
    groupListStorage_.clear();
    for (const auto& g : scatterGroups)
        groupListStorage_.push_back(ended(g.symbols));
    groupStorage_.clear();
    for (size_t g = 0; g < scatterGroups.size(); ++g)
        groupStorage_.push_back({groupListStorage_[g].data(), scatterGroups[g].pays.data()});
    groupStorage_.push_back({nullptr, nullptr});

    multiplierStorage_.clear();
    for (const auto& m : multipliers)
        multiplierStorage_.push_back({m.symbol, m.factors.data()});
    multiplierStorage_.push_back({0, nullptr});

    bonusStorage_ = bonusRows;
    bonusStorage_.push_back({{app::kSlotEnd, 0, 0}});

    record_ = app::SlotDataRecord{};
    record_.reels = reelPtrs_.data();
    record_.weightTotals = weightTotals.data();
    record_.cells = cellStorage_.data();
    record_.lines = linePtrs_.data();
    record_.payTable = payStorage_.data();
    record_.scatterCells = scatterStorage_.data();
    record_.scatterGroups = groupStorage_.data();
    record_.multipliers = multiplierStorage_.data();
    // Null tells the reader there is no bonus, whereas an empty table would still hold its end
    // row.
    record_.bonusTable = hasBonus ? bonusStorage_.data() : nullptr;
    record_.bonusValue = bonusValue;
    return record_;
}

}  // namespace slottools
