// Tests of input over the scripted backend: edges, lost devices, cursor, wheel, gamepad maps, dead zone, handles.
#include "testing/Require.h"
#include "input/InterfaceController.h"
#include "input/Input_c.h"

#include "basalt/LoggerList.h"
#include "dinput/DInput.h"
#include "dinput/FakeInput.h"
#include "win32/Com.h"
#include "win32/Window.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

using namespace amber;

namespace {

// Drives the input code through a scripted backend: a test adds devices, calls start, changes
// keys, buttons or the cursor, polls with InterfaceController::update and reads the handles.
// Devices are added before start, because the drivers look for them while they initialize. The
// fixture installs the backend and a capturing logger for each test and ends input afterwards. The
// tests at the end bring in SDL, one for the wheel message and one for the whole backend.
constexpr GUID kSpecialPad = {0x12345678, 0, 0, {0, 0, 'P', 'I', 'D', 'V', 'I', 'D'}};
constexpr GUID kOtherPad = {0x0BAD0BAD, 0, 0, {0, 0, 'P', 'I', 'D', 'V', 'I', 'D'}};

// Scan codes index the record's arrays directly, while the handle's queries take characters or key
// codes.
constexpr int kLShift = 0x2A, kRShift = 0x36, kA = 0x1E;

class CaptureLogger final : public oreUtil::ILogger {
public:
    CaptureLogger() : ILogger(0) {}
    bool output(int level, const char* message) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        // The level goes in front, so a test can match level and text together, as with "1
        // [oreInput] createDriver() failed.".
        lines.push_back(std::to_string(level) + " " + message);
        return true;
    }
    bool outputWide(int, const char16_t*) override { return false; }
    // Counts the lines that contain the text, not how often it occurs within a line.
    int count(const std::string& text)
    {
        std::lock_guard<std::mutex> lock(mutex);
        int n = 0;
        for (auto& line : lines)
            n += line.find(text) != std::string::npos;
        return n;
    }
    std::mutex mutex;
    std::vector<std::string> lines;
};

class InputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dinput::setBackend(&fake);
        logger = new CaptureLogger;
        oreUtil::LoggerList::add(oreUtil::getLoggerList(), logger, nullptr);
    }
    void TearDown() override
    {
        // Input ends first, while the backend and the logger it may still use are in place.
        InterfaceController::terminate();
        dinput::setBackend(nullptr);
        oreUtil::LoggerList::remove(oreUtil::getLoggerList(), logger);
    }
    // The mouse tests rest on these fixed numbers: offset 100 and 10, scale 2 and 1. With
    // comStarted set, the platform leaves COM alone.
    void start(bool keyboard, bool mouse, bool gamepad, CreateCallback** extra = nullptr)
    {
        InterfaceConfig config;
        config.keyboard = keyboard;
        config.mouse = mouse;
        config.gamepad = gamepad;
        config.mouseOffsetX = 100;
        config.mouseOffsetY = 10;
        config.mouseScaleX = 2.0f;
        config.mouseScaleY = 1.0f;
        config.specialGamepad = kSpecialPad;
        config.extraCreators = extra;
        config.comStarted = 1;
        InterfaceController::initialize(&config);
    }
    // Needs a started keyboard, as the handle is used without a null check.
    KeyboardRecord& keys() { return InterfaceController::getKeyboardHandle(0)->record(); }

    dinput::FakeInput fake;
    CaptureLogger* logger = nullptr;
};

} // namespace

// Follows one key through press, hold and release, one poll at a time.
TEST_F(InputTest, KeyboardEdgesOverPolls)
{
    int kb = fake.addKeyboard();
    start(true, false, false);
    InputHandleKeyboard* handle = InterfaceController::getKeyboardHandle(0);
    ASSERT_NE(handle, nullptr);

    InterfaceController::update();
    EXPECT_EQ(fake.getCooperativeLevel(kb), DISCL_NONEXCLUSIVE | DISCL_FOREGROUND);
    // The driver starts with up filled with 255, and the first poll turns each nonzero entry of a
    // key that is up into 2.
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(keys().up[i], 2) << i; // no release edges at the first poll

    fake.setKey(kb, kA, true);
    std::vector<int> down, up;
    for (int i = 0; i < 3; ++i) {
        InterfaceController::update();
        down.push_back(keys().down[kA]);
    }
    EXPECT_EQ(down, (std::vector<int>{1, 2, 2}));
    // The scan code was set, but the query goes by character.
    EXPECT_TRUE(handle->isOn('A'));
    fake.setKey(kb, kA, false);
    for (int i = 0; i < 2; ++i) {
        InterfaceController::update();
        up.push_back(keys().up[kA]);
    }
    EXPECT_EQ(up, (std::vector<int>{1, 2}));
}

// A key held when the device goes away turns from edge to hold. One pressed during the loss stays
// at 0 and gives its edge only when the keyboard can be read again.
TEST_F(InputTest, LostKeyboardReportsNoEdges)
{
    int kb = fake.addKeyboard();
    start(true, false, false);
    InterfaceController::update();
    fake.setKey(kb, kA, true);
    InterfaceController::update();
    ASSERT_EQ(keys().down[kA], 1);
    fake.setLost(kb, true);
    fake.setKey(kb, 0x30, true); // pressed while lost
    InterfaceController::update();
    EXPECT_EQ(keys().down[kA], 2);
    EXPECT_EQ(keys().down[0x30], 0);
    // A second failed poll must not bring up the edge either.
    InterfaceController::update();
    EXPECT_EQ(keys().down[0x30], 0);
    // Taken while the device is still lost, so the increase below can only come from the poll
    // after its return.
    int acquires = fake.getAcquireCount(kb);
    fake.setLost(kb, false);
    InterfaceController::update();
    EXPECT_GT(fake.getAcquireCount(kb), acquires); // acquired again on the poll
    EXPECT_EQ(keys().down[0x30], 1);
}

// Checks the queries by character and key code, including codes that cover two keys and a code
// with no key.
TEST_F(InputTest, KeyQueries)
{
    int kb = fake.addKeyboard();
    start(true, false, false);
    InputHandleKeyboard* h = InterfaceController::getKeyboardHandle(0);
    fake.setKey(kb, kLShift, true);
    InterfaceController::update();
    // The second poll takes left Shift from 1 to 2, so the Shift trigger expected below can come
    // only from the right key.
    InterfaceController::update();
    fake.setKey(kb, kRShift, true);
    fake.setKey(kb, kA, true);
    InterfaceController::update();
    // Letters are matched in either case.
    EXPECT_TRUE(h->isTriggered('a'));
    EXPECT_TRUE(h->isTriggered('A'));
    EXPECT_TRUE(h->isOn(kKeyShift));
    EXPECT_TRUE(h->isTriggered(kKeyShift));
    // With both Shift keys down, the shared code is neither off nor released.
    EXPECT_FALSE(h->isOff(kKeyShift));
    EXPECT_FALSE(h->isReleased(kKeyShift));

    struct Case {
        std::uint8_t key;
        int scan;
    };
    // Each pair is a key code and the scan code it must read. The digit row runs from '1' at 0x02
    // to '9' at 0x0A, with '0' after it at 0x0B. ' ' and kKeySpace share 0x39.
    const Case cases[] = {{' ', 0x39}, {'0', 0x0B}, {'1', 0x02}, {'9', 0x0A}, {'Z', 0x2C}, {'q', 0x10},
                          {kKeyF1, 0x3B}, {kKeyF11, 0x57}, {kKeyEnter, 0x1C}, {kKeyDelete, 0xD3},
                          {kKeyRight, 0xCD}, {kKeySpace, 0x39}, {kKeyNumpad0, 0x52}, {167, 0x49}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.key));
        fake.setKey(kb, c.scan, true);
        // One poll down and one poll up per case, so isReleased is asked on the very poll of the
        // release, and the key is up again before the next case starts.
        InterfaceController::update();
        EXPECT_TRUE(h->isOn(c.key));
        fake.setKey(kb, c.scan, false);
        InterfaceController::update();
        EXPECT_TRUE(h->isOff(c.key));
        EXPECT_TRUE(h->isReleased(c.key));
    }

    // A code without a key gives false from all four queries, isOff included, and one message
    // each, hence the 4.
    int before = logger->count("[oreInput] Irregal character");
    EXPECT_FALSE(h->isOn(200));
    EXPECT_FALSE(h->isOff(200));
    EXPECT_FALSE(h->isTriggered(200));
    EXPECT_FALSE(h->isReleased(200));
    EXPECT_EQ(logger->count("[oreInput] Irregal character"), before + 4);
}

// Checks the size limit of the key map and which positions it writes.
TEST_F(InputTest, KeyMap)
{
    int kb = fake.addKeyboard();
    start(true, false, false);
    InputHandleKeyboard* h = InterfaceController::getKeyboardHandle(0);
    fake.setKey(kb, 0x02, true);  // '1'
    fake.setKey(kb, 0x9D, true);  // right Ctrl
    fake.setKey(kb, 0x48, true);  // numeric pad 8
    InterfaceController::update();
    // 167 is itself a key code, so a buffer of 167 bytes is one too short. The call must refuse it
    // without writing anything.
    std::uint8_t small[167];
    std::memset(small, 0x77, sizeof small);
    EXPECT_FALSE(h->getKeyMap(small, sizeof small));
    EXPECT_FALSE(h->getKeyMap(nullptr, 168));
    for (std::uint8_t b : small)
        ASSERT_EQ(b, 0x77);
    std::uint8_t map[200];
    // 0x77 is neither 0 nor 1, so a position the call skips can be told from a key that is up.
    std::memset(map, 0x77, sizeof map);
    ASSERT_TRUE(h->getKeyMap(map, sizeof map));
    EXPECT_EQ(map['1'], 1);
    EXPECT_EQ(map['2'], 0);
    EXPECT_EQ(map['A'], 0);
    // Right Ctrl alone is enough to set the shared Ctrl entry.
    EXPECT_EQ(map[kKeyCtrl], 1);
    EXPECT_EQ(map[166], 1);
    EXPECT_EQ(map[165], 0);
    EXPECT_EQ(map['a'], 0x77); // lower-case positions are not written
    EXPECT_EQ(map[47], 0x77);
    EXPECT_EQ(map[168], 0x77);
}

// Takes the mouse through two moves, a button change, wheel messages and a loss, each step
// building on the state left by the one before.
TEST_F(InputTest, MouseCursorButtonsAndWheel)
{
    int mouse = fake.addMouse();
    start(false, true, false);
    InputHandleMouse* h = InterfaceController::getHandle(0);
    ASSERT_NE(h, nullptr);
    // Starting input has already attached the first mouse as the pointing device.
    EXPECT_EQ(InterfaceController::getPointingDevice()->getHandle(), h);
    EXPECT_EQ(InterfaceController::getPointingDevice()->getKind(), VirtualPointingDevice::kKindMouse);

    fake.setCursor(301, 30);
    fake.setMouseButtons(mouse, 1);
    InterfaceController::update();
    EXPECT_EQ(h->getX(), 100); // (301 - 100) / 2, toward zero
    EXPECT_EQ(h->getY(), 20);
    EXPECT_TRUE(h->isOn(0));
    // Button number 32 is expected to read the same as button 0.
    EXPECT_TRUE(h->isOn(32));
    EXPECT_TRUE(h->isTriggered(0));
    // X becomes (311 - 100) / 2 = 105.5, cut to 105, which is 5 more than before. Y becomes 25 -
    // 10 = 15, which is 5 less than 20.
    fake.setCursor(311, 25);
    // The value is a mask: 4 is button 2 alone, so this single poll both releases button 0 and
    // triggers button 2.
    fake.setMouseButtons(mouse, 4);
    InterfaceController::onMessage(522, std::uintptr_t(120) << 16, 0);
    // The cast to 16 bits keeps -120 as 0xFF88 in the high word, without sign bits above it.
    InterfaceController::onMessage(522, std::uintptr_t(std::uint16_t(-120)) << 16, 0);
    InterfaceController::update();
    EXPECT_EQ(h->getDX(), 5);
    EXPECT_EQ(h->getDY(), -5);
    EXPECT_EQ(h->getWheel(), -1); // the later of two messages
    EXPECT_TRUE(h->isReleased(0));
    EXPECT_TRUE(h->isTriggered(2));
    // With no new message and no change of buttons, the wheel and the edges last just one poll.
    InterfaceController::update();
    EXPECT_EQ(h->getWheel(), 0);
    EXPECT_FALSE(h->isTriggered(2));

    // Lost: edges and motion stop, position and buttons stay.
    fake.setMouseButtons(mouse, 0);
    // The buttons went to 0 just before, but a poll that fails must not see it: button 2 stays on
    // and gives no release.
    fake.setLost(mouse, true);
    InterfaceController::update();
    EXPECT_EQ(h->getX(), 105);
    EXPECT_TRUE(h->isOn(2));
    EXPECT_FALSE(h->isReleased(2));
    EXPECT_EQ(h->getDX(), 0);
}

TEST(GamepadMath, DeadZoneAndPov)
{
    struct Case {
        std::int32_t raw;
        std::int16_t value;
    };
    // The expected values fit a straight line from 6144 to 30719 onto 0 to 32767, cut toward zero:
    // 20000 gives 13856 / 24575 * 32767 = 18474.8, so 18474. Beyond 30719 the result stays at
    // 32767, and negative input mirrors positive.
    const Case cases[] = {{0, 0},          {6143, 0},     {-6143, 0},     {6144, 0},      {32767, 32767},
                          {30719, 32767},  {-32767, -32767}, {-20000, -18474}, {20000, 18474}, {7000, 1141}};
    for (const Case& c : cases)
        EXPECT_EQ(GamepadDriver::deadZone(c.raw), c.value) << c.raw;
    // Angles are hundredths of a degree clockwise from up. The bits are 1 left, 2 right, 4 up and
    // 8 down, so 13500 gives down and right. 4499 still counts as plain up, and both 36000 and the
    // centred value 0xFFFFFFFF give no direction.
    EXPECT_EQ(GamepadDriver::povBits(13500), 0x8u | 0x2u);
    EXPECT_EQ(GamepadDriver::povBits(0), 0x4u);
    EXPECT_EQ(GamepadDriver::povBits(4499), 0x4u);
    EXPECT_EQ(GamepadDriver::povBits(27000), 0x1u);
    EXPECT_EQ(GamepadDriver::povBits(31500), 0x5u);
    EXPECT_EQ(GamepadDriver::povBits(36000), 0u);
    EXPECT_EQ(GamepadDriver::povBits(0xFFFFFFFFu), 0u);
}

// Runs a generic and a special pad side by side, as the two use different button and axis maps.
TEST_F(InputTest, GamepadsBothMapsAxesAndLimits)
{
    // The order of adding decides the handle index: the generic pad becomes 0 and the special one
    // 1.
    int generic = fake.addGamepad(kOtherPad);
    int special = fake.addGamepad(kSpecialPad);
    for (int i = 0; i < 3; ++i)
        fake.addGamepad(kOtherPad); // five attached, four kept
    start(false, false, true);
    ASSERT_EQ(InterfaceController::getInstance()->getListCount(kDeviceGamepad), 4u);
    InputHandleGamepad* g = InterfaceController::getGamepadHandle(0);
    InputHandleGamepad* s = InterfaceController::getGamepadHandle(1);
    ASSERT_NE(s, nullptr);

    // Entry b is the record bit expected when only device button b is down. Button 0 gives 0x0010
    // on the generic pad and 0x0040 on the special one; from button 10 on, the tables agree.
    const std::uint16_t genericBits[16] = {0x0010, 0x0080, 0x0040, 0x0020, 0x0200, 0x1000, 0x0100, 0x0800,
                                           0x8000, 0x4000, 0x0400, 0x2000, 0x0004, 0x0002, 0x0008, 0x0001};
    const std::uint16_t specialBits[16] = {0x0040, 0x0080, 0x0020, 0x0010, 0x0100, 0x0200, 0x0800, 0x1000,
                                           0x4000, 0x8000, 0x0400, 0x2000, 0x0004, 0x0002, 0x0008, 0x0001};
    for (int b = 0; b < 16; ++b) {
        SCOPED_TRACE(b);
        fake.setButton(generic, b, true);
        fake.setButton(special, b, true);
        InterfaceController::update();
        EXPECT_EQ(g->record().buttons, genericBits[b]);
        EXPECT_EQ(s->record().buttons, specialBits[b]);
        EXPECT_EQ(g->record().pressed, genericBits[b]);
        // Each button is let go before the next is pressed, so buttons must equal a single table
        // entry and not a sum of several.
        fake.setButton(generic, b, false);
        fake.setButton(special, b, false);
        InterfaceController::update();
        EXPECT_EQ(g->record().released, genericBits[b]);
    }
    // Unlike the keyboard, a gamepad is taken exclusively.
    EXPECT_EQ(fake.getCooperativeLevel(generic), DISCL_EXCLUSIVE | DISCL_FOREGROUND);

    fake.setPov(generic, 13500);
    fake.setAxis(generic, 0, 32767);   // X
    fake.setAxis(generic, 1, 20000);   // Y, negated
    fake.setAxis(generic, 2, 6143);    // Z
    fake.setAxis(generic, 5, 10000);   // Rz
    fake.setAxis(generic, 6, -10000);  // slider 0: slider - Rz = -20,000
    fake.setAxis(special, 5, 20000);   // Rz, negated
    fake.setAxis(special, 6, 30000);   // ignored by the special map
    InterfaceController::update();
    // The hat shares the button bits: bits 8 and 2 from 13500 read as buttons 3 and 1.
    EXPECT_TRUE(g->isOn(3) && g->isOn(1)); // down and right
    EXPECT_EQ(g->getAxis0(), 32767);
    EXPECT_EQ(g->getAxis1(), -18474);
    // 6143 is still inside the dead zone.
    EXPECT_EQ(g->getAxis2(), 0);
    // The difference is formed before the dead zone is applied. Cutting the two values of 10,000
    // separately would give 5141 each, and so -10282 together.
    EXPECT_EQ(g->getAxis3(), -18474);
    EXPECT_EQ(s->getAxis3(), -18474);

    // Lost: no edges, the rest stays.
    fake.setButton(generic, 0, true);
    fake.setLost(generic, true);
    InterfaceController::update();
    EXPECT_EQ(g->record().pressed, 0u);
    EXPECT_EQ(g->getAxis0(), 32767);
}

// Checks failed registrations, the request call's argument rules and a repeated initialize.
TEST_F(InputTest, DriversRegistrationAndRequests)
{
    fake.addKeyboard();
    fake.addMouse();

    // Stands for a creator that fails: its null result must be reported and passed over, so that
    // the creator after it still runs.
    struct NullCreator final : CreateCallback {
        InputDriverAbstract* createDriver() override { return nullptr; }
    };
    // The keyboard is already registered through the settings, so the second creator meets a name
    // in use. A null entry ends the list.
    CreateCallback* extra[] = {new NullCreator, new KeyboardInitializer, nullptr};
    start(true, true, false, extra);
    EXPECT_EQ(logger->count("1 [oreInput] createDriver() failed."), 1);
    EXPECT_EQ(logger->count("1 [oreInput] cannot register driver. already register same driver name."), 1);
    InterfaceController* controller = InterfaceController::getInstance();
    EXPECT_FALSE(controller->isValid()); // the last registration failed
    // The refused driver must not add a second keyboard handle.
    EXPECT_EQ(controller->getListCount(kDeviceKeyboard), 1u);

    InputDriverAbstract* driver = InterfaceController::getKeyboardHandle(0)->getDriver();
    ASSERT_NE(driver, nullptr);
    EXPECT_STREQ(InterfaceController::getKeyboardHandle(0)->getDriverName(), "Keyboard");
    // 99 is a mark that the successful call has to overwrite with the device type.
    std::uint32_t in = 0, out = 99, size = 0;
    EXPECT_EQ(driver->requestControl(0, nullptr, 4, &out, &size), kRequestBadArguments);
    EXPECT_EQ(driver->requestControl(0, &in, 4, &out, nullptr), kRequestBadArguments);
    EXPECT_EQ(driver->requestControl(7, &in, 4, &out, &size), kRequestUnknownCommand);
    // Both outputs are null here, yet the pOutBytes message is counted only once below, for the
    // earlier call. The output buffer is therefore checked first.
    EXPECT_EQ(driver->requestControl(0, &in, 4, nullptr, nullptr), kRequestBadArguments);
    EXPECT_EQ(driver->requestControl(0, &in, 4, &out, &size), kRequestOk);
    EXPECT_EQ(out, kDeviceKeyboard);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(logger->count("requestControl() invalid argument(InBuffer pointer is null)."), 1);
    EXPECT_EQ(logger->count("requestControl() invalid argument(pOutBytes is null)."), 1);

    // A second initialize changes nothing.
    InterfaceConfig again;
    again.gamepad = 1;
    InterfaceController::initialize(&again);
    EXPECT_EQ(InterfaceController::getInstance(), controller);
    // With one mouse and one keyboard, an index past the end gives null.
    EXPECT_EQ(InterfaceController::getHandle(1), nullptr);
    EXPECT_EQ(InterfaceController::getKeyboardHandle(5), nullptr);
}

// Offers each sort of handle to a pointing device of its own, separate from the controller's.
TEST_F(InputTest, PointingDeviceAttach)
{
    fake.addKeyboard();
    fake.addMouse();
    start(true, true, false);
    VirtualPointingDevice pointer;
    EXPECT_EQ(pointer.attach(nullptr), nullptr);
    // The full stop matters: it keeps the "(Driver not set)" message out of this count.
    EXPECT_EQ(logger->count("[oreInput] Handle is invalid."), 1);
    // The keyboard has a driver that answers, so it is refused for its type alone.
    EXPECT_EQ(pointer.attach(InterfaceController::getKeyboardHandle(0)), nullptr);
    EXPECT_EQ(pointer.getKind(), VirtualPointingDevice::kKindNone);
    EXPECT_EQ(logger->count("The device is not supported as PointingDevice."), 1);
    // No driver is registered under this name, so getDriver finds none.
    struct Orphan final : InputHandleAbstract {
        Orphan() : InputHandleAbstract("NoSuchDriver") {}
    };
    // It has to come from new, since the controller deletes it.
    auto* orphan = new Orphan;
    EXPECT_EQ(pointer.attach(orphan), nullptr);
    EXPECT_EQ(logger->count("Handle is invalid (Driver not set)."), 1);
    // Only the orphan leads to this warning; the keyboard takes the error path for an unsupported
    // type.
    EXPECT_EQ(logger->count("1 [oreInput] The handle type cannot use PointingDevice."), 1);
    EXPECT_EQ(pointer.attach(InterfaceController::getHandle(0)), InterfaceController::getHandle(0));
    EXPECT_EQ(pointer.getKind(), VirtualPointingDevice::kKindMouse);
    // orphan is still registered: ending input deletes it.
}

// Builds its own settings, because start sets comStarted and so keeps the platform from starting
// COM.
TEST_F(InputTest, ComIsStartedAndEndedWhenAsked)
{
    int before = win32::comStartCount();
    InterfaceConfig config;
    config.keyboard = 1;
    InterfaceController::initialize(&config);
    EXPECT_EQ(win32::comStartCount(), before + 1);
    // TearDown calls terminate once more, which must not lower the count a second time.
    InterfaceController::terminate();
    EXPECT_EQ(win32::comStartCount(), before);
}

// Drivers that find no device give no handles, and a poll must still run through without any.
TEST_F(InputTest, NoDevicesLeaveEmptyLists)
{
    start(true, true, true);
    EXPECT_EQ(InterfaceController::getKeyboardHandle(0), nullptr);
    EXPECT_EQ(InterfaceController::getHandle(0), nullptr);
    EXPECT_EQ(InterfaceController::getGamepadHandle(0), nullptr);
    InterfaceController::update();
}

// The wheel reaches the mouse driver the way the program's window procedure
// hands it on: an SDL wheel event becomes a window message.
TEST_F(InputTest, WheelMessagesFromTheWindow)
{
    // The last argument 0 keeps a driver already chosen in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (!win32::hasDisplay())
        MS_SKIP_UNLESS_REQUIRED("no SDL video");
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.lpszClassName = "InputTestWheel";
    RegisterClassA(&windowClass);
    HWND window = CreateWindowExA(0, "InputTestWheel", "wheel", WS_OVERLAPPED, 0, 0, 64, 64, nullptr, nullptr,
                                  nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    SDL_Window* sdl = win32::sdlWindowOf(window);
    ASSERT_NE(sdl, nullptr);

    fake.addMouse();
    start(false, true, false);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // The event carries the window's id, which ties it to the window created above.
    wheel.wheel.windowID = SDL_GetWindowID(sdl);
    wheel.wheel.y = -1;
    wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&wheel);
    MSG message;
    bool seen = false;
    // PM_REMOVE takes each message off the queue until it is empty. All of them are handed on, as
    // the window procedure would do, and the mouse driver picks out the wheel by its message
    // number.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        seen = seen || message.message == WM_MOUSEWHEEL;
        InterfaceController::onMessage(message.message, message.wParam, message.lParam);
    }
    EXPECT_TRUE(seen);
    // The message only stores the direction; the handle shows it after this poll.
    InterfaceController::update();
    EXPECT_EQ(InterfaceController::getHandle(0)->getWheel(), -1);
    // The window goes first, since a class cannot be unregistered while one of its windows exists.
    DestroyWindow(window);
    UnregisterClassA("InputTestWheel", nullptr);
}

// The program's configuration over the SDL2 backend: keyboard and mouse, no gamepad.
TEST(InputSdl, ProgramConfigurationFindsKeyboardAndMouse)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (!win32::hasDisplay())
        MS_SKIP_UNLESS_REQUIRED("no SDL video");
    // Without a scripted backend, the devices come from SDL.
    dinput::setBackend(nullptr);
    InterfaceConfig config;
    config.keyboard = 1;
    config.mouse = 1;
    config.comStarted = 1;
    InterfaceController::initialize(&config);
    InputHandleKeyboard* keyboard = InterfaceController::getKeyboardHandle(0);
    ASSERT_NE(keyboard, nullptr);
    ASSERT_NE(InterfaceController::getHandle(0), nullptr);
    EXPECT_EQ(InterfaceController::getPointingDevice()->getKind(), VirtualPointingDevice::kKindMouse);
    for (int i = 0; i < 3; ++i)
        InterfaceController::update();
    // No key is touched, so after three polls the keys are off but no release was reported: up
    // went straight to 2.
    EXPECT_TRUE(keyboard->isOff('A'));
    EXPECT_FALSE(keyboard->isReleased(kKeyEscape));
    // There is no fixture here to end input, so the test does it itself.
    InterfaceController::terminate();
    EXPECT_EQ(InterfaceController::getKeyboardHandle(0), nullptr);
}
