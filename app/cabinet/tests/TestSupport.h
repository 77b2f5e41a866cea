// Shared helpers of the cabinet tests: scratch folders and a file-call seam that fails on command.
#pragma once

#include "cabinet/FileIo.h"

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace cabinet_test {

// A fresh, empty folder below the build tree, removed when the test ends.
class ScratchDir {
public:
    // inMemory puts the folder on /dev/shm when there is one (for tests that make many files).
    explicit ScratchDir(const std::string& name, bool inMemory = false) : path_(base(inMemory) / name)
    {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
        std::filesystem::remove(path_.parent_path(), ec); // only when empty
    }
    // The folder as a save path ("SaveFilePath" values end in a separator).
    std::string savePath() const { return path_.string() + "/"; }
    std::filesystem::path path() const { return path_; }

private:
    static std::filesystem::path base(bool inMemory)
    {
        std::error_code ec;
        if (inMemory && std::filesystem::is_directory("/dev/shm", ec))
            return std::filesystem::path("/dev/shm") / ("cabinet-tests-" + std::to_string(::getpid()));
        return std::filesystem::path(MS_BINARY_DIR) / "test-scratch" / "cabinet";
    }

    std::filesystem::path path_;
};

// Counts every call that changes a file (pwrite, truncate) and applies one fault at a chosen count.
class FaultIo : public app::FileIo {
public:
    enum class Fault {
        None,
        Cut,            // the write never happens, then the power is off
        Torn,           // the first half of the bytes land, then the power is off
        TornTruncated,  // half lands and the file ends right there, then the power is off
        Garbage,        // wrong bytes of the full length land, then the power is off
        Transient,      // the write fails with EIO and nothing lands; the machine runs on
        TransientShort, // half lands, then EIO; the machine runs on
    };

    void arm(std::uint64_t at, Fault fault)
    {
        at_ = at;
        fault_ = fault;
    }
    // A second fault: the power goes at this later write (after a transient first fault).
    void cutAt(std::uint64_t at) { cutAt_ = at; }
    std::uint64_t writes() const { return writes_; }
    bool powerOff() const { return off_; }

    int open(const char* path, Open mode) override { return off_ ? fail() : FileIo::open(path, mode); }
    long pread(int fd, void* b, std::size_t n, std::int64_t o) override { return off_ ? fail() : FileIo::pread(fd, b, n, o); }
    int fileSize(int fd, std::int64_t* s) override { return off_ ? fail() : FileIo::fileSize(fd, s); }
    int makeDirectory(const char* p) override { return off_ ? fail() : FileIo::makeDirectory(p); }
    int directoryState(const char* p) override { return off_ ? -1 : FileIo::directoryState(p); }
    int rename(const char* a, const char* b) override { return off_ ? fail() : FileIo::rename(a, b); }
    // Writes reach the file in call order, as on battery-backed memory; barriers cost nothing.
    int sync(int) override { return off_ ? fail() : 0; }

    long pwrite(int fd, const void* data, std::size_t n, std::int64_t offset) override
    {
        if (off_)
            return fail();
        if (writes_ == cutAt_) {
            ++writes_;
            off_ = true;
            return fail();
        }
        if (writes_++ != at_ || fault_ == Fault::None)
            return FileIo::pwrite(fd, data, n, offset);
        const std::size_t half = n / 2;
        switch (fault_) {
        case Fault::Cut:
            off_ = true;
            return fail();
        case Fault::Torn:
            off_ = true;
            return half ? FileIo::pwrite(fd, data, half, offset) : fail();
        case Fault::TornTruncated:
            off_ = true;
            if (half)
                FileIo::pwrite(fd, data, half, offset);
            FileIo::truncate(fd, offset + std::int64_t(half));
            return fail();
        case Fault::Garbage: {
            off_ = true;
            std::vector<std::uint8_t> junk(n);
            std::mt19937 rng{std::uint32_t(at_)};
            for (auto& b : junk)
                b = std::uint8_t(rng());
            FileIo::pwrite(fd, junk.data(), n, offset);
            return fail();
        }
        case Fault::Transient:
            return fail();
        case Fault::TransientShort:
            if (half)
                return FileIo::pwrite(fd, data, half, offset);
            return fail();
        default:
            return FileIo::pwrite(fd, data, n, offset);
        }
    }

    int truncate(int fd, std::int64_t size) override
    {
        if (off_)
            return fail();
        if (writes_ == cutAt_) {
            ++writes_;
            off_ = true;
            return fail();
        }
        if (writes_++ != at_ || fault_ == Fault::None)
            return FileIo::truncate(fd, size);
        if (fault_ != Fault::Transient && fault_ != Fault::TransientShort)
            off_ = true;
        return fail();
    }

private:
    int fail()
    {
        errno = EIO;
        return -1;
    }

    std::uint64_t writes_ = 0;
    std::uint64_t at_ = ~std::uint64_t(0);
    std::uint64_t cutAt_ = ~std::uint64_t(0);
    Fault fault_ = Fault::None;
    bool off_ = false;
};

inline std::vector<std::uint8_t> readFile(const std::filesystem::path& path)
{
    std::vector<std::uint8_t> bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        int c;
        while ((c = std::fgetc(f)) != EOF)
            bytes.push_back(std::uint8_t(c));
        std::fclose(f);
    }
    return bytes;
}

} // namespace cabinet_test
