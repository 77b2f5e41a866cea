// Private: how the installer client reads the values of a reply (numbers, times, texts, sizes, names).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/Pcp.h"
#include "platform/PfInstall.h"

namespace pfinstall {

// An unsigned 32-bit number with automatic base ("0x" hexadecimal, a leading 0
// octal), the whole text and no overflow; false (and *out untouched) otherwise.
bool readNumber(const char* text, std::uint32_t* out);
// 14 digits: year, month, day, hour, minute, second; anything else leaves *t as it is.
void readTime(const char* text, PfInstallTime* t);
// A text that fits size bytes with its terminating zero; a longer one is not stored.
void readText(const char* text, char* field, std::size_t size);
// A 64-bit size: optional '+', at most 20 characters, "0x" or an 'h'/'H'
// suffix for hexadecimal, a leading 0 for octal, else decimal.
bool readSize(const char* text, std::uint64_t* out);
// The six storage areas and the slot order of a "query_spd" or "query_br" reply.
void readAreas(PcpStream* stream, PfInstallSpd* out);
// Hexadecimal text, two digits a byte, into a text of size bytes (zero-terminated);
// false for an odd count, a character that is no hexadecimal digit or a name
// longer than size - 1 bytes (out is then empty).
bool readHexName(const char* text, char* out, std::size_t size);
// The application-data status word; false for a word that is none of them.
bool appDataStatusOf(const char* word, std::int32_t* out);
// The slot the running application is busy with, from the "busyslot" bits; -1 for none.
std::int32_t busySlotOf(std::uint32_t bits);

} // namespace pfinstall
