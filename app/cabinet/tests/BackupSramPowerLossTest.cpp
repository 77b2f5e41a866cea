// Power failure at every SRAM transfer of platform-mode write-backs: a restart must find one whole frame.
#include "cabinet/BackupMemory.h"
#include "cabinet/BackupUserAppli.h"
#include "TestSupport.h"

#include "pfdrivers/SimPlatform.h"
#include "platform/PfBackup.h"
#include "platform/PfEeprom.h"
#include "platform/PfSram.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using cabinet_test::ScratchDir;
using Snapshot = std::vector<std::vector<std::uint8_t>>;

// One boot of the machine: the memory modules up, a manager in platform mode.
struct Boot {
    // Held by pointer so the destructor can end the manager while the modules are still up; a
    // plain member would outlive the destructor body.
    std::unique_ptr<app::BackupUserAppli> backup;
    Boot()
    {
        // The modules come up before the manager, whose initialize runs in platform mode, and go
        // down in the reverse order.
        pfEepromInit(nullptr);
        pfSramInit();
        pfBackupInit();
        app::BackupConfig config;
        config.usePf = true;
        config.gameId = "MSLT0001";
        backup = std::make_unique<app::BackupUserAppli>(std::move(config));
        backup->initialize();
    }
    ~Boot()
    {
        backup.reset();
        pfBackupExit();
        pfSramExit();
        pfEepromExit();
    }
};

// Copies each block in restore-list order, so two snapshots can be compared as whole frames.
Snapshot snapshot(const app::BackupUserAppli& m)
{
    Snapshot s;
    for (std::uint32_t b : app::BackupUserAppli::kRestoreList) {
        const app::BackupMemory* block = m.getBlock(b);
        s.emplace_back(block->data(), block->data() + block->getSize());
    }
    // Zeroed so that frames with equal contents compare equal even if their tags differ.
    s[0][0] = 0; // the write tag
    return s;
}

void mutate(app::BackupUserAppli& m, int frame)
{
    // Seeded by the frame number alone, so every run of the session makes the same changes and
    // only the fault position varies.
    std::mt19937 rng{std::uint32_t(frame) * 104729u};
    // Marks the frame by number, which keeps frames distinct even if the random bytes happen to
    // change nothing.
    m.getBlock(0)->data()[21] = std::uint8_t(frame);
    for (int i = 0; i < (frame % 2 ? 4 : 1); ++i) {
        // Picks entries 1 to 22, leaving out the first entry of the list.
        app::BackupMemory* block = m.getBlock(app::BackupUserAppli::kRestoreList[1 + rng() % 22]);
        block->data()[rng() % block->getSize()] = std::uint8_t(rng());
    }
}

struct SessionRun {
    // Parallel lists with one entry per step: the frame that was current before it and the one in
    // memory after it.
    std::vector<Snapshot> before, after;
    std::size_t interrupted = 0; // the write-back or restore running when the power went
    bool powerLost = false;
};

SessionRun session(pfsim::SimPlatform& sim)
{
    SessionRun r;
    auto step = [&](app::BackupUserAppli& m, auto&& action) {
        // Taken from the previous step because mutate has already changed the live blocks. The
        // first step gets an empty snapshot, which no restored frame can equal.
        r.before.push_back(r.after.empty() ? Snapshot{} : r.after.back());
        action();
        r.after.push_back(snapshot(m));
        // A loss while booting or shutting down between steps is noticed here and charged to the
        // next step, whose before is still the last completed frame.
        if (sim.sram.faults().powerLost() && !r.powerLost) {
            r.powerLost = true;
            r.interrupted = r.after.size() - 1;
        }
        return !r.powerLost;
    };
    {
        // This scope ends the first boot, so the second must get its data back through restoreAll.
        // Steps 0 to 2 write frames 1 to 3, step 3 restores, and steps 4 and 5 write frames 4 and
        // 5.
        Boot boot;
        app::BackupUserAppli& m = *boot.backup;
        m.setDefaultAll();
        for (int frame = 1; frame <= 3; ++frame) {
            mutate(m, frame);
            if (!step(m, [&] { m.writeBackAll(); }))
                return r;
        }
    }
    Boot boot;
    app::BackupUserAppli& m = *boot.backup;
    if (!step(m, [&] { m.restoreAll(); }))
        return r;
    for (int frame = 4; frame <= 5; ++frame) {
        mutate(m, frame);
        if (!step(m, [&] { m.writeBackAll(); }))
            return r;
    }
    return r;
}

TEST(BackupSramPowerLoss, TornTransferAtEveryWriteLeavesOneWholeFrame)
{
    ScratchDir dir("sram-powerloss", true);
    setenv("MS_IPC_NAMESPACE", ("cabspl" + std::to_string(getpid())).c_str(), 1);
    std::uint64_t cases = 0;
    for (const std::uint32_t bytes : {0u, 100u, 700u}) {
        for (std::uint32_t k = 0;; ++k) {
            // Each case starts with an empty machine, so no frame left by an earlier case can
            // satisfy the restore.
            std::filesystem::remove_all(dir.path() / "machine");
            std::filesystem::create_directories(dir.path() / "machine");
            pfsim::SimPlatform sim((dir.path() / "machine").string(), 0);
            sim.sram.faults().planWrite({pfsim::Fault::Kind::Torn, k, bytes});
            const SessionRun r = session(sim);
            if (!r.powerLost)
                break; // k is past the session's last transfer
            // The simulator object lives on, so the new boot sees the SRAM just as the interrupted
            // session left it.
            sim.sram.faults().restorePower();
            ++cases;
            Boot boot;
            const bool restored = boot.backup->restoreAll();
            if (r.interrupted == 0 && !restored)
                continue; // lost during the very first write-back: nothing was stored whole yet
            ASSERT_TRUE(restored) << "torn " << bytes << " at transfer " << k;
            const Snapshot got = snapshot(*boot.backup);
            // Either the old or the new frame is acceptable; a mixture of the two is not.
            ASSERT_TRUE(got == r.after[r.interrupted] || got == r.before[r.interrupted])
                << "torn " << bytes << " at transfer " << k << ": not one whole frame";
        }
    }
    // Guards against a fault plan that stops firing: the loops would then end at once and check
    // nothing.
    EXPECT_GT(cases, 100u);
    std::printf("SRAM power-loss cases tried: %llu\n", static_cast<unsigned long long>(cases));
}

} // namespace
