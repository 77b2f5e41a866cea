// Fuzz aid: one file in a private temporary folder that each input is written to, for readers that take a path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace fuzzing {

// The folder is made once per process, mode 0700, and the file inside it keeps
// the given name (some readers look at it); the file is rewritten per input.
class InputFile {
public:
    explicit InputFile(const char* name)
    {
        char folder[] = "/tmp/ms-fuzz-XXXXXX";
        if (::mkdtemp(folder) == nullptr)
            std::abort();
        folder_ = folder;
        path_ = folder_ + "/" + name;
    }
    ~InputFile()
    {
        ::unlink(path_.c_str());
        ::rmdir(folder_.c_str());
    }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Writes the bytes with mode 0600 (what a file only its owner reads has).
    const std::string& write(const std::uint8_t* data, std::size_t size)
    {
        ::unlink(path_.c_str());
        std::FILE* f = std::fopen(path_.c_str(), "wb");
        if (f == nullptr || (size != 0 && std::fwrite(data, 1, size, f) != size) || std::fclose(f) != 0)
            std::abort();
        ::chmod(path_.c_str(), 0600);
        return path_;
    }
    const std::string& path() const { return path_; }

private:
    std::string folder_;
    std::string path_;
};

} // namespace fuzzing
