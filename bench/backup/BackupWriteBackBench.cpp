// Per-frame cost of the PC-mode backup write-back: block 0 every frame, plus a game's worth of blocks.
#include "cabinet/BackupCommon.h"
#include "cabinet/BackupMemory.h"
#include "cabinet/BackupUserAppli.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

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

} // namespace
