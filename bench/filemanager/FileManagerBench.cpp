// Benchmark: MB/s of loading many small and a few large files through the file manager against plain read().
#include "pumice/File.h"
#include "pumice/FileManager.h"
#include "pumice/Zdx.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct FileSet {
    std::vector<std::string> paths;
    std::size_t bytes = 0;
};

// Fixture files, written once per set and kept in the page cache by the first run.
FileSet makeSet(const char* name, int count, std::size_t size)
{
    FileSet set;
    auto dir = std::filesystem::temp_directory_path() / ("bench_filemanager_" + std::to_string(::getpid()) + name);
    std::filesystem::create_directories(dir);
    std::vector<char> data(size);
    for (std::size_t i = 0; i < size; ++i)
        data[i] = char(i * 131 + 7);
    for (int i = 0; i < count; ++i) {
        std::string path = (dir / ("f" + std::to_string(i) + ".bin")).string();
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(data.data(), 1, size, f);
        std::fclose(f);
        set.paths.push_back(path);
        set.bytes += size;
    }
    return set;
}

const FileSet& smallSet()
{
    static const FileSet set = makeSet("small", 400, 8 * 1024);
    return set;
}

const FileSet& largeSet()
{
    static const FileSet set = makeSet("large", 4, 16 << 20);
    return set;
}

const FileSet& setOf(int which) { return which == 0 ? smallSet() : largeSet(); }

// All requests queued at once, frames run until every one is back idle, as a
// loading screen does.
void fileManager(benchmark::State& state)
{
    const FileSet& set = setOf(int(state.range(0)));
    zdxInit(16);
    pumice::FileManager* manager = pumice::FileManager::create(nullptr, 3);
    std::vector<pumice::File*> files;
    for (std::size_t i = 0; i < set.paths.size(); ++i)
        files.push_back(pumice::File::create());
    for (auto _ : state) {
        for (std::size_t i = 0; i < files.size(); ++i)
            files[i]->load(set.paths[i].c_str(), nullptr, nullptr);
        for (bool done = false; !done;) {
            manager->frame();
            done = true;
            for (pumice::File* f : files)
                done = done && f->isFinished();
        }
        benchmark::DoNotOptimize(files.back()->getData());
    }
    for (pumice::File* f : files)
        delete f;
    pumice::FileManager::destroy();
    zdxExit();
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(set.bytes));
}

// The same files, each opened, read whole into a fresh buffer and closed.
void plainRead(benchmark::State& state)
{
    const FileSet& set = setOf(int(state.range(0)));
    for (auto _ : state) {
        for (const std::string& path : set.paths) {
            int fd = ::open(path.c_str(), O_RDONLY);
            off_t size = ::lseek(fd, 0, SEEK_END);
            ::lseek(fd, 0, SEEK_SET);
            std::vector<char> buffer(std::size_t(size) + 2048);
            std::size_t done = 0;
            while (done < std::size_t(size)) {
                ssize_t n = ::read(fd, buffer.data() + done, std::size_t(size) - done);
                if (n <= 0)
                    break;
                done += std::size_t(n);
            }
            ::close(fd);
            benchmark::DoNotOptimize(buffer.data());
        }
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(set.bytes));
}

} // namespace

// Argument 0: 400 files of 8 KB; argument 1: 4 files of 16 MB.
BENCHMARK(fileManager)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(plainRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
