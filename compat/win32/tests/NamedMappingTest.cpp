// Named mappings: shared by name, and the name gone with the last holder's close, across processes.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <string>

#include "win32/NamedMapping.h"

namespace {

std::string uniqueName(const char* what)
{
    return "/namedmappingtest-" + std::to_string(getpid()) + "-" + what;
}

bool nameExists(const std::string& name)
{
    struct stat st{};
    return stat(("/dev/shm" + name).c_str(), &st) == 0;
}

// A child that maps the name, writes a byte, says so through the pipe and waits to be told to
// end: cleanly (closing its mapping) or by SIGKILL.
pid_t holder(const std::string& name, int ready[2], int go[2])
{
    const pid_t pid = fork();
    if (pid == 0) {
        win32::NamedMapping m;
        if (m.open(name, 64) != win32::NamedMapping::Result::Mapped)
            _exit(2);
        static_cast<char*>(m.view())[0] = 'c';
        char c = 1;
        if (write(ready[1], &c, 1) != 1 || read(go[0], &c, 1) != 1)
            _exit(3);
        m.close();
        _exit(0);
    }
    return pid;
}

TEST(Win32NamedMapping, TheNameGoesWithTheLastHolder)
{
    const std::string name = uniqueName("last");
    win32::NamedMapping a, b;
    ASSERT_EQ(a.open(name, 64), win32::NamedMapping::Result::Mapped);
    ASSERT_EQ(b.open(name, 64), win32::NamedMapping::Result::Mapped);
    static_cast<char*>(a.view())[5] = 'x';
    EXPECT_EQ(static_cast<char*>(b.view())[5], 'x'); // one block under one name
    a.close();
    EXPECT_TRUE(nameExists(name)) << "b still holds it";
    EXPECT_EQ(static_cast<char*>(b.view())[5], 'x');
    b.close();
    EXPECT_FALSE(nameExists(name));
    // A new holder starts a fresh block.
    ASSERT_EQ(a.open(name, 64), win32::NamedMapping::Result::Mapped);
    EXPECT_EQ(static_cast<char*>(a.view())[5], 0);
    a.close();
    EXPECT_FALSE(nameExists(name));
}

TEST(Win32NamedMapping, AnotherProcessHoldsTheBlockUntilItCloses)
{
    const std::string name = uniqueName("process");
    int ready[2], go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    const pid_t child = holder(name, ready, go);
    ASSERT_GT(child, 0);
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    {
        win32::NamedMapping mine;
        ASSERT_EQ(mine.open(name, 64), win32::NamedMapping::Result::Mapped);
        EXPECT_EQ(static_cast<char*>(mine.view())[0], 'c');
    } // closed while the child holds it: the name stays
    EXPECT_TRUE(nameExists(name));
    ASSERT_EQ(write(go[1], &c, 1), 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_FALSE(nameExists(name)) << "the child closed last";
    for (int fd : {ready[0], ready[1], go[0], go[1]})
        close(fd);
}

TEST(Win32NamedMapping, AKilledHoldersNameIsRemovedByTheNextLastClose)
{
    const std::string name = uniqueName("killed");
    int ready[2], go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    const pid_t child = holder(name, ready, go);
    ASSERT_GT(child, 0);
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(nameExists(name)) << "nothing ran for the killed holder";
    win32::NamedMapping next;
    ASSERT_EQ(next.open(name, 64), win32::NamedMapping::Result::Mapped);
    EXPECT_EQ(static_cast<char*>(next.view())[0], 0); // nothing of the dead run is read as live
    next.close();
    EXPECT_FALSE(nameExists(name));
    for (int fd : {ready[0], ready[1], go[0], go[1]})
        close(fd);
}

// Each holder killed in turn while others live: the block lives on with them; only an opener
// that finds no live holder starts from zeros, however many killed holders left it.
TEST(Win32NamedMapping, ABlockIsZeroedOnlyWhenNoLiveHolderIsLeft)
{
    const std::string name = uniqueName("alive");
    int ready[2], go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    win32::NamedMapping live;
    ASSERT_EQ(live.open(name, 64), win32::NamedMapping::Result::Mapped);
    static_cast<char*>(live.view())[7] = 'L';
    for (int round = 0; round < 3; ++round) {
        const pid_t child = holder(name, ready, go);
        ASSERT_GT(child, 0);
        char c = 0;
        ASSERT_EQ(read(ready[0], &c, 1), 1);
        EXPECT_EQ(static_cast<char*>(live.view())[0], 'c');
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        static_cast<char*>(live.view())[0] = 0;
    }
    win32::NamedMapping again;
    ASSERT_EQ(again.open(name, 64), win32::NamedMapping::Result::Mapped);
    EXPECT_EQ(static_cast<char*>(again.view())[7], 'L') << "a live holder keeps the block";
    again.close();
    live.close();
    EXPECT_FALSE(nameExists(name));
    for (int fd : {ready[0], ready[1], go[0], go[1]})
        close(fd);
}

} // namespace
