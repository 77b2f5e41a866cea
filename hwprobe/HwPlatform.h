// The platform services the hardware tool starts and asks, behind one interface.
#pragma once

#include <cstdint>
#include <string>

namespace hwprobe {

// Storage sizes reported by the installer's "query_spd" request, in bytes.
struct HwStorageSizes {
    std::uint64_t original0 = 0, original1 = 0, patch0 = 0, patch1 = 0, os = 0, appData = 0;
};

// Each call returns the platform library's result code (0 success).
class HwPlatform {
public:
    virtual ~HwPlatform() = default;

    // Windows Sockets 2.2: the call's error (0 on success) and the version it gives.
    virtual int socketsStartup(std::uint16_t* version) = 0;
    virtual void socketsCleanup() = 0;
    virtual int sramInit() = 0;
    virtual int sramExit() = 0;
    virtual int installInit() = 0;
    virtual int installExit() = 0;
    virtual int eepromInit() = 0;
    virtual int eepromExit() = 0;
    virtual int backupInit() = 0;
    virtual int backupExit() = 0;
    virtual int dipswInit() = 0;
    virtual int dipswExit() = 0;
    virtual int masterInit() = 0;

    // next 0 reports success, 1 failure with text (narrow or UTF-16).
    virtual int masterExitA(int next, const char* text) = 0;
    virtual int masterExitW(int next, const char16_t* text) = 0;

    virtual int boardType(int* type) = 0;
    // The platform's 32-byte system record (backup record 0).
    virtual int readSystemRecord(std::uint8_t record[32]) = 0;
    virtual int dipsw(std::uint8_t* value) = 0;
    virtual int installGetSpd(HwStorageSizes* sizes) = 0;
    virtual int sramSize(std::uint64_t* bytes) = 0;
};

// The tool's platform over the shared platform library.
HwPlatform& platformLibrary();

} // namespace hwprobe
