// Power failure at every file write of the backup write-back: a restart must find one whole frame.
#include "cabinet/BackupMemory.h"
#include "cabinet/BackupUserAppli.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

using cabinet_test::FaultIo;
using cabinet_test::ScratchDir;
using Snapshot = std::vector<std::vector<std::uint8_t>>;

std::unique_ptr<app::BackupUserAppli> openManager(const ScratchDir& dir, app::FileIo* io)
{
    app::BackupConfig config;
    config.saveFilePath = dir.savePath();
    config.gameId = "MSLT0001";
    config.io = io;
    auto manager = std::make_unique<app::BackupUserAppli>(std::move(config));
    manager->initialize();
    return manager;
}

// The stored state of the 23 restore-list blocks, without the write tag.
Snapshot snapshot(const app::BackupUserAppli& m)
{
    Snapshot s;
    for (std::uint32_t b : app::BackupUserAppli::kRestoreList) {
        const app::BackupMemory* block = m.getBlock(b);
        s.emplace_back(block->data(), block->data() + block->getSize());
    }
    s[0][0] = 0;
    return s;
}

// Frame f's changes: credit every frame, more blocks on some frames, nothing random in between
// runs so every run of the session is identical.
void mutate(app::BackupUserAppli& m, int frame)
{
    std::mt19937 rng{std::uint32_t(frame) * 7919u};
    m.getBlock(0)->data()[21] = std::uint8_t(frame); // credit
    const int blocks = frame % 3 == 0 ? 0 : frame % 3 == 1 ? 3 : 12;
    for (int i = 0; i < blocks; ++i) {
        const std::uint32_t b = app::BackupUserAppli::kRestoreList[1 + rng() % 22];
        app::BackupMemory* block = m.getBlock(b);
        for (int k = 0; k < 4; ++k)
            block->data()[rng() % block->getSize()] = std::uint8_t(rng());
    }
}

struct SessionResult {
    std::vector<Snapshot> before; // per write-back call: the stored state it starts from
    std::vector<Snapshot> after;  // and the state it stores
    std::vector<std::uint64_t> firstWrite; // the write count at each call's start
    Snapshot last;
    bool powerCut = false;
};

// A whole session: first start on an empty folder, six frames, a restart with its restore,
// three more frames. The fault seam sees every write of it.
SessionResult runSession(const ScratchDir& dir, FaultIo& io)
{
    SessionResult r;
    auto m = openManager(dir, &io);
    EXPECT_FALSE(m->restoreAllFromFiles()); // empty folder
    m->setDefaultAll();
    auto call = [&](auto&& step) {
        r.before.push_back(r.last);
        r.firstWrite.push_back(io.writes());
        step();
        r.last = snapshot(*m);
        r.after.push_back(r.last);
    };
    r.last = snapshot(*m);
    for (int frame = 1; frame <= 6 && !io.powerOff(); ++frame) {
        mutate(*m, frame);
        call([&] { m->writeBackAllToFiles(); });
    }
    if (!io.powerOff()) {
        m = openManager(dir, &io);
        call([&] { m->restoreAllFromFiles(); });
        for (int frame = 7; frame <= 9 && !io.powerOff(); ++frame) {
            mutate(*m, frame);
            call([&] { m->writeBackAllToFiles(); });
        }
    }
    r.powerCut = io.powerOff();
    return r;
}

// Restores with a plain file system and checks the result against the allowed states; then
// runs one more frame and restarts again, which must not roll anything back.
void checkRestart(const ScratchDir& dir, const std::vector<const Snapshot*>& allowed, const std::string& label)
{
    auto m = openManager(dir, nullptr);
    ASSERT_TRUE(m->restoreAllFromFiles()) << label;
    const Snapshot got = snapshot(*m);
    bool match = false;
    for (const Snapshot* s : allowed)
        match = match || got == *s;
    ASSERT_TRUE(match) << label << ": restored set is not one whole frame";

    mutate(*m, 100);
    ASSERT_TRUE(m->writeBackAllToFiles()) << label;
    const Snapshot next = snapshot(*m);
    m = openManager(dir, nullptr);
    ASSERT_TRUE(m->restoreAllFromFiles()) << label;
    ASSERT_EQ(snapshot(*m), next) << label << ": second restart lost the frame after recovery";
}

TEST(BackupPowerLoss, EveryWriteOfEverySessionStepLeavesOneWholeFrame)
{
    ScratchDir dir("powerloss", true);
    FaultIo counter;
    const SessionResult clean = runSession(dir, counter);
    const std::uint64_t total = counter.writes();
    ASSERT_GT(total, 100u);

    const FaultIo::Fault kinds[] = {FaultIo::Fault::Cut, FaultIo::Fault::Torn, FaultIo::Fault::TornTruncated,
                                    FaultIo::Fault::Garbage, FaultIo::Fault::Transient,
                                    FaultIo::Fault::TransientShort};
    std::uint64_t cases = 0;
    for (const FaultIo::Fault kind : kinds) {
        for (std::uint64_t k = 0; k < total; ++k) {
            ScratchDir run("powerloss-run", true);
            FaultIo io;
            io.arm(k, kind);
            const SessionResult r = runSession(run, io);
            const std::string label = "fault " + std::to_string(int(kind)) + " at write " + std::to_string(k);
            std::size_t call = 0;
            while (call + 1 < r.firstWrite.size() && r.firstWrite[call + 1] <= k)
                ++call;
            if (r.powerCut) {
                // The call that was running when the power went: its old or its new state.
                if (call == 0) {
                    // Lost during the very first write-back: a restart may find nothing whole.
                    auto m = openManager(run, nullptr);
                    if (!m->restoreAllFromFiles()) {
                        ++cases;
                        continue;
                    }
                    if (kind == FaultIo::Fault::Garbage) {
                        // With no second copy yet, wrong bytes in the one-byte write that
                        // completes the first copy cannot be told apart (the files carry no
                        // checksum): allow that last byte of block 0 alone to differ.
                        Snapshot got = snapshot(*m), want = r.after[0];
                        got[0].back() = want[0].back() = 0;
                        if (got == want) {
                            ++cases;
                            continue;
                        }
                    }
                }
                checkRestart(run, {&r.before[call], &r.after[call]}, label);
            } else {
                // The machine ran on after a failed write: later frames must have healed it,
                // unless the failure hit the session's last write-back.
                ASSERT_EQ(r.last, clean.last) << label;
                if (call + 1 == r.after.size())
                    checkRestart(run, {&r.before[call], &r.after[call]}, label);
                else
                    checkRestart(run, {&r.last}, label);
            }
            if (::testing::Test::HasFatalFailure())
                return;
            ++cases;
        }
    }
    RecordProperty("power_loss_cases", std::to_string(cases));
    std::printf("power-loss cases tried: %llu\n", static_cast<unsigned long long>(cases));
}

TEST(BackupPowerLoss, PowerCutSoonAfterAFailedWriteStillLeavesOneWholeFrame)
{
    // A failed write leaves the copies out of step; the frames that repair them must be as
    // safe as any other. Transient failure at write k, then the power goes a few writes later.
    ScratchDir dir("powerloss2", true);
    FaultIo counter;
    runSession(dir, counter);
    const std::uint64_t total = counter.writes();
    std::uint64_t cases = 0;
    for (const FaultIo::Fault kind : {FaultIo::Fault::Transient, FaultIo::Fault::TransientShort}) {
        for (std::uint64_t k = 0; k < total; ++k) {
            for (std::uint64_t later = 1; later <= 12; ++later) {
                ScratchDir run("powerloss2-run", true);
                FaultIo io;
                io.arm(k, kind);
                io.cutAt(k + later);
                const SessionResult r = runSession(run, io);
                if (!r.powerCut)
                    continue;
                const std::uint64_t cut = k + later;
                std::size_t failed = 0, call = 0;
                while (failed + 1 < r.firstWrite.size() && r.firstWrite[failed + 1] <= k)
                    ++failed;
                while (call + 1 < r.firstWrite.size() && r.firstWrite[call + 1] <= cut)
                    ++call;
                // Any state stored whole from the failed call on is acceptable.
                std::vector<const Snapshot*> allowed;
                for (std::size_t c = failed; c <= call; ++c) {
                    allowed.push_back(&r.before[c]);
                    allowed.push_back(&r.after[c]);
                }
                const std::string label = "transient " + std::to_string(int(kind)) + " at " + std::to_string(k) +
                                          ", cut at " + std::to_string(cut);
                if (failed == 0) {
                    auto m = openManager(run, nullptr);
                    if (!m->restoreAllFromFiles()) {
                        ++cases;
                        continue;
                    }
                }
                checkRestart(run, allowed, label);
                if (::testing::Test::HasFatalFailure())
                    return;
                ++cases;
            }
        }
    }
    std::printf("failure-then-power-loss cases tried: %llu\n", static_cast<unsigned long long>(cases));
}

TEST(BackupPowerLoss, DamageToAnyOneFileAtRestFallsBackToTheOtherCopy)
{
    ScratchDir dir("atrest", true);
    FaultIo io;
    const SessionResult r = runSession(dir, io);
    std::uint64_t cases = 0;
    for (std::uint32_t b : app::BackupUserAppli::kRestoreList) {
        for (int copy = 0; copy < 2; ++copy) {
            for (int damage = 0; damage < 3; ++damage) {
                ScratchDir run("atrest-run", true);
                std::filesystem::copy(dir.path(), run.path(), std::filesystem::copy_options::recursive |
                                                                  std::filesystem::copy_options::overwrite_existing);
                char name[32];
                std::snprintf(name, sizeof name, "sram_%03u.bin", 2 * b + copy);
                const auto file = run.path() / "save" / name;
                const auto size = std::filesystem::file_size(file);
                if (damage == 0)
                    std::filesystem::resize_file(file, size / 2);
                else if (damage == 1)
                    std::filesystem::remove(file);
                else
                    std::filesystem::resize_file(file, size + 1);
                checkRestart(run, {&r.last}, std::string("damaged ") + name);
                if (::testing::Test::HasFatalFailure())
                    return;
                ++cases;
            }
        }
    }
    std::printf("at-rest damage cases tried: %llu\n", static_cast<unsigned long long>(cases));
}

} // namespace
