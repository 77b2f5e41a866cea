// Percentiles of the measured frame periods (nearest-rank).
#include "FramePeriods.h"

#include <algorithm>

namespace zircon_demo {

std::uint32_t FramePeriods::percentile(std::uint32_t p) const
{
    if (_periods.empty())
        return 0;
    std::vector<std::uint32_t> sorted = _periods;
    std::sort(sorted.begin(), sorted.end());
    // Rounded up to a 1-based rank: 5 samples at p = 50 give (250 + 99) / 100 = 3, the third
    // smallest; p = 0 gives rank 0.
    const std::size_t rank = (std::size_t(std::min<std::uint32_t>(p, 100)) * sorted.size() + 99) / 100;
    return sorted[rank == 0 ? 0 : rank - 1];
}

} // namespace zircon_demo
