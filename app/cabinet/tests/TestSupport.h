// Shared helpers of the cabinet tests: scratch folders and a file-call seam that fails on command.
#pragma once

#include "cabinet/FileIo.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>
#include <zlib.h>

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
    // A second fault: the power goes at this later write (after a transient first fault),
    // torn: with the first half of that write landed.
    void cutAt(std::uint64_t at, bool torn = false)
    {
        cutAt_ = at;
        cutTorn_ = torn;
    }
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
    int syncDirectory(const char*) override { return off_ ? fail() : 0; }

    long pwrite(int fd, const void* data, std::size_t n, std::int64_t offset) override
    {
        if (off_)
            return fail();
        if (writes_ == cutAt_) {
            ++writes_;
            off_ = true;
            if (cutTorn_ && n / 2 > 0)
                FileIo::pwrite(fd, data, n / 2, offset);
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

protected:
    void powerFails() { off_ = true; }

private:
    int fail()
    {
        errno = EIO;
        return -1;
    }

    std::uint64_t writes_ = 0;
    std::uint64_t at_ = ~std::uint64_t(0);
    std::uint64_t cutAt_ = ~std::uint64_t(0);
    bool cutTorn_ = false;
    Fault fault_ = Fault::None;
    bool off_ = false;
};

// A disk with a write cache: what a file was given since its last sync may be lost
// when the power goes. At the cut each file that has unsynced writes keeps them or
// falls back to its content at its last sync (empty for one never synced), as the
// policy says; the fault itself is FaultIo's. One barrier may be taken away: the
// syncs asked for at one write count (one barrier syncs every file it waits for).
class VolatileIo : public FaultIo {
public:
    // LoseSome picks the files by the seed; LoseOlder loses the files whose first
    // unsynced write came before write count `seed`, and keeps the later ones: the
    // order a missing barrier there would fail to keep. KeepNewest keeps only the
    // file first written last since its sync, LoseNewest loses only that one.
    enum class Policy { KeepAll, LoseAll, LoseSome, LoseOlder, KeepNewest, LoseNewest };

    explicit VolatileIo(Policy policy, std::uint32_t seed = 0) : policy_(policy), seed_(seed) {}
    // A boot of its own: a restart through the real file system after a power cut is a new
    // boot, in which the cache may have lost anything not synced. (FaultIo's cuts keep what
    // was written, as a killed process does, so it runs in the real boot.)
    std::string bootId() override { return "volatile-io-boot"; }
    // The power goes now, between calls.
    void cutPower()
    {
        powerFails();
        afterFault();
    }
    // Sync call n (from 0) fails as Linux fails one: the error is reported once and the
    // file's unsynced pages are dropped, so it holds what it held at its last good sync.
    void failSyncAt(std::uint64_t n) { failSync_ = n; }
    void ignoreBarrierAt(std::uint64_t writeCount) { ignoredAt_ = writeCount; }
    // The power goes as the n-th sync call (from 0) is asked for, before it takes effect.
    void cutAtSync(std::uint64_t n) { syncCut_ = n; }
    std::uint64_t syncs() const { return syncs_; }
    // The write count when each sync was asked for.
    const std::vector<std::uint64_t>& syncWrites() const { return syncWrites_; }
    // Every write and truncation in order: the file, the offset (the new size of a
    // truncation) and the byte count (0 for a truncation).
    struct Write {
        std::string path;
        std::int64_t offset;
        std::size_t bytes;
    };
    const std::vector<Write>& writeLog() const { return log_; }

    int open(const char* path, Open mode) override
    {
        const bool existed = std::filesystem::exists(path);
        const int fd = FaultIo::open(path, mode);
        if (fd >= 0 && !existed)
            newEntries_[path] = parentOf(path);
        if (fd >= 0) {
            paths_[fd] = path;
            if (durable_.find(path) == durable_.end())
                durable_[path] = readBack(path); // what was on the disk before this run saw it
        }
        return fd;
    }
    int close(int fd) override
    {
        paths_.erase(fd);
        return FaultIo::close(fd);
    }
    long pwrite(int fd, const void* data, std::size_t n, std::int64_t offset) override
    {
        dirty(fd);
        log(fd, offset, n);
        const long r = FaultIo::pwrite(fd, data, n, offset);
        afterFault();
        return r;
    }
    int truncate(int fd, std::int64_t size) override
    {
        dirty(fd);
        log(fd, size, 0);
        const int r = FaultIo::truncate(fd, size);
        afterFault();
        return r;
    }
    int makeDirectory(const char* path) override
    {
        const int r = FaultIo::makeDirectory(path);
        if (r == 0)
            newEntries_[path] = parentOf(path);
        return r;
    }
    int rename(const char* from, const char* to) override
    {
        const int r = FaultIo::rename(from, to);
        if (r == 0)
            newEntries_[to] = parentOf(to); // lost at a cut until its folder is synced
        return r;
    }
    // A folder's entries created since its last sync are lost at a cut (a file created and
    // synced is still gone if its folder was not).
    int syncDirectory(const char* path) override
    {
        const int r = FaultIo::syncDirectory(path);
        if (r == 0) {
            const std::string folder = withoutSlash(path);
            for (auto it = newEntries_.begin(); it != newEntries_.end();)
                it = it->second == folder ? newEntries_.erase(it) : std::next(it);
        }
        return r;
    }
    int sync(int fd) override
    {
        if (!powerOff() && syncs_ == failSync_) {
            ++syncs_;
            auto it = paths_.find(fd);
            if (it != paths_.end() && dirty_.erase(it->second)) {
                const std::vector<std::uint8_t>& bytes = durable_[it->second];
                FileIo::truncate(fd, 0);
                if (!bytes.empty())
                    FileIo::pwrite(fd, bytes.data(), bytes.size(), 0);
            }
            errno = EIO;
            return -1;
        }
        if (!powerOff() && syncs_ == syncCut_) {
            ++syncs_;
            powerFails();
            afterFault();
            errno = EIO;
            return -1;
        }
        const int r = FaultIo::sync(fd);
        if (r == 0)
            syncWrites_.push_back(writes());
        if (r == 0)
            ++syncs_;
        if (r == 0 && writes() != ignoredAt_) {
            auto it = paths_.find(fd);
            if (it != paths_.end()) {
                durable_[it->second] = readBack(it->second);
                dirty_.erase(it->second);
            }
        }
        return r;
    }

private:
    static std::vector<std::uint8_t> readBack(const std::string& path);
    static std::string withoutSlash(std::string path)
    {
        while (path.size() > 1 && path.back() == '/')
            path.pop_back();
        return path;
    }
    static std::string parentOf(const std::string& path)
    {
        const std::string p = withoutSlash(path);
        const std::size_t slash = p.rfind('/');
        return slash == std::string::npos ? "." : slash == 0 ? "/" : p.substr(0, slash);
    }
    void log(int fd, std::int64_t offset, std::size_t bytes)
    {
        auto it = paths_.find(fd);
        log_.push_back(Write{it != paths_.end() ? it->second : std::string(), offset, bytes});
    }
    void dirty(int fd)
    {
        auto it = paths_.find(fd);
        if (it != paths_.end() && !powerOff())
            dirty_.emplace(it->second, writes()); // keeps the first unsynced write's count
    }
    // Once the power is off, the cache decides what each file keeps.
    void afterFault()
    {
        if (!powerOff() || applied_)
            return;
        applied_ = true;
        std::uint32_t k = seed_;
        std::uint64_t newest = 0;
        for (const auto& entry : dirty_)
            newest = std::max(newest, entry.second);
        for (const auto& [path, firstWrite] : dirty_) {
            k = k * 1103515245u + 12345u;
            const bool lose = policy_ == Policy::LoseAll || (policy_ == Policy::LoseSome && (k >> 16 & 1) != 0) ||
                              (policy_ == Policy::LoseOlder && firstWrite < seed_) ||
                              (policy_ == Policy::KeepNewest && firstWrite != newest) ||
                              (policy_ == Policy::LoseNewest && firstWrite == newest);
            if (!lose)
                continue;
            const std::vector<std::uint8_t>& bytes = durable_[path];
            if (FILE* f = std::fopen(path.c_str(), "wb")) {
                if (!bytes.empty())
                    std::fwrite(bytes.data(), 1, bytes.size(), f);
                std::fclose(f);
            }
        }
        // Folder entries are lost with every file's cache: one policy for both would let a
        // missing folder sync hide behind a file that happens to keep its data.
        if (policy_ == Policy::KeepAll)
            return;
        std::error_code ec;
        for (const auto& entry : newEntries_)
            std::filesystem::remove_all(entry.first, ec);
    }

    Policy policy_;
    std::uint32_t seed_;
    std::uint64_t syncs_ = 0;
    std::vector<std::uint64_t> syncWrites_;
    std::vector<Write> log_;
    std::uint64_t ignoredAt_ = ~std::uint64_t(0);
    std::uint64_t syncCut_ = ~std::uint64_t(0);
    bool applied_ = false;
    std::map<int, std::string> paths_;
    std::map<std::string, std::vector<std::uint8_t>> durable_;
    std::map<std::string, std::uint64_t> dirty_;
    std::map<std::string, std::string> newEntries_; // path -> its folder, until that is synced
    std::uint64_t failSync_ = ~std::uint64_t(0);
};

inline std::vector<std::uint8_t> readFile(const std::filesystem::path& path)
{
    // Block reads: the power-loss tests read the save files after every cut, and test code is
    // built unoptimised, where a byte at a time costs most of their run.
    std::vector<std::uint8_t> bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        std::uint8_t block[16384];
        std::size_t n;
        while ((n = std::fread(block, 1, sizeof block, f)) > 0)
            bytes.insert(bytes.end(), block, block + n);
        std::fclose(f);
    }
    return bytes;
}

// The copy's sums file as an outside tool writes it after changing block files by hand: "MSCK",
// u32 1, u32 23, the zlib CRC-32 of each stored block's file (block 0 without its first byte, the
// write tag) in block order, then the CRC-32 of those 104 bytes; little-endian. A block file that
// is missing gets the CRC of nothing.
inline std::vector<std::uint8_t> sumsFileFor(const std::filesystem::path& save, int copy)
{
    static const unsigned kStored[23] = {0, 1, 2, 4, 5, 6, 7, 9, 10, 11, 12, 14, 15, 16, 17, 19, 20, 21, 22, 24, 25, 26, 27};
    std::vector<std::uint8_t> out = {'M', 'S', 'C', 'K'};
    auto put = [&out](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(std::uint8_t(v >> (8 * i)));
    };
    put(1);
    put(23);
    for (const unsigned b : kStored) {
        char name[32];
        std::snprintf(name, sizeof name, "sram_%03u.bin", 2 * b + unsigned(copy));
        const std::vector<std::uint8_t> bytes = readFile(save / name);
        const std::size_t skip = b == 0 && !bytes.empty() ? 1 : 0;
        put(std::uint32_t(crc32(0, bytes.data() + skip, uInt(bytes.size() - skip))));
    }
    put(std::uint32_t(crc32(0, out.data(), uInt(out.size()))));
    return out;
}

// Rewrites both copies' sums files to what the block files now hold (a hand edit "as a setting
// page would store it", not damage).
inline void stampSums(const std::filesystem::path& save)
{
    for (int copy = 0; copy < 2; ++copy) {
        const std::vector<std::uint8_t> bytes = sumsFileFor(save, copy);
        const std::string name = "sram_copy" + std::to_string(copy) + ".crc";
        if (FILE* f = std::fopen((save / name).c_str(), "wb")) {
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
    }
}

} // namespace cabinet_test

inline std::vector<std::uint8_t> cabinet_test::VolatileIo::readBack(const std::string& path) { return readFile(path); }
