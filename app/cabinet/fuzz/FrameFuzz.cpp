// Fuzz target: board reply bytes as they come off the line, judged complete and un-stuffed as the boards' links do.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "cabinet/BoardFrame_c.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    // The first byte is where the length sits (the I/O board's 2, the panel board's 3);
    // the rest is the receive buffer, copied to its exact size so reads past it are caught.
    const std::size_t lengthAt = 2 + (data[0] & 1);
    const std::size_t overhead = lengthAt + 1;
    std::vector<std::uint8_t> raw(data + 1, data + size);
    if (raw.size() <= lengthAt || raw.size() > app::board::kBufferSize)
        return 0;
    const std::size_t wanted = std::size_t(raw[lengthAt]) + overhead;
    if (!app::board::holdsFrame(raw.data(), raw.size(), wanted))
        return 0;
    std::vector<std::uint8_t> decoded(wanted);
    const std::size_t n = app::board::unescape(raw.data(), raw.size(), decoded.data(), wanted);
    // A complete frame decodes to the length it promised.
    if (n != wanted)
        std::abort();
    // Stuffing what was decoded and decoding it again gives it back.
    std::vector<std::uint8_t> again(2 * n), back(n);
    const std::size_t m = app::board::escape(decoded.data(), n, again.data(), again.size());
    if (m == 0 || app::board::unescape(again.data(), m, back.data(), n) != n || back != decoded)
        std::abort();
    (void)app::board::checksum(decoded.data(), n);
    return 0;
}
