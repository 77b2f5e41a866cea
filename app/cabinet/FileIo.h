// The one seam through which backup and file-access code makes its POSIX file calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace app {

// Every call returns -1 and sets errno on failure, like the POSIX call it stands for.
// Files and folders are created owner-only: the backup holds a stored card's access code.
// Tests derive from it to inject short writes, EINTR, I/O errors and power loss.
class FileIo {
public:
    enum class Open { ReadWrite, ReadWriteCreate, WriteTruncateCreate, ReadOnly };

    virtual ~FileIo() = default;
    virtual int open(const char* path, Open mode);
    virtual int close(int fd);
    virtual long pread(int fd, void* buffer, std::size_t size, std::int64_t offset);
    virtual long pwrite(int fd, const void* data, std::size_t size, std::int64_t offset);
    virtual int fileSize(int fd, std::int64_t* size);
    virtual int truncate(int fd, std::int64_t size);
    virtual int sync(int fd);
    // Makes the folder's entries (files created or renamed in it) durable.
    virtual int syncDirectory(const char* path);
    virtual int makeDirectory(const char* path);
    virtual int rename(const char* from, const char* to);
    virtual int remove(const char* path);
    // 1 for a directory, 0 when nothing exists there, -1 for anything else (or an error).
    virtual int directoryState(const char* path);
    // The running kernel's boot id: writes not synced can have been lost only across a boot.
    virtual std::string bootId();

    // The process's real file system.
    static FileIo& posix();
};

// Writes all of data at offset, retrying EINTR and short writes; false on any failure.
bool writeFully(FileIo& io, int fd, const void* data, std::size_t size, std::int64_t offset);
// Reads exactly size bytes at offset; false on failure or a short file.
bool readFully(FileIo& io, int fd, void* buffer, std::size_t size, std::int64_t offset);

} // namespace app
