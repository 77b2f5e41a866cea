// The scan converters' sort that always finishes: radix exchange on the records' line-then-position key.
#pragma once

#include "glyphs/fit/FitArray.h"
#include "glyphs/fit/ScanRecords.h"

#include <cstdint>

namespace garnet::fit {

// Sorts count records from first by key, in place, only ever exchanging two
// records. Each pass halves a key span, so a range is done after at most 32
// halvings and the pending ranges never outgrow the stacks; a range whose
// keys are all equal goes to the converter's finishRange.
template <class Record, class KeyOf>
void radixExchangeSort(ScanConverter& converter, FitArray& records, std::int32_t first, std::int32_t count, KeyOf keyOf)
{
    if (count < 2)
        return;
    auto* r = static_cast<Record*>(records.at(first));
    std::uint32_t min = 0xFFFFFFFF, max = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        const std::uint32_t k = keyOf(r[i]);
        min = k < min ? k : min;
        max = k > max ? k : max;
    }
    // Whole lines: the span still holds every key of its lines.
    min &= 0xFFFF0000u;
    max |= 0x0000FFFFu;
    constexpr int kStack = 50;
    std::int32_t ranges[kStack][2];
    std::uint32_t spans[kStack][2];
    int pending = 0;
    std::int32_t lo = 0, hi = count - 1;
    for (;;) {
        const std::uint32_t mid = std::uint32_t((std::uint64_t(min) + max + 1) >> 1);
        std::int32_t i = lo, j = hi;
        for (;;) {
            while (i <= hi && keyOf(r[i]) < mid)
                ++i;
            while (j >= lo && keyOf(r[j]) >= mid)
                --j;
            if (j < i)
                break;
            swapRecords(r[i], r[j]);
            ++i;
            --j;
        }
        if (hi - i >= 1) {
            if (mid == max) {
                converter.finishRange(records, first + i, first + hi);
            } else {
                ranges[pending][0] = i;
                ranges[pending][1] = hi;
                spans[pending][0] = mid;
                spans[pending][1] = max;
                ++pending;
            }
        }
        if (i - 1 - lo >= 1) {
            if (min == mid - 1) {
                converter.finishRange(records, first + lo, first + i - 1);
            } else {
                hi = i - 1;
                max = mid - 1;
                continue;
            }
        }
        if (pending == 0)
            return;
        --pending;
        lo = ranges[pending][0];
        hi = ranges[pending][1];
        min = spans[pending][0];
        max = spans[pending][1];
    }
}

} // namespace garnet::fit
