// COM port stand-in over a real pseudo-terminal: names, raw bytes, queue counts, hang-up, overlapped reads.
#include "win32/Serial.h"
#include "win32/Sync.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

// The far end of the line: the pty master, as a device would hold it.
struct Peer {
    // -1 once the line is closed, which lets closeLine run again without closing a descriptor
    // twice.
    int master = -1;
    // The terminal's other end, which the tests map to a COM port.
    std::string slavePath;
    // The slave can be opened only after grantpt and unlockpt, so both run before its path is
    // published.
    Peer()
    {
        // O_NOCTTY keeps the terminal from becoming the test process's controlling terminal.
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        ::grantpt(master);
        ::unlockpt(master);
        // ptsname returns a buffer that later calls reuse, so the string keeps a copy.
        slavePath = ::ptsname(master);
    }
    ~Peer() { closeLine(); }
    // Closing the master hangs up the slave, which is how a test makes the device vanish while the
    // port is open.
    void closeLine()
    {
        if (master >= 0)
            ::close(master);
        master = -1;
    }
    // Collects bytes until count have come or ms have passed. The result is short after a time-out
    // and can exceed count, since one read takes up to 256 bytes; comparing it whole therefore
    // also catches surplus bytes that were read.
    std::vector<BYTE> readFor(size_t count, int ms = 1000)
    {
        std::vector<BYTE> out;
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (out.size() < count && std::chrono::steady_clock::now() < until) {
            // Waits in slices of 10 ms so that the deadline is looked at again even when nothing
            // arrives.
            pollfd p{master, POLLIN, 0};
            if (::poll(&p, 1, 10) > 0 && (p.revents & POLLIN)) {
                BYTE buf[256];
                ssize_t n = ::read(master, buf, sizeof buf);
                if (n > 0)
                    out.insert(out.end(), buf, buf + n);
            }
        }
        return out;
    }
};

HANDLE openCom(const char* name, DWORD flags = FILE_ATTRIBUTE_NORMAL)
{
    return CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, flags, nullptr);
}

// Polls until count bytes are queued, for 200 rounds of 2 ms or roughly 0.4 s, then returns the
// last count seen, which may be lower or higher. ClearCommError also takes any pending line
// errors, so a test that wants those must call this first.
DWORD waitQueued(HANDLE port, DWORD count)
{
    COMSTAT stat{};
    DWORD errors = 0;
    for (int i = 0; i < 200; ++i) {
        if (!ClearCommError(port, &errors, &stat))
            return 0;
        if (stat.cbInQue >= count)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return stat.cbInQue;
}

// Maps COM7 to a fresh pseudo-terminal for each test. The peer is a member, so it exists before
// SetUp needs its path and outlives TearDown.
class SerialTest : public ::testing::Test {
protected:
    void SetUp() override { win32SetComDevicePath(7, peer.slavePath.c_str()); }
    void TearDown() override { win32ClearComDevicePaths(); }
    Peer peer;
};

TEST_F(SerialTest, NamesMapToConfiguredDevices)
{
    // The device prefix is optional and the case of the name is ignored.
    for (const char* name : {"\\\\.\\COM7", "COM7", "\\\\.\\com7"}) {
        HANDLE port = openCom(name);
        ASSERT_NE(port, INVALID_HANDLE_VALUE) << name;
        CloseHandle(port);
    }
    // Only port 7 is mapped, so these fail as missing files do.
    for (const char* name : {"\\\\.\\COM0", "\\\\.\\COM8", "\\\\.\\COM12"}) {
        EXPECT_EQ(openCom(name), INVALID_HANDLE_VALUE) << name;
        EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND) << name;
    }
    ::setenv("MS_COM12", peer.slavePath.c_str(), 1);
    // The same name failed a moment ago, so the variable has to be looked up at each open rather
    // than once at the start.
    HANDLE twelve = openCom("\\\\.\\COM12");
    EXPECT_NE(twelve, INVALID_HANDLE_VALUE);
    ::unsetenv("MS_COM12");
    CloseHandle(twelve);
}

// A user who cannot reach a board learns from the console which port it was and why, once.
TEST_F(SerialTest, APortThatCannotBeOpenedIsNamedWithItsCause)
{
    // Each port opened once first, so that what other tests reported before counts for nothing.
    ::setenv("MS_COM9", peer.slavePath.c_str(), 1);
    // A successful open makes the port's next failure be reported again, whatever was printed for
    // it earlier.
    HANDLE nine = openCom("\\\\.\\COM9");
    ASSERT_NE(nine, INVALID_HANDLE_VALUE);
    CloseHandle(nine);
    ::unsetenv("MS_COM9");
    // Stays open through the loop; it is what makes the COM7 row fail as held.
    HANDLE held = openCom("\\\\.\\COM7");
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const struct {
        const char* name;
        std::string said;
    } cases[] = {
        {"\\\\.\\COM9", "COM9 cannot be opened: no device is mapped (MS_COM9 is not set)\n"},
        {"\\\\.\\COM7", "COM7 (" + peer.slavePath + ") cannot be opened: held by another program\n"},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(openCom(c.name), INVALID_HANDLE_VALUE);
        // The second failure must add nothing: the comparison below allows one line for the two
        // attempts.
        EXPECT_EQ(openCom(c.name), INVALID_HANDLE_VALUE);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "win32: " + c.said) << c.name;
    }
    CloseHandle(held);
}

TEST_F(SerialTest, PortIsExclusive)
{
    HANDLE first = openCom("\\\\.\\COM7");
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    EXPECT_EQ(openCom("\\\\.\\COM7"), INVALID_HANDLE_VALUE);
    // A port in use is told apart from a missing one, which gives ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    CloseHandle(first);
    // Closing the first handle is enough to free the port.
    HANDLE again = openCom("\\\\.\\COM7");
    EXPECT_NE(again, INVALID_HANDLE_VALUE);
    CloseHandle(again);
}

TEST_F(SerialTest, BytesPassUnchangedBothWays)
{
    HANDLE port = openCom("\\\\.\\COM7");
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    DCB dcb{};
    // The current state is read first so that only the speed changes when it is written back.
    ASSERT_TRUE(GetCommState(port, &dcb));
    dcb.BaudRate = 38400;
    ASSERT_TRUE(SetCommState(port, &dcb));
    // MAXDWORD with two zeros makes a read return at once with whatever is queued, even nothing.
    COMMTIMEOUTS immediate{MAXDWORD, 0, 0, 0, 0};
    ASSERT_TRUE(SetCommTimeouts(port, &immediate));

    // Bytes a cooked line would change: CR, LF, XON, XOFF, DEL, ^C, ^D, 0xFF.
    const std::vector<BYTE> awkward = {0x0D, 0x0A, 0x11, 0x13, 0x7F, 0x03, 0x04, 0xFF, 0x00, 0xE0, 0xD0};
    DWORD done = 0;
    ASSERT_TRUE(WriteFile(port, awkward.data(), DWORD(awkward.size()), &done, nullptr));
    EXPECT_EQ(done, awkward.size());
    EXPECT_EQ(peer.readFor(awkward.size()), awkward);

    ASSERT_EQ(::write(peer.master, awkward.data(), awkward.size()), ssize_t(awkward.size()));
    // Reads do not wait under these time-outs, so all 11 bytes must be queued first or the read
    // could return only part of them.
    EXPECT_EQ(waitQueued(port, DWORD(awkward.size())), awkward.size());
    std::vector<BYTE> got(64);
    // Asks for 64 bytes and gets the 11 queued; done gives the real length.
    ASSERT_TRUE(ReadFile(port, got.data(), 64, &done, nullptr));
    got.resize(done);
    EXPECT_EQ(got, awkward);

    auto start = std::chrono::steady_clock::now();
    // An empty queue on a live line is a success with zero bytes, not an error.
    ASSERT_TRUE(ReadFile(port, got.data(), 1, &done, nullptr));
    EXPECT_EQ(done, 0u);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
    CloseHandle(port);
}

TEST_F(SerialTest, LineErrorsAreReportedOnceWithQueueCount)
{
    HANDLE port = openCom("\\\\.\\COM7");
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    const BYTE three[3] = {1, 2, 3};
    ASSERT_EQ(::write(peer.master, three, 3), 3);
    ASSERT_EQ(waitQueued(port, 3), 3u);
    // Injected after waitQueued, whose ClearCommError calls would have consumed the error.
    ASSERT_TRUE(win32InjectCommErrors(port, CE_FRAME));
    DWORD errors = 0;
    COMSTAT stat{};
    ASSERT_TRUE(ClearCommError(port, &errors, &stat));
    EXPECT_EQ(errors, CE_FRAME);
    EXPECT_EQ(stat.cbInQue, 3u);
    // The call before reported the framing error and cleared it, so this one finds none; the three
    // queued bytes were left alone.
    ASSERT_TRUE(ClearCommError(port, &errors, &stat));
    EXPECT_EQ(errors, 0u);
    ASSERT_TRUE(PurgeComm(port, PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR));
    ASSERT_TRUE(ClearCommError(port, &errors, &stat));
    EXPECT_EQ(stat.cbInQue, 0u);
    CloseHandle(port);
}

TEST_F(SerialTest, ClosedPeerIsAccessDenied)
{
    HANDLE port = openCom("\\\\.\\COM7");
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    // With these time-outs a quiet but live line reads as success with zero bytes, so the failure
    // below can only mean the hang-up.
    COMMTIMEOUTS immediate{MAXDWORD, 0, 0, 0, 0};
    ASSERT_TRUE(SetCommTimeouts(port, &immediate));
    peer.closeLine();
    BYTE buf[8];
    DWORD done = 0;
    EXPECT_FALSE(ReadFile(port, buf, sizeof buf, &done, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    DWORD errors = 0;
    COMSTAT stat{};
    EXPECT_FALSE(ClearCommError(port, &errors, &stat));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_FALSE(WriteFile(port, buf, 1, &done, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    CloseHandle(port);
}

// Follows one overlapped read from pending to complete, then a second that is ended by a purge.
TEST_F(SerialTest, OverlappedReadWaitsInTheBackground)
{
    HANDLE port = openCom("\\\\.\\COM7", FILE_FLAG_OVERLAPPED);
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    // All zeros means no time-out at all: the read ends only when its four bytes are in or it is
    // aborted.
    COMMTIMEOUTS waitAll{0, 0, 0, 0, 0};
    ASSERT_TRUE(SetCommTimeouts(port, &waitAll));
    OVERLAPPED ov{};
    // Manual reset, so the event stays set after the wait that sees it.
    ov.hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    BYTE buf[4] = {};
    DWORD done = 0;
    // False with ERROR_IO_PENDING means started, not failed; buf and ov belong to the read until
    // it ends.
    ASSERT_FALSE(ReadFile(port, buf, 4, &done, &ov));
    ASSERT_EQ(GetLastError(), ERROR_IO_PENDING);
    // FALSE asks without waiting, so an unfinished read is reported as incomplete.
    EXPECT_FALSE(GetOverlappedResult(port, &ov, &done, FALSE));
    EXPECT_EQ(GetLastError(), ERROR_IO_INCOMPLETE);
    const BYTE data[4] = {9, 8, 7, 6};
    ASSERT_EQ(::write(peer.master, data, 2), 2);
    // Two of four bytes have arrived, and a partial read must not set the event.
    EXPECT_EQ(WaitForSingleObject(ov.hEvent, 100), WAIT_TIMEOUT);
    ASSERT_EQ(::write(peer.master, data + 2, 2), 2);
    EXPECT_EQ(WaitForSingleObject(ov.hEvent, 2000), WAIT_OBJECT_0);
    ASSERT_TRUE(GetOverlappedResult(port, &ov, &done, TRUE));
    EXPECT_EQ(done, 4u);
    EXPECT_EQ(std::vector<BYTE>(buf, buf + 4), std::vector<BYTE>(data, data + 4));

    // A purge with abort ends a waiting read.
    ASSERT_FALSE(ReadFile(port, buf, 4, &done, &ov));
    ASSERT_EQ(GetLastError(), ERROR_IO_PENDING);
    ASSERT_TRUE(PurgeComm(port, PURGE_RXABORT | PURGE_RXCLEAR));
    // TRUE waits for the read to end; without the purge this would never return, as no more bytes
    // are sent.
    EXPECT_FALSE(GetOverlappedResult(port, &ov, &done, TRUE));
    EXPECT_EQ(GetLastError(), ERROR_OPERATION_ABORTED);
    // Closed only now that no read is left that could set it.
    CloseHandle(ov.hEvent);
    CloseHandle(port);
}

// A line that takes one byte per write and interrupts every other call.
long trickleWrite(int fd, const void* buffer, unsigned long count)
{
    // Counted per thread, so each thread sees the same strict alternation without a lock.
    thread_local int calls = 0;
    // Even calls fail and odd ones write a byte, so a fresh thread needs 21 calls for an 11-byte
    // frame: 11 writes and 10 interrupts.
    if (++calls % 2 == 0) {
        errno = EINTR;
        return -1;
    }
    // A request for zero bytes stays zero instead of reading past an empty buffer.
    return ::write(fd, buffer, count == 0 ? 0 : 1);
}

// Interrupts the odd calls, so the first read on each thread fails; the even ones read as much as
// was asked for.
long interruptedRead(int fd, void* buffer, unsigned long count)
{
    thread_local int calls = 0;
    if (++calls % 2 == 1) {
        errno = EINTR;
        return -1;
    }
    return ::read(fd, buffer, count);
}

TEST_F(SerialTest, ShortWritesAndInterruptsAreRetried)
{
    const Win32SerialSys trickle{interruptedRead, trickleWrite};
    win32SetSerialSys(&trickle);
    HANDLE port = openCom("\\\\.\\COM7");
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    // The 1000 is a limit in milliseconds on the whole read, so a lost byte fails the test instead
    // of hanging it.
    COMMTIMEOUTS waitAll{0, 0, 1000, 0, 0};
    ASSERT_TRUE(SetCommTimeouts(port, &waitAll));
    const std::vector<BYTE> frame = {0xE0, 0x01, 0x06, 0x61, 0x22, 0xD0, 0xDF, 0xD0, 0xCF, 0x00, 0x3A};
    DWORD done = 0;
    ASSERT_TRUE(WriteFile(port, frame.data(), DWORD(frame.size()), &done, nullptr));
    EXPECT_EQ(done, frame.size());
    EXPECT_EQ(peer.readFor(frame.size()), frame);
    ASSERT_EQ(::write(peer.master, frame.data(), frame.size()), ssize_t(frame.size()));
    std::vector<BYTE> got(frame.size());
    ASSERT_TRUE(ReadFile(port, got.data(), DWORD(got.size()), &done, nullptr));
    EXPECT_EQ(done, frame.size());
    EXPECT_EQ(got, frame);
    // trickle is a local, so its address is withdrawn before the test returns.
    win32SetSerialSys(nullptr);
    CloseHandle(port);
}

TEST(SerialDcb, FlagWordMatchesBitFields)
{
    DCB dcb{};
    dcb.fBinary = 1;
    dcb.fAbortOnError = 1;
    // fBinary is bit 0 and fAbortOnError bit 14: 0x0001 + 0x4000 = 0x4001.
    EXPECT_EQ(win32DcbFlags(dcb), 0x4001u);
    // 0x333E sets bits 1 to 5, 8, 9, 12 and 13. Bits 4-5 give fDtrControl 3 and bits 12-13
    // fRtsControl 3; bits 0 and 14 are clear, so the two flags set above must drop to 0, which
    // shows that the word replaces the old flags and is not merged into them.
    win32SetDcbFlags(dcb, 0x333E);
    EXPECT_EQ(dcb.fBinary, 0u);
    EXPECT_EQ(dcb.fParity, 1u);
    EXPECT_EQ(dcb.fDtrControl, 3u);
    EXPECT_EQ(dcb.fOutX, 1u);
    EXPECT_EQ(dcb.fInX, 1u);
    EXPECT_EQ(dcb.fRtsControl, 3u);
    EXPECT_EQ(dcb.fAbortOnError, 0u);
}

} // namespace
