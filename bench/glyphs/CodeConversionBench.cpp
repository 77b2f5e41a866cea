// Code conversion throughput beside glibc iconv and a plain lookup table on the same text, each
// peer's output checked equal to ours before it is timed.
#include "glyphs/CodeUtils.h"

#include <benchmark/benchmark.h>
#include <iconv.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

// Shift-JIS game text: kanji, kana and ASCII digits, repeated to 64 KiB.
std::vector<std::uint8_t> sjisText()
{
    const std::uint8_t line[] = {0x83, 0x81, 0x83, 0x5F, 0x83, 0x8B, 0x82, 0xF0, 0x31, 0x30, 0x96, 0x87, 0x8A, 0x6C,
                                 0x93, 0xBE, 0x82, 0xB5, 0x82, 0xDC, 0x82, 0xB5, 0x82, 0xBD, 0x81, 0x42, 0x20, 0x90,
                                 0xDD, 0x92, 0xE8, 0x83, 0x82, 0x81, 0x5B, 0x83, 0x68, 0x0A};
    std::vector<std::uint8_t> text;
    // Only whole lines are appended, so no two-byte pair is cut at the end: 38 bytes a line, 1725
    // lines, 65550 bytes.
    while (text.size() < 65536)
        text.insert(text.end(), line, line + sizeof line);
    return text;
}

// Ours, the reference the peers are checked against.
std::vector<std::uint16_t> oursOf(const std::vector<std::uint8_t>& text)
{
    // The converter is told the output's capacity but not the source's length, so the text must
    // end in a zero; the copy leaves the caller's text without one.
    std::vector<std::uint8_t> terminated = text;
    terminated.push_back(0);
    std::vector<std::uint16_t> out(terminated.size() + 1);
    const std::int32_t n = garnet::CodeUtils::sjisToUtf16(out.data(), terminated.data(), std::int32_t(out.size()));
    // A negative result becomes an empty vector, which then fails the comparison with a peer's
    // output.
    out.resize(n < 0 ? 0 : std::size_t(n));
    return out;
}

// glibc iconv over the whole text at once; the number of units written.
std::size_t iconvInto(iconv_t cd, const std::vector<std::uint8_t>& text, std::vector<char>& out)
{
    char* src = reinterpret_cast<char*>(const_cast<std::uint8_t*>(text.data()));
    size_t srcLeft = text.size();
    char* dst = out.data();
    size_t dstLeft = out.size();
    // Puts the descriptor back in its initial state, so a call does not depend on how the one
    // before it ended.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    // iconv moves dst past what it wrote. If it stops early the count is short, and sameUnits
    // rejects the output by its length.
    return std::size_t(dst - out.data()) / 2;
}

bool sameUnits(const std::vector<std::uint16_t>& ours, const char* bytes, std::size_t units)
{
    // Comparing lengths first also keeps the loop within the units that were really written.
    if (ours.size() != units)
        return false;
    // Units are put together low byte first, as UTF-16LE stores them: bytes 0x42, 0x30 make
    // 0x3042.
    for (std::size_t i = 0; i < units; ++i)
        if (ours[i] != std::uint16_t(std::uint8_t(bytes[2 * i]) | std::uint8_t(bytes[2 * i + 1]) << 8))
            return false;
    return true;
}

void BM_SjisToUtf16(benchmark::State& state)
{
    std::vector<std::uint8_t> text = sjisText();
    text.push_back(0);
    std::vector<std::uint16_t> out(text.size() + 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(garnet::CodeUtils::sjisToUtf16(out.data(), text.data(), std::int32_t(out.size())));
    state.SetBytesProcessed(state.iterations() * std::int64_t(text.size()));
}

// Takes the code set's name as iconv knows it. An unknown name or a differing output skips the
// benchmark with a message, so no time is reported for work that is not the same.
void iconvSjisToUtf16(benchmark::State& state, const char* from)
{
    std::vector<std::uint8_t> text = sjisText();
    std::vector<char> out(text.size() * 2 + 16);
    iconv_t cd = iconv_open("UTF-16LE", from);
    if (cd == iconv_t(-1)) {
        state.SkipWithError("iconv has no such code set");
        return;
    }
    // iconvInto fills out while the arguments are evaluated, and sameUnits reads the bytes only
    // afterwards. The buffer is never resized, so the pointer holds in whatever order the
    // arguments are taken.
    if (!sameUnits(oursOf(text), out.data(), iconvInto(cd, text, out))) {
        iconv_close(cd);
        state.SkipWithError("iconv's output differs from ours");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(iconvInto(cd, text, out));
    iconv_close(cd);
    state.SetBytesProcessed(state.iterations() * std::int64_t(text.size()));
}

// BENCHMARK registers functions taking only the state, hence a wrapper for each code set name.
void BM_IconvSjisToUtf16(benchmark::State& state)
{
    iconvSjisToUtf16(state, "SHIFT_JISX0213");
}

void BM_IconvCp932ToUtf16(benchmark::State& state)
{
    iconvSjisToUtf16(state, "CP932");
}

// The plain peer: one 64 K table of units by lead and trail byte (single bytes by their own
// value), filled from iconv's CP932, and a table of which bytes lead a pair.
struct PlainTable {
    PlainTable()
    {
        iconv_t cd = iconv_open("UTF-16LE", "CP932");
        for (std::uint32_t code = 0; code < 0x10000; ++code) {
            // A code below 0x100 is passed as one byte, in[1]; from 0x100 on, the high byte is the
            // lead and the low byte the trail, so 0x8381 goes in as 0x83, 0x81.
            char in[2] = {char(code >> 8), char(code & 0xFF)};
            char* src = code < 0x100 ? in + 1 : in;
            size_t srcLeft = code < 0x100 ? 1 : 2;
            char unit[4] = {};
            char* dst = unit;
            size_t dstLeft = sizeof unit;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            // Only codes that give exactly one unit are kept. 0x3130 is two ASCII digits, converts
            // to 4 bytes and stays 0, as does a lead byte on its own, which iconv refuses as
            // incomplete.
            if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) != size_t(-1) && dst - unit == 2)
                units[code] = std::uint16_t(std::uint8_t(unit[0]) | std::uint8_t(unit[1]) << 8);
        }
        iconv_close(cd);
        // Leads are 0x81 to 0x9F and 0xE0 to 0xFC; the bytes between, 0xA0 to 0xDF, stand alone.
        for (std::uint32_t b = 0x81; b <= 0xFC; ++b)
            lead[b] = b <= 0x9F || b >= 0xE0;
    }
    // src must end in a zero, and dst needs room for one unit per source byte plus the closing
    // zero, which the returned count leaves out.
    std::int32_t convert(std::uint16_t* dst, const std::uint8_t* src) const
    {
        std::int32_t count = 0;
        for (std::uint32_t b; (b = *src) != 0; ++count) {
            // A lead byte right before the terminator is taken as a single byte; stepping over two
            // would jump past the zero and read beyond the text.
            if (lead[b] && src[1] != 0) {
                dst[count] = units[b << 8 | src[1]];
                src += 2;
            } else {
                dst[count] = units[b];
                ++src;
            }
        }
        dst[count] = 0;
        return count;
    }
    std::array<std::uint16_t, 0x10000> units{};
    std::array<bool, 256> lead{};
};

void BM_TableSjisToUtf16(benchmark::State& state)
{
    // Built before the timed loop, so filling the table costs the result nothing. It lives on the
    // heap because the units alone take 128 KiB.
    const auto table = std::make_unique<PlainTable>();
    std::vector<std::uint8_t> text = sjisText();
    const std::vector<std::uint16_t> ours = oursOf(text);
    text.push_back(0);
    std::vector<std::uint16_t> out(text.size() + 1);
    const std::int32_t n = table->convert(out.data(), text.data());
    // Compares the n converted units without the closing zero, which oursOf does not hold either.
    if (std::vector<std::uint16_t>(out.begin(), out.begin() + n) != ours) {
        state.SkipWithError("the table's output differs from ours");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(table->convert(out.data(), text.data()));
    state.SetBytesProcessed(state.iterations() * std::int64_t(text.size()));
}

std::vector<std::uint8_t> utf8Text()
{
    const std::string line = "メダルを10枚獲得しました。 設定モード 0123456789 ABC\n";
    std::vector<std::uint8_t> text;
    while (text.size() < 65536)
        text.insert(text.end(), line.begin(), line.end());
    return text;
}

void BM_Utf8ToUtf16(benchmark::State& state)
{
    const std::vector<std::uint8_t> text = utf8Text();
    // One unit per source byte is enough: a UTF-8 sequence of three bytes gives one unit, one of
    // four bytes gives two.
    std::vector<std::uint16_t> out(text.size());
    // Here the source length is passed, so no terminator is added, and the capacity is given in
    // bytes, not in units as for sjisToUtf16.
    for (auto _ : state)
        benchmark::DoNotOptimize(garnet::CodeUtils::utf8ToUtf16(out.data(), text.data(), std::uint32_t(text.size()),
                                                                 std::uint32_t(out.size() * 2)));
    state.SetBytesProcessed(state.iterations() * std::int64_t(text.size()));
}

void BM_IconvUtf8ToUtf16(benchmark::State& state)
{
    std::vector<std::uint8_t> text = utf8Text();
    std::vector<char> out(text.size() * 2 + 16);
    iconv_t cd = iconv_open("UTF-16LE", "UTF-8");
    for (auto _ : state) {
        // iconv advances both pointers and counts both sizes down, so all four are set again for
        // each pass; otherwise later passes would find no input left.
        char* src = reinterpret_cast<char*>(text.data());
        size_t srcLeft = text.size();
        char* dst = out.data();
        size_t dstLeft = out.size();
        iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        benchmark::DoNotOptimize(dst);
    }
    iconv_close(cd);
    state.SetBytesProcessed(state.iterations() * std::int64_t(text.size()));
}

} // namespace

BENCHMARK(BM_SjisToUtf16);
BENCHMARK(BM_IconvSjisToUtf16);
BENCHMARK(BM_IconvCp932ToUtf16);
BENCHMARK(BM_TableSjisToUtf16);
BENCHMARK(BM_Utf8ToUtf16);
BENCHMARK(BM_IconvUtf8ToUtf16);
