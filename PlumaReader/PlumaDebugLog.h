// The service's trace file "outputa.log": whole lines from every thread, the file closed between lines.
#pragma once

#include <mutex>
#include <string>

namespace pluma {

class PlumaDebugLog {
public:
    // The one log, created on first use (emptying its file).
    static PlumaDebugLog* getInstance();
    // Deletes the log; the next getInstance creates it again.
    static void release();
    // The file the next created log writes ("outputa.log" in the working directory by default).
    static void setFileName(const std::string& name);
    // A file that has reached this size is renamed to name + ".1" (replacing the older
    // one) before the next line, which starts a new file.
    static constexpr long kRotateBytes = 4L << 20;
    // The size at which the next created log rotates.
    static void setRotateBytes(long bytes);

    void print(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void printStamped(const char* format, ...) __attribute__((format(printf, 2, 3)));

    const std::string& fileName() const { return name; }

private:
    PlumaDebugLog(std::string fileName, long rotateBytes);
    void write(const char* stamp, const char* format, __builtin_va_list args);

    std::string name;
    const long rotateBytes;
    std::mutex mutex; // serialises whole lines
};

// Shorthand for PlumaDebugLog::getInstance()->print.
void plumaLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A hex dump of a frame for the trace: the header bytes as they are, every data byte
// as "xx", since data carry card identifiers, access codes and keys.
std::string maskedFrameDump(const unsigned char* bytes, unsigned long count, unsigned long headerBytes);

} // namespace pluma
