// Warning screen: shows the code; modes 9 and 14 unlock the bank and end the session.
#include "medalbank/BackupBase.h"
#include "medalbank/Connection.h"
#include "medalbank/Screens.h"

namespace mbAppliBase {

using Value = FrontEnd::ScreenPartValue;

// Shows the front end's warning code and decides when the player may leave it. In mode 8 the
// timeout is armed and OK goes back to the previous mode; in the other modes enter posts an unlock
// and OK ends the session. Before reading the key, update looks at the connection's request in
// modes 8 and 9, and at the backup's request amount otherwise.
bool WarningCallback::enter(int32_t)
{
    FrontEnd& fe = *frontEnd;
    fe.showScreenPart("warning_back", Value{});
    elapsedMs_ = 0;
    fe.showScreenPart("warning_code", Value::number(fe.getCode()));
    Value info;
    info.kind = 3;
    fe.showScreenPart("warning_info", info);
    if (fe.getMode() == 8) {
        fe.timeoutArmed = true;
    } else {
        fe.getConnection()->requestUnlock(static_cast<int64_t>(fe.getTime()));
        fe.timeoutArmed = false;
    }
    return true;
}

uint32_t WarningCallback::update(int32_t dtMs)
{
    FrontEnd& fe = *frontEnd;
    Connection& c = *fe.getConnection();
    const uint32_t mode = fe.getMode();
    if (mode == 8 || mode == 9) {
        // The key is not read while the request runs or when its answer has poll result 0. A
        // timed-out request passes both tests, so OK works without an answer.
        if (c.requestState == Connection::StateInProgress ||
            (c.requestState == Connection::StateAnswered && c.lastPollResult == 0))
            return mode;
        if (c.requestState == Connection::StateAnswered && c.lastPollResult >= 1 && c.lastPollResult <= 3)
            c.clearRequest();
    } else {
        BackupBase* backup = fe.getBackup();
        const int32_t pending = backup ? backup->getRequestAmount() : 0;
        FrontEnd::ErrorCallback* cb = fe.getErrorCallback();
        // Without an error callback the amount is cleared at once; with one, it stays until
        // onPendingTransaction returns true, and the question is put again on the next update.
        if (backup && (cb == nullptr || cb->onPendingTransaction(pending)))
            backup->setRequestAmount(0);
        if (backup && backup->getRequestAmount() != 0)
            return mode;  // an unresolved transfer cannot be confirmed away
    }
    uint32_t next = mode;
    if (fe.fetchKey() == FrontEnd::KeyWarningOk) {
        fe.showScreenPart("hit_warning_ok", Value::number(1), 150);
        next = mode == 8 ? fe.getPreviousMode() : FrontEnd::kModeEnded;
    }
    elapsedMs_ += static_cast<uint32_t>(dtMs);
    // The delay starts on a mode change, and exit holds the parts until it is over.
    if (next != mode)
        fe.startDelay(500);
    return next;
}

bool WarningCallback::exit(int32_t)
{
    FrontEnd& fe = *frontEnd;
    fe.timeoutArmed = false;
    if (!fe.isDelayOver())
        return false;
    for (const char* part : {"hit_warning_ok", "warning_back", "warning_info", "warning_code"})
        fe.hideScreenPart(part);
    return true;
}

}  // namespace mbAppliBase
