// The program refuses to start without its configuration script, or on a save folder it cannot use or another program holds.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <vector>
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
    // Bounded: a program that wrongly starts runs until it is stopped.
    std::string command = "cd '" + workDir.string() + "' && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy timeout 120 '" +
                          MS_BINARY_DIR + "/app/medalslots/medalslots' 2>&1";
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

// A FIFO or a folder in the script's place stops the start at once with the file named, where
// the program used to wait in open for a writer.
TEST_F(StartupTest, AScriptThatIsNotAFileStopsTheProgram)
{
    const fs::path script = dir / "Data" / "script" / "game_conf.lua";
    for (const char* kind : {"FIFO", "folder"}) {
        SCOPED_TRACE(kind);
        fs::remove_all(script);
        if (std::string(kind) == "FIFO")
            ASSERT_EQ(::mkfifo(script.c_str(), 0600), 0);
        else
            fs::create_directory(script);
        ProgramRun run = runIn(dir);
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find(std::string("./Data/script/game_conf.lua: is a ") + kind + ", not a regular file"),
                  std::string::npos)
            << run.output;
        EXPECT_NE(run.output.find("not starting"), std::string::npos) << run.output;
    }
    fs::remove_all(script);
}

// Starts the program headless in workDir, its output into log; the child's pid.
pid_t startIn(const fs::path& workDir, const fs::path& log)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0 || ::chdir(workDir.c_str()) != 0)
            ::_exit(127);
        ::dup2(fd, 1);
        ::dup2(fd, 2);
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::execl((std::string(MS_BINARY_DIR) + "/app/medalslots/medalslots").c_str(), "medalslots", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

// True when the kernel lists a flock held by pid on the folder (read only: probing with a
// lock of our own could refuse the program its start).
bool holdsFolderLock(pid_t pid, const fs::path& folder)
{
    struct stat st{};
    if (::stat(folder.c_str(), &st) != 0)
        return false;
    std::ifstream locks("/proc/locks");
    const std::string inode = ":" + std::to_string(st.st_ino) + " ";
    const std::string owner = " " + std::to_string(pid) + " ";
    for (std::string line; std::getline(locks, line);)
        if (line.find("FLOCK") != std::string::npos && line.find(owner) != std::string::npos &&
            line.find(inode) != std::string::npos)
            return true;
    return false;
}

// Until the program holds its save folder, or has ended (its status then in *status). Bounded by
// a condition, with room for a loaded machine.
bool waitForFolderLock(pid_t pid, const fs::path& folder, int* status)
{
    for (int i = 0; i < 1200; ++i) {
        if (holdsFolderLock(pid, folder))
            return true;
        if (::waitpid(pid, status, WNOHANG) == pid)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// The project's configuration script with no serial device: the tests need the program
// running, not talking to a board.
std::string configWithoutBoards()
{
    std::ifstream source(std::string(MS_SOURCE_DIR) + "/Data/script/game_conf.lua");
    std::stringstream text;
    text << source.rdbuf();
    return std::regex_replace(text.str(), std::regex(R"(\{ "IOBoardComPort",\s*\d+ \})"),
                              "{ \"IOBoardComPort\", 0 }");
}

// A PC backup in a folder that is not there, or will not take a file, would take medals
// and store nothing: the program names the folder and the reason and does not start.
TEST_F(StartupTest, ASaveFolderThatCannotBeWrittenStopsTheProgram)
{
    struct Case {
        const char* folder; // "SaveFilePath", relative to the work folder
        const char* reason;
    };
    std::vector<Case> cases = {
        {"./Data/Missing/", "cannot be opened: No such file or directory"},
        {"./Data/AFile/", "cannot be opened: Not a directory"},
    };
    std::ofstream(dir / "Data" / "AFile") << "not a folder";
    if (::geteuid() != 0) { // the superuser writes into any folder
        fs::create_directories(dir / "Data" / "ReadOnly");
        fs::permissions(dir / "Data" / "ReadOnly", fs::perms::owner_read | fs::perms::owner_exec);
        cases.push_back({"./Data/ReadOnly/", "cannot be written: Permission denied"});
    }
    const std::string conf = configWithoutBoards();
    ASSERT_NE(conf.find("\"./Data/SaveData/\""), std::string::npos);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        std::ofstream(dir / "Data" / "script" / "game_conf.lua")
            << std::regex_replace(conf, std::regex(R"("\./Data/SaveData/")"), std::string("\"") + c.folder + "\"");
        ProgramRun run = runIn(dir);
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find(std::string("medalslots: the save folder \"") + c.folder + "\" " + c.reason),
                  std::string::npos)
            << run.output;
        EXPECT_NE(run.output.find("not starting"), std::string::npos) << run.output;
    }
    EXPECT_FALSE(fs::exists(dir / "Data" / "Missing"));
    if (fs::exists(dir / "Data" / "ReadOnly"))
        fs::permissions(dir / "Data" / "ReadOnly", fs::perms::owner_all);
}

TEST_F(StartupTest, ASecondProgramOnTheSameSaveFolderStopsAndNamesIt)
{
    const std::string conf = configWithoutBoards();
    ASSERT_NE(conf.find("\"SaveFilePath\",\t\t\"./Data/SaveData/\""), std::string::npos);
    std::ofstream(dir / "Data" / "script" / "game_conf.lua") << conf;
    fs::create_directories(dir / "Data" / "SaveData");

    const pid_t first = startIn(dir, dir / "first.log");
    ASSERT_GT(first, 0);
    int status = 0;
    const bool held = waitForFolderLock(first, dir / "Data" / "SaveData", &status);
    // PIN codes pass through the program: it writes no core file.
    std::string coreLimit;
    {
        std::ifstream limits("/proc/" + std::to_string(first) + "/limits");
        for (std::string line; std::getline(limits, line);)
            if (line.rfind("Max core file size", 0) == 0)
                coreLimit = line;
    }
    ProgramRun second{-1, {}};
    if (held)
        second = runIn(dir);
    const bool firstStillRuns = ::waitpid(first, &status, WNOHANG) == 0;
    ::kill(first, SIGTERM);
    ::waitpid(first, &status, 0);
    ASSERT_TRUE(held) << "the first program never locked its save folder";
    EXPECT_EQ(second.exitCode, 1) << second.output;
    EXPECT_NE(second.output.find("medalslots: the save folder \"./Data/SaveData/\" is in use"), std::string::npos)
        << second.output;
    EXPECT_NE(second.output.find("not starting"), std::string::npos) << second.output;
    EXPECT_TRUE(firstStillRuns);
    EXPECT_EQ(coreLimit, "Max core file size        0                    0                    bytes     ");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the first program did not end cleanly";
}

// A stop signal other than SIGTERM (a closed terminal's hang-up among them) ends the program
// through its normal exit too, not by the signal's default death that leaves its blocks.
TEST_F(StartupTest, EveryStopSignalEndsTheProgramCleanly)
{
    std::ofstream(dir / "Data" / "script" / "game_conf.lua") << configWithoutBoards();
    fs::create_directories(dir / "Data" / "SaveData");
    for (const int signal : {SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal);
        const pid_t pid = startIn(dir, dir / "signal.log");
        ASSERT_GT(pid, 0);
        int status = 0;
        const bool held = waitForFolderLock(pid, dir / "Data" / "SaveData", &status);
        ::kill(pid, signal);
        ::waitpid(pid, &status, 0);
        std::ifstream in(dir / "signal.log");
        const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_TRUE(held) << log;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << log;
    }
}

// A serial port number no cabinet has opens no board without a word: the program names the
// setting and the value, and runs without the board.
TEST_F(StartupTest, AComPortOutsideItsRangeIsNamed)
{
    for (const char* port : {"300", "-1"}) {
        SCOPED_TRACE(port);
        std::ofstream(dir / "Data" / "script" / "game_conf.lua")
            << std::regex_replace(configWithoutBoards(), std::regex(R"(\{ "IOBoardComPort", 0 \})"),
                                  std::string("{ \"IOBoardComPort\", ") + port + " }");
        fs::create_directories(dir / "Data" / "SaveData");
        const fs::path log = dir / "port.log";
        const pid_t pid = startIn(dir, log);
        ASSERT_GT(pid, 0);
        const std::string said = std::string("./Data/script/game_conf.lua: the setting \"IOBoardComPort\" is ") + port +
                                 ", outside 0 to 255; 0 is used instead\n";
        std::string text;
        int status = 0;
        bool ended = false;
        for (int i = 0; i < 1200 && text.find(said) == std::string::npos && !ended; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            std::ifstream in(log);
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            ended = ::waitpid(pid, &status, WNOHANG) == pid;
        }
        if (!ended) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, &status, 0);
        }
        EXPECT_NE(text.find(said), std::string::npos) << text;
    }
}

} // namespace
