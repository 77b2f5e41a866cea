// Tests of the sound wrapper's tables: bank limits and release, cue ids, states, volumes, delays, time-outs.
#include "AllocationCounter.h"
#include "SoundFixture.h"

#include "media/XaBank.h"
#include "media/XaCue.h"
#include "media/XaEngine.h"
#include "media/XaQuickPlayer.h"

#include "win32/Debug.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using soundtest::kLong;
using soundtest::kLoop;
using soundtest::kShort;
using soundtest::SoundTest;

// Drives the sound wrapper through its public calls and checks the table entries, states and
// printed lines they leave behind. Most tests begin with start(), which brings the engine up with
// debug output on and loads one wave bank and one sound bank, so live counts begin at one. Time
// moves when step() advances the fixture's clock and then runs CXaUpdate(), so delays, ends and
// time-outs fall on exact milliseconds. Debugger lines collect in g_lines and error reports in
// g_reports, and both are compared as whole texts.
std::vector<std::string> g_lines;
// Copies the text into g_lines, so a test can search it after the call that printed it has
// returned.
void keepLine(const char* text) { g_lines.emplace_back(text); }

// Keeps the two banks that start() loads. Tests of the initialisation or of a bare matrix do not
// call start() and leave both pointers null.
class XaBankTest : public SoundTest {
protected:
    // Takes the parameters by value, so forcing debug output on does not change the caller's copy.
    // It returns void because the ASSERT_ macros leave a function through a plain return.
    void start(CXaInitParams params = {})
    {
        params.debugOutput = 1;
        // g_lines outlives a test, so the lines of the one before are dropped here. The sink is in
        // place before CXaInit(), so lines from the start and the bank loads are kept too.
        g_lines.clear();
        win32::setDebugSink(keepLine);
        ASSERT_TRUE(CXaInit(&params));
        waves_ = CXaLoadWaveBankInMemory(path("test.xwb").c_str(), nullptr);
        sounds_ = CXaLoadSoundBank(path("test.xsb").c_str());
        ASSERT_NE(waves_, nullptr);
        ASSERT_NE(sounds_, nullptr);
    }
    void TearDown() override
    {
        // The base goes first, so a line printed during its teardown still finds the sink.
        SoundTest::TearDown();
        win32::setDebugSink(nullptr);
    }
    // The clock moves first, so the single update sees the whole interval. step(0) runs an update
    // with no time passing, which lets a pending release or state change be carried out.
    void step(std::uint64_t ms)
    {
        clock_.advanceMs(ms);
        CXaUpdate();
    }
    // A cue of the sound bank that starts once `delayMs` have passed.
    CXaCue* delayedCue(std::uint16_t index, std::uint32_t delayMs)
    {
        CXaPlayParams params;
        params.delay = delayMs;
        return sounds_->createCue(index, &params);
    }
    // Compares whole lines, so an expected text must match down to a closing newline if the line
    // has one.
    bool printed(const std::string& line) const
    {
        for (const std::string& l : g_lines)
            if (l == line)
                return true;
        return false;
    }

    CXaWaveBank* waves_ = nullptr;
    // The release call takes this pointer by reference and sets it to null; a test that still
    // needs the bank's address copies it first.
    CXaSoundBank* sounds_ = nullptr;
};

TEST_F(XaBankTest, TablesHaveTheirSizes)
{
    start();
    // The bank from start() counts as the first, so the loop loads 31 more to reach 32. Loading
    // the same file again takes a new entry.
    std::vector<CXaSoundBank*> banks = {sounds_};
    while (banks.size() < 32)
        ASSERT_NE(banks.emplace_back(CXaLoadSoundBank(path("test.xsb").c_str())), nullptr);
    EXPECT_EQ(CXaLoadSoundBank(path("test.xsb").c_str()), nullptr);
    EXPECT_EQ(CXaSoundBankMgr::getInstance()->liveCount, 32u);
    // Ids 0 to 31 went to the loaded banks; the refused 33rd load used none.
    EXPECT_EQ(CXaSoundBankMgr::getInstance()->nextId, 32);
    std::vector<CXaWaveBank*> waveBanks = {waves_};
    while (waveBanks.size() < 64)
        ASSERT_NE(waveBanks.emplace_back(CXaLoadWaveBankInMemory(path("test.xwb").c_str(), nullptr)), nullptr);
    // Wave banks have their own table of 64: the 32 sound banks still loaded take no room in it.
    EXPECT_EQ(CXaLoadWaveBankInMemory(path("test.xwb").c_str(), nullptr), nullptr);
    EXPECT_EQ(CXaWaveBankMgr::getInstance()->liveCount, 64u);
}

TEST_F(XaBankTest, FailedLoadsLeaveNothing)
{
    start();
    // The names include a file that is not there, and a wave bank and a settings file given as a
    // sound bank.
    for (const char* name : {"", "missing.xsb", "test.xwb", "bad.xgs"})
        EXPECT_EQ(CXaLoadSoundBank(name[0] ? path(name).c_str() : ""), nullptr) << name;
    EXPECT_EQ(CXaLoadSoundBank(nullptr), nullptr);
    EXPECT_EQ(CXaLoadWaveBankInMemory(path("test.xsb").c_str(), nullptr), nullptr);
    EXPECT_EQ(CXaLoadWaveBankStreaming(path("missing.xwb").c_str(), nullptr), nullptr);
    // The one bank of each kind is from start(). nextId at 1 shows that a failed load uses up no
    // id.
    EXPECT_EQ(CXaSoundBankMgr::getInstance()->liveCount, 1u);
    EXPECT_EQ(CXaWaveBankMgr::getInstance()->liveCount, 1u);
    EXPECT_EQ(CXaSoundBankMgr::getInstance()->nextId, 1);
}

TEST_F(XaBankTest, SecondReleaseOfADestroyedBankSucceedsUntilItIsRemoved)
{
    start();
    // Releasing sets sounds_ to null, so the address is kept for the second release.
    CXaSoundBank* copy = sounds_;
    ASSERT_TRUE(CXaReleaseSoundBank(sounds_));
    EXPECT_EQ(sounds_, nullptr);
    EXPECT_EQ(copy->state, kSoundBankDestroyed);
    // The bank stays in the table as destroyed until the next update, so this release still finds
    // it, prints its line and succeeds.
    EXPECT_TRUE(CXaReleaseSoundBank(copy));
    EXPECT_TRUE(printed("[CXaSoundBank::Destroy()]\nBank is DESTROYED!"));
    // An address the table does not hold. The release must refuse it by lookup, without reading
    // through it, and leave the caller's pointer as it was.
    CXaSoundBank* stranger = reinterpret_cast<CXaSoundBank*>(&g_lines);
    EXPECT_FALSE(CXaReleaseSoundBank(stranger));
    EXPECT_NE(stranger, nullptr);
    // This update takes the destroyed bank out: liveCount falls from 1 to 0 and removedCount rises
    // to 1.
    step(0);
    EXPECT_EQ(CXaSoundBankMgr::getInstance()->liveCount, 0u);
    EXPECT_EQ(CXaSoundBankMgr::getInstance()->removedCount, 1u);
    CXaWaveBank* waveCopy = waves_;
    ASSERT_TRUE(CXaReleaseWaveBank(waves_));
    EXPECT_TRUE(CXaReleaseWaveBank(waveCopy));
    EXPECT_TRUE(printed("[CXaWaveBank::Destroy()]\nBank is DESTROYED!"));
    // g_lines has not been cleared since start(), so what the bank's loading printed is searched
    // as well.
    EXPECT_TRUE(printed("READ " + path("test.xwb") + "\n"));
}

TEST_F(XaBankTest, CueIdsGrowAndReleasedCuesLiveUntilConfirmed)
{
    start();
    std::int32_t first = sounds_->playCue(kLong, nullptr);
    ASSERT_EQ(first, 0);
    // The release sets the caller's id to -1, which is why the cue is looked up below by the
    // number 0.
    ASSERT_TRUE(CXaReleaseCue(first));
    EXPECT_EQ(first, -1);
    CXaCue* released = CXaFindCue(0);
    ASSERT_NE(released, nullptr); // until the engine confirms and the update removes it
    EXPECT_EQ(released->state, kCueDestroyRequested);
    EXPECT_FALSE(released->setVolume(1.0f)); // the engine's instance is gone
    // Cue 0 is still in the table while it waits for its destruction, and the new cue gets the
    // next id.
    std::int32_t second = sounds_->playCue(kLong, nullptr);
    EXPECT_EQ(second, 1);
    // step(0) would also remove the entry. Doing the engine's work alone holds the moment between
    // confirmation and removal, so a destroyed cue can be examined.
    CXaEngine::getInstance()->doWork(); // the engine confirms; the tables have not looked yet
    // Takes the engine's confirmation into the state by hand. From here start() and
    // setOutputMatrix() fail, while stop() and destroyInstance() succeed because what they ask for
    // is already so.
    EXPECT_TRUE(released->refreshState());
    EXPECT_EQ(released->state, kCueDestroyed);
    EXPECT_FALSE(released->start());
    EXPECT_TRUE(released->stop(false)); // past stopping: nothing to do
    const float m[2] = {1.0f, 1.0f};
    EXPECT_FALSE(released->setOutputMatrix(m, 1, 2));
    EXPECT_TRUE(released->destroyInstance()); // gone already: no call
    EXPECT_EQ(CXaFindCue(0), released);
    // The table drops the cue in this update, so `released` is not used below.
    step(0);
    EXPECT_EQ(CXaFindCue(0), nullptr);
    EXPECT_EQ(CXaCueMgr::getInstance()->removedCount, 1u);
    // Id 0 is free again but is not handed out a second time, so an old id cannot reach a newer
    // cue.
    EXPECT_EQ(sounds_->playCue(kLong, nullptr), 2);
    EXPECT_EQ(CXaFindCue(-1), nullptr);
    // The release needs a variable to write to. An id of -1 or one not in the table counts as
    // released already and gives true.
    std::int32_t none = -1;
    EXPECT_TRUE(CXaReleaseCue(none));
    std::int32_t unknown = 77;
    EXPECT_TRUE(CXaReleaseCue(unknown));
    // 0xFFFF is also what getCueIndex() returns for an unknown name, so a failed lookup passed
    // straight to playCue() gives -1.
    EXPECT_EQ(sounds_->playCue(0xFFFF, nullptr), -1);
    EXPECT_EQ(sounds_->getCueIndex("LOOP"), kLoop);
    EXPECT_EQ(sounds_->getCueIndex("nothing"), 0xFFFF);
    EXPECT_EQ(sounds_->getNumCues(), 3u);
}

TEST_F(XaBankTest, CueStatesFollowTheEngine)
{
    start();
    // The delay holds the cue back, so its set-up and prepared states can be seen before it plays.
    CXaCue* cue = delayedCue(kShort, 100);
    ASSERT_NE(cue, nullptr);
    EXPECT_EQ(cue->state, kCueSetUp);
    step(0);
    EXPECT_EQ(cue->state, kCuePrepared);
    step(100); // the delay has passed: started in this update
    EXPECT_EQ(cue->state, kCuePlaying);
    step(100);
    // An update with no time passing, so that the end of the cue has reached its state before the
    // check.
    step(0);
    EXPECT_EQ(cue->state, kCueStopped);
    // The id is copied twice over: the release overwrites the one it is given, and the cue itself
    // must not be read once the update has removed it.
    const std::int32_t cueId = cue->id;
    std::int32_t id = cueId;
    CXaReleaseCue(id);
    step(0);
    EXPECT_EQ(CXaFindCue(cueId), nullptr);

    CXaCue* looping = sounds_->createCue(kLoop, nullptr);
    step(10);
    EXPECT_EQ(looping->state, kCuePlaying);
    // stop(false) does not cut the loop off: 50 ms later the cue is still stopping, and after 101
    // ms it has stopped.
    looping->stop(false);
    step(50);
    EXPECT_EQ(looping->state, kCueStopping);
    step(51);
    EXPECT_EQ(looping->state, kCueStopped);
    EXPECT_TRUE(looping->stop(false)); // stopped already: nothing to do
}

TEST_F(XaBankTest, StoppingADelayedCueCancelsIt)
{
    start();
    CXaCue* cue = delayedCue(kLong, 500);
    ASSERT_NE(cue, nullptr);
    // 100 of the 500 ms have passed, so the cue has not started yet.
    step(100);
    EXPECT_TRUE(cue->stop(false));
    EXPECT_EQ(cue->delayTimer, nullptr);
    // Passes the moment the cue would have started. With its timer gone it stays stopped.
    step(500);
    EXPECT_EQ(cue->state, kCueStopped);
}

TEST_F(XaBankTest, VolumeIsClampedAndScalesTheMatrix)
{
    start();
    CXaCue* cue = sounds_->createCue(kLong, nullptr);
    ASSERT_NE(cue, nullptr);
    // `stored` is the volume kept in the parameters after clamping to 0..2; `coefficient` is what
    // reaches the diagonal of the matrix.
    struct Case {
        float given, stored, coefficient;
    };
    // 5 is cut to 2 and -1 raised to 0. 0.000005 is stored as given but becomes 0 in the matrix.
    // The order matters: 0.5 comes last and stays in force for the sample and the scaling below.
    for (Case c : {Case{5.0f, 2.0f, 2.0f}, Case{-1.0f, 0.0f, 0.0f}, Case{0.000005f, 0.000005f, 0.0f},
                   Case{0.5f, 0.5f, 0.5f}}) {
        EXPECT_TRUE(cue->setVolume(c.given)) << c.given;
        EXPECT_FLOAT_EQ(cue->params->volume, c.stored) << c.given;
        EXPECT_FLOAT_EQ(cue->matrix->at(0, 0), c.coefficient) << c.given;
        EXPECT_FLOAT_EQ(cue->matrix->at(1, 0), 0.0f) << c.given;
    }
    // Drops what was recorded so far, so that sample 0 is the first one played at the new volume.
    output_.clear();
    step(1);
    // The volume 0.5 halves a level of 1000.
    EXPECT_EQ(output_.sample(0, 0), 500);
    const float m[2] = {0.0f, 3.0f}; // one source to the right only, clamped to 2
    EXPECT_TRUE(cue->setOutputMatrix(m, 1, 2));
    // The parameters keep the clamped but unscaled value: 3 becomes 2 here, and 2 times 0.5 gives
    // the 1 in the cue's own matrix.
    EXPECT_FLOAT_EQ(cue->params->matrix->at(0, 1), 2.0f);
    EXPECT_FLOAT_EQ(cue->matrix->at(0, 1), 1.0f); // scaled by the volume 0.5
    EXPECT_FLOAT_EQ(cue->matrix->at(1, 1), 0.0f); // outside the given counts
    EXPECT_FALSE(cue->setOutputMatrix(m, 3, 2));  // more sources than the matrix has
    EXPECT_FALSE(cue->setOutputMatrix(nullptr, 1, 2));
}

TEST_F(XaBankTest, MatrixOperations)
{
    // Works without the engine, so start() is not called. 0 becomes 1 source and 9 becomes 6
    // outputs.
    CXaMatrix m(0, 9); // clamped into 1..6
    EXPECT_EQ(m.sourceCount, 1u);
    EXPECT_EQ(m.outputCount, 6u);
    // A new matrix passes each source to the output of the same number: 1 on the diagonal, 0
    // elsewhere.
    EXPECT_FLOAT_EQ(m.at(0, 0), 1.0f);
    EXPECT_FLOAT_EQ(m.at(0, 1), 0.0f);
    // 1 times 3 would be 3; coefficients stop at 2, the same ceiling as the volume.
    m.scale(3.0f);
    EXPECT_FLOAT_EQ(m.at(0, 0), 2.0f);
    CXaMatrix stereo(2, 2);
    EXPECT_FLOAT_EQ(stereo.at(1, 1), 1.0f);
    EXPECT_FLOAT_EQ(stereo.at(1, 0), 0.0f);
}

TEST_F(XaBankTest, SixtyFifthCueFailsAndStartsNothing)
{
    start();
    // Looping cues do not end by themselves, so all 64 entries stay taken, with ids 0 to 63.
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(sounds_->playCue(kLoop, nullptr), i);
    EXPECT_EQ(sounds_->playCue(kLoop, nullptr), -1);
    // Waves take their entries from the same table as cues, so a full table refuses them too.
    EXPECT_EQ(waves_->createWave(0, nullptr), nullptr);
    EXPECT_EQ(CXaCueMgr::getInstance()->liveCount, 64u);
    // Nothing is released by id here: stopping all cues and one update are enough to empty the
    // table.
    EXPECT_TRUE(CXaStopAll());
    step(0);
    EXPECT_EQ(CXaCueMgr::getInstance()->liveCount, 0u);
    // The next id is 64, so the refused cue used none.
    EXPECT_EQ(sounds_->playCue(kLoop, nullptr), 64);
}

// A cue played in the game takes its table entry, play parameters, matrix, lock and notification
// entry from what the tables made at the start, and the sound engine makes its instance in room it
// made at its start: playing cues one at a time or forty at once and letting them go allocates nothing.
TEST_F(XaBankTest, PlayingCuesTakesTheirEntriesFromTheTables)
{
    if (!mica_test::allocationCountingAvailable())
        GTEST_SKIP() << "allocations are not counted in sanitizer builds";
    start();
    auto playAndRelease = [&](std::uint16_t index) {
        std::int32_t id = sounds_->playCue(index, nullptr);
        ASSERT_GE(id, 0);
        // A copy for the lookup at the end, since the release sets `id` to -1.
        const std::int32_t kept = id;
        ASSERT_TRUE(CXaReleaseCue(id));
        CXaEngine::getInstance()->doWork(); // the engine confirms the destruction
        step(0);                            // and the table lets the cue go
        ASSERT_EQ(CXaFindCue(kept), nullptr);
    };
    // One uncounted round with each cue, so that room made on first use does not show up in the
    // count.
    for (std::uint16_t index : {kShort, kLong, kLoop})
        playAndRelease(index); // the engine's lists find their room
    constexpr int kCues = 30;
    std::vector<std::int32_t> ids;
    // Reserved before counting begins; otherwise push_back() below would add allocations of its
    // own.
    ids.reserve(40);
    mica_test::startCountingAllocations();
    // Takes the cues in turn: 0 is short, 1 long, 2 loop, 3 short again, so each is played ten
    // times.
    for (int i = 0; i < kCues; ++i)
        playAndRelease(i % 3 == 0 ? kShort : i % 3 == 1 ? kLong : kLoop);
    // More cues at once than any time before, then let go together.
    for (int i = 0; i < 40; ++i)
        ids.push_back(sounds_->playCue(kLoop, nullptr));
    for (std::int32_t& id : ids)
        ASSERT_TRUE(id >= 0 && CXaReleaseCue(id));
    // One pass of the engine confirms all forty destructions, and the single update after it
    // empties the table.
    CXaEngine::getInstance()->doWork();
    step(0);
    // Counting ends before the checks, so the test framework's own allocations stay out of it.
    const std::size_t allocations = mica_test::stopCountingAllocations();
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(CXaCueMgr::getInstance()->liveCount, 0u);
    // Notification entries must come back as well, or playing cues would slowly use up their
    // table.
    EXPECT_EQ(CXaEngine::getInstance()->liveNotifications(), 0u);
}

TEST_F(XaBankTest, WavesOfAWaveBank)
{
    start();
    CXaPlayParams params;
    // An octave up plays at twice the speed, so the 100 ms wave is over after 50 ms and step(51)
    // passes its end.
    params.pitch = 5000; // clamped to an octave
    params.volume = 0.5f;
    CXaCue* wave = waves_->createWave(0, &params);
    ASSERT_NE(wave, nullptr);
    // Cues and waves share one type; `kind` tells them apart.
    EXPECT_EQ(wave->kind, CXaCue::kWave);
    step(51);
    EXPECT_EQ(wave->state, kCueStopped); // 100 ms an octave up
    EXPECT_TRUE(wave->setVolume(1.0f)); // stopped, not destroyed: the instance still takes a volume
}

TEST_F(XaBankTest, StreamingBankPreparesOrTimesOut)
{
    start();
    CXaWaveBankLoadOptions options;
    // Asks for the bank's information during the load, so it can be read while the bank is still
    // preparing.
    options.readInformation = 1;
    options.timeoutMs = 1000;
    CXaWaveBank* bank = CXaLoadWaveBankStreaming(path("stream.xwb").c_str(), &options);
    ASSERT_NE(bank, nullptr);
    EXPECT_EQ(bank->state, kWaveBankPreparing);
    ASSERT_NE(bank->info, nullptr);
    EXPECT_EQ(bank->info->entryCount, 3u);
    EXPECT_STREQ(bank->info->bankName(), "TEST");
    // The loading time printed below is the wrapper's clock since the load, hence exactly 200.
    step(200);
    EXPECT_EQ(bank->state, kWaveBankReady);
    EXPECT_TRUE(printed("[CXaWaveBank::Main()]\nLOADING TIME = 200\n"));

    // A bank the engine never prepares (not a wave bank at all) times out and waits to be released.
    options.readInformation = 1;
    // Loading a streaming bank returns before the contents are accepted, so even a sound bank gets
    // an entry here and fails later.
    CXaWaveBank* stuck = CXaLoadWaveBankStreaming(path("test.xsb").c_str(), &options);
    ASSERT_NE(stuck, nullptr);
    EXPECT_EQ(stuck->info, nullptr); // the information could not be read: dropped
    // One millisecond short of the limit of 1000. The next step reaches it exactly, and that
    // already counts as timed out.
    step(999);
    EXPECT_EQ(stuck->state, kWaveBankPreparing);
    step(1);
    EXPECT_EQ(stuck->state, kWaveBankFailed);
    EXPECT_TRUE(printed("[CXaWaveBank::Main()]\nLOADING TIME OUT!\nTime=1000\n"));
    // A failed bank is not removed by updates alone: its pointer stays good until the owner
    // releases it.
    step(0);
    EXPECT_TRUE(CXaWaveBankMgr::getInstance()->contains(stuck));
    EXPECT_TRUE(CXaReleaseWaveBank(stuck));
    step(0);
    EXPECT_FALSE(CXaWaveBankMgr::getInstance()->contains(stuck));
}

// Cleared before each case, so comparing the whole vector also proves that exactly one report was
// made.
std::vector<std::string> g_reports;
int keepReport(unsigned, const char* text)
{
    g_reports.emplace_back(text);
    return 0;
}

// Binary mode keeps the bytes unchanged. The stream is a temporary that closes at the end of the
// statement, so the file is complete before it is loaded.
void putFile(const std::string& path, const soundbank::Bytes& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A file that cannot be opened gives an empty result, which is why the caller checks for that
// first.
soundbank::Bytes fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A bank file the title cannot use is named with the reason, and leaves no bank behind.
TEST_F(XaBankTest, ABrokenBankIsNamedWithItsReason)
{
    start();
    // The damaged files are made from banks that load, so each fails for the one thing changed in
    // it.
    const soundbank::Bytes sounds = fileBytes(path("test.xsb")), waves = fileBytes(path("test.xwb"));
    ASSERT_FALSE(sounds.empty());
    ASSERT_FALSE(waves.empty());
    // Works on its own copy of the bytes and does not check the range: at + n must lie within
    // them.
    auto overwritten = [](soundbank::Bytes bytes, std::size_t at, std::size_t n) {
        for (std::size_t i = at; i < at + n; ++i)
            bytes[i] = 0xA5;
        return bytes;
    };
    auto half = [](const soundbank::Bytes& bytes) { return soundbank::Bytes(bytes.begin(), bytes.begin() + bytes.size() / 2); };
    // The overwritten places decide which check fails, for instance bytes 0 to 3 for the tag and 6
    // to 9 for a sound bank's counts. Half a wave bank gives the same reason as damaged regions,
    // since both times a region ends past the file.
    const struct {
        const char* name;
        soundbank::Bytes bytes;
        const char* why;
    } cases[] = {
        {"tag.xsb", overwritten(sounds, 0, 4), "no \"SDBK\" tag: not a sound bank"},
        {"counts.xsb", overwritten(sounds, 6, 4), "a wave bank or cue count out of range"},
        {"size.xsb", overwritten(sounds, 12, 4), "the size in the header does not match its counts"},
        {"half.xsb", half(sounds), "shorter than its header says (cut short?)"},
        {"empty.xsb", {}, "the file is empty"},
        {"tag.xwb", overwritten(waves, 0, 4), "no \"WBND\" tag: not a wave bank"},
        {"regions.xwb", overwritten(waves, 12, 8), "a region reaches past the end of the file (cut short?)"},
        {"half.xwb", half(waves), "a region reaches past the end of the file (cut short?)"},
        {"empty.xwb", {}, "the file is empty"},
        {"missing.xsb", {}, "No such file or directory"},
    };
    // The hook before this one is put back at the end. The loop uses EXPECT_ and not ASSERT_, so a
    // failing case still reaches that line.
    ore::ReportHook previous = ore::Platform::setReportHook(keepReport);
    for (const auto& c : cases) {
        g_reports.clear();
        const std::string file = path(c.name);
        if (std::string(c.name) != "missing.xsb")
            putFile(file, c.bytes);
        // The last two letters of the name choose the loader: "sb" is a sound bank, the others are
        // wave banks.
        const bool soundBank = file.back() == 'b' && file[file.size() - 2] == 's';
        if (soundBank) {
            EXPECT_EQ(CXaLoadSoundBank(file.c_str()), nullptr) << c.name;
        } else {
            EXPECT_EQ(CXaLoadWaveBankInMemory(file.c_str(), nullptr), nullptr) << c.name;
        }
        const std::string said = std::string("sound : the ") + (soundBank ? "sound bank" : "wave bank") + " \"" + file +
                                 "\" cannot be read: " + c.why + ".\n";
        EXPECT_EQ(g_reports, std::vector<std::string>{said}) << c.name;
    }
    ore::Platform::setReportHook(previous);
    // Just the banks from start() remain after the ten failed loads.
    EXPECT_EQ(CXaSoundBankMgr::getInstance()->liveCount, 1u);
    EXPECT_EQ(CXaWaveBankMgr::getInstance()->liveCount, 1u);
}

// The global settings: an empty file leaves the engine on its defaults, a damaged one
// without sound; either way the file is named.
TEST_F(XaBankTest, BrokenGlobalSettingsAreNamed)
{
    putFile(path("empty.xgs"), {});
    // `starts` is the result expected from CXaInit(); a null `said` means that no report may come.
    const struct {
        const char* name;
        bool starts;
        const char* said;
    } cases[] = {
        {"empty.xgs", true, "the file is empty; the defaults are used"},
        {"bad.xgs", false, "a master volume outside 0.0 to 2.0; the title has no sound"},
        {"test.xgs", true, nullptr},
    };
    ore::ReportHook previous = ore::Platform::setReportHook(keepReport);
    for (const auto& c : cases) {
        g_reports.clear();
        CXaInitParams params;
        const std::string file = path(c.name);
        // Cuts a path too long for the array and always ends it with a zero.
        std::snprintf(params.globalSettingsPath, sizeof params.globalSettingsPath, "%s", file.c_str());
        EXPECT_EQ(CXaInit(&params), c.starts) << c.name;
        if (c.said) {
            EXPECT_EQ(g_reports, std::vector<std::string>{"sound : the global settings \"" + file +
                                                          "\" cannot be read: " + c.said + ".\n"})
                << c.name;
        } else {
            EXPECT_TRUE(g_reports.empty()) << c.name;
        }
        // A running wrapper refuses a second CXaInit(), so a case that started has to be ended
        // before the next.
        if (CXaIsInitialized())
            CXaTerm();
    }
    ore::Platform::setReportHook(previous);
}

TEST_F(XaBankTest, InMemoryLoadModes)
{
    CXaInitParams params;
    params.inMemoryLoadMode = 1;
    start(params);
    CXaCue* cue = sounds_->createCue(kShort, nullptr);
    ASSERT_NE(cue, nullptr); // the mapped bank plays
    output_.clear();
    step(1);
    EXPECT_EQ(output_.sample(0, 0), 1000);
    // Ended first, because the load mode is set at the start. The banks loaded before are not used
    // after this.
    CXaTerm();
    params.inMemoryLoadMode = 2;
    ASSERT_TRUE(CXaInit(&params));
    // Mode 2 refuses in-memory banks, while streaming ones still load.
    EXPECT_EQ(CXaLoadWaveBankInMemory(path("test.xwb").c_str(), nullptr), nullptr);
    EXPECT_NE(CXaLoadWaveBankStreaming(path("stream.xwb").c_str(), nullptr), nullptr);
}

TEST_F(XaBankTest, DisabledMatrixRefusesVolumes)
{
    CXaInitParams params;
    // Volumes are applied through the matrix, so without one setVolume() fails as
    // setOutputMatrix() does. The cue itself can still be created.
    params.disableMatrix = 1;
    start(params);
    CXaCue* cue = sounds_->createCue(kLong, nullptr);
    ASSERT_NE(cue, nullptr);
    EXPECT_FALSE(cue->setVolume(1.0f));
    const float m[4] = {1, 0, 0, 1};
    EXPECT_FALSE(cue->setOutputMatrix(m, 2, 2));
    CXaPlayParams wave;
    EXPECT_EQ(waves_->createWave(0, &wave), nullptr); // a wave with parameters cannot be set up
}

TEST_F(XaBankTest, QuickPlayerPlaysAndLetsGo)
{
    start();
    CXaQuickPlayerMgr* players = CXaQuickPlayerMgr::getInstance();
    // The player takes charge of the sound bank: with kReleaseWhenIdle both go once its cue has
    // ended.
    CXaQuickPlayer* player = players->create(sounds_, nullptr, kShort, nullptr, CXaQuickPlayer::kReleaseWhenIdle);
    ASSERT_NE(player, nullptr);
    step(0);
    EXPECT_EQ(player->state, CXaQuickPlayer::kPlaying);
    EXPECT_NE(player->ids[0], -1);
    // Goes past the end of the 100 ms cue; the updates that follow do the releasing in stages.
    step(101);
    step(0);
    step(0); // the ended cue is released, then the player with its bank
    EXPECT_EQ(players->slots[0], nullptr);
    EXPECT_EQ(CXaSoundBankMgr::getInstance()->liveCount, 0u); // its bank went with it
    // sounds_ is gone by now, so these players use the wave bank. Slot 0 is free again, so all
    // kSlots fit and one more is refused.
    for (std::uint32_t i = 0; i < CXaQuickPlayerMgr::kSlots; ++i)
        ASSERT_NE(players->create(nullptr, waves_, 0, nullptr, CXaQuickPlayer::kHold), nullptr);
    EXPECT_EQ(players->create(nullptr, waves_, 0, nullptr, CXaQuickPlayer::kHold), nullptr);
}

} // namespace
