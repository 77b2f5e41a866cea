// The file logger: composes its path, appends lines and rotates full files.
#include "com/FileLogger.h"

#include "com/PrivateFile.h"

#include <cstdio>
#include <cstring>

namespace mb {

// Keeps an append-only log within a size limit by moving full files aside. write opens the file on
// demand, compares the bytes counted so far with the limit and calls rotate before a text that
// would pass it. Impl holds the stream and its byte count together; open, write and rotate must
// keep the two in step.
class FileLogger::Impl : public RefBase {
public:
    ~Impl() override { closeFile(); }

    void closeFile()
    {
        if (file) {
            std::fclose(file);
            file = nullptr;
        }
    }
    std::string rotatedName(uint32_t n) const { return path + "." + std::to_string(n); }
    void rotate()
    {
        closeFile();
        // The oldest file drops out; the rest move up by one.
        if (settings.maxNum > 1) {
            std::remove(rotatedName(settings.maxNum - 1).c_str());
            // Runs from the highest number down so that each target name is already free: with
            // maxNum 4, .3 is removed, .2 becomes .3, .1 becomes .2, and the live file then
            // becomes .1.
            for (uint32_t n = settings.maxNum - 1; n > 1; --n)
                std::rename(rotatedName(n - 1).c_str(), rotatedName(n).c_str());
            std::rename(path.c_str(), rotatedName(1).c_str());
        } else {
            std::remove(path.c_str());
        }
        file = openPrivateFile(path.c_str(), "ab");
        written = 0;
    }

    Settings settings{};
    std::string path;
    FILE* file = nullptr;
    uint64_t written = 0;
};

FileLogger::FileLogger(const Settings& settings) : m_impl(new Impl)
{
    Settings& s = m_impl->settings;
    s = settings;
    s.folder[sizeof s.folder - 1] = '\0';
    s.fileName[sizeof s.fileName - 1] = '\0';
    if (s.maxSize == 0)
        s.maxSize = 4096;
    if (s.maxNum == 0)
        s.maxNum = 4;
    std::string& path = m_impl->path;
    path = s.folder;
    if (path.empty() || path.back() != '/')
        path += '/';
    path += s.fileName;
}

FileLogger::~FileLogger() = default;

const std::string& FileLogger::getPath() const
{
    return m_impl->path;
}

uint32_t FileLogger::getMaxNum() const
{
    return m_impl->settings.maxNum;
}

uint32_t FileLogger::getMaxSize() const
{
    return m_impl->settings.maxSize;
}

bool FileLogger::open()
{
    if (m_impl->file)
        return true;
    m_impl->file = openPrivateFile(m_impl->path.c_str(), "ab");
    if (!m_impl->file)
        return false;
    // Bytes from an earlier run count towards the limit too, so the count starts at the current
    // file size.
    std::fseek(m_impl->file, 0, SEEK_END);
    const long size = std::ftell(m_impl->file);
    m_impl->written = size > 0 ? static_cast<uint64_t>(size) : 0;
    return true;
}

bool FileLogger::write(const char* text)
{
    if (!open())
        return false;
    const size_t length = std::strlen(text);
    // An empty file takes a text of any length, since rotating would gain no room. With a limit of
    // 4096 and 4000 written, 96 bytes still fit and 97 rotate.
    if (m_impl->written > 0 && m_impl->written + length > m_impl->settings.maxSize)
        m_impl->rotate();
    if (!m_impl->file)
        return false;
    const size_t done = std::fwrite(text, 1, length, m_impl->file);
    std::fflush(m_impl->file);
    m_impl->written += done;
    return done == length;
}

void FileLogger::close()
{
    m_impl->closeFile();
}

}  // namespace mb
