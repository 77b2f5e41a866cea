// Writes the game generator's raw output words (little-endian) to stdout for statistical batteries.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "framework/Rand.h"

// Packs 1024 generator words into a 4096-byte buffer and writes it to stdout until a write falls
// short. The optional argument is a decimal seed.
int main(int argc, char** argv)
{
    unsigned long long seed = 5489;
    // The comma operator stores the parsed seed before errno and the 32-bit limit are tested.
    if (argc > 2 || (argc == 2 && ((seed = std::strtoull(argv[1], nullptr, 10)), errno != 0 || seed > 0xFFFFFFFFull))) {
        std::fprintf(stderr, "usage: rand_stream [SEED]\n");
        return 2;
    }
    app::Rand rand(static_cast<uint32_t>(seed));
    uint8_t buffer[4096];
    for (;;) {
        for (size_t i = 0; i < sizeof buffer; i += 4) {
            const uint32_t v = rand.next();
            // Shifting fixes the byte order on any host: 0x11223344 leaves as 44 33 22 11.
            buffer[i] = static_cast<uint8_t>(v);
            buffer[i + 1] = static_cast<uint8_t>(v >> 8);
            buffer[i + 2] = static_cast<uint8_t>(v >> 16);
            buffer[i + 3] = static_cast<uint8_t>(v >> 24);
        }
        if (std::fwrite(buffer, 1, sizeof buffer, stdout) != sizeof buffer)
            return 0;  // the reader closed the pipe
    }
}
