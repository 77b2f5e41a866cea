// Ascending in-place sorts of draw-list entries by their keys: material keys and depth keys.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace jasper::scene {

namespace detail {

// Quicksort whose pivot is the larger of the first key and the first key
// that differs from it; the recursion goes into the smaller part only, so
// its depth stays logarithmic.
template <class Entry, class Key>
void quickSort(Entry* e, Key* k, std::int64_t lo, std::int64_t hi)
{
    while (lo < hi) {
        std::int64_t d = lo + 1;
        while (d <= hi && !(k[d] < k[lo]) && !(k[lo] < k[d]))
            ++d;
        if (d > hi)
            return; // every key equal
        const Key pivot = k[lo] < k[d] ? k[d] : k[lo];
        std::int64_t i = lo, j = hi;
        for (;;) {
            while (k[i] < pivot)
                ++i;
            while (!(k[j] < pivot))
                --j;
            if (i >= j)
                break;
            std::swap(e[i], e[j]);
            std::swap(k[i], k[j]);
        }
        // [lo, i - 1] holds the keys below the pivot, [i, hi] the others; both are non-empty.
        if (i - 1 - lo < hi - i) {
            quickSort(e, k, lo, i - 1);
            lo = i;
        } else {
            quickSort(e, k, i, hi);
            hi = i - 1;
        }
    }
}

} // namespace detail

template <class Entry>
void sortByKeys(Entry* entries, std::uint64_t* keys, std::uint32_t count)
{
    if (count > 1)
        detail::quickSort(entries, keys, 0, std::int64_t(count) - 1);
}

// A NaN key orders as +infinity (it would compare false both ways).
template <class Entry>
void sortByKeys(Entry* entries, float* keys, std::uint32_t count)
{
    for (std::uint32_t i = 0; i < count; ++i)
        if (std::isnan(keys[i]))
            keys[i] = std::numeric_limits<float>::infinity();
    if (count > 1)
        detail::quickSort(entries, keys, 0, std::int64_t(count) - 1);
}

} // namespace jasper::scene
