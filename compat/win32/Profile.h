// Ini-file reads in the manner of GetPrivateProfileString.
#pragma once

#include "win32/Types.h"

// Copies the value of key in section of the ini file into buffer (at most
// size - 1 characters, always terminated) and returns the characters copied.
// Section and key names compare without regard to case; the value is stripped
// of surrounding blanks and of one pair of enclosing quotes. An absent file,
// section or key gives the default text.
DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR buffer, DWORD size,
                               LPCSTR fileName);
UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName);
