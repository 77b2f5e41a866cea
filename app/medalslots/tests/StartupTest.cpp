// The program refuses to start without its configuration script.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct ProgramRun {
    int exitCode;
    std::string output;
};

// Runs the program in a working directory of its own.
ProgramRun runIn(const fs::path& workDir)
{
    std::string command = "cd '" + workDir.string() + "' && '" + MS_BINARY_DIR + "/app/medalslots/medalslots' 2>&1";
    ProgramRun run{-1, {}};
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            run.output.append(buffer, n);
        int status = pclose(pipe);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return run;
}

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("medalslots_startup_" + std::to_string(::getpid()));
        fs::create_directories(dir / "Data" / "script");
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(StartupTest, MissingOrBrokenScriptStopsTheProgram)
{
    struct Case {
        const char* script; // null: no script
        const char* reason;
    };
    const Case cases[] = {
        {nullptr, "cannot open ./Data/script/game_conf.lua"},
        {"Settings = {{'UsePf', 0}", "expected"},
        {"error('bad configuration')", "bad configuration"},
        {"Config = {}", "no table \"Settings\""},
    };
    for (const Case& c : cases) {
        fs::path script = dir / "Data" / "script" / "game_conf.lua";
        fs::remove(script);
        if (c.script)
            std::ofstream(script) << c.script;
        ProgramRun run = runIn(dir);
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find("medalslots: cannot read the configuration script"), std::string::npos)
            << run.output;
        EXPECT_NE(run.output.find(c.reason), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("not starting"), std::string::npos) << run.output;
        EXPECT_FALSE(fs::exists(dir / "dummy"));
    }
}

} // namespace
