// Builds the text of the character-code tables from glibc's iconv converters.
#include "CodeTableGenerator.h"

#include <iconv.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace tools {
namespace {

using u16 = std::uint16_t;

// One open converter to UCS-4LE; decodes a whole byte sequence (flushing the
// state, so a JIS X 0213 base character waiting for a combining mark comes out).
class Decoder {
public:
    explicit Decoder(const char* from) : cd_(iconv_open("UCS-4LE", from)) {}
    ~Decoder()
    {
        if (ok())
            iconv_close(cd_);
    }
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    std::vector<std::uint32_t> decode(const std::vector<unsigned char>& bytes)
    {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        std::vector<unsigned char> in(bytes);
        char* src = reinterpret_cast<char*>(in.data());
        size_t srcLeft = in.size();
        std::array<unsigned char, 64> out{};
        char* dst = reinterpret_cast<char*>(out.data());
        size_t dstLeft = out.size();
        if (iconv(cd_, &src, &srcLeft, &dst, &dstLeft) == size_t(-1) || srcLeft != 0)
            return {};
        if (iconv(cd_, nullptr, nullptr, &dst, &dstLeft) == size_t(-1))
            return {};
        std::vector<std::uint32_t> points;
        for (size_t i = 0; i + 4 <= out.size() - dstLeft; i += 4)
            points.push_back(out[i] | out[i + 1] << 8 | out[i + 2] << 16 | std::uint32_t(out[i + 3]) << 24);
        return points;
    }

private:
    iconv_t cd_;
};

constexpr u16 kMiddleDot = 0x30FB; // stands for every character without a single UTF-16 form

bool isDotRange(std::uint32_t u)
{
    static const std::uint32_t ranges[][2] = {
        {0x2047, 0x2047}, {0x2051, 0x2051}, {0x23BE, 0x23CC}, {0x23CE, 0x23CE}, {0x24EB, 0x24FF},
        {0x2616, 0x2617}, {0x2934, 0x2935}, {0x2985, 0x2986}, {0x29BF, 0x29BF}, {0x29FA, 0x29FB},
        {0x303B, 0x303D}, {0x3095, 0x3096}, {0x309F, 0x30A0}, {0x30FF, 0x30FF}, {0x31F0, 0x31FF},
        {0x3251, 0x325F}, {0x32B1, 0x32BF}, {0xFA30, 0xFA6A}, {0xFE45, 0xFE46},
    };
    for (const auto& r : ranges)
        if (u >= r[0] && u <= r[1])
            return true;
    return false;
}

int sjisIndex(int lead, int trail)
{
    return (lead - (lead > 0x9F ? 0xC1 : 0x81)) * 188 + (trail - (trail > 0x7E ? 0x41 : 0x40));
}

template <typename F> void forEachDoubleByte(F f)
{
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (lead > 0x9F && lead < 0xE0)
            continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail)
            if (trail != 0x7F)
                f(lead, trail);
    }
}

std::vector<u16> makeSjisToUtf16(Decoder& sjis2004)
{
    std::vector<u16> table(11280, 0);
    forEachDoubleByte([&](int lead, int trail) {
        const auto points = sjis2004.decode({static_cast<unsigned char>(lead), static_cast<unsigned char>(trail)});
        u16 value = 0;
        if (points.size() >= 2 || (points.size() == 1 && (points[0] > 0xFFFF || isDotRange(points[0]))))
            value = kMiddleDot;
        else if (points.size() == 1)
            value = u16(points[0]);
        table[sjisIndex(lead, trail)] = value;
    });
    // Added by JIS X 0213:2004; fonts of this system predate them.
    for (u16 code : {0x879F, 0x889E, 0x9873, 0x989E, 0xEAA5, 0xEFF8, 0xEFF9, 0xEFFA, 0xEFFB, 0xEFFC})
        table[sjisIndex(code >> 8, code & 0xFF)] = 0;
    const u16 fixed[][2] = {
        {0xEBA2, kMiddleDot}, {0xEFBD, kMiddleDot},
        // glibc decodes these as the full-width U+FF5F/U+FF60; the published mapping gives
        // U+2985/U+2986, which have no glyph here and so take the dot like the rest of their range.
        {0x81D4, kMiddleDot}, {0x81D5, kMiddleDot},
        // Code page 932 code points for seven JIS X 0208 characters.
        {0x815F, 0xFF3C}, {0x8160, 0xFF5E}, {0x8161, 0x2225}, {0x817C, 0xFF0D},
        {0x8191, 0xFFE0}, {0x8192, 0xFFE1}, {0x81CA, 0xFFE2},
        {0x81AD, 0x0027}, {0x81AE, 0x0022}, {0x81AF, 0x002D}, {0x81B0, 0x007E}, {0xFC5A, 0x9B1D},
    };
    for (const auto& f : fixed)
        table[sjisIndex(f[0] >> 8, f[0] & 0xFF)] = f[1];
    return table;
}

bool hasPage(int high)
{
    return high <= 0x04 || (high >= 0x1E && high <= 0x27) || high == 0x30 || (high >= 0x32 && high <= 0x9F)
        || (high >= 0xF8 && high <= 0xFA) || high == 0xFF;
}

// The inverse of table 1 plus the single bytes, lowest code first, then the
// further entries. Empty when an inverse lands on a page that has no storage.
std::vector<u16> makeUtf16ToSjis(const std::vector<u16>& toUtf16)
{
    std::vector<u16> inverse(65536, 0);
    auto offer = [&](u16 u, u16 code) {
        if (u != 0 && (inverse[u] == 0 || code < inverse[u]))
            inverse[u] = code;
    };
    for (u16 c = 1; c < 0x80; ++c)
        offer(c, c);
    for (u16 c = 0xA1; c <= 0xDF; ++c)
        offer(u16(c + 0xFEC0), c);
    forEachDoubleByte([&](int lead, int trail) { offer(toUtf16[sjisIndex(lead, trail)], u16(lead << 8 | trail)); });
    const u16 further[][2] = {
        {0x0080, 0x80}, {0x00A2, 0x8191}, {0x00A3, 0x8192}, {0x00A5, 0x5C}, {0x00AC, 0x81CA}, {0x00B5, 0x83CA},
        {0x2211, 0x83B0}, {0xF8F0, 0xA0}, {0xF8F1, 0xFD}, {0xF8F2, 0xFE}, {0xF8F3, 0xFF},
    };
    for (const auto& f : further)
        inverse[f[0]] = f[1];
    for (int u = 0; u < 65536; ++u)
        if (inverse[u] != 0 && !hasPage(u >> 8))
            return {};
    return inverse;
}

// Full-width counterparts of U+FF61..U+FF9F (their compatibility mapping).
constexpr u16 kKanaCompat[63] = {
    0x3002, 0x300C, 0x300D, 0x3001, 0x30FB, 0x30F2, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30E3, 0x30E5,
    0x30E7, 0x30C3, 0x30FC, 0x30A2, 0x30A4, 0x30A6, 0x30A8, 0x30AA, 0x30AB, 0x30AD, 0x30AF, 0x30B1, 0x30B3,
    0x30B5, 0x30B7, 0x30B9, 0x30BB, 0x30BD, 0x30BF, 0x30C1, 0x30C4, 0x30C6, 0x30C8, 0x30CA, 0x30CB, 0x30CC,
    0x30CD, 0x30CE, 0x30CF, 0x30D2, 0x30D5, 0x30D8, 0x30DB, 0x30DE, 0x30DF, 0x30E0, 0x30E1, 0x30E2, 0x30E4,
    0x30E6, 0x30E8, 0x30E9, 0x30EA, 0x30EB, 0x30EC, 0x30ED, 0x30EF, 0x30F3, 0x3099, 0x309A,
};

void kanaTables(const std::vector<u16>& inverse, std::vector<u16>& full, std::vector<u16>& voiced,
                std::vector<u16>& semi)
{
    full.assign(63, 0);
    voiced.assign(63, 0);
    semi.assign(63, 0);
    for (int i = 0; i < 63; ++i)
        full[i] = inverse[kKanaCompat[i]];
    full[0xDE - 0xA1] = 0x814A; // the spacing sound marks
    full[0xDF - 0xA1] = 0x814B;
    auto set = [](std::vector<u16>& t, int byte, u16 code) { t[byte - 0xA1] = code; };
    set(voiced, 0xA6, 0x8495);
    set(voiced, 0xB2, 0x8493);
    set(voiced, 0xB3, 0x8394);
    set(voiced, 0xB4, 0x8494);
    const u16 ka[] = {0x834B, 0x834D, 0x834F, 0x8351, 0x8353, 0x8355, 0x8357, 0x8359,
                      0x835B, 0x835D, 0x835F, 0x8361, 0x8364, 0x8366, 0x8368};
    for (int i = 0; i < 15; ++i)
        set(voiced, 0xB6 + i, ka[i]);
    const u16 ha[] = {0x836F, 0x8372, 0x8375, 0x8378, 0x837B};
    const u16 pa[] = {0x8370, 0x8373, 0x8376, 0x8379, 0x837C};
    for (int i = 0; i < 5; ++i) {
        set(voiced, 0xCA + i, ha[i]);
        set(semi, 0xCA + i, pa[i]);
    }
    set(voiced, 0xDC, 0x8492);
    for (int i = 0; i < 5; ++i)
        set(semi, 0xB6 + i, u16(0x8397 + i));
    set(semi, 0xBE, 0x839C);
    set(semi, 0xC2, 0x839D);
    set(semi, 0xC4, 0x839E);
    set(semi, 0xDC, 0x8492);
}

u16 lookup(const std::vector<u16>& inverse, const std::vector<std::uint32_t>& points)
{
    return points.size() == 1 && points[0] <= 0xFFFF ? inverse[points[0]] : 0;
}

// JIS X 0212 rows 1..94 by cell, through EUC-JP's SS3 plane.
std::vector<u16> jis0212Row(Decoder& euc, const std::vector<u16>& inverse, int row)
{
    std::vector<u16> cells(94, 0);
    for (int cell = 1; cell <= 94; ++cell) {
        const auto points = euc.decode({0x8F, static_cast<unsigned char>(row + 0xA0), static_cast<unsigned char>(cell + 0xA0)});
        cells[cell - 1] = lookup(inverse, points);
    }
    return cells;
}

std::vector<u16> vendorCodes(Decoder& cp932, const std::vector<u16>& inverse, const std::vector<u16>& codes)
{
    std::vector<u16> out;
    for (u16 code : codes) {
        const auto points = cp932.decode({static_cast<unsigned char>(code >> 8), static_cast<unsigned char>(code & 0xFF)});
        out.push_back(code == 0xEE84 ? 0 : lookup(inverse, points));
    }
    return out;
}

void emit(std::string& text, const char* decl, const std::vector<u16>& values)
{
    text += decl;
    text += " = {";
    char buf[16];
    for (size_t i = 0; i < values.size(); ++i) {
        text += (i % 12 == 0) ? "\n   " : "";
        std::snprintf(buf, sizeof buf, " 0x%04X,", values[i]);
        text += buf;
    }
    text += "\n};\n\n";
}

} // namespace

std::string makeCodeTables()
{
    Decoder sjis2004("SHIFT_JISX0213");
    Decoder euc("EUC-JP");
    Decoder cp932("CP932");
    if (!sjis2004.ok() || !euc.ok() || !cp932.ok())
        return {};
    const std::vector<u16> toUtf16 = makeSjisToUtf16(sjis2004);
    const std::vector<u16> inverse = makeUtf16ToSjis(toUtf16);
    if (inverse.empty())
        return {};

    std::string text =
        "// Character-code tables of CodeUtils, generated by tools/codetables from glibc's iconv\n"
        "// (SHIFT_JISX0213, EUC-JP, CP932) with this system's exceptions. Do not edit: rerun the tool.\n"
        "// Included once, by CodeUtils.cpp.\n\n";
    emit(text, "constexpr std::uint16_t kSjisToUtf16[11280]", toUtf16);

    std::string pointers = "const std::uint16_t* const kUtf16ToSjisPages[256] = {";
    for (int page = 0; page < 256; ++page) {
        char name[48];
        if (hasPage(page)) {
            std::snprintf(name, sizeof name, "const std::uint16_t kUtf16Page%02X[256]", page);
            emit(text, name, std::vector<u16>(inverse.begin() + page * 256, inverse.begin() + page * 256 + 256));
            std::snprintf(name, sizeof name, "kUtf16Page%02X", page);
        } else {
            std::snprintf(name, sizeof name, "nullptr");
        }
        pointers += (page % 8 == 0) ? "\n    " : " ";
        pointers += name;
        pointers += ",";
    }
    text += pointers + "\n};\n\n";

    std::vector<u16> full, voiced, semi;
    kanaTables(inverse, full, voiced, semi);
    emit(text, "const std::uint16_t kKanaFull[63]", full);
    emit(text, "const std::uint16_t kKanaVoiced[63]", voiced);
    emit(text, "const std::uint16_t kKanaSemiVoiced[63]", semi);

    std::vector<u16> rows;
    for (int row : {2, 6, 7, 9, 10, 11}) {
        auto cells = jis0212Row(euc, inverse, row);
        if (row == 2)
            cells[23 - 1] = 0x8160; // the tilde
        rows.insert(rows.end(), cells.begin(), cells.end());
    }
    emit(text, "const std::uint16_t kJis0212Symbols[6 * 94]", rows);
    std::vector<u16> kanji;
    for (int row = 16; row <= 77; ++row) {
        auto cells = jis0212Row(euc, inverse, row);
        if (row == 74)
            cells[14 - 1] = 0xFC5A;
        kanji.insert(kanji.end(), cells.begin(), cells.end());
    }
    emit(text, "const std::uint16_t kJis0212Kanji[62 * 94]", kanji);

    emit(text, "const std::uint16_t kPlane2Lead[10]", {0x81, 0x84, 0x82, 0x82, 0x83, 0x86, 0x87, 0x87, 0x88, 0xE7});

    std::vector<u16> codes;
    for (u16 c = 0x8790; c <= 0x879C; ++c)
        codes.push_back(c);
    emit(text, "const std::uint16_t kVendor87[13]", vendorCodes(cp932, inverse, codes));
    codes.clear();
    for (int lead = 0xED; lead <= 0xEE; ++lead)
        for (int trail = 0x40; trail <= 0xFC; ++trail)
            if (trail != 0x7F)
                codes.push_back(u16(lead << 8 | trail));
    emit(text, "const std::uint16_t kVendorED[376]", vendorCodes(cp932, inverse, codes));
    codes.clear();
    for (u16 c = 0xFA40; c <= 0xFA4B; ++c)
        codes.push_back(c);
    emit(text, "const std::uint16_t kVendorFA[12]", vendorCodes(cp932, inverse, codes));
    return text;
}

} // namespace tools
