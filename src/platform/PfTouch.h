// The touch panel: the device-independent wrapper (coordinates, calibration) and the EXII-7720SC controller driver.
#pragma once

#include <cstdint>

#include "platform/PfSerial.h"

// The caller's context block, shared by the driver (at its start) and the wrapper.
constexpr std::uint32_t PFPTW_CONTEXT_SIZE = 51200;
constexpr std::uint32_t PFPTW_COORD_CAPACITY = 1024;
constexpr std::uint32_t PFPT_DEVICE_INFO_SIZE = 192;

// Wrapper codes.
constexpr std::int32_t PFPTW_ERR_ARGS = -2;
constexpr std::int32_t PFPTW_ERR_CALIBRATION_INPUT = -4;
constexpr std::int32_t PFPTW_ERR_UNINIT = -6;
constexpr std::int32_t PFPTW_ERR_ALREADY_INIT = -7;
constexpr std::int32_t PFPTW_ERR_NOT_CALIBRATED = -10;
constexpr std::int32_t PFPTW_ERR_FIT = -11;
constexpr std::int32_t PFPTW_ERR_NO_ENTRY = -19;
// Driver codes.
constexpr std::int32_t PFPT_ERR_FAILED = -1;
constexpr std::int32_t PFPT_ERR_ARGS = -2;
constexpr std::int32_t PFPT_ERR_VALUE = -4;
constexpr std::int32_t PFPT_ERR_NO_DEVICE_INFO = -8;
constexpr std::int32_t PFPT_ERR_QUEUE = -13;
constexpr std::int32_t PFPT_ERR_TIMEOUT = -15;
constexpr std::int32_t PFPT_ERR_OPEN = -20;
constexpr std::int32_t PFPT_ERR_CLOSE = -21;
constexpr std::int32_t PFPT_ERR_UPDATE = -22;
constexpr std::int32_t PFPT_ERR_DEVICE_INFO = -23;
constexpr std::int32_t PFPT_ERR_SEND = -24;
constexpr std::int32_t PFPT_ERR_PORT_CHANGE = -26;
constexpr std::int32_t PFPT_ERR_SEQUENCE = -27;

// Driver states and command results.
enum : std::int32_t {
    PFPT_STATE_IDLE = 0,
    PFPT_STATE_TIMEOUT = 2,
    PFPT_STATE_FAILED = 3,
    PFPT_STATE_SEND = 10,
    PFPT_STATE_SENDING = 11,
    PFPT_STATE_RECV_START = 12,
    PFPT_STATE_RECEIVING = 13,
};
enum : std::int32_t {
    PFPT_RESULT_DONE = 0,
    PFPT_RESULT_FAILED = 1,
    PFPT_RESULT_BUSY = 2,
    PFPT_RESULT_TIMEOUT = 3,
    PFPT_RESULT_NOT_SENT = 7,
};

// Touch states of a report.
enum : std::uint32_t { PFPTW_TOUCH_CONTINUES = 1, PFPTW_TOUCH_RELEASED = 2, PFPTW_TOUCH_BEGAN = 3 };

struct PfptwCoord {
    std::uint32_t state;
    std::int32_t x;
    std::int32_t y;
    std::uint32_t reserved[2];
};
static_assert(sizeof(PfptwCoord) == 20);

struct PfptwCalibration {
    const PfptwCoord* samples; // five; only x and y are read
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t marginWidth;
    std::uint32_t marginHeight;
    std::uint32_t sampleCount; // must be 5
};

struct PfptwLinearFit {
    std::int64_t slope;     // × 1,000
    std::int64_t intercept; // × 1,000
};

// The driver entries the context begins with (context first in each).
struct PfptDriverTable {
    std::int32_t (*init)(void* context, PfcOpenFunc open, const PfcPortConfig* config);
    std::int32_t (*exit)(void* context);
    std::int32_t (*setup)(void* context);
    std::int32_t (*update)(void* context, std::int32_t* state);
    std::int32_t (*getResult)(void* context, std::int32_t* result);
    std::int32_t (*setPortConfig)(void* context, const PfcPortConfig* config);
    std::int32_t (*getPortConfig)(void* context, PfcPortConfig* config);
    std::int32_t (*reset)(void* context);
    std::int32_t (*ack)(void* context);
    std::int32_t (*getDeviceCondition)(void* context, std::int32_t* condition);
    std::int32_t (*getDeviceInfo)(void* context, void* info); // PFPT_DEVICE_INFO_SIZE bytes
    std::int32_t (*getCoord)(void* context, PfptwCoord* buffer, std::uint32_t capacity);
    std::int32_t (*getCoordCount)(void* context, std::uint32_t* count);
};
typedef std::int32_t (*PfptDriverInitFunc)(void* context, PfcOpenFunc open, const PfcPortConfig* config);

// Driver flags.
enum : std::uint32_t {
    PFPT_FLAG_INIT = 1,
    PFPT_FLAG_INFO_VALID = 2,
    PFPT_FLAG_PORT_CHANGE = 4,
    PFPT_FLAG_SEQUENCE = 8,
    PFPT_FLAG_SETUP = 16,
};

constexpr std::uint32_t PFPT_RECV_BUFFER = 2048;

struct PfptExii7720scContext {
    PfptDriverTable table;
    PfcQueueEntry queueStorage[16];
    PfcRs232cHandle port;
    PfcQueue queue;
    PfTimeval start;
    std::int32_t result;
    std::int32_t state;
    std::int32_t deviceCondition;
    std::uint32_t commandLength;
    std::uint32_t receivedLength;
    std::uint32_t carriedLength;
    std::uint32_t sentCount;
    std::uint32_t receivedCount;
    std::uint32_t coordCapacity;
    std::uint32_t coordCount;
    std::uint32_t nameLength;
    std::uint32_t identityLength;
    std::uint32_t thirdLength;
    std::uint32_t flags;
    std::uint32_t penDown;
    std::uint8_t command[256];
    std::uint8_t received[PFPT_RECV_BUFFER];
    std::uint8_t carried[PFPT_RECV_BUFFER];
    PfcPortConfig active;
    PfcPortConfig requested;
    std::int32_t serialResult[2];
    char name[64];
    char identity[64];
    char third[64];
    PfptwCoord* coords;
};

extern "C" {

// Wrapper.
std::int32_t pfptwInit(void* context, PfptDriverInitFunc driverInit, PfcOpenFunc open, const PfcPortConfig* config);
std::int32_t pfptwExit(void* context);
std::int32_t pfptwSetup(void* context);
std::int32_t pfptwUpdate(void* context, std::int32_t* state);
std::int32_t pfptwGetResult(void* context, std::int32_t* result);
std::int32_t pfptwSetPortConfig(void* context, const PfcPortConfig* config);
std::int32_t pfptwAck(void* context);
std::int32_t pfptwGetCoord(void* context, PfptwCoord** coords);
std::int32_t pfptwGetCoordCount(void* context, std::uint32_t* count);
std::int32_t pfptwSetCalibration(void* context, const PfptwCalibration* calibration);
std::int32_t pfptwGetCorrectCoord(void* context, PfptwCoord** coords);
// The two fits of the last successful calibration (false before one).
bool pfptwGetFits(const void* context, PfptwLinearFit* x, PfptwLinearFit* y);

// EXII-7720SC driver (the table's slots).
std::int32_t pfptExii7720scInit(void* context, PfcOpenFunc open, const PfcPortConfig* config);
std::int32_t pfptExii7720scExit(void* context);
std::int32_t pfptExii7720scSetup(void* context);
std::int32_t pfptExii7720scUpdate(void* context, std::int32_t* state);
std::int32_t pfptExii7720scGetResult(void* context, std::int32_t* result);
std::int32_t pfptExii7720scSetPortConfig(void* context, const PfcPortConfig* config);
std::int32_t pfptExii7720scGetPortConfig(void* context, PfcPortConfig* config);
std::int32_t pfptExii7720scReset(void* context);
std::int32_t pfptExii7720scAck(void* context);
std::int32_t pfptExii7720scGetDeviceCondition(void* context, std::int32_t* condition);
std::int32_t pfptExii7720scGetDeviceInfo(void* context, void* info);
std::int32_t pfptExii7720scGetCoord(void* context, PfptwCoord* buffer, std::uint32_t capacity);
std::int32_t pfptExii7720scGetCoordCount(void* context, std::uint32_t* count);

// The blocking wait of a port change (2,500 ms); tests shorten it.
void pfptExii7720scSetPortChangeWait(std::uint32_t milliseconds);

} // extern "C"
