// Test aid: a folder of this test process's own for the files its tests write, so two runs never share one.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace ms_test {

// <build>/test-scratch/<program>-<pid>/, made on first use and removed with what it holds when
// the process that made it ends (a forked child that exits normally leaves it to its parent).
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string program = "tests";
        std::error_code error;
        const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
        if (!error)
            program = self.filename().string();
        path_ = std::filesystem::path(MS_BINARY_DIR) / "test-scratch" / (program + "-" + std::to_string(owner_));
        std::filesystem::create_directories(path_, error);
    }
    ~ScratchFolder()
    {
        if (::getpid() != owner_)
            return;
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    pid_t owner_ = ::getpid();
    std::filesystem::path path_;
};

// Made again when a test removed it while empty.
inline const std::filesystem::path& scratchFolder()
{
    static const ScratchFolder folder; // test aid: one per process
    std::error_code error;
    std::filesystem::create_directories(folder.path(), error);
    return folder.path();
}

// A path inside the process's folder; the folders of the name are made.
inline std::filesystem::path scratchPath(const std::string& name)
{
    const std::filesystem::path path = scratchFolder() / name;
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    return path;
}

} // namespace ms_test
