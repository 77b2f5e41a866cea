// Size- and count-limited log file: settings, path and rotation.
#pragma once

#include "com/RefBase.h"

#include <cstdint>
#include <string>

namespace mb {

class FileLogger : public RefBase {
public:
    struct Settings {
        char folder[256];  // zero-terminated
        char fileName[64];  // zero-terminated
        uint32_t maxNum;  // files kept; 0 means 4
        uint32_t maxSize;  // bytes per file; 0 means 4096
    };

    explicit FileLogger(const Settings& settings);
    ~FileLogger() override;

    // folder + "/" + file name ("/" only when the folder lacks one).
    const std::string& getPath() const;
    uint32_t getMaxNum() const;
    uint32_t getMaxSize() const;

    // Opens (appends to) the file; false when it cannot be created.
    bool open();
    // Appends text; a file that would pass the size limit is first moved to
    // "<path>.1" (older ones to ".2" ... up to max number - 1) and begun anew.
    bool write(const char* text);
    void close();

private:
    class Impl;
    RefPtr<Impl> m_impl;
};

}  // namespace mb
