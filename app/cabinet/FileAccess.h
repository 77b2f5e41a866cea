// Reading, replacing and appending files in folders below the save path.
#pragma once

#include <cstddef>
#include <string>

namespace app {

class FileIo;

// The folder of every operation is the save path followed by the sub-folder (Windows-style
// backslashes are taken as separators, and the save path is a folder with or without its last one). A non-empty save path that is not an
// existing directory makes every operation fail without creating anything.
class FileAccess {
public:
    explicit FileAccess(std::string savePath, FileIo* io = nullptr);

    // The save path as a folder to join names to: '\' taken as '/', and a last separator added
    // where it is missing, so "Data/SaveData" and "Data/SaveData/" are one folder. Empty stays
    // empty: the working folder.
    static std::string asFolder(std::string savePath);
    virtual ~FileAccess() = default;

    // Creates missing folders below the save path, then writes data at the end of the file.
    bool append(const char* subFolder, const char* fileName, const void* data, std::size_t size);
    // Creates missing folders below the save path and replaces the file's content; the old
    // content stays whole until the new one is complete.
    bool write(const char* subFolder, const char* fileName, const void* data, std::size_t size);
    // True only when the file exists and is exactly size bytes long.
    bool read(const char* subFolder, const char* fileName, void* buffer, std::size_t size);

    // The folder for a sub-folder, with '/' separators; empty when the save path is unusable.
    std::string folderOf(const char* subFolder) const;
    // Creates the folder (and missing levels below the save path); false when it cannot be made.
    bool ensureFolder(const char* subFolder);

    const std::string& savePath() const { return savePath_; }
    FileIo& io() { return *io_; }

private:
    bool savePathUsable() const;

    std::string savePath_;
    FileIo* io_;
};

// Appends to a dated text log: a null sub-folder becomes "%04d%02d%02d\" and a null file name
// "%04d%02d%02d.txt" with the local date.
bool appendToDatedFile(FileAccess& files, const char* subFolder, const char* fileName, const void* data,
                       std::size_t size);

} // namespace app
