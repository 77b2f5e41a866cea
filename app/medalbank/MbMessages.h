// Argument and result records of the medal-bank message layer.
#pragma once

#include <cstdint>

namespace mb::com {

// MbPollResult
enum MbPollResult : uint32_t { PollPending = 0, PollDone = 1, PollDoneResCode2 = 2, PollError = 3 };

struct GetFuncOptRequest {
    uint32_t mbId = 0, opeUsrId = 0;
};
// The members start at zero, so a field the caller leaves out stays 0 and an unset pinCode is
// empty text.
struct GetUsrDataRequest {
    uint32_t mbId = 0, usrId = 0;
    char pinCode[32] = {};
    uint32_t conditionCode = 0;
    uint8_t idm2[16] = {};
    uint32_t depositNum = 0;
};
struct GetMedalUsePermissionRequest {
    uint32_t mbId = 0, opeUsrId = 0, time = 0, kind = 0;
};
// One record serves both directions and kind alone tells them apart. Its default of 0 means
// deposit, so a pay has to set it.
struct DepositAndPayRequest {
    uint32_t mbId = 0, opeUsrId = 0, time = 0, kind = 0;  // kind 0 deposit, 1 pay
    int32_t num = 0, point = 0;
};
struct SetBankLogRequest {
    uint32_t mbId = 0, opeUsrId = 0;
    uint8_t log[1028] = {};
};
struct LockOpeRequest {
    uint32_t mbId = 0, opeUsrId = 0, lock = 0;
};
// An access code of 16 bytes written as hex takes all 32 characters and leaves no terminator, so
// code of that length has to be handled by size.
struct ComIdIcCardUpdateRequest {
    uint32_t mbId = 0, opeUsrId = 0, cardAccountId = 0, cardType = 0;
    char accessCode[32] = {};
    uint8_t idm2[16] = {};
};

// status and ngCode are 0 in a fresh record, so a zero there does not prove that a reply came in.
struct GetFuncOptResult {
    uint32_t status = 0, ngCode = 0;
    uint32_t options[16] = {};  // [0] hour, [1] usrOpeTmout, [2] managerOpeTmout, [3] pinCodeRetryCount
    uint32_t option23 = 0;
};
struct GetUsrDataResult {
    uint32_t status = 0, ngCode = 0, usrId = 0;
    char pinCode[32] = {};
    uint32_t opeLockFlg = 0, effectiveDayFlg = 0, effectiveDay = 0;
};
struct GetMedalUsePermissionResult {
    uint32_t status = 0, ngCode = 0;
    uint32_t onceTotalNum = 0, onceRegNum = 0, dayRegNum = 0, dayCount = 0;
    uint32_t maxRegNum = 0, maxCount = 0, maxPoint = 0, maxPossiblePoint = 0;
};
struct DepositAndPayResult {
    uint32_t status = 0, ngCode = 0, totalNum = 0, effectiveDay = 0, invalidTime = 0, maxPayCount = 0;
    uint32_t extra1 = 0, extra2 = 0, extraTime = 0;
};
// The three names below are aliases of this one type: overloads cannot tell them apart, and a
// field added for one appears in the others.
struct StatusResult {
    uint32_t status = 0, ngCode = 0;
};
using SetBankLogResult = StatusResult;
using LockOpeResult = StatusResult;
using ComIdIcCardUpdateResult = StatusResult;

}  // namespace mb::com
