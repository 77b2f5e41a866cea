// Opening the programs' files: what is not a regular file, or too large for its kind, is refused at once and named.
#include "win32/RegularFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder of its own and removes it afterwards with whatever the test put
// there.
class RegularFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and is
        // copied to dir only after the call.
        char folder[] = "/tmp/win32-regular-XXXXXX";
        ASSERT_NE(::mkdtemp(folder), nullptr);
        dir = folder;
    }
    void TearDown() override
    {
        // -1 means that the test opened no socket.
        if (socketFd >= 0)
            ::close(socketFd);
        // remove_all deletes links themselves and does not follow them, so the order in which
        // links and targets go does not matter.
        fs::remove_all(dir);
    }
    // Makes a file of the given length without writing data, so the gigabyte cases take next to no
    // disk space, and returns its path.
    std::string sparse(const char* name, std::uint64_t size)
    {
        const std::string path = (dir / name).string();
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this function
        // returns a string.
        EXPECT_GE(fd, 0);
        EXPECT_EQ(::ftruncate(fd, off_t(size)), 0);
        ::close(fd);
        return path;
    }
    fs::path dir;
    int socketFd = -1;
};

// Each hostile stand-in returns at once (no writer ever opens the FIFO), with errno and a line
// on stderr naming the file and why; a plain file, and a link to one, open as before.
TEST_F(RegularFileTest, OnlyARegularFileWithinItsKindsBoundOpens)
{
    // The endings matter: the size bound and the wording of a refusal follow from the file's kind,
    // as the .ini, .tpo and .lua rows below show.
    const std::string fifo = (dir / "bank.xsb").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = (dir / "model.tpo").string();
    fs::create_directory(folder);
    const std::string plain = (dir / "game_conf.lua").string();
    // The temporary stream closes at the end of this statement, so the text is on file before
    // anything opens it.
    std::ofstream(plain) << "Settings = {}\n";
    const std::string linkToFifo = (dir / "linked.ini").string();
    // A refusal through this link must name the link, the path the caller gave, and not the FIFO
    // behind it.
    fs::create_symlink(fifo, linkToFifo);
    const std::string linkToPlain = (dir / "linked.lua").string();
    fs::create_symlink(plain, linkToPlain);
    const std::string sock = (dir / "journal.jnl").string();
    socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must fit sun_path whole, since snprintf would cut a longer one and bind would then
    // create a different name.
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", sock.c_str());
    ASSERT_EQ(::bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    // The sparse files are made while this table is built, so all exist before the first row runs.
    // The script bound is inclusive: 1048576 bytes open and 1048577 are refused, and the .LUA row
    // shows that the ending's case does not matter.
    const struct {
        std::string path;
        int flags;
        int error; // 0: opens
        // The exact text expected on stderr, newline included; empty where nothing may be printed.
        std::string said;
    } cases[] = {
        {plain, O_RDONLY, 0, ""},
        {linkToPlain, O_RDONLY, 0, ""},
        {fifo, O_RDONLY, EINVAL, fifo + ": is a FIFO, not a regular file; not read\n"},
        {fifo, O_RDWR, EINVAL, fifo + ": is a FIFO, not a regular file; not read\n"},
        {linkToFifo, O_RDONLY, EINVAL, linkToFifo + ": is a FIFO, not a regular file; not read\n"},
        {folder, O_RDONLY, EISDIR, folder + ": is a folder, not a regular file; not read\n"},
        {"/dev/zero", O_RDONLY, EINVAL, "/dev/zero: is a device, not a regular file; not read\n"},
        {sock, O_RDONLY, ENXIO, ""}, // a socket does not open as a file at all
        {(dir / "absent.lua").string(), O_RDONLY, ENOENT, ""},
        {sparse("huge.ini", std::uint64_t(1) << 30), O_RDONLY, EFBIG,
         (dir / "huge.ini").string() + ": is 1073741824 bytes, more than the 1 MiB a settings file may have; not read\n"},
        {sparse("huge.tpo", std::uint64_t(2) << 30), O_RDONLY, EFBIG,
         (dir / "huge.tpo").string() + ": is 2147483648 bytes, more than the 64 MiB a model may have; not read\n"},
        {sparse("huge.LUA", (1 << 20) + 1), O_RDONLY, EFBIG,
         (dir / "huge.LUA").string() + ": is 1048577 bytes, more than the 1 MiB a configuration script may have; not read\n"},
        {sparse("at-the-bound.lua", 1 << 20), O_RDONLY, 0, ""},
        // Written in place, not read whole: the size bound is for reads.
        {sparse("block.tpo", std::uint64_t(65) << 20), O_RDWR, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path + " flags " + std::to_string(c.flags));
        testing::internal::CaptureStderr();
        // Cleared so that an error left by an earlier row cannot pass for this one's.
        errno = 0;
        std::string reason;
        const int fd = win32::openRegularFile(c.path.c_str(), c.flags, 0600, &reason);
        // Saved at once, because collecting the captured output does file work of its own that can
        // change errno.
        const int error = errno;
        const std::string said = testing::internal::GetCapturedStderr();
        if (c.error == 0) {
            ASSERT_GE(fd, 0) << said;
            // A non-blocking open is what keeps a FIFO from holding the caller; that flag must not
            // remain on a descriptor that is handed out.
            EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0) << "the descriptor blocks as a plain one does";
            ::close(fd);
        } else {
            EXPECT_EQ(fd, -1);
            EXPECT_EQ(error, c.error);
        }
        EXPECT_EQ(said, c.said);
        // The reason is the stderr line without its newline, and is empty whenever nothing was
        // printed, as for the absent file.
        EXPECT_EQ(reason + (reason.empty() ? "" : "\n"), c.said);
    }
    testing::internal::CaptureStderr();
    // The stream form refuses with null and prints the same line.
    EXPECT_EQ(win32::openRegularStream(fifo.c_str()), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), fifo + ": is a FIFO, not a regular file; not read\n");
    std::FILE* stream = win32::openRegularStream(plain.c_str());
    ASSERT_NE(stream, nullptr);
    char line[32] = {};
    EXPECT_NE(std::fgets(line, sizeof line, stream), nullptr);
    EXPECT_STREQ(line, "Settings = {}\n");
    std::fclose(stream);
}

// Every kind's bound is above its largest file in the data set, so no shipped file is refused.
TEST(RegularFileLimits, EveryDataFileIsWithinItsKindsBound)
{
    // Counted so that an empty or misplaced data folder fails the test instead of passing with
    // nothing checked.
    std::size_t seen = 0;
    for (const auto& entry : fs::recursive_directory_iterator(std::string(MS_SOURCE_DIR) + "/Data")) {
        if (!entry.is_regular_file())
            continue;
        ++seen;
        const win32::ReadLimit limit = win32::readLimitOf(entry.path().c_str());
        // Doubling the size asks for room to spare: under a 1 MiB bound a file may have at most
        // 524288 bytes.
        EXPECT_LE(entry.file_size() * 2, limit.bytes) << entry.path() << " is near its " << limit.kind << "'s bound";
    }
    EXPECT_GT(seen, 100u);
}

} // namespace
