// The trace file: one open-append-close per line under the log mutex.
#include "PlumaDebugLog.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <sys/stat.h>

#include "com/PrivateFile.h"

namespace pluma {

namespace {

struct LogSlot {
    std::mutex mutex;
    PlumaDebugLog* log = nullptr;
    std::string fileName = "outputa.log";
    long rotateBytes = PlumaDebugLog::kRotateBytes;
};

LogSlot& slot()
{
    static LogSlot s; // the named singleton's slot
    return s;
}

} // namespace

PlumaDebugLog::PlumaDebugLog(std::string fileName, long rotate) : name(std::move(fileName)), rotateBytes(rotate)
{
    if (std::FILE* f = mb::openPrivateFile(name.c_str(), "w"))
        std::fclose(f);
}

PlumaDebugLog* PlumaDebugLog::getInstance()
{
    LogSlot& s = slot();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.log == nullptr)
        s.log = new PlumaDebugLog(s.fileName, s.rotateBytes);
    return s.log;
}

void PlumaDebugLog::release()
{
    LogSlot& s = slot();
    std::lock_guard<std::mutex> lock(s.mutex);
    delete s.log;
    s.log = nullptr;
}

void PlumaDebugLog::setFileName(const std::string& fileName)
{
    LogSlot& s = slot();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.fileName = fileName;
}

void PlumaDebugLog::setRotateBytes(long bytes)
{
    LogSlot& s = slot();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.rotateBytes = bytes;
}

void PlumaDebugLog::write(const char* stamp, const char* format, va_list args)
{
    char text[2048];
    std::vsnprintf(text, sizeof text, format, args);
    std::lock_guard<std::mutex> lock(mutex);
    // A read adds about 10 KB: a service that runs for months must not fill the disk.
    // The full file becomes the one older file, so the latest lines are always kept.
    struct stat st{};
    if (::stat(name.c_str(), &st) == 0 && st.st_size >= rotateBytes)
        std::rename(name.c_str(), (name + ".1").c_str());
    std::FILE* f = mb::openPrivateFile(name.c_str(), "a");
    if (f == nullptr)
        return;
    if (stamp != nullptr)
        std::fputs(stamp, f);
    std::fputs(text, f);
    std::fclose(f);
}

void PlumaDebugLog::print(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    write(nullptr, format, args);
    va_end(args);
}

void PlumaDebugLog::printStamped(const char* format, ...)
{
    std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%02d/%02d/%02d %02d:%02d:%02d ", t.tm_year % 100, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec);
    va_list args;
    va_start(args, format);
    write(stamp, format, args);
    va_end(args);
}

void plumaLog(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    char text[2048];
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    PlumaDebugLog::getInstance()->print("%s", text);
}

std::string maskedFrameDump(const unsigned char* bytes, unsigned long count, unsigned long headerBytes)
{
    std::string out;
    char hex[8];
    for (unsigned long i = 0; i < count; ++i) {
        if (i < headerBytes) {
            std::snprintf(hex, sizeof hex, "%02x ", bytes[i]);
            out += hex;
        } else {
            out += "xx ";
        }
    }
    out += "\n";
    return out;
}

} // namespace pluma
