// The game's serial port over a real pty: device names, line settings, immediate reads and the error poll.
#include "cabinet/SerialPort.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ptyline/PtyLine.h"

namespace {

// Drives the serial port class over a real pseudo-terminal, with the test holding the far end of
// the line. Mapped ties a COM number to the pty's device path, so the port opens it by number as
// it would a real device, and drops the mappings when it goes out of scope. Each test declares it
// before the port, so the port is destroyed first, while its line still exists.
struct Mapped {
    sim::PtyLine line;
    explicit Mapped(int port) { win32SetComDevicePath(port, line.devicePath().c_str()); }
    ~Mapped() { win32ClearComDevicePaths(); }
};

TEST(SerialPort, OpensComDevicesByNumber)
{
    Mapped seven(7), twelve(12);
    win32SetComDevicePath(12, twelve.line.devicePath().c_str());
    app::SerialPort port;
    EXPECT_EQ(port.open(7, 0), 0u);
    EXPECT_TRUE(port.isOpen());
    port.close();
    EXPECT_EQ(port.open(12, 1), 0u);
    port.close();
    // A failed open returns 1, leaves the port closed and keeps the system's error for
    // getLastError.
    EXPECT_EQ(port.open(0, 0), 1u); // COM0 does not exist
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ(port.getLastError(), ERROR_FILE_NOT_FOUND);
}

TEST(SerialPort, LineSettingsAfterOpen)
{
    Mapped seven(7);
    app::SerialPort port;
    ASSERT_EQ(port.open(7, 0), 0u);
    DCB dcb{};
    ASSERT_EQ(port.getState(dcb), 0u);
    EXPECT_EQ(dcb.DCBlength, 28u);
    EXPECT_EQ(dcb.BaudRate, 38400u);
    EXPECT_EQ(dcb.ByteSize, 8);
    EXPECT_EQ(dcb.Parity, NOPARITY);
    EXPECT_EQ(dcb.StopBits, ONESTOPBIT);
    // The mask keeps the binary, parity, flow-control and abort-on-error bits. 0x4001 is bit 0
    // (binary) plus bit 14 (abort on error), so all the others in the mask must be clear.
    EXPECT_EQ(win32DcbFlags(dcb) & 0x733F, 0x4001u); // binary and abort-on-error, no flow control
    ASSERT_EQ(port.setBaudRate(115200), 0u);
    ASSERT_EQ(port.getState(dcb), 0u);
    EXPECT_EQ(dcb.BaudRate, 115200u);
}

TEST(SerialPort, ReadsReturnAtOnceAndErrorsAreCounted)
{
    Mapped seven(7);
    app::SerialPort port;
    ASSERT_EQ(port.open(7, 0), 0u);
    std::uint8_t buf[16];
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(port.read(buf, sizeof buf), 0u);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));

    // Carriage return, line feed and 0xFF are bytes a terminal line may treat specially. In
    // line-by-line mode the 0xFF after the line feed would be held back, and the queue would never
    // reach 5.
    const std::uint8_t hello[5] = {0xE0, 0x01, 0x0D, 0x0A, 0xFF};
    seven.line.write(hello, 5);
    std::uint32_t queued = 0;
    // The pty hands the bytes on in the kernel's own time: bounded by real time, not by a count of naps.
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
         queued < 5 && std::chrono::steady_clock::now() < end;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        queued = port.pollErrors();
    }
    EXPECT_EQ(queued, 5u);
    ASSERT_TRUE(win32InjectCommErrors(port.nativeHandle(), CE_FRAME));
    // The poll counts the error and still reports the queue; it takes no bytes, so all five are
    // there for the read at the end.
    EXPECT_EQ(port.pollErrors(), 5u);
    EXPECT_EQ(port.lineErrorCount(app::SerialPort::Frame), 1u);
    // Only a single condition counts; a combination counts nothing.
    ASSERT_TRUE(win32InjectCommErrors(port.nativeHandle(), CE_FRAME | CE_BREAK));
    EXPECT_EQ(port.pollErrors(), 5u);
    EXPECT_EQ(port.lineErrorCount(app::SerialPort::Frame), 1u);
    EXPECT_EQ(port.lineErrorCount(app::SerialPort::Break), 0u);
    for (auto e : {app::SerialPort::Overrun, app::SerialPort::Mode, app::SerialPort::Ioe, app::SerialPort::RxOver,
                   app::SerialPort::RxParity, app::SerialPort::TxFull})
        EXPECT_EQ(port.lineErrorCount(e), 0u);
    EXPECT_EQ(port.read(buf, sizeof buf), 5u);
    EXPECT_EQ(buf[4], 0xFF);
}

// Calls that return a byte count give 0 on a closed port, while purge and setBaudRate return 1,
// the same failure code as a failed open.
TEST(SerialPort, ClosedPortDoesNothing)
{
    app::SerialPort port;
    std::uint8_t buf[4] = {};
    EXPECT_EQ(port.read(buf, 4), 0u);
    EXPECT_EQ(port.write(buf, 4), 0u);
    EXPECT_EQ(port.pollErrors(), 0u);
    EXPECT_EQ(port.purge(), 1u);
    EXPECT_EQ(port.setBaudRate(9600), 1u);
}

TEST(SerialPort, WritesReachTheLineInBothModes)
{
    for (std::uint8_t mode : {std::uint8_t(0), std::uint8_t(1)}) {
        // Each mode gets a fresh pty, since the hang-up below ends the line for good.
        Mapped seven(7);
        app::SerialPort port;
        ASSERT_EQ(port.open(7, mode), 0u);
        const std::uint8_t bytes[3] = {0x80, 0x01, 0x14};
        EXPECT_EQ(port.write(bytes, 3), 3u);
        std::uint8_t got[8];
        long n = seven.line.read(got, sizeof got, 500);
        ASSERT_EQ(n, 3);
        EXPECT_EQ(got[2], 0x14);
        seven.line.hangUp();
        // After the hang-up a write reports 0 bytes, and the reason is left in getLastError.
        EXPECT_EQ(port.write(bytes, 3), 0u);
        EXPECT_EQ(port.getLastError(), ERROR_ACCESS_DENIED);
    }
}

} // namespace
