// Tests of the sound wrapper's core: start and end, their failures, notifications, lock, timer and diagnostics.
#include "SoundFixture.h"

#include "media/XaBank.h"
#include "media/XaEngine.h"
#include "media/XaSync.h"

#include "win32/Com.h"
#include "win32/Debug.h"

#include <string>
#include <thread>
#include <vector>

namespace {

using soundtest::SoundTest;

// Starts and ends the sound wrapper under different parameters and checks what each start leaves
// behind, then tries its parts: the notification table, the lock, the timer and the debug print.
// Tests call CXaInit() themselves, apart from the lock's, which needs no engine. The wrapper's
// time moves when a test advances clock_, and CXaUpdate() must follow for the engine to act on it.
// Debugger lines collect in g_lines.
std::vector<std::string> g_lines; // debugger output seen by the test sink

void keepLine(const char* text) { g_lines.emplace_back(text); }

class XaCoreTest : public SoundTest {
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        g_lines.clear();
        // Set before the test body, so lines from its first CXaInit() are kept too.
        win32::setDebugSink(keepLine);
    }
    void TearDown() override
    {
        // The sink stays until the base is done, so lines printed in its teardown still reach it.
        SoundTest::TearDown();
        win32::setDebugSink(nullptr);
    }
};

TEST_F(XaCoreTest, StartsOnceAndEndsOnce)
{
    // Before a start, and with null parameters, the calls just return false.
    EXPECT_FALSE(CXaUpdate());
    EXPECT_FALSE(CXaTerm());
    EXPECT_FALSE(CXaInit(nullptr));
    CXaInitParams params;
    ASSERT_TRUE(CXaInit(&params));
    EXPECT_TRUE(CXaIsInitialized());
    CXaInitParams other;
    other.matrixOutputChannels = 6;
    EXPECT_FALSE(CXaInit(&other));
    EXPECT_EQ(CXaGetInitParams().matrixOutputChannels, 2u); // the first record stays
    params.matrixSourceChannels = 4;                         // the wrapper keeps its own copy
    EXPECT_EQ(CXaGetInitParams().matrixSourceChannels, 2u);
    EXPECT_FALSE(CXaEngine::getInstance()->workerRunning());
    EXPECT_TRUE(CXaUpdate());
    EXPECT_TRUE(CXaTerm());
    EXPECT_FALSE(CXaIsInitialized());
    EXPECT_FALSE(CXaTerm());
    // No engine exists after the end, so a pointer taken earlier must not be used.
    EXPECT_EQ(CXaEngine::getInstance(), nullptr);
}

TEST_F(XaCoreTest, SettingsFileIsOptionalButMustBeValid)
{
    // The count may not begin at zero, so later checks compare with this value.
    const int comBefore = win32::comStartCount();
    CXaInitParams params;
    // A settings file that is not there does not stop the start.
    std::snprintf(params.globalSettingsPath, sizeof params.globalSettingsPath, "%s", path("none.xgs").c_str());
    ASSERT_TRUE(CXaInit(&params));
    EXPECT_EQ(win32::comStartCount(), comBefore + 1);
    CXaTerm();
    std::snprintf(params.globalSettingsPath, sizeof params.globalSettingsPath, "%s", path("test.xgs").c_str());
    ASSERT_TRUE(CXaInit(&params));
    CXaTerm();
    // A file the engine refuses fails the start; nothing is left behind.
    std::snprintf(params.globalSettingsPath, sizeof params.globalSettingsPath, "%s", path("bad.xgs").c_str());
    EXPECT_FALSE(CXaInit(&params));
    EXPECT_FALSE(CXaIsInitialized());
    EXPECT_FALSE(CXaUpdate());
    // The failed start has given back the COM start it made.
    EXPECT_EQ(win32::comStartCount(), comBefore);
    EXPECT_EQ(CXaLoadSoundBank(path("test.xsb").c_str()), nullptr);
    ASSERT_TRUE(CXaInit(&params) == false);
    params.globalSettingsPath[0] = '\0';
    EXPECT_TRUE(CXaInit(&params)); // and a later start works
}

TEST_F(XaCoreTest, ComModes)
{
    const int before = win32::comStartCount();
    // Modes 1 and 2 start COM once; 0 and 7 leave it alone. CXaTerm() undoes it, so the next round
    // begins from the same count.
    for (std::uint32_t mode : {0u, 1u, 2u, 7u}) {
        CXaInitParams params;
        params.comMode = mode;
        ASSERT_TRUE(CXaInit(&params)) << mode;
        EXPECT_EQ(win32::comStartCount(), before + ((mode == 1 || mode == 2) ? 1 : 0)) << mode;
        CXaTerm();
        EXPECT_EQ(win32::comStartCount(), before) << mode;
    }
}

TEST_F(XaCoreTest, WorkerThreadDoesTheEngineWorkWhenAsked)
{
    CXaInitParams params;
    // Hands the engine's work to a thread of its own; by default CXaUpdate() does it and no worker
    // runs.
    params.externalUpdate = 0;
    params.workerSleepMs = 1;
    ASSERT_TRUE(CXaInit(&params));
    EXPECT_TRUE(CXaEngine::getInstance()->workerRunning());
    EXPECT_TRUE(CXaUpdate());
    EXPECT_TRUE(CXaTerm());
    // A worker that sleeps longer than the shutdown's first wait is still waited for.
    params.workerSleepMs = 300;
    ASSERT_TRUE(CXaInit(&params));
    EXPECT_TRUE(CXaTerm());
}

TEST_F(XaCoreTest, OwnRendererReportsGlitchesWhenAsked)
{
    CXaInitParams params;
    params.ownXAudio2 = 1;
    params.debugXAudio2 = 1;
    params.glitchCheck = 1;
    params.debugOutput = 1;
    params.lookAheadTime = 0;
    ASSERT_TRUE(CXaInit(&params));
    CXaWaveBank* bank = CXaLoadWaveBankInMemory(path("test.xwb").c_str(), nullptr);
    ASSERT_NE(bank, nullptr);
    // Something has to play, so that there is sound to run dry.
    ASSERT_NE(bank->createWave(1, nullptr), nullptr);
    // Starting and loading may print lines as well; the glitch must be the first one after this.
    g_lines.clear();
    clock_.advanceMs(10);
    CXaUpdate(); // the recording output never has frames queued: the step finds it dry
    clock_.advanceMs(10);
    CXaUpdate();
    ASSERT_FALSE(g_lines.empty());
    EXPECT_EQ(g_lines[0], "[CXaEngine::DoWork()] GLITCH DETECTED!!! 0->1");
}

TEST_F(XaCoreTest, NotificationTableHas1024SlotsAndNeverReusesIds)
{
    CXaInitParams params;
    ASSERT_TRUE(CXaInit(&params));
    CXaEngine* engine = CXaEngine::getInstance();
    EXPECT_EQ(engine->registerNotification(nullptr), -1);
    std::vector<std::int32_t> ids;
    XactNotificationDescription d;
    d.type = XACTNOTIFICATIONTYPE_CUEDESTROYED;
    for (std::uint32_t i = 0; i < CXaEngine::kNotificationSlots; ++i) {
        // Made-up addresses 16 bytes apart, so each registration names a different cue.
        d.cue = reinterpret_cast<IXACT3Cue*>(std::uintptr_t(0x1000 + 16 * i)); // never called, only named
        ids.push_back(engine->registerNotification(&d));
        ASSERT_EQ(ids.back(), std::int32_t(i));
    }
    EXPECT_EQ(engine->registerNotification(&d), -1);
    EXPECT_EQ(engine->liveNotifications(), 1024u);
    // A copy, since unregistering sets it to -1 while ids[10] must keep the old id for the check
    // below.
    std::int32_t gone = ids[10];
    EXPECT_TRUE(engine->unregisterNotification(gone));
    EXPECT_EQ(gone, -1);
    EXPECT_FALSE(engine->unregisterNotification(gone));
    std::int32_t unknown = 5000;
    EXPECT_FALSE(engine->unregisterNotification(unknown));
    // The entry gets id 1024 and not 10, so the old id cannot be mistaken for it.
    EXPECT_EQ(engine->registerNotification(&d), 1024); // the freed slot, a new id
    EXPECT_FALSE(engine->isNotified(ids[10]));
    EXPECT_FALSE(engine->isNotified(-1));
    d.type = 99; // refused by the engine: the entry goes again
    d.cue = nullptr;
    EXPECT_EQ(engine->registerNotification(&d), -1);
}

TEST_F(XaCoreTest, CritSectBelongsToItsOwner)
{
    CXaCritSect lock;
    EXPECT_EQ(lock.state(), 1u);
    EXPECT_TRUE(lock.unlock()); // nothing held: nothing to do
    ASSERT_TRUE(lock.lock(0));
    // Even with an endless wait this returns at once, because the owner may take the lock again;
    // the count rises to 3.
    ASSERT_TRUE(lock.lock(0xFFFFFFFFu));
    ASSERT_TRUE(lock.lock(0));
    EXPECT_EQ(lock.count(), 3u);
    // A second thread is needed, since the owner's own attempts would succeed. Both results begin
    // as true, so a false comes from the lock, and they are read after join().
    auto otherTries = [&lock] {
        bool unlocked = true, locked = true;
        std::thread t([&] {
            unlocked = lock.unlock();
            // If it gets the lock, the thread gives it back itself, which leaves the count at 0
            // for the last check.
            locked = lock.lock(0);
            if (locked)
                lock.unlock();
        });
        t.join();
        return std::pair(unlocked, locked);
    };
    auto [unlocked, locked] = otherTries();
    EXPECT_FALSE(unlocked);
    EXPECT_FALSE(locked);
    EXPECT_EQ(lock.count(), 3u);
    // Two of three unlocks leave a count of 1, so the other thread is still kept out; the third
    // frees the lock.
    lock.unlock();
    lock.unlock();
    EXPECT_FALSE(otherTries().second);
    lock.unlock();
    EXPECT_TRUE(otherTries().second);
    EXPECT_EQ(lock.count(), 0u);
}

TEST_F(XaCoreTest, TimerOnTheWrappersClock)
{
    CXaInitParams params;
    ASSERT_TRUE(CXaInit(&params));
    // A timer started with 0 has no limit: it does not expire and its elapsed time stays 0.
    CXaTimer none;
    none.start(0);
    clock_.advanceMs(100000);
    EXPECT_FALSE(none.isExpired());
    EXPECT_EQ(none.elapsed(), 0u);
    CXaTimer timer;
    // Checks the edge: not expired at 499 ms, expired at exactly 500.
    timer.start(500);
    clock_.advanceMs(499);
    EXPECT_FALSE(timer.isExpired());
    EXPECT_EQ(timer.elapsed(), 499u);
    clock_.advanceMs(1);
    EXPECT_TRUE(timer.isExpired());
    // Two separate readings match exactly because the clock stands still between them.
    EXPECT_EQ(CXaGetMicroseconds(), CXaGetMilliseconds() * 1000);
}

TEST_F(XaCoreTest, DebugPrintOnlyWithDebugOutputAndCut)
{
    CXaInitParams params;
    ASSERT_TRUE(CXaInit(&params));
    CXaDebugPrint("%s", "quiet");
    EXPECT_TRUE(g_lines.empty());
    // The wrapper copies its parameters at the start, so changing debugOutput takes an end and a
    // new start.
    CXaTerm();
    params.debugOutput = 1;
    ASSERT_TRUE(CXaInit(&params));
    // Longer than a line may be: 259 of the 300 characters are kept, and the rest is dropped, not
    // printed as a second line.
    const std::string longText(300, 'x');
    CXaDebugPrint("%s", longText.c_str());
    ASSERT_EQ(g_lines.size(), 1u);
    EXPECT_EQ(g_lines[0], std::string(259, 'x'));
}

} // namespace
