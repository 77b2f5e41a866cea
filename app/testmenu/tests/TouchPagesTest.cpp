// The touch calibration run: what reaches the panel and backup block 1, and what the page says.
#include "PageFixture.h"

#include <cstring>

#include "cabinet/BackupSettingVersion.h"
#include "cabinet/TouchPanelManager.h"
#include "testmenu/OPM_Devices.h"
#include "testmenu/OPM_TouchPanelTest.h"

namespace {

using Fx = HostFixture;

// Stands in for the cabinet and its devices at once: devices() returns the object itself, so a
// page built on it reads touches from now and hands its points to calibrateTouch() here. A test
// writes now before a tick and sets accept to choose the panel's reply; calibrations and handed
// then tell how often the panel was asked and with which points.
struct TouchCabinet : TestCabinet, app::OPM_Devices {
    explicit TouchCabinet(const std::string& name) : TestCabinet(name) {}
    app::OPM_Devices& devices() override { return *this; }
    void readClock(SYSTEMTIME&) override {}
    bool writeClock(const SYSTEMTIME&) override { return false; }
    std::uint16_t soundCueCount() override { return 0; }
    void playSound(std::int32_t, std::uint8_t) override {}
    void stopSounds() override {}
    app::IOBoardManager* ioBoard() override { return nullptr; }
    app::CPBoardManager* cpBoard() override { return nullptr; }
    app::PanelManager* panel() override { return nullptr; }
    app::PlumaManager* cardReader() override { return nullptr; }
    Touch touch() override { return now; }
    bool calibrateTouch(const app::TouchCalibrationPoints& p) override
    {
        ++calibrations;
        handed = p;
        return accept;
    }
    Touch now;
    bool accept = true;
    int calibrations = 0;
    app::TouchCalibrationPoints handed{};
};

// Copies bytes 121 to 140 of block 1, the end pointer being exclusive: five points of two 16-bit
// values make 20 bytes. Because it is a copy, a snapshot taken before a run does not follow later
// writes to the block.
std::vector<std::uint8_t> calibrationBytes(TestCabinet& cab)
{
    const std::uint8_t* b = cab.backup()->getBlock(1)->data();
    return {b + 121, b + 141};
}

TEST(TouchAdjustment, CommitsOnlyACompleteAcceptedRun)
{
    // 't' a touch on the target, 'm' a mouse click instead.
    struct Case {
        const char* name;
        const char* inputs;
        bool accept;
        bool committed;
    };
    const Case cases[] = {{"five touches", "ttttt", true, true},
                          {"panel refused", "ttttt", false, false},
                          {"mouse on the last target", "ttttm", true, false},
                          {"mouse on the first target", "mtttt", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TouchCabinet cab(std::string("touch-") + c.name[0] + c.name[6]);
        cab.accept = c.accept;
        Fx fx(cab);
        // An earlier run left samples in the control: they must not count for this one.
        app::OPM_TouchPanelAdjustment page(cab);
        page.setOwner(&fx.host.root());
        // Taken before the page is entered, so a failed run is compared with what the block held
        // before the page did anything.
        const auto before = calibrationBytes(cab);
        page.onEnter();
        page.onTick(0); // step 1 -> 2
        int k = 0;
        for (const char* in = c.inputs; *in; ++in, ++k) {
            cab.now = {};
            if (*in == 't') {
                cab.now.touching = cab.now.started = true;
                // The values differ per target and y is negative, so swapped points, swapped axes
                // or a lost sign would show in the bytes. For k = 0, y is -2000, which is 0xF830
                // and is stored as 30 F8.
                cab.now.rawX = 1000 + 100 * k;
                cab.now.rawY = -(2000 + 100 * k);
            } else {
                cab.now.mouseClicked = true;
            }
            page.onTick(0x20 | (1u << 13)); // a decide press alone does nothing here
            // touching and the raw position stay set through the sixteen idle ticks while started
            // is cleared, so one input gives a single new-touch edge. A page that sampled on
            // touching alone would take the same finger for several targets.
            cab.now.started = cab.now.mouseClicked = false; // held: not a new touch
            for (int i = 0; i < 16; ++i)
                page.onTick(0);
        }
        // The finger is lifted and one more tick run before the result is read.
        cab.now = {};
        page.onTick(0);
        const std::wstring result = static_cast<OpmStringItem*>(page.itemNamed("RESULT"))->getValue();
        if (c.committed) {
            EXPECT_EQ(page.control().getStep(), 11);
            EXPECT_EQ(result, L"COMPLETED");
            // Points as signed 16-bit little-endian x, y at block 1 offsets 121 + 4k.
            const std::vector<std::uint8_t> expected = {0xE8, 0x03, 0x30, 0xF8, 0x4C, 0x04, 0xCC, 0xF7, 0xB0, 0x04,
                                                        0x68, 0xF7, 0x14, 0x05, 0x04, 0xF7, 0x78, 0x05, 0xA0, 0xF6};
            EXPECT_EQ(calibrationBytes(cab), expected);
            EXPECT_EQ(cab.handed.x[4], 1400);
        } else {
            // A refused run must end as a mouse click does: step 12, and a block that still holds
            // the old points. The page therefore may not leave new points behind when
            // calibrateTouch() returns false.
            EXPECT_EQ(page.control().getStep(), 12);
            EXPECT_EQ(result, L"FAILED");
            EXPECT_EQ(calibrationBytes(cab), before) << "the old points stay";
        }
        // The refused run still counts one call, since the panel had to be asked to refuse. A run
        // with a mouse click must never reach the panel. Testing inputs 0 and 4 is enough because
        // the cases put the click at one of those two places.
        EXPECT_EQ(cab.calibrations, c.inputs[4] == 't' && c.inputs[0] == 't' ? 1 : 0);
    }
}

TEST(TouchDefaultSetting, CountdownCancelThenTheBuiltInPoints)
{
    TouchCabinet cab("touch-default");
    Fx fx(cab);
    // The filler differs from the expected bytes, so the final comparison can pass only if the
    // page wrote the points.
    std::memset(cab.backup()->getBlock(1)->data() + 121, 0x55, 20);
    app::OPM_TouchPanelDefaultSetting page(cab);
    page.setOwner(&fx.host.root());
    page.onEnter();
    // The cursor starts on NO, so the test has to move it to YES before a decide press can start
    // the countdown.
    EXPECT_EQ(page.getCursorIndex(), page.findItem("NO"));
    page.setCursorAt(page.findItem("YES"));
    page.onTick(0x20);
    ASSERT_EQ(page.state(), 1u);
    page.onTick(0x20); // CANCEL
    EXPECT_EQ(page.state(), 0u);
    EXPECT_EQ(page.itemNamed("BLANK-1")->getLabel(), L"CANCELED");
    // The cursor is not set again, so this press restarts the countdown only if cancelling left it
    // on YES.
    page.onTick(0x20);
    for (std::uint32_t i = 0; i < app::OPM_TouchPanelDefaultSetting::kCountdownTicks; ++i)
        page.onTick(0);
    EXPECT_EQ(page.state(), 2u);
    // One call in total also shows that the cancelled countdown did not calibrate.
    EXPECT_EQ(cab.calibrations, 1);
    // (8172, 8326), (4200, 12266), (12260, 15392), (15617, 4125), (839, 1220) as 16-bit little-endian.
    const std::vector<std::uint8_t> expected = {0xEC, 0x1F, 0x86, 0x20, 0x68, 0x10, 0xEA, 0x2F, 0xE4, 0x2F,
                                                0x20, 0x3C, 0x01, 0x3D, 0x1D, 0x10, 0x47, 0x03, 0xC4, 0x04};
    EXPECT_EQ(calibrationBytes(cab), expected);
}

TEST(TouchAdjustment, TargetsOfTheScreenSize)
{
    app::ControlTouchPanelTest wide(1, 1920, 1080);
    // On 1920 x 1080 the first target is the centre and the second lies a quarter in on both axes.
    // The others sit 64 pixels from an edge on one axis: 1856 is 1920 - 64 and 1016 is 1080 - 64,
    // while 1440 and 810 are three quarters of the width and height.
    const int expected[5][2] = {{960, 540}, {480, 270}, {1440, 64}, {1856, 810}, {64, 1016}};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(wide.targetX(k), expected[k][0]);
        EXPECT_EQ(wide.targetY(k), expected[k][1]);
    }
    EXPECT_EQ(app::ControlTouchPanelTest(13).getStep(), 0);
}

} // namespace
