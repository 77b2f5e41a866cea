// The arcade layer: starts and ends the platform's device modules for the game and polls them every frame.
#pragma once

#include <cstdint>

namespace oreArcade2 {

struct ArcadeManagerConfig {
    bool useEventLog = false; // register the event-log receiver with the engine log
};

// Bits of the initialisation result; 0 is full success.
enum InitializeResult : std::uint32_t {
    kInitEeprom = 0x00000001,
    kInitSram = 0x00000002,
    kInitBackup = 0x00000004,
    kInitDipsw = 0x00000008,
    kInitHardwareMonitor = 0x00000020,
    kInitMaster = 0x00000040,
    kInitLog = 0x00000080,
    kInitCpuTemperatureHigh = 0x00020000,
    kInitRecordWriteFailed = 0x00040000,
    kInitFirstStartQuery = 0x00080000,
    kInitProcessCountQuery = 0x00100000,
    kInitRecordsReset = 0x01000000,
    kInitSerialInvalid = 0x02000000,
};

class ArcadeManager {
public:
    static std::uint32_t initialize(const ArcadeManagerConfig& config);
    static void finalize();
    static bool isInitialized();
    static void update();     // once per frame
    static void postUpdate(); // at the end of the frame: starts the next push-switch poll

    static std::uint8_t getDipSwitches();
    static std::uint8_t getPushSwitches();
    static bool isCautionTemperature();
    static std::int32_t resetCaution();
    static const char* getSerialNumber(); // 16 characters, "INVALID_SERIALNO" when unreadable
    static bool setDisplayMode(std::uint32_t mode); // 0, 1 or 2
    static void setExitAfterTestMenu();            // the master process starts the test menu next
};

} // namespace oreArcade2
