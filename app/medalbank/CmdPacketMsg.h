// The medal-bank message layer: argument records to request packets, answers to result records.
#pragma once

#include "com/RefBase.h"
#include "com/Singleton.h"
#include "medalbank/MbMessages.h"

#include <cstdint>

namespace mb::com {

class CmdPacket;

class CmdPacketMsg : public SingletonOf<CmdPacketMsg> {
public:
    bool sendGetFuncOpt(const GetFuncOptRequest& request);
    uint32_t recvGetFuncOpt(GetFuncOptResult& result);
    bool sendGetUsrData(const GetUsrDataRequest& request);
    uint32_t recvGetUsrData(GetUsrDataResult& result);
    bool sendGetMedalUsePermission(const GetMedalUsePermissionRequest& request);
    uint32_t recvGetMedalUsePermission(GetMedalUsePermissionResult& result);
    bool sendDepositAndPay(const DepositAndPayRequest& request);
    uint32_t recvDepositAndPay(DepositAndPayResult& result);
    bool sendSetBankLog(const SetBankLogRequest& request);
    uint32_t recvSetBankLog(SetBankLogResult& result);
    bool sendLockOpe(const LockOpeRequest& request);
    uint32_t recvLockOpe(LockOpeResult& result);
    bool sendComIdIcCardUpdate(const ComIdIcCardUpdateRequest& request);
    uint32_t recvComIdIcCardUpdate(ComIdIcCardUpdateResult& result);

    // The request packets as they are posted (header and body), for the wire tests.
    static void encode(const GetFuncOptRequest& r, uint8_t* packet);
    static void encode(const GetUsrDataRequest& r, uint8_t* packet);
    static void encode(const GetMedalUsePermissionRequest& r, uint8_t* packet);
    static void encode(const DepositAndPayRequest& r, uint8_t* packet);
    static void encode(const SetBankLogRequest& r, uint8_t* packet);
    static void encode(const LockOpeRequest& r, uint8_t* packet);
    static void encode(const ComIdIcCardUpdateRequest& r, uint8_t* packet);
    // Status class of a server ngCode for a command (0 success, 1 unlisted).
    static uint32_t statusOf(uint32_t cmdNo, uint32_t ngCode);
    // 32-bit time to and from the 8-byte local date of packet bodies.
    static void packTime(uint32_t time, uint8_t* packed);
    static uint32_t unpackTime(const uint8_t* packed);

private:
    friend class SingletonOf<CmdPacketMsg>;
    CmdPacketMsg();
    ~CmdPacketMsg() override;

    template <class R>
    bool post(uint32_t cmdNo, const R& request);
    uint32_t receive(uint32_t cmdNo, uint32_t& status, uint32_t& ngCode);

    uint8_t m_request[4096] = {};
    uint8_t m_answer[4096] = {};
    RefPtr<CmdPacket> m_packet;
};

}  // namespace mb::com
