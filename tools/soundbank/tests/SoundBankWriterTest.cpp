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
