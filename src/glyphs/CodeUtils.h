// Character-code conversion between Shift_JIS-2004, EUC-JP, JIS row/cell codes, UTF-16 and UTF-8.
#pragma once

#include <cstdint>

namespace garnet::CodeUtils {

using u8 = std::uint8_t;
using u16 = std::uint16_t;
using u32 = std::uint32_t;
using i32 = std::int32_t;

// Returns low; high = code >> 8, low = code & 0xFF.
u16 splitCode(u16 code, u16& high, u16& low);
u32 strLength(const u8* text);
u8* strCopy(u8* dst, const u8* src);
u32 wstrLength(const u16* text);
u16* wstrCopy(u16* dst, const u16* src);

bool isSjisDoubleByte(u16 code);
// Next character of NUL-terminated Shift-JIS text (half-width katakana widened,
// a following sound mark folded in); 0 at the end of the text.
u16 readSjisChar(const u8* p, u32& length);
// The same for a counted source: never reads beyond p[available - 1].
u16 readSjisChar(const u8* p, u32 available, u32& length);
// 1 or 2 bytes written, -1 for a null pointer.
int putSjisChar(u8* p, u16 code);

u16 jis0212ToSjis(u16 code);
u16 sjisToJis(u16 code, i32* plane);
u16 jisToSjis(u16 code, i32 plane);
u16 sjisToUnicode(u16 code);
u16 unicodeToSjis(u16 unit);

// Counted conversions: limit includes the terminator; the result excludes it,
// or is -1 when the output was cut (it is still terminated).
i32 eucToSjis(u8* dst, const u8* src, i32 limit);
i32 sjisToEuc(u8* dst, const u8* src, i32 limit);
i32 sjisToUtf16(u16* dst, const u8* src, i32 limit);
i32 utf16ToSjis(u8* dst, const u16* src, i32 limit);
i32 normalizeSjis(u8* dst, const u8* src, i32 limit);

// Sized conversions: the result includes the terminator, -1 on failure
// (output cleared).
i32 eucToSjisN(u8* dst, i32 dstSize, const u8* src, i32 srcLen);
i32 sjisToEucN(u8* dst, i32 dstSize, const u8* src, i32 srcLen);
i32 sjisToUtf16N(u16* dst, i32 dstBytes, const u8* src, i32 srcLen);

// Bytes written; no terminator is added.
u32 utf8ToUtf16(u16* dst, const u8* src, u32 srcLen, u32 dstBytes);
u32 utf16ToUtf8(u8* dst, const u16* src, u32 srcUnits, u32 dstBytes);

} // namespace garnet::CodeUtils
