// The renderer system: start-up over the device layer, the draw side of a frame and shutdown in order.
#include "jasper/System.h"

#include <cstdio>
#include <cstring>

#include "basalt/CheckReport.h"
#include "basalt/LoggerList.h"
#include "beryl/Device.h"
#include "beryl/option/WindowCreateHelper.h"
#include "jasper/Renderer.h"
#include "jasper/resource/ResourceManager.h"
#include "jasper/resource/ShaderFormat.h"
#include "jasper/sync/SyncList.h"
#include "win32/Shell.h"
#include "win32/Window.h"

namespace jasper {

namespace {

// Starts the windows, the device and the renderer's singletons, runs the draw side of a frame and
// tears everything down again. isRunning is to be called before the update work and frame after
// it, since the time between the two is reported as update time. A quit travels in two steps: a
// window message or requestQuit raises a flag, and the next frame turns it into the quitting bit
// that isRunning tests. The state word, quit flag, window procedure and timestamps are shared by
// the whole process, so only one System may live at a time.
const char* const kSourcePath = "src/jasper/System";

// Process-wide state of the one System.
std::uint32_t s_state = 0;
bool s_quitRequest = false;
// Held outside the object because the static windowProc receives no System pointer.
SystemParameters::WindowProc s_userWindowProc = nullptr;
std::uint32_t s_updateStart = 0;
std::uint32_t s_lastFrameStart = 0;

// Keeps the low 32 bits of the microsecond clock, which wrap after about 71 minutes. Unsigned
// differences stay right across one wrap: from 4294967000 to 500 gives 796.
std::uint32_t now() { return std::uint32_t(ore::Platform::getMicroseconds()); }

void info(const char* text) { oreUtil::logInfo(text); }

} // namespace

System::System()
{
    s_state = 0;
    s_quitRequest = false;
}

System::~System()
{
    s_state |= kStateQuitting;
    terminate();
}

std::uint32_t System::getState() { return s_state; }

bool System::start(const SystemParameters& parameters) { return initialize(parameters); }

bool System::initialize(const SystemParameters& parameters)
{
    info("[oreGfx] start initialize.");
    _parameters = parameters;
    s_userWindowProc = parameters.getUserWindowProc();
    bool started = true;
    if (!_parameters.getCreateWindow()) {
        if (_parameters.getAcceptDroppedFiles())
            DragAcceptFiles(_parameters.getWindow(), TRUE);
        beryl::showCursor(_parameters.getShowCursor());
    }

    info("[oreGfx] system initialize start.");
    beryl::Device* device = beryl::Device::create();
    const std::uint32_t screens = _parameters.getScreenCount();
    // At least one element, so data() points at a real entry even with zero screens.
    std::vector<beryl::ScreenInfo> screenInfo(screens > 0 ? screens : 1);
    beryl::DeviceParameter deviceParameter;
    deviceParameter.setScreens(screenInfo.data(), screens);
    if (_parameters.getCreateWindow()) {
        std::vector<std::uint32_t> widths(screens), heights(screens);
        for (std::uint32_t i = 0; i < screens; ++i) {
            widths[i] = _parameters.getWidth(i);
            heights[i] = _parameters.getHeight(i);
        }
        bool ret = beryl::option::WindowCreateHelper::createWindow(
            _parameters.getTitle(), widths.data(), heights.data(), screens, _parameters.getFullScreen(),
            _parameters.getInstance(), &System::windowProc, _parameters.getWindowFrame());
        if (!ret) {
            ore::logFailedCheck("oreGfx", "createWindow failed.", "ret", kSourcePath, 839);
            // Set before the device step, which fills the message only when it is still null, so
            // the first cause is the one reported.
            _startMessage = "createWindow failed.";
            started = false;
        }
        for (std::uint32_t i = 0; i < screens; ++i) {
            void* window = beryl::option::WindowCreateHelper::getWindow(i);
            deviceParameter.setScreen(i, window, widths[i], heights[i]);
            if (_parameters.getAcceptDroppedFiles())
                DragAcceptFiles(window, TRUE);
            beryl::showCursor(_parameters.getShowCursor());
        }
    } else if (screens > 0) {
        // A window supplied by the caller serves screen 0 only; further screens get no window
        // here.
        deviceParameter.setScreen(0, _parameters.getWindow(), _parameters.getWidth(0), _parameters.getHeight(0));
    }

    deviceParameter.setFullScreen(_parameters.getFullScreen());
    deviceParameter.setPresentInterval(_parameters.getPresentInterval());
    info("[oreGfx] initialize graphics.");
    // After a failed window creation the device is not initialized at all; the substituted status
    // leads into the same failure branch.
    std::uint32_t status = started ? device->initialize(&deviceParameter) : std::uint32_t(beryl::kSTATUS_INVALID_PARAMETER);
    _deviceStatus = status;
    if (status != beryl::kSTATUS_SUCCESS) {
        ore::logFailedCheck("oreGfx", "failed to init graphics.", "status == beryl::kSTATUS_SUCCESS", kSourcePath,
                            902);
        if (_startMessage == nullptr)
            _startMessage = "failed to init graphics.";
        // Nothing can be drawn without a device: the program stops.
        s_state |= kStateQuitting;
        started = false;
    }

    // The singletons are created only over a working device, so after a failed start their
    // getInstance calls must be tested for null, as frame does.
    if ((s_state & kStateQuitting) == 0) {
        if (screens > 0 && !device->isAdapterGroup()) {
            _secondaryHidden = true;
            beryl::option::WindowCreateHelper::hideSubWindows();
        }
        Renderer::create(this);
        resource::ResourceManager::create(_parameters.getKeepResources());
        resource::ShaderFormatRegistry::create();
        sync::SyncList::create();
        sync::DelayDeleteList::create();
    }
    // Set on both paths: the word is 64 after a good start and 66 (64 + 2) after a failed one.
    s_state |= kStateInitialized;
    info("[oreGfx] system initialize done.");
    info("[oreGfx] Mode SingleThread.");
    return started;
}

bool System::isRunning()
{
    // Taken on each call, so a second call before frame shortens the reported update time.
    s_updateStart = now();
    return (s_state & kStateQuitting) == 0;
}

void System::requestQuit() { s_quitRequest = true; }

// Reads the update side's slot, while frame fills the draw side's slot.
void System::getDrawInfo(DrawInfo* destination)
{
    if (destination != nullptr)
        *destination = _drawInfo.getUpdate();
}

void System::pumpMessages()
{
    MSG message;
    // Peeking first keeps GetMessageA from blocking on an empty queue. The message stays queued
    // for GetMessageA, whose 0 result marks WM_QUIT.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE)) {
        if (GetMessageA(&message, nullptr, 0, 0) == 0) {
            s_quitRequest = true;
            break;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

void System::frame()
{
    // Tested before the messages are pumped, so a close arriving in this frame's pump takes effect
    // in the next one: this frame draws, the next sets the quitting bit and still draws, then
    // isRunning returns false.
    if (s_quitRequest) {
        s_state |= kStateQuitting;
        s_quitRequest = false;
    }
    std::uint32_t frameStart = now();
    _lastUpdateTime = frameStart - s_updateStart;
    // In the first frame the previous start is 0, so the interval is the clock value itself.
    _lastFrameInterval = frameStart - s_lastFrameStart;
    s_lastFrameStart = frameStart;
    // Raised before the pump, so window procedures dispatched from it also see isInFrame as true.
    _inFrame = true;

    // With a window supplied by the caller, pumping its messages stays the caller's job.
    if (_parameters.getCreateWindow() && (s_state & kStateQuitting) == 0)
        pumpMessages();

    // Started after the pump, so time spent in window procedures is not counted as draw time;
    // loading and both list flushes are.
    std::uint32_t drawStart = now();
    // Still the update side's: what it leaves out of the frame's vertices must reach the sync point.
    if (Renderer* renderer = Renderer::getInstance())
        renderer->prepare();
    if (sync::SyncList* list = sync::SyncList::getInstance())
        list->flush();
    if (resource::ResourceManager* manager = resource::ResourceManager::getInstance())
        manager->updateLoading();
    if (Renderer* renderer = Renderer::getInstance())
        renderer->draw();
    // Runs after the draw, so objects queued for deletion outlive the scene that may still use
    // them.
    if (sync::DelayDeleteList* list = sync::DelayDeleteList::getInstance())
        list->flush();

    _lastDrawTime = now() - drawStart;
    DrawInfo& drawInfo = _drawInfo.getDraw();
    drawInfo = DrawInfo{};
    drawInfo.drawTime = _lastDrawTime;
    drawInfo.updateTime = _lastUpdateTime;
    drawInfo.frameInterval = _lastFrameInterval;
    _inFrame = false;
}

std::intptr_t System::windowProc(void* window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)
{
    std::intptr_t result = 0;
    // The user procedure sees each message first, WM_DESTROY and WM_CLOSE included.
    if (s_userWindowProc != nullptr)
        result = s_userWindowProc(window, message, wParam, lParam);
    switch (message) {
    case WM_DESTROY:
        PostQuitMessage(0);
        return result;
    case WM_CLOSE:
        // The message is not passed on to DefWindowProcA, which would destroy the window at once;
        // the window stays until terminate.
        s_quitRequest = true;
        return result;
    default:
        // An installed user procedure has the final word, so it must call DefWindowProcA itself
        // for messages it does not handle.
        return s_userWindowProc != nullptr ? result : DefWindowProcA(window, message, wParam, lParam);
    }
}

void System::terminate()
{
    // Makes a repeated call harmless; the bit is set only at the end.
    if ((s_state & kStateTerminated) != 0)
        return;
    info("[oreGfx] user terminate done.");
    info("[oreGfx] system terminate start.");
    sync::SyncList::destroy();
    resource::ResourceManager::destroy();
    resource::ShaderFormatRegistry::destroy();
    sync::DelayDeleteList::destroy();
    Renderer::destroy();

    info("[oreGfx] oreGfxAPI terminate start.");
    if (_parameters.getCreateWindow())
        beryl::option::WindowCreateHelper::restoreDefaultWindowProc();
    beryl::showCursor(true);
    // The device goes after the resources and lists built over it, and before the windows it was
    // started with.
    beryl::Device::destroy();
    info("[oreGfx] oreGfxAPI terminate done.");
    if (_parameters.getCreateWindow()) {
        info("[oreGfx] destroy window.");
        beryl::option::WindowCreateHelper::destroyWindows();
        // Windows refuses to unregister a class that still has windows, hence after
        // destroyWindows. The title doubles as the class name.
        UnregisterClassA(_parameters.getTitle(), _parameters.getInstance());
    }
    info("[oreGfx] system terminate done.");
    s_state |= kStateTerminated;
    s_userWindowProc = nullptr;
}

} // namespace jasper
