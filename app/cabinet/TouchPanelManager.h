// The touch panel: the wrapper's context and configuration, and the manager's connection steps and touch flags.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cabinet/BoardServices.h"
#include "platform/PfTouch.h"

namespace app {

// Five raw panel points (x, y) for the five calibration targets.
struct TouchCalibrationPoints {
    std::int32_t x[5];
    std::int32_t y[5];
    static TouchCalibrationPoints defaults();
};

class TouchpanelObject {
public:
    static constexpr std::uint32_t kBaud9600 = 13;
    static constexpr std::uint32_t kBaud19200 = 15;
    static constexpr const char* kIniFile = "libpfptw_sample_setup.ini";

    explicit TouchpanelObject(std::int32_t port);
    ~TouchpanelObject();
    TouchpanelObject(const TouchpanelObject&) = delete;
    TouchpanelObject& operator=(const TouchpanelObject&) = delete;

    // Each returns 0 on success or a negative value.
    int init(std::uint32_t baudCode); // -4 when already initialised
    int exit();                       // -4 when not initialised
    // 0 command done, -1 failed, -2 busy.
    int update();
    int changeBaudrate(std::uint32_t baudCode);
    int setCalibration(const TouchCalibrationPoints& points);
    // Reads the ini file (folder: the current directory unless set); -1 when it is
    // missing or a key is missing (the keys read so far stay).
    int setConfig();
    int requestSetup();
    int requestAck();
    std::uint32_t getCoordCount();
    const PfptwCoord* getCoordPointer();    // calibrated
    const PfptwCoord* getCoordPointerRaw(); // raw; also asks for the next batch

    std::uint32_t baudCode() const { return config.baudRate; }
    bool isInitialised() const { return initialised != 0; }
    const std::string& portName() const { return name; }
    void setIniFolder(std::string folder) { iniFolder = std::move(folder); }
    void* context() { return work.get(); }

private:
    struct alignas(16) Work {
        unsigned char bytes[PFPTW_CONTEXT_SIZE];
    };
    std::unique_ptr<Work> work;
    std::int32_t lastResult = 0;
    std::int32_t commandStatus = 0;
    PfcPortConfig config{};
    std::string name;
    std::uint32_t initialised = 0;
    std::uint32_t portFromConfig = 0;
    char configPort[5] = {};
    std::uint32_t width = 1280, height = 1024, marginWidth = 64, marginHeight = 64;
    PfptwCoord samples[5] = {};
    std::uint8_t ackPending = 0;
    std::uint32_t ackErrors = 0;
    std::uint8_t errorLatched = 0;
    std::string iniFolder;
};

class TouchPanelManager {
public:
    enum Step { Start, Reinit, Ack, Setup, Running, WaitAck };
    static constexpr std::uint32_t kRowTimeout = 34; // "Touch Panel Communication Timeout."
    static constexpr std::uint32_t kRowError = 35;   // "Touch Panel Communication Error01."

    // calibration: the five points of backup block 1 (null: the built-in ones).
    TouchPanelManager(std::int32_t port, BoardErrorSink& errors, const TouchCalibrationPoints* calibration,
                      std::int32_t screenWidth = 1280, std::int32_t screenHeight = 1024, BoardClock clock = nullptr);
    ~TouchPanelManager();
    TouchPanelManager(const TouchPanelManager&) = delete;
    TouchPanelManager& operator=(const TouchPanelManager&) = delete;

    void update();
    bool isTouching() const { return touching != 0; }
    bool isTouchStarted() const { return touchStarted != 0 || rawTouchStarted != 0; }
    bool isTouchEnded() const { return touchEnded != 0 || rawTouchEnded != 0; }
    std::int32_t getTouchX() const { return touch.x; }
    std::int32_t getTouchY() const { return touch.y; }
    const PfptwCoord& getRawTouch() const { return rawTouch; }
    void setCalibrationPoints(const TouchCalibrationPoints& points);

    Step currentStep() const { return step; }
    std::uint32_t currentBaudRate() const { return baudRate; }
    bool hasNewData() const { return newData != 0; }
    TouchpanelObject* getDevice() { return device.get(); }

private:
    static constexpr std::uint32_t kReplyUpdates = 3;
    bool timedOut(std::uint32_t now, std::uint32_t ms) const;
    void goTo(Step next);
    void retry();
    void readCoordinates();
    void takeReports();

    BoardErrorSink& errors;
    BoardClock clock;
    Step step = Start;
    std::uint32_t stepFrames = 0;
    std::uint32_t stepTime = 0;
    std::uint32_t baudRate = 9600;
    std::uint32_t retries = 0;
    std::uint32_t baudSwitchesLeft = 1;
    PfptwCoord rawTouch{};
    PfptwCoord touch{};
    const PfptwCoord* rawList = nullptr;
    const PfptwCoord* list = nullptr;
    std::uint8_t touching = 0, rawTouching = 0;
    std::uint8_t touchStarted = 0, rawTouchStarted = 0, touchEnded = 0, rawTouchEnded = 0;
    // Reports read from the wrapper and not yet turned into touch flags: an update takes at most one
    // touch start and one end, so taps that arrived between two slow frames come out one update each.
    struct Report {
        PfptwCoord calibrated;
        PfptwCoord raw;
        bool hasCalibrated;
        bool hasRaw;
    };
    static constexpr std::size_t kMaxReports = 256;
    std::vector<Report> reports;
    std::uint32_t errorCode = 0; // 1 time-out, 2 communication error
    std::uint8_t newData = 0;
    std::int32_t screenWidth, screenHeight;
    TouchCalibrationPoints calibration;
    std::unique_ptr<TouchpanelObject> device;
    bool stepChanged = false;
};

} // namespace app
