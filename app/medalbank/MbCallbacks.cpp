// The game's card hook, key input and error callbacks of the medal-bank front end.
#include "medalbank/MbCallbacks.h"

#include "medalbank/Connection.h"

namespace app {

using mbAppliBase::Connection;
using mbAppliBase::FrontEnd;
using Value = FrontEnd::ScreenPartValue;

// Mode 3 shows one part and other modes show the other. exit() repeats the same test, so the two
// must change together or a shown part would stay on screen.
bool MbPlumaCallback::enter(int32_t)
{
    frontEnd->timeoutArmed = true;
    frontEnd->showScreenPart(frontEnd->getMode() == 3 ? "pluma_reissue" : "pluma_back", Value{});
    return true;
}

bool MbPlumaCallback::exit(int32_t)
{
    frontEnd->hideScreenPart(frontEnd->getMode() == 3 ? "pluma_reissue" : "pluma_back");
    return true;
}

// Zero tells update() to stay in the current mode, a nonzero result lets it go on. With no request
// open the current mode comes back, so a session without a request is not held up.
uint32_t MbPlumaCallback::requestStep()
{
    FrontEnd& fe = *frontEnd;
    Connection& c = *fe.getConnection();
    const uint32_t mode = fe.getMode();
    if (c.requestState == Connection::StateInProgress)
        return 0;
    if (c.requestState == Connection::StateIdle)
        return mode;
    const uint32_t r = c.lastPollResult;
    const FrontEnd::Parameter& p = *fe.parameter();
    switch (c.requestCode) {
    case Connection::CodeUnlock:
        if (r <= 3) {
            fe.startDelay(500);
            c.clearRequest();
            return 15;
        }
        return 0;
    case Connection::CodeLock:
        if (r == 1) {
            // The finished lock request is cleared before the card-id update starts, and returning
            // 0 keeps the mode until that second request has its own result.
            c.clearRequest();
            c.requestCardIdUpdate(static_cast<int64_t>(fe.getTime()), p.cardAccountId, p.cardDeviceType, p.cardCode,
                                  p.cardChipId);
            return 0;
        }
        return (r == 2 || r == 3) ? fe.showWarning(21) : 0;
    case Connection::CodeCardIdUpdate:
        if (r <= 1) {
            c.clearRequest();
            return nextMode_;
        }
        if (r == 2 || r == 3)
            return fe.showWarning(c.cardUpdateResult.status == 7 ? 2 : 26);
        return 0;
    default:
        return mode;
    }
}

uint32_t MbPlumaCallback::update(int32_t)
{
    FrontEnd& fe = *frontEnd;
    const uint32_t mode = fe.getMode();
    const uint32_t result = requestStep();
    if (result == 0)
        return mode;
    if (mode == 3)
        return fe.showWarning(2);
    if (!fe.isDirectDeposit())
        return nextMode_;
    // A direct deposit skips menu and PIN: result 8 of checkDeposit() leads to mode 9, a warning
    // screen, and another result to mode 6, the deposit entry.
    fe.setOperation(1);
    const uint32_t check = fe.checkDeposit();
    fe.showScreenPart("hit_oparate_deposit", Value::number(check == 8 ? 0 : 1), 150);
    fe.startDelay(500);
    return check == 8 ? 9 : 6;
}

uint32_t MbInputCallback::fetchKey(uint32_t)
{
    // Reading empties the slot, so a pushed key is delivered once and later calls get KeyNone
    // until the next push.
    const uint32_t k = key_;
    key_ = FrontEnd::KeyNone;
    return k;
}

bool MbInputCallback::pushKey(uint32_t code)
{
    if (key_ > 21)
        return false;
    key_ = code;
    return true;
}

}  // namespace app
