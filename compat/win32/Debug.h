// Debugger output and message boxes, both logged as lines on stderr.
#pragma once

#include "win32/Types.h"

void OutputDebugStringA(LPCSTR text);
void OutputDebugStringW(LPCWSTR text);

constexpr UINT MB_OK = 0x0;
constexpr UINT MB_ICONERROR = 0x10;
constexpr UINT MB_ICONWARNING = 0x30;
constexpr UINT MB_ICONINFORMATION = 0x40;
constexpr int IDOK = 1;

// Without a display the box is a logged line; a windowing stand-in may install
// a presenter that shows a real box.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

namespace win32 {
using MessageBoxPresenter = int (*)(const char* text, const char* caption, UINT type);
void setMessageBoxPresenter(MessageBoxPresenter presenter);

// Where OutputDebugString and logged message boxes go (stderr unless set).
using DebugSink = void (*)(const char* text);
void setDebugSink(DebugSink sink);
} // namespace win32
