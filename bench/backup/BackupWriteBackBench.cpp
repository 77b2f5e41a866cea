// Per-frame cost of the PC-mode backup write-back beside its peer, one fdatasync of the same bytes.
#include "cabinet/BackupCommon.h"
#include "cabinet/BackupMemory.h"
#include "cabinet/BackupUserAppli.h"
#include "cabinet/FileIo.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

struct Session {
    std::filesystem::path dir;
    std::unique_ptr<app::BackupUserAppli> backup;

    explicit Session(bool durable)
        : dir(std::filesystem::temp_directory_path() / ("bench_backup_" + std::to_string(durable)))
    {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        app::BackupConfig config;
        config.saveFilePath = dir.string() + "/";
        config.durableWrites = durable;
        backup = std::make_unique<app::BackupUserAppli>(std::move(config));
        backup->initialize();
        backup->writeBackAllToFiles(); // the first write creates all 46 files
    }
    ~Session()
    {
        backup.reset();
        std::filesystem::remove_all(dir);
    }
};

// A frame in which nothing but the credit routine's block 0 changes (the tag at least).
void BM_WriteBackIdleFrame(benchmark::State& state)
{
    Session s(state.range(0) != 0);
    for (auto _ : state) {
        s.backup->common()->addCreditHundredths(5);
        benchmark::DoNotOptimize(s.backup->writeBackAllToFiles());
    }
}
BENCHMARK(BM_WriteBackIdleFrame)->Arg(0)->Arg(1)->ArgName("durable")->Unit(benchmark::kMicrosecond);

// A game's end: block 0, the system meters, and the title's common, meter and last-game blocks.
void BM_WriteBackGameEndFrame(benchmark::State& state)
{
    Session s(state.range(0) != 0);
    std::uint8_t n = 0;
    for (auto _ : state) {
        ++n;
        s.backup->common()->addCreditHundredths(5);
        for (std::uint32_t b : {2u, 4u, 5u, 6u})
            s.backup->getBlock(b)->data()[n % 100] = n;
        benchmark::DoNotOptimize(s.backup->writeBackAllToFiles());
    }
}
BENCHMARK(BM_WriteBackGameEndFrame)->Arg(0)->Arg(1)->ArgName("durable")->Unit(benchmark::kMicrosecond);

// The peer: the bytes the frame changes (both copies of each changed block) written in place
// into one file and made durable with one fdatasync: 334 for a credit frame (block 0), 12,378
// for a game end (blocks 0, 2 and the title's Common, Meter and LastGame).
void BM_PeerOneFdatasyncOfTheSameBytes(benchmark::State& state)
{
    const auto dir = std::filesystem::temp_directory_path() / "bench_backup_peer";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "peer.bin").string();
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    std::vector<unsigned char> bytes(std::size_t(state.range(0)), 0);
    // Allocated and synced once, as the journal is: the measured fdatasync stores data only.
    if (fd < 0 || ::pwrite(fd, bytes.data(), bytes.size(), 0) != long(bytes.size()) || ::fsync(fd) != 0) {
        state.SkipWithError("cannot make the peer's file");
        return;
    }
    unsigned char n = 0;
    for (auto _ : state) {
        ++n;
        bytes[n % bytes.size()] = n;
        benchmark::DoNotOptimize(::pwrite(fd, bytes.data(), bytes.size(), 0));
        benchmark::DoNotOptimize(::fdatasync(fd));
    }
    ::close(fd);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PeerOneFdatasyncOfTheSameBytes)->Arg(2 * 167)->Arg(2 * (167 + 1548 + 226 + 1060 + 3188))
    ->ArgName("bytes")->Unit(benchmark::kMicrosecond);

// A disk that takes 200 ms for every fdatasync (a busy shared disk's bad moments).
struct SlowSyncIo : app::FileIo {
    int sync(int fd) override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return app::FileIo::sync(fd);
    }
};

// How long the frame thread waits for the disk in a game of 60 frames at 30 a second, each
// changing the credit and every tenth the game's blocks, on a disk whose syncs take 200 ms:
// on the frame thread (writer 0, the peer) and handed to the writer thread (writer 1). One
// iteration is one game; the counters give the worst and the mean wait of a frame.
void BM_FrameWaitForTheDiskWithASlowSync(benchmark::State& state)
{
    const bool writer = state.range(0) != 0;
    const auto dir = std::filesystem::temp_directory_path() / ("bench_backup_slow_" + std::to_string(writer));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    SlowSyncIo io;
    app::BackupConfig config;
    config.saveFilePath = dir.string() + "/";
    config.io = &io;
    config.writerThread = writer;
    auto backup = std::make_unique<app::BackupUserAppli>(std::move(config));
    backup->initialize();
    backup->writeBackAllToFiles();
    backup->waitForWriter();
    double worst = 0, total = 0;
    std::uint64_t frames = 0;
    std::uint8_t n = 0;
    for (auto _ : state) {
        auto frameStart = std::chrono::steady_clock::now();
        for (int f = 0; f < 60; ++f) {
            ++n;
            backup->common()->addCreditHundredths(5);
            if (f % 10 == 0)
                for (std::uint32_t b : {2u, 4u, 5u, 6u})
                    backup->getBlock(b)->data()[n % 100] = n;
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(backup->writeBackAllToFiles());
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            worst = std::max(worst, ms);
            total += ms;
            ++frames;
            frameStart += std::chrono::microseconds(33333);
            std::this_thread::sleep_until(frameStart);
        }
        state.PauseTiming();
        backup->waitForWriter();
        state.ResumeTiming();
    }
    state.counters["worst_wait_ms"] = worst;
    state.counters["mean_wait_ms"] = frames ? total / double(frames) : 0;
    backup.reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FrameWaitForTheDiskWithASlowSync)->Arg(0)->Arg(1)->ArgName("writer")->Iterations(2)
    ->Unit(benchmark::kMillisecond);

} // namespace
