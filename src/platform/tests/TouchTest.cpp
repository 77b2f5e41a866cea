// The touch-panel wrapper and controller driver against the simulated controller, and the five-point calibration.
#include "platform/PfTouch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <set>
#include <thread>

#include "touchpanel/TouchPanelSim.h"
#include "win32/Serial.h"

namespace {

// Runs the touch-panel wrapper and its controller driver over a simulated serial port, then checks
// the linear calibration built on them. The driver tests map a COM port to the simulator's device
// path, start a request and call the update until the driver reports idle, time-out or failure.
// The calibration tests open the same port on a bare pty line and write raw reports straight into
// the driver's context. The port mapping is held outside the fixtures, so they set it before init
// and clear it after exit.
constexpr int kPort = 43;

// Caller-supplied memory that holds the wrapper's state and the driver's. driver() casts these
// same bytes to the driver's context, so the alignment here must be enough for that type.
struct alignas(16) Block {
    unsigned char bytes[PFPTW_CONTEXT_SIZE];
};

PfcPortConfig touchConfig(std::uint32_t timeout = 400)
{
    // Baud rates are given as codes, not numbers: the port-change test reads 13 back from the DCB
    // as 9600 and 15 as 19200.
    PfcPortConfig c{};
    c.size = PFC_PORT_CONFIG_SIZE;
    c.recvTimeout = timeout;
    c.sendTimeout = timeout;
    c.baudRate = 13;
    c.dataBits = 3;
    // The number must agree with kPort, because the fixtures map that port alone. Windows needs
    // the device prefix for ports above COM9.
    c.portName = "\\\\.\\COM43";
    return c;
}

class TouchDriver : public ::testing::Test {
protected:
    void SetUp() override
    {
        win32SetComDevicePath(kPort, panel.devicePath().c_str());
        block = std::make_unique<Block>();
        // A zeroed block is what the wrapper takes as not initialised, so init must start from
        // one.
        std::memset(block.get(), 0, sizeof(Block));
        config = touchConfig();
        ASSERT_EQ(pfptwInit(ctx(), pfptExii7720scInit, pfcRs232cOpen, &config), 0);
    }
    void TearDown() override
    {
        // Exit comes while the simulator still exists, since the panel member is destroyed after
        // TearDown.
        pfptwExit(ctx());
        win32ClearComDevicePaths();
    }
    void* ctx() { return block->bytes; }
    PfptExii7720scContext* driver() { return reinterpret_cast<PfptExii7720scContext*>(block->bytes); }

    // Updates every 5 ms until the state is one of the ends; the states seen on the way.
    std::set<std::int32_t> runUntilDone(std::int32_t& state, bool commands = true, int limitMs = 3000)
    {
        // With no request pending the first update already gives idle, so the loop ends after one
        // pass. If the limit runs out, state keeps its last busy value and the caller's check on
        // it fails. The limit counts 5 ms steps, so 3000 means at most 600 updates and somewhat
        // more real time.
        std::set<std::int32_t> seen;
        for (int t = 0; t < limitMs; t += 5) {
            // EXPECT rather than ASSERT, because a fatal assertion returns without a value and
            // cannot be used in a function that returns one.
            EXPECT_EQ(pfptwUpdate(ctx(), &state), 0);
            seen.insert(state);
            if (state == PFPT_STATE_IDLE || state == PFPT_STATE_TIMEOUT || state == PFPT_STATE_FAILED)
                break;
            std::int32_t result = -1;
            pfptwGetResult(ctx(), &result);
            // Coordinate requests pass false, which leaves the result unchecked while they run.
            if (commands) {
                EXPECT_EQ(result, PFPT_RESULT_BUSY);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return seen;
    }

    sim::TouchPanelSim panel;
    std::unique_ptr<Block> block;
    PfcPortConfig config{};
};

TEST_F(TouchDriver, SetupReadsNameAndIdentity)
{
    // Starts at 55 so that the 0 below proves the call wrote the result.
    std::int32_t result = 55;
    pfptwGetResult(ctx(), &result);
    EXPECT_EQ(result, 0);
    unsigned char info[PFPT_DEVICE_INFO_SIZE];
    EXPECT_EQ(pfptExii7720scGetDeviceInfo(ctx(), info), PFPT_ERR_NO_DEVICE_INFO);
    ASSERT_EQ(pfptwSetup(ctx()), 0);
    EXPECT_EQ(driver()->state, PFPT_STATE_SEND);
    // One request at a time: while setup is pending, a second setup and an acknowledge are both
    // refused, and the pending one still runs to its end.
    EXPECT_EQ(pfptwSetup(ctx()), PFPT_ERR_SEQUENCE);
    EXPECT_EQ(pfptwAck(ctx()), PFPT_ERR_SEQUENCE);
    std::int32_t state = -1;
    const std::set<std::int32_t> seen = runUntilDone(state);
    EXPECT_EQ(state, PFPT_STATE_IDLE);
    for (std::int32_t s : seen)
        EXPECT_TRUE(s == 0 || (s >= 10 && s <= 13)) << s;
    pfptwGetResult(ctx(), &result);
    EXPECT_EQ(result, PFPT_RESULT_DONE);
    // A single setup request sends all three commands, in this order.
    EXPECT_EQ(panel.commands(), (std::vector<std::string>{"NM", "OI", "FT"}));
    ASSERT_EQ(pfptExii7720scGetDeviceInfo(ctx(), info), 0);
    EXPECT_STREQ(reinterpret_cast<char*>(info), "EXII-7720SC Rev 2.10");
    // The info block holds zero-terminated strings at offsets 0, 64 and 128. The last one equals
    // the text that ends the name.
    EXPECT_STREQ(reinterpret_cast<char*>(info + 64), "ID0123456");
    EXPECT_STREQ(reinterpret_cast<char*>(info + 128), "2.10");
}

TEST_F(TouchDriver, ShortNameGivesNoDeviceInfo)
{
    // Setup itself still ends idle with this name; the error shows up only when the device
    // information is asked for.
    panel.setName("Rev 1");
    ASSERT_EQ(pfptwSetup(ctx()), 0);
    std::int32_t state = -1;
    runUntilDone(state);
    ASSERT_EQ(state, PFPT_STATE_IDLE);
    unsigned char info[PFPT_DEVICE_INFO_SIZE];
    EXPECT_EQ(pfptExii7720scGetDeviceInfo(ctx(), info), PFPT_ERR_DEVICE_INFO);
}

TEST_F(TouchDriver, SplitRepliesAreCarriedOver)
{
    // A reply can arrive in pieces over several updates, so the driver has to keep the partial
    // bytes until the rest comes. The name must come out whole.
    panel.setSplitReplies(true);
    ASSERT_EQ(pfptwSetup(ctx()), 0);
    std::int32_t state = -1;
    runUntilDone(state);
    EXPECT_EQ(state, PFPT_STATE_IDLE);
    unsigned char info[PFPT_DEVICE_INFO_SIZE];
    ASSERT_EQ(pfptExii7720scGetDeviceInfo(ctx(), info), 0);
    EXPECT_STREQ(reinterpret_cast<char*>(info), "EXII-7720SC Rev 2.10");
}

TEST_F(TouchDriver, SilentControllerTimesOut)
{
    panel.setMute(true);
    ASSERT_EQ(pfptwAck(ctx()), 0);
    std::int32_t state = -1;
    const auto start = std::chrono::steady_clock::now();
    runUntilDone(state);
    EXPECT_EQ(state, PFPT_STATE_TIMEOUT);
    // The configured 400 is in milliseconds, and the driver must not give up earlier. It is well
    // below the 3000 ms limit of runUntilDone, so the time-out is reached there.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(400));
    std::int32_t result = -1;
    pfptwGetResult(ctx(), &result);
    EXPECT_EQ(result, PFPT_RESULT_TIMEOUT);
    EXPECT_EQ(pfptwUpdate(ctx(), &state), 0); // stays until the next request
    EXPECT_EQ(state, PFPT_STATE_TIMEOUT);
    EXPECT_EQ(pfptwAck(ctx()), 0); // a new request is accepted
}

TEST_F(TouchDriver, PortChangeConfirmedOrRolledBack)
{
    // Long enough for the reply at the old rate to arrive before the host changes rate, as the
    // controller's 2.5 s gives on the cabinet: a pty has no rates, so a reply arriving after the change
    // would be read as the confirmation.
    pfptExii7720scSetPortChangeWait(300);
    PfcPortConfig faster = touchConfig();
    faster.baudRate = 15;
    PfcPortConfig odd = faster;
    odd.baudRate = 16; // the controller has no letter for 38400
    // The refusal leaves no request pending, as the next call is accepted at once.
    EXPECT_EQ(pfptwSetPortConfig(ctx(), &odd), PFPT_ERR_QUEUE);
    ASSERT_EQ(pfptwSetPortConfig(ctx(), &faster), 0);
    std::int32_t state = -1;
    runUntilDone(state);
    EXPECT_EQ(state, PFPT_STATE_IDLE);
    PfcPortConfig active{};
    active.size = PFC_PORT_CONFIG_SIZE;
    ASSERT_EQ(pfptExii7720scGetPortConfig(ctx(), &active), 0);
    EXPECT_EQ(active.baudRate, 15u);
    // The driver has its answer; the simulator may still be recording the confirmation.
    std::vector<std::string> seen = panel.commands();
    // Waits at most 200 times 10 ms, or 2 s, and stops as soon as both commands are recorded.
    for (int i = 0; i < 200 && seen.size() < 2; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        seen = panel.commands();
    }
    ASSERT_EQ(seen.size(), 2u); // at the old rate, then confirmed at the new one
    EXPECT_EQ(seen[0], "PN811");
    EXPECT_EQ(seen[1], "PN811");

    // No answer: the host port returns to the confirmed 19200 baud.
    panel.setMute(true);
    ASSERT_EQ(pfptwSetPortConfig(ctx(), &config), 0);
    DCB dcb{};
    ASSERT_TRUE(GetCommState(driver()->port.port, &dcb));
    // When the call returns the host port already runs at the requested 9600, before any
    // confirmation. That is the rate the time-out has to undo.
    EXPECT_EQ(dcb.BaudRate, 9600u);
    runUntilDone(state);
    EXPECT_EQ(state, PFPT_STATE_TIMEOUT);
    ASSERT_EQ(pfptwUpdate(ctx(), &state), 0);
    ASSERT_TRUE(GetCommState(driver()->port.port, &dcb));
    EXPECT_EQ(dcb.BaudRate, 19200u);
    ASSERT_EQ(pfptExii7720scGetPortConfig(ctx(), &active), 0);
    EXPECT_EQ(active.baudRate, 15u);
    // The wait is set without a context, so it outlasts this fixture and must be put back for
    // later tests in the process.
    pfptExii7720scSetPortChangeWait(2500);
}

TEST_F(TouchDriver, DeviceConditionBlocksUntilTheReply)
{
    panel.setCondition('0');
    std::int32_t condition = -1;
    // No update loop is needed: the call returns with the answer, or with its own time-out error.
    // The reply character '0' comes out as the value 1.
    EXPECT_EQ(pfptExii7720scGetDeviceCondition(ctx(), &condition), 0);
    EXPECT_EQ(condition, 1);
    panel.setMute(true);
    EXPECT_EQ(pfptExii7720scGetDeviceCondition(ctx(), &condition), PFPT_ERR_TIMEOUT);
}

TEST_F(TouchDriver, CoordinateReportsDecodeWithTouchStates)
{
    PfptwCoord* raw = nullptr;
    // The address is taken before any report is sent, and the decoded reports are later read
    // through it.
    ASSERT_EQ(pfptwGetCoord(ctx(), &raw), 0);
    ASSERT_NE(raw, nullptr);
    // Each coordinate is sent low part first in 7-bit pieces: 5 + 1 * 128 = 133 and 7 + 2 * 128 =
    // 263. The largest value is therefore 16383, which the last touch uses.
    panel.sendRaw({0x80, 0x05, 0x01, 0x07, 0x02}); // released at (133, 263)
    panel.touch(100, 200);
    panel.touch(101, 201);
    panel.release(101, 201);
    panel.touch(5000, 16383);
    // Gives all five reports time to arrive, so that one request collects them together.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::int32_t state = -1;
    runUntilDone(state, false);
    ASSERT_EQ(state, PFPT_STATE_IDLE);
    std::uint32_t count = 0;
    ASSERT_EQ(pfptwGetCoordCount(ctx(), &count), 0);
    ASSERT_EQ(count, 5u);
    EXPECT_EQ(raw[0].state, PFPTW_TOUCH_RELEASED);
    EXPECT_EQ(raw[0].x, 133);
    EXPECT_EQ(raw[0].y, 263);
    // A touch report counts as begun after a release and as continuing after another touch, so the
    // decoder must remember the previous report.
    EXPECT_EQ(raw[1].state, PFPTW_TOUCH_BEGAN);
    EXPECT_EQ(raw[1].x, 100);
    EXPECT_EQ(raw[2].state, PFPTW_TOUCH_CONTINUES);
    EXPECT_EQ(raw[3].state, PFPTW_TOUCH_RELEASED);
    EXPECT_EQ(raw[4].state, PFPTW_TOUCH_BEGAN);
    EXPECT_EQ(raw[4].y, 16383);

    // Nothing touched: the request ends with a time-out.
    ASSERT_EQ(pfptwGetCoord(ctx(), &raw), 0);
    runUntilDone(state, false);
    EXPECT_EQ(state, PFPT_STATE_TIMEOUT);
}

// Uses no fixture, so no device path is mapped and opening the port has to fail.
TEST(TouchWrapper, ArgumentsAndLifeCycle)
{
    auto block = std::make_unique<Block>();
    std::memset(block.get(), 0, sizeof(Block));
    PfcPortConfig c = touchConfig();
    std::int32_t state = 0;
    EXPECT_EQ(pfptwInit(nullptr, pfptExii7720scInit, pfcRs232cOpen, &c), PFPTW_ERR_ARGS);
    EXPECT_EQ(pfptwUpdate(block->bytes, &state), PFPTW_ERR_UNINIT);
    // No such port: the driver's open fails and the wrapper stays closed.
    EXPECT_EQ(pfptwInit(block->bytes, pfptExii7720scInit, pfcRs232cOpen, &c), PFPT_ERR_OPEN);
    EXPECT_EQ(pfptwExit(block->bytes), PFPTW_ERR_UNINIT);
    PfptwCoord* p = nullptr;
    EXPECT_EQ(pfptwGetCoord(block->bytes, &p), PFPTW_ERR_UNINIT);
    EXPECT_NE(p, nullptr); // the address is given out first
}

// Init needs a port it can open, so a bare pty line is mapped without a simulated controller
// behind it.
struct Calibrated : ::testing::Test {
    void SetUp() override
    {
        block = std::make_unique<Block>();
        std::memset(block.get(), 0, sizeof(Block));
        // An initialised wrapper without a port: only the flag matters to calibration.
        win32SetComDevicePath(kPort, line.devicePath().c_str());
        PfcPortConfig c = touchConfig();
        ASSERT_EQ(pfptwInit(block->bytes, pfptExii7720scInit, pfcRs232cOpen, &c), 0);
    }
    void TearDown() override
    {
        pfptwExit(block->bytes);
        win32ClearComDevicePaths();
    }
    PfptwCalibration calibration(const PfptwCoord* samples)
    {
        // The structure refers to the samples by pointer, so the array must outlive it. The screen
        // is 1280 by 1024 with margins of 64 and five samples.
        return PfptwCalibration{samples, 1280, 1024, 64, 64, 5};
    }
    sim::PtyLine line;
    std::unique_ptr<Block> block;
};

const PfptwCoord kSamples[5] = {
    {0, 8172, 8326, {}}, {0, 4200, 12266, {}}, {0, 12260, 15392, {}}, {0, 15617, 4125, {}}, {0, 839, 1220, {}},
};

TEST_F(Calibrated, WorkedExampleFitsAndCorrects)
{
    PfptwCoord* corrected = nullptr;
    // Without a fit the call reports an error, yet it still hands out the address of the corrected
    // array.
    EXPECT_EQ(pfptwGetCorrectCoord(block->bytes, &corrected), PFPTW_ERR_NOT_CALIBRATED);
    EXPECT_NE(corrected, nullptr);
    const PfptwCalibration cal = calibration(kSamples);
    ASSERT_EQ(pfptwSetCalibration(block->bytes, &cal), 0);
    PfptwLinearFit fx{}, fy{};
    ASSERT_TRUE(pfptwGetFits(block->bytes, &fx, &fy));
    EXPECT_EQ(fx.slope, 78);
    EXPECT_EQ(fx.intercept, -3313);
    EXPECT_EQ(fy.slope, 63);
    EXPECT_EQ(fy.intercept, -9845);

    // Two raw reports as the driver would leave them: s0 and s4.
    auto* d = reinterpret_cast<PfptExii7720scContext*>(block->bytes);
    PfptwCoord* raw = nullptr;
    pfptwGetCoord(block->bytes, &raw);
    raw[0] = PfptwCoord{3, 8172, 8326, {}};
    raw[1] = PfptwCoord{1, 839, 1220, {}};
    d->coordCount = 2;
    // Must follow pfptwGetCoord, which starts a request; idle makes the driver look finished
    // before the count is read.
    d->state = PFPT_STATE_IDLE;
    std::uint32_t count = 0;
    ASSERT_EQ(pfptwGetCoordCount(block->bytes, &count), 0);
    ASSERT_EQ(pfptwGetCorrectCoord(block->bytes, &corrected), 0);
    // The touch state passes through the correction unchanged.
    EXPECT_EQ(corrected[0].state, 3u);
    // The slope is in thousandths: 8172 * 78 - 3313 = 634103, and dividing by 1000 gives 634.
    EXPECT_EQ(corrected[0].x, 634);
    // The vertical axis is turned over: 8326 * 63 - 9845 = 514693 gives 514, and 1024 - 514 = 510.
    // For the second report 1220 gives 67, hence 957.
    EXPECT_EQ(corrected[0].y, 510);
    EXPECT_EQ(corrected[1].x, 62);
    EXPECT_EQ(corrected[1].y, 957);
}

TEST_F(Calibrated, BadInputIsRefusedAndKeepsTheFit)
{
    PfptwCalibration cal = calibration(kSamples);
    // One less than the two margins of 64 need together. The height case below is alike: 2 * 513 =
    // 1026 exceeds 1024.
    cal.width = 127;
    EXPECT_EQ(pfptwSetCalibration(block->bytes, &cal), PFPTW_ERR_CALIBRATION_INPUT);
    cal = calibration(kSamples);
    cal.sampleCount = 4;
    EXPECT_EQ(pfptwSetCalibration(block->bytes, &cal), PFPTW_ERR_CALIBRATION_INPUT);
    cal = calibration(kSamples);
    cal.marginHeight = 513;
    EXPECT_EQ(pfptwSetCalibration(block->bytes, &cal), PFPTW_ERR_CALIBRATION_INPUT);
    cal = calibration(kSamples);
    ASSERT_EQ(pfptwSetCalibration(block->bytes, &cal), 0);
    PfptwCoord flat[5];
    std::memcpy(flat, kSamples, sizeof flat);
    // With equal x values there is no spread to take a slope from. The y values are still good, so
    // a failure on one axis refuses the whole calibration.
    for (PfptwCoord& s : flat)
        s.x = 5000;
    cal = calibration(flat);
    EXPECT_EQ(pfptwSetCalibration(block->bytes, &cal), PFPTW_ERR_FIT);
    PfptwLinearFit fx{};
    // Either output may be left out by passing null, as is done here for the vertical fit.
    ASSERT_TRUE(pfptwGetFits(block->bytes, &fx, nullptr));
    EXPECT_EQ(fx.slope, 78); // the previous fit stays
}

} // namespace

namespace {

// Ini samples above 46,340 square past 32 bits; the fit is worked out in 64 bits
// (expected values from exact integer arithmetic), and values past the bound are refused.
TEST_F(Calibrated, LargeSamplesFitWithoutOverflow)
{
    PfptwCoord big[5];
    std::memcpy(big, kSamples, sizeof big);
    // The first x becomes 81720, whose square is 6,678,158,400 and does not fit in 32 bits.
    for (PfptwCoord& s : big) {
        s.x *= 10;
        s.y *= 10;
    }
    PfptwCalibration cal = calibration(big);
    ASSERT_EQ(pfptwSetCalibration(block->bytes, &cal), 0);
    PfptwLinearFit fx{}, fy{};
    ASSERT_TRUE(pfptwGetFits(block->bytes, &fx, &fy));
    // Ten times the input gives a tenth of the slope, cut to a whole number: 78 becomes 7 and 63
    // becomes 6. The intercepts stay the same, which shows that they are not worked out from the
    // truncated slopes.
    EXPECT_EQ(fx.slope, 7);
    EXPECT_EQ(fx.intercept, -3313);
    EXPECT_EQ(fy.slope, 6);
    EXPECT_EQ(fy.intercept, -9845);

    big[2].x = 0x1000000;
    cal = calibration(big);
    EXPECT_EQ(pfptwSetCalibration(block->bytes, &cal), PFPTW_ERR_CALIBRATION_INPUT);
    // Goes back to the good samples so that the width, one past the largest signed 32-bit value,
    // is the sole cause of the refusal.
    cal = calibration(kSamples);
    cal.width = 0x80000000u;
    EXPECT_EQ(pfptwSetCalibration(block->bytes, &cal), PFPTW_ERR_CALIBRATION_INPUT);
}

} // namespace
