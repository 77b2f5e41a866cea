// The 8-byte records the scan converters produce, their sort key and the converters' common head.
#pragma once

#include <cstdint>
#include <utility>

namespace garnet::fit {

class FitArray;

// The common head of both scan converters: the record array of 8-byte
// records that the render fills and the sort and sweep read. The array
// belongs to the engine and keeps its storage for the next glyph.
class ScanConverter {
public:
    // initScanConverter: only the array is stored.
    explicit ScanConverter(FitArray& records) : records_(records) {}

    // The converter owns nothing: the array is the engine's.
    void destroy() {}
    // A range of records with equal keys, handed over by radixExchangeSort:
    // it needs no more ordering.
    void finishRange(FitArray&, std::int32_t, std::int32_t) {}

protected:
    FitArray& records_;
};

// The one way the sorts move records: exchanged in place.
template <class Record> void swapRecords(Record& a, Record& b) { std::swap(a, b); }

// A crossing of a row centre line (position x, line the row; flags bit 15)
// or of a column centre line (position y, line the column).
struct CrossingRecord {
    std::int16_t position; // whole pixels
    std::int16_t line;
    std::uint8_t fraction; // 1/64 pixel
    std::int8_t direction; // +1 or -1
    std::uint16_t flags;   // bit 15 row crossing, bit 0 dropout pair
};
static_assert(sizeof(CrossingRecord) == 8);

// Contribution of edge pieces to one pixel cell: signed cover (1/64 pixel)
// and area (1/4096 pixel², left-edge distances).
struct CellRecord {
    std::int16_t x;
    std::int16_t y;
    std::int16_t cover;
    std::int16_t area;
};
static_assert(sizeof(CellRecord) == 8);

constexpr std::uint16_t kRowCrossing = 0x8000;
constexpr std::uint16_t kDropoutPair = 0x0001;

// Line first, position second, negative positions included.
inline std::uint32_t recordKey(std::int16_t line, std::int16_t position)
{
    return std::uint32_t(std::uint16_t(line + 32768)) << 16 | std::uint16_t(position + 32768);
}

} // namespace garnet::fit
