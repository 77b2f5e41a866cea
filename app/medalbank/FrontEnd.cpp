// The medal-bank front end: mode phases, clock, limits, screen-part registry and the server check.
#include "medalbank/FrontEnd.h"

#include "medalbank/BackupBase.h"
#include "medalbank/Connection.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <set>

namespace mbAppliBase {

namespace {

// The process-wide table of front ends that getInstance reads (4 entries).
struct InstanceTable {
    // A null entry is a free slot. The constructor takes the first free one and the destructor
    // frees it again.
    FrontEnd* entries[4] = {};
};
InstanceTable& instances()
{
    // Built on first use, so it is ready even for a front end constructed during static
    // initialization.
    static InstanceTable table;  // NOLINT: the front-end instance table
    return table;
}

constexpr uint32_t kHealthyCheckCalls = 18000;  // 600 s at 30 fps
// Counted in calls of checkServerStatus, like the value above: at 30 calls a second 5400 is 180 s
// and 9000 is 300 s.
constexpr int32_t kRetryAfterSuccess = 5400;
constexpr int32_t kRetryAfterFailure = 9000;

}  // namespace

FrontEnd::ScreenPartValue FrontEnd::ScreenPartValue::number(uint32_t n)
{
    // The number's raw bytes go into the payload in machine byte order; kind keeps its default,
    // while text sets it to 2.
    ScreenPartValue v;
    std::memcpy(v.payload, &n, 4);
    return v;
}

FrontEnd::ScreenPartValue FrontEnd::ScreenPartValue::text(const char* text)
{
    ScreenPartValue v;
    v.kind = 2;
    // Text beyond 15 bytes is cut off; shorter text is padded with zeros.
    std::strncpy(reinterpret_cast<char*>(v.payload), text, 15);
    return v;
}

FrontEnd::FrontEnd(uint32_t terminalNumber, uint32_t userId, uint32_t serverAddress)
{
    // Address 0 means the relay on this machine.
    const uint32_t address = serverAddress != 0 ? serverAddress : 0x7F000001u;
    connection_ = new Connection(address, terminalNumber, userId);
    // Spreads the first server check by the hundreds digit of the terminal number: 1234 gives 2 *
    // 15 = 30 calls of waiting.
    statusCountdown_ = static_cast<int32_t>(((terminalNumber / 100) % 10) * 15);
    for (FrontEnd*& e : instances().entries)
        if (e == nullptr) {
            e = this;
            break;
        }
}

FrontEnd::~FrontEnd()
{
    delete connection_;
    // One part may be registered under several names; collecting the pointers in a set deletes
    // each object once.
    std::set<ScreenPart*> parts;
    for (auto& [name, part] : screenParts_)
        parts.insert(part);
    for (ScreenPart* part : parts)
        delete part;
    screenParts_.clear();
    // The same goes for a callback that serves several modes. The null of empty slots may be in
    // the set too, and deleting it does nothing.
    std::set<ModeCallback*> callbacks(std::begin(modeCallbacks_), std::end(modeCallbacks_));
    for (ModeCallback* cb : callbacks)
        delete cb;
    delete inputCallback_;
    delete errorCallback_;
    delete backup_;
    for (FrontEnd*& e : instances().entries)
        if (e == this)
            e = nullptr;
}

FrontEnd* FrontEnd::getInstance(uint32_t index) { return index < 4 ? instances().entries[index] : nullptr; }

uint64_t FrontEnd::systemTime() { return static_cast<uint64_t>(std::time(nullptr)); }

// Puts the front end in mode 1 at phase 0, so the next update calls that mode's enter. The credit
// values in param_ have to be filled in before this call, because creditShown is copied from them
// here, and close resets them all.
bool FrontEnd::start(uint64_t time)
{
    mode_ = nextMode_ = previousMode_ = 1;
    phase_ = 0;
    param_.creditShown = param_.creditMedals;
    sessionActive_ = true;
    timedOut = false;
    timeoutArmed = true;
    key_ = KeyNone;
    operation_ = 0;
    elapsedMs_ = deadlineMs_ = 0;
    code_ = 0;
    expiryTime_ = 0;
    maxDeposit_ = maxPay_ = 0;
    balance_ = 0;
    amountShown_ = 0;
    operationMs_ = 0;
    now_ = time != 0 ? time : systemTime();
    connection_->reset();
    return true;
}

uint32_t FrontEnd::update(int32_t dtMs, uint64_t time)
{
    // Above mode 14 the whole update stops, including the clock and the connection, until start or
    // close sets another mode.
    if (mode_ > 14)
        return mode_;
    const uint32_t dt = static_cast<uint32_t>(dtMs);
    if (time != 0)
        now_ = time;
    else
        now_ += (elapsedMs_ + dt) / 1000 - elapsedMs_ / 1000;
    if (operationTimeoutEnabled && operationTimeoutMs != 0 && !timedOut) {
        operationMs_ += dt;
        if (operationMs_ >= operationTimeoutMs) {
            // The clock is held at the limit while the time-out is disarmed, so it takes effect in
            // the first frame after a screen arms it again.
            operationMs_ = operationTimeoutMs;
            if (timeoutArmed)
                setTimedOut();
        }
    }
    // Each mode runs through three phases: enter until it returns true, update until it names
    // another mode, exit until it returns true. At most one of these calls is made per frame.
    if (ModeCallback* cb = modeCallbacks_[mode_]) {
        switch (phase_) {
        case 0:
            if (cb->enter(dtMs))
                phase_ = 1;
            break;
        case 1:
            // Tested before the callback's update, so a timed-out screen handles no more keys. It
            // leaves for mode 9 with code 25, through the normal exit phase.
            if (timedOut && timeoutArmed) {
                nextMode_ = 9;
                phase_ = 2;
                code_ = 25;
                deadlineMs_ = elapsedMs_ + 500;
            } else {
                nextMode_ = cb->update(dtMs);
                if (nextMode_ != mode_)
                    phase_ = 2;
            }
            break;
        default:
            if (cb->exit(dtMs)) {
                // Only now does the mode really change; until exit agrees, getMode still gives the
                // old one. The new mode's enter runs on the next frame and can see in
                // previousMode_ where it came from.
                previousMode_ = mode_;
                mode_ = nextMode_;
                if (mode_ == kModeEnded)
                    sessionActive_ = false;
                phase_ = 0;
            }
            break;
        }
    }
    // Runs after the callback, so a request started there gets its first update in the same frame.
    // The elapsed time grows last, so deadlines set by callbacks count from the start of the
    // frame.
    connection_->update(dt);
    elapsedMs_ += dt;
    return mode_;
}

uint32_t FrontEnd::close()
{
    // Has to come before code_ is cleared below. Code 25, the time-out, puts the next server check
    // off by 5400 calls.
    if (code_ == 25 || code_ == 26) {
        statusCountdown_ = kRetryAfterSuccess;
        logNextFailure_ = false;
        if (code_ == 26) {
            // A refused or unanswered transfer takes the bank off the game screen; the very next
            // check asks the server, so the next player gets the bank back as soon as it answers.
            serverStatus_ = 4;
            // Status 4 also makes that check look the server address up again, as it does for any
            // status but 2.
            statusCountdown_ = 0;
        }
    }
    code_ = 0;
    connection_->nothing();
    hideAllScreenParts();
    param_ = Parameter{};
    param_.creditPerMedal = 1;
    mode_ = nextMode_ = previousMode_ = 0;
    sessionActive_ = false;
    return 1;
}

uint32_t FrontEnd::fetchKey()
{
    // Reading empties the key, so a second call in the same frame gets KeyNone.
    const uint32_t k = key_;
    key_ = KeyNone;
    return k;
}

// Returns 14 so that a callback's update can pass the result straight on as its next mode. The
// running request is dropped.
uint32_t FrontEnd::showWarning(uint32_t code)
{
    deadlineMs_ = elapsedMs_ + 500;
    code_ = code;
    connection_->clearRequest();
    return 14;
}

void FrontEnd::setMaxDeposit(int32_t n)
{
    const int32_t perMedal = static_cast<int32_t>(std::max<uint32_t>(param_.creditPerMedal, 1));
    // Credit is turned into whole medals, rounding down: 250 credits at 20 per medal allow 12,
    // even if n is 100. The lower bound of 1 on the rate prevents a division by zero.
    maxDeposit_ = std::min(n, static_cast<int32_t>(param_.creditMedals) / perMedal);
}

void FrontEnd::setMaxPay(int32_t n)
{
    const int32_t perMedal = static_cast<int32_t>(std::max<uint32_t>(param_.creditPerMedal, 1));
    // Signed arithmetic lets credit above the limit give a negative room, which the clamp below
    // turns into 0. With limit 1000, credit 950 and rate 20, the room is 2 medals.
    const int32_t room =
        (static_cast<int32_t>(param_.creditLimitMedals) - static_cast<int32_t>(param_.creditMedals)) / perMedal;
    maxPay_ = std::max(0, std::min(n, room));
}

void FrontEnd::setPin(const char* pin16)
{
    // Reads 16 bytes whatever the text length, so the source must be that long. The last byte is
    // then overwritten, leaving at most 15 characters.
    std::memcpy(pin_, pin16, 16);
    pin_[15] = '\0';
}

// 0 means a deposit may go ahead. A refusal code already in param_ wins over the local test, which
// relies on setMaxDeposit having been called since start set the maximum to 0.
uint32_t FrontEnd::checkDeposit() const
{
    if (param_.depositRefusal != 0)
        return param_.depositRefusal;
    return maxDeposit_ > 0 ? 0 : 7;
}

uint32_t FrontEnd::checkPay() const
{
    if (param_.payRefusal != 0)
        return param_.payRefusal;
    const int32_t perMedal = static_cast<int32_t>(std::max<uint32_t>(param_.creditPerMedal, 1));
    // Tested before maxPay_, because setMaxPay also yields 0 when there is no room. This order
    // keeps code 6, no room for one medal, apart from code 7.
    if ((static_cast<int32_t>(param_.creditLimitMedals) - static_cast<int32_t>(param_.creditMedals)) / perMedal < 1)
        return 6;
    return maxPay_ > 0 ? 0 : 7;
}

uint32_t FrontEnd::getTerminalNumber() const { return connection_ ? connection_->mbId : 0; }

void FrontEnd::setTerminalNumber(uint32_t n)
{
    if (connection_)
        connection_->mbId = n;
}

void FrontEnd::setInputCallback(InputCallback* cb)
{
    // The front end owns the callback and deletes the old one when it is replaced; setting the
    // same pointer again must not delete it.
    if (cb != inputCallback_)
        delete inputCallback_;
    inputCallback_ = cb;
}

void FrontEnd::setErrorCallback(ErrorCallback* cb)
{
    if (cb != errorCallback_)
        delete errorCallback_;
    errorCallback_ = cb;
}

void FrontEnd::setBackup(BackupBase* backup)
{
    if (backup != backup_)
        delete backup_;
    backup_ = backup;
    // The connection gets the same pointer, but the backup is deleted by this class.
    connection_->setBackup(backup);
}

void FrontEnd::setModeCallback(uint32_t index, ModeCallback* cb)
{
    if (index >= kModeCount)
        return;
    if (ModeCallback* old = modeCallbacks_[index]) {
        // The old callback may sit in several slots, and all are emptied before it is deleted so
        // that none dangles. If it serves modes 3 and 4, replacing it at 3 leaves 4 empty until
        // that is set again.
        for (ModeCallback*& e : modeCallbacks_)
            if (e == old)
                e = nullptr;
        if (old != cb)
            delete old;
    }
    modeCallbacks_[index] = cb;
    if (cb)
        cb->frontEnd = this;
}

int32_t FrontEnd::registerScreenParts(ScreenPartSource& source, int32_t argument)
{
    // The source adds its parts to the registry; the destructor deletes them.
    return source.fill(screenParts_, argument);
}

void FrontEnd::updateScreenParts(int32_t dtMs)
{
    for (auto& entry : screenParts_) {
        ScreenPart* part = entry.second;
        if (part->state != 0)
            part->update(*this, entry);
        if (part->timerMs > 0) {
            part->timerMs -= dtMs;
            // The timer hides only parts in state 1. A 150 ms timer at 33 ms a frame goes 117, 84,
            // 51, 18, -15 and hides the part on the fifth call. A timer of 0 never starts
            // counting.
            if (part->timerMs < 1 && part->state == 1) {
                part->state = 0;
                part->hide(*this, entry);
            }
        }
    }
}

void FrontEnd::refreshScreenPart(const char* name)
{
    // Several parts can share one name, and all of them are addressed.
    auto [first, last] = screenParts_.equal_range(name);
    for (auto it = first; it != last; ++it)
        it->second->update(*this, *it);
}

void FrontEnd::showAllScreenParts()
{
    for (auto& entry : screenParts_)
        if (entry.second->state == 0) {
            entry.second->state = 1;
            entry.second->show(*this, entry);
        }
}

void FrontEnd::showScreenPart(const char* name, const ScreenPartValue& value, int32_t timerMs)
{
    auto [first, last] = screenParts_.equal_range(name);
    for (auto it = first; it != last; ++it) {
        ScreenPart* part = it->second;
        // Set before show is called, so the part draws the new value. Showing a visible part again
        // redraws it and replaces its timer.
        part->value = value;
        if (part->state == 0)
            part->state = 1;
        part->timerMs = timerMs;
        part->show(*this, *it);
    }
}

void FrontEnd::hideShownScreenParts()
{
    for (auto& entry : screenParts_)
        if (entry.second->state == 1) {
            entry.second->state = 0;
            entry.second->hide(*this, entry);
        }
}

void FrontEnd::hideScreenPart(const char* name)
{
    auto [first, last] = screenParts_.equal_range(name);
    for (auto it = first; it != last; ++it) {
        // Other non-zero states survive a hide by name, though hide is still called;
        // hideAllScreenParts resets every state to 0.
        if (it->second->state == 1)
            it->second->state = 0;
        it->second->hide(*this, *it);
    }
}

void FrontEnd::hideAllScreenParts()
{
    for (auto& entry : screenParts_) {
        entry.second->state = 0;
        entry.second->hide(*this, entry);
    }
}

void FrontEnd::sendServerStatusQuery(uint64_t time, bool logResult)
{
    connection_->reset();
    connection_->clearRequest();
    connection_->requestFuncOpt(static_cast<int64_t>(time != 0 ? time : systemTime()), logResult);
}

uint32_t FrontEnd::pollServerStatus()
{
    // No frame time reaches this path, so each poll counts as 17 ms towards the request's
    // time-out.
    connection_->update(17);
    const uint32_t state = connection_->requestState;
    if (state == Connection::StateAnswered) {
        // Only result 1 brings in the server's options. Result 3 gives status 4; any other answer
        // still counts as a working server and leaves the old limits in place.
        if (connection_->lastPollResult == 1) {
            pinRetryLimit = connection_->funcOptResult.options[3];
            operationTimeoutMs = connection_->funcOptResult.options[1];
            serverStatus_ = 2;
        } else if (connection_->lastPollResult == 3) {
            serverStatus_ = 4;
        } else {
            serverStatus_ = 2;
        }
    } else {
        // Without an answer the request state itself becomes the status: 0 idle, 1 in progress, 3
        // timed out.
        serverStatus_ = state;
    }
    return serverStatus_;
}

// statusCountdown_ drives the check: above 0 it counts calls down, 0 sends a query, and below 0 a
// query is being polled, the value telling which try it is.
uint32_t FrontEnd::checkServerStatus(uint64_t time, bool immediately)
{
    if (sessionActive_) {
        // A session holds the countdown at its full length, so no check is sent during play.
        statusCountdown_ = kHealthyCheckCalls;
        return serverStatus_;
    }
    if (statusCountdown_ > 0) {
        --statusCountdown_;
        // The query itself goes out on the next call, not on this one.
        if (immediately)
            statusCountdown_ = 0;
        return serverStatus_;
    }
    if (statusCountdown_ == 0) {
        uint32_t address = 0;
        if (serverStatus_ != 2 && resolvedServerAddress && resolvedServerAddress(address) && address != 0) {
            // The terminal number is kept across the change of address.
            const uint32_t id = connection_->mbId;
            connection_->setServerAddress(address);
            connection_->mbId = id;
            connection_->opeUsrId = 0;
            connection_->clearRequest();
        }
        previousServerStatus_ = serverStatus_;
        sendServerStatusQuery(time, false);
        statusCountdown_ = -1;
        return serverStatus_;
    }
    serverStatus_ = pollServerStatus();
    if (serverStatus_ == 1)
        return serverStatus_;
    if (serverStatus_ == 2 || serverStatus_ == 0) {
        statusCountdown_ = kHealthyCheckCalls;
        logNextFailure_ = true;
        return serverStatus_;
    }
    // A failure moves -1 to -2 and then to -3, sending a new query each time; the third failure
    // gives -4 and ends the round. Only the third query may be logged.
    --statusCountdown_;
    if (statusCountdown_ >= -3 && !sessionActive_) {
        sendServerStatusQuery(time, statusCountdown_ == -3 && logNextFailure_);
        return serverStatus_;
    }
    // A server that was good before this round is tried again after 5400 calls, one that was
    // already failing after 9000.
    statusCountdown_ = (previousServerStatus_ == 2 || previousServerStatus_ == 0) ? kRetryAfterSuccess
                                                                                  : kRetryAfterFailure;
    // Stays off until a good answer sets it again, so a long outage does not ask for a log entry
    // every round.
    logNextFailure_ = false;
    previousServerStatus_ = serverStatus_;
    return serverStatus_;
}

}  // namespace mbAppliBase
