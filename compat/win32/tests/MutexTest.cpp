// Named mutexes: sharing by name, recursion, time-outs and abandoned holders across processes.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "win32/Handle.h"
#include "win32/Mutex.h"
#include "win32/Security.h"
#include "win32/Sync.h"
#include "win32/Thread.h"

namespace {

// The tests use fixed mutex names, so each test process sets a namespace of its own before
// creating any; a forked child inherits it.
class Win32Mutex : public ::testing::Test {
protected:
    void SetUp() override
    {
        // For process 4321 this gives "mutextest4321".
        const std::string space = "mutextest" + std::to_string(getpid());
        setenv("MS_IPC_NAMESPACE", space.c_str(), 1);
    }
};

// Thread entry that tries the mutex passed as its argument without waiting; the wait's result
// becomes the thread's exit code, where the test reads it.
DWORD WINAPI tryTake(LPVOID p)
{
    return WaitForSingleObject(static_cast<HANDLE>(p), 0);
}

} // namespace

TEST_F(Win32Mutex, SameNameIsOneMutexAndRecursive)
{
    HANDLE a = CreateMutexA(nullptr, FALSE, "Global\\TEST_MUTEX");
    ASSERT_NE(a, nullptr);
    // Creating and opening both return a valid handle; only the last error tells them apart, so it
    // is read before any other call can change it.
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    HANDLE b = CreateMutexA(nullptr, FALSE, "Global\\TEST_MUTEX");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);

    // This wait and the next go through different handles but count on one mutex, so the thread
    // then holds it twice.
    EXPECT_EQ(WaitForSingleObject(a, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(b, 10), WAIT_OBJECT_0); // recursive for the owner
    // Another thread sees it held through either handle.
    HANDLE t = CreateThread(nullptr, 0, tryTake, b, 0, nullptr);
    // The exit code is the thread's result only once the thread has ended.
    WaitForSingleObject(t, INFINITE);
    DWORD code = 0;
    GetExitCodeThread(t, &code);
    EXPECT_EQ(code, WAIT_TIMEOUT);
    CloseHandle(t);

    EXPECT_TRUE(ReleaseMutex(a));
    EXPECT_TRUE(ReleaseMutex(b));
    // Two waits were matched by two releases, so the count is back at zero and a third release
    // finds no owner.
    EXPECT_FALSE(ReleaseMutex(a));
    EXPECT_EQ(GetLastError(), ERROR_NOT_OWNER);
    CloseHandle(a);
    CloseHandle(b);
    // The last close removes the name.
    EXPECT_EQ(OpenMutexA(SYNCHRONIZE, FALSE, "Global\\TEST_MUTEX"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(Win32Mutex, HeldByAnotherProcessTimesOutThenAbandonedWhenItDies)
{
    // Created before the fork, so the child waits on the inherited handle rather than opening the
    // name itself.
    HANDLE m = CreateMutexA(nullptr, FALSE, "PF_TEST_ABANDON");
    ASSERT_NE(m, nullptr);
    // ready carries the child's word that it holds the mutex; go carries the parent's word that it
    // may die.
    int ready[2];
    int go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    const pid_t child = fork();
    if (child == 0) {
        // Take the mutex, tell the parent, wait for its word, then die holding it.
        if (WaitForSingleObject(m, INFINITE) != WAIT_OBJECT_0)
            _exit(2);
        char c = 1;
        (void)!write(ready[1], &c, 1);
        (void)!read(go[0], &c, 1);
        // _exit runs no destructors or exit handlers, so nothing releases the mutex on the way
        // out.
        _exit(0);
    }
    char c = 0;
    // Blocks until the child owns the mutex; without this the time-outs below would race with the
    // child's wait.
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    EXPECT_EQ(WaitForSingleObject(m, 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(m, 30), WAIT_TIMEOUT);
    (void)!write(go[1], &c, 1);
    int status = 0;
    // Once the child is reaped it is certainly dead, so the next wait must find the mutex
    // abandoned and not merely held.
    waitpid(child, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // An abandoned result still makes the caller the owner, which is why the release that follows
    // succeeds.
    EXPECT_EQ(WaitForSingleObject(m, 1000), WAIT_ABANDONED);
    // Once taken over it behaves normally again.
    EXPECT_TRUE(ReleaseMutex(m));
    // Abandonment is reported to one waiter only; this wait gets the ordinary result.
    EXPECT_EQ(WaitForSingleObject(m, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(ReleaseMutex(m));
    CloseHandle(m);
    for (int fd : {ready[0], ready[1], go[0], go[1]})
        close(fd);
}

TEST_F(Win32Mutex, WorldAccessDescriptorIsRecognised)
{
    SECURITY_DESCRIPTOR sd;
    ASSERT_TRUE(InitializeSecurityDescriptor(&sd, SECURITY_DESCRIPTOR_REVISION));
    SECURITY_ATTRIBUTES sa = {sizeof(SECURITY_ATTRIBUTES), &sd, FALSE};
    // The descriptor has no access list yet, and that does not count as world access.
    EXPECT_FALSE(win32::grantsWorldAccess(&sa));
    SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
    PSID everyone = nullptr;
    // Only the first sub-authority counts, as the count of 1 says; the seven zeros just fill the
    // parameter list.
    ASSERT_TRUE(AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everyone));
    // A byte array has no alignment of its own, and the ACL structures are laid directly over it.
    alignas(8) unsigned char aclBuffer[64];
    PACL acl = reinterpret_cast<PACL>(aclBuffer);
    ASSERT_TRUE(InitializeAcl(acl, sizeof(aclBuffer), ACL_REVISION));
    ASSERT_TRUE(AddAccessAllowedAce(acl, ACL_REVISION, SYNCHRONIZE | MUTEX_MODIFY_STATE, everyone));
    ASSERT_TRUE(SetSecurityDescriptorDacl(&sd, TRUE, acl, FALSE));
    // sa points at sd, so the list added to sd since the first check is seen without rebuilding
    // sa.
    EXPECT_TRUE(win32::grantsWorldAccess(&sa));
    // sa is used again below, so the ACL has to hold its own copy of the SID by now.
    FreeSid(everyone);
    HANDLE m = CreateMutexA(&sa, FALSE, "Global\\TEST_WORLD");
    ASSERT_NE(m, nullptr);
    CloseHandle(m);
}

TEST_F(Win32Mutex, UnnamedIsPrivateAndInitialOwnerHoldsIt)
{
    // TRUE makes this thread the owner from creation; that counts as one acquisition, so the
    // single release below is enough.
    HANDLE m = CreateMutexA(nullptr, TRUE, nullptr);
    ASSERT_NE(m, nullptr);
    HANDLE t = CreateThread(nullptr, 0, tryTake, m, 0, nullptr);
    WaitForSingleObject(t, INFINITE);
    DWORD code = 0;
    GetExitCodeThread(t, &code);
    EXPECT_EQ(code, WAIT_TIMEOUT);
    CloseHandle(t);
    EXPECT_TRUE(ReleaseMutex(m));
    CloseHandle(m);
}
