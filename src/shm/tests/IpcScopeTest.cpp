// The default scope of the cabinet's names and the single-instance lock that carries it.
#include "shm/InstanceLock.h"
#include "shm/IpcScope.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// Restores the scope variable a test changes.
class ScopeVariable : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* v = std::getenv("MB_IPC_SCOPE");
        // A variable set to an empty text differs from an unset one: useDefaultIpcScope() leaves
        // the first alone and fills in the second.
        had = v != nullptr;
        if (had)
            saved = v;
    }
    void TearDown() override
    {
        if (had)
            setenv("MB_IPC_SCOPE", saved.c_str(), 1);
        else
            unsetenv("MB_IPC_SCOPE");
    }
    bool had = false;
    std::string saved;
};

std::string cwd()
{
    char buffer[4096];
    return getcwd(buffer, sizeof buffer) ? buffer : "";
}

}  // namespace

// The folders need not exist, since the path is made canonical only as far as it does and the rest
// is normalised as text.
TEST(IpcScope, OneFolderHoweverSpeltAndOneScopePerUserAndFolder)
{
    const std::string a = mb::defaultIpcScope("./Data/SaveData/");
    EXPECT_EQ(a, mb::defaultIpcScope("Data/SaveData"));
    EXPECT_EQ(a, mb::defaultIpcScope(cwd() + "/Data/SaveData/"));
    EXPECT_EQ(a, mb::defaultIpcScope("Data/x/../SaveData//"));
    EXPECT_NE(a, mb::defaultIpcScope("./Data/SaveData2/"));
    const std::string user = "u" + std::to_string(geteuid()) + "-";
    // A search from the back limited to position 0 is a test for a prefix.
    EXPECT_EQ(a.rfind(user, 0), 0u) << a;
    EXPECT_EQ(a.size(), user.size() + 17) << a; // 16 hex digits and a separator
    // The scope becomes part of a shared memory name, where only the leading slash belongs.
    EXPECT_EQ(a.find('/'), std::string::npos) << a;
}

TEST_F(ScopeVariable, TheDefaultNeverReplacesAGivenScope)
{
    setenv("MB_IPC_SCOPE", "given_", 1);
    mb::useDefaultIpcScope("./Data/SaveData/");
    EXPECT_EQ(mb::ipcScope(), "given_");
    unsetenv("MB_IPC_SCOPE");
    EXPECT_EQ(mb::ipcScope(), "");
    mb::useDefaultIpcScope("./Data/SaveData/");
    EXPECT_EQ(mb::ipcScope(), mb::defaultIpcScope("./Data/SaveData/"));
}

TEST_F(ScopeVariable, ALockIsHeldOncePerScope)
{
    // The process id keeps test runs going on at the same time from taking each other's lock.
    const std::string base = "ipcscopetest" + std::to_string(getpid()) + "_";
    setenv("MB_IPC_SCOPE", (base + "a_").c_str(), 1);
    mb::InstanceLock first("Lock");
    ASSERT_TRUE(first.acquired());
    {
        // The name is bound to the first socket, so a second bind fails even within one process.
        mb::InstanceLock second("Lock");
        EXPECT_FALSE(second.acquired());
    }
    // The scope is read when a lock is constructed, so the first lock keeps its old name and does
    // not collide.
    setenv("MB_IPC_SCOPE", (base + "b_").c_str(), 1);
    mb::InstanceLock other("Lock");
    EXPECT_TRUE(other.acquired());
}
