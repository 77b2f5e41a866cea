// Engine rounds against the independent reference model's rounds of the checked-in sample files.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "SampleRecords.h"
#include "SlotDataFile.h"
#include "framework/Random.h"
#include "framework/SlotLogic.h"

namespace {

// Replays the rounds stored in the fixture files and holds the engine to every number in them.
// compare first checks that the sample generator and the stored .slot file encode to the same
// bytes, then loads the rounds with their seed and spins one engine through them in file order.
// Line machines are checked by winning row, ways machines by their per-symbol results.
std::string fixture(const std::string& name)
{
    return std::string(MS_SOURCE_DIR) + "/tools/slotpayout/fixtures/" + name;
}

// Reads "round i stops ... lines W scatter S (rows ... | ways T won ... count ... longest ...)":
// each word names the numbers that follow it.
struct Round {
    // Numbers by the word before them: "round 3 stops 5 7 2" gives round = {3} and stops = {5, 7,
    // 2}.
    std::map<std::string, std::vector<int64_t>> fields;
    const std::vector<int64_t>& operator[](const std::string& tag) const
    {
        // One shared empty list stands in for an absent tag, so at(0) on it throws instead of
        // reading past the end.
        static const std::vector<int64_t> none;
        auto it = fields.find(tag);
        return it == fields.end() ? none : it->second;
    }
};

std::vector<Round> loadRounds(const std::string& path, uint32_t& seed)
{
    std::ifstream in(path);
    std::vector<Round> rounds;
    std::string text;
    while (std::getline(in, text)) {
        std::istringstream f(text);
        std::string word, tag;
        Round r;
        while (f >> word) {
            // A leading minus sign has to count as a number too, because a line without a win has
            // row -1.
            if (std::isdigit(static_cast<unsigned char>(word[0])) || word[0] == '-')
                r.fields[tag].push_back(std::stoll(word));
            else
                tag = word;
        }
        // Each "#" line must carry the word "seed" and a number, or at(0) throws. Other lines
        // become rounds, even a blank one, which then fails the stop count in compare.
        if (text.rfind("#", 0) == 0)
            seed = static_cast<uint32_t>(r["seed"].at(0));
        else
            rounds.push_back(r);
    }
    return rounds;
}

void compare(const std::string& name, slottools::SlotDataStore sample, int32_t lastReel)
{
    // The sample generators still build the checked-in files byte for byte.
    slottools::SlotDataStore store;
    ASSERT_EQ(slottools::readSlotDataFile(fixture(name + ".slot"), store), "");
    ASSERT_EQ(slottools::encodeSlotData(store), slottools::encodeSlotData(sample));

    uint32_t seed = 0;
    const std::vector<Round> rounds = loadRounds(fixture(name + "_rounds.txt"), seed);
    // Also catches an unreadable rounds file, which loads as no rounds at all.
    ASSERT_GT(rounds.size(), 50u);
    app::SlotLogic engine;
    engine.setSlotData(store.record());
    // One generator runs through all rounds, so skipping or reordering a round would shift the
    // stops of those after it.
    app::Random random(seed);
    for (size_t i = 0; i < rounds.size(); ++i) {
        const Round& want = rounds[i];
        engine.spin(random);
        engine.updateWindow();
        const auto& stops = want["stops"];
        ASSERT_EQ(static_cast<int32_t>(stops.size()), engine.reelCount());
        for (int32_t r = 0; r < engine.reelCount(); ++r)
            ASSERT_EQ(engine.getStop(r), stops[r]) << name << " round " << i << " reel " << r;
        EXPECT_EQ(engine.evaluateLines(), want["lines"].at(0)) << name << " round " << i;
        EXPECT_EQ(engine.evaluateScatters(), want["scatter"].at(0)) << name << " round " << i;
        // A negative lastReel selects the per-line check; otherwise it is passed on to
        // evaluateWays.
        if (lastReel < 0) {
            const auto& rows = want["rows"];
            ASSERT_EQ(rows.size(), static_cast<size_t>(engine.lineCount()));
            for (int32_t l = 0; l < engine.lineCount(); ++l)
                EXPECT_EQ(engine.lineWinRow(l), rows[l]) << name << " round " << i << " line " << l;
        } else {
            // One entry per symbol: the three buffers and the loop below all rely on 12 symbols.
            uint8_t won[12];
            uint32_t ways[12], longest[12];
            EXPECT_EQ(engine.evaluateWays(lastReel, 1, won, ways, longest), want["ways"].at(0))
                << name << " round " << i;
            for (int s = 0; s < 12; ++s) {
                EXPECT_EQ(won[s], want["won"].at(s)) << name << " round " << i << " symbol " << s;
                EXPECT_EQ(ways[s], want["count"].at(s)) << name << " round " << i << " symbol " << s;
                EXPECT_EQ(longest[s], want["longest"].at(s)) << name << " round " << i << " symbol " << s;
            }
        }
    }
}

TEST(ReferenceRounds, SmallMachine)
{
    compare("small", slottools::sampleSmall(), -1);
}

TEST(ReferenceRounds, TwentyLines)
{
    compare("lines20", slottools::sampleLines(16), -1);
}

TEST(ReferenceRounds, AllWays)
{
    compare("ways243", slottools::sampleWays(12), 4);
}

}  // namespace
