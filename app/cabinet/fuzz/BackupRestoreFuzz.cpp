// Fuzz target: the start-up restore of the PC backup, from damaged block files and commit file "writeback.jnl".
//
// A sound save folder is written once; each input is a list of edits to its files (bytes
// overwritten, a file cut, replaced or removed) made in a second folder, which a fresh
// backup manager then restores from.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cabinet/BackupUserAppli.h"

namespace fs = std::filesystem;

namespace {

struct SavedFile {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

std::string newFolder()
{
    char pattern[] = "/tmp/ms-fuzz-backup-XXXXXX";
    if (::mkdtemp(pattern) == nullptr)
        std::abort();
    return pattern;
}

app::BackupConfig configFor(const std::string& folder)
{
    app::BackupConfig config;
    config.saveFilePath = folder + "/";
    config.gameId = "MSLT0001";
    config.durableWrites = true; // the commit file is written and read back
    return config;
}

// The files of a save folder after a default set was written twice (both commit slots used).
std::vector<SavedFile> soundFolder()
{
    const std::string folder = newFolder();
    {
        app::BackupUserAppli backup(configFor(folder));
        backup.initialize();
        backup.setDefaultAll();
        if (!backup.writeBackAllToFiles() || !backup.writeBackAllToFiles())
            std::abort();
    }
    std::vector<SavedFile> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files.push_back({fs::relative(entry.path(), folder).string(),
                         {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}});
    }
    fs::remove_all(folder);
    std::sort(files.begin(), files.end(), [](const SavedFile& a, const SavedFile& b) { return a.name < b.name; });
    if (files.empty())
        std::abort();
    return files;
}

// Edits: [file][op][u16 at] then op 0: [n] and n bytes written at `at`; 1: cut to `at` bytes;
// 2: the rest of the input is the file; 3: the file is removed.
void applyEdits(std::vector<SavedFile>& files, std::vector<bool>& removed, const std::uint8_t* data, std::size_t size)
{
    std::size_t i = 0;
    while (i + 4 <= size) {
        const std::size_t f = data[i] % files.size();
        const std::uint8_t op = data[i + 1] % 4;
        const std::size_t at = std::size_t(data[i + 2] | data[i + 3] << 8);
        i += 4;
        std::vector<std::uint8_t>& bytes = files[f].bytes;
        if (op == 0) {
            const std::size_t n = i < size ? std::min<std::size_t>(data[i], size - i - 1) : 0;
            ++i;
            if (at + n > bytes.size())
                bytes.resize(at + n);
            std::copy(data + i, data + i + n, bytes.begin() + std::ptrdiff_t(at));
            i += n;
        } else if (op == 1) {
            bytes.resize(std::min(at, bytes.size()));
        } else if (op == 2) {
            bytes.assign(data + i, data + size);
            i = size;
        } else {
            removed[f] = true;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::vector<SavedFile> sound = soundFolder();
    static const std::string folder = newFolder();
    std::vector<SavedFile> files = sound;
    std::vector<bool> removed(files.size(), false);
    applyEdits(files, removed, data, size);
    fs::remove_all(folder);
    for (std::size_t f = 0; f < files.size(); ++f) {
        if (removed[f])
            continue;
        const fs::path path = fs::path(folder) / files[f].name;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(files[f].bytes.data()), std::streamsize(files[f].bytes.size()));
    }
    app::BackupUserAppli backup(configFor(folder));
    backup.initialize();
    backup.restoreAllFromFiles();
    return 0;
}
