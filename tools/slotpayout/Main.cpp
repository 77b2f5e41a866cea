// slotpayout: exact payout ratio of a slot data file by full enumeration, beside a random-spin estimate.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "Payout.h"
#include "SampleRecords.h"
#include "SlotDataFile.h"
#include "TitlePayout.h"
#include "framework/Random.h"
#include "framework/SimulationLogic.h"
#include "framework/SlotData100Bonus.h"
#include "framework/SlotLogic.h"

namespace {

// Runs one of three commands: writes a built-in sample record, lists a title's payout figures, or
// measures a slot data file. Measuring loads the file into a store, gives its record to a
// SlotLogic engine, and passes that one engine first to the exact enumeration and then to the
// random spins. The store has to stay alive while the engine works on its record. Exit code 2
// stands for bad arguments and 1 for a file that cannot be read or written; usage() returns 2 so
// that callers can return it directly.
int usage()
{
    std::fprintf(stderr,
                 "usage: slotpayout FILE [--spins N] [--seed S] [--ways LASTREEL] [--cost C] [--no-exact]\n"
                 "       slotpayout --write-sample NAME FILE\n"
                 "       slotpayout --title zephyr|mosaicdepico|nocturne [--csv]\n"
                 "  FILE      a slot data file (little-endian words, see SlotDataFile.h)\n"
                 "  --spins   random spins for the estimate (default 1000000, 0 for none)\n"
                 "  --seed    generator seed of the estimate (default: the clock)\n"
                 "  --ways    score all ways over reels 0..LASTREEL instead of lines\n"
                 "  --cost    bet units per round (default: the line count; 1 with --ways)\n"
                 "  NAME      small, lines20, ways243, bonus0 .. bonus9\n"
                 "  --title   the exact payout of every payout setting of a title, in percent\n");
    return 2;
}

bool parseNumber(const char* text, unsigned long long max, unsigned long long& out)
{
    // Also catches the null that main passes when a flag has no value after it. Signs and leading
    // spaces, which strtoull would accept, are refused here.
    if (!text || *text < '0' || *text > '9')
        return false;
    errno = 0;
    char* end = nullptr;
    // out is written even when the number is refused: "70" against a maximum of 63 stores 70 and
    // returns false, so callers must go by the result.
    out = std::strtoull(text, &end, 10);
    return errno == 0 && *end == '\0' && out <= max;
}

int writeSample(const std::string& name, const std::string& path)
{
    slottools::SlotDataStore store;
    if (name == "small") {
        store = slottools::sampleSmall();
    } else if (name == "lines20") {
        // 16 stops on five reels make 16^5 = 1048576 combinations for the exact pass; the 12 stops
        // of ways243 make 248832.
        store = slottools::sampleLines(16);
    } else if (name == "ways243") {
        // Exactly one digit may follow, so "bonus7" asks for record 7 and "bonus10" is unknown.
        store = slottools::sampleWays(12);
    } else if (name.size() == 6 && name.compare(0, 5, "bonus") == 0 && name[5] >= '0' && name[5] <= '9') {
        app::SlotDataRecord record;
        app::SlotData100Bonus().getRecord(record, static_cast<uint32_t>(name[5] - '0'));
        store = slottools::SlotDataStore::fromRecord(record);
    } else {
        std::fprintf(stderr, "slotpayout: unknown sample %s\n", name.c_str());
        return 2;
    }
    const std::string error = slottools::writeSlotDataFile(path, store);
    if (!error.empty()) {
        std::fprintf(stderr, "slotpayout: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

// The ratio is a fraction of the bet, so 0.95 means 95 percent; title figures are already in
// percent.
void print(const char* what, const slottools::PayoutStats& s)
{
    std::printf("%s rounds %llu ratio %.9f deviation %.6f hit rate %.6f\n", what,
                static_cast<unsigned long long>(s.rounds), s.ratio, s.deviation, s.hitRate);
}

int titlePayout(const std::string& title, bool csv)
{
    std::vector<slottools::TitleFigure> figures;
    if (title == "zephyr")
        figures = slottools::zephyrFigures();
    else if (title == "mosaicdepico")
        figures = slottools::mosaicDePicoFigures();
    else if (title == "nocturne")
        figures = slottools::nocturneFigures();
    else
        return usage();
    // Printed only once the title is known, so a wrong name leaves no stray header on stdout.
    if (csv)
        std::printf("title,set,label,part,percent\n");
    for (const slottools::TitleFigure& f : figures) {
        if (csv)
            std::printf("%s,%d,%s,%s,%.2f\n", f.title.c_str(), f.set, f.label.c_str(), f.part.c_str(), f.percent);
        else
            std::printf("%-13s set %d %-5s %-19s %7.2f %%\n", f.title.c_str(), f.set, f.label.c_str(), f.part.c_str(),
                        f.percent);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // The two commands are matched before the file form, which refuses a first argument starting
    // with '-'. A lone --title therefore falls through to that refusal and prints the usage.
    if (argc >= 3 && std::strcmp(argv[1], "--title") == 0) {
        if (argc == 3)
            return titlePayout(argv[2], false);
        if (argc == 4 && std::strcmp(argv[3], "--csv") == 0)
            return titlePayout(argv[2], true);
        return usage();
    }
    if (argc == 4 && std::strcmp(argv[1], "--write-sample") == 0)
        return writeSample(argv[2], argv[3]);
    if (argc < 2 || argv[1][0] == '-')
        return usage();

    // The clock is cut to 32 bits, the range --seed accepts, so a printed seed can be given back
    // to repeat the estimate.
    unsigned long long spins = 1000000, seed = static_cast<unsigned long long>(std::time(nullptr)) & 0xFFFFFFFFull;
    unsigned long long lastReel = 0, cost = 0;
    bool ways = false, exact = true;
    for (int i = 2; i < argc; ++i) {
        const std::string flag = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        // The only flag without a value, so it must skip the extra ++i at the end of the loop.
        if (flag == "--no-exact") {
            exact = false;
            continue;
        }
        // Stays false for an unknown flag, which then shares the usage exit with a bad value.
        bool ok = false;
        if (flag == "--spins")
            ok = parseNumber(value, ~0ull, spins);
        else if (flag == "--seed")
            ok = parseNumber(value, 0xFFFFFFFFull, seed);
        else if (flag == "--ways")
            ok = parseNumber(value, 63, lastReel), ways = true;
        else if (flag == "--cost")
            ok = parseNumber(value, 0xFFFFFFFFull, cost) && cost > 0;
        if (!ok)
            return usage();
        ++i;
    }

    slottools::SlotDataStore store;
    const std::string error = slottools::readSlotDataFile(argv[1], store);
    if (!error.empty()) {
        std::fprintf(stderr, "slotpayout: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    app::SlotLogic engine;
    engine.setSlotData(store.record());
    // The reel number can be checked only now that the record is loaded: five reels allow 0..4.
    if (ways && static_cast<long long>(lastReel) >= engine.reelCount()) {
        std::fprintf(stderr, "slotpayout: --ways %llu: the record has %d reels\n", lastReel, engine.reelCount());
        return 2;
    }
    slottools::PayoutMode mode;
    mode.ways = ways;
    mode.lastReel = static_cast<int32_t>(lastReel);
    // Zero means that no cost was given, since --cost 0 is refused above. A record without lines
    // would still yield 0 here, and the ratios divide by the cost, hence the fallback to 1.
    mode.cost = cost ? static_cast<uint32_t>(cost) : (ways ? 1u : static_cast<uint32_t>(engine.lineCount()));
    if (mode.cost == 0)
        mode.cost = 1;
    std::printf("reels %d cells %d lines %d pay rows %d scatter groups %d cost %u%s\n", engine.reelCount(),
                engine.cellCount(), engine.lineCount(), engine.payRowCount(), engine.scatterGroupCount(), mode.cost,
                ways ? " (all ways)" : "");

    slottools::PayoutStats truth;
    if (exact) {
        app::SimulationLogic simulation(static_cast<uint32_t>(seed));
        simulation.attachSlotLogic(engine);
        truth = slottools::exactPayout(engine, simulation, mode);
        print("exact", truth);
    }
    if (spins > 0) {
        // The estimate draws from its own generator, so its spins are the same with or without
        // --no-exact.
        app::Random random(static_cast<uint32_t>(seed));
        const slottools::PayoutStats estimate = slottools::estimatePayout(engine, random, mode, spins);
        print("spins", estimate);
        // Without the exact pass truth is all zeros, and a zero deviation would be a division by
        // zero.
        if (exact && truth.deviation > 0) {
            // One standard error is deviation / sqrt(spins). With deviation 5 and 1000000 spins it
            // is 0.005, so an estimate of 0.952 against an exact 0.950 prints 0.400.
            const double z = (estimate.ratio - truth.ratio) / (truth.deviation / std::sqrt(double(spins)));
            std::printf("seed %llu difference %.3f standard errors\n", seed, z);
        }
    }
    return 0;
}
