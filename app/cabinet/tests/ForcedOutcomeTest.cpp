// The forced-outcome seam: which machine reads the folder, which variable names it, and the consumed files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "TestSupport.h"
#include "cabinet/ForcedOutcome.h"

namespace {

// Sets (or clears) one environment variable for a test and puts the old value back.
class ScopedVariable {
public:
    // A null value clears the variable, while an empty string sets it to empty; the folder test
    // needs both, as they are different cases.
    ScopedVariable(const char* name, const char* value) : name_(name)
    {
        // The old value is copied before the variable changes, because the pointer from getenv may
        // no longer be valid after setenv or unsetenv.
        if (const char* old = std::getenv(name))
            old_ = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    // An empty optional means the variable did not exist, so it is removed again; one that was set
    // to an empty string comes back as empty.
    ~ScopedVariable() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

private:
    // Only the pointer is kept, so the name must outlive this object; the string literals passed
    // here do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(ForcedOutcome, OnlyADebugMachineInPcModeReadsTheFolderOfEitherVariable)
{
    struct Case {
        const char* name;
        const char* shared;
        const char* zephyr;
        bool debug, pcMode;
        const char* folder;
    };
    const Case cases[] = {
        {"the shared variable", "/tmp/a", nullptr, true, true, "/tmp/a"},
        {"Zephyr's old variable alone", nullptr, "/tmp/z", true, true, "/tmp/z"},
        {"both: the shared one wins", "/tmp/a", "/tmp/z", true, true, "/tmp/a"},
        {"an empty shared one falls back", "", "/tmp/z", true, true, "/tmp/z"},
        {"neither", nullptr, nullptr, true, true, ""},
        {"setting off", "/tmp/a", "/tmp/z", false, true, ""},
        {"platform mode", "/tmp/a", "/tmp/z", true, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both variables are set or cleared in each case, so values from the caller's environment
        // cannot leak in, and both are restored at the end of the pass.
        ScopedVariable shared("MS_FORCE_OUTCOME", c.shared);
        ScopedVariable zephyr("MS_ZPR_FORCE", c.zephyr);
        EXPECT_EQ(app::forcedOutcomeFolder(c.debug, c.pcMode), c.folder);
    }
}

TEST(ForcedOutcome, AFileForcesOneGameAndIsGone)
{
    cabinet_test::ScratchDir dir("forced-outcome");
    const std::string folder = dir.path().string();
    // The temporary stream closes at the end of this statement, so the line is on file before it
    // is taken.
    std::ofstream(dir.path() / "main") << "win 5 10\n";
    EXPECT_EQ(app::takeForcedOutcomeFile(folder, "main"), "win 5 10\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "main"));
    EXPECT_EQ(app::takeForcedOutcomeFile(folder, "main"), "");
    EXPECT_EQ(app::takeForcedOutcomeFile(folder, "dup"), "");
    // No folder (the gate closed): nothing is read.
    EXPECT_EQ(app::takeForcedOutcomeFile("", "main"), "");
}

TEST(ForcedOutcome, TheFrameLoopsFormReadsTheLineInItsOwnRoom)
{
    cabinet_test::ScratchDir dir("forced-outcome-room");
    const std::string folder = dir.path().string();
    std::ofstream(dir.path() / "main") << "bonus 2 0 1\n";
    // Room for 6 holds five characters and the terminator. The file goes even though " 2 0 1" was
    // not returned, so the second take below finds nothing.
    const app::ForcedOutcomeText text = app::takeForcedOutcomeFile(folder.c_str(), "main", 6);
    EXPECT_EQ(text.view(), "bonus"); // cut at the room less its terminator
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "main"));
    EXPECT_TRUE(app::takeForcedOutcomeFile(folder.c_str(), "main", 6).empty());
    EXPECT_TRUE(app::takeForcedOutcomeFile("", "main", 6).empty());
}

TEST(ForcedOutcome, WordsAndNumbersAreTakenAsAStreamTakesThem)
{
    struct Case {
        const char* text;
        const char* word;
        std::uint32_t numbers[3];
    };
    const Case cases[] = {
        {"win 1 20\n", "win", {1, 20, 0}},
        {"  bonus\t0 2  1", "bonus", {0, 2, 1}},
        {"lose", "lose", {0, 0, 0}},
        {"win x 5", "win", {0, 0, 0}},      // a failed number fails the rest
        {"win 7 - 3", "win", {7, 0, 0}},
        {"", "", {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        app::ForcedOutcomeWords in(c.text);
        EXPECT_EQ(in.word(), c.word);
        // Numbers are read in order after the word, and a missing one reads as 0: "win 1 20" gives
        // 1, 20, 0.
        for (std::uint32_t n : c.numbers)
            EXPECT_EQ(in.number(), n);
    }
    // Each read stops at the blank, so two numbers leave "15", which word() returns as text
    // although it is all digits.
    app::ForcedOutcomeWords stops("3 14 15");
    EXPECT_EQ(stops.number(), 3u);
    EXPECT_EQ(stops.number(), 14u);
    EXPECT_EQ(stops.word(), "15");
}

} // namespace
