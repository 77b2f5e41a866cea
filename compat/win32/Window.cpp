// Windows over SDL2: classes, windows, a message queue fed from SDL events, cursor and DC queries.
#include "win32/Window.h"

#include <SDL.h>
#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "win32/Time.h"

namespace {

// Implements Win32 windows and messages on SDL2. A single WindowSystem holds the registered
// classes, the message queue and a map from SDL window ids to WindowObjects, whose addresses serve
// as the HWNDs. PeekMessageA first turns pending SDL events into queued messages, then returns the
// first one that matches; DispatchMessageA passes it to the window's procedure. A class must be
// registered before CreateWindowExA can find it. Without a display, windows still exist and posted
// messages still flow, but there is no SDL window behind them.
constexpr std::uint32_t kWindowMagic = 0x574E444Fu; // "WNDO"

// Allocated by CreateWindowExA and deleted by DestroyWindow. sdl stays null when there is no
// display, so each use of it is preceded by a check.
struct WindowObject {
    std::uint32_t magic = kWindowMagic;
    SDL_Window* sdl = nullptr;
    WNDPROC procedure = nullptr;
    DWORD style = 0;
    int width = 0, height = 0; // client size
    std::string title;
};

// The stand-in's window system: one per process, started by the first window.
class WindowSystem {
public:
    static WindowSystem& instance()
    {
        static WindowSystem system;
        return system;
    }

    // Guards the classes, the queue and the id map. It is not recursive, so a window procedure
    // must not be called while it is held: the procedure may post messages, which takes it again.
    std::mutex lock;
    std::map<std::string, WNDCLASSA> classes;
    std::deque<MSG> queue;
    std::map<std::uint32_t, WindowObject*> bySdlId;
    // Read when a window is created; a change affects later windows only.
    std::uint32_t creationFlags = SDL_WINDOW_OPENGL; // the graphics device draws with OpenGL
    int bitsPerPixel = 32;
    int cursorCount = 0;
    bool videoTried = false;
    bool video = false;

    // Tries once per process and remembers the outcome, so a failed start is reported once and
    // later calls return false at once.
    bool startVideo()
    {
        if (!videoTried) {
            videoTried = true;
            // Must precede the SDL start, so that the variable is in the environment before an
            // OpenGL driver is loaded.
            limitSoftwareRasteriserThreads();
            video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
            if (!video)
                std::fprintf(stderr, "[win32] no display: %s\n", SDL_GetError());
        }
        return video;
    }

private:
    WindowSystem() = default;

    // Without a graphics card, OpenGL is Mesa's software rasteriser, which starts
    // one thread per processor and wakes every one of them at each flush (each
    // render target change and each swap) from the frame thread: on a machine
    // of many processors the wake-ups cost the frame thread more than the draws
    // of a 2D frame. Four threads rasterise the screens in a fraction of a
    // frame. A value set outside is kept; a graphics card's driver ignores it.
    static void limitSoftwareRasteriserThreads()
    {
        // The processors this process may run on (fewer than the machine's under taskset).
        cpu_set_t allowed;
        unsigned processors = std::thread::hardware_concurrency();
        if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
            processors = unsigned(CPU_COUNT(&allowed));
        // hardware_concurrency may return 0 when the count is unknown; the clamp makes that 1,
        // leaves 2 as it is and cuts 16 to 4.
        const unsigned threads = std::clamp(processors, 1u, 4u);
        setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 0);
    }
};

// Turns a handle back into its object, giving null for a null handle or an object without the
// magic number.
WindowObject* toWindow(HWND handle)
{
    auto* window = static_cast<WindowObject*>(handle);
    return window != nullptr && window->magic == kWindowMagic ? window : nullptr;
}

std::string classKey(LPCSTR name)
{
    // Class atoms are not used by this program; names only.
    return name != nullptr ? std::string(name) : std::string();
}

WPARAM virtualKeyOf(SDL_Keycode key)
{
    // SDL names letter keys by their lower-case character, Win32 by the upper-case one: 'w' (0x77)
    // becomes 'W' (0x57).
    if (key >= 'a' && key <= 'z')
        return WPARAM(key - 'a' + 'A');
    if (key >= '0' && key <= '9')
        return WPARAM(key);
    // F1 is 0x70 and the rest follow in order, so F5 gives 0x74.
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return WPARAM(0x70 + (key - SDLK_F1));
    switch (key) {
    case SDLK_ESCAPE: return 0x1B;
    case SDLK_RETURN: return 0x0D;
    case SDLK_SPACE: return 0x20;
    case SDLK_BACKSPACE: return 0x08;
    case SDLK_TAB: return 0x09;
    case SDLK_LEFT: return 0x25;
    case SDLK_UP: return 0x26;
    case SDLK_RIGHT: return 0x27;
    case SDLK_DOWN: return 0x28;
    // A key outside the table is still queued as a key message, with wParam 0.
    default: return 0;
    }
}

// Moves pending SDL events into the message queue.
void pumpSdl(WindowSystem& system)
{
    // PeekMessageA calls this with the system lock held, which protects the queue and the id map
    // here.
    if (!system.video)
        return;
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        WindowObject* target = nullptr;
        MSG msg{};
        msg.time = timeGetTime();
        switch (e.type) {
        case SDL_QUIT:
            msg.message = WM_CLOSE;
            // A quit request names no window, so it goes to the one with the lowest SDL id.
            target = system.bySdlId.empty() ? nullptr : system.bySdlId.begin()->second;
            break;
        case SDL_WINDOWEVENT:
            // Other window events leave the message at WM_NULL and are dropped after the switch.
            if (e.window.event == SDL_WINDOWEVENT_CLOSE)
                msg.message = WM_CLOSE;
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                msg.message = WM_SETFOCUS;
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                msg.message = WM_KILLFOCUS;
            // The count check comes first because operator[] would insert a null entry for an
            // unknown id, and the SDL_QUIT case could then pick it up as the first window.
            target = system.bySdlId.count(e.window.windowID) ? system.bySdlId[e.window.windowID] : nullptr;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            msg.message = e.type == SDL_KEYDOWN ? WM_KEYDOWN : WM_KEYUP;
            msg.wParam = virtualKeyOf(e.key.keysym.sym);
            target = system.bySdlId.count(e.key.windowID) ? system.bySdlId[e.key.windowID] : nullptr;
            break;
        case SDL_MOUSEMOTION:
            msg.message = WM_MOUSEMOVE;
            // y goes in the high word and x in the low: (10, 20) packs to 0x0014000A. Masking x
            // keeps the sign bits of a negative value out of the y half.
            msg.lParam = LPARAM((e.motion.y & 0xFFFF) << 16 | (e.motion.x & 0xFFFF));
            target = system.bySdlId.count(e.motion.windowID) ? system.bySdlId[e.motion.windowID] : nullptr;
            break;
        case SDL_MOUSEWHEEL: {
            // The wheel delta, in 120ths of a detent, in the high word.
            int detents = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            msg.message = WM_MOUSEWHEEL;
            // One detent backwards is -120, or 0xFF88 as 16 bits, giving 0xFF880000. The unsigned
            // cast stops the sign from spreading above the high word.
            msg.wParam = WPARAM(std::uint16_t(std::int16_t(detents * 120))) << 16;
            target = system.bySdlId.count(e.wheel.windowID) ? system.bySdlId[e.wheel.windowID] : nullptr;
            break;
        }
        default:
            break;
        }
        // Events for windows that are not in the map have no target and are discarded.
        if (msg.message != WM_NULL && target != nullptr) {
            msg.hwnd = target;
            system.queue.push_back(msg);
        }
    }
}

// A null window accepts messages for any window, and a range of 0 to 0 means no message filter;
// otherwise both ends of the range are included.
bool matches(const MSG& msg, HWND window, UINT filterMin, UINT filterMax)
{
    if (window != nullptr && msg.hwnd != window)
        return false;
    if (filterMin == 0 && filterMax == 0)
        return true;
    return msg.message >= filterMin && msg.message <= filterMax;
}

} // namespace

namespace win32 {

// Null means either an invalid handle or a window created without a display. The SDL window still
// belongs to the WindowObject, and DestroyWindow ends it.
SDL_Window* sdlWindowOf(HWND handle)
{
    WindowObject* window = toWindow(handle);
    return window != nullptr ? window->sdl : nullptr;
}

// Replaces the default flags, OpenGL included; CreateWindowExA adds the hidden and borderless
// flags itself.
void setWindowCreationFlags(std::uint32_t sdlFlags) { WindowSystem::instance().creationFlags = sdlFlags; }
void setDesktopBitsPerPixel(int bits) { WindowSystem::instance().bitsPerPixel = bits; }
// Not a plain query: the first call may start SDL's video subsystem.
bool hasDisplay() { return WindowSystem::instance().startVideo(); }

} // namespace win32

ATOM RegisterClassA(const WNDCLASSA* windowClass)
{
    if (windowClass == nullptr || windowClass->lpszClassName == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    WindowSystem& system = WindowSystem::instance();
    std::lock_guard<std::mutex> guard(system.lock);
    std::string key = classKey(windowClass->lpszClassName);
    if (system.classes.count(key) != 0) {
        SetLastError(1410); // ERROR_CLASS_ALREADY_EXISTS
        return 0;
    }
    system.classes[key] = *windowClass;
    // The class was just inserted, so the count is at least 1 and does not look like the failure
    // value 0.
    return ATOM(system.classes.size());
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE)
{
    WindowSystem& system = WindowSystem::instance();
    std::lock_guard<std::mutex> guard(system.lock);
    return system.classes.erase(classKey(className)) != 0 ? TRUE : FALSE;
}

BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL)
{
    if (rect == nullptr)
        return FALSE;
    // WS_CAPTION is made of two style bits, so the whole mask is compared; a window with just one
    // of them gets no frame. A 640x480 client rectangle grows to 646x509.
    if ((style & WS_CAPTION) == WS_CAPTION) {
        // A nominal frame; SDL sizes windows by their client area anyway.
        rect->left -= 3;
        rect->right += 3;
        rect->top -= 26;
        rect->bottom += 3;
    }
    return TRUE;
}

HWND CreateWindowExA(DWORD, LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width, int height,
                     HWND, HMENU, HINSTANCE, LPVOID)
{
    WindowSystem& system = WindowSystem::instance();
    std::lock_guard<std::mutex> guard(system.lock);
    auto cls = system.classes.find(classKey(className));
    if (cls == system.classes.end()) {
        SetLastError(1407); // ERROR_CANNOT_FIND_WND_CLASS
        return nullptr;
    }
    auto* window = new WindowObject;
    window->procedure = cls->second.lpfnWndProc;
    window->style = style;
    // The size given includes the frame that AdjustWindowRect added.
    RECT frame{0, 0, 0, 0};
    // Running the adjustment on an empty rectangle yields the frame alone, 6 by 29 with a caption,
    // so a requested 646x509 gives back a 640x480 client area. Both functions must keep using the
    // same frame.
    AdjustWindowRect(&frame, style, FALSE);
    window->width = width - (frame.right - frame.left);
    window->height = height - (frame.bottom - frame.top);
    window->title = title ? title : "";
    // With no display the window is still returned, and GetClientRect then answers from the stored
    // size.
    if (system.startVideo()) {
        // Created hidden; ShowWindow makes it visible.
        std::uint32_t flags = SDL_WINDOW_HIDDEN | system.creationFlags;
        if ((style & WS_CAPTION) != WS_CAPTION)
            flags |= SDL_WINDOW_BORDERLESS;
        int px = x == CW_USEDEFAULT ? int(SDL_WINDOWPOS_UNDEFINED) : x;
        int py = y == CW_USEDEFAULT ? int(SDL_WINDOWPOS_UNDEFINED) : y;
        window->sdl = SDL_CreateWindow(window->title.c_str(), px, py, window->width, window->height, flags);
        if (window->sdl == nullptr) {
            std::fprintf(stderr, "[win32] SDL_CreateWindow: %s\n", SDL_GetError());
            delete window;
            SetLastError(ERROR_GEN_FAILURE);
            return nullptr;
        }
        // pumpSdl finds the target of an event through this entry; without it the window would
        // receive no SDL input.
        system.bySdlId[SDL_GetWindowID(window->sdl)] = window;
    }
    return window;
}

BOOL DestroyWindow(HWND handle)
{
    WindowObject* window = toWindow(handle);
    if (window == nullptr)
        return FALSE;
    // WM_DESTROY goes out while the handle is still valid and before the lock is taken, since a
    // procedure commonly calls PostQuitMessage here, which locks the same mutex.
    if (window->procedure != nullptr)
        window->procedure(handle, WM_DESTROY, 0, 0);
    WindowSystem& system = WindowSystem::instance();
    std::lock_guard<std::mutex> guard(system.lock);
    // Removes messages that would otherwise carry a dangling handle. A queued WM_QUIT has a null
    // window and survives.
    for (auto it = system.queue.begin(); it != system.queue.end();)
        it = it->hwnd == handle ? system.queue.erase(it) : it + 1;
    if (window->sdl != nullptr) {
        // The id has to be read before SDL destroys the window.
        system.bySdlId.erase(SDL_GetWindowID(window->sdl));
        SDL_DestroyWindow(window->sdl);
    }
    window->magic = 0;
    delete window;
    return TRUE;
}

BOOL IsWindow(HWND handle) { return toWindow(handle) != nullptr ? TRUE : FALSE; }

BOOL ShowWindow(HWND handle, int command)
{
    WindowObject* window = toWindow(handle);
    if (window == nullptr)
        return FALSE;
    // Sampled before the change, because the result reports the earlier visibility. Every command
    // other than SW_HIDE shows the window.
    bool wasVisible = window->sdl != nullptr && (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_SHOWN) != 0;
    if (window->sdl != nullptr) {
        if (command == SW_HIDE)
            SDL_HideWindow(window->sdl);
        else
            SDL_ShowWindow(window->sdl);
    }
    return wasVisible ? TRUE : FALSE;
}

BOOL UpdateWindow(HWND handle) { return toWindow(handle) != nullptr ? TRUE : FALSE; }

BOOL GetClientRect(HWND handle, RECT* rect)
{
    WindowObject* window = toWindow(handle);
    if (window == nullptr || rect == nullptr)
        return FALSE;
    int w = window->width, h = window->height;
    // SDL's current size takes precedence, as the window may have been resized since creation.
    if (window->sdl != nullptr)
        SDL_GetWindowSize(window->sdl, &w, &h);
    *rect = RECT{0, 0, w, h};
    return TRUE;
}

BOOL SetWindowTextA(HWND handle, LPCSTR text)
{
    WindowObject* window = toWindow(handle);
    if (window == nullptr)
        return FALSE;
    window->title = text ? text : "";
    if (window->sdl != nullptr)
        SDL_SetWindowTitle(window->sdl, window->title.c_str());
    return TRUE;
}

// Only the window procedure can be replaced. The previous one is returned so that the new
// procedure can chain to it through CallWindowProcA.
LONG_PTR SetWindowLongA(HWND handle, int index, LONG_PTR value)
{
    WindowObject* window = toWindow(handle);
    if (window == nullptr || index != GWL_WNDPROC)
        return 0;
    LONG_PTR previous = reinterpret_cast<LONG_PTR>(window->procedure);
    window->procedure = reinterpret_cast<WNDPROC>(value);
    return previous;
}

LONG_PTR GetWindowLongA(HWND handle, int index)
{
    WindowObject* window = toWindow(handle);
    if (window == nullptr || index != GWL_WNDPROC)
        return 0;
    return reinterpret_cast<LONG_PTR>(window->procedure);
}

// The name pointer itself serves as the cursor handle; nothing is loaded or allocated.
HCURSOR LoadCursorA(HINSTANCE, LPCSTR name) { return const_cast<char*>(name); }

int ShowCursor(BOOL show)
{
    WindowSystem& system = WindowSystem::instance();
    // Calls nest: after two hides the count is -2, and it takes two shows to reach 0, where the
    // cursor becomes visible again.
    system.cursorCount += show ? 1 : -1;
    if (system.video)
        SDL_ShowCursor(system.cursorCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
    return system.cursorCount;
}

BOOL GetCursorPos(POINT* point)
{
    if (point == nullptr)
        return FALSE;
    int x = 0, y = 0;
    if (WindowSystem::instance().video)
        SDL_GetGlobalMouseState(&x, &y);
    *point = POINT{x, y};
    return TRUE;
}

BOOL ScreenToClient(HWND handle, POINT* point)
{
    WindowObject* window = toWindow(handle);
    if (window == nullptr || point == nullptr)
        return FALSE;
    // Subtracts the window's desktop position: a cursor at x 500 over a window at x 420 gives 80.
    // Without an SDL window the point is left unchanged.
    if (window->sdl != nullptr) {
        int x = 0, y = 0;
        SDL_GetWindowPosition(window->sdl, &x, &y);
        point->x -= x;
        point->y -= y;
    }
    return TRUE;
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM, LPARAM)
{
    // A procedure that passes WM_CLOSE on to this default has its window destroyed, and the handle
    // is invalid afterwards.
    if (message == WM_CLOSE)
        DestroyWindow(window);
    return 0;
}

LRESULT CallWindowProcA(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return procedure != nullptr ? procedure(window, message, wParam, lParam) : 0;
}

// Never blocks. The lock covers both the pump and the search, so another thread's post lands
// before or after the whole step.
BOOL PeekMessageA(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT remove)
{
    WindowSystem& system = WindowSystem::instance();
    std::lock_guard<std::mutex> guard(system.lock);
    pumpSdl(system);
    for (auto it = system.queue.begin(); it != system.queue.end(); ++it) {
        // WM_QUIT passes every filter, so a loop that asks for one window or message range still
        // learns that it must end.
        if (!matches(*it, window, filterMin, filterMax) && it->message != WM_QUIT)
            continue;
        *message = *it;
        // Without PM_REMOVE the message keeps its place, and the same call would find it again.
        if (remove & PM_REMOVE)
            system.queue.erase(it);
        return TRUE;
    }
    return FALSE;
}

BOOL GetMessageA(MSG* message, HWND window, UINT filterMin, UINT filterMax)
{
    // Waits by polling every millisecond. The lock is free during the sleep, so other threads can
    // post.
    while (!PeekMessageA(message, window, filterMin, filterMax, PM_REMOVE))
        Sleep(1);
    // FALSE for WM_QUIT ends the usual message loop; the exit code is in wParam.
    return message->message != WM_QUIT ? TRUE : FALSE;
}

// Key messages produce no character messages.
BOOL TranslateMessage(const MSG*) { return FALSE; }

LRESULT DispatchMessageA(const MSG* message)
{
    WindowObject* window = toWindow(message->hwnd);
    if (window == nullptr || window->procedure == nullptr)
        return 0;
    // Called without the system lock, so the procedure may post messages or destroy its window.
    return window->procedure(message->hwnd, message->message, message->wParam, message->lParam);
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowSystem& system = WindowSystem::instance();
    std::lock_guard<std::mutex> guard(system.lock);
    system.queue.push_back(MSG{window, message, wParam, lParam, timeGetTime(), {0, 0}});
    return TRUE;
}

void PostQuitMessage(int exitCode)
{
    WindowSystem& system = WindowSystem::instance();
    std::lock_guard<std::mutex> guard(system.lock);
    system.queue.push_back(MSG{nullptr, WM_QUIT, WPARAM(exitCode), 0, timeGetTime(), {0, 0}});
}

// The window handle doubles as its device context, and the value 1 stands for the screen. Nothing
// is allocated, so ReleaseDC has nothing to free.
HDC GetDC(HWND window) { return window != nullptr ? window : reinterpret_cast<HDC>(std::uintptr_t(1)); }
int ReleaseDC(HWND, HDC) { return 1; }

int GetDeviceCaps(HDC, int index)
{
    WindowSystem& system = WindowSystem::instance();
    switch (index) {
    case BITSPIXEL: return system.bitsPerPixel;
    case HORZRES:
    case VERTRES: {
        SDL_DisplayMode mode{};
        // Reports the desktop mode of display 0, starting video if needed; 1920x1080 is the answer
        // when there is no display or the query fails.
        if (system.startVideo() && SDL_GetDesktopDisplayMode(0, &mode) == 0)
            return index == HORZRES ? mode.w : mode.h;
        return index == HORZRES ? 1920 : 1080;
    }
    default: return 0;
    }
}
