// The framework's initialize, per-frame update and terminate for the game program.
#include "Framework.h"

#include "FrameSaveSignal.h"
#include "FrameStats.h"
#include "GameApp.h"
#include "StopSignals.h"

#include "GameLib/ScreenContext.h"
#include "GameLib/Settings.h"
#include "cabinet/BackupUserAppli.h"
#include "cabinet/SystemContext.h"
#include "framework/SystemFlags.h"
#include "input/InterfaceController.h"
#include "pumice/FileManager.h"
#include "win32/Com.h"
#include "zircon/Manager.h"
#include "zircon/option/FramePacer.h"

namespace app {

namespace {
// The pacer holds the period from the end of one wait to the end of the next;
// it sleeps while a scheduler slice is left and yields for the rest.
zircon::option::FramePacer gPacer;
} // namespace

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
    gPacer.setPeriod(framePeriod_);
    gPacer.reset();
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
    return true;
}

bool Framework::update()
{
    const std::uint64_t start = FrameStats::nowMicroseconds();
    // The previous frame's draw side ran between the end of its wait and now.
    if (stats_ && frames_ > 0) {
        stats_->markFirstFrameShown();
        stats_->record(FrameStats::Kind(pendingKind_), pendingUpdate_, std::uint32_t(start - pendingWaitEnd_),
                       pendingBackupWall_, pendingBackupCpu_);
    }
    pumice::FileManager* files = pumice::FileManager::getInstance();
    if (files)
        files->update();
    amber::InterfaceController::update();
    pendingKind_ = FrameStats::kindOf(game_ ? game_->currentModeName() : nullptr);
    if (game_) {
        game_->updateFrame();
        game_->saveMainTarget(takeFrameSaveRequest());
    }
    SystemContext* system = SystemContext::instance();
    BackupUserAppli* backup = system ? system->backup() : nullptr;
    const BackupUserAppli::WriteBackTime writeBack = backup ? backup->takeWriteBackTime() : BackupUserAppli::WriteBackTime{};
    pendingBackupWall_ = writeBack.wallMicroseconds;
    pendingBackupCpu_ = writeBack.cpuMicroseconds;
    SystemFlags* flags = SystemFlags::getInstance();
    if ((flags && flags->isQuitRequested()) || isStopSignalled())
        requestQuit();
    pendingUpdate_ = std::uint32_t(FrameStats::nowMicroseconds() - start);
    ++frames_;
    if (adjustFrameRate_)
        gPacer.wait();
    pendingWaitEnd_ = FrameStats::nowMicroseconds();
    return true;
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
