// The framework's initialize, per-frame update and terminate for the game program.
#include "Framework.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <thread>

#include "FrameSaveSignal.h"
#include "FrameStats.h"
#include "GameApp.h"

#include "GameLib/ScreenContext.h"
#include "basalt/Platform.h"
#include "beryl/Device.h"
#include "GameLib/Settings.h"
#include "cabinet/BackupUserAppli.h"
#include "cabinet/DebugSetting.h"
#include "cabinet/SystemContext.h"
#include "com/StopSignals.h"
#include "framework/SystemFlags.h"
#include "input/InterfaceController.h"
#include "pumice/FileManager.h"
#include "win32/Com.h"
#include "zircon/Manager.h"
#include "zircon/debug/FrameMeter.h"
#include "zircon/option/FramePacer.h"

namespace app {

namespace {
// The pacer holds the period from the end of one wait to the end of the next,
// asleep to the deadline.
zircon::option::FramePacer gPacer;

// The device's pacing clock under a test frame speed (the context holds the factor): its
// microseconds pass that many times faster, and its sleeps are that many times shorter.
std::uint32_t fastClock(void* context)
{
    return std::uint32_t(ore::Platform::getMicroseconds() * std::uintptr_t(context));
}

void fastSleep(void* context, std::uint32_t milliseconds)
{
    std::this_thread::sleep_for(std::chrono::microseconds(std::uint64_t(milliseconds) * 1000 / std::uintptr_t(context)));
}
} // namespace

std::uint32_t Framework::testFrameSpeed(const char* text)
{
    if (text == nullptr || *text == '\0')
        return 1;
    char* end = nullptr;
    const long factor = std::strtol(text, &end, 10);
    return *end == '\0' && factor >= 1 && factor <= long(kMaxTestFrameSpeed) ? std::uint32_t(factor) : 1;
}

Framework::Framework(FrameStats* stats) : stats_(stats) {}

Framework::~Framework() = default;

bool Framework::initialize()
{
    const glb::Settings* s = glb::getSettingsObject();
    fullScreen_ = s && s->getBool("FullScreen") ? 1 : 0;
    adjustFrameRate_ = s && s->getBool("AdjustFps") ? 1 : 0;
    const std::int32_t fps = s ? s->getInt("Fps") : 0;
    frameRate_ = fps == 1 ? 30 : 60;
    framePeriod_ = zircon::option::FramePacer::periodForFps(fps);
    // Only the wall time between frames shrinks: every frame still runs, so frame-counted pages
    // and timers keep their counts while the end-to-end tests wait less on them. Both pacers
    // run faster: the frame loop's and the device's software present interval.
    const std::uint32_t speed = testFrameSpeed(std::getenv("MS_TEST_FRAME_SPEED"));
    gPacer.setPeriod(framePeriod_ / speed);
    gPacer.reset();
    if (beryl::Device* device = beryl::Device::getInstance(); device && speed > 1)
        device->setPacingClock(&fastClock, &fastSleep, reinterpret_cast<void*>(std::uintptr_t(speed)));
    frameStart_ = previousWaitEnd_ = 0;
    CoInitializeEx(nullptr, 0);
    pumice::FileManager::create(nullptr, 3);
    amber::InterfaceConfig input;
    input.keyboard = 1;
    input.mouse = 1;
    input.gamepad = 0;
    input.window = static_cast<HWND>(getWindowHandle());
    input.comStarted = 1;
    amber::InterfaceController::initialize(&input);
    game_ = std::make_unique<GameApp>();
    game_->initialize();
    // The frame-time meter over the main screen, with the other debug aids on a developer's machine.
    zircon::Manager* manager = zircon::Manager::getInstance();
    if (manager != nullptr && debugDriversEnabled()) {
        manager->getFrameMeter()->setTarget(manager->getSystem());
        manager->getFrameMeter()->setEnabled(true);
    }
    return true;
}

bool Framework::update()
{
    const std::uint64_t start = FrameStats::nowMicroseconds();
    // The previous frame's draw side ran between the end of its wait and now.
    if (stats_ && frames_ > 0) {
        stats_->markFirstFrameShown();
        stats_->record(FrameStats::Kind(pendingKind_), pendingUpdate_, std::uint32_t(start - pendingWaitEnd_),
                       pendingBackupWall_, pendingBackupCpu_, std::uint32_t(start - pendingStart_));
    }
    pendingStart_ = start;
    pumice::FileManager* files = pumice::FileManager::getInstance();
    if (files)
        files->frame(); // the queue's step, then the callbacks of what finished loading
    amber::InterfaceController::update();
    pendingKind_ = FrameStats::kindOf(game_ ? game_->currentModeName() : nullptr);
    if (game_) {
        game_->updateFrame();
        game_->saveMainTarget(takeSaveForThisFrame());
    }
    SystemContext* system = SystemContext::instance();
    BackupUserAppli* backup = system ? system->backup() : nullptr;
    const BackupUserAppli::WriteBackTime writeBack = backup ? backup->takeWriteBackTime() : BackupUserAppli::WriteBackTime{};
    pendingBackupWall_ = writeBack.wallMicroseconds;
    pendingBackupCpu_ = writeBack.cpuMicroseconds;
    SystemFlags* flags = SystemFlags::getInstance();
    if ((flags && flags->isQuitRequested()) || mb::isStopSignalled())
        requestQuit();
    pendingUpdate_ = std::uint32_t(FrameStats::nowMicroseconds() - start);
    ++frames_;
    if (adjustFrameRate_)
        gPacer.wait();
    pendingWaitEnd_ = FrameStats::nowMicroseconds();
    return true;
}

// Where the device leaves out the frames nobody sees, a save waits a frame: the device draws the
// frame of the request and the next one in full, and the next one is saved.
const char* Framework::takeSaveForThisFrame()
{
    const char* requested = takeFrameSaveRequest();
    if (!beryl::Device::skipsUnseenDraws())
        return requested;
    const char* due = heldSave_;
    heldSave_ = requested;
    if (requested != nullptr)
        beryl::Device::drawNextFramesInFull(2);
    return due;
}

bool Framework::terminate()
{
    if (game_) {
        game_->terminate();
        game_.reset();
    }
    pumice::FileManager::destroy();
    amber::InterfaceController::terminate();
    CoUninitialize();
    return true;
}

} // namespace app
