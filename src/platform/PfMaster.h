// The master-process client: process counts, first start, USB reconnect and the hand-over to the next application.
#pragma once

#include <cstdint>

#include "platform/PfCommon.h"

constexpr PfResult PF_MASTER_ERR_PARAM = -2;
constexpr PfResult PF_MASTER_ERR_EXCHANGE = -5;  // open, exchange or reply failure
constexpr PfResult PF_MASTER_ERR_CODE1 = -6;     // the reply's "code" 1 to 5: -6 to -10
constexpr PfResult PF_MASTER_ERR_CODE5 = -10;
constexpr PfResult PF_MASTER_ERR_MESSAGE = -10;  // exit message too long
constexpr PfResult PF_MASTER_ERR_OPEN = -11;     // blocking open failed, or the connect timed out
constexpr PfResult PF_MASTER_ERR_UNKNOWN = -12;  // the service did not know the request
constexpr PfResult PF_MASTER_ERR_CODE = -13;     // another "code"
constexpr PfResult PF_MASTER_ERR_STREAM = -14;
constexpr PfResult PF_MASTER_ERR_WINSOCK = -15;
constexpr PfResult PF_MASTER_NOT_TAKEN = 2;      // the master process did not take the exit message

constexpr std::uint16_t PF_MASTER_PORT = 40100;

extern "C" {
PfResult pfMasterInit(void);
PfResult pfMasterGetResult(void);
PfResult pfMasterUpdate(void);
PfResult pfMasterGetProcessCount(std::uint32_t* out, std::uint32_t index, std::uint32_t async);
PfResult pfMasterGetFirstApplicationStart(std::uint32_t* out, std::uint32_t async);
PfResult pfMasterReconnectUsbDevice(std::uint32_t* out, std::uint16_t vendorId, std::uint16_t productId,
                                    std::uint32_t async);
PfResult pfMasterExitA(std::uint32_t nextProcess, const char* message);
PfResult pfMasterExitW(std::uint32_t nextProcess, const char16_t* message);
// Ends the client without an exit request (closes the stream, clears the record).
PfResult pfMasterReset(void);
}
