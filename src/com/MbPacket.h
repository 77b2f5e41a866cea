// Medal-bank packets: the 48-byte header, command numbers, sizes and body offsets.
#pragma once

#include "com/Endian.h"

#include <cstddef>
#include <cstdint>

namespace mb::com::packet {

// MbPacketHeader, at offset 0 of every packet (little-endian u32 fields).
struct MbPacketHeader {
    static constexpr uint32_t Size = 48;
    static constexpr uint32_t CmdNo = 0;
    static constexpr uint32_t SeqNo = 4;
    static constexpr uint32_t ResCode = 8;
    static constexpr uint32_t NgCode = 12;
    static constexpr uint32_t Reserved = 16;  // 28 bytes, 0
    static constexpr uint32_t BodySize = 44;
};

// Server result codes (resCode).
enum ResCode : uint32_t { ResSuccess = 0, ResBusy = 1, ResReported = 2 };

// Whether an answer that is no longer busy ends its exchange as answered. Any other code
// is a failure on both sides of the slot: the relay flags it, the game books nothing from it
// and never reads its body.
constexpr bool isAnsweredResult(uint32_t resCode)
{
    return resCode == ResSuccess || resCode == ResReported;
}

// The relay's own requests of an exchange.
constexpr uint32_t CmdSequenceRequest = 1;
constexpr uint32_t CmdDataRequest = 2;

enum CmdNo : uint32_t {
    GetFuncOpt = 100,
    GetPayOpt = 200,
    GetUsrData = 400,
    GetMedalUsePermission = 1000,
    DepositAndPay = 1001,
    SetBankLog = 1111,
    SetBankLogTime = 1112,
    LockOpe = 1600,
    ComIdIcCardUpdate = 40010,
};

// Request and response sizes include the header.
struct CmdInfo {
    uint32_t cmdNo;
    const char* name;
    uint32_t requestSize;
    uint32_t responseSize;  // 400: the fixed part; its records follow
};

inline constexpr CmdInfo kCmdTable[] = {
    {GetFuncOpt, "GetFuncOpt", 56, 144},
    {GetPayOpt, "GetPayOpt", 56, 184},
    {GetUsrData, "GetUsrData", 176, 56},
    {GetMedalUsePermission, "GetMedalUsePermission", 84, 96},
    {DepositAndPay, "DepositAndPay", 108, 116},
    {SetBankLog, "SetBankLog", 1084, 48},
    {SetBankLogTime, "SetBankLogTime", 1092, 48},
    {LockOpe, "LockOpe", 68, 48},
    {ComIdIcCardUpdate, "ComIdIcCardUpdate", 104, 48},
};

// The entry of a command number, or null when it is not a medal-bank command.
constexpr const CmdInfo* findCmd(uint32_t cmdNo)
{
    for (const CmdInfo& info : kCmdTable)
        if (info.cmdNo == cmdNo)
            return &info;
    return nullptr;
}

// The request the game sends under each command number: its number and its
// size with the header.
template <CmdNo Cmd>
struct C2S_Request {
    static constexpr CmdNo cmdNo = Cmd;
    static constexpr uint32_t size = findCmd(Cmd)->requestSize;
};
using C2S_GetFuncOpt = C2S_Request<GetFuncOpt>;
using C2S_GetUsrData = C2S_Request<GetUsrData>;
using C2S_GetMedalUsePermission = C2S_Request<GetMedalUsePermission>;
using C2S_DepositAndPay = C2S_Request<DepositAndPay>;
using C2S_SetBankLog = C2S_Request<SetBankLog>;
using C2S_LockOpe = C2S_Request<LockOpe>;
using C2S_ComIdIcCardUpdate = C2S_Request<ComIdIcCardUpdate>;

// Packet buffers of both slots.
constexpr uint32_t PacketCapacity = 4096;

// GetUsrData: the response's record count and the record sizes.
constexpr uint32_t UsrDataRegistNum = 48;
constexpr uint32_t UsrDataNum = 52;
constexpr uint32_t UsrDataRecords = 56;
constexpr uint32_t UsrRecordSize = 116;
constexpr uint32_t UsrRecordVeinSize = 728;
constexpr uint32_t UsrDataVeinDataFlg = 116;  // in the request

// DepositAndPay: reg type in the request (1 deposit, 2 pay).
constexpr uint32_t DepositAndPayRegType = 68;

// Whether the exchange asks for a data phase; request is the request packet.
inline bool hasDataPhase(uint32_t cmdNo, const uint8_t* request)
{
    switch (cmdNo) {
    case GetFuncOpt:
    case GetPayOpt:
    case GetUsrData:
    case GetMedalUsePermission:
        return true;
    case DepositAndPay: {
        const uint32_t regType = loadLe32(request + DepositAndPayRegType);
        return regType == 1 || regType == 2;
    }
    default:
        return false;
    }
}

}  // namespace mb::com::packet
