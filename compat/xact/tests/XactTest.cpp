// Tests of the sound engine stand-in: cue states on a driven clock, releases, notifications, mixing, streaming.
#include "xact/Backend.h"
#include "xact/BankFormat.h"
#include "xact/Xact.h"

#include "SoundBankWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using soundbank::Bytes;

// The notification callback is a bare function pointer without a parameter of its own, so what it
// records has to live in a global.
std::vector<XactNotification> g_seen; // what the callback was told, in order

// Runs inside DoWork with the engine's lock held, so it only copies the notification and calls
// nothing on the engine.
void remember(const XactNotification* n) { g_seen.push_back(*n); }

// Starts from 0, which is none of the state bits, so a failed GetState can't pass for a real
// state.
DWORD stateOf(IXACT3Voice* v)
{
    DWORD s = 0;
    EXPECT_EQ(v->GetState(&s), S_OK);
    return s;
}

// With equal neighbours, interpolation changes nothing, so the output shows just gain, matrix and
// release: 1000 stays 1000 at any position inside the wave.
soundbank::Wave constant(std::uint32_t frames, std::int16_t value)
{
    soundbank::Wave w;
    w.samples.assign(frames, value);
    return w;
}

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The global outlives each fixture, so notifications of an earlier test would otherwise be
        // counted here.
        g_seen.clear();
        xact::setClock(&clock_);
        // Renderer::start asks for the current output once and keeps it, so the recorder has to be
        // set before Initialize.
        xact::setOutput(&output_);
        ASSERT_EQ(XACT3CreateEngine(0, &engine_), S_OK);
        // The look-ahead stays 0, so no silence is written first and recorded frame 0 is the first
        // mixed frame.
        XactRuntimeParameters p;
        p.notificationCallback = remember;
        ASSERT_EQ(engine_->Initialize(&p), S_OK);
        // Wave 0: 100 ms of 1000; wave 1: 1 s of 1000; wave 2: 10 ms, looped by its cue.
        waveBank_ = soundbank::writeWaveBank("BANK", {constant(4800, 1000), constant(48000, 1000), constant(480, 1000)});
        // With flags 0 the engine does not take over the buffer; the bytes are fixture members so
        // that they last until the engine is released.
        ASSERT_EQ(engine_->CreateInMemoryWaveBank(waveBank_.data(), DWORD(waveBank_.size()), 0, 0, &waves_), S_OK);
        // After the name come the index into the bank list, the wave, the loop count, the release
        // in ms and the volume. LONG is thus wave 1 with a 100 ms release, LOOP wave 2 with loop
        // count 255 at half volume.
        soundBank_ = soundbank::writeSoundBank({"BANK"}, {{"SHORT", 0, 0, 0, 0, 1.0f},
                                                          {"LONG", 0, 1, 0, 100, 1.0f},
                                                          {"LOOP", 0, 2, 255, 0, 0.5f}});
        ASSERT_EQ(engine_->CreateSoundBank(soundBank_.data(), DWORD(soundBank_.size()), 0, 0, &sounds_), S_OK);
    }

    void TearDown() override
    {
        // Stopping the renderer closes the output it holds, so the engine goes first, while the
        // clock and recorder still exist.
        engine_->Release();
        xact::setClock(nullptr);
        xact::setOutput(nullptr);
    }

    // The name must be one of the fixture's three cues, as the result is used without a null
    // check. Play alone mixes nothing: sound appears in the recorder with the next step.
    IXACT3Cue* play(const char* name)
    {
        IXACT3Cue* cue = nullptr;
        EXPECT_EQ(sounds_->Prepare(sounds_->GetCueIndex(name), 0, 0, &cue), S_OK);
        EXPECT_EQ(cue->Play(), S_OK);
        return cue;
    }

    // One ms is 48 frames at the 48000 Hz mix rate. A step of 0 mixes nothing but still runs
    // DoWork, which is enough to deliver notifications or prepare streams. Above 1000 ms the
    // renderer skips the excess and records just the last second.
    void step(std::uint64_t ms)
    {
        clock_.advanceMs(ms);
        ASSERT_EQ(engine_->DoWork(), S_OK);
    }

    xact::ManualClock clock_;
    // Two channels make the renderer fold its six into two; with centre and rears silent, the
    // fronts come through unchanged.
    xact::RecordingOutput output_{2};
    IXACT3Engine* engine_ = nullptr;
    Bytes waveBank_, soundBank_;
    IXACT3WaveBank* waves_ = nullptr;
    IXACT3SoundBank* sounds_ = nullptr;
};

TEST_F(EngineTest, CueIndexAndCount)
{
    XACTINDEX count = 0;
    EXPECT_EQ(sounds_->GetNumCues(&count), S_OK);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(sounds_->GetCueIndex("LONG"), 1);
    // Names are matched case-sensitively.
    EXPECT_EQ(sounds_->GetCueIndex("long"), XACTINDEX_INVALID);
    EXPECT_EQ(sounds_->GetCueIndex(nullptr), XACTINDEX_INVALID);
    IXACT3Cue* cue = nullptr;
    // Valid indices are 0 to 2, so 3 is the first one refused.
    EXPECT_EQ(sounds_->Prepare(3, 0, 0, &cue), E_INVALIDARG);
    EXPECT_EQ(cue, nullptr);
}

TEST_F(EngineTest, CueEndsWithItsWaveOnTheEngineClock)
{
    IXACT3Cue* cue = nullptr;
    ASSERT_EQ(sounds_->Prepare(0, 0, 0, &cue), S_OK);
    EXPECT_EQ(stateOf(cue), XACT_STATE_PREPARED);
    ASSERT_EQ(cue->Play(), S_OK);
    EXPECT_EQ(cue->Play(), XACTENGINE_E_INVALIDUSAGE);
    // 99 ms is 4752 of the wave's 4800 frames, so it still plays; the next 2 ms reach frame 4848
    // and pass its end.
    step(99);
    EXPECT_EQ(stateOf(cue), XACT_STATE_PLAYING);
    step(2);
    EXPECT_EQ(stateOf(cue), XACT_STATE_STOPPED);
    EXPECT_EQ(cue->Play(), XACTENGINE_E_INVALIDUSAGE); // a stopped cue does not start again
}

TEST_F(EngineTest, NormalStopTakesTheAuthoredRelease)
{
    IXACT3Cue* cue = play("LONG"); // 100 ms release
    step(200);
    ASSERT_EQ(cue->Stop(XACT_FLAG_STOP_RELEASE), S_OK);
    EXPECT_EQ(stateOf(cue), XACT_STATE_STOPPING);
    step(60);
    EXPECT_EQ(stateOf(cue), XACT_STATE_STOPPING);
    ASSERT_EQ(cue->Stop(XACT_FLAG_STOP_RELEASE), S_OK); // a second stop does not restart the release
    // The release is 4800 frames, of which 60 ms used 2880. The remaining 1920 fit into these 41
    // ms (1968 frames); a restarted release would still be running here.
    step(41);
    EXPECT_EQ(stateOf(cue), XACT_STATE_STOPPED);

    IXACT3Cue* other = play("LONG");
    // Stopping at once shows in the state without a work step, although this cue has a release.
    ASSERT_EQ(other->Stop(XACT_FLAG_STOP_IMMEDIATE), S_OK);
    EXPECT_EQ(stateOf(other), XACT_STATE_STOPPED);
}

TEST_F(EngineTest, PauseHoldsThePosition)
{
    IXACT3Cue* cue = play("SHORT");
    step(50);
    ASSERT_EQ(cue->Pause(TRUE), S_OK);
    EXPECT_EQ(stateOf(cue), XACT_STATE_PLAYING | XACT_STATE_PAUSED);
    // A paused voice returns from render before moving its position, while the timeline runs on.
    // These 24000 frames would otherwise end the 4800-frame wave five times over; afterwards 50 +
    // 49 ms still leave it 48 frames short of its end.
    step(500);
    ASSERT_EQ(cue->Pause(FALSE), S_OK);
    step(49);
    EXPECT_EQ(stateOf(cue), XACT_STATE_PLAYING);
    step(2);
    EXPECT_EQ(stateOf(cue), XACT_STATE_STOPPED);
}

TEST_F(EngineTest, LoopingCuePlaysUntilStopped)
{
    IXACT3Cue* cue = play("LOOP");
    // 48000 frames are 100 passes of the 480-frame wave, and also the most that one step mixes
    // without skipping.
    step(1000);
    EXPECT_EQ(stateOf(cue), XACT_STATE_PLAYING);
    // This cue's release is 0 ms, so there is no fade to wait for and a single ms is enough.
    cue->Stop(XACT_FLAG_STOP_RELEASE);
    step(1);
    EXPECT_EQ(stateOf(cue), XACT_STATE_STOPPED);
}

TEST_F(EngineTest, DestroyIsConfirmedByTheNextWorkStep)
{
    IXACT3Cue* cue = play("LONG");
    int context = 0;
    XactNotificationDescription d;
    d.type = XACTNOTIFICATIONTYPE_CUEDESTROYED;
    d.cue = cue;
    d.context = &context;
    ASSERT_EQ(engine_->RegisterNotification(&d), S_OK);
    ASSERT_EQ(cue->Destroy(), S_OK);
    // Destroy doesn't call back by itself; delivery waits for DoWork, even one that doesn't move
    // the clock.
    EXPECT_TRUE(g_seen.empty());
    step(0);
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0].type, XACTNOTIFICATIONTYPE_CUEDESTROYED);
    // The cue is gone by now: the pointer may be compared as an identity but not used.
    EXPECT_EQ(g_seen[0].cue, cue);
    EXPECT_EQ(g_seen[0].context, &context);
    // The registration went with the cue; taking it back still succeeds.
    EXPECT_EQ(engine_->UnRegisterNotification(&d), S_OK);
    step(10);
    EXPECT_EQ(g_seen.size(), 1u);
}

TEST_F(EngineTest, DestroyingTheSoundBankDestroysItsCues)
{
    IXACT3Cue* cue = play("LONG");
    XactNotificationDescription d;
    d.type = XACTNOTIFICATIONTYPE_CUEDESTROYED;
    d.cue = cue;
    engine_->RegisterNotification(&d);
    // The cue is not destroyed separately, so the one notification must come from the bank taking
    // its cues along. Nothing may use sounds_ after this; TearDown only touches the engine.
    ASSERT_EQ(sounds_->Destroy(), S_OK);
    step(0);
    EXPECT_EQ(g_seen.size(), 1u);
}

TEST_F(EngineTest, DestroyingTheWaveBankStopsItsCuesAndRefusesNewOnes)
{
    IXACT3Cue* cue = play("LONG");
    ASSERT_EQ(waves_->Destroy(), S_OK);
    // STOPPED rather than STOPPING, and without a work step: with its wave data gone the cue skips
    // its 100 ms release.
    EXPECT_EQ(stateOf(cue), XACT_STATE_STOPPED);
    IXACT3Cue* none = nullptr;
    // The sound bank itself is still valid; index 1 is refused because the wave bank it refers to
    // is no longer loaded.
    EXPECT_EQ(sounds_->Prepare(1, 0, 0, &none), XACTENGINE_E_WAVEBANKNOTPREPARED);
}

TEST_F(EngineTest, MixesThroughTheMatrixAndFadesTheRelease)
{
    IXACT3Cue* cue = play("LONG");
    const float m[2] = {0.5f, 0.25f}; // one source to front left and right
    // Set after Play but before the first step, so it already applies to frame 0: 1000 x 0.5 = 500
    // on the left, 1000 x 0.25 = 250 on the right.
    ASSERT_EQ(cue->SetMatrixCoefficients(1, 2, m), S_OK);
    step(10);
    ASSERT_EQ(output_.frames(), 480u);
    EXPECT_EQ(output_.sample(0, 0), 500);
    EXPECT_EQ(output_.sample(479, 1), 250);
    // Emptied so that frame 0 below is the first frame of the release.
    output_.clear();
    cue->Stop(XACT_FLAG_STOP_RELEASE);
    step(50); // half of the 100 ms release
    ASSERT_EQ(output_.frames(), 2400u);
    // The envelope is the frames left over the whole release, taken before counting down: frame 0
    // has 4800/4800 and keeps 500, frame 1200 has 3600/4800 for 375, and frame 2399 has 2401/4800
    // for about 250.
    EXPECT_EQ(output_.sample(0, 0), 500);
    EXPECT_NEAR(output_.sample(2399, 0), 250, 2);
    EXPECT_GT(output_.sample(1200, 0), output_.sample(2399, 0));
}

TEST_F(EngineTest, WavesHaveVolumeAndPitch)
{
    IXACT3Wave* wave = nullptr;
    ASSERT_EQ(waves_->Prepare(0, 0, 0, 0, &wave), S_OK);
    ASSERT_EQ(wave->SetVolume(0.5f), S_OK);
    // One cent beyond the allowed range of -1200 to 1200.
    EXPECT_EQ(wave->SetPitch(1201), E_INVALIDARG);
    ASSERT_EQ(wave->SetPitch(1200), S_OK); // an octave up: the 100 ms wave lasts 50 ms
    ASSERT_EQ(wave->Play(), S_OK);
    step(10);
    EXPECT_EQ(output_.sample(0, 0), 500);
    EXPECT_EQ(output_.sample(0, 1), 500); // mono without a matrix goes to both fronts
    // At double speed the 4800 frames are used up in 2400 mixed ones; 10 + 41 ms make 2448.
    step(41);
    EXPECT_EQ(stateOf(wave), XACT_STATE_STOPPED);
}

TEST_F(EngineTest, ResamplesByLinearInterpolation)
{
    soundbank::Wave ramp;
    ramp.sampleRate = 24000; // half the mix rate: every other output frame lies between two samples
    for (int i = 0; i < 100; ++i)
        ramp.samples.push_back(std::int16_t(i * 100));
    Bytes bank = soundbank::writeWaveBank("RAMP", {ramp});
    IXACT3WaveBank* wb = nullptr;
    ASSERT_EQ(engine_->CreateInMemoryWaveBank(bank.data(), DWORD(bank.size()), 0, 0, &wb), S_OK);
    IXACT3Wave* wave = nullptr;
    wb->Prepare(0, 0, 0, 0, &wave);
    wave->Play();
    step(10);
    ASSERT_EQ(output_.frames(), 480u);
    // Each output frame moves 0.5 wave frames, so frame j reads position j / 2: j = 3 lies between
    // 100 and 200 and gives 150. The last wave frame is 99, and the 198 frames before it are the
    // ones Voice::mixRun mixes without boundary checks.
    for (std::size_t j = 0; j < 198; ++j)
        ASSERT_EQ(output_.sample(j, 0), std::int16_t(j * 50)) << j;
    // Positions 99 and 99.5 go through the checked path in render, which repeats the last sample
    // instead of reading frame 100. Position 100 ends the voice, and the rest of the step stays
    // silent.
    EXPECT_EQ(output_.sample(198, 0), 9900); // the last sample has no successor
    EXPECT_EQ(output_.sample(199, 0), 9900);
    EXPECT_EQ(output_.sample(200, 0), 0);
    EXPECT_EQ(stateOf(wave), XACT_STATE_STOPPED);
}

TEST_F(EngineTest, TwoCuesAddUpAndClip)
{
    soundbank::Wave loud = constant(48000, 30000);
    Bytes bank = soundbank::writeWaveBank("LOUD", {loud});
    IXACT3WaveBank* wb = nullptr;
    ASSERT_EQ(engine_->CreateInMemoryWaveBank(bank.data(), DWORD(bank.size()), 0, 0, &wb), S_OK);
    IXACT3Wave* a = nullptr;
    IXACT3Wave* b = nullptr;
    wb->Prepare(0, 0, 0, 0, &a);
    wb->Prepare(0, 0, 0, 0, &b);
    a->Play();
    b->Play();
    // The voices add up in floating point to 60000; only the conversion to 16 bits clamps, so the
    // sum neither wraps nor distorts earlier.
    step(1);
    EXPECT_EQ(output_.sample(0, 0), 32767);
}

TEST_F(EngineTest, RefusesMalformedBanks)
{
    // Each case overwrites a single byte of a bank that SetUp has already loaded successfully, so
    // a refusal is due to that byte.
    struct Case {
        const char* what;
        std::size_t at;
        std::uint8_t value;
    };
    // The last offset skips the 16-byte header, one 64-byte bank name and the 32-byte cue name.
    // Index 1 is out of range as the bank lists just one wave bank.
    const Case soundCases[] = {{"signature", 0, 'X'}, {"version", 4, 2}, {"wave bank count", 6, 0},
                               {"cue count beyond the file", 8, 200}, {"wave bank index", 16 + 64 + 32, 1}};
    for (const Case& c : soundCases) {
        Bytes bad = soundBank_;
        bad[c.at] = c.value;
        // A non-null start value shows that a refused creation resets the caller's pointer.
        IXACT3SoundBank* bank = reinterpret_cast<IXACT3SoundBank*>(1);
        EXPECT_EQ(engine_->CreateSoundBank(bad.data(), DWORD(bad.size()), 0, 0, &bank), XACTENGINE_E_INVALIDDATA)
            << c.what;
        EXPECT_EQ(bank, nullptr);
    }
    Bytes unterminated = soundBank_;
    // Fills the whole 32-byte name of the first cue, leaving no room for a terminating zero.
    std::fill(unterminated.begin() + 16 + 64, unterminated.begin() + 16 + 64 + 32, 'A');
    IXACT3SoundBank* refused = nullptr;
    EXPECT_EQ(engine_->CreateSoundBank(unterminated.data(), DWORD(unterminated.size()), 0, 0, &refused),
              XACTENGINE_E_INVALIDDATA);
    const Case waveCases[] = {{"signature", 0, 'X'},        {"header version 44", 8, 44},
                              {"entry count", 52 + 4, 9},   {"channels", 148 + 2, 7},
                              {"data beyond its region", 148 + 15, 0x10}};
    for (const Case& c : waveCases) {
        Bytes bad = waveBank_;
        bad[c.at] = c.value;
        IXACT3WaveBank* bank = nullptr;
        EXPECT_EQ(engine_->CreateInMemoryWaveBank(bad.data(), DWORD(bad.size()), 0, 0, &bank), XACTENGINE_E_INVALIDDATA)
            << c.what;
    }
    // 100 bytes stop short of the wave entries, which begin at 148.
    Bytes shortBank(waveBank_.begin(), waveBank_.begin() + 100);
    IXACT3WaveBank* bank = nullptr;
    EXPECT_EQ(engine_->CreateInMemoryWaveBank(shortBank.data(), 100, 0, 0, &bank), XACTENGINE_E_INVALIDDATA);
}

// Every byte of both banks set to 0xFF in turn: each bank is refused or plays within its bytes.
TEST_F(EngineTest, CorruptedBanksNeverReadOutsideThemselves)
{
    Bytes waves = soundbank::writeWaveBank("W", {constant(64, 100), constant(32, 200)});
    Bytes sounds = soundbank::writeSoundBank({"W"}, {{"A", 0, 0, 3, 5, 1.0f}, {"B", 0, 1, 255, 0, 0.5f}});
    for (int which = 0; which < 2; ++which) {
        const Bytes& original = which == 0 ? waves : sounds;
        for (std::size_t at = 0; at < original.size(); ++at) {
            Bytes w = waves, s = sounds;
            (which == 0 ? w : s)[at] = 0xFF;
            IXACT3WaveBank* wb = nullptr;
            IXACT3SoundBank* sb = nullptr;
            // Neither result is checked, since refusing and accepting are both allowed; a pointer
            // left null marks a refused bank below.
            engine_->CreateInMemoryWaveBank(w.data(), DWORD(w.size()), 0, 0, &wb);
            engine_->CreateSoundBank(s.data(), DWORD(s.size()), 0, 0, &sb);
            XACTINDEX count = 0;
            if (sb && SUCCEEDED(sb->GetNumCues(&count))) {
                for (XACTINDEX i = 0; i < count; ++i) {
                    IXACT3Cue* cue = nullptr;
                    if (SUCCEEDED(sb->Prepare(i, 0, 0, &cue)))
                        cue->Play();
                }
            }
            // 5 ms are 240 frames, well past the ends of the 64 and 32 frame waves, so end and
            // loop handling run on the altered values too.
            step(5);
            // The same engine serves every round while w and s end with this one, so both banks
            // must be gone before then.
            if (sb)
                sb->Destroy();
            if (wb)
                wb->Destroy();
            step(0);
        }
    }
}

TEST_F(EngineTest, StreamingBankAndItsCuesPrepareInTheWorkStep)
{
    char path[] = "/tmp/xact_stream_XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    Bytes file = soundbank::writeWaveBank("STREAM", {constant(4800, 2000)}, true);
    ASSERT_EQ(write(fd, file.data(), file.size()), ssize_t(file.size()));
    XactStreamingParameters p;
    p.file = fd;
    // Packets of one 2048-byte sector, so the 9600 bytes of samples need several reads.
    p.packetSize = 1;
    IXACT3WaveBank* bank = nullptr;
    ASSERT_EQ(engine_->CreateStreamingWaveBank(&p, &bank), S_OK);
    DWORD state = 0;
    bank->GetState(&state);
    EXPECT_EQ(state, XACT_STATE_PREPARING);
    XactNotificationDescription d;
    d.type = XACTNOTIFICATIONTYPE_WAVEBANKPREPARED;
    d.waveBank = bank;
    // Creation has read nothing yet, so registering before the first work step is early enough to
    // be told.
    engine_->RegisterNotification(&d);
    step(0);
    bank->GetState(&state);
    EXPECT_EQ(state, XACT_STATE_PREPARED);
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0].waveBank, bank);

    IXACT3Wave* wave = nullptr;
    ASSERT_EQ(bank->Prepare(0, 0, 0, 0, &wave), S_OK);
    EXPECT_EQ(stateOf(wave), XACT_STATE_PREPARING);
    // Play is accepted while the wave is still preparing; the next work step makes it ready and
    // starts it.
    wave->Play();
    step(0);
    EXPECT_EQ(stateOf(wave), XACT_STATE_PLAYING);
    step(5);
    // The earlier steps of 0 ms wrote no frames, so frame 0 is already the wave's first sample.
    EXPECT_EQ(output_.sample(0, 0), 2000);
    // A streaming bank reads from the caller's descriptor, which therefore has to stay open until
    // the bank is destroyed.
    bank->Destroy();
    close(fd);
    unlink(path);

    IXACT3WaveBank* broken = nullptr;
    // Reads from here end at once. Creation still succeeds as it doesn't read, and the failure
    // shows in the state after the work step.
    int empty = open("/dev/null", O_RDONLY);
    p.file = empty;
    ASSERT_EQ(engine_->CreateStreamingWaveBank(&p, &broken), S_OK);
    step(0);
    broken->GetState(&state);
    EXPECT_EQ(state, XACT_STATE_PREPAREFAILED);
    close(empty);
}

TEST(Engine, InitializeChecksItsSettings)
{
    IXACT3Engine* engine = nullptr;
    ASSERT_EQ(XACT3CreateEngine(XACT_FLAG_ENGINE_CREATE_DEBUGMODE, &engine), S_OK);
    xact::RecordingOutput output(2);
    xact::setOutput(&output);
    // A volume of 3.0 is outside what the settings accept. The failed Initialize must leave the
    // engine uninitialised, so that the second attempt below can succeed.
    Bytes bad = soundbank::writeGlobalSettings(48000, 3.0f);
    XactRuntimeParameters p;
    p.globalSettingsBuffer = bad.data();
    p.globalSettingsBufferSize = DWORD(bad.size());
    EXPECT_EQ(engine->Initialize(&p), XACTENGINE_E_INVALIDDATA);
    EXPECT_EQ(engine->DoWork(), XACTENGINE_E_NOTINITIALIZED);
    Bytes good = soundbank::writeGlobalSettings(22050, 1.0f);
    p.globalSettingsBuffer = good.data();
    p.globalSettingsBufferSize = DWORD(good.size());
    ASSERT_EQ(engine->Initialize(&p), S_OK);
    // The mix rate comes from the global settings, not from the default.
    EXPECT_EQ(output.format().rate, 22050);
    EXPECT_EQ(engine->Initialize(&p), XACTENGINE_E_ALREADYINITIALIZED);
    EXPECT_EQ(engine->ShutDown(), S_OK);
    EXPECT_FALSE(output.isOpen());
    EXPECT_EQ(engine->ShutDown(), XACTENGINE_E_NOTINITIALIZED);
    engine->Release();
    xact::setOutput(nullptr);
}

// SDL's dummy driver, then no audio driver at all: the engine runs either way.
TEST(Engine, RunsOnSdlWithOrWithoutADevice)
{
    for (const char* driver : {"dummy", "no-such-driver"}) {
        // SDL picks its driver when the audio subsystem starts. Releasing the renderer at the end
        // of each round shuts that down again, so the next name takes effect.
        setenv("SDL_AUDIODRIVER", driver, 1);
        IXAudio2* xaudio = nullptr;
        ASSERT_EQ(XAudio2Create(&xaudio, 0, XAUDIO2_ANY_PROCESSOR), S_OK);
        IXACT3Engine* engine = nullptr;
        XACT3CreateEngine(0, &engine);
        XactRuntimeParameters p;
        p.lookAheadTime = 250;
        // The test supplies the renderer to be able to read its counters, and so releases it
        // itself, after the engine that uses it.
        p.xaudio2 = xaudio;
        ASSERT_EQ(engine->Initialize(&p), S_OK) << driver;
        Bytes waves = soundbank::writeWaveBank("B", {constant(480, 100)});
        IXACT3WaveBank* bank = nullptr;
        ASSERT_EQ(engine->CreateInMemoryWaveBank(waves.data(), DWORD(waves.size()), 0, 0, &bank), S_OK);
        IXACT3Wave* wave = nullptr;
        bank->Prepare(0, 0, 0, 255, &wave); // looped: the real clock may pass its 10 ms before the step
        wave->Play();
        EXPECT_EQ(engine->DoWork(), S_OK);
        XAudio2PerformanceData data;
        xaudio->GetPerformanceData(&data);
        // Counts the renderer's voice list, which is kept and mixed even when no output could be
        // opened.
        EXPECT_EQ(data.ActiveVoiceCount, 1u);
        engine->ShutDown();
        engine->Release();
        xaudio->Release();
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

} // namespace
