// Amount entry and the transfer: lock, deposit or pay, recovery of a lost answer, record, unlock.
#include "medalbank/BackupBase.h"
#include "medalbank/Connection.h"
#include "medalbank/Screens.h"

namespace mbAppliBase {

using Value = FrontEnd::ScreenPartValue;

namespace {
constexpr const char* kTenkeys[] = {"tenkey_0", "tenkey_1", "tenkey_2", "tenkey_3", "tenkey_4", "tenkey_5",
                                    "tenkey_6", "tenkey_7", "tenkey_8", "tenkey_9", "tenkey_00"};
// Indexed by key value: digits 0 to 9 sit at their own index and the double zero at 10, the order
// update() relies on when it picks the part to light.
constexpr const char* kTenkeyHits[] = {"hit_tenkey_0", "hit_tenkey_1", "hit_tenkey_2", "hit_tenkey_3",
                                       "hit_tenkey_4", "hit_tenkey_5", "hit_tenkey_6", "hit_tenkey_7",
                                       "hit_tenkey_8", "hit_tenkey_9", "hit_tenkey_00"};
// Counts every sending, the first included: a third lost answer brings retries_ to 3, so the
// transfer is not sent a fourth time.
constexpr uint32_t kMaxSendings = 3;
// exit() leaves the entry parts on screen when the next mode is one of these.
bool isWarning(uint32_t mode) { return mode == 8 || mode == 9 || mode == 14; }
}  // namespace

// Operation 2 is a pay and uses the pay ceiling; every other value falls back to the deposit
// ceiling.
int32_t NumericInputCallback::limit() const
{
    return frontEnd->getOperation() == 2 ? frontEnd->getMaxPay() : frontEnd->getMaxDeposit();
}

void NumericInputCallback::redraw()
{
    FrontEnd& fe = *frontEnd;
    const uint32_t perMedal = fe.parameter()->creditPerMedal;
    fe.showScreenPart("numeric_input", Value::number(static_cast<uint32_t>(amount_)));
    fe.showScreenPart("numeric_credit", Value::number(static_cast<uint32_t>(amount_) * perMedal));
    fe.setAmountShown(amount_);
}

// Starts each entry from zero: amount_ and retries_ are reset here, so neither a typed amount nor
// a count of lost answers carries over from an earlier visit.
bool NumericInputCallback::enter(int32_t)
{
    FrontEnd& fe = *frontEnd;
    const uint32_t perMedal = fe.parameter()->creditPerMedal;
    fe.timeoutArmed = true;
    fe.showScreenPart("numeric_back", Value{});
    fe.showScreenPart("numeric_info", Value{});
    for (const char* part : kTenkeys)
        fe.showScreenPart(part, Value{});
    fe.showScreenPart("numeric_medal", Value::number(static_cast<uint32_t>(limit())));
    fe.showScreenPart("numeric_bank", Value::number(fe.getBalance()));
    fe.showScreenPart("numeric_maxcre", Value::number(fe.getBalance() * perMedal));
    fe.showScreenPart("numeric_input", Value::number(0));
    fe.showScreenPart("numeric_credit", Value::number(0));
    fe.showScreenPart("numeric_multi", Value::number(perMedal));
    amount_ = 0;
    retries_ = 0;
    return true;
}

// An amount over the limit is refused whole, not cut down to it, and the previous amount stays on
// screen.
bool NumericInputCallback::setAmount(int32_t n)
{
    if (n > limit())
        return false;
    amount_ = n;
    redraw();
    return true;
}

// Shifts the typed digits left and adds the new one, refusing the key if the result passes the
// limit. With a limit of 500 and 50 entered, 0 gives 500 and is taken, while 7 gives 507 and
// leaves 50 standing.
bool NumericInputCallback::appendKey(uint32_t key)
{
    // Computed in 64 bits so that the multiplication by 100 cannot overflow before the limit is
    // compared.
    const int64_t next = key == FrontEnd::KeyDoubleZero ? int64_t(amount_) * 100 : int64_t(amount_) * 10 + key;
    if (next > limit())
        return false;
    amount_ = static_cast<int32_t>(next);
    redraw();
    return true;
}

// Integer division drops the last digit, so 507 becomes 50 and 5 becomes 0. At zero it returns
// false, which update() shows as a key without effect.
bool NumericInputCallback::backSpace()
{
    if (amount_ == 0)
        return false;
    amount_ /= 10;
    redraw();
    return true;
}

void NumericInputCallback::setMaximum()
{
    amount_ = limit();
    redraw();
}

// Sends amount_ with the balance and credit as they stood before the transfer. requestStep() calls
// it once the lock is granted, and again when the server's balance shows that an earlier sending
// did not take effect.
bool NumericInputCallback::startTransfer()
{
    FrontEnd& fe = *frontEnd;
    const FrontEnd::Parameter& p = *fe.parameter();
    Connection& c = *fe.getConnection();
    const int64_t now = static_cast<int64_t>(fe.getTime());
    const int32_t balance = static_cast<int32_t>(fe.getBalance());
    const int32_t credit = static_cast<int32_t>(p.creditMedals);
    const int32_t cardValue = static_cast<int32_t>(p.cardStatusWord);
    if (fe.getOperation() == 2)
        return c.requestPay(now, amount_, balance, credit, cardValue, 0, p.cardCode);
    return c.requestDeposit(now, amount_, balance, credit, cardValue, 0, p.cardCode);
}

// Moves the medals into or out of the credit through the record.
void NumericInputCallback::record()
{
    FrontEnd& fe = *frontEnd;
    FrontEnd::Parameter& p = *fe.parameter();
    const uint32_t value = static_cast<uint32_t>(amount_) * p.creditPerMedal;
    BackupBase* backup = fe.getBackup();
    if (fe.getOperation() == 2) {
        p.payAmount = static_cast<uint32_t>(amount_);
        if (backup)
            backup->addIn(amount_, value);
    } else {
        p.depositAmount = static_cast<uint32_t>(amount_);
        if (backup)
            backup->addOut(amount_, value);
    }
    p.bankShown = static_cast<uint32_t>(amount_);
}

// Withdraws the transaction entry written when the transfer started (and with it the pending record).
void NumericInputCallback::closeTransaction()
{
    BackupBase* backup = frontEnd->getBackup();
    if (!backup)
        return;
    backup->setRequestAmount(0);
    // The head has to go back first: clearLog then receives the index of the entry being
    // withdrawn, not the position after it.
    backup->stepLogHeadBack(BackupBase::LogTransaction);
    backup->clearLog(BackupBase::LogTransaction, backup->getLogHead(BackupBase::LogTransaction));
}

// Advances the exchange by one answer: lock, transfer, then unlock, with a balance query and card
// check in between if the transfer's answer was lost. Returns 0 while the exchange holds the
// screen, the current mode when no request is running, and otherwise the mode to change to.
uint32_t NumericInputCallback::requestStep()
{
    FrontEnd& fe = *frontEnd;
    Connection& c = *fe.getConnection();
    const FrontEnd::Parameter& p = *fe.parameter();
    const int64_t now = static_cast<int64_t>(fe.getTime());
    const bool pay = fe.getOperation() == 2;
    switch (c.requestState) {
    case Connection::StateInProgress:
        return 0;
    case Connection::StateTimedOut:
        return fe.showWarning(26);  // the transfer stays pending for the error warning
    case Connection::StateAnswered:
        break;
    default:
        return fe.getMode();
    }
    const uint32_t r = c.lastPollResult;
    switch (c.requestCode) {
    case Connection::CodeLock:
        if (r == 1) {
            c.clearRequest();
            startTransfer();
            return 0;
        }
        return r == 2 ? fe.showWarning(21) : r == 3 ? fe.showWarning(26) : 0;
    case Connection::CodeDeposit:
    case Connection::CodePay:
        // The medals are recorded before the transaction entry is withdrawn, so the pending entry
        // goes only once the counters hold the transfer. The expiry time is read after
        // clearRequest(), which therefore has to leave transferResult intact.
        if (r == 1) {
            record();
            closeTransaction();
            c.clearRequest();
            fe.setExpiryTime(static_cast<uint64_t>(c.transferResult.invalidTime));
            c.requestUnlock(now);
            return 0;
        }
        // A refused transfer moved nothing, so its entry is withdrawn without record().
        if (r == 2) {
            closeTransaction();
            return fe.showWarning(26);
        }
        if (r == 3) {
            // The server's balance decides whether the transfer happened.
            ++retries_;
            c.requestPayoutInfo(now);
        }
        return 0;
    case Connection::CodePayoutInfo: {
        const uint32_t s = c.permissionResult.status;
        // Result 2 still counts as an answer when the status is 3 to 7; the total is then used as
        // with result 1.
        const bool answer = r == 1 || (r == 2 && s >= 3 && s <= 7);
        if (!answer)
            return (r == 2 || r == 3) ? fe.showWarning(26) : 0;
        c.clearRequest();
        const int64_t balance = fe.getBalance();
        const int64_t total = c.permissionResult.onceTotalNum;
        // getBalance() still holds the value from before the transfer. With 300 in the bank and a
        // pay of 50, a total of 250 or less means it went through, while 300 means it did not; for
        // a deposit of 50 the mark is 350 or more.
        const int64_t expected = pay ? balance - amount_ : balance + amount_;
        // A transfer the server applied late shows as a total at or past the expected value;
        // sending it again would move the medals twice.
        const bool happened = pay ? total <= expected : total >= expected;
        if (happened) {
            record();
            closeTransaction();
            c.clearRequest();
            // On this path the transfer's own answer, with its expiry time, never arrived, so the
            // card check supplies the expiry instead.
            c.requestCardCheck(now, p.cardStatusWord, p.cardCode, p.cardChipId, p.cardKind);
            return 0;
        }
        if (retries_ < kMaxSendings) {
            startTransfer();
            return 0;
        }
        retries_ = 0;
        return fe.showWarning(26);
    }
    case Connection::CodeCardCheck:
        if (r >= 1 && r <= 3) {
            c.clearRequest();
            // The expiry is counted in whole days from now: an effectiveDay of 30 adds 2592000
            // seconds.
            const int32_t expiry =
                static_cast<int32_t>(static_cast<uint32_t>(now) + c.usrDataResult.effectiveDay * 86400u);
            fe.setExpiryTime(static_cast<uint64_t>(static_cast<int64_t>(expiry)));
            c.requestUnlock(now);
        }
        return 0;
    case Connection::CodeUnlock:
        // Results 1 to 3 all lead on to the result mode, 11 for a pay and 10 for a deposit,
        // because the transfer is already recorded by now.
        if (r >= 1 && r <= 3) {
            c.clearRequest();
            return pay ? 11 : 10;
        }
        return 0;
    default:
        return fe.getMode();
    }
}

uint32_t NumericInputCallback::update(int32_t)
{
    FrontEnd& fe = *frontEnd;
    const uint32_t mode = fe.getMode();
    const uint32_t step = requestStep();
    if (step == 0)
        return mode;
    if (step != mode)
        return step;
    // Reached only when no exchange is running, so a key press cannot alter amount_ between the
    // lock and record().
    const uint32_t key = fe.fetchKey();
    if (key <= 9 || key == FrontEnd::KeyDoubleZero) {
        const bool ok = appendKey(key);
        fe.showScreenPart(kTenkeyHits[key <= 9 ? key : 10], Value::number(ok ? 1 : 0), 150);
        return mode;
    }
    switch (key) {
    case FrontEnd::KeyBackSpace: {
        const bool ok = backSpace();
        fe.showScreenPart("hit_numeric_bs", Value::number(ok ? 1 : 0), 150);
        return mode;
    }
    case FrontEnd::KeyClear:
        amount_ = 0;
        redraw();
        fe.showScreenPart("hit_numeric_clear", Value::number(1), 150);
        return mode;
    case FrontEnd::KeyMaximum:
        setMaximum();
        fe.showScreenPart("hit_numeric_maxpay", Value::number(1), 150);
        return mode;
    case FrontEnd::KeyOk:
        fe.showScreenPart("hit_numeric_ok", Value::number(amount_ != 0 ? 1 : 0), 150);
        fe.startDelay(500);
        // The mode stays the same after the lock request; from the next call requestStep() drives
        // the transfer. The time-out is disarmed so that it does not run during the exchange. A
        // zero amount sends nothing and goes to warning mode 9 with code 24.
        if (amount_ != 0) {
            fe.timeoutArmed = false;
            fe.getConnection()->requestLock(static_cast<int64_t>(fe.getTime()));
            return mode;
        }
        fe.setCode(24);
        return 9;
    case FrontEnd::KeyCancel:
        fe.showScreenPart("hit_numeric_cancel", Value::number(1), 150);
        fe.startDelay(500);
        return 4;
    default:
        return mode;
    }
}

// Returns false until the delay started by OK or Cancel has run out, which keeps the lit key
// visible before the parts are hidden.
bool NumericInputCallback::exit(int32_t)
{
    FrontEnd& fe = *frontEnd;
    fe.timeoutArmed = false;
    if (!fe.isDelayOver())
        return false;
    if (isWarning(fe.getNextMode()))
        return true;
    for (const char* part : kTenkeyHits)
        fe.hideScreenPart(part);
    for (const char* part : {"hit_numeric_maxpay", "hit_numeric_bs", "hit_numeric_clear", "hit_numeric_ok",
                             "hit_numeric_cancel", "numeric_back", "numeric_info"})
        fe.hideScreenPart(part);
    for (const char* part : kTenkeys)
        fe.hideScreenPart(part);
    for (const char* part : {"numeric_input", "numeric_medal", "numeric_bank", "numeric_maxcre", "numeric_credit",
                             "numeric_multi"})
        fe.hideScreenPart(part);
    return true;
}

}  // namespace mbAppliBase
