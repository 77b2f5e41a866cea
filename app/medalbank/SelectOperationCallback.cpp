// Operation select: deposit, payout or cancel (which unlocks and ends the session).
#include "medalbank/Connection.h"
#include "medalbank/Screens.h"

namespace mbAppliBase {

using Value = FrontEnd::ScreenPartValue;

namespace {
// Offers deposit, payout and cancel, and turns the key into the next mode. A deposit or payout is
// checked first: a refusal code leads to mode 8, otherwise the mode given to the constructor
// follows. Cancel posts an unlock on the Connection and stays in this mode; later update calls
// watch that request and return 15 when it has ended.
bool isWarning(uint32_t mode) { return mode == 8 || mode == 9 || mode == 14; }
}  // namespace

bool SelectOperationCallback::enter(int32_t)
{
    FrontEnd& fe = *frontEnd;
    fe.timeoutArmed = true;
    for (const char* part : {"oparate_back", "oparate_deposit", "oparate_pay", "oparate_cancel"})
        fe.showScreenPart(part, Value{});
    // A zero code does not overwrite payRefusal, so an earlier refusal stays in place.
    if (const uint32_t code = fe.checkPay(); code != 0)
        fe.parameter()->payRefusal = code;
    return true;
}

uint32_t SelectOperationCallback::update(int32_t)
{
    FrontEnd& fe = *frontEnd;
    Connection& c = *fe.getConnection();
    uint32_t result = fe.getMode();
    // Returning before fetchKey keeps the player from starting another operation while the unlock
    // runs.
    if (c.requestState == Connection::StateInProgress)
        return result;  // waiting for the unlock after cancel
    if ((c.requestState == Connection::StateAnswered || c.requestState == Connection::StateTimedOut) &&
        c.lastPollResult <= 3) {
        fe.startDelay(500);
        c.clearRequest();
        return 15;
    }
    const uint32_t key = fe.fetchKey();
    switch (key) {
    case FrontEnd::KeyCancel:
        fe.showScreenPart("hit_oparate_cancel", Value::number(1), 150);
        fe.timeoutArmed = false;
        c.requestUnlock(static_cast<int64_t>(fe.getTime()));
        return result;
    case FrontEnd::KeyPay:
    case FrontEnd::KeyDeposit: {
        const bool pay = key == FrontEnd::KeyPay;
        // Set before the check, so the choice is recorded even when refused;
        // ResultDispCallback::enter reads 2 as payout.
        fe.setOperation(pay ? 2 : 1);
        const uint32_t code = pay ? fe.checkPay() : fe.checkDeposit();
        uint32_t next = pay ? payMode_ : depositMode_;
        if (code != 0) {
            fe.setCode(code);
            next = 8;
        }
        fe.showScreenPart(pay ? "hit_oparate_pay" : "hit_oparate_deposit", Value::number(code == 0 ? 1 : 0), 150);
        fe.startDelay(500);
        return next;
    }
    default:
        return result;
    }
}

bool SelectOperationCallback::exit(int32_t)
{
    FrontEnd& fe = *frontEnd;
    // Disarmed before the delay test, so the timeout is already off while exit still returns
    // false.
    fe.timeoutArmed = false;
    if (!fe.isDelayOver())
        return false;
    if (isWarning(fe.getNextMode()))
        return true;
    for (const char* part : {"hit_oparate_pay", "hit_oparate_deposit", "hit_oparate_cancel", "oparate_back",
                             "oparate_deposit", "oparate_pay", "oparate_cancel"})
        fe.hideScreenPart(part);
    return true;
}

}  // namespace mbAppliBase
