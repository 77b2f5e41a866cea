// The game library's readers with a FIFO, a folder or an oversized file in a file's place: each refuses it at once.
#include "GameLib/Settings.h"
#include "basalt/Platform.h"
#include "jasper/resource/TPOLoader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Runs read on a thread of its own; a reader still waiting after 20 s (in open, on a FIFO no
// one writes) is let go by opening the FIFO's other end, and the case fails.
bool endsAtOnce(const std::function<bool()>& read, const std::string& fifo, bool* result)
{
    // The async policy forces a real thread; a deferred task would run only inside get() and could
    // not be timed.
    auto done = std::async(std::launch::async, read);
    if (done.wait_for(std::chrono::seconds(20)) == std::future_status::ready) {
        *result = done.get();
        return true;
    }
    // With O_NONBLOCK this open fails at once when nobody is reading the FIFO. If a reader is
    // stuck in its open, it succeeds and frees that reader, and the close then gives it end of
    // file. Without this the get() below would wait for ever.
    const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0)
        ::close(writer);
    *result = done.get();
    return false;
}

TEST(HostileFiles, EveryReaderRefusesWhatIsNotAFileOfItsSize)
{
    // mkdtemp writes the unique name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char folder[] = "/tmp/gamelib-hostile-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const fs::path dir = folder;
    const auto fifo = [&](const char* name) {
        const std::string path = (dir / name).string();
        EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
        return path;
    };
    // ftruncate sets the length without writing data, so even the 2 GiB file is quick to make and
    // takes hardly any disk space where sparse files are supported.
    const auto huge = [&](const char* name, std::uint64_t size) {
        const std::string path = (dir / name).string();
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        EXPECT_EQ(::ftruncate(fd, off_t(size)), 0);
        ::close(fd);
        return path;
    };
    const auto folderAt = [&](const char* name) {
        fs::create_directory(dir / name);
        return (dir / name).string();
    };
    // The inner lambda keeps its own copy of the path, as it runs later and on another thread. It
    // is true only if both the state and the load succeed.
    const auto settings = [](const std::string& path) {
        return [path] {
            glb::Settings s;
            return s.createState() && s.load(path.c_str());
        };
    };
    const auto model = [](const std::string& path) {
        return [path] {
            jasper::resource::TPOLoader loader;
            return loader.loadFromFile(path.c_str());
        };
    };
    // Opening is the whole check here: nothing is read, and a null file counts as the refusal.
    const auto engineFile = [](const std::string& path) {
        return [path] {
            std::FILE* f = ore::Platform::openFile(path.c_str(), "rb");
            if (f != nullptr)
                std::fclose(f);
            return f != nullptr;
        };
    };
    // The paths are made while the table is being filled, so every file exists before the first
    // case runs. The std::function member lets three different lambda types share one column. The
    // 2 GiB size is shifted as 64 bits because 2 << 30 does not fit in an int.
    const struct {
        const char* name;
        std::string path;
        std::function<std::function<bool()>(const std::string&)> reader;
        const char* said;
    } cases[] = {
        {"configuration as a FIFO", fifo("conf.lua"), settings, "is a FIFO"},
        {"configuration as a folder", folderAt("dir.lua"), settings, "is a folder"},
        {"configuration of 2 MiB", huge("big.lua", 2 << 20), settings, "is 2097152 bytes, more than the 1 MiB"},
        {"model as a FIFO", fifo("model.tpo"), model, "is a FIFO"},
        {"model of 2 GiB", huge("model2.tpo", std::uint64_t(2) << 30), model, "is 2147483648 bytes, more than the 64 MiB a model"},
        {"engine file as a FIFO", fifo("set.mcn"), engineFile, "is a FIFO"},
        {"engine file as a folder", folderAt("set2.mcn"), engineFile, "is a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::function<bool()> read = c.reader(c.path);
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        // Starts as true so that only a result actually delivered by the reader can pass the check
        // below.
        bool loaded = true;
        const bool ended = endsAtOnce(read, c.path, &loaded);
        const std::string said = testing::internal::GetCapturedStderr();
        // Both captures end before the expectations, or the message of a failed one would be
        // swallowed; the stdout text itself is not needed.
        testing::internal::GetCapturedStdout();
        EXPECT_TRUE(ended) << "the reader waited on " << c.path;
        EXPECT_FALSE(loaded);
        // The message must name the path and the reason together, such as the path of conf.lua
        // followed by ": is a FIFO", so a refusal for some other cause does not pass.
        EXPECT_NE(said.find(c.path + ": " + c.said), std::string::npos) << said;
    }
    fs::remove_all(dir);
}

} // namespace
