// An owning, editable copy of every table of a slot data record, for tools, fixtures and benchmarks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/SlotDataRecord.h"

namespace slottools {

struct ScatterGroupTable {
    std::vector<uint32_t> symbols;
    std::vector<uint32_t> pays;  // by count, 0..scatter cell count
};

struct MultiplierTable {
    uint32_t symbol = 0;
    std::vector<uint32_t> factors;  // by count, 0..longest line
};

// The tables without end markers; record() lays them out as the engine reads
// them. Pay rows sharing one `symbolList` index refer to the same list, as
// the all-ways tables need.
class SlotDataStore {
public:
    std::vector<std::vector<app::SlotStop>> reels;  // without the end pair
    std::vector<uint32_t> weightTotals;
    std::vector<app::SlotCell> cells;
    std::vector<std::vector<uint32_t>> lines;
    std::vector<std::vector<uint32_t>> symbolLists;  // shared by pay rows
    struct Row {
        uint32_t list;  // index into symbolLists
        uint32_t kind, count, pay;
    };
    std::vector<Row> payRows;
    std::vector<uint32_t> scatterCells;
    std::vector<ScatterGroupTable> scatterGroups;
    std::vector<MultiplierTable> multipliers;
    bool hasBonus = false;
    std::vector<app::SlotBonusRow> bonusRows;
    uint32_t bonusValue = 0;

    // Copies every table of a loaded record (one that carries its end markers).
    static SlotDataStore fromRecord(const app::SlotDataRecord& record);

    void setTotalsFromWeights();
    uint32_t addSymbolList(std::vector<uint32_t> list);

    // Checks what the engine relies on but does not check itself; returns an
    // empty string when the tables are sound.
    std::string validate() const;

    // The record over this store's tables; valid until the store changes.
    const app::SlotDataRecord& record();

private:
    std::vector<std::vector<app::SlotStop>> stripStorage_;
    std::vector<const app::SlotStop*> reelPtrs_;
    std::vector<app::SlotCell> cellStorage_;
    std::vector<std::vector<uint32_t>> lineStorage_;
    std::vector<const uint32_t*> linePtrs_;
    std::vector<std::vector<uint32_t>> listStorage_;
    std::vector<app::SlotPayRow> payStorage_;
    std::vector<uint32_t> scatterStorage_;
    std::vector<std::vector<uint32_t>> groupListStorage_;
    std::vector<app::SlotScatterGroup> groupStorage_;
    std::vector<app::SlotMultiplier> multiplierStorage_;
    std::vector<app::SlotBonusRow> bonusStorage_;
    app::SlotDataRecord record_;
};

}  // namespace slottools
