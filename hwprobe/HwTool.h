// The hardware requirements tool: run state, requirement checks and the program.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "HwPlatform.h"
#include "HwProbes.h"

namespace hwprobe {

// One process-wide record, all 0 at start.
struct HwRunState {
    std::uint32_t failedRow = 0;  // check-table row that failed; 11 for a USB device
    std::uint16_t started = 0;    // HwStart bits of the start-up steps that succeeded
    std::uint32_t errorCode = 0;  // code of the failed requirement; 0 when none failed
    std::uint8_t region = 0;
};

enum HwStart : std::uint16_t {
    kStartSockets = 1 << 0,
    kStartCom = 1 << 1,
    kStartSram = 1 << 2,
    kStartInstaller = 1 << 3,
    kStartEeprom = 1 << 4,
    kStartBackup = 1 << 5,
    kStartDipsw = 1 << 6,
    kStartMaster = 1 << 7,
};

// A region or board type that cannot be read is reported as a mismatch of
// its own, so the master process is never told that all requirements were met.
constexpr std::uint32_t kPlatformUnreadableCode = 900;
constexpr const char* kPlatformUnreadableText = "Platform Information Not Readable";
constexpr const char16_t* kPlatformUnreadableLocalised = u"无法读取平台信息";

class HwTool;
using HwCheckRoutine = int (HwTool::*)(const std::string& value);

// One row of the check table.
struct HwCheckEntry {
    HwCheckRoutine routine;
    const char* section;
    const char* key;
    std::uint32_t code;
    const char16_t* localised;
    const char* english;
};

class HwTool {
public:
    // out takes the tool's own lines; err says why a run ended without a requirement line.
    HwTool(HwPlatform& platform, HwProbes& probes, std::FILE* out, std::FILE* err = stderr);

    // The whole program: returns the exit code.
    int run(int argc, char** argv);

    // 0 all met, 1 a requirement not met or unreadable (its line printed).
    int gethwinfo(const std::string& iniPath);
    // 0 value found, 2 key absent, 1 failure.
    int getKeyValue(int boardType, const char* section, const std::string& key, const std::string& iniPath,
                    std::string* value);

    int compareBoardType(const std::string& value);
    int compareOsVersion(const std::string& value);
    int compareGraphicDevice(const std::string& value);
    int compareSoundDevice(const std::string& value);
    int compareMemorySize(const std::string& value);
    int compareSramSize(const std::string& value);
    int compareAppdataSize(const std::string& value);
    int compareResolution(const std::string& value);
    int compareVertical(const std::string& value);
    int checkOtherPciDevice(const std::string& value);
    int comparePatchSize(const std::string& value);
    int checkUsbDevice(const std::string& value);

    // Names on err every key of the file that no check reads where it stands (misspelt, or
    // in another section): such a key is no requirement, so it would pass without a word.
    void nameStrayKeys(const std::string& path, const std::string& text) const;

    const HwRunState& state() const { return _state; }

    static const HwCheckEntry kCheckTable[12];

private:
    // Met when one of the devices the probe lists has one of the identifiers.
    int compareDevices(const std::string& value, int (HwProbes::*probe)(HwDeviceInfo*, int));
    bool startUp(bool toMaster);
    // Why the start-up failed: the platform call and its result.
    void startFailed(const char* step, int result);
    void reportAndCleanUp();
    int readRegion();
    void fail(std::uint32_t row, std::uint32_t code, const char* english);

    HwPlatform& _platform;
    HwProbes& _probes;
    std::FILE* _out;
    std::FILE* _err;
    HwRunState _state;
};

} // namespace hwprobe
