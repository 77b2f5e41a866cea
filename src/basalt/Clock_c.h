// Counter-to-microsecond conversion of the base layer's clock (private).
#pragma once

#include <cstdint>

namespace ore::detail {

// count × 1,000,000 / frequency without the 64-bit overflow of the plain
// product (at 1 GHz that product would wrap after about five hours).
inline std::uint64_t ticksToMicroseconds(std::uint64_t count, std::uint64_t frequency)
{
    if (frequency == 0)
        return 0;
    const unsigned __int128 product = static_cast<unsigned __int128>(count) * 1000000u;
    return static_cast<std::uint64_t>(product / frequency);
}

} // namespace ore::detail
