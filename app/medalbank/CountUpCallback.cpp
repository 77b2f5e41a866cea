// Count-up: the moved medals counted over between bank and credit with an accelerating step.
#include "medalbank/Screens.h"

namespace mbAppliBase {

using Value = FrontEnd::ScreenPartValue;

namespace {
// The count stands still until elapsedMs_ has passed 500 ms. From 4200 ms on, whatever is left
// moves in a single frame, so a large amount cannot stretch the count.
constexpr uint32_t kPauseMs = 500;
constexpr uint32_t kFinishMs = 4200;
constexpr const char* kParts[] = {"countup_back", "countup_credit", "countup_medal", "countup_mbout",
                                  "countup_multi", "countup_info"};

// The step shrinks as the rest gets smaller: 12,500 left gives 2,500, which lands on 10,000, and
// from there 200 a move leads exactly to 5,000. The step never exceeds a non-zero rest; for 0 it
// would still be 1, so the caller has to stop at 0.
uint32_t moveOf(uint32_t remaining)
{
    if (remaining > 10000)
        return remaining - 10000;
    if (remaining > 5000)
        return 200;
    if (remaining > 1000)
        return 100;
    if (remaining > 500)
        return 10;
    if (remaining > 200)
        return 5;
    if (remaining > 100)
        return 4;
    if (remaining > 50)
        return 2;
    return 1;
}
}  // namespace

bool CountUpCallback::enter(int32_t)
{
    FrontEnd& fe = *frontEnd;
    FrontEnd::Parameter& p = *fe.parameter();
    // With the time-out disarmed, FrontEnd::update cannot break off a count halfway.
    fe.timeoutArmed = false;
    elapsedMs_ = 0;
    finished_ = 0;
    fe.showScreenPart("countup_back", Value{});
    fe.showScreenPart("countup_credit", Value::number(p.creditShown));
    fe.showScreenPart("countup_medal", Value::number(p.movedShown));
    fe.showScreenPart("countup_mbout", Value::number(p.bankShown));
    fe.showScreenPart("countup_multi", Value::number(p.creditPerMedal));
    const bool pay = fe.getOperation() == 2;
    remaining_ = pay ? p.payAmount : p.depositAmount;
    fe.showScreenPart("countup_info", Value::text(pay ? "払い出し" : "預け入れ"));
    return true;
}

bool CountUpCallback::countStep(int32_t dtMs)
{
    FrontEnd& fe = *frontEnd;
    FrontEnd::Parameter& p = *fe.parameter();
    if (remaining_ == 0)
        return true;
    if (elapsedMs_ <= kPauseMs)
        return false;
    uint32_t moved = 0;
    if (elapsedMs_ >= kFinishMs) {
        moved = remaining_;
    } else {
        // Long frames make more moves: 33 ms gives 33 / 13 + 1 = 3, and even a 0 ms frame makes
        // one.
        const uint32_t moves = static_cast<uint32_t>(dtMs) / 13 + 1;
        uint32_t left = remaining_;
        for (uint32_t i = 0; i < moves && left > 0; ++i) {
            const uint32_t m = moveOf(left);
            left -= m;
            moved += m;
        }
    }
    remaining_ -= moved;
    p.movedShown += moved;
    if (fe.getOperation() == 2) {
        // Worked out afresh from the balance on each step: balance 1000, 300 to pay and 100
        // remaining show 800. The credit is instead adjusted by each step, converted from medals
        // to credits.
        p.bankShown = fe.getBalance() - (p.payAmount - remaining_);
        p.creditShown += moved * p.creditPerMedal;
    } else {
        p.bankShown = fe.getBalance() + (p.depositAmount - remaining_);
        p.creditShown -= moved * p.creditPerMedal;
    }
    fe.showScreenPart("countup_credit", Value::number(p.creditShown));
    fe.showScreenPart("countup_medal", Value::number(p.movedShown));
    fe.showScreenPart("countup_mbout", Value::number(p.bankShown));
    return remaining_ == 0;
}

uint32_t CountUpCallback::update(int32_t dtMs)
{
    elapsedMs_ += static_cast<uint32_t>(dtMs);
    if (finished_ == 0) {
        // The frame that finishes the count still returns the current mode; the move to 13 (pay)
        // or 12 follows on the next update.
        if (countStep(dtMs))
            finished_ = 1;
        return frontEnd->getMode();
    }
    return frontEnd->getOperation() == 2 ? 13 : 12;
}

bool CountUpCallback::exit(int32_t)
{
    const uint32_t next = frontEnd->getNextMode();
    // Modes 8, 9 and 14 leave the count's parts on screen.
    if (next == 8 || next == 9 || next == 14)
        return true;
    for (const char* part : kParts)
        frontEnd->hideScreenPart(part);
    return true;
}

}  // namespace mbAppliBase
