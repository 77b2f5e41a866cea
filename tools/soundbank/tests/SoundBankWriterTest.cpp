// The bank writers against byte tables written out by hand from the documented layouts.
#include "SoundBankWriter.h"

#include "xact/BankFormat.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

using soundbank::Bytes;

// Pieces of an expected file: literal bytes and runs of zeros.
struct Expect {
    Bytes bytes;
    Expect& operator()(std::initializer_list<int> literal)
    {
        for (int b : literal)
            bytes.push_back(std::uint8_t(b));
        return *this;
    }
    Expect& text(const char* s)
    {
        while (*s)
            bytes.push_back(std::uint8_t(*s++));
        return *this;
    }
    Expect& zeros(std::size_t n)
    {
        bytes.insert(bytes.end(), n, 0);
        return *this;
    }
};

TEST(SoundBankWriter, GlobalSettingsBytes)
{
    Expect e;
    e.text("GSTG")({0x01, 0x00, 0x00, 0x00})({0x44, 0xAC, 0x00, 0x00})({0x00, 0x00, 0x80, 0x3F});
    EXPECT_EQ(soundbank::writeGlobalSettings(44100, 1.0f), e.bytes);
}

TEST(SoundBankWriter, InMemoryWaveBankBytes)
{
    soundbank::Wave w;
    w.samples = {0x1234, -2};
    Expect e;
    e.text("WBND")({1, 0, 0, 0})({1, 0, 0, 0});
    e({52, 0, 0, 0})({96, 0, 0, 0});   // region 0: bank data
    e({148, 0, 0, 0})({24, 0, 0, 0});  // region 1: one entry
    e.zeros(16);                       // regions 2 and 3
    e({172, 0, 0, 0})({4, 0, 0, 0});   // region 4: wave data
    e.zeros(4)({1, 0, 0, 0}).text("AB").zeros(62);
    e({24, 0, 0, 0}).zeros(4)({4, 0, 0, 0}).zeros(4)({8, 7, 6, 5, 4, 3, 2, 1});
    e({1, 0})({1, 0})({0x80, 0xBB, 0, 0}).zeros(4)({4, 0, 0, 0}).zeros(8);
    e({0x34, 0x12, 0xFE, 0xFF});
    EXPECT_EQ(soundbank::writeWaveBank("AB", {w}, false, 0x0102030405060708ull), e.bytes);
}

TEST(SoundBankWriter, StreamingWaveBankAlignsItsWaves)
{
    soundbank::Wave a, b;
    a.samples = {1};
    b.samples = {2, 3};
    Bytes bank = soundbank::writeWaveBank("S", {a, b}, true);
    // Wave data region at 2048; the second wave at 2048 bytes into it.
    ASSERT_EQ(bank.size(), 2048u + 2048u + 4u);
    EXPECT_EQ(xact::format::get32(&bank[44]), 2048u);
    EXPECT_EQ(xact::format::get32(&bank[48]), 2052u);
    EXPECT_EQ(xact::format::get32(&bank[52]), 1u);                 // streaming flag
    EXPECT_EQ(xact::format::get32(&bank[52 + 80]), 2048u);         // alignment
    EXPECT_EQ(xact::format::get32(&bank[148 + 24 + 8]), 2048u);    // second entry's data offset
    EXPECT_EQ(bank[4096], 2);
    EXPECT_EQ(bank[4098], 3);
}

TEST(SoundBankWriter, SoundBankBytes)
{
    Expect e;
    e.text("SDBK")({1, 0})({1, 0})({1, 0}).zeros(2)({128, 0, 0, 0});
    e.text("AB").zeros(62);
    e.text("HI").zeros(30)({0, 0})({5, 0})({255, 0})({0, 0})({0x2C, 0x01, 0, 0})({0, 0, 0, 0x3F});
    EXPECT_EQ(soundbank::writeSoundBank({"AB"}, {{"HI", 0, 5, 255, 300, 0.5f}}), e.bytes);
}

TEST(SoundBankWriter, TheReadersTakeWhatTheWriterWrites)
{
    Bytes waves = soundbank::writeWaveBank("AB", {soundbank::tone(10, 100)});
    xact::format::WaveBankLayout layout;
    ASSERT_TRUE(xact::format::readWaveBankLayout(waves.data(), waves.size(), waves.size(), layout));
    EXPECT_EQ(layout.name, "AB");
    ASSERT_EQ(layout.entries.size(), 1u);
    EXPECT_EQ(layout.entries[0].frames(), 10u);
    Bytes cues = soundbank::writeSoundBank({"AB"}, {{"HI", 0, 0, 0, 0, 1.0f}});
    xact::format::SoundBankLayout bank;
    ASSERT_TRUE(xact::format::readSoundBank(cues.data(), cues.size(), bank));
    EXPECT_EQ(bank.cues[0].name, "HI");
}

} // namespace

// Spoken cue names arrive as WAVE files from a pipe: the reader takes the header's sizes where they can be
// trusted and the bytes to the end where the writer could not fill them in.
TEST(WavReader, FilesFromDiskAndFromAPipe)
{
    auto wav = [](std::uint32_t dataSize, std::uint16_t format, std::uint16_t bits, std::initializer_list<int> extra) {
        Bytes b;
        auto put = [&](std::uint64_t v, int n) {
            for (int i = 0; i < n; ++i)
                b.push_back(std::uint8_t(v >> (8 * i)));
        };
        b.insert(b.end(), {'R', 'I', 'F', 'F'});
        put(0x7FFFFFFF, 4);
        b.insert(b.end(), {'W', 'A', 'V', 'E', 'L', 'I', 'S', 'T'});
        put(3, 4);
        b.insert(b.end(), {1, 2, 3, 0}); // an odd chunk and its pad byte
        b.insert(b.end(), {'f', 'm', 't', ' '});
        put(16, 4), put(format, 2), put(1, 2), put(22050, 4), put(44100, 4), put(2, 2), put(bits, 2);
        b.insert(b.end(), {'d', 'a', 't', 'a'});
        put(dataSize, 4);
        for (int v : extra)
            put(std::uint16_t(v), 2);
        return b;
    };
    struct Case {
        const char* what;
        Bytes file;
        bool ok;
        std::vector<std::int16_t> samples;
    };
    const Case cases[] = {
        {"sized data", wav(4, 1, 16, {5, -6, 7}), true, {5, -6}},
        {"size left open by a pipe", wav(0x7FFFF000, 1, 16, {5, -6, 7}), true, {5, -6, 7}},
        {"not PCM", wav(4, 3, 16, {5, -6}), false, {}},
        {"8-bit samples", wav(4, 1, 8, {5, -6}), false, {}},
        {"no RIFF header", Bytes{'R', 'I', 'F'}, false, {}},
    };
    for (const Case& c : cases) {
        soundbank::Wave w;
        EXPECT_EQ(soundbank::parseWav(c.file, w), c.ok) << c.what;
        if (c.ok) {
            EXPECT_EQ(w.samples, c.samples) << c.what;
            EXPECT_EQ(w.sampleRate, 22050u) << c.what;
            EXPECT_EQ(w.channels, 1u) << c.what;
        }
    }
}
