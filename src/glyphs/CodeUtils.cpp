// Character-code conversion between Shift_JIS-2004, EUC-JP, JIS row/cell codes, UTF-16 and UTF-8.
#include "glyphs/CodeUtils.h"

#include <cstdint>
#include <iterator>

namespace garnet::CodeUtils {
namespace {

#include "CodeUtils.tbl"

// Unicode's reference UTF-8 tables.
constexpr u8 kTrailingBytes[256] = {
#define ZERO16 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0
    ZERO16, ZERO16, ZERO16, ZERO16, ZERO16, ZERO16, ZERO16, ZERO16, ZERO16, ZERO16, ZERO16, ZERO16,
#undef ZERO16
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5,
};
// Indexed by the number of trailing bytes. The decoder adds whole bytes, marker bits included, and
// subtracts their sum once at the end: C3 A9 gives (0xC3 << 6) + 0xA9 = 0x3169, less 0x3080 =
// 0xE9.
constexpr u32 kUtf8Offsets[6] = {0x00000000u, 0x00003080u, 0x000E2080u, 0x03C82080u, 0xFA082080u, 0x82082080u};
// Indexed by the total length of the sequence, unlike the neighbouring tables, which are indexed
// by the number of trailing bytes.
constexpr u8 kFirstByteMark[7] = {0x00, 0x00, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC};
// A lead byte with n trailing bytes is well formed when (byte & kLeadMask[n]) == kLeadExpected[n].
constexpr u8 kLeadMask[6] = {0x80, 0xE0, 0xF0, 0xF8, 0xFC, 0xFE};
constexpr u8 kLeadExpected[6] = {0x00, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC};

// The unsigned subtraction wraps for values below a range, so one comparison tests both ends.
// 0x81-0x9F and 0xE0-0xFC make 60 lead bytes.
constexpr bool isLead(u32 b) { return (b - 0x81u) <= 0x9Fu - 0x81u || (b - 0xE0u) <= 0xFCu - 0xE0u; }
// 0x40-0x7E and 0x80-0xFC make 188 trail bytes; 0x7F lies in the gap.
constexpr bool isTrail(u32 b) { return (b - 0x40u) <= 0x7Eu - 0x40u || (b - 0x80u) <= 0xFCu - 0x80u; }
bool isHalfKana(u32 b) { return b >= 0xA1 && b <= 0xDF; }
// Packs a pair into a dense index of 188 cells per lead, closing the gaps at 0xA0-0xDF and 0x7F.
// 0x889F gives 7 * 188 + 94 = 1410. Both bytes must already have passed isLead and isTrail.
constexpr int sjisIndex(u32 lead, u32 trail)
{
    return int((lead - (lead > 0x9F ? 0xC1 : 0x81)) * 188 + (trail - (trail > 0x7E ? 0x41 : 0x40)));
}

// kSjisToUtf16 laid out for the conversion loop: a row of 256 units per lead byte, indexed by
// the trail byte itself (0 where the byte is no trail), and each lead byte's row start (-1 for
// a byte that leads no pair). 30 KB, so it stays in the first-level cache beside the text.
struct SjisRows {
    u16 units[60 * 256];
    // Sixteen bits are enough: the last row starts at 59 * 256 = 15104.
    std::int16_t start[256];
};
constexpr SjisRows kSjisRows = [] {
    SjisRows rows{};
    for (u32 lead = 0; lead < 256; ++lead) {
        rows.start[lead] = -1;
        if (!isLead(lead))
            continue;
        // Trail 0x40 is cell 0, so the division leaves exactly the row number.
        const int row = sjisIndex(lead, 0x40) / 188;
        rows.start[lead] = std::int16_t(row * 256);
        for (u32 trail = 0; trail < 256; ++trail)
            if (isTrail(trail))
                rows.units[row * 256 + trail] = kSjisToUtf16[sjisIndex(lead, trail)];
    }
    return rows;
}();
// Ties the generated table to the 60 leads and 188 trails that sjisIndex assumes.
static_assert(std::size(kSjisToUtf16) == 60 * 188);

// The counted-output scheme shared by the NUL-terminated conversions: the
// limit includes the terminator, which always fits.
template <typename Unit> class LimitedOutput {
public:
    LimitedOutput(Unit* dst, i32 limit) : dst_(dst), limit_(limit) {}
    // Must be checked before put or finish, since both write a terminator even when the limit is
    // 0.
    bool usable() const { return limit_ > 0; }
    // False when the code does not fit; the output is then terminated. A
    // prefix byte (EUC-JP's SS3) goes in together with its code or not at all.
    bool put(u16 code, bool ss3 = false)
    {
        const i32 n = ((sizeof(Unit) == 1 && code > 0xFF) ? 2 : 1) + (ss3 ? 1 : 0);
        count_ += n;
        // Using >= keeps one unit free for the terminator. With a limit of 5, two double-byte
        // codes fit (count 4), and one more byte makes 5 and fails.
        if (count_ >= limit_) {
            dst_[written_] = 0;
            return false;
        }
        if (ss3)
            dst_[written_++] = Unit(0x8F);
        if (code > 0xFF && sizeof(Unit) == 1)
            dst_[written_++] = Unit(code >> 8);
        dst_[written_++] = Unit(code);
        return true;
    }
    i32 finish()
    {
        dst_[written_] = 0;
        return count_;
    }

private:
    Unit* dst_;
    i32 limit_;
    i32 count_ = 0;
    i32 written_ = 0;
};

// Reads one EUC-JP character; 0 at the end of the text. A multi-byte
// sequence cut by the terminator ends the text there.
u16 readEucChar(const u8* p, u32& length)
{
    const u32 b = p[0];
    if (b == 0x8F) {
        // A cut sequence is reported as length 1 with code 0, the combination that eucToSjis takes
        // as the end of the text.
        if (p[1] == 0 || p[2] == 0)
            return length = 1, 0;
        length = 3;
        const u16 jis = u16((p[1] & 0x7F) << 8 | (p[2] & 0x7F));
        // JIS X 0212 and plane 2 of JIS X 0213 share the 0x8F prefix, so the second byte decides:
        // 0xB1-0xED (rows 17 to 77) goes to the 0212 table, the rest to plane 2.
        return (p[1] >= 0xB1 && p[1] <= 0xED) ? jis0212ToSjis(jis) : jisToSjis(jis, 2);
    }
    if (b == 0x8E) {
        if (p[1] == 0)
            return length = 1, 0;
        length = 2;
        return u16(p[1] | 0x80);
    }
    if (b >= 0xA1) {
        if (p[1] == 0)
            return length = 1, 0;
        length = 2;
        return jisToSjis(u16((b & 0x7F) << 8 | (p[1] & 0x7F)), 1);
    }
    length = 1;
    return u16(b);
}

// Writes a Shift-JIS code as EUC-JP through put(code, with SS3) (false when full).
template <typename Put> bool putEuc(u16 code, Put put)
{
    // Single-byte codes pass unchanged. Half-width kana do not get here as single bytes, because
    // readSjisChar has already made them full-width.
    if (code < 0x8140)
        return put(code, false);
    i32 plane = 1;
    // EUC-JP is the JIS code with the high bit set in both bytes: 0x889F becomes 0x3021 and then
    // 0xB0A1.
    const u16 jis = u16(sjisToJis(code, &plane) | 0x8080);
    return put(jis, plane == 2);
}

u16 normalizedCode(u16 code)
{
    if (code >= 0x8790 && code <= 0x879C)
        return kVendor87[code - 0x8790];
    if (code >= 0xFA40 && code <= 0xFA4B)
        return kVendorFA[code - 0xFA40];
    // The numeric range also covers codes whose low byte is no trail, such as 0xED7F, hence the
    // isTrail test. Moving lead 0xED to 0x81 makes the table start at index 0, so 0xEE40 is entry
    // 188.
    if (code >= 0xED40 && code <= 0xEEFC && isTrail(code & 0xFF))
        return kVendorED[sjisIndex((code >> 8) - 0xED + 0x81, code & 0xFF)];
    return code;
}

// Row must be 2, 6, 7, 9, 10, 11 or 16 to 77, and cell 1 to 94. Nothing is checked here, and any
// other row would index outside the tables; eucToSjisN tests both first.
u16 jis0212Lookup(u32 row, u32 cell)
{
    static constexpr int kSymbolRow[12] = {-1, -1, 0, -1, -1, -1, 1, 2, -1, 3, 4, 5};
    if (row < 12 && kSymbolRow[row] >= 0)
        return kJis0212Symbols[kSymbolRow[row] * 94 + cell - 1];
    return kJis0212Kanji[(row - 16) * 94 + cell - 1];
}

} // namespace

u16 splitCode(u16 code, u16& high, u16& low)
{
    high = u16(code >> 8);
    low = u16(code & 0xFF);
    return low;
}

u32 strLength(const u8* text)
{
    u32 n = 0;
    if (text)
        while (text[n])
            ++n;
    return n;
}

u8* strCopy(u8* dst, const u8* src)
{
    // The loop tests after copying, so the terminator is copied too and an empty text still writes
    // one unit.
    u32 i = 0;
    do
        dst[i] = src[i];
    while (src[i++]);
    return dst;
}

u32 wstrLength(const u16* text)
{
    u32 n = 0;
    if (text)
        while (text[n])
            ++n;
    return n;
}

u16* wstrCopy(u16* dst, const u16* src)
{
    u32 i = 0;
    do
        dst[i] = src[i];
    while (src[i++]);
    return dst;
}

bool isSjisDoubleByte(u16 code) { return isLead(code >> 8) && isTrail(code & 0xFF); }

// Returns 0 at the end of the text, which includes a lead byte without its second byte. Half-width
// kana come back full-width, and a following 0xDE or 0xDF mark is merged into the same character,
// with length 2.
u16 readSjisChar(const u8* p, u32 available, u32& length)
{
    length = 1;
    if (available == 0)
        return 0;
    const u32 b = p[0];
    if (isHalfKana(b)) {
        const u32 next = available > 1 ? p[1] : 0;
        if (next == 0xDE)
            return length = 2, kKanaVoiced[b - 0xA1];
        if (next == 0xDF)
            return length = 2, kKanaSemiVoiced[b - 0xA1];
        return kKanaFull[b - 0xA1];
    }
    if (isLead(b)) {
        if (available < 2 || p[1] == 0)
            return 0;
        length = 2;
        // The second byte is not checked to be a trail; sjisToUnicode later gives 0 for such a
        // pair.
        return u16(b << 8 | p[1]);
    }
    return u16(b);
}

u16 readSjisChar(const u8* p, u32& length)
{
    // The terminator bounds the text: only p[0] == 0 or the byte after a
    // lead or kana byte is looked at.
    return readSjisChar(p, p[0] == 0 ? 1 : 2, length);
}

// Returns the number of bytes written, or -1 for a null pointer. It knows no buffer size, so the
// caller must check for room first.
int putSjisChar(u8* p, u16 code)
{
    if (!p)
        return -1;
    if (code > 0xFF) {
        p[0] = u8(code >> 8);
        p[1] = u8(code);
        return 2;
    }
    p[0] = u8(code);
    return 1;
}

u16 jis0212ToSjis(u16 code)
{
    if (code < 0x3121 || code > 0x6D7E)
        return 0;
    const u32 cell = code & 0xFF;
    if (cell < 0x21 || cell > 0x7E)
        return 0;
    // The table begins at row 16 although the range test admits rows from 17 on, so 0x3121 is
    // entry 94.
    return kJis0212Kanji[((code >> 8) - 0x20 - 16) * 94 + (cell - 0x21)];
}

u16 sjisToJis(u16 code, i32* plane)
{
    const u32 lead = code >> 8;
    u32 trail = code & 0xFF;
    if (plane)
        *plane = lead < 0xF0 ? 1 : 2;
    u32 c = lead;
    // Leads 0xF0-0xF4 hold plane 2 rows that are not consecutive, so each half of a lead has its
    // own table entry. From 0xF5 on the rows are regular again and a fixed shift is enough.
    if (lead >= 0xF0 && lead <= 0xF4)
        c = kPlane2Lead[(lead - 0xF0) * 2 + (trail > 0x9E ? 1 : 0)];
    else if (lead >= 0xF5)
        c = lead - 13;
    // Each lead covers two JIS rows, and trails above 0x9E belong to the second. This needs the
    // trail as read, so it must come before the decrement that closes the gap at 0x7F.
    u32 row = (c - (c > 0x9F ? 0xB1 : 0x71)) * 2 + 1 + (trail > 0x9E ? 1 : 0);
    if (trail > 0x7F)
        --trail;
    const u32 cell = trail - (trail < 0x9E ? 0x1F : 0x7D);
    return u16((row & 0xFF) << 8 | (cell & 0xFF));
}

u16 jisToSjis(u16 code, i32 plane)
{
    u32 row = code >> 8;
    const u32 cell = code & 0xFF;
    // Moves the scattered plane 2 rows into one run right after plane 1's last row, 0x7E: 0x21
    // becomes 0x7F, 0x28 becomes 0x80, 0x23 becomes 0x81. The common formula then yields leads
    // from 0xF0 on. Rows outside plane 2 return 0.
    if (plane == 2) {
        if (row == 0x21 || (row >= 0x23 && row <= 0x25))
            row += 0x5E;
        else if (row == 0x28 || (row >= 0x2C && row <= 0x2F))
            row += 0x58;
        else if (row >= 0x6E)
            row += 0x1A;
        else
            return 0;
    }
    // Odd rows fill the trails from 0x40, even rows those from 0x9F, and the increment steps over
    // 0x7F. For 0x3021, 0x21 + 0x7D = 0x9E becomes 0x9F, and the lead is 7 + 0x81 = 0x88.
    u32 trail = cell + ((row & 1) ? 0x1F : 0x7D);
    if (trail >= 0x7F)
        ++trail;
    u32 lead = ((row - 0x21) >> 1) + 0x81;
    // Skips 0xA0-0xDF, the range of the single-byte kana.
    if (lead > 0x9F)
        lead += 0x40;
    return u16((lead & 0xFF) << 8 | (trail & 0xFF));
}

u16 sjisToUnicode(u16 code)
{
    if (code < 0x80)
        return code;
    if (code >= 0xA1 && code <= 0xDF)
        return u16(code + 0xFEC0);
    if (isSjisDoubleByte(code))
        return kSjisToUtf16[sjisIndex(code >> 8, code & 0xFF)];
    return 0;
}

u16 unicodeToSjis(u16 unit)
{
    // A two-level table: the high byte picks a page of 256 codes, and a null page means that none
    // of its characters has a Shift_JIS code.
    const u16* page = kUtf16ToSjisPages[unit >> 8];
    return page ? page[unit & 0xFF] : 0;
}

i32 eucToSjis(u8* dst, const u8* src, i32 limit)
{
    LimitedOutput<u8> out(dst, limit);
    if (!out.usable())
        return -1;
    for (u32 length = 0; *src; src += length) {
        const u16 c = readEucChar(src, length);
        if (length == 1 && *src != c && c == 0)
            break; // a sequence cut by the terminator
        if (!out.put(c))
            return -1;
    }
    return out.finish();
}

i32 sjisToEuc(u8* dst, const u8* src, i32 limit)
{
    LimitedOutput<u8> out(dst, limit);
    if (!out.usable())
        return -1;
    for (u32 length = 0;; src += length) {
        const u16 code = readSjisChar(src, length);
        if (code == 0)
            break;
        // When the output is full the result is -1, but dst still holds the characters that
        // fitted, terminated by put.
        if (!putEuc(code, [&](u16 c, bool ss3) { return out.put(c, ss3); }))
            return -1;
    }
    return out.finish();
}

// What the conversion loop leaves to readSjisChar: half-width kana (with a voiced mark that
// follows), a lead byte without its pair and bytes that are no character. Kept out of the
// loop, which then fits its registers; false at the end of the text.
// Returned in registers: the loop's own variables never go through memory.
namespace {
struct OtherUnit {
    const u8* next; // null at the end of the text
    u16 unit;
};
[[gnu::noinline]] OtherUnit otherSjisUnit(const u8* src)
{
    u32 length = 1;
    const u16 code = readSjisChar(src, length);
    if (code == 0)
        return {nullptr, 0};
    return {src + length, sjisToUnicode(code)};
}
} // namespace

i32 sjisToUtf16(u16* dst, const u8* src, i32 limit)
{
    if (limit <= 0)
        return -1;
    // The shared scheme written out for speed: one unit per character, so the output's end
    // bounds it directly; ASCII and pairs take the short path, the rest readSjisChar.
    u16* out = dst;
    // The slot kept for the terminator. With a limit of 1 it equals dst, so only an empty text
    // succeeds.
    u16* const last = dst + limit - 1;
    for (;;) {
        const u32 b = src[0];
        u16 unit;
        if (b < 0x80) {
            if (b == 0)
                break;
            unit = u16(b);
            ++src;
        } else if (const i32 row = kSjisRows.start[b]; row >= 0) [[likely]] {
            // The byte at src[0] is not 0, so src[1] is at worst the terminator and may be read.
            const u32 t = src[1];
            if (t == 0)
                break;
            unit = kSjisRows.units[row + i32(t)];
            src += 2;
        } else {
            const OtherUnit other = otherSjisUnit(src);
            if (other.next == nullptr)
                break;
            unit = other.unit;
            src = other.next;
        }
        // Tested only once a character has been decoded, so a text of exactly limit - 1 characters
        // reaches its terminator and succeeds.
        if (out >= last) [[unlikely]] {
            *out = 0;
            return -1;
        }
        *out++ = unit;
    }
    *out = 0;
    // Counts units without the terminator, whereas sjisToUtf16N returns bytes with it.
    return i32(out - dst);
}

i32 utf16ToSjis(u8* dst, const u16* src, i32 limit)
{
    LimitedOutput<u8> out(dst, limit);
    if (!out.usable())
        return -1;
    for (; *src; ++src)
        if (!out.put(unicodeToSjis(*src)))
            return -1;
    return out.finish();
}

i32 normalizeSjis(u8* dst, const u8* src, i32 limit)
{
    LimitedOutput<u8> out(dst, limit);
    if (!out.usable())
        return -1;
    for (u32 length = 0;; src += length) {
        const u16 code = readSjisChar(src, length);
        if (code == 0)
            break;
        // The codes come from readSjisChar, so this conversion also turns half-width kana into
        // full-width ones.
        if (!out.put(normalizedCode(code)))
            return -1;
    }
    return out.finish();
}

// Reads up to srcLen bytes or a 0, whichever comes first, and returns the size including the
// terminator: three ASCII characters give 4. On failure with a usable buffer, dst becomes an empty
// text, where eucToSjis keeps what fitted.
i32 eucToSjisN(u8* dst, i32 dstSize, const u8* src, i32 srcLen)
{
    if (!dst || dstSize <= 0)
        return -1;
    if (!src || srcLen < 0)
        return dst[0] = 0, -1;
    i32 written = 0;
    auto fail = [&] { return dst[0] = 0, -1; };
    for (i32 pos = 0; pos < srcLen && src[pos] != 0;) {
        const u32 b = src[pos];
        u16 c = u16(b);
        i32 length = 1;
        if (b == 0x8F) {
            length = 3;
            if (pos + 3 > srcLen)
                return fail();
            // Drops the high bit and the 0x20 offset to get the row number: 0xB0 gives 16.
            const u32 row = (src[pos + 1] - 0x20u) & 0x7F;
            // Wider than the choice in readEucChar: here row 16 and the symbol rows 2, 6, 7 and 9
            // to 11 are looked up as JIS X 0212 too.
            const bool tabled = row == 2 || row == 6 || row == 7 || row == 9 || row == 10 || row == 11
                || (row >= 16 && row <= 77);
            if (tabled) {
                const u32 cell = (src[pos + 2] - 0x20u) & 0x7F;
                if (cell < 1 || cell > 94)
                    return fail();
                c = jis0212Lookup(row, cell);
            } else {
                c = jisToSjis(u16((src[pos + 1] & 0x7F) << 8 | (src[pos + 2] & 0x7F)), 2);
            }
        } else if (b == 0x8E) {
            length = 2;
            if (pos + 2 > srcLen)
                return fail();
            c = u16(src[pos + 1] | 0x80);
        } else if (b >= 0xA1) {
            length = 2;
            if (pos + 2 > srcLen)
                return fail();
            c = jisToSjis(u16((b & 0x7F) << 8 | (src[pos + 1] & 0x7F)), 1);
        }
        const i32 n = c > 0xFF ? 2 : 1;
        // Equality already fails, because the terminator needs the byte after this character.
        if (written + n >= dstSize)
            return fail();
        written += putSjisChar(dst + written, c);
        pos += length;
    }
    if (written >= dstSize)
        return fail();
    dst[written] = 0;
    return written + 1;
}

i32 sjisToEucN(u8* dst, i32 dstSize, const u8* src, i32 srcLen)
{
    if (!dst || dstSize <= 0)
        return -1;
    if (!src || srcLen < 0)
        return dst[0] = 0, -1;
    i32 written = 0;
    bool full = false;
    auto put = [&](u16 c, bool ss3) {
        const i32 n = (c > 0xFF ? 2 : 1) + (ss3 ? 1 : 0);
        if (written + n >= dstSize)
            return full = true, false;
        if (ss3)
            dst[written++] = 0x8F;
        written += putSjisChar(dst + written, c);
        return true;
    };
    for (i32 pos = 0; pos < srcLen;) {
        u32 length = 0;
        const u16 code = readSjisChar(src + pos, u32(srcLen - pos), length);
        // Covers a 0 byte as well as a lead byte cut off by srcLen; both end the text without an
        // error.
        if (code == 0)
            break;
        if (!putEuc(code, put) || full)
            return dst[0] = 0, -1;
        pos += i32(length);
    }
    if (written >= dstSize)
        return dst[0] = 0, -1;
    dst[written] = 0;
    return written + 1;
}

i32 sjisToUtf16N(u16* dst, i32 dstBytes, const u8* src, i32 srcLen)
{
    if (!dst || srcLen < 1)
        return -1;
    // A buffer without room for the terminator cannot hold a result at all.
    if (dstBytes < 2 || !src)
        return -1;
    dst[0] = 0;
    i32 chars = 0;
    for (i32 remaining = srcLen; remaining > 0;) {
        // A lead byte as the very last byte is an error here, while sjisToEucN simply ends the
        // text there.
        if (remaining == 1 && isLead(src[0]))
            return dst[0] = 0, -1;
        u32 length = 0;
        const u16 code = readSjisChar(src, u32(remaining), length);
        if (code == 0)
            break;
        // Room for this unit and the terminator, in bytes. With dstBytes 6 the second character
        // passes (3 * 2 = 6) and the third fails (4 * 2 = 8).
        if ((chars + 2) * 2 > dstBytes)
            return dst[0] = 0, -1;
        dst[chars++] = sjisToUnicode(code);
        src += length;
        remaining -= i32(length);
    }
    dst[chars] = 0;
    return (chars + 1) * 2;
}

u32 utf8ToUtf16(u16* dst, const u8* src, u32 srcLen, u32 dstBytes)
{
    // Whole units only: an odd last byte of the buffer is never written.
    const u32 capacity = dstBytes / 2;
    // Returned as bytes, and no terminator is written. Malformed or cut input and a full buffer
    // all just end the loop, so the caller gets what was converted up to there.
    u32 units = 0;
    const u8* end = src + srcLen;
    while (src < end && units < capacity) {
        // ASCII runs go straight through.
        while (*src < 0x80) {
            dst[units++] = *src++;
            // Checked after each unit, because the inner loop reads the next byte without looking
            // at the end itself.
            if (src == end || units == capacity)
                return units * 2;
        }
        u32 value = *src;
        // Three-byte forms (kana and kanji) decoded at once.
        if ((value & 0xF0) == 0xE0 && end - src >= 3 && (src[1] & 0xC0) == 0x80 && (src[2] & 0xC0) == 0x80) {
            // E3 81 82 gives 0x3000 | 0x40 | 0x02 = 0x3042.
            dst[units++] = u16((value & 0x0F) << 12 | (src[1] & 0x3F) << 6 | (src[2] & 0x3F));
            src += 3;
            continue;
        }
        if (value > 0x7F) {
            const u32 n = kTrailingBytes[value];
            // The last trailing byte, src[n], must lie before end; otherwise the sequence is cut
            // and stays unconverted.
            if (src + n >= end)
                break;
            // Also stops at a stray continuation byte: 0x80-0xBF have a count of 0, and the mask
            // 0x80 then expects a clear high bit.
            if ((value & kLeadMask[n]) != kLeadExpected[n])
                break;
            bool formed = true;
            for (u32 i = 1; i <= n; ++i) {
                if ((src[i] & 0xC0) != 0x80) {
                    formed = false;
                    break;
                }
                value = (value << 6) + src[i];
            }
            if (!formed)
                break;
            value -= kUtf8Offsets[n];
            if (value > 0x10FFFF)
                break;
            if (value > 0xFFFF) {
                // A surrogate pair is written whole or not at all.
                if (units + 2 > capacity)
                    break;
                // For 0x20B9F the offset is 0x10B9F: its upper bits, 0x42, give 0xD842 and its
                // lower ten, 0x39F, give 0xDF9F.
                dst[units++] = u16(((value - 0x10000) >> 10) + 0xD800);
                dst[units++] = u16(((value - 0x10000) & 0x3FF) + 0xDC00);
                src += n + 1;
                continue;
            }
            // Stops on the last trailing byte; the shared ++src below steps past it.
            src += n;
        }
        dst[units++] = u16(value);
        ++src;
    }
    return units * 2;
}

u32 utf16ToUtf8(u8* dst, const u16* src, u32 srcUnits, u32 dstBytes)
{
    u32 written = 0;
    for (u32 i = 0; i < srcUnits; ++i) {
        u32 value = src[i];
        if (value >= 0xD800 && value <= 0xDBFF) {
            // A high surrogate at the very end has no partner, so the conversion stops before it.
            if (i + 1 >= srcUnits)
                break;
            value = ((value - 0xD800) << 10) + (u32(src[i + 1]) - 0xDC00) + 0x10000;
            ++i;
        }
        const u32 n = value < 0x80 ? 1 : value < 0x800 ? 2 : value < 0x10000 ? 3 : 4;
        // A character that does not fit whole ends the output. The result is the number of bytes
        // written, with no terminator added.
        if (written + n > dstBytes)
            break;
        // Fills from the last byte back, six bits at a time, so the bits left over belong to the
        // lead byte: 0x3042 yields 82, then 81, and the remaining 3 is marked as E3.
        for (u32 k = n - 1; k > 0; --k) {
            dst[written + k] = u8((value & 0x3F) | 0x80);
            value >>= 6;
        }
        dst[written] = u8(value | kFirstByteMark[n]);
        written += n;
    }
    return written;
}

} // namespace garnet::CodeUtils
