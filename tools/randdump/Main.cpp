// Prints the first N outputs of the game generator for a decimal seed, then its 18 state words.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "framework/Rand.h"

namespace {

// Prints a reproducible run of app::Rand, so its sequence can be compared with another's. Both
// arguments pass through parseDecimal before anything is generated, so a bad one gives the usage
// text on stderr, exit code 2 and nothing on stdout. The state is read after the draws and
// therefore shows the generator as N outputs left it.
bool parseDecimal(const char* text, unsigned long long max, unsigned long long& out)
{
    // strtoull itself would skip leading spaces and take a sign, so the first character has to be
    // a digit.
    if (!text || *text < '0' || *text > '9')
        return false;
    // Overflow is reported only through errno, which strtoull does not clear on success.
    errno = 0;
    char* end = nullptr;
    out = std::strtoull(text, &end, 10);
    return errno == 0 && *end == '\0' && out <= max;
}

}  // namespace

int main(int argc, char** argv)
{
    unsigned long long seed = 0, count = 10;
    if (argc < 2 || argc > 3 || !parseDecimal(argv[1], 0xFFFFFFFFull, seed) ||
        (argc == 3 && !parseDecimal(argv[2], 100000000ull, count))) {
        std::fprintf(stderr, "usage: randdump SEED [N]\n"
                             "  SEED  decimal, 0..4294967295\n"
                             "  N     outputs to print (default 10)\n"
                             "Prints N outputs in hexadecimal, one per line, then the 18 state words\n"
                             "(index first) as a stored state holds them.\n");
        return 2;
    }
    app::Rand rand(static_cast<uint32_t>(seed));
    for (unsigned long long i = 0; i < count; ++i)
        std::printf("%08x\n", static_cast<unsigned>(rand.next()));
    const uint32_t* state = rand.getState();
    for (int i = 0; i < app::Rand::kStateWords; ++i)
        std::printf("%08x\n", static_cast<unsigned>(state[i]));
    return 0;
}
