// PIN entry: typed on the ten-key and compared with the PIN of the card-check answer.
#include "medalbank/Screens.h"

#include <cstring>
#include <string>

namespace mbAppliBase {

using Value = FrontEnd::ScreenPartValue;

namespace {
// Equal to the longest PIN that FrontEnd::setPin keeps, 15 characters plus the terminator.
constexpr size_t kMaxDigits = 15;
constexpr const char* kTenkeys[] = {"tenkey_0", "tenkey_1", "tenkey_2", "tenkey_3", "tenkey_4", "tenkey_5",
                                    "tenkey_6", "tenkey_7", "tenkey_8", "tenkey_9", "tenkey_00"};
constexpr const char* kTenkeyHits[] = {"hit_tenkey_0", "hit_tenkey_1", "hit_tenkey_2", "hit_tenkey_3",
                                       "hit_tenkey_4", "hit_tenkey_5", "hit_tenkey_6", "hit_tenkey_7",
                                       "hit_tenkey_8", "hit_tenkey_9", "hit_tenkey_00"};
// On the way to one of these modes exit leaves the entry screen standing.
bool isWarning(uint32_t mode) { return mode == 8 || mode == 9 || mode == 14; }
}  // namespace

bool EnterPasswordCallback::isLongEnough() const { return std::strlen(digits_) >= 3; }

bool EnterPasswordCallback::canAppend() const { return std::strlen(digits_) < kMaxDigits; }

void EnterPasswordCallback::redraw()
{
    // The mask has one asterisk per digit, so the length stays visible while the digits are
    // hidden.
    const std::string shown = showDigits_ ? std::string(digits_) : std::string(std::strlen(digits_), '*');
    frontEnd->showScreenPart("pass_input", Value::text(shown.c_str()));
}

bool EnterPasswordCallback::enter(int32_t)
{
    FrontEnd& fe = *frontEnd;
    fe.timeoutArmed = true;
    fe.showScreenPart("pass_back", Value{});
    fe.showScreenPart("pass_info", Value{});
    for (const char* part : kTenkeys)
        fe.showScreenPart(part, Value{});
    fe.showScreenPart("pass_input", Value::text(""));
    std::memset(digits_, 0, sizeof digits_);
    // Coming back from mode 8, where a wrong entry leads, keeps the failure count and the
    // show/hide choice; otherwise the retry limit would never be reached. The typed digits are
    // cleared either way.
    if (fe.getPreviousMode() != 8) {
        failures_ = 0;
        showDigits_ = false;
    }
    return true;
}

// Returns 0 for a match, 17 for fewer than three digits and 19 for a mismatch. The length is
// tested first, so a short entry is reported as short and never compared.
uint32_t EnterPasswordCallback::check()
{
    if (!isLongEnough())
        return 17;
    return std::strcmp(digits_, frontEnd->getPin()) == 0 ? 0 : 19;
}

uint32_t EnterPasswordCallback::update(int32_t)
{
    FrontEnd& fe = *frontEnd;
    const uint32_t mode = fe.getMode();
    // Fetching also clears the key, so one press acts in one frame only.
    const uint32_t key = fe.fetchKey();
    const size_t n = std::strlen(digits_);
    if (key <= 9) {
        const bool ok = canAppend();
        if (ok) {
            // No terminator is written here: the bytes after the last digit are already zero,
            // because enter and KeyClear wipe the whole buffer and KeyBackSpace zeroes the digit
            // it removes.
            digits_[n] = static_cast<char>('0' + key);
            redraw();
        }
        fe.showScreenPart(kTenkeyHits[key], Value::number(ok ? 1 : 0), 150);
        return mode;
    }
    switch (key) {
    case FrontEnd::KeyDoubleZero: {
        // With 13 digits typed, 14 < 15 lets both zeros in and fills the entry to 15; with 14
        // typed the key is refused.
        const bool ok = n + 1 < kMaxDigits;  // both zeros or none
        if (ok) {
            digits_[n] = '0';
            digits_[n + 1] = '0';
            redraw();
        }
        fe.showScreenPart("hit_tenkey_00", Value::number(ok ? 1 : 0), 150);
        return mode;
    }
    case FrontEnd::KeyBackSpace:
        if (n > 0) {
            digits_[n - 1] = '\0';
            redraw();
        }
        fe.showScreenPart("hit_pass_bs", Value::number(n > 0 ? 1 : 0), 150);
        return mode;
    case FrontEnd::KeyClear:
        std::memset(digits_, 0, sizeof digits_);
        redraw();
        fe.showScreenPart("hit_pass_clear", Value::number(1), 150);
        return mode;
    case FrontEnd::KeyShowPin:
        showDigits_ = !showDigits_;
        redraw();
        fe.showScreenPart("hit_pass_disp", Value::number(showDigits_ ? 1 : 0), 150);
        return mode;
    case FrontEnd::KeyCancel:
        fe.setCode(0);
        fe.showScreenPart("hit_pass_cancel", Value::number(1), 150);
        // The mode changes only after this delay, since exit holds the screen until it is over;
        // the key's hit part stays visible meanwhile.
        fe.startDelay(500);
        return 9;
    case FrontEnd::KeyOk: {
        uint32_t next = 4;
        const uint32_t result = check();
        if (result != 0) {
            fe.setCode(result);
            next = 8;
            // A limit of 0 means unlimited tries, and failures are then not counted. With a limit
            // of 3, the first three failures go to mode 8 and the fourth to mode 9, with code 18
            // in place of 17 or 20 in place of 19.
            if (fe.pinRetryLimit != 0 && ++failures_ > fe.pinRetryLimit) {
                fe.setCode(result == 17 ? 18 : 20);
                next = 9;
            }
        }
        fe.showScreenPart("hit_pass_ok", Value::number(1), 150);
        fe.startDelay(500);
        return next;
    }
    default:
        return mode;
    }
}

bool EnterPasswordCallback::exit(int32_t)
{
    FrontEnd& fe = *frontEnd;
    fe.timeoutArmed = false;
    // Returning false keeps FrontEnd in the exit phase, so this method is called again each frame
    // until the delay has run out.
    if (!fe.isDelayOver())
        return false;
    if (isWarning(fe.getNextMode()))
        return true;
    for (const char* part : kTenkeyHits)
        fe.hideScreenPart(part);
    for (const char* part : {"hit_pass_ok", "hit_pass_cancel", "hit_pass_disp", "hit_pass_bs", "hit_pass_clear",
                             "pass_back", "pass_info"})
        fe.hideScreenPart(part);
    for (const char* part : kTenkeys)
        fe.hideScreenPart(part);
    fe.hideScreenPart("pass_input");
    return true;
}

}  // namespace mbAppliBase
