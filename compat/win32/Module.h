// Run-time loaded libraries: LoadLibraryA, GetProcAddress, FreeLibrary over dlopen.
#pragma once

#include "win32/Types.h"

using FARPROC = void (*)();

constexpr DWORD ERROR_MOD_NOT_FOUND = 126;
constexpr DWORD ERROR_PROC_NOT_FOUND = 127;

// A name "foo.dll" is looked up as "foo.so", case-folded to lower case as
// Windows' file system would match it, in each directory of the environment
// variable MS_DLL_PATH (colon-separated), then in the program's directory.
// A name with a '/' is opened as given.
HMODULE LoadLibraryA(LPCSTR name);
FARPROC GetProcAddress(HMODULE module, LPCSTR name);
BOOL FreeLibrary(HMODULE module);
