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
    ScopedVariable(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedVariable() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

private:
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
        ScopedVariable shared("MS_FORCE_OUTCOME", c.shared);
        ScopedVariable zephyr("MS_ZPR_FORCE", c.zephyr);
        EXPECT_EQ(app::forcedOutcomeFolder(c.debug, c.pcMode), c.folder);
    }
}

TEST(ForcedOutcome, AFileForcesOneGameAndIsGone)
{
    cabinet_test::ScratchDir dir("forced-outcome");
    const std::string folder = dir.path().string();
    std::ofstream(dir.path() / "main") << "win 5 10\n";
    EXPECT_EQ(app::takeForcedOutcomeFile(folder, "main"), "win 5 10\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "main"));
    EXPECT_EQ(app::takeForcedOutcomeFile(folder, "main"), "");
    EXPECT_EQ(app::takeForcedOutcomeFile(folder, "dup"), "");
    // No folder (the gate closed): nothing is read.
    EXPECT_EQ(app::takeForcedOutcomeFile("", "main"), "");
}

} // namespace
