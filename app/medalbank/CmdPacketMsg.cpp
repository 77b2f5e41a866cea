// The medal-bank message layer: byte layouts of every request and answer the game uses.
#include "medalbank/CmdPacketMsg.h"

#include "com/Endian.h"
#include "com/MbPacket.h"
#include "medalbank/CmdPacket.h"
#include "medalbank/Core.h"

#include <algorithm>
#include <cstring>
#include <ctime>

namespace mb::com {

using namespace packet;

namespace {

// Turns request records into packets with little-endian fields at fixed offsets, and answers back
// into result records. Each send goes through post, which encodes into the one request buffer and
// hands it to the packet slot; each recv goes through receive, which polls into the one answer
// buffer and classifies the server's ngCode. The fields are then copied out at once, since the
// next command reuses the same buffer. A recv has to name the command that was last sent, or the
// poll finds another command's answer.
void put(uint8_t* p, uint32_t at, uint32_t v) { storeLe32(p + at, v); }
uint32_t get(const uint8_t* p, uint32_t at) { return loadLe32(p + at); }

// Zeroes the whole request, so gaps and fields an encoder does not set go out as 0. cmdNo must be
// in the command table, because the lookup result is used without a null check.
void clearPacket(uint32_t cmdNo, uint8_t* packet)
{
    std::memset(packet, 0, findCmd(cmdNo)->requestSize);
    CmdPacket::makeHeader(cmdNo, packet);
}

struct StatusRow {
    uint32_t cmdNo;
    // A row that uses all 8 places needs no closing 0, as the search also stops at 8.
    uint32_t codes[8];  // ngCode of status 2, 3, ... (0 ends the row)
};

// The position of a code decides its status, so order matters. Connection relies on it: permission
// codes 20103 to 20107 must stay statuses 3 to 7, and GetUsrData codes 20002 and 14002 must stay 2
// and 6. New codes belong at the end of a row.
constexpr StatusRow kStatusTable[] = {
    {GetFuncOpt, {20004, 20997}},
    {GetUsrData, {20002, 20004, 20997, 20998, 14002, 14410}},
    {GetMedalUsePermission, {20004, 20103, 20104, 20105, 20106, 20107, 20996, 20997}},
    {DepositAndPay, {20004, 20997, 20999}},
    {SetBankLog, {20004, 20997}},
    {LockOpe, {20004, 20200, 20997, 20999}},
    {ComIdIcCardUpdate, {20004, 20997, 20999, 14400, 20996, 20002}},
};

}  // namespace

// The packet slot keeps a reference to the core's Usr, which therefore has to outlive this object.
CmdPacketMsg::CmdPacketMsg() : m_packet(new CmdPacket(Core::getInstance()->usr())) {}

CmdPacketMsg::~CmdPacketMsg() = default;

// Status is the code's index in its row plus 2: for LockOpe, 20997 sits at index 2 and gives 4. A
// command without a row gives 1 for any non-zero code.
uint32_t CmdPacketMsg::statusOf(uint32_t cmdNo, uint32_t ngCode)
{
    if (ngCode == 0)
        return 0;
    for (const StatusRow& row : kStatusTable) {
        if (row.cmdNo != cmdNo)
            continue;
        for (uint32_t i = 0; i < 8 && row.codes[i] != 0; ++i)
            if (row.codes[i] == ngCode)
                return i + 2;
    }
    return 1;
}

void CmdPacketMsg::packTime(uint32_t time, uint8_t* packed)
{
    std::memset(packed, 0, 8);
    // The 32-bit time is read as signed before it is widened, so 0xFFFFFFFF means one second
    // before the epoch. If the conversion fails, the eight bytes stay 0.
    const time_t t = static_cast<time_t>(static_cast<int64_t>(static_cast<int32_t>(time)));
    tm local{};
    if (localtime_r(&t, &local) == nullptr)
        return;
    packed[1] = static_cast<uint8_t>(local.tm_sec);
    packed[2] = static_cast<uint8_t>(local.tm_min);
    packed[3] = static_cast<uint8_t>(local.tm_hour);
    packed[4] = static_cast<uint8_t>(local.tm_mday);
    packed[5] = static_cast<uint8_t>(local.tm_mon + 1);
    // The year is stored in full, low byte first: tm_year 100 becomes 2000, bytes D0 07. Byte 0 is
    // left at 0 and unpackTime ignores it.
    storeLe16(packed + 6, static_cast<uint16_t>(local.tm_year + 1900));
}

uint32_t CmdPacketMsg::unpackTime(const uint8_t* packed)
{
    tm local{};
    local.tm_sec = packed[1];
    local.tm_min = packed[2];
    local.tm_hour = packed[3];
    local.tm_mday = packed[4];
    local.tm_mon = packed[5] - 1;
    local.tm_year = loadLe16(packed + 6) - 1900;
    local.tm_isdst = -1;  // the packet carries no daylight-saving flag: let the zone decide
    // When mktime cannot represent the date, its -1 comes back as 0xFFFFFFFF.
    return static_cast<uint32_t>(mktime(&local));
}

void CmdPacketMsg::encode(const GetFuncOptRequest& r, uint8_t* p)
{
    clearPacket(GetFuncOpt, p);
    put(p, 48, r.mbId);
    put(p, 52, r.opeUsrId);
}

void CmdPacketMsg::encode(const GetUsrDataRequest& r, uint8_t* p)
{
    clearPacket(GetUsrData, p);
    const uint32_t c = r.conditionCode;
    put(p, 48, r.mbId);
    // Condition 65 sends 0 here, though the same user id still goes out at 60. Conditions outside
    // the five listed below are sent as 0.
    put(p, 52, c == 65 ? 0 : r.usrId);
    put(p, 56, (c == 1 || c == 32 || c == 64 || c == 65 || c == 66) ? c : 0);
    put(p, 60, r.usrId);
    put(p, 64, r.depositNum);
    std::memcpy(p + 68, r.pinCode, 32);
    std::memcpy(p + 128, r.idm2, 16);
}

void CmdPacketMsg::encode(const GetMedalUsePermissionRequest& r, uint8_t* p)
{
    clearPacket(GetMedalUsePermission, p);
    put(p, 48, r.mbId);
    put(p, 52, r.opeUsrId);
    packTime(r.time, p + 56);
    // The wire value is the kind plus one: Connection's 0 for deposit info and 1 for payout info
    // go out as 1 and 2. Kinds above 3 become 0.
    put(p, 64, r.kind <= 3 ? r.kind + 1 : 0);
    put(p, 68, r.opeUsrId);
}

void CmdPacketMsg::encode(const DepositAndPayRequest& r, uint8_t* p)
{
    clearPacket(DepositAndPay, p);
    put(p, 48, r.mbId);
    put(p, 52, r.opeUsrId);
    put(p, 56, r.opeUsrId);
    packTime(r.time, p + 60);
    // The sign carries the direction: 50 medals go out as 50 with type 1 for a deposit, and as -50
    // (0xFFFFFFCE) with type 2 for a payment. Callers pass a plain amount; another kind sends 0
    // for both.
    const int32_t signedNum = r.kind == 0 ? r.num : r.kind == 1 ? -r.num : 0;
    put(p, 68, r.kind == 0 ? 1 : r.kind == 1 ? 2 : 0);
    put(p, 72, static_cast<uint32_t>(signedNum));
    put(p, 76, static_cast<uint32_t>(signedNum));
    put(p, 96, static_cast<uint32_t>(r.point));
}

void CmdPacketMsg::encode(const SetBankLogRequest& r, uint8_t* p)
{
    clearPacket(SetBankLog, p);
    put(p, 48, r.mbId);
    put(p, 52, r.opeUsrId);
    std::memcpy(p + 56, r.log, sizeof r.log);
}

void CmdPacketMsg::encode(const LockOpeRequest& r, uint8_t* p)
{
    clearPacket(LockOpe, p);
    put(p, 48, r.mbId);
    put(p, 52, r.opeUsrId);
    put(p, 56, r.opeUsrId);
    put(p, 60, r.lock != 0 ? 1 : 0);
}

void CmdPacketMsg::encode(const ComIdIcCardUpdateRequest& r, uint8_t* p)
{
    clearPacket(ComIdIcCardUpdate, p);
    put(p, 48, r.mbId);
    put(p, 52, r.opeUsrId);
    put(p, 56, r.opeUsrId);
    put(p, 60, r.cardAccountId);
    put(p, 64, r.cardType);
    // Only 20 bytes of the access code fit, because idm2 starts at 88.
    std::memcpy(p + 68, r.accessCode, 20);
    std::memcpy(p + 88, r.idm2, 16);
}

// The record type picks the encode overload while cmdNo sets the final header and the copied size,
// so the two must belong together. False means the slot took nothing, and the caller may post the
// same record again.
template <class R>
bool CmdPacketMsg::post(uint32_t cmdNo, const R& request)
{
    encode(request, m_request);
    return m_packet->postRequest(cmdNo, m_request);
}

// On results 0 and 3 status and ngCode are not written and keep the values of an earlier answer.
uint32_t CmdPacketMsg::receive(uint32_t cmdNo, uint32_t& status, uint32_t& ngCode)
{
    const uint32_t result = m_packet->pollResponse(cmdNo, m_answer);
    if (result == 1 || result == 2) {
        ngCode = get(m_answer, MbPacketHeader::NgCode);
        status = statusOf(cmdNo, ngCode);
    }
    return result;
}

bool CmdPacketMsg::sendGetFuncOpt(const GetFuncOptRequest& r) { return post(GetFuncOpt, r); }
bool CmdPacketMsg::sendGetUsrData(const GetUsrDataRequest& r) { return post(GetUsrData, r); }
bool CmdPacketMsg::sendGetMedalUsePermission(const GetMedalUsePermissionRequest& r)
{
    return post(GetMedalUsePermission, r);
}
bool CmdPacketMsg::sendDepositAndPay(const DepositAndPayRequest& r) { return post(DepositAndPay, r); }
bool CmdPacketMsg::sendSetBankLog(const SetBankLogRequest& r) { return post(SetBankLog, r); }
bool CmdPacketMsg::sendLockOpe(const LockOpeRequest& r) { return post(LockOpe, r); }
bool CmdPacketMsg::sendComIdIcCardUpdate(const ComIdIcCardUpdateRequest& r) { return post(ComIdIcCardUpdate, r); }

uint32_t CmdPacketMsg::recvGetFuncOpt(GetFuncOptResult& r)
{
    // An offline poll returns 1 without filling the buffer; clearing it first makes the options
    // read as 0 then. 144 bytes reach just past the last field, at 140.
    std::memset(m_answer, 0, 144);
    const uint32_t result = receive(GetFuncOpt, r.status, r.ngCode);
    if (result == 1 || result == 2) {
        for (uint32_t i = 0; i < 16; ++i)
            r.options[i] = get(m_answer, 48 + 4 * i);
        r.option23 = get(m_answer, 140);
    }
    return result;
}

uint32_t CmdPacketMsg::recvGetUsrData(GetUsrDataResult& r)
{
    const uint32_t result = receive(GetUsrData, r.status, r.ngCode);
    // Unlike the other answers, a result of 2 leaves the user fields as they were. On 1 they are
    // cleared first, so an answer without a record shows usrId 0.
    if (result == 1) {
        uint8_t record[UsrRecordSize] = {};
        r.usrId = 0;
        std::memset(r.pinCode, 0, sizeof r.pinCode);
        r.opeLockFlg = r.effectiveDayFlg = r.effectiveDay = 0;
        if (get(m_answer, MbPacketHeader::ResCode) == 0 && m_packet->getUsrRecord(0, record)) {
            r.usrId = get(record, 0);
            std::memcpy(r.pinCode, record + 8, 32);
            r.effectiveDayFlg = get(record, 48);
            r.effectiveDay = get(record, 52);
            r.opeLockFlg = get(record, 56);
        }
    }
    return result;
}

uint32_t CmdPacketMsg::recvGetMedalUsePermission(GetMedalUsePermissionResult& r)
{
    const uint32_t result = receive(GetMedalUsePermission, r.status, r.ngCode);
    // The limits are read on result 2 as well, because Connection passes permission refusals on as
    // answers.
    if (result == 1 || result == 2) {
        r.onceRegNum = get(m_answer, 48);
        r.onceTotalNum = get(m_answer, 60);
        r.dayRegNum = get(m_answer, 64);
        r.dayCount = get(m_answer, 72);
        r.maxRegNum = get(m_answer, 76);
        r.maxCount = get(m_answer, 84);
        r.maxPoint = get(m_answer, 88);
        r.maxPossiblePoint = get(m_answer, 92);
    }
    return result;
}

uint32_t CmdPacketMsg::recvDepositAndPay(DepositAndPayResult& r)
{
    const uint32_t result = receive(DepositAndPay, r.status, r.ngCode);
    if (result == 1 || result == 2) {
        r.totalNum = get(m_answer, 48);
        r.effectiveDay = get(m_answer, 52);
        r.invalidTime = unpackTime(m_answer + 56);
        r.maxPayCount = get(m_answer, 64);
        r.extra1 = get(m_answer, 100);
        r.extra2 = get(m_answer, 104);
        r.extraTime = unpackTime(m_answer + 108);
    }
    return result;
}

uint32_t CmdPacketMsg::recvSetBankLog(SetBankLogResult& r) { return receive(SetBankLog, r.status, r.ngCode); }
uint32_t CmdPacketMsg::recvLockOpe(LockOpeResult& r) { return receive(LockOpe, r.status, r.ngCode); }
uint32_t CmdPacketMsg::recvComIdIcCardUpdate(ComIdIcCardUpdateResult& r)
{
    return receive(ComIdIcCardUpdate, r.status, r.ngCode);
}

}  // namespace mb::com
