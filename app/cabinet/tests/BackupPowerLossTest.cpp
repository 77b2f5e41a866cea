// Power failure at every file write of the backup write-back: a restart must find one whole frame.
#include "cabinet/BackupMemory.h"
#include "cabinet/BackupUserAppli.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

using cabinet_test::FaultIo;
using cabinet_test::ScratchDir;
using Snapshot = std::vector<std::vector<std::uint8_t>>;

std::unique_ptr<app::BackupUserAppli> openManager(const ScratchDir& dir, app::FileIo* io, bool writer = false)
{
    app::BackupConfig config;
    config.writerThread = writer;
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
    std::vector<bool> ok;                  // each call's result
    Snapshot last;
    bool powerCut = false;
};

// A whole session: first start on an empty folder, six frames, a restart with its restore,
// three more frames. The fault seam sees every write of it. With the writer thread each
// frame waits for its store, so the writes come in the same order as on the frame thread.
SessionResult runSession(const ScratchDir& dir, FaultIo& io, bool writer = false)
{
    SessionResult r;
    auto m = openManager(dir, &io, writer);
    auto writeBack = [&] {
        if (!writer)
            return m->writeBackAllToFiles();
        m->writeBackAllToFiles();
        m->waitForWriter();
        return m->isDurable();
    };
    EXPECT_FALSE(m->restoreAllFromFiles()); // empty folder
    m->setDefaultAll();
    auto call = [&](auto&& step) {
        r.before.push_back(r.last);
        r.firstWrite.push_back(io.writes());
        r.ok.push_back(step());
        r.last = snapshot(*m);
        r.after.push_back(r.last);
    };
    r.last = snapshot(*m);
    for (int frame = 1; frame <= 6 && !io.powerOff(); ++frame) {
        mutate(*m, frame);
        call(writeBack);
    }
    if (!io.powerOff()) {
        m = openManager(dir, &io, writer);
        call([&] { return m->restoreAllFromFiles(); });
        for (int frame = 7; frame <= 9 && !io.powerOff(); ++frame) {
            mutate(*m, frame);
            call(writeBack);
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

// Every fault of the kinds at every write of the session; the number of cases tried.
std::uint64_t faultEveryWrite(const std::vector<FaultIo::Fault>& kinds, bool writer)
{
    ScratchDir dir("powerloss", true);
    FaultIo counter;
    const SessionResult clean = runSession(dir, counter, writer);
    const std::uint64_t total = counter.writes();
    EXPECT_GT(total, 100u);

    std::uint64_t cases = 0;
    for (const FaultIo::Fault kind : kinds) {
        for (std::uint64_t k = 0; k < total; ++k) {
            ScratchDir run("powerloss-run", true);
            FaultIo io;
            io.arm(k, kind);
            const SessionResult r = runSession(run, io, writer);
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
                EXPECT_EQ(r.last, clean.last) << label;
                if (r.last != clean.last)
                    return cases;
                if (call + 1 == r.after.size())
                    checkRestart(run, {&r.before[call], &r.after[call]}, label);
                else
                    checkRestart(run, {&r.last}, label);
            }
            if (::testing::Test::HasFatalFailure())
                return cases;
            ++cases;
        }
    }
    return cases;
}

TEST(BackupPowerLoss, EveryWriteOfEverySessionStepLeavesOneWholeFrame)
{
    const std::uint64_t cases =
        faultEveryWrite({FaultIo::Fault::Cut, FaultIo::Fault::Torn, FaultIo::Fault::TornTruncated,
                         FaultIo::Fault::Garbage, FaultIo::Fault::Transient, FaultIo::Fault::TransientShort},
                        false);
    RecordProperty("power_loss_cases", std::to_string(cases));
    std::printf("power-loss cases tried: %llu\n", static_cast<unsigned long long>(cases));
}

// The writer thread stores the same frames by the same writes: every cut still leaves one.
TEST(BackupPowerLoss, EveryWriteOfTheWriterThreadLeavesOneWholeFrame)
{
    const std::uint64_t cases =
        faultEveryWrite({FaultIo::Fault::Cut, FaultIo::Fault::Torn, FaultIo::Fault::Transient}, true);
    std::printf("writer-thread power-loss cases tried: %llu\n", static_cast<unsigned long long>(cases));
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

// checkRestart's rules as a finding: empty when the restart is sound.
std::string restartProblem(const ScratchDir& dir, const std::vector<const Snapshot*>& allowed)
{
    auto m = openManager(dir, nullptr);
    if (!m->restoreAllFromFiles())
        return "nothing restored";
    const Snapshot got = snapshot(*m);
    bool match = false;
    for (const Snapshot* s : allowed)
        match = match || got == *s;
    if (!match)
        return "restored set is not one whole frame";
    mutate(*m, 100);
    if (!m->writeBackAllToFiles())
        return "write-back after the restart failed";
    const Snapshot next = snapshot(*m);
    m = openManager(dir, nullptr);
    if (!m->restoreAllFromFiles() || snapshot(*m) != next)
        return "second restart lost the frame after recovery";
    return {};
}

// The same under a write cache: the frames that repair a failed write must not spend what
// is still stored whole (a cache that loses every unsynced write, and one that keeps them,
// torn writes included).
TEST(BackupPowerLoss, PowerCutUnderAWriteCacheSoonAfterAFailedWrite)
{
    using Policy = cabinet_test::VolatileIo::Policy;
    ScratchDir dir("powerloss3", true);
    FaultIo counter;
    runSession(dir, counter);
    const std::uint64_t total = counter.writes();
    std::uint64_t cases = 0;
    const struct {
        Policy policy;
        bool torn; // the cut's write half landed
        FaultIo::Fault kind;
    } runs[] = {{Policy::LoseAll, false, FaultIo::Fault::Transient},
                {Policy::LoseAll, false, FaultIo::Fault::TransientShort},
                {Policy::KeepAll, true, FaultIo::Fault::Transient},
                {Policy::KeepAll, true, FaultIo::Fault::TransientShort}};
    for (const auto& cache : runs) {
        const FaultIo::Fault kind = cache.kind;
        for (std::uint64_t k = 0; k < total; ++k) {
            for (std::uint64_t later = 1; later <= 2; ++later) {
                ScratchDir run("powerloss3-run", true);
                cabinet_test::VolatileIo io(cache.policy);
                io.arm(k, kind);
                io.cutAt(k + later, cache.torn);
                const SessionResult r = runSession(run, io);
                if (!r.powerCut)
                    continue;
                std::size_t failed = 0, call = 0;
                while (failed + 1 < r.firstWrite.size() && r.firstWrite[failed + 1] <= k)
                    ++failed;
                while (call + 1 < r.firstWrite.size() && r.firstWrite[call + 1] <= k + later)
                    ++call;
                std::vector<const Snapshot*> allowed;
                for (std::size_t c = failed; c <= call; ++c) {
                    allowed.push_back(&r.before[c]);
                    allowed.push_back(&r.after[c]);
                }
                if (failed == 0) {
                    auto m = openManager(run, nullptr);
                    if (!m->restoreAllFromFiles()) {
                        ++cases;
                        continue;
                    }
                }
                ASSERT_EQ(restartProblem(run, allowed), "")
                    << "transient " << int(kind) << " at " << k << ", cut at " << k + later;
                ++cases;
            }
        }
    }
    std::printf("failure-then-power-loss cases under a cache tried: %llu\n", static_cast<unsigned long long>(cases));
}

// Cuts the power (a clean cut and a torn write) at each write from `from` to `to`,
// and as each sync is asked for, under a write cache with the given policy; the
// first problem found, or empty.
std::string cutsUnderACache(cabinet_test::VolatileIo::Policy policy, std::uint32_t seed, std::uint64_t from,
                            std::uint64_t to, std::uint64_t removedBarrier = ~std::uint64_t(0), bool tornToo = true)
{
    cabinet_test::VolatileIo counter(cabinet_test::VolatileIo::Policy::KeepAll);
    {
        ScratchDir run("cache-count", true);
        counter.ignoreBarrierAt(removedBarrier);
        runSession(run, counter);
    }
    struct Cut {
        FaultIo::Fault kind; // None: at a sync
        std::uint64_t at;    // write index, or sync index
    };
    std::vector<Cut> cuts;
    for (std::uint64_t k = from; k < to; ++k) {
        cuts.push_back({FaultIo::Fault::Cut, k});
        if (tornToo)
            cuts.push_back({FaultIo::Fault::Torn, k});
    }
    for (std::uint64_t j = 0; j < counter.syncWrites().size(); ++j)
        if (counter.syncWrites()[j] >= from && counter.syncWrites()[j] <= to)
            cuts.push_back({FaultIo::Fault::None, j});
    for (const Cut& cut : cuts) {
        ScratchDir run("cache-run", true);
        cabinet_test::VolatileIo io(policy, seed);
        io.ignoreBarrierAt(removedBarrier);
        if (cut.kind == FaultIo::Fault::None)
            io.cutAtSync(cut.at);
        else
            io.arm(cut.at, cut.kind);
        const SessionResult r = runSession(run, io);
        if (!r.powerCut)
            continue;
        const std::uint64_t k = cut.kind == FaultIo::Fault::None ? counter.syncWrites()[cut.at] : cut.at;
        // A sync asked for when the next call's first write is due is the last
        // barrier of the call before.
        const bool atSync = cut.kind == FaultIo::Fault::None;
        std::size_t call = 0;
        while (call + 1 < r.firstWrite.size() &&
               (atSync ? r.firstWrite[call + 1] < k : r.firstWrite[call + 1] <= k))
            ++call;
        if (call == 0) {
            // Lost during the very first write-back: a restart may find nothing whole.
            auto m = openManager(run, nullptr);
            if (!m->restoreAllFromFiles())
                continue;
        }
        const std::string problem = restartProblem(run, {&r.before[call], &r.after[call]});
        if (!problem.empty())
            return std::string(atSync ? "cut at sync " : "fault at write ") +
                   std::to_string(cut.at) + " (" + std::to_string(int(cut.kind)) + "): " + problem;
    }
    return {};
}

// A disk that loses what any file was given since its last sync: the barriers of the
// write-back are what keeps one whole frame, whichever files lose their unsynced writes.
TEST(BackupPowerLoss, EveryCutWithAWriteCacheLeavesOneWholeFrame)
{
    ScratchDir dir("cache", true);
    FaultIo counter;
    runSession(dir, counter);
    const std::uint64_t total = counter.writes();
    using Policy = cabinet_test::VolatileIo::Policy;
    struct Case {
        const char* name;
        Policy policy;
        std::uint32_t seed;
        bool torn; // torn writes as well as clean cuts (the cache-less test has them all)
    };
    const Case cases[] = {
        {"every file loses", Policy::LoseAll, 0, true},
        {"some files lose", Policy::LoseSome, 1, false},
        {"only the newest file keeps", Policy::KeepNewest, 0, false},
        {"only the newest file loses", Policy::LoseNewest, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cutsUnderACache(c.policy, c.seed, 0, total, ~std::uint64_t(0), c.torn), "");
    }
}

// The model is strong enough to need the barriers. Taking all of them away fails it;
// so does taking away any one barrier between writes of different files (what was
// written before it must be stored before what is written after it), unless it is in
// the first write-back, which may leave nothing whole anyway, or in the session's last
// one, after which no later frame can show what it lost.
TEST(BackupPowerLoss, RemovingABarrierIsCaught)
{
    using cabinet_test::VolatileIo;
    ScratchDir dir("cache-barriers", true);
    VolatileIo counter(VolatileIo::Policy::KeepAll);
    const SessionResult clean = runSession(dir, counter);
    const std::uint64_t total = counter.writes();
    const auto& log = counter.writeLog();
    ASSERT_EQ(log.size(), total);

    // Every barrier gone: the session as with durable writes off.
    struct NoBarriers final : VolatileIo {
        NoBarriers() : VolatileIo(Policy::LoseAll) {}
        int sync(int) override { return powerOff() ? -1 : 0; }
    };
    bool allCaught = false;
    for (std::uint64_t k = clean.firstWrite[1]; k < total && !allCaught; ++k) {
        ScratchDir run("cache-nobarrier", true);
        NoBarriers io;
        io.arm(k, FaultIo::Fault::Cut);
        const SessionResult r = runSession(run, io);
        std::size_t call = 0;
        while (call + 1 < r.firstWrite.size() && r.firstWrite[call + 1] <= k)
            ++call;
        allCaught = !restartProblem(run, {&r.before[call], &r.after[call]}).empty();
    }
    EXPECT_TRUE(allCaught) << "a session without barriers passed every cut";

    std::vector<std::uint64_t> barriers(counter.syncWrites().begin(), counter.syncWrites().end());
    barriers.erase(std::unique(barriers.begin(), barriers.end()), barriers.end());
    std::vector<std::uint64_t> required, missed;
    for (std::size_t i = 0; i < barriers.size(); ++i) {
        const std::uint64_t at = barriers[i];
        if (at == 0 || at >= total || at < clean.firstWrite[1] || at >= clean.firstWrite.back())
            continue;
        const std::uint64_t next = i + 1 < barriers.size() ? barriers[i + 1] : total;
        bool others = false;
        for (std::uint64_t w = at; w < next && w < total; ++w)
            others = others || log[w].path != log[at - 1].path;
        if (!others)
            continue;
        required.push_back(at);
        using Policy = VolatileIo::Policy;
        const bool caught = !cutsUnderACache(Policy::LoseOlder, std::uint32_t(at), at, total, at, false).empty() ||
                            !cutsUnderACache(Policy::LoseAll, 0, at, total, at, false).empty();
        if (!caught)
            missed.push_back(at);
    }
    ASSERT_GE(required.size(), 4u);
    std::string list;
    for (std::uint64_t at : missed)
        list += " " + std::to_string(at);
    EXPECT_TRUE(missed.empty()) << "barriers (at write counts) whose removal no cut catches, of " << required.size()
                                << ":" << list;
}

// One sync fails anywhere in the session the way Linux fails one (reported once, the file's
// unsynced pages dropped) and the machine runs on; the power then goes at the end, or at
// one of the next syncs. A write-back that returned true must be what a restart finds, and
// any other cut must find the old or the new frame of its call.
TEST(BackupPowerLoss, AFailedSyncAnywhereStillRestoresOneWholeFrame)
{
    using cabinet_test::VolatileIo;
    ScratchDir dir("failsync-count", true);
    VolatileIo counter(VolatileIo::Policy::KeepAll);
    runSession(dir, counter);
    const std::uint64_t syncs = counter.syncs();
    ASSERT_GT(syncs, 8u);
    std::uint64_t cases = 0;
    // Cuts at one of the next syncs lose every unsynced write; torn cuts at one of the next
    // writes keep what landed, so a write-back that spends the one slot still stored whole
    // after the failure shows.
    struct Cut {
        VolatileIo::Policy policy;
        std::uint64_t later; // syncs after the failed one; 0: none, the power goes at the end
        std::uint64_t laterWrite; // or, when not 0, writes after it, torn
    };
    std::vector<Cut> cuts;
    for (std::uint64_t later = 0; later <= 3; ++later)
        cuts.push_back({VolatileIo::Policy::LoseAll, later, 0});
    for (std::uint64_t w = 1; w <= 2; ++w)
        cuts.push_back({VolatileIo::Policy::KeepAll, 0, w});
    for (std::uint64_t n = 0; n < syncs; ++n) {
        for (const Cut& cut : cuts) {
            const std::uint64_t later = cut.later + cut.laterWrite;
            ScratchDir run("failsync-run", true);
            VolatileIo io(cut.policy);
            io.failSyncAt(n);
            if (cut.later > 0)
                io.cutAtSync(n + cut.later);
            if (cut.laterWrite > 0)
                io.cutAt(counter.syncWrites()[n] + cut.laterWrite - 1, true);
            const SessionResult r = runSession(run, io);
            if (later > 0 && !r.powerCut)
                continue;
            if (!r.powerCut)
                io.cutPower();
            const std::string label = "sync " + std::to_string(n) + " failed, cut " + std::to_string(cut.later) +
                                      " syncs or " + std::to_string(cut.laterWrite) + " writes later";
            // The call the power went in (the last one run) may have stored its frame or not;
            // so may every call back to the last one that returned true.
            const std::size_t call = r.after.size() - 1;
            std::vector<const Snapshot*> allowed{&r.after[call]};
            if (r.powerCut || !r.ok[call]) {
                std::size_t c = call;
                while (c > 0 && !r.ok[c - 1])
                    allowed.push_back(&r.after[--c]);
                allowed.push_back(&r.before[c]);
                // Before the first call that returned true nothing whole was promised.
                if (c == 0) {
                    auto m = openManager(run, nullptr);
                    if (!m->restoreAllFromFiles()) {
                        ++cases;
                        continue;
                    }
                }
            }
            ASSERT_EQ(restartProblem(run, allowed), "") << label;
            ++cases;
        }
    }
    std::printf("failed-sync cases tried: %llu\n", static_cast<unsigned long long>(cases));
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

namespace {

// A session as in play: the frame thread runs ahead of the writer, handing sets while
// others are stored and replacing some before they are stored. frames[n] is the state
// write-back n handed; promised the newest write-back the gate ever called durable.
void runAhead(const ScratchDir& dir, FaultIo& io, std::vector<Snapshot>& frames, std::uint64_t& promised)
{
    constexpr int kFrames = 12;
    auto m = openManager(dir, &io, true);
    if (!m->restoreAllFromFiles())
        m->setDefaultAll();
    frames.assign(1, snapshot(*m));
    promised = 0;
    for (int f = 1; f <= kFrames + 1; ++f) {
        if (f == kFrames + 1)
            m->waitForWriter(); // the last frame changes nothing and learns the last store
        else
            mutate(*m, f);
        m->writeBackAllToFiles();
        frames.push_back(snapshot(*m));
        promised = std::max<std::uint64_t>(promised, m->storedWriteBacks());
    }
}

// "" when the restart finds a whole frame no older than the promised one.
std::string promiseKept(const ScratchDir& dir, const std::vector<Snapshot>& frames, std::uint64_t promised)
{
    auto m = openManager(dir, nullptr);
    if (!m->restoreAllFromFiles())
        return promised == 0 ? "" : "nothing restored after write-back " + std::to_string(promised) + " was durable";
    const Snapshot got = snapshot(*m);
    for (std::size_t n = promised; n < frames.size(); ++n)
        if (got == frames[n])
            return "";
    return "the restored set is no frame from write-back " + std::to_string(promised) + " on";
}

} // namespace

// Wherever the power goes while the writer runs behind, a restart finds a whole frame at
// least as new as the newest one the gate called durable: nothing a hopper start or a
// medal-bank request waited for is taken back. On a disk without a cache (the same boot,
// the block files) and on one that loses every unsynced write (a new boot, the journal).
TEST(BackupPowerLoss, AWriterRunningBehindKeepsEveryFrameTheGateCalledDurable)
{
    ScratchDir countDir("ahead-count", true);
    FaultIo counter;
    std::vector<Snapshot> frames;
    std::uint64_t promised = 0;
    runAhead(countDir, counter, frames, promised);
    ASSERT_EQ(promised, frames.size() - 1); // run to its end, everything is durable
    const std::uint64_t total = counter.writes() + 40; // the writer may store more sets in another run
    std::uint64_t cases = 0;
    for (std::uint64_t k = 0; k < total; ++k) {
        for (const FaultIo::Fault kind : {FaultIo::Fault::Cut, FaultIo::Fault::Torn}) {
            ScratchDir run("ahead-run", true);
            FaultIo io;
            io.arm(k, kind);
            runAhead(run, io, frames, promised);
            ASSERT_EQ(promiseKept(run, frames, promised), "") << "fault " << int(kind) << " at write " << k;
            ++cases;
        }
        ScratchDir run("ahead-cache", true);
        cabinet_test::VolatileIo io(cabinet_test::VolatileIo::Policy::LoseAll);
        io.arm(k, FaultIo::Fault::Cut);
        runAhead(run, io, frames, promised);
        if (!io.powerOff())
            io.cutPower();
        ASSERT_EQ(promiseKept(run, frames, promised), "") << "cut under a cache at write " << k;
        ++cases;
    }
    std::printf("writer-behind power-loss cases tried: %llu\n", static_cast<unsigned long long>(cases));
}
