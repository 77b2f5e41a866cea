// A process whose threads wait on the stand-in's events ends when another thread calls exit().
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "win32/Handle.h"
#include "win32/Sync.h"

namespace {

// The child: one thread and the main thread wait for ever on events no one sets, as the frame loop and
// a worker wait, while a third thread ends the process.
[[noreturn]] void waitWhileAnotherThreadExits()
{
    HANDLE never = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE alsoNever = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::thread worker([never] { WaitForSingleObject(never, INFINITE); });
    worker.detach();
    std::thread ender([] {
        // Long enough for both waits to have begun on any machine that runs this at all.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        std::exit(0);
    });
    ender.detach();
    WaitForSingleObject(alsoNever, INFINITE);
    std::_Exit(3);
}

} // namespace

TEST(Win32ProcessExit, ExitFromAnotherThreadEndsAProcessWhoseThreadsWait)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        waitWhileAnotherThreadExits();
    int status = 0;
    pid_t ended = 0;
    // Generous: the child needs a fraction of a second; only a hang takes the whole bound.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while ((ended = waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (ended == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        FAIL() << "the process still ran 60 s after exit()";
    }
    ASSERT_EQ(ended, child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
