// regentsim: plays N Regent bets through the real core and prints the measured payout with its standard error.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "RegentSim.h"

namespace {

// Turns command-line flags into regentsim::Options, hands them to regentsim::run and prints one
// summary line per run. Flags may come in any order, and bad input ends the program through
// usage() with exit code 2 before any bet is played. With --all the same options are run once for
// each payout setting.
void usage()
{
    std::fprintf(stderr,
                 "usage: regentsim [--bets N] [--seed S] [--payout 0..8 | --all] [--bet CREDITS]\n"
                 "Plays N bets (a first game and its REGAL streak each) on the game's own path\n"
                 "(the steered deal, the exchange, the joker, the streak) with seat 0 played by\n"
                 "the computer strategy, and prints the measured payout with its standard error.\n");
}

// Succeeds only if the whole text is a number that fits 32 bits. Empty text needs its own test,
// because strtoul then stops at the terminator and *end looks like a clean finish. On failure out
// keeps its old value.
bool number(const char* text, uint32_t& out)
{
    char* end = nullptr;
    const unsigned long v = std::strtoul(text, &end, 10);
    if (!text[0] || *end || v > 0xFFFFFFFFul)
        return false;
    out = static_cast<uint32_t>(v);
    return true;
}

void print(const regentsim::Options& o, const regentsim::Result& r)
{
    std::printf("setting %u (%.0f%%): %llu bets, %llu games, payout %.2f%% +- %.2f%%, streaks %llu, joker games %llu\n",
                o.payout, r.targetPercent, static_cast<unsigned long long>(r.bets),
                static_cast<unsigned long long>(r.games), r.payout, r.standardError,
                static_cast<unsigned long long>(r.streaks), static_cast<unsigned long long>(r.jokerGames));
}

} // namespace

int main(int argc, char** argv)
{
    regentsim::Options o;
    bool all = false;
    for (int i = 1; i < argc; ++i) {
        // A flag that needs a value but stands last matches no branch below and ends in usage().
        const bool hasValue = i + 1 < argc;
        if (!std::strcmp(argv[i], "--all")) {
            all = true;
        } else if (hasValue && !std::strcmp(argv[i], "--bets")) {
            if (!number(argv[++i], o.bets))
                return usage(), 2;
        } else if (hasValue && !std::strcmp(argv[i], "--seed")) {
            if (!number(argv[++i], o.seed))
                return usage(), 2;
        } else if (hasValue && !std::strcmp(argv[i], "--payout")) {
            if (!number(argv[++i], o.payout) || o.payout > 8)
                return usage(), 2;
        } else if (hasValue && !std::strcmp(argv[i], "--bet")) {
            if (!number(argv[++i], o.bet) || o.bet < 5 || o.bet > 100)
                return usage(), 2;
        } else {
            return usage(), 2;
        }
    }
    if (!all) {
        print(o, regentsim::run(o));
        return 0;
    }
    // Overwrites any --payout given. The seed stays the same, so the nine runs differ only in the
    // setting.
    for (uint32_t c = 0; c < 9; ++c) {
        o.payout = c;
        print(o, regentsim::run(o));
    }
    return 0;
}
