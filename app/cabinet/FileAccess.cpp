// Whole-file reads, atomic replaces and appends below the save path.
#include "cabinet/FileAccess.h"

#include "cabinet/FileIo.h"
#include "cabinet/SystemClock.h"
#include "win32/SystemTime.h"

#include <algorithm>
#include <cstdio>

namespace app {

namespace {

// Joins the save path, a sub-folder and a file name into one path and runs whole-file operations
// on it through FileIo. Appending and writing first create the missing folders, while reading
// creates nothing. A write fills a temporary file and renames it over the target, whereas an
// append goes straight into the target. Each operation opens and closes its own descriptor, so no
// file stays open between calls, and failures come back as false.
std::string withSlashes(std::string s)
{
    std::replace(s.begin(), s.end(), '\\', '/');
    return s;
}

} // namespace

// A null io selects the real file system. The pointer is not owned, so a FileIo passed in must
// outlive this object.
FileAccess::FileAccess(std::string savePath, FileIo* io)
    : savePath_(asFolder(std::move(savePath))), io_(io ? io : &FileIo::posix())
{
}

std::string FileAccess::asFolder(std::string savePath)
{
    savePath = withSlashes(std::move(savePath));
    // "Data\SaveData" becomes "Data/SaveData/". An empty path must not gain a separator, since "/"
    // would name the root folder instead of the working folder.
    if (!savePath.empty() && savePath.back() != '/')
        savePath += '/';
    return savePath;
}

bool FileAccess::savePathUsable() const { return savePath_.empty() || io_->directoryState(savePath_.c_str()) == 1; }

// An empty result is reserved for an unusable save path, so the working folder itself is returned
// as "./". No separator is added after the sub-folder, and callers join the file name directly:
// "log/" with "a.txt" gives "log/a.txt", but "log" would give "loga.txt".
std::string FileAccess::folderOf(const char* subFolder) const
{
    if (!savePathUsable())
        return {};
    std::string folder = savePath_ + withSlashes(subFolder ? subFolder : "");
    return folder.empty() ? "./" : folder;
}

bool FileAccess::ensureFolder(const char* subFolder)
{
    if (!savePathUsable())
        return false;
    const std::string sub = withSlashes(subFolder ? subFolder : "");
    // Create each level of the sub-folder in turn; the save path itself must already exist.
    for (std::size_t pos = 0; pos < sub.size();) {
        // For "a/b/" the first pass handles "a" and the second "a/b"; pos then equals the length
        // and the loop ends.
        std::size_t next = sub.find('/', pos);
        if (next == std::string::npos)
            next = sub.size();
        // A leading or doubled separator yields an empty level, which is skipped.
        if (next > pos) {
            const std::string level = savePath_ + sub.substr(0, next);
            const int state = io_->directoryState(level.c_str());
            // Something other than a folder has this name, or its state cannot be read.
            if (state < 0)
                return false;
            if (state == 0 && io_->makeDirectory(level.c_str()) == 0) {
                // The new folder's entry lives in its parent: without this a power cut can
                // take the folder and everything later made durable inside it.
                const std::string parent = pos == 0 ? savePath_ : savePath_ + sub.substr(0, pos);
                if (io_->syncDirectory(parent.empty() ? "." : parent.c_str()) != 0)
                    return false;
            } else if (state == 0 && io_->directoryState(level.c_str()) != 1) {
                // Creation failed and a second look still finds no folder. If another process had
                // created it in between, that look would have let it pass.
                return false;
            }
        }
        pos = next + 1;
    }
    return true;
}

bool FileAccess::append(const char* subFolder, const char* fileName, const void* data, std::size_t size)
{
    if (!ensureFolder(subFolder))
        return false;
    const std::string path = folderOf(subFolder) + withSlashes(fileName ? fileName : "");
    const int fd = io_->open(path.c_str(), FileIo::Open::ReadWriteCreate);
    if (fd < 0)
        return false;
    std::int64_t end = 0;
    // The end is read once and then written to by offset, so appenders of the same file must take
    // turns.
    const bool ok = io_->fileSize(fd, &end) == 0 && writeFully(*io_, fd, data, size, end);
    // The close comes first in the condition so that the descriptor is released even after a
    // failed write.
    return io_->close(fd) == 0 && ok;
}

// False does not prove that the old content is still there: if only the folder sync after the
// rename fails, the new content is already in place.
bool FileAccess::write(const char* subFolder, const char* fileName, const void* data, std::size_t size)
{
    if (!ensureFolder(subFolder))
        return false;
    const std::string path = folderOf(subFolder) + withSlashes(fileName ? fileName : "");
    // The temporary file sits beside the target so that the rename stays within one folder. One
    // left over from an interrupted write is truncated by the next open.
    const std::string temp = path + ".new";
    const int fd = io_->open(temp.c_str(), FileIo::Open::WriteTruncateCreate);
    if (fd < 0)
        return false;
    // The data must be synced before the rename; otherwise a power cut could leave the final name
    // on incomplete content.
    bool ok = writeFully(*io_, fd, data, size, 0) && io_->sync(fd) == 0;
    ok = io_->close(fd) == 0 && ok;
    // The rename is the replace: it survives a power cut only once the folder is synced.
    if (ok && io_->rename(temp.c_str(), path.c_str()) == 0)
        return io_->syncDirectory(folderOf(subFolder).c_str()) == 0;
    // Reached only when writing, closing or renaming failed, so the target has not been replaced.
    io_->remove(temp.c_str());
    return false;
}

bool FileAccess::read(const char* subFolder, const char* fileName, void* buffer, std::size_t size)
{
    const std::string folder = folderOf(subFolder);
    if (folder.empty() || io_->directoryState(folder.c_str()) != 1)
        return false;
    const std::string path = folder + withSlashes(fileName ? fileName : "");
    const int fd = io_->open(path.c_str(), FileIo::Open::ReadOnly);
    if (fd < 0)
        return false;
    std::int64_t length = -1;
    // The length is compared first, so a file of another size leaves the buffer untouched. A read
    // that fails midway can leave it partly filled.
    const bool ok = io_->fileSize(fd, &length) == 0 && length == std::int64_t(size) &&
                    readFully(*io_, fd, buffer, size, 0);
    io_->close(fd);
    return ok;
}

bool appendToDatedFile(FileAccess& files, const char* subFolder, const char* fileName, const void* data,
                       std::size_t size)
{
    // One reading of the clock serves both names, so a call around midnight cannot mix two days.
    SYSTEMTIME now{};
    getLocalTime(now);
    char folder[256];
    char name[256];
    if (!subFolder) {
        // The trailing backslash is needed because append joins the file name directly to the
        // folder.
        std::snprintf(folder, sizeof folder, "%04d%02d%02d\\", now.wYear, now.wMonth, now.wDay);
        subFolder = folder;
    }
    if (!fileName) {
        std::snprintf(name, sizeof name, "%04d%02d%02d.txt", now.wYear, now.wMonth, now.wDay);
        fileName = name;
    }
    return files.append(subFolder, fileName, data, size);
}

} // namespace app
