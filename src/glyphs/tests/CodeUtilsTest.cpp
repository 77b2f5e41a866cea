// Character-code conversion: the stated cases, round trips over every table cell, and glibc iconv as the oracle.
#include "glyphs/CodeUtils.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace cu = garnet::CodeUtils;
using Bytes = std::vector<std::uint8_t>;
using Units = std::vector<std::uint16_t>;

namespace {

// Appends the NUL at which the converters without a source length stop. The argument is taken by
// value, so the caller's bytes stay as they were.
Bytes z(Bytes b)
{
    b.push_back(0);
    return b;
}

// glibc's decoding of one byte sequence into code points (empty when invalid).
std::vector<std::uint32_t> iconvDecode(const char* from, const Bytes& bytes)
{
    // UCS-4LE fixes the output at four little-endian bytes for each code point, whatever the byte
    // order of the host.
    iconv_t cd = iconv_open("UCS-4LE", from);
    // iconv_open signals failure with -1, not null. EXPECT is used because the ASSERT macros
    // return without a value, which a function returning a vector cannot do.
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1)) << from;
    Bytes in(bytes);
    char* src = reinterpret_cast<char*>(in.data());
    size_t srcLeft = in.size();
    unsigned char out[64];
    char* dst = reinterpret_cast<char*>(out);
    size_t dstLeft = sizeof out;
    std::vector<std::uint32_t> points;
    // The second call, with a null input, makes iconv write out anything it still holds back;
    // without it a character kept in the conversion state would be lost. If either call fails, the
    // list stays empty.
    if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) != size_t(-1) && iconv(cd, nullptr, nullptr, &dst, &dstLeft) != size_t(-1))
        for (size_t i = 0; i + 4 <= sizeof out - dstLeft; i += 4)
            points.push_back(out[i] | out[i + 1] << 8 | out[i + 2] << 16 | std::uint32_t(out[i + 3]) << 24);
    iconv_close(cd);
    return points;
}

// Calls f for each cell of the double-byte grid, mapped or not: leads 81-9F and E0-FC (60) by
// trails 40-FC without 7F (188), 11280 codes in all. The round-trip test relies on that total.
template <typename F> void forEachDoubleByte(F f)
{
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (lead > 0x9F && lead < 0xE0)
            continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail)
            if (trail != 0x7F)
                f(std::uint16_t(lead << 8 | trail));
    }
}

} // namespace

TEST(CodeUtils, SingleCodeCases)
{
    // Two results need telling apart: 0 means the code has no mapping, while 0x30FB, the middle
    // dot, also stands for codes whose character does not fit one UTF-16 unit.
    struct { std::uint16_t in; std::uint16_t out; } toUnicode[] = {
        {0x41, 0x41}, {0xB1, 0xFF71}, {0x82A0, 0x3042}, {0x8160, 0xFF5E}, {0x815F, 0xFF3C}, {0x8191, 0xFFE0},
        {0x81AD, 0x27}, {0x81B0, 0x7E}, {0xFC5A, 0x9B1D}, {0x879F, 0}, {0x9873, 0}, {0xEBA2, 0x30FB},
        {0x8397, 0x30FB}, {0x80, 0}, {0x8100, 0}, {0x8595, 0x0100}, {0x81D4, 0x30FB}, {0x81D5, 0x30FB},
    };
    for (auto c : toUnicode)
        EXPECT_EQ(cu::sjisToUnicode(c.in), c.out) << std::hex << c.in;
    // This direction is not a strict inverse. 0x00A2 gives 0x8191, which decodes to 0xFFE0, and
    // 0x30FB gives 0x8145 although several codes decode to it.
    struct { std::uint16_t in; std::uint16_t out; } toSjis[] = {
        {0x301C, 0}, {0x00A5, 0x5C}, {0x30FB, 0x8145}, {0x2225, 0x8161}, {0x22, 0x22}, {0x7E, 0x7E},
        {0x00A2, 0x8191}, {0x2211, 0x83B0}, {0xF8F3, 0xFF}, {0xFF61, 0xA1}, {0x0E01, 0}, {0x0100, 0x8595},
    };
    for (auto c : toSjis)
        EXPECT_EQ(cu::unicodeToSjis(c.in), c.out) << std::hex << c.in;

    int plane = 0;
    // The plane comes back through the pointer. The same variable serves all three calls, so the
    // final 1 shows that it is written again after the 2.
    EXPECT_EQ(cu::sjisToJis(0xF040, &plane), 0x2121);
    EXPECT_EQ(plane, 2);
    EXPECT_EQ(cu::sjisToJis(0xFC4B, &plane), 0x7D2C);
    EXPECT_EQ(plane, 2);
    EXPECT_EQ(cu::sjisToJis(0x82A0, &plane), 0x2422);
    EXPECT_EQ(plane, 1);
    EXPECT_EQ(cu::jisToSjis(0x2121, 2), 0xF040);
    // Plane 2 has gaps in Shift-JIS: row 1 (0x2121) lands on 0xF040, but row 2 (0x2221) has no
    // place and gives 0.
    EXPECT_EQ(cu::jisToSjis(0x2221, 2), 0);
    EXPECT_EQ(cu::jis0212ToSjis(0x3020), 0);
    EXPECT_EQ(cu::jis0212ToSjis(0x6D7F), 0);

    std::uint16_t hi = 0, lo = 0;
    // The low byte is the return value and the lead byte is stored through the second argument.
    EXPECT_EQ(cu::splitCode(0x82A0, hi, lo), 0xA0);
    EXPECT_EQ(hi, 0x82);
    EXPECT_TRUE(cu::isSjisDoubleByte(0x8140));
    // 0x7F is not a valid trail byte, and 0xA0 is not a valid lead byte.
    EXPECT_FALSE(cu::isSjisDoubleByte(0x817F));
    EXPECT_FALSE(cu::isSjisDoubleByte(0xA040));
}

TEST(CodeUtils, ShiftJisToUtf16Strings)
{
    // The limit counts destination units with the terminator, the result counts units without it.
    // Five letters need a limit of 6; with 4 the result is -1, yet three letters and a 0 are still
    // written.
    struct Case { Bytes src; int limit; int result; Units out; };
    // A half-width kana and the sound mark after it join into one unit: B6 DE becomes 0x30AC. B6
    // DF has no single-unit form and becomes 0x30FB.
    const Case cases[] = {
        {{0xB6, 0xDE, 0xCA, 0xDF}, 16, 2, {0x30AC, 0x30D1}},
        {{0xB6, 0xDF}, 16, 1, {0x30FB}},
        {{0x41, 0xB1, 0xDE, 0x42}, 16, 1, {0x41}},        // no voiced form: code 0 ends the text
        {{0x41, 0x42, 0x43, 0x44, 0x45}, 4, -1, {0x41, 0x42, 0x43}},
        {{0x41, 0x42, 0x43, 0x44, 0x45}, 6, 5, {0x41, 0x42, 0x43, 0x44, 0x45}},
        {{0x41}, 1, -1, {}},
        {{0x41, 0x82}, 16, 1, {0x41}},                    // lone lead byte before the NUL
        {{0xA4}, 16, 1, {0x3001}},                        // half-width kana widened
    };
    for (const Case& c : cases) {
        Units dst(20, 0xEEEE);
        const Bytes src = z(c.src);
        EXPECT_EQ(cu::sjisToUtf16(dst.data(), src.data(), c.limit), c.result);
        // The terminator is added to the expected text, so each case, failures included, also
        // checks that the output ends in 0.
        Units expect = c.out;
        expect.push_back(0);
        EXPECT_EQ(Units(dst.begin(), dst.begin() + expect.size()), expect);
    }
    Units dst(4, 0xEEEE);
    const Bytes one = z({0x41});
    // With a limit of 0 there is no room even for the terminator, so the buffer must stay
    // untouched; a limit of 1 does write the 0.
    EXPECT_EQ(cu::sjisToUtf16(dst.data(), one.data(), 0), -1);
    EXPECT_EQ(dst[0], 0xEEEE);
}

TEST(CodeUtils, ShiftJisToUtf16Sized)
{
    // Here the sizes are in bytes and the result includes the terminator: two letters and a 0 take
    // three units, so 6 bytes succeed and 5 fail.
    struct Case { Bytes src; int srcLen; int dstBytes; int result; };
    const Case cases[] = {
        {{0x41, 0x42}, 2, 6, 6},
        {{0x41, 0x42}, 2, 5, -1},
        {{0x41, 0x82}, 2, 16, -1},      // ends in a lone lead byte
        {{0x41, 0x00, 0x42}, 3, 16, 4}, // the NUL ends the input
        {{0x82, 0xA0}, 2, 4, 4},
        {{0x41}, 0, 16, -1},
    };
    for (const Case& c : cases) {
        Units dst(8, 0xEEEE);
        EXPECT_EQ(cu::sjisToUtf16N(dst.data(), c.dstBytes, c.src.data(), c.srcLen), c.result);
        // A failed conversion leaves an empty string instead of partial text. The case with no
        // source bytes is left out, so what it leaves in dst is not checked.
        if (c.result < 0 && c.srcLen > 0) {
            EXPECT_EQ(dst[0], 0);
        }
    }
    // A half-width kana as the last counted byte is read alone, not with the byte after it.
    const Bytes kana = {0xB6, 0xDE};
    Units dst(4, 0xEEEE);
    // The count of 1 hides the 0xDE, so the result is the unvoiced 0x30AB, not 0x30AC. The 4 is
    // one unit and the terminator, in bytes.
    EXPECT_EQ(cu::sjisToUtf16N(dst.data(), 8, kana.data(), 1), 4);
    EXPECT_EQ(dst[0], 0x30AB);
    std::uint32_t length = 0;
    EXPECT_EQ(cu::readSjisChar(kana.data(), 1, length), 0x834A);
    EXPECT_EQ(length, 1u);
}

TEST(CodeUtils, EucCases)
{
    // 8E introduces a half-width kana, which shrinks to one byte. 8F introduces a plane 2
    // character of three bytes, which becomes two. The result counts output bytes without the
    // terminator.
    struct Case { Bytes src; int result; Bytes out; };
    const Case cases[] = {
        {{0xA4, 0xA2}, 2, {0x82, 0xA0}},
        {{0x8E, 0xB1}, 1, {0xB1}},
        {{0x8F, 0xA1, 0xA1}, 2, {0xF0, 0x40}},
        {{0x41, 0xA4}, 1, {0x41}}, // a sequence cut by the terminator ends the text
    };
    for (const Case& c : cases) {
        Bytes dst(16, 0xEE);
        const Bytes src = z(c.src);
        EXPECT_EQ(cu::eucToSjis(dst.data(), src.data(), 16), c.result);
        Bytes expect = z(c.out);
        EXPECT_EQ(Bytes(dst.begin(), dst.begin() + expect.size()), expect);
    }
    Bytes dst(16, 0xEE);
    // The last byte, 0xA0, lies one below the first valid cell byte, 0xA1, so the sequence is
    // refused and the output emptied.
    const Bytes cell0 = {0x8F, 0xA2, 0xA0};
    EXPECT_EQ(cu::eucToSjisN(dst.data(), 16, cell0.data(), 3), -1);
    EXPECT_EQ(dst[0], 0);
    const Bytes cut = {0x41, 0xA4, 0xA2};
    // A length of 2 cuts A4 A2 in half, which the sized form reports as -1, where the
    // NUL-terminated form just ends the text. The whole input needs 3 bytes and a terminator, so a
    // buffer of 3 fails. An empty source gives 1, the terminator alone, unlike sjisToUtf16N, which
    // returns -1.
    EXPECT_EQ(cu::eucToSjisN(dst.data(), 16, cut.data(), 2), -1);
    EXPECT_EQ(cu::eucToSjisN(dst.data(), 16, cut.data(), 3), 4);
    EXPECT_EQ(cu::eucToSjisN(dst.data(), 3, cut.data(), 3), -1);
    EXPECT_EQ(cu::eucToSjisN(dst.data(), 16, cut.data(), 0), 1);

    // Shift-JIS to EUC-JP: plane 2 gets SS3, which counts against the limit.
    const Bytes plane2 = z({0xF0, 0x40});
    EXPECT_EQ(cu::sjisToEuc(dst.data(), plane2.data(), 16), 3);
    EXPECT_EQ(Bytes(dst.begin(), dst.begin() + 4), (Bytes{0x8F, 0xA1, 0xA1, 0}));
    EXPECT_EQ(cu::sjisToEuc(dst.data(), plane2.data(), 2), -1);
    EXPECT_EQ(dst[0], 0);
    // The sized form counts the terminator: 8F A1 A1 and the 0 need exactly 4 bytes.
    EXPECT_EQ(cu::sjisToEucN(dst.data(), 4, plane2.data(), 2), 4);
    EXPECT_EQ(cu::sjisToEucN(dst.data(), 3, plane2.data(), 2), -1);
}

TEST(CodeUtils, NormalizeAndUtf16ToSjis)
{
    struct Case { Bytes src; Bytes out; };
    // Codes that duplicate a character found elsewhere move to its other code, so 87 90 becomes 81
    // E0. Codes such as 87 93 and 82 A0 come back unchanged.
    const Case cases[] = {
        {{0x87, 0x90}, {0x81, 0xE0}}, {{0xFA, 0x40}, {0x86, 0xB3}}, {{0x87, 0x94}, {0x83, 0xB0}},
        {{0x87, 0x93}, {0x87, 0x93}}, {{0xFA, 0x4A}, {0x87, 0x54}}, {{0xEE, 0xF9}, {0x81, 0xCA}},
        {{0x82, 0xA0}, {0x82, 0xA0}},
    };
    for (const Case& c : cases) {
        Bytes dst(8, 0xEE);
        const Bytes src = z(c.src);
        EXPECT_EQ(cu::normalizeSjis(dst.data(), src.data(), 8), int(c.out.size()));
        EXPECT_EQ(Bytes(dst.begin(), dst.begin() + c.out.size()), c.out);
    }
    Bytes dst(8, 0xEE);
    const Units text = {0x0E01, 0x0100, 0};
    // A character without a Shift-JIS code becomes a 0 byte and the conversion goes on. The 3 is
    // that 0 plus 85 95, so a caller must use the returned length and not look for the first NUL.
    EXPECT_EQ(cu::utf16ToSjis(dst.data(), text.data(), 8), 3);
    EXPECT_EQ(Bytes(dst.begin(), dst.begin() + 4), (Bytes{0x00, 0x85, 0x95, 0x00}));
}

TEST(CodeUtils, Utf8Cases)
{
    // Malformed input ends the conversion and keeps what came before it. The source is counted, so
    // a 0 byte inside it is converted like any other character.
    struct Case { Bytes src; Units out; };
    const Case cases[] = {
        {{0x41, 0xF0, 0x9F, 0x98, 0x80}, {0x41, 0xD83D, 0xDE00}},
        {{0x41, 0xE3, 0x81}, {0x41}},       // truncated sequence at the end
        {{0x41, 0x80, 0x42}, {0x41}},       // stray continuation byte
        {{0xE3, 0x81, 0x82, 0x00}, {0x3042, 0}},
        {{0xC3, 0x41}, {}},                 // second byte not 10xxxxxx
    };
    for (const Case& c : cases) {
        Units dst(8, 0xEEEE);
        // Both the limit and the result are in bytes, hence the doubling. No terminator is added
        // to the count.
        EXPECT_EQ(cu::utf8ToUtf16(dst.data(), c.src.data(), std::uint32_t(c.src.size()), 16), c.out.size() * 2);
        EXPECT_EQ(Units(dst.begin(), dst.begin() + c.out.size()), c.out);
    }
    // An odd-sized buffer: the byte after the last whole unit stays untouched.
    std::uint8_t raw[6];
    std::memset(raw, 0xEE, sizeof raw);
    std::uint16_t* units = reinterpret_cast<std::uint16_t*>(raw);
    const Bytes abc = {0x41, 0x42, 0x43};
    // Five bytes hold two whole units, so the third letter is dropped and 4 is returned.
    EXPECT_EQ(cu::utf8ToUtf16(units, abc.data(), 3, 5), 4u);
    EXPECT_EQ(raw[4], 0xEE);
    EXPECT_EQ(raw[5], 0xEE);
    const Bytes pair = {0xF0, 0x9F, 0x98, 0x80};
    EXPECT_EQ(cu::utf8ToUtf16(units, pair.data(), 4, 3), 0u); // the pair needs two units

    Bytes out(8, 0xEE);
    const Units smile = {0xD83D, 0xDE00};
    // A surrogate pair gives one sequence of four bytes. A lone high half, or a buffer too small
    // for all four bytes, gives 0 and not part of a sequence.
    EXPECT_EQ(cu::utf16ToUtf8(out.data(), smile.data(), 2, 8), 4u);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 4), (Bytes{0xF0, 0x9F, 0x98, 0x80}));
    EXPECT_EQ(cu::utf16ToUtf8(out.data(), smile.data(), 1, 8), 0u);
    EXPECT_EQ(cu::utf16ToUtf8(out.data(), smile.data(), 2, 3), 0u);
}

TEST(CodeUtils, EveryUtf16UnitRoundTripsThroughUtf8AsGlibcEncodesIt)
{
    for (std::uint32_t u = 1; u < 0x10000; ++u) {
        // Surrogates are no characters on their own and have no UTF-8 form, so they are left out
        // of the walk.
        if (u >= 0xD800 && u <= 0xDFFF)
            continue;
        const std::uint16_t unit = std::uint16_t(u);
        std::uint8_t utf8[4];
        const std::uint32_t n = cu::utf16ToUtf8(utf8, &unit, 1, 4);
        ASSERT_EQ(iconvDecode("UTF-8", Bytes(utf8, utf8 + n)), std::vector<std::uint32_t>{u});
        std::uint16_t back = 0;
        // The destination is exactly one unit, which shows that no room for a terminator is
        // needed.
        ASSERT_EQ(cu::utf8ToUtf16(&back, utf8, n, 2), 2u);
        ASSERT_EQ(back, unit);
    }
}

// Every mapped Shift-JIS cell: Unicode and back to a code of the same
// character, JIS row/cell and back, EUC-JP and back.
TEST(CodeUtils, RoundTripOverEveryCell)
{
    int mapped = 0, dots = 0;
    // A failed ASSERT inside the lambda ends only the current cell; the walk then goes on with the
    // next one.
    forEachDoubleByte([&](std::uint16_t code) {
        const std::uint16_t u = cu::sjisToUnicode(code);
        int plane = 0;
        const std::uint16_t jis = cu::sjisToJis(code, &plane);
        const std::uint16_t back = cu::jisToSjis(jis, plane);
        // A plane 1 code must come back as itself. In plane 2 a 0 is accepted, since some rows
        // have no way back, but any other answer must be exact.
        if (plane == 1 || back != 0) {
            ASSERT_EQ(back, code) << std::hex << code;
        }
        if (u == 0)
            return;
        ++mapped;
        dots += u == 0x30FB;
        // Several codes can share one character, so the way back may give a different code, but
        // never a higher one, and it must decode to the same unit. 0x81B0 decodes to 0x7E, which
        // encodes as the single byte 0x7E.
        const std::uint16_t s = cu::unicodeToSjis(u);
        ASSERT_NE(s, 0) << std::hex << code;
        ASSERT_LE(s, code);
        ASSERT_EQ(cu::sjisToUnicode(s), u) << std::hex << code;

        std::uint8_t sjis[3] = {std::uint8_t(code >> 8), std::uint8_t(code), 0}, euc[8], again[8];
        ASSERT_GT(cu::sjisToEuc(euc, sjis, 8), 0);
        // Through EUC-JP the very same code must return, even for those duplicates that the trip
        // through Unicode merges.
        ASSERT_EQ(cu::eucToSjis(again, euc, 8), 2) << std::hex << code;
        ASSERT_EQ(again[0] << 8 | again[1], code);
    });
    // 11280 cells less the undefined ones and the ten JIS X 0213:2004 additions.
    EXPECT_EQ(mapped, 11280 - 57);
    // 0x8145 itself and the 491 codes without a single UTF-16 form.
    EXPECT_EQ(dots, 492);
    for (std::uint32_t u = 1; u < 0x10000; ++u) {
        const std::uint16_t s = cu::unicodeToSjis(std::uint16_t(u));
        // Single-byte results are skipped. The five listed codes are each reached from a unit they
        // do not decode to, such as 0x2211 for 0x83B0, so this check cannot hold for them.
        if (s > 0xFF && s != 0x8191 && s != 0x8192 && s != 0x81CA && s != 0x83CA && s != 0x83B0) {
            ASSERT_EQ(cu::sjisToUnicode(s), u) << std::hex << u;
        }
    }
}

// glibc's SHIFT_JISX0213 agrees with table 1 everywhere except at the codes
// this system maps differently on purpose.
TEST(CodeUtils, AgreesWithGlibcShiftJisX0213OutsideTheExceptions)
{
    const std::set<std::uint16_t> exceptions = {
        0x879F, 0x889E, 0x9873, 0x989E, 0xEAA5, 0xEFF8, 0xEFF9, 0xEFFA, 0xEFFB, 0xEFFC, 0xEBA2, 0xEFBD,
        0x8160, 0x8161, 0x817C, 0x8191, 0x8192, 0x81CA, 0x81AD, 0x81AE, 0x81AF, 0x81B0, 0xFC5A,
        0x81D4, 0x81D5,
    };
    forEachDoubleByte([&](std::uint16_t code) {
        const auto points = iconvDecode("SHIFT_JISX0213", {std::uint8_t(code >> 8), std::uint8_t(code)});
        const std::uint16_t ours = cu::sjisToUnicode(code);
        // A listed code must really differ from glibc, so an entry that no longer applies fails
        // the test instead of hiding a cell.
        if (exceptions.count(code)) {
            ASSERT_TRUE(points.size() != 1 || points[0] != ours) << std::hex << code;
            return;
        }
        if (points.size() == 1 && ours != 0x30FB) {
            ASSERT_EQ(ours, points[0]) << std::hex << code;
        } else if (points.empty()) {
            ASSERT_EQ(ours, 0) << std::hex << code;
        } else {
            // Reached when glibc gives several code points, or one while ours is the middle dot.
            // The latter lets through characters above 0xFFFF, which need a surrogate pair.
            ASSERT_EQ(ours, 0x30FB) << std::hex << code;
        }
    });
}

// EUC-JP's JIS X 0208 and JIS X 0212 planes against glibc: the Shift-JIS
// code we produce stands for the character glibc decodes.
TEST(CodeUtils, EucAgreesWithGlibc)
{
    const std::set<std::uint32_t> cp932Forms = {0xFF3C, 0xFF5E, 0x2225, 0xFF0D, 0xFFE0, 0xFFE1, 0xFFE2};
    int checked = 0;
    for (int row = 1; row <= 94; ++row)
        for (int cell = 1; cell <= 94; ++cell) {
            const Bytes euc = {std::uint8_t(row + 0xA0), std::uint8_t(cell + 0xA0)};
            const auto points = iconvDecode("EUC-JP", euc);
            // Cells that glibc does not decode are passed over; the floor on checked below keeps
            // the test from succeeding by skipping nearly everything.
            if (points.size() != 1)
                continue;
            std::uint8_t sjis[4];
            // Two bytes and the terminator.
            ASSERT_EQ(cu::eucToSjisN(sjis, 4, euc.data(), 2), 3);
            const std::uint16_t u = cu::sjisToUnicode(std::uint16_t(sjis[0] << 8 | sjis[1]));
            // Beside the code page 932 forms, JIS X 0213 maps row 1 cell 29 to the em dash.
            if (u != points[0]) {
                ASSERT_TRUE(cp932Forms.count(u) || (row == 1 && cell == 29 && u == 0x2014)) << row << "-" << cell;
            }
            ++checked;
        }
    EXPECT_GT(checked, 6800);
    checked = 0;
    for (int row = 16; row <= 77; ++row)
        for (int cell = 1; cell <= 94; ++cell) {
            const Bytes euc = {0x8F, std::uint8_t(row + 0xA0), std::uint8_t(cell + 0xA0)};
            const auto points = iconvDecode("EUC-JP", euc);
            std::uint8_t sjis[4];
            // Any positive length will do here, because a cell without a Shift-JIS code need not
            // give a double-byte result; a first byte under 0x81 marks such output and is skipped
            // next.
            ASSERT_GT(cu::eucToSjisN(sjis, 4, euc.data(), 3), 0);
            if (points.size() != 1 || sjis[0] < 0x81 || (row == 74 && cell == 14))
                continue;
            ASSERT_EQ(cu::sjisToUnicode(std::uint16_t(sjis[0] << 8 | sjis[1])), points[0]) << row << "-" << cell;
            ++checked;
        }
    EXPECT_GT(checked, 2000);
}
