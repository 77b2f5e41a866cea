// Code conversion throughput beside glibc iconv on the same text.
#include "glyphs/CodeUtils.h"

#include <benchmark/benchmark.h>
#include <iconv.h>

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
    while (text.size() < 65536)
        text.insert(text.end(), line, line + sizeof line);
    return text;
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

void BM_IconvSjisToUtf16(benchmark::State& state)
{
    std::vector<std::uint8_t> text = sjisText();
    std::vector<char> out(text.size() * 2 + 16);
    iconv_t cd = iconv_open("UTF-16LE", "SHIFT_JISX0213");
    for (auto _ : state) {
        char* src = reinterpret_cast<char*>(text.data());
        size_t srcLeft = text.size();
        char* dst = out.data();
        size_t dstLeft = out.size();
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        benchmark::DoNotOptimize(dst);
    }
    iconv_close(cd);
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
    std::vector<std::uint16_t> out(text.size());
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
BENCHMARK(BM_Utf8ToUtf16);
BENCHMARK(BM_IconvUtf8ToUtf16);
