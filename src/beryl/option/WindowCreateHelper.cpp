// Window class registration, window creation per screen, and the helper's clean-up.
#include "beryl/option/WindowCreateHelper.h"

#include "win32/Debug.h"
#include "win32/Window.h"

namespace beryl::option {

namespace {
// Creates, shows and destroys the program's windows through one helper object that the static
// methods share. createWindow() registers the window class, creates the windows and then shows
// them; the other static methods look the helper up and, apart from getHelper(), do nothing or
// return null without one. destroyWindows() ends the cycle, and only after it can createWindow()
// be tried again.
struct HelperHolder {
    WindowCreateHelper* helper = nullptr;
};
HelperHolder& holder()
{
    static HelperHolder h;
    return h;
}
} // namespace

WindowCreateHelper::WindowCreateHelper(std::uint32_t count) : _count(count)
{
    // At least one slot is allocated, even for a count of 0. The slots are nulled so that
    // destroyWindows() can tell which windows were created.
    _windows = static_cast<void**>(Platform::allocate(sizeof(void*) * (count ? count : 1)));
    for (std::uint32_t i = 0; i < count; ++i)
        _windows[i] = nullptr;
}

// Frees only the array of handles; the windows themselves are destroyed by destroyWindows().
WindowCreateHelper::~WindowCreateHelper() { Platform::deallocate(_windows); }

bool WindowCreateHelper::createWindow(const char* className, const std::uint32_t* widths,
                                      const std::uint32_t* heights, std::uint32_t count, bool fullScreen,
                                      void* instance, WindowProc procedure, bool framed)
{
    if (holder().helper != nullptr)
        return false;
    auto* helper = new WindowCreateHelper(count);
    // Registered before the remaining checks, so the helper stays in place when one of them fails,
    // until destroyWindows() removes it.
    holder().helper = helper;
    if (procedure == nullptr)
        return false;
    helper->_fullScreen = fullScreen;
    WNDCLASSA cls{};
    cls.lpfnWndProc = reinterpret_cast<WNDPROC>(procedure);
    cls.hInstance = instance;
    cls.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    cls.lpszClassName = className;
    if (RegisterClassA(&cls) == 0)
        return false;
    DWORD style = fullScreen || !framed ? WS_POPUP : (WS_CAPTION | WS_SYSMENU);
    // Windowed mode uses only the first size, whatever count was passed; getWindow(1) then returns
    // null.
    if (!fullScreen)
        helper->_count = 1;
    for (std::uint32_t i = 0; i < helper->_count; ++i) {
        // The sizes are for the client area. AdjustWindowRect moves the edges outward for the
        // frame, so left and top can turn negative and the outer size is the difference of the
        // edges.
        RECT rect{0, 0, LONG(widths[i]), LONG(heights[i])};
        AdjustWindowRect(&rect, style, FALSE);
        HWND window = CreateWindowExA(0, className, className, style, CW_USEDEFAULT, CW_USEDEFAULT,
                                      rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr, instance, nullptr);
        if (window == nullptr) {
            // Undoes the windows made so far and nulls their slots, so that destroyWindows() does
            // not destroy them twice.
            for (std::uint32_t k = 0; k < i; ++k) {
                DestroyWindow(helper->_windows[k]);
                helper->_windows[k] = nullptr;
            }
            MessageBoxA(nullptr, "ウインドウの生成に失敗しました.", "Error.", MB_OK);
            return false;
        }
        helper->_windows[i] = window;
    }
    // Nothing is shown until all the windows exist, so a failed start does not flash some of them.
    for (std::uint32_t i = 0; i < helper->_count; ++i) {
        ShowWindow(helper->_windows[i], SW_SHOWNORMAL);
        UpdateWindow(helper->_windows[i]);
    }
    return true;
}

bool WindowCreateHelper::createWindow(const char* className, std::uint32_t width, std::uint32_t height,
                                      bool fullScreen, void* instance, WindowProc procedure, bool framed)
{
    return createWindow(className, &width, &height, 1, fullScreen, instance, procedure, framed);
}

void WindowCreateHelper::destroyWindows()
{
    WindowCreateHelper* helper = holder().helper;
    if (helper == nullptr)
        return;
    for (std::uint32_t i = 0; i < helper->_count; ++i)
        if (helper->_windows[i] != nullptr)
            DestroyWindow(helper->_windows[i]);
    delete helper;
    holder().helper = nullptr;
}

void WindowCreateHelper::hideSubWindows()
{
    WindowCreateHelper* helper = holder().helper;
    if (helper == nullptr || helper->_count < 2)
        return;
    // Starts at 1 because window 0 is the main one and stays visible.
    for (std::uint32_t i = 1; i < helper->_count; ++i)
        ShowWindow(helper->_windows[i], SW_HIDE);
}

void WindowCreateHelper::restoreDefaultWindowProc()
{
    // From here on, messages to window 0 go to the system's default handler and no longer reach
    // the program's procedure.
    if (void* window = getWindow(0))
        SetWindowLongA(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&DefWindowProcA));
}

WindowCreateHelper* WindowCreateHelper::getHelper() { return holder().helper; }

void* WindowCreateHelper::getWindow(std::uint32_t index)
{
    WindowCreateHelper* helper = holder().helper;
    if (helper == nullptr || helper->_windows == nullptr || index >= helper->_count)
        return nullptr;
    return helper->_windows[index];
}

} // namespace beryl::option
