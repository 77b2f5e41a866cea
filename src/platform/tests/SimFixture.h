// Test fixture: a simulated arcade PC in a fresh folder, every platform module closed after each test.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "pfdrivers/SimPlatform.h"
#include "platform/PfBackup.h"
#include "platform/PfCommon.h"
#include "platform/PfDipsw.h"
#include "platform/PfEeprom.h"
#include "platform/PfHm.h"
#include "platform/PfLog.h"
#include "platform/PfPlatform.h"
#include "platform/PfRtc.h"
#include "platform/PfSram.h"
#include "win32/Mutex.h"

namespace pftest {

// A counter in microseconds that tests move by hand; each read adds 100 µs
// so polling loops still see time pass.
inline std::atomic<std::uint64_t>& fakeMicros()
{
    static std::atomic<std::uint64_t> now{1000000000};
    return now;
}
inline std::uint64_t fakeCounter() { return fakeMicros().fetch_add(100) + 100; }
inline void advanceSeconds(std::uint64_t s) { fakeMicros().fetch_add(s * 1000000); }

inline void closeAllModules()
{
    pfHmExit();
    pfDipswExit();
    pfRtcFinalize();
    pfBackupExit();
    pfSramExit();
    pfEepromExit();
    pfLogExit();
    pfPlatformReset();
    pfiTimerSetSource(nullptr, 0);
}

// One namespace for the device mutexes of a test program (a death test's
// child inherits it), removed when the program ends, so that a child that
// died holding handles leaves nothing in /dev/shm.
inline void useTestNamespace()
{
    if (std::getenv("MS_IPC_NAMESPACE") != nullptr)
        return;
    const std::string space = "pftest" + std::to_string(getpid());
    setenv("MS_IPC_NAMESPACE", space.c_str(), 1);
    std::atexit([] {
        for (const char* name : {"Global\\PF_EEPROM_MUTEX", "Global\\PF_SRAM_MUTEX", "Global\\PF_PCA9535_MUTEX",
                                 "PF_HM_MUTEX"})
            win32::removeNamedMutex(name);
    });
}

class SimTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/platform-test-XXXXXX";
        folder = mkdtemp(pattern);
        useTestNamespace();
        setenv("MS_DLL_PATH", (std::string(MS_BINARY_DIR) + "/sim/pfgpu/dll").c_str(), 1);
        closeAllModules();
        sim = std::make_unique<pfsim::SimPlatform>(folder, board());
    }

    void TearDown() override
    {
        closeAllModules();
        sim.reset();
        std::filesystem::remove_all(folder);
    }

    virtual unsigned board() const { return 0; }

    // The memory modules and the record layer, as the arcade layer starts them.
    void startMemories()
    {
        ASSERT_EQ(pfEepromInit(nullptr), PF_OK);
        ASSERT_EQ(pfSramInit(), PF_OK);
        ASSERT_EQ(pfBackupInit(), PF_OK);
    }

    std::string folder;
    std::unique_ptr<pfsim::SimPlatform> sim;
};

} // namespace pftest
