// The reel engine of every slot game: weighted stops, the window, line, scatter and all-ways scoring.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/SlotDataRecord.h"

namespace app {

class Random;

// Knows nothing of any title: a title describes its machine in a
// SlotDataRecord, loads it, and reads per-line and per-group results that it
// multiplies by its bet. Wins are unsigned 32-bit and wrap like the meters'
// arithmetic of the original cabinet.
class SlotLogic {
public:
    static constexpr int32_t kDefaultSymbolCount = 12;
    static constexpr int32_t kWaysSymbols = 12;  // entries of the detailed ways report

    explicit SlotLogic(int32_t symbolCount = kDefaultSymbolCount);
    virtual ~SlotLogic();
    SlotLogic(const SlotLogic&) = delete;
    SlotLogic& operator=(const SlotLogic&) = delete;

    // Loads every table, sets every stop to 0, scores that window and returns
    // the scatter result. A null bonus table keeps the previous bonus fields.
    uint32_t setSlotData(const SlotDataRecord& record);
    void setReels(const SlotStop* const* reels, const uint32_t* weightTotals);
    void setWindowCells(const SlotCell* cells);
    void setLines(const uint32_t* const* lines);
    void setPayTable(const SlotPayRow* rows);
    void setScatterCells(const uint32_t* cells);
    void setScatterGroups(const SlotScatterGroup* groups);
    void setMultipliers(const SlotMultiplier* rows);
    void setBonusTable(const SlotBonusRow* rows, uint32_t value, const void* pool);
    void setSymbolCount(int32_t n) { symbolCount_ = n; }

    // One draw per reel in reel order, or the forced stops without drawing.
    void spin(Random& random);
    void updateWindow();
    // Score the current window; both return the sum of their wins at bet 1.
    virtual uint32_t evaluateLines();
    virtual uint32_t evaluateScatters();

    uint32_t lineWin(int32_t line, uint32_t bet) const { return lineWins_[line] * bet; }
    uint32_t lineWinsUpTo(int32_t n, uint32_t bet) const;  // lines 0..n inclusive
    uint32_t totalLineWin(uint32_t bet) const;
    int32_t lineWinRow(int32_t line) const { return lineWinRows_[line]; }
    uint32_t scatterWin(int32_t group, uint32_t bet) const { return scatterWins_[group] * bet; }
    uint32_t totalScatterWin(uint32_t bet) const;
    uint32_t firstScatterWin(uint32_t bet) const;
    int32_t scatterCount(int32_t group) const { return scatterCounts_[group]; }
    uint32_t payRowValue(int32_t row) const;
    uint32_t scatterPay(int32_t group, int32_t count) const;

    uint32_t cellSymbol(int32_t cell) const { return window_[cell]; }
    int32_t countSymbol(uint32_t symbol) const;
    int32_t countSymbolOnReel(int32_t reel, uint32_t symbol) const;
    uint32_t forcedCellSymbol(int32_t cell) const;
    uint32_t cellSymbolAtOffset(int32_t cell, int32_t d) const;
    int32_t findStopForSymbol(int32_t cell, uint32_t symbol, int32_t start) const;

    int32_t getStop(int32_t reel) const { return stops_[reel]; }
    void setStop(int32_t reel, int32_t pos) { stops_[reel] = pos; }
    bool isStopForced() const { return stopForced_ != 0; }
    void setStopForced(bool on) { stopForced_ = on ? 1 : 0; }
    void setForcedStop(int32_t reel, int32_t pos) { forcedStops_[reel] = pos; }
    int32_t forcedStop(int32_t reel) const { return forcedStops_[reel]; }

    // One flag byte per window cell: the paying cells of a line that paid.
    void markLineCells(int32_t line, uint8_t* flags) const;
    // One flag byte per scatter cell: 1 where the cell shows a symbol of the group.
    void markScatterGroupCells(int32_t group, uint8_t* flags) const;

    // All-ways total over the combinations of rows of reels 0..lastReel: the
    // ways are counted per reel from the window where the lines are the
    // combinations of the reels' cells and no line can pay two lists; else
    // the lines scored beforehand by evaluateLines are summed.
    uint32_t evaluateWays(int32_t lastReel, uint32_t bet) const;
    // Also reports, for the first kWaysSymbols symbols, whether it won, its
    // ways and its longest paying count.
    uint32_t evaluateWays(int32_t lastReel, uint32_t bet, uint8_t* won, uint32_t* ways,
                          uint32_t* longest) const;
    // Whether evaluateWays over reels 0..lastReel, on the current window, sums
    // the lines scored by evaluateLines (which must then be scored first)
    // rather than counting per reel.
    bool waysReadLines(int32_t lastReel) const;
    // The same totals always from the lines scored by evaluateLines.
    uint32_t evaluateWaysFromLines(int32_t lastReel, uint32_t bet, uint8_t* won, uint32_t* ways,
                                   uint32_t* longest) const;

    // The cells the paying ways cross, from the per-reel runs the ways count
    // uses: per window cell a bit for each paying symbol (numbered as the
    // ways report numbers them) one of whose paying ways takes that cell, the
    // same cells that markLineCells gives over the paying lines. False, and
    // marks untouched, where the ways are not counted per reel: the lines
    // scored by evaluateLines then give the marks.
    bool markWaysCells(int32_t lastReel, uint32_t* marks) const;
    // evaluateWays and the marks in one pass: marked says whether marks were
    // counted (else they are untouched and the lines give them).
    uint32_t evaluateWays(int32_t lastReel, uint32_t bet, uint8_t* won, uint32_t* ways, uint32_t* longest,
                          uint32_t* marks, bool& marked) const;

    // Double-up: 2 when a < b (player wins), 1 when equal, 0 when a > b.
    static uint32_t compareCards(uint32_t a, uint32_t b);
    uint32_t doubleUpFactor(uint32_t a, uint32_t b) const;

    // Read-only views of the loaded machine.
    int32_t reelCount() const { return reelCount_; }
    int32_t reelLength(int32_t reel) const { return stripLengths_[reel]; }
    const SlotStop* strip(int32_t reel) const { return strips_[reel].data(); }
    uint32_t weightTotal(int32_t reel) const { return weightTotals_[reel]; }
    int32_t cellCount() const { return cellCount_; }
    const SlotCell& cell(int32_t c) const { return cells_[c]; }
    int32_t lineCount() const { return lineCount_; }
    const uint32_t* line(int32_t l) const { return lines_[l]; }
    int32_t payRowCount() const { return payRowCount_; }
    const SlotPayRow& payRow(int32_t r) const { return payTable_[r]; }
    int32_t scatterCellCount() const { return scatterCellCount_; }
    int32_t scatterGroupCount() const { return groupCount_; }
    int32_t multiplierCount() const { return multiplierCount_; }
    int32_t symbolCount() const { return symbolCount_; }
    const SlotBonusRow* bonusTable() const { return bonusTable_; }
    uint32_t bonusValue() const { return bonusValue_; }
    const void* bonusPool() const { return bonusPool_; }

private:
    // Symbol-set membership: a bit mask for symbols below 64, else a list scan.
    struct SymbolSet {
        const uint32_t* list = nullptr;
        uint64_t mask = 0;
        bool maskOnly = true;  // every listed symbol is below 64
        bool contains(uint32_t s) const;
    };

    uint32_t symbolAt(int32_t reel, int32_t pos) const;
    int64_t waysCombinations(int32_t lastReel) const;
    void tallyWaysFromLines(int32_t lastReel, uint32_t* hits, uint32_t* pays) const;
    // rowsHit: bit r for each pay row r given hits (all bits where a row past 63 is).
    bool tallyWaysByCounting(int32_t lastReel, uint32_t* hits, uint32_t* pays, uint32_t* marks = nullptr,
                             bool* marked = nullptr, uint64_t* rowsHit = nullptr) const;
    struct WaysShape;
    const WaysShape* countableWays(int32_t lastReel, int32_t* groups, int32_t& groupCount) const;
    uint32_t finishWays(int32_t lastReel, uint32_t bet, const uint32_t* hits, const uint32_t* pays, uint8_t* won,
                        uint32_t* ways, uint32_t* longest, uint64_t rowsHit = ~uint64_t{0}) const; // rows to read
    void findWaysShapes() const;
    uint32_t lineMultiplier(const uint32_t* lineSymbols, int32_t n) const;
    bool rowMatches(int32_t row, const uint32_t* lineSymbols, int32_t lineLength, int32_t& n) const;
    void checkLines();
    uint32_t evaluateRunLines();

    int32_t reelCount_ = 0;
    std::vector<std::vector<SlotStop>> strips_;  // each with its end pair
    std::vector<uint32_t> weightTotals_;
    std::vector<int32_t> stripLengths_;
    std::vector<int32_t> stops_;

    const SlotCell* cells_ = nullptr;
    int32_t cellCount_ = 0;
    std::vector<uint32_t> window_;

    const uint32_t* const* lines_ = nullptr;
    int32_t lineCount_ = 0;
    std::vector<int32_t> lineLengths_;
    std::vector<uint32_t> lineWins_;
    std::vector<uint32_t> lineScratch_;  // the symbols of the line being scored
    // The lines of 1 to 64 cells, all inside the window, whose runs are found on
    // the window in place: their cells one after another, checked once when
    // the lines or the cells are set. The other lines are scored one by one.
    struct WindowLine {
        int32_t line;
        int32_t length;
        int32_t firstCell;  // offset into windowLineCells_
    };
    std::vector<WindowLine> windowLines_;
    std::vector<uint32_t> windowLineCells_;
    std::vector<uint8_t> lineInWindow_;  // per line
    std::vector<int32_t> lineWinRows_;

    const SlotPayRow* payTable_ = nullptr;
    int32_t payRowCount_ = 0;
    std::vector<SymbolSet> paySets_;
    // For the first row of a run of from-the-left rows sharing one list: the
    // row after the run and the run's smallest count; end is 0 elsewhere.
    struct RunGroup {
        int32_t end = 0;
        uint32_t minCount = 0;
        int32_t bestByRun = -1;  // offset into runBest_ of a paying run start
    };
    std::vector<RunGroup> runGroups_;
    // Per paying run start and run length 0..kMaxRun: the row a line of exactly
    // that run pays (the best value, the earliest row among equals), or -1.
    static constexpr int32_t kMaxRun = 64;
    std::vector<int32_t> runBest_;
    std::vector<int32_t> groupsBySymbol_;  // 65 offsets into groupList_, by first symbol
    std::vector<int32_t> groupList_;       // run starts whose list holds that symbol
    std::vector<int32_t> emptyRunGroups_;  // run starts with a count of 0
    std::vector<int32_t> otherRows_;       // rows scored one by one
    std::vector<int32_t> runStartRows_;    // setPayTable's scratch: the run starts with a count
    // By first symbol below 64: every symbol some list of its run starts holds;
    // a line's run of any of them ends at the first cell outside it.
    struct FirstSymbol {
        uint64_t reach = 0;
        int32_t begin = 0, end = 0;  // its run starts in runStarts_
        bool single = false;         // one start, whose list is the reach
    };
    std::vector<FirstSymbol> firstSymbols_;
    // groupList_'s run starts with a paying row, as the in-place scoring reads
    // them, and per start and run length its best row with that row's pay.
    struct RunStart {
        uint64_t mask = 0;
        int32_t best = 0;  // offset into runPays_
        uint32_t minCount = 0;
    };
    struct RunPay {
        int32_t row = -1;
        uint32_t pay = 0;
    };
    std::vector<RunStart> runStarts_;
    std::vector<RunPay> runPays_;
    // By symbol below 64: the one run start with a paying row whose list holds
    // it, -1 for none, -2 for several (a line starting there is not counted).
    std::vector<int32_t> payingGroupBySymbol_;

    // Per last reel of the ways: whether the first rows^(lastReel + 1) lines are
    // every combination of the cells of reels 0..lastReel, one per reel in
    // reel order, the later reels each on one cell; and those cells by reel
    // (offsets into waysCells_, reelCount_ + 1 per shape).
    struct WaysShape {
        bool countable = false;
        std::vector<int32_t> reelStart;
        std::vector<int64_t> linesFrom;  // per reel r: the product of the cell counts of reels r.. (one past: 1)
    };
    mutable std::vector<WaysShape> waysShapes_;
    mutable std::vector<int32_t> waysCells_;
    mutable bool waysShapesFound_ = false;

    const uint32_t* scatterCells_ = nullptr;
    int32_t scatterCellCount_ = 0;
    const SlotScatterGroup* scatterGroups_ = nullptr;
    int32_t groupCount_ = 0;
    std::vector<SymbolSet> groupSets_;
    std::vector<uint32_t> scatterWins_;
    std::vector<int32_t> scatterCounts_;

    const SlotMultiplier* multipliers_ = nullptr;
    int32_t multiplierCount_ = 0;

    const SlotBonusRow* bonusTable_ = nullptr;
    uint32_t bonusValue_ = 0;
    const void* bonusPool_ = nullptr;

    uint8_t stopForced_ = 0;
    std::vector<int32_t> forcedStops_;
    int32_t symbolCount_;
};

}  // namespace app
