// The settings object: good and malformed scripts, and the project's own configuration.
#include "GameLib/Settings.h"

#include <gtest/gtest.h>

#include <lua.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("settings_test_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        ASSERT_TRUE(settings.createState());
    }
    void TearDown() override
    {
        settings.destroyState();
        fs::remove_all(dir);
    }

    bool loadScript(const std::string& text)
    {
        std::string path = (dir / "conf.lua").string();
        std::ofstream(path) << text;
        return settings.load(path.c_str());
    }

    fs::path dir;
    glb::Settings settings;
};

TEST_F(SettingsTest, NumbersAndTextsLandInTheirMaps)
{
    ASSERT_TRUE(loadScript("Settings = {\n"
                           "  {'Fps', 1}, {'Fps', 2},\n"
                           "  {'Name', 'abc'},\n"
                           "  {'DrawScale', 1.5}, {'Back', -1.5}, {'Minus', -1}, {'Big', 4294967295},\n"
                           "  {'Flag', true},\n"
                           "}\n"));
    EXPECT_EQ(settings.getInt("Fps"), 2); // later elements win

    std::string text = "unchanged";
    EXPECT_TRUE(settings.getString("Name", text));
    EXPECT_EQ(text, "abc");
    EXPECT_EQ(settings.getInt("Name"), 0);
    std::int32_t integer = 77;
    EXPECT_FALSE(settings.getIntTo("Name", integer));
    EXPECT_EQ(integer, 77);
    text = "unchanged";
    EXPECT_FALSE(settings.getString("Fps", text));
    EXPECT_EQ(text, "unchanged");
    EXPECT_EQ(settings.getStringValue("Fps"), "dummy");

    EXPECT_FLOAT_EQ(settings.getFloat("DrawScale"), 1.5f);
    EXPECT_EQ(settings.getInt("DrawScale"), 1);
    EXPECT_TRUE(settings.getBool("DrawScale"));
    EXPECT_EQ(settings.getInt("Back"), -1);
    EXPECT_EQ(settings.getU32("Minus"), 0xFFFFFFFFu); // through a signed 32-bit value
    EXPECT_EQ(settings.getU32("Big"), 0xFFFFFFFFu);
    EXPECT_EQ(settings.getInt("Big"), -1);
    std::uint32_t word = 0;
    EXPECT_TRUE(settings.getU32To("Fps", word));
    EXPECT_EQ(word, 2u);

    EXPECT_FALSE(settings.getBool("Flag")); // a boolean value is skipped
    EXPECT_EQ(settings.getInt("fps"), 0);   // keys are case-sensitive
    EXPECT_EQ(settings.getFileName(), (dir / "conf.lua").string());
}

TEST_F(SettingsTest, ScriptsThatFailLoadNothing)
{
    struct Case {
        const char* script; // null: no file at all
        const char* error;  // part of the reason given
    };
    const Case cases[] = {
        {nullptr, "cannot open"},
        {"Settings = {", "expected"},
        {"Settings = {{'Fps', 1}}\nerror('late failure')", "late failure"},
        {"Other = {{'Fps', 1}}", "no table \"Settings\""},
        {"Settings = 5", "no table \"Settings\""},
    };
    for (const Case& c : cases) {
        glb::Settings fresh;
        ASSERT_TRUE(fresh.createState());
        std::string path = (dir / "case.lua").string();
        fs::remove(path);
        if (c.script)
            std::ofstream(path) << c.script;
        testing::internal::CaptureStdout(); // the run error's debug print
        EXPECT_FALSE(fresh.load(path.c_str())) << path;
        testing::internal::GetCapturedStdout();
        EXPECT_NE(fresh.lastError().find(c.error), std::string::npos) << fresh.lastError();
        EXPECT_EQ(fresh.getInt("Fps"), 0);
        EXPECT_EQ(fresh.getStringValue("SaveFilePath"), "dummy");
        EXPECT_TRUE(fresh.getFileName().empty());
    }
}

// The bytes of a configuration compiled by the stock interpreter: what a binary chunk in
// place of the script looks like.
std::string compiledChunk(const char* source)
{
    lua_State* L = luaL_newstate();
    std::string chunk;
    if (luaL_loadstring(L, source) == 0)
        lua_dump(
            L,
            [](lua_State*, const void* p, size_t size, void* out) {
                static_cast<std::string*>(out)->append(static_cast<const char*>(p), size);
                return 0;
            },
            &chunk);
    lua_close(L);
    return chunk;
}

// A script runs only as source text: a chunk would run unverified, and a damaged one
// corrupts the heap instead of failing.
TEST_F(SettingsTest, APrecompiledScriptIsRefusedWithItsName)
{
    const std::string chunk = compiledChunk("Settings = {{'Fps', 1}}");
    ASSERT_FALSE(chunk.empty());
    struct Case {
        const char* name;
        std::string bytes;
        bool loads;
    };
    const Case cases[] = {
        {"chunk", chunk, false},
        {"chunk behind a first '#' line", "#!/usr/bin/lua\n" + chunk, false},
        {"chunk with a changed byte", chunk.substr(0, 20) + "\xff" + chunk.substr(21), false},
        {"source behind a first '#' line", "#!/usr/bin/lua\nSettings = {{'Fps', 1}}", true},
    };
    for (const Case& c : cases) {
        glb::Settings fresh;
        ASSERT_TRUE(fresh.createState());
        const std::string path = (dir / "compiled.lua").string();
        std::ofstream(path, std::ios::binary) << c.bytes;
        EXPECT_EQ(fresh.load(path.c_str()), c.loads) << c.name;
        EXPECT_EQ(fresh.getInt("Fps"), c.loads ? 1 : 0) << c.name;
        if (!c.loads) {
            EXPECT_EQ(fresh.lastError(), path + ": is a precompiled chunk, not Lua source text") << c.name;
        }
    }
}

// A chunk reached through the base library is refused as the file is: the calls that run one
// are not there.
TEST_F(SettingsTest, NoCallOfTheScriptRunsAnotherChunk)
{
    const std::string chunk = compiledChunk("Settings = {{'Fps', 1}}");
    ASSERT_FALSE(chunk.empty());
    const std::string path = (dir / "compiled.luac").string();
    std::ofstream(path, std::ios::binary) << chunk;
    std::string escaped;
    for (unsigned char c : chunk) {
        char digits[8];
        std::snprintf(digits, sizeof digits, "\\%03u", c);
        escaped += digits;
    }
    const std::string cases[] = {
        "loadstring('" + escaped + "')()",
        "load(function() local s = '" + escaped + "'; local d = done; done = true; if not d then return s end end)()",
        "loadfile('" + path + "')()",
        "dofile('" + path + "')",
        "loadstring('Settings = {{\\'Fps\\', 1}}')()",
        "coroutine.wrap(function() Settings = {{'Fps', 1}} end)()",
        // What runs script code with the count off, or steers the collector that runs it.
        "xpcall(function() error('x') end, function() while true do end end)",
        "local p = newproxy(true)\ngetmetatable(p).__gc = function() while true do end end\np = nil\ncollectgarbage()",
        "collectgarbage('stop')",
        "gcinfo()",
    };
    for (const std::string& script : cases) {
        SCOPED_TRACE(script.substr(0, 40));
        glb::Settings fresh;
        ASSERT_TRUE(fresh.createState());
        const std::string conf = (dir / "conf.lua").string();
        std::ofstream(conf) << script << "\n";
        EXPECT_FALSE(fresh.load(conf.c_str()));
        EXPECT_NE(fresh.lastError().find("a nil value"), std::string::npos) << fresh.lastError();
        EXPECT_EQ(fresh.getInt("Fps"), 0);
    }
}

// A script that never ends or grows without bound stops the start-up with a reason; the
// same settings object then loads a sound script.
TEST_F(SettingsTest, AScriptPastItsBoundsIsRefused)
{
    const struct {
        const char* script;
        const char* error;
    } cases[] = {
        {"Settings = {{'Fps', 1}}\nwhile true do end", "the script ran past 10000000 instructions without ending"},
        {"Settings = {{'Fps', 1}}\nlocal t = {}\nfor i = 1, 1e9 do t[i] = {i} end",
         "the script needs more than 32 MiB of memory"},
        {"local s = 'x'\nwhile true do s = s .. s end", "the script needs more than 32 MiB of memory"},
        // Caught errors do not start the count over: past the bound the script ends.
        {"Settings = {{'Fps', 1}}\nwhile true do pcall(function() while true do end end) end",
         "the script ran past 10000000 instructions without ending"},
        {"Settings = {{'Fps', 1}}\nlocal n = 0\nwhile true do pcall(function() n = n + 1 end) end",
         "the script ran past 10000000 instructions without ending"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(loadScript(c.script)) << c.script;
        EXPECT_NE(settings.lastError().find(c.error), std::string::npos) << settings.lastError();
        EXPECT_EQ(settings.getInt("Fps"), 0);
    }
    ASSERT_TRUE(loadScript("local t = {}\nfor i = 1, 100000 do t[i] = i end\nSettings = {{'Count', #t}}"))
        << settings.lastError();
    EXPECT_EQ(settings.getInt("Count"), 100000);
}

// Every way found so far for a script to run past its bounds, and its neighbours: each ends the
// load (refused with a reason, or the process ended by the watch with the file named) in
// seconds. Each runs in a child of its own, so a script that ends the process ends only the
// child, and one that is not stopped at all is ended by the child's alarm and fails.
TEST_F(SettingsTest, HostileScriptsEndTheLoad)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        const char* name;
        const char* script;
        const char* said; // in the reason or on stderr
    } cases[] = {
        {"handler of an error raised in the count hook", "xpcall(function() while true do end end, function() while true do end end)",
         "a nil value"},
        {"handler of a plain error", "xpcall(function() error('x') end, function() while true do end end)", "a nil value"},
        {"proxy whose __gc loops",
         "local p = newproxy(true)\ngetmetatable(p).__gc = function() while true do end end", "a nil value"},
        {"collector stopped", "collectgarbage('stop')\nlocal t = {}\nwhile true do t[#t + 1] = {} end", "a nil value"},
        {"coroutine resumed in a loop", "while true do coroutine.resume(coroutine.create(function() end)) end",
         "a nil value"},
        {"pcall around the bound", "while true do pcall(function() while true do end end) end", "instructions"},
        {"error caught over and over", "while true do pcall(error, 'x') end", "instructions"},
        {"__index that loops", "local t = setmetatable({}, {__index = function() while true do end end})\nlocal _ = t.x",
         "instructions"},
        {"__index that recurses", "local t\nt = setmetatable({}, {__index = function(_, k) return t[k] end})\nlocal _ = t.x",
         "stack overflow"},
        {"__add that loops", "local m = {__add = function() while true do end end}\nlocal _ = setmetatable({}, m) + 1",
         "instructions"},
        {"__tostring that loops", "tostring(setmetatable({}, {__tostring = function() while true do end end}))",
         "instructions"},
        {"__lt in a sort", "local m = {__lt = function() while true do end end}\n"
                           "table.sort({setmetatable({}, m), setmetatable({}, m), setmetatable({}, m)})",
         "instructions"},
        {"sort comparator that loops", "table.sort({3, 2, 1}, function() while true do end end)", "instructions"},
        {"endless tail call", "local function f() return f() end\nf()", "instructions"},
        {"pattern that backtracks", "local s = ('a'):rep(40)\nlocal _ = s:find(('a*'):rep(40) .. 'b')", "a nil value"},
        {"memory through concatenation", "local t = {}\nfor i = 1, 1e9 do t[i] = ('x'):rep(1000) end", "a nil value"},
        {"memory through tables", "local t = {}\nfor i = 1, 1e9 do t[i] = {i, i, i} end", "MiB of memory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (dir / "hostile.lua").string();
        std::ofstream(path) << c.script << "\nSettings = {{'Fps', 1}}\n";
        EXPECT_EXIT(
            {
                ::alarm(60); // not stopped: the child dies by the alarm and the case fails
                glb::Settings fresh;
                glb::Settings::Bounds bounds;
                bounds.cpuSeconds = 5;
                fresh.setBounds(bounds);
                if (!fresh.createState())
                    ::_exit(2);
                const bool loaded = fresh.load(path.c_str());
                std::fprintf(stderr, "%s\n", fresh.lastError().c_str());
                ::_exit(loaded ? 0 : 3);
            },
            [](int status) { return WIFEXITED(status) && (WEXITSTATUS(status) == 3 || WEXITSTATUS(status) == 1); },
            c.said);
    }
}

// The watch outside the interpreter, with no instruction count at all: past its processor time
// the process ends naming the file and the bound; a stop request ends it at once.
TEST_F(SettingsTest, TheWatchEndsAScriptTheCountDoesNotSee)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // the child runs the test again: its own folder
    const std::string path = (dir / "endless.lua").string();
    std::ofstream(path) << "while true do end\n";
    const auto run = [&path](bool (*stop)()) {
        ::alarm(60);
        glb::Settings fresh;
        glb::Settings::Bounds bounds;
        bounds.instructions = 0;
        bounds.cpuSeconds = 0.5;
        bounds.stopRequested = stop;
        fresh.setBounds(bounds);
        if (fresh.createState())
            fresh.load(path.c_str());
        ::_exit(4);
    };
    EXPECT_EXIT(run(nullptr), testing::ExitedWithCode(1),
                "endless\\.lua: the script ran past 0\\.5 s of processor time without ending; not starting");
    EXPECT_EXIT(run([] { return true; }), testing::ExitedWithCode(0),
                "endless\\.lua: stopped by a signal while the script ran; not starting");
}

// A numeric setting outside what a working cabinet can use is named with its range, and the
// project configuration's value is read instead; values inside, and keys without a range, are kept.
TEST_F(SettingsTest, ANumberOutsideItsRangeIsNamedAndReplaced)
{
    ASSERT_TRUE(loadScript("Settings = {\n"
                           "  {'ScreenWidth', -1}, {'ScreenHeight', 1e300}, {'Fps', -7}, {'DrawScale', 0},\n"
                           "  {'Aspect', 0/0}, {'IOBoardComPort', 300}, {'CPBoardComPort', -1}, {'InverseScreen', 3},\n"
                           "  {'TouchPanelComPort', 255}, {'UsePf', 2}, {'ApplicationMajorNo', 256}, {'Other', 1e9},\n"
                           "}\n"));
    const struct {
        const char* key;
        float read;
    } cases[] = {
        {"ScreenWidth", 1280}, {"ScreenHeight", 1024}, {"Fps", 1}, {"DrawScale", 1}, {"Aspect", 1.25f},
        {"IOBoardComPort", 0}, {"CPBoardComPort", 0}, {"InverseScreen", 3}, {"TouchPanelComPort", 255},
        {"UsePf", 0}, {"ApplicationMajorNo", 0}, {"Other", 1e9f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(settings.getFloat(c.key), c.read) << c.key;
        EXPECT_EQ(settings.getInt(c.key), std::int32_t(c.read)) << c.key;
        EXPECT_EQ(settings.getU32(c.key), std::uint32_t(c.read)) << c.key;
    }
    for (const char* fps : {"0", "1", "2", "120"}) {
        ASSERT_TRUE(loadScript(std::string("Settings = {{'Fps', ") + fps + "}}"));
        EXPECT_EQ(settings.getInt("Fps"), std::atoi(fps)) << fps;
    }
}

// The report names the file, the key, the value, the range and what is read instead.
TEST_F(SettingsTest, AnOutOfRangeReportSaysWhatIsUsed)
{
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(loadScript("Settings = {{'Fps', 1e9}, {'ScreenWidth', 0}, {'ScreenHeight', 1024}}"));
    const std::string err = ::testing::internal::GetCapturedStderr();
    const std::string path = (dir / "conf.lua").string();
    EXPECT_EQ(err, path + ": the setting \"Fps\" is 1000000000, outside 0 to 120; 1 is used instead\n" + path +
                       ": the setting \"ScreenWidth\" is 0, outside 1 to 8192; 1280 is used instead\n");
}

// A key given with the wrong type reads as absent and is named once, however often it is read.
TEST_F(SettingsTest, AValueOfTheWrongTypeIsRejectedWithItsKeyOnce)
{
    ASSERT_TRUE(loadScript("Settings = {{'Fps', 'fast'}, {'SaveFilePath', 5}, {'UsePf', true}, {'Good', 3}}"));
    const std::string file = settings.getFileName();
    const struct {
        const char* key;
        bool number;
        std::string said;
    } cases[] = {
        {"Fps", true, "the setting \"Fps\" must be a number, not \"fast\""},
        {"SaveFilePath", false, "the setting \"SaveFilePath\" must be a text, not 5"},
        {"UsePf", true, "the setting \"UsePf\" must be a number, not a flag or a table"},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        for (int i = 0; i < 3; ++i) {
            if (c.number) {
                EXPECT_EQ(settings.getInt(c.key), 0);
                EXPECT_EQ(settings.getFloat(c.key), 0.0f);
            } else {
                EXPECT_EQ(settings.getStringValue(c.key), "dummy");
            }
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(), file + ": " + c.said + "; it is left at its default\n") << c.key;
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(settings.getInt("Good"), 3);
    EXPECT_EQ(settings.getInt("Absent"), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "right types and absent keys say nothing";
}

TEST_F(SettingsTest, AFailingScriptLeavesItsReportToTheCaller)
{
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(loadScript("Settings = {{'Fps', 1}}\nerror('late failure')"));
    EXPECT_EQ(testing::internal::GetCapturedStderr() + testing::internal::GetCapturedStdout(), "");
    EXPECT_NE(settings.lastError().find("late failure"), std::string::npos);
}

TEST_F(SettingsTest, AFailedReloadKeepsWhatWasRead)
{
    ASSERT_TRUE(loadScript("Settings = {{'Fps', 1}}"));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(loadScript("Settings = {{'Fps', 2}} error('x')"));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(settings.getInt("Fps"), 1);
}

TEST_F(SettingsTest, MalformedElementsAreSkipped)
{
    ASSERT_TRUE(loadScript("Settings = {\n"
                           "  5, 'text', {}, {1, 2}, {true, 3}, {'Nested', {1}}, {'Good', 7},\n"
                           "  {'Missing'}, setmetatable({}, {__index = function() return 'Meta' end}),\n"
                           "  Hash = {'Hash', 1},\n"
                           "}\n"));
    EXPECT_EQ(settings.getInt("Good"), 7);
    EXPECT_EQ(settings.getInt("Hash"), 0);
    EXPECT_EQ(settings.getInt("Nested"), 0);
    EXPECT_EQ(settings.getStringValue("Meta"), "dummy"); // raw reads only
}

// The stock interpreter's reading of a configuration script: key -> (kind, text).
std::map<std::string, std::pair<char, std::string>> oracleRead(const std::string& scriptPath)
{
    std::string dump = "dofile('" + scriptPath + "')\n"
                       "for _, e in ipairs(Settings) do\n"
                       "  if type(e[2]) == 'number' then print(e[1] .. '\\tn\\t' .. string.format('%.17g', e[2]))\n"
                       "  else print(e[1] .. '\\ts\\t' .. tostring(e[2])) end\n"
                       "end\n";
    std::string dumpPath = (fs::temp_directory_path() / ("settings_oracle_" + std::to_string(::getpid()) + ".lua")).string();
    std::ofstream(dumpPath) << dump;
    std::map<std::string, std::pair<char, std::string>> result;
    if (FILE* pipe = popen(("lua5.1 " + dumpPath).c_str(), "r")) {
        char line[1024];
        while (std::fgets(line, sizeof line, pipe)) {
            std::string s(line);
            if (!s.empty() && s.back() == '\n')
                s.pop_back();
            std::size_t a = s.find('\t');
            std::size_t b = s.find('\t', a + 1);
            if (a == std::string::npos || b == std::string::npos)
                continue;
            result[s.substr(0, a)] = {s[a + 1], s.substr(b + 1)};
        }
        pclose(pipe);
    }
    fs::remove(dumpPath);
    return result;
}

TEST(ProjectConfiguration, ReadsAsTheInterpreterDefinesIt)
{
    const std::string root = MS_SOURCE_DIR;
    const std::string script = root + "/Data/script/game_conf.lua";
    glb::Settings settings;
    ASSERT_TRUE(settings.createState());
    ASSERT_TRUE(settings.load(script.c_str())) << settings.lastError();

    auto oracle = oracleRead(script);
    ASSERT_FALSE(oracle.empty());
    for (const auto& [key, entry] : oracle) {
        if (entry.first == 'n') {
            double number = std::strtod(entry.second.c_str(), nullptr);
            EXPECT_FLOAT_EQ(settings.getFloat(key.c_str()), static_cast<float>(number)) << key;
            EXPECT_EQ(settings.getInt(key.c_str()), static_cast<std::int32_t>(std::trunc(number))) << key;
        } else {
            EXPECT_EQ(settings.getStringValue(key.c_str()), entry.second) << key;
        }
    }

    // Every key the program reads is there, of the kind its readers expect.
    const char* numeric[] = {"ScreenWidth", "ScreenHeight", "DualScreen", "ScreenMode", "FullScreen",
                             "AdjustFps", "Fps", "InverseScreen", "DrawScale", "Aspect", "UsePf",
                             "IOBoardComPort", "CPBoardComPort", "TouchPanelComPort", "DebugDipsw3Enable",
                             "ApplicationMajorNo", "ApplicationMinorNo", "ApplicationPatchNo", "ShadowSupport",
                             "DebugMicaViewerMode", "DebugForcedOutcome", "DebugDriverEnable"};
    const char* texts[] = {"SaveFilePath", "GameID", "ApplicationProjectName", "ApplicationDate",
                           "MicaViewDataPath", "MedalBankServerName", "CardServerName", "PcMedalBankServer"};
    for (const char* key : numeric)
        EXPECT_EQ(oracle[key].first, 'n') << key;
    for (const char* key : texts)
        EXPECT_EQ(oracle[key].first, 's') << key;
    EXPECT_EQ(oracle.size(), std::size(numeric) + std::size(texts));

    // PC mode at 30 frames a second, backup inside the working directory.
    EXPECT_EQ(settings.getU32("UsePf"), 0u);
    EXPECT_EQ(settings.getInt("Fps"), 1);
    EXPECT_TRUE(settings.getBool("AdjustFps"));
    // The debug settings ship off: no forced outcome, no debug driver or key.
    EXPECT_FALSE(settings.getBool("DebugForcedOutcome"));
    EXPECT_FALSE(settings.getBool("DebugDriverEnable"));
    std::string save = settings.getStringValue("SaveFilePath");
    EXPECT_EQ(save.rfind("./", 0), 0u) << save;
    EXPECT_TRUE(fs::is_directory(root + "/" + save)) << save;
    EXPECT_GE(settings.getStringValue("GameID").size(), 8u);
    EXPECT_LE(settings.getStringValue("ApplicationProjectName").size(), 31u);
    EXPECT_LE(settings.getStringValue("ApplicationDate").size(), 15u);
}

} // namespace
