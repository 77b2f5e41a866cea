// Reference counting, the singleton registry, assertions and the date-time formatter.
#include "com/Assert.h"
#include "com/Debug.h"
#include "com/RefBase.h"
#include "com/Singleton.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct Counted : mb::RefBase {
    explicit Counted(int* deaths) : deaths(deaths) {}
    ~Counted() override { ++*deaths; }
    int* deaths;
};

}  // namespace

TEST(RefPtrTest, LastReferenceDeletesAndAssignmentTakesBeforeDropping)
{
    int deaths = 0;
    {
        mb::RefPtr<Counted> a(new Counted(&deaths));
        EXPECT_EQ(a->refCount(), 1u);
        mb::RefPtr<Counted> b = a;
        EXPECT_EQ(a->refCount(), 2u);
        b = a;  // the same object: nothing changes
        EXPECT_EQ(a->refCount(), 2u);
        b = nullptr;
        EXPECT_EQ(deaths, 0);
        // Assigning what only the old reference keeps alive must not delete it first.
        a = a.get();
        EXPECT_EQ(deaths, 0);
        EXPECT_EQ(a->refCount(), 1u);
    }
    EXPECT_EQ(deaths, 1);
}

namespace {

std::vector<char> g_order;  // test record of destruction order

struct Named : mb::Singleton {
    explicit Named(char name) : name(name) {}
    ~Named() override { g_order.push_back(name); }
    char name;
};

struct Only : mb::SingletonOf<Only> {};

}  // namespace

// The registry's whole life, from empty: in a process of its own, since a SingletonOf remembers
// for the rest of its process that its object was destroyed. 0 when every check holds, else the
// number of the first that fails.
int registryLife()
{
    mb::Singleton::destroyAll();
    g_order.clear();
    if (mb::Singleton::registeredCount() != 0)
        return 1;
    new Named('A');
    new Named('B');
    auto* c = new Named('C');
    Only* only = Only::getInstance();
    if (only == nullptr || Only::getInstance() != only)
        return 2;
    if (mb::Singleton::registeredCount() != 4)
        return 3;
    delete c;  // unregisters itself
    if (mb::Singleton::registeredCount() != 3)
        return 4;
    mb::Singleton::destroyAll();
    if (std::string(g_order.begin(), g_order.end()) != "CBA" || mb::Singleton::registeredCount() != 0)
        return 5;
    mb::Singleton::destroyAll();
    if (g_order.size() != 3u)
        return 6;
    // A destroyed singleton is not created again.
    if (Only::getInstance() != nullptr)
        return 7;
    return 0;
}

TEST(SingletonTest, DestroyAllDeletesLastRegisteredFirstAndOnlyOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // the child starts as a fresh process
    EXPECT_EXIT(std::_Exit(registryLife()), ::testing::ExitedWithCode(0), "");
}

namespace {

struct Recorder : mb::AssertHandler {
    void report(const char* file, int line, const char* function, const char* text) override
    {
        calls.push_back(std::string(file) + "|" + std::to_string(line) + "|" + function + "|" + (text ? text : "-"));
    }
    std::vector<std::string> calls;
};

}  // namespace

TEST(AssertTest, HandlerReceivesTheFailureAndTheProgramGoesOn)
{
    mb::RefPtr<Recorder> recorder(new Recorder);
    char folder[] = "/tmp/mbassertXXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    mb::Assert::getInstance().setHandler(recorder.get());
    mb::Assert::getInstance().setFolder(folder);
    const int value = 3;
    MB_ASSERT(value < 2);
    mb::Assert::getInstance().setHandler(nullptr);
    mb::Assert::getInstance().setFolder("");
    ASSERT_EQ(recorder->calls.size(), 1u);
    EXPECT_NE(recorder->calls[0].find("BaseTest.cpp|"), std::string::npos);
    EXPECT_NE(recorder->calls[0].find("|value < 2"), std::string::npos);

    DIR* dir = opendir(folder);
    std::string name;
    while (dirent* e = readdir(dir))
        if (e->d_name[0] != '.')
            name = e->d_name;
    closedir(dir);
    ASSERT_EQ(name.size(), std::string("assert_20110302_090507.txt").size());
    EXPECT_EQ(name.rfind("assert_", 0), 0u);
    FILE* in = std::fopen((std::string(folder) + "/" + name).c_str(), "r");
    ASSERT_NE(in, nullptr);
    char text[1024] = {};
    const size_t n = std::fread(text, 1, sizeof text - 1, in);
    std::fclose(in);
    const std::string content(text, n);
    EXPECT_EQ(content.rfind("[file] ", 0), 0u);
    EXPECT_NE(content.find("\n[line] "), std::string::npos);
    EXPECT_NE(content.find("\n[func] "), std::string::npos);
    EXPECT_NE(content.find("\n[text] value < 2\n"), std::string::npos);
    std::remove((std::string(folder) + "/" + name).c_str());
    rmdir(folder);
}

TEST(AssertDeathTest, WithoutHandlerPrintsAndStops)
{
    // The child's standard output is checked through a file.
    const std::string path = "/tmp/mbassert_out_" + std::to_string(getpid());
    auto run = [&](const char* text) {
        EXPECT_EXIT(
            {
                std::freopen(path.c_str(), "w", stdout);
                mb::Assert::getInstance().report("a.cpp", 7, "int g(int)", text);
            },
            ::testing::ExitedWithCode(3), "");
        FILE* in = std::fopen(path.c_str(), "r");
        char buffer[256] = {};
        const size_t n = in ? std::fread(buffer, 1, sizeof buffer - 1, in) : 0;
        if (in)
            std::fclose(in);
        std::remove(path.c_str());
        return std::string(buffer, n);
    };
    EXPECT_EQ(run("p != 0"), "mb::Assert:file=a.cpp line=7 func=int g(int) text=p != 0\n");
    EXPECT_EQ(run(nullptr), "mb::Assert:file=a.cpp line=7 func=int g(int)\n");
}

TEST(FormatTimeTest, SequencesAsTheFormatterWritesThem)
{
    setenv("TZ", "UTC", 1);
    tzset();
    tm when{};
    when.tm_year = 2011 - 1900;
    when.tm_mon = 2;
    when.tm_mday = 2;
    when.tm_hour = 9;
    when.tm_min = 5;
    when.tm_sec = 7;
    const uint32_t t = static_cast<uint32_t>(timegm(&when));  // a Wednesday
    struct Case {
        const char* format;
        const char* expected;
    };
    const Case cases[] = {
        {"%Y%M%D_%H%I%S", "20110302_090507"},
        {"%y/%m/%d %h:%i:%s", "11/3/2 9:5:7"},
        {"%w", "Wed"},
        {"%W", "\x90\x85"},
        {"100%% %q", "100% %q"},
        {"end%", "end%"},
        {"plain", "plain"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mb::formatTime(t, c.format), c.expected) << c.format;
    // Sunday and Saturday in Shift-JIS.
    EXPECT_EQ(mb::formatTime(t + 4 * 86400, "%W%w"), "\x93\xFASun");
    EXPECT_EQ(mb::formatTime(t + 3 * 86400, "%W%w"), "\x93\x79Sat");
}
