// Debugger output and message boxes as logged lines, with an optional presenter.
#include "win32/Debug.h"

#include <atomic>
#include <cstdio>
#include <string>

namespace {
std::atomic<win32::MessageBoxPresenter> g_presenter{nullptr};
std::atomic<win32::DebugSink> g_sink{nullptr};

void emit(const char* text)
{
    if (win32::DebugSink sink = g_sink.load())
        sink(text);
    else
        std::fputs(text, stderr);
}
} // namespace

namespace win32 {
void setMessageBoxPresenter(MessageBoxPresenter presenter) { g_presenter = presenter; }
void setDebugSink(DebugSink sink) { g_sink = sink; }
} // namespace win32

void OutputDebugStringA(LPCSTR text)
{
    if (text != nullptr)
        emit(text);
}

void OutputDebugStringW(LPCWSTR text)
{
    if (text == nullptr)
        return;
    std::string narrow; // debug text only: keep ASCII, mark the rest
    for (; *text != 0; ++text)
        narrow.push_back(*text < 0x80 ? char(*text) : '?');
    emit(narrow.c_str());
}

int MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT type)
{
    if (win32::MessageBoxPresenter presenter = g_presenter.load())
        return presenter(text ? text : "", caption ? caption : "", type);
    std::string line = "[MessageBox] ";
    line += caption ? caption : "";
    line += ": ";
    line += text ? text : "";
    line += "\n";
    emit(line.c_str());
    return IDOK;
}
