// Registration of windows for dropped files; nothing is ever dropped on a headless window.
#include "win32/Shell.h"

#include <mutex>
#include <set>

namespace {
std::mutex& lock()
{
    static std::mutex m;
    return m;
}
std::set<HWND>& accepting()
{
    static std::set<HWND> windows;
    return windows;
}
} // namespace

void DragAcceptFiles(HWND window, BOOL accept)
{
    std::lock_guard<std::mutex> guard(lock());
    if (accept)
        accepting().insert(window);
    else
        accepting().erase(window);
}

namespace win32 {
bool acceptsDroppedFiles(HWND window)
{
    std::lock_guard<std::mutex> guard(lock());
    return accepting().count(window) != 0;
}
} // namespace win32
