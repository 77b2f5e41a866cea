// Result screen: the outcome of the transfer until the player confirms it.
#include "medalbank/Screens.h"

#include <cstring>
#include <ctime>

namespace mbAppliBase {

using Value = FrontEnd::ScreenPartValue;

// Shows the outcome of a transfer from the front end's parameter block and waits for the OK key.
// enter fills the screen parts, update answers the key with kModeEnded and starts a delay, and
// exit returns false until that delay is over. The operation number chooses between the payout and
// deposit figures and texts.
bool ResultDispCallback::enter(int32_t)
{
    FrontEnd& fe = *frontEnd;
    const FrontEnd::Parameter& p = *fe.parameter();
    const bool pay = fe.getOperation() == 2;
    fe.timeoutArmed = false;
    elapsedMs_ = 0;
    fe.showScreenPart("result_back", Value{});
    Value date;
    const time_t expiry = static_cast<time_t>(fe.getExpiryTime());
    tm local{};
    // localtime_r gives null when the time cannot be expressed as a calendar date; the date part
    // is then shown with its default value.
    if (localtime_r(&expiry, &local) != nullptr) {
        // tm counts years from 1900 and months from 0, so tm_year 124 and tm_mon 0 become 2024 and
        // 1.
        const uint32_t ymd[3] = {uint32_t(local.tm_year + 1900), uint32_t(local.tm_mon + 1), uint32_t(local.tm_mday)};
        static_assert(sizeof ymd <= sizeof date.payload);
        std::memcpy(date.payload, ymd, sizeof ymd);
    }
    fe.showScreenPart("result_date", date);
    fe.showScreenPart("result_medal", Value::number(pay ? p.payAmount : p.depositAmount));
    fe.showScreenPart("result_credit", Value::number(p.creditShown));
    fe.showScreenPart("result_multi", Value::number(p.creditPerMedal));
    fe.showScreenPart("result_bank", Value::number(p.bankShown));
    fe.showScreenPart("result_info", Value::text(pay ? "払い出し" : "預け入れ"));
    return true;
}

uint32_t ResultDispCallback::update(int32_t dtMs)
{
    FrontEnd& fe = *frontEnd;
    uint32_t next = fe.getMode();
    if (fe.fetchKey() == FrontEnd::KeyOk) {
        fe.showScreenPart("hit_result_ok", Value::number(1), 150);
        fe.startDelay(500);
        next = FrontEnd::kModeEnded;
    }
    elapsedMs_ += static_cast<uint32_t>(dtMs);
    return next;
}

bool ResultDispCallback::exit(int32_t)
{
    FrontEnd& fe = *frontEnd;
    if (!fe.isDelayOver())
        return false;
    const uint32_t next = fe.getNextMode();
    // Ahead of a warning mode the result parts stay shown, and hiding is skipped.
    if (next == 8 || next == 9 || next == 14)
        return true;
    for (const char* part : {"hit_result_ok", "result_back", "result_info", "result_date", "result_medal",
                             "result_bank", "result_credit", "result_multi"})
        fe.hideScreenPart(part);
    return true;
}

}  // namespace mbAppliBase
