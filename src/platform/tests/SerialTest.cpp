// The serial module over a real pty: settings checks, background transfers and their outcomes, the entry queue.
#include "platform/PfSerial.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "ptyline/PtyLine.h"
#include "win32/Serial.h"

namespace {

constexpr int kPort = 41;
constexpr const char* kName = "\\\\.\\COM41";

PfcPortConfig config9600()
{
    PfcPortConfig c{};
    c.size = PFC_PORT_CONFIG_SIZE;
    c.baudRate = 13;
    c.dataBits = 3;
    c.portName = kName;
    return c;
}

class SerialModule : public ::testing::Test {
protected:
    void SetUp() override { win32SetComDevicePath(kPort, line.devicePath().c_str()); }
    void TearDown() override
    {
        pfcRs232cClose(&handle);
        win32ClearComDevicePaths();
    }
    sim::PtyLine line;
    PfcRs232cHandle handle{};
};

TEST_F(SerialModule, OpenChecksRecordPortAndSettings)
{
    PfcPortConfig c = config9600();
    EXPECT_EQ(pfcRs232cOpen(nullptr, &c), PFC_ERR_ARGS);
    c.size = 44;
    EXPECT_EQ(pfcRs232cOpen(&handle, &c), PFC_ERR_SIZE);
    c = config9600();
    c.portName = nullptr;
    EXPECT_EQ(pfcRs232cOpen(&handle, &c), PFC_ERR_VALUE);
    c.portName = "\\\\.\\COM42"; // not mapped
    EXPECT_EQ(pfcRs232cOpen(&handle, &c), PFC_ERR_OPEN);

    struct Case {
        std::uint32_t baud, data, stop, parity, flow;
        std::int32_t expected;
    } cases[] = {
        {10, 3, 0, 0, 0, PFC_ERR_VALUE}, {21, 3, 0, 0, 0, PFC_ERR_VALUE}, {23, 3, 0, 0, 0, PFC_ERR_VALUE},
        {9, 3, 0, 0, 0, 0},              {19, 3, 0, 0, 0, 0},             {16, 3, 0, 0, 0, 0},
        {13, 0, 2, 0, 0, PFC_ERR_VALUE}, {13, 3, 1, 0, 0, PFC_ERR_VALUE}, {13, 0, 1, 0, 0, 0},
        {13, 4, 0, 0, 0, PFC_ERR_VALUE}, {13, 3, 3, 0, 0, PFC_ERR_VALUE}, {13, 3, 0, 5, 0, PFC_ERR_VALUE},
        {13, 3, 0, 0, 8, PFC_ERR_VALUE}, {13, 3, 0, 0, 7, 0},
    };
    for (const Case& k : cases) {
        c = config9600();
        c.baudRate = k.baud;
        c.dataBits = k.data;
        c.stopBits = k.stop;
        c.parity = k.parity;
        c.flowControl = k.flow;
        EXPECT_EQ(pfcRs232cOpen(&handle, &c), k.expected) << k.baud << " " << k.data << " " << k.stop << " " << k.parity << " " << k.flow;
        EXPECT_EQ(handle.initFlags == PFC_INIT_ALL, k.expected == 0);
        pfcRs232cClose(&handle);
        EXPECT_EQ(handle.initFlags, 0u);
    }
}

TEST_F(SerialModule, OpenAppliesTheLineSettings)
{
    PfcPortConfig c = config9600();
    c.baudRate = 15;
    c.parity = 1;
    c.flowControl = 6;
    c.xonChar = 0x11;
    c.xoffChar = 0x13;
    c.xonLimit = 0x10100;
    ASSERT_EQ(pfcRs232cOpen(&handle, &c), 0);
    DCB dcb{};
    ASSERT_TRUE(GetCommState(handle.port, &dcb));
    EXPECT_EQ(dcb.BaudRate, 19200u);
    EXPECT_EQ(dcb.ByteSize, 8);
    EXPECT_EQ(dcb.Parity, EVENPARITY);
    EXPECT_EQ(dcb.fOutX, 1u);
    EXPECT_EQ(dcb.fInX, 0u);
    EXPECT_EQ(dcb.XonLim, 0x100); // the low 16 bits
    EXPECT_EQ(dcb.fDtrControl, DTR_CONTROL_ENABLE);
    c.baudRate = 13;
    c.recvTimeout = 77;
    EXPECT_EQ(pfcRs232cChangePortConfig(&handle, &c), 0);
    ASSERT_TRUE(GetCommState(handle.port, &dcb));
    EXPECT_EQ(dcb.BaudRate, 9600u);
    EXPECT_EQ(handle.recv.timeout, 77u);
    c.baudRate = 4;
    EXPECT_EQ(pfcRs232cChangePortConfig(&handle, &c), PFC_ERR_VALUE);
}

TEST_F(SerialModule, ReadyFlagsWaitForTheFirstUpdate)
{
    PfcPortConfig c = config9600();
    ASSERT_EQ(pfcRs232cOpen(&handle, &c), 0);
    EXPECT_EQ(pfcIsReceivable(&handle), 0);
    EXPECT_EQ(pfcIsSendable(&handle), 0);
    std::int32_t result[2] = {-1, -1};
    ASSERT_EQ(pfcUpdate(&handle, result), 0);
    EXPECT_EQ(result[0], PFC_IDLE);
    EXPECT_EQ(result[1], PFC_IDLE);
    EXPECT_EQ(pfcIsReceivable(&handle), 1);
    EXPECT_EQ(pfcIsSendable(&handle), 1);
    PfcLineStatus status{};
    EXPECT_EQ(pfcGetLineStatus(&handle, &status), PFC_ERR_SIZE);
    status.size = PFC_LINE_STATUS_SIZE;
    EXPECT_EQ(pfcGetLineStatus(&handle, &status), 0);
}

TEST_F(SerialModule, BackgroundReadIsPolledToItsEnd)
{
    PfcPortConfig c = config9600();
    ASSERT_EQ(pfcRs232cOpen(&handle, &c), 0);
    std::int32_t result[2];
    ASSERT_EQ(pfcUpdate(&handle, result), 0);
    std::uint8_t first[4] = {}, second[4] = {};
    std::uint32_t count1 = 99, count2 = 0;
    ASSERT_EQ(pfcRecv(&handle, first, 4, &count1, nullptr), 0);
    EXPECT_EQ(count1, 0u);
    EXPECT_EQ(pfcIsReceivable(&handle), 0); // a read is pending
    EXPECT_EQ(pfcRecv(&handle, second, 4, &count2, nullptr), PFC_ERR_BUSY);
    ASSERT_EQ(pfcUpdate(&handle, result), 0);
    EXPECT_EQ(result[0], PFC_PENDING);
    const std::uint8_t bytes[4] = {1, 2, 3, 4};
    ASSERT_TRUE(line.write(bytes, 4));
    for (int i = 0; i < 200 && result[0] != PFC_DONE; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_EQ(pfcUpdate(&handle, result), 0);
    }
    EXPECT_EQ(result[0], PFC_DONE);
    EXPECT_EQ(count1, 4u);
    EXPECT_EQ(std::memcmp(first, bytes, 4), 0);
    ASSERT_EQ(pfcUpdate(&handle, result), 0);
    EXPECT_EQ(result[0], PFC_IDLE); // reported once
    EXPECT_EQ(pfcRecv(&handle, second, 4, &count2, nullptr), 0);
}

TEST_F(SerialModule, ReadWithOutcomeWordOnQueuedData)
{
    PfcPortConfig c = config9600();
    c.recvTimeout = 500;
    ASSERT_EQ(pfcRs232cOpen(&handle, &c), 0);
    const std::uint8_t bytes[3] = {7, 8, 9};
    ASSERT_TRUE(line.write(bytes, 3));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::uint8_t buffer[3] = {};
    std::uint32_t count = 0;
    std::int32_t outcome = -1;
    EXPECT_EQ(pfcRecv(&handle, buffer, 3, &count, &outcome), 0);
    EXPECT_EQ(outcome, PFC_DONE);
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(buffer[2], 9);
}

TEST_F(SerialModule, TimeOutsCountWholeMilliseconds)
{
    PfcPortConfig c = config9600();
    c.recvTimeout = 100;
    ASSERT_EQ(pfcRs232cOpen(&handle, &c), 0);
    std::uint8_t buffer[2];
    std::uint32_t count = 0;
    std::int32_t outcome = -1;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(pfcRecv(&handle, buffer, 2, &count, &outcome), 0);
    EXPECT_EQ(outcome, PFC_TIMEOUT);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));

    // Without a time-out the read stays pending however long it waits.
    pfcRs232cClose(&handle);
    c.recvTimeout = 0;
    ASSERT_EQ(pfcRs232cOpen(&handle, &c), 0);
    std::int32_t result[2];
    ASSERT_EQ(pfcRecv(&handle, buffer, 2, &count, nullptr), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    ASSERT_EQ(pfcUpdate(&handle, result), 0);
    EXPECT_EQ(result[0], PFC_PENDING);
}

TEST_F(SerialModule, SendReachesTheLine)
{
    PfcPortConfig c = config9600();
    ASSERT_EQ(pfcRs232cOpen(&handle, &c), 0);
    std::int32_t result[2];
    ASSERT_EQ(pfcUpdate(&handle, result), 0);
    const std::uint8_t bytes[5] = {0x01, 'N', 'M', 0x0D, 0};
    std::uint32_t sent = 0;
    std::int32_t outcome = -1;
    ASSERT_EQ(pfcSend(&handle, bytes, 4, &sent, &outcome), 0);
    EXPECT_EQ(outcome, PFC_DONE);
    EXPECT_EQ(sent, 4u);
    std::uint8_t got[8] = {};
    EXPECT_EQ(line.read(got, sizeof got, 500), 4);
    EXPECT_EQ(std::memcmp(got, bytes, 4), 0);
}

TEST(SerialDispatcher, MissingEntriesAndNullHandles)
{
    PfcRs232cHandle empty{};
    std::int32_t result[2];
    EXPECT_EQ(pfcClose(nullptr), PFC_ERR_ARGS);
    EXPECT_EQ(pfcClose(&empty), PFC_ERR_VALUE);
    EXPECT_EQ(pfcUpdate(&empty, result), PFC_ERR_VALUE);
    EXPECT_EQ(pfcIsReceivable(&empty), 0);
    EXPECT_EQ(pfcIsSendable(nullptr), 0);
    PfcPortConfig c = config9600();
    EXPECT_EQ(pfcOpen(&empty, &c, nullptr), PFC_ERR_ARGS);
    // An uninitialised handle with a filled table answers "uninitialized".
    empty.table.update = pfcRs232cUpdate;
    EXPECT_EQ(pfcUpdate(&empty, result), PFC_ERR_UNINIT);
}

TEST(SerialQueue, SixteenEntriesInOrder)
{
    PfcQueueEntry storage[16];
    PfcQueue queue{};
    EXPECT_EQ(pfcQueueInit(nullptr, storage, 16), PFC_ERR_ARGS);
    ASSERT_EQ(pfcQueueInit(&queue, storage, 16), 0);
    EXPECT_EQ(pfcQueueHasEntry(&queue), 0);
    PfcQueueEntry e{};
    // Wrap the read index first so the pushes run past the end of the array.
    for (int round = 0; round < 2; ++round) {
        for (std::uint32_t i = 0; i < 16; ++i) {
            e.length = i + 100 * round;
            e.data[0] = std::uint8_t(i);
            ASSERT_EQ(pfcQueuePush(&queue, &e), 0);
        }
        EXPECT_EQ(pfcQueuePush(&queue, &e), PFC_QUEUE_FULL);
        for (std::uint32_t i = 0; i < 16; ++i) {
            ASSERT_EQ(pfcQueuePop(&queue, &e), 0);
            EXPECT_EQ(e.length, i + 100 * round);
            EXPECT_EQ(e.data[0], i);
        }
        EXPECT_EQ(pfcQueuePop(&queue, &e), PFC_QUEUE_EMPTY);
        if (round == 0) { // leave the read index in the middle
            for (int k = 0; k < 5; ++k) {
                pfcQueuePush(&queue, &e);
                pfcQueuePop(&queue, &e);
            }
        }
    }
    EXPECT_EQ(pfcQueueHasEntry(nullptr), 0);
}

} // namespace
