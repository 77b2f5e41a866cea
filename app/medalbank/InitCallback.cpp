// Session opening: card check, lock, deposit information, payout information.
#include "medalbank/Connection.h"
#include "medalbank/Screens.h"

#include <algorithm>

namespace mbAppliBase {

using Value = FrontEnd::ScreenPartValue;

bool InitCallback::enter(int32_t)
{
    FrontEnd& fe = *frontEnd;
    fe.timeoutArmed = false;
    fe.showScreenPart("common_back", Value{});
    fe.showScreenPart("init_back", Value{});
    FrontEnd::Parameter& p = *fe.parameter();
    if (p.presetWarning == 0) {
        Connection& c = *fe.getConnection();
        const int64_t now = static_cast<int64_t>(fe.getTime());
        if (p.cardKind == 65)
            c.requestCardCheckForUser(now, p.cardAccountId, p.cardDeviceType, p.cardCode, p.cardChipId, p.cardKind);
        else
            c.requestCardCheck(now, p.cardStatusWord, p.cardCode, p.cardChipId, p.cardKind);
    }
    return true;
}

bool InitCallback::exit(int32_t)
{
    frontEnd->hideScreenPart("init_back");
    return true;
}

uint32_t InitCallback::permissionAnswered(bool deposit)
{
    FrontEnd& fe = *frontEnd;
    Connection& c = *fe.getConnection();
    FrontEnd::Parameter& p = *fe.parameter();
    const auto& r = c.permissionResult;
    const int64_t now = static_cast<int64_t>(fe.getTime());
    c.clearRequest();
    if (deposit) {
        const int64_t room = std::max<int64_t>(0, int64_t(r.maxRegNum) - int64_t(r.onceTotalNum));
        const uint32_t n = std::min({static_cast<uint32_t>(room), r.onceRegNum, r.dayRegNum});
        fe.setMaxDeposit(static_cast<int32_t>(n));
        if (n == 0)
            p.depositRefusal = room > 0 ? 10 : 8;
        if (r.dayCount == 0 && r.maxCount != 0)
            p.depositRefusal = 9;
        switch (r.status) {
        case 7: p.depositRefusal = 13; break;
        case 3: p.depositRefusal = 15; break;
        case 6: p.depositRefusal = 14; break;
        case 4: p.depositRefusal = 9; break;
        case 5: p.depositRefusal = 10; break;
        default: break;
        }
        if (p.depositRefusal != 0)
            fe.setMaxDeposit(0);
        c.requestPayoutInfo(now);
        return 0;
    }
    const uint32_t n = std::min({r.onceTotalNum, r.onceRegNum, r.dayRegNum});
    fe.setMaxPay(static_cast<int32_t>(n));
    if (n == 0)
        p.payRefusal = 12;
    if (r.dayCount == 0 && r.maxCount != 0)
        p.payRefusal = 11;
    switch (r.status) {
    case 7: p.payRefusal = 13; break;
    case 3: p.payRefusal = 15; break;
    case 6: p.payRefusal = 14; break;
    case 4: p.payRefusal = 11; break;
    case 5: p.payRefusal = 12; break;
    default: break;
    }
    if (p.payRefusal != 0)
        fe.setMaxPay(0);
    fe.setBalance(r.onceTotalNum);
    if (fe.userDataFlagged)
        return fe.showWarning(2);
    return nextMode_;
}

uint32_t InitCallback::update(int32_t)
{
    FrontEnd& fe = *frontEnd;
    FrontEnd::Parameter& p = *fe.parameter();
    if (p.presetWarning != 0)
        return fe.showWarning(p.presetWarning);
    Connection& c = *fe.getConnection();
    const uint32_t mode = fe.getMode();
    if (c.requestState == Connection::StateTimedOut)
        return fe.showWarning(26);
    if (c.requestState != Connection::StateAnswered)
        return mode;
    const int64_t now = static_cast<int64_t>(fe.getTime());
    uint32_t next = 0;
    switch (c.requestCode) {
    case Connection::CodeCardCheck:
        if (c.lastPollResult == 1) {
            c.clearRequest();
            fe.setPin(c.usrDataResult.pinCode);
            c.opeUsrId = c.usrDataResult.usrId;
            fe.userDataFlagged = c.usrDataResult.status == 7;
            if (userDataOnly_)
                return 14;
            c.requestLock(now);
        } else if (c.lastPollResult == 2) {
            const uint32_t s = c.usrDataResult.status;
            next = fe.showWarning(s == 6 ? 4 : s == 2 ? 2 : s == 7 ? 3 : 26);
        } else if (c.lastPollResult == 3) {
            next = fe.showWarning(26);
        }
        break;
    case Connection::CodeLock:
        if (c.lastPollResult == 1) {
            c.clearRequest();
            c.requestDepositInfo(now);
        } else if (c.lastPollResult == 2 || c.lastPollResult == 3) {
            next = fe.showWarning(21);
        }
        break;
    case Connection::CodeDepositInfo:
    case Connection::CodePayoutInfo: {
        const uint32_t s = c.permissionResult.status;
        const bool answer = c.lastPollResult == 1 || (c.lastPollResult == 2 && s >= 3 && s <= 7);
        if (answer)
            next = permissionAnswered(c.requestCode == Connection::CodeDepositInfo);
        else if (c.lastPollResult == 2 || c.lastPollResult == 3)
            next = fe.showWarning(26);
        break;
    }
    default:
        break;
    }
    return next == 0 ? mode : next;
}

}  // namespace mbAppliBase
