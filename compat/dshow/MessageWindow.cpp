// Message-only windows with one queue per thread, reachable from every thread.
#include "dshow/MessageWindow.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace {

// Keeps window classes, windows and message queues in one process-wide registry guarded by a
// single mutex. Creating a window records the calling thread as its owner; a post from another
// thread finds the owner's queue and appends there, and the owner takes messages out with
// getMessage and hands them to dispatchMessage, which looks up the window's procedure. Window
// procedures run with the mutex released, so they may call back into these functions.
constexpr DWORD kErrorClassExists = 1410;
constexpr DWORD kErrorClassMissing = 1411;
constexpr DWORD kErrorInvalidWindow = 1400;

struct ClassEntry {
    std::u16string name;
    WNDPROC procedure = nullptr;
};

struct Queue {
    std::deque<MSG> messages;
    // Waited on with the registry's mutex, which also guards the messages; the queue has no lock
    // of its own.
    std::condition_variable ready;
};

struct WindowEntry {
    // Copied from the class at creation, so existing windows go on working after their class is
    // unregistered.
    WNDPROC procedure = nullptr;
    std::thread::id owner;
    LONG_PTR userData = 0;
    // Set before WM_DESTROY is sent, so that a procedure destroying its own window again gets
    // false instead of recursing.
    bool destroying = false;
};

struct Registry {
    std::mutex lock;
    std::map<ATOM, ClassEntry> classes;
    ATOM nextAtom = 0xC000;
    std::map<HWND, WindowEntry> windows;
    // Shared ownership lets a thread waiting in getMessage hold its queue independently of this
    // map.
    std::map<std::thread::id, std::shared_ptr<Queue>> queues;
    std::uintptr_t nextWindow = 0x10000;
};

Registry& registry()
{
    static Registry r;
    return r;
}

// The caller must hold the registry lock. A thread's queue is made on first use, so a null entry
// never leaves here.
std::shared_ptr<Queue> queueOf(Registry& r, std::thread::id thread)
{
    auto& q = r.queues[thread];
    if (!q)
        q = std::make_shared<Queue>();
    return q;
}

// Takes the registry lock itself, so it must not be called with the lock held: the mutex is not
// recursive.
WNDPROC procedureOf(HWND window)
{
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    auto it = r.windows.find(window);
    return it == r.windows.end() ? nullptr : it->second.procedure;
}

} // namespace

namespace dshow {

ATOM registerMessageClass(const WNDCLASSEXW* windowClass)
{
    if (windowClass == nullptr || windowClass->cbSize != sizeof(WNDCLASSEXW) || windowClass->lpfnWndProc == nullptr ||
        windowClass->lpszClassName == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    std::u16string name(windowClass->lpszClassName);
    for (const auto& [atom, entry] : r.classes)
        if (entry.name == name) {
            SetLastError(kErrorClassExists);
            return 0;
        }
    // Atoms count upwards, so the number of an unregistered class is not given to the next one.
    ATOM atom = r.nextAtom++;
    r.classes[atom] = ClassEntry{name, windowClass->lpfnWndProc};
    return atom;
}

bool unregisterMessageClass(ATOM atom)
{
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    return r.classes.erase(atom) != 0;
}

HWND createMessageWindow(ATOM atom, HINSTANCE instance, LPVOID parameter)
{
    Registry& r = registry();
    HWND window = nullptr;
    WNDPROC procedure = nullptr;
    {
        std::lock_guard<std::mutex> guard(r.lock);
        auto it = r.classes.find(atom);
        if (it == r.classes.end()) {
            SetLastError(kErrorClassMissing);
            return nullptr;
        }
        procedure = it->second.procedure;
        window = reinterpret_cast<HWND>(r.nextWindow);
        r.nextWindow += 0x10;
        // The window is entered before WM_CREATE is sent, so the procedure can already set user
        // data or post to it.
        r.windows[window] = WindowEntry{procedure, std::this_thread::get_id(), 0, false};
        queueOf(r, std::this_thread::get_id());
    }
    // Lives on this stack frame: the procedure may use the structure only while it handles
    // WM_CREATE.
    CREATESTRUCTW create{parameter, instance};
    if (procedure(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        std::lock_guard<std::mutex> guard(r.lock);
        r.windows.erase(window);
        SetLastError(ERROR_GEN_FAILURE);
        return nullptr;
    }
    return window;
}

// Works in three steps: mark the window under the lock, call the procedure unlocked, then lock
// again to remove it. The entry stays in the map during both messages, so user data can still be
// read in WM_NCDESTROY.
bool destroyMessageWindow(HWND window)
{
    Registry& r = registry();
    WNDPROC procedure = nullptr;
    {
        std::lock_guard<std::mutex> guard(r.lock);
        auto it = r.windows.find(window);
        if (it == r.windows.end() || it->second.destroying) {
            SetLastError(kErrorInvalidWindow);
            return false;
        }
        it->second.destroying = true;
        procedure = it->second.procedure;
    }
    procedure(window, WM_DESTROY, 0, 0);
    procedure(window, WM_NCDESTROY, 0, 0);
    std::lock_guard<std::mutex> guard(r.lock);
    // Looked up afresh, because the lock was released and the earlier iterator cannot be relied
    // on.
    auto it = r.windows.find(window);
    if (it != r.windows.end()) {
        auto q = r.queues.find(it->second.owner);
        if (q != r.queues.end()) {
            auto& messages = q->second->messages;
            // Only this window's messages go; those of the thread's other windows stay, as does
            // WM_QUIT, whose window is null.
            for (auto m = messages.begin(); m != messages.end();)
                m = m->hwnd == window ? messages.erase(m) : m + 1;
        }
        r.windows.erase(it);
    }
    return true;
}

bool isMessageWindow(HWND window)
{
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    return r.windows.count(window) != 0;
}

bool postMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    auto it = r.windows.find(window);
    if (it == r.windows.end()) {
        SetLastError(kErrorInvalidWindow);
        return false;
    }
    // The message goes to the thread that created the window, not to the one posting.
    auto q = queueOf(r, it->second.owner);
    q->messages.push_back(MSG{window, message, wParam, lParam, 0, {0, 0}});
    q->ready.notify_all();
    return true;
}

bool hasMessage(HWND window, UINT filterMin, UINT filterMax)
{
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    auto it = r.windows.find(window);
    if (it == r.windows.end())
        return false;
    auto q = r.queues.find(it->second.owner);
    if (q == r.queues.end())
        return false;
    // Both bounds are inclusive: a range of 0x0400 to 0x0400 matches WM_USER alone.
    for (const MSG& m : q->second->messages)
        if (m.hwnd == window && m.message >= filterMin && m.message <= filterMax)
            return true;
    return false;
}

void postQuitMessage(int exitCode)
{
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    auto q = queueOf(r, std::this_thread::get_id());
    // Queued behind what already waits, so earlier messages are still delivered before the loop
    // ends.
    q->messages.push_back(MSG{nullptr, WM_QUIT, WPARAM(exitCode), 0, 0, {0, 0}});
    q->ready.notify_all();
}

BOOL getMessage(MSG* message)
{
    Registry& r = registry();
    std::unique_lock<std::mutex> guard(r.lock);
    auto q = queueOf(r, std::this_thread::get_id());
    // Waiting releases the registry lock, without which no other thread could post. The condition
    // is checked again after each wake, so a spurious one does no harm.
    q->ready.wait(guard, [&] { return !q->messages.empty(); });
    *message = q->messages.front();
    q->messages.pop_front();
    if (message->message == WM_QUIT) {
        // The thread is done with its queue.
        if (q->messages.empty())
            r.queues.erase(std::this_thread::get_id());
        return FALSE;
    }
    return TRUE;
}

LRESULT dispatchMessage(const MSG* message)
{
    if (message == nullptr || message->hwnd == nullptr)
        return 0;
    // The lock is already released when the procedure is called. A message whose window has gone
    // meanwhile finds no procedure and gives 0.
    WNDPROC procedure = procedureOf(message->hwnd);
    return procedure != nullptr ? procedure(message->hwnd, message->message, message->wParam, message->lParam) : 0;
}

LRESULT defWindowProc(HWND window, UINT message, WPARAM, LPARAM)
{
    if (message == WM_CLOSE)
        destroyMessageWindow(window);
    return 0;
}

// Returns the previous value; 0 can mean either that none was set or that the window is unknown.
LONG_PTR setWindowUserData(HWND window, LONG_PTR value)
{
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    auto it = r.windows.find(window);
    if (it == r.windows.end())
        return 0;
    LONG_PTR old = it->second.userData;
    it->second.userData = value;
    return old;
}

LONG_PTR getWindowUserData(HWND window)
{
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    auto it = r.windows.find(window);
    return it == r.windows.end() ? 0 : it->second.userData;
}

} // namespace dshow
