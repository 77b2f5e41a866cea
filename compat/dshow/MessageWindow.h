// Message-only windows: a class registry, per-thread message queues, posting from any thread.
#pragma once

#include "win32/Types.h"
#include "win32/Window.h"

constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_USER = 0x0400;
constexpr int GWLP_USERDATA = -21;
#define HWND_MESSAGE (reinterpret_cast<HWND>(std::intptr_t(-3)))

struct CREATESTRUCTW {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
};

struct WNDCLASSEXW {
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCWSTR lpszMenuName;
    LPCWSTR lpszClassName;
    HICON hIconSm;
};

namespace dshow {

// These windows live beside the SDL windows of win32/Window.h: they are never shown, each belongs to
// the thread that created it, and only the functions below reach them.

// 0 with the last error set when the class name is already taken or the record is invalid.
ATOM registerMessageClass(const WNDCLASSEXW* windowClass);
bool unregisterMessageClass(ATOM atom);

// Sends WM_CREATE (lParam: a CREATESTRUCTW) to the class's procedure on the calling thread; null when the
// class is unknown or the procedure answers -1.
HWND createMessageWindow(ATOM atom, HINSTANCE instance, LPVOID parameter);
// Sends WM_DESTROY and WM_NCDESTROY, then forgets the window and drops its waiting messages.
bool destroyMessageWindow(HWND window);
bool isMessageWindow(HWND window);

// Thread-safe; false for a window that is not (or no longer) there.
bool postMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Whether a message in the range waits in the window's queue (nothing is removed).
bool hasMessage(HWND window, UINT filterMin, UINT filterMax);
// Posts WM_QUIT to the calling thread's queue.
void postQuitMessage(int exitCode);
// Blocks until a message for the calling thread arrives; 0 for WM_QUIT.
BOOL getMessage(MSG* message);
LRESULT dispatchMessage(const MSG* message);
// WM_CLOSE destroys the window; everything else gives 0.
LRESULT defWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

LONG_PTR setWindowUserData(HWND window, LONG_PTR value);
LONG_PTR getWindowUserData(HWND window);

} // namespace dshow
