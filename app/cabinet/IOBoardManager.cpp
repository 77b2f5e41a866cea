// The I/O board's per-frame steps: connect, poll, pay out, account and raise errors.
#include "cabinet/IOBoardManager.h"

#include "cabinet/WriteBackGate.h"

#include <algorithm>
#include <cstring>

namespace app {

namespace {

constexpr unsigned kSwitchInputs[] = {1, 5, 8, 9, 10, 3};
constexpr unsigned kLampOutputs[] = {3, 4, 6, 7};

constexpr std::uint8_t kHopperPaying = 0x10; // in the start command and the polls of a payout
constexpr std::uint8_t kHopperIdle = 0x20;   // in the start command and the poll on entering idle

constexpr std::uint8_t kStatusRunning = 0x01;
constexpr std::uint8_t kStatusEmptyJam = 0x02;
constexpr std::uint8_t kStatusOverPaid = 0x20;
constexpr std::uint8_t kStatusRunaway = 0x40;
constexpr std::uint8_t kStatusPulseReport = 0x80;

constexpr std::uint16_t kPulseWindowMedals = 128;
constexpr std::uint8_t kPulseErrorLimit = 4;
constexpr std::uint32_t kResetMs = 1000;
constexpr std::uint16_t kCountMask = 0x7FFF; // the board's counts are 15 bits
constexpr std::uint16_t kClearFrom = 0x4000;  // a count this high is cleared, far from the wrap
// A hopper pays about ten medals a second, a third of one between two of the 30 polls a
// second; this leaves room for a few late or resent polls. A count that ends with a
// larger drop than this (or than the payout's own pace) was lost, not paid.
constexpr std::uint16_t kMedalsBetweenPolls = 4;

} // namespace

IOBoardManager::IOBoardManager(std::int32_t port, BoardErrorSink& errorSink, IOBoardBackup& store,
                               BoardClock clockFn)
    : board(port, clockFn), errors(errorSink), backup(store), clock(clockFn ? clockFn : systemBoardClock)
{
    IOBoardResume resume = backup.loadResume();
    board.replyTag = resume.replyTag;
    std::int32_t count = resume.commandCount;
    if (count < 0 || count > std::int32_t(ComIOBoard::kMaxCommands))
        count = 0;
    std::memcpy(board.commandList, resume.commands, sizeof board.commandList);
    board.commandCount = count;
    board.pulseErrorSumA = resume.pulseErrorSumA;
    board.pulseErrorSumB = resume.pulseErrorSumB;
    previousRemaining = resume.previousRemaining;
    remaining = resume.previousRemaining; // a payout cut short resumes from here (see takeHopperReport())
    coinTotal = resume.coinTotal;
    pulseWindow = resume.pulseWindow;
    startAcknowledged = resume.startAcknowledged ? 1 : 0;
    testPayout = resume.testPayout ? 1 : 0;
    payoutPace = resume.payoutPace;
    // Cut short before the start's answer was stored: the start may have reached the
    // board all the same, so its next hopper report decides (see takeHopperReport()).
    startSent = previousRemaining != 0 && startAcknowledged == 0 ? 1 : 0;
    for (int i = 0; i < 2; ++i) {
        counterBase[i] = std::uint16_t(resume.counterBase[i] & kCountMask);
        reading[i] = counterBase[i];
        carried[i] = resume.carried[i];
        baseSet[i] = resume.baseSet[i] ? 1 : 0;
    }
    paidSinceClear = 0;
    pulseSettingA = backup.hopperMaxPulseTime();
    pulseSettingB = backup.hopperMinPulseTime();
    lastHopperStatus = board.hopperStatus;
    createTime = clock();
}

IOBoardManager::~IOBoardManager() = default;

void IOBoardManager::update()
{
    board.updateInputs();
    if (step == Step::Reset) {
        board.drain();
    } else {
        board.receive();
        board.checkTimeout();
    }
    dropStoredPaid();
    takeCounts();
    takeHopperReport();

    stepChanged = false;
    int result = checkErrors();
    if (result == 2) {
        step = Step::Reset;
        stepFrames = 0;
        entryPending = true;
    }
    runStep(result);
    board.trySend();
    ++stepFrames;
    if (stepChanged)
        stepFrames = 0;
    saveResume();
}

// The counters are read without clearing; a count is the difference between the
// last reading and the base, the reading the last take stopped at. So a reply lost
// or garbled (and the request resent) leaves the count on the board for the next
// reading, and a count nobody takes (while the system menu is up) stays with the
// board across a power cut. A fresh backup takes the board's counters as they stand:
// what it counted before is not this backup's money. A reading below the last one
// means the board's counter began again from 0 (the board restarted): what was read
// before is carried and the new reading comes on top. A count that grows high is
// cleared long before the 15-bit counter could wrap (see clearDue()); the read count is
// carried once the board acknowledged that clear.
void IOBoardManager::takeCounts()
{
    boardRestarted = 0;
    for (int i = 0; i < 2; ++i) {
        if (board.pulseCountsFresh[i] == 0)
            continue;
        board.pulseCountsFresh[i] = 0;
        const std::uint16_t count = std::uint16_t(board.pulseCounts[i] & kCountMask);
        const bool cleared = (board.countersCleared >> i & 1) != 0;
        // A reading answers the frame just sent, which reads before it sets the outputs:
        // readings are final from the reply after the first one to a shutting frame.
        readingFinal[i] = shutAnswered[i];
        if (shutInFrame[i] != 0)
            shutAnswered[i] = 1;
        if (baseSet[i] == 0) {
            baseSet[i] = 1;
            counterBase[i] = reading[i] = cleared ? 0 : count;
            carried[i] = 0;
            continue;
        }
        if (count < reading[i]) {
            carried[i] = std::uint16_t(carried[i] + (reading[i] - counterBase[i]));
            counterBase[i] = 0;
            boardRestarted = 1;
        }
        reading[i] = count;
        if (cleared) {
            carried[i] = std::uint16_t(carried[i] + (reading[i] - counterBase[i]));
            counterBase[i] = reading[i] = 0;
        }
        if (reading[i] < kClearFrom)
            shutAnswered[i] = readingFinal[i] = 0;
    }
    board.countersCleared = 0;
}

std::uint16_t IOBoardManager::takeCount(int i, std::uint16_t most)
{
    const std::uint16_t n = std::uint16_t(carried[i] + (reading[i] - counterBase[i]));
    const std::uint16_t taken = std::min(n, most);
    carried[i] = std::uint16_t(n - taken); // what is not taken now stays counted, stored with the base
    if (n != 0)
        baseMovedAt[i] = nextWriteBack();
    counterBase[i] = reading[i];
    saveResume(); // the base moves in the same write-back as the credit it books
    return taken;
}

// Paid medals come from remaining counts the board reported for this payout: after
// it acknowledged the start, or, when the start's answer was lost or garbled (or the
// power failed around it), from what its first report shows (resolveUnconfirmedStart()).
// A start the board refused pays nothing. A board that restarts loses its count: what
// was seen paid stays booked and the attendant checks the hopper. A restart is seen in
// the selector counters falling, or in a count that ends faster than a hopper pays: 89
// left and running, then 0 left and stopped (see lostCountLimit()). After a restart of
// the game the count is judged against the last stored frame, which the halt for unstored
// medals keeps at most a few medals behind the board: a board whose counters did not fall
// and whose count ended within that reach paid P - X.
void IOBoardManager::takeHopperReport()
{
    if (board.startAcknowledged != 0) {
        board.startAcknowledged = 0;
        if (payoutBusy != 0)
            startAcknowledged = 1;
        startSent = 0;
    }
    if (board.startRefused != 0) {
        board.startRefused = 0;
        startSent = 0;
    }
    if (board.hopperFresh == 0)
        return;
    board.hopperFresh = 0;
    const bool firstReport = restartReport != 0;
    restartReport = 0;
    if (previousRemaining == 0)
        return;
    if (boardRestarted != 0) {
        previousRemaining = 0;
        startAcknowledged = startSent = 0;
        countLost = 1;
        return;
    }
    const std::uint16_t reported = board.hopperRemaining;
    if (startAcknowledged == 0 && !resolveUnconfirmedStart(reported))
        return;
    if (reported > previousRemaining) {
        // A rising count would wrap into tens of thousands of "paid" medals.
        // Count nothing and keep the lower count as the base.
        remainingGrew = 1;
        return;
    }
    const std::uint16_t paid = std::uint16_t(previousRemaining - reported);
    if (paid == 0)
        return;
    if (reported == 0 && paid > (firstReport ? lostCountLimit() : std::max(kMedalsBetweenPolls, payoutPace))) {
        previousRemaining = 0;
        startAcknowledged = startSent = 0;
        countLost = 1;
        return;
    }
    if (!firstReport)
        payoutPace = std::max(payoutPace, paid);
    noteUnstoredPaid(paid);
    pulseWindow = std::uint16_t(pulseWindow + paid);
    paidSinceClear = std::uint16_t(paidSinceClear + paid);
    std::uint16_t& untaken = testPayout != 0 ? testPaidLastUpdate : paidLastUpdate;
    const unsigned sum = unsigned(untaken) + paid;
    untaken = std::uint16_t(sum > 0xFFFF ? 0xFFFF : sum);
    if (testPayout != 0)
        backup.addTestPaidOut(paid);
    if (reported != 0 && (step == Step::Start || step == Step::Paying))
        watchdog = kWatchdogUpdates;
    previousRemaining = reported;
}

// The first report after a start nobody saw answered: a running hopper or a count
// between 0 and the payout's shows the board took the start; a stopped hopper that
// reports nothing to pay may have paid everything or nothing. True when the report
// counts as this payout's.
bool IOBoardManager::resolveUnconfirmedStart(std::uint16_t reported)
{
    if (startSent == 0)
        return false; // no start went out: no count of the board is this payout's
    startSent = 0;
    if (reported > previousRemaining) {
        remainingGrew = 1;
        previousRemaining = 0;
        return false;
    }
    if (reported == 0 && !boardRunning()) {
        countLost = 1;
        previousRemaining = 0;
        return false;
    }
    startAcknowledged = 1;
    return true;
}

int IOBoardManager::checkErrors()
{
    int result = 0;
    if (isInputOn(11)) {
        errors.raiseError(RowMedalJam);
        result = 1;
    }
    if (isInputOn(13)) {
        if (++coinJamRun >= kCoinJamUpdates)
            errors.raiseError(RowCoinJam);
    } else {
        coinJamRun = 0;
    }
    std::uint8_t status = board.hopperStatus;
    if ((status & kStatusEmptyJam) != 0 && (lastHopperStatus & kStatusEmptyJam) == 0) {
        errors.raiseError(RowEmptyJam);
        result = 1;
    }
    lastHopperStatus = status;
    if ((status & kStatusOverPaid) != 0) {
        errors.raiseError(RowOverPaid);
        result = 1;
    }
    if ((status & kStatusRunaway) != 0) {
        errors.raiseError(RowRunaway);
        result = 1;
    }
    if ((status & kStatusPulseReport) != 0)
        pulseReportRequested = 1;
    if (watchdog != 0 && --watchdog == 0) {
        errors.raiseError(RowDriveTimeout);
        result = 1;
    }
    if (pulseWindow >= kPulseWindowMedals) {
        pulseWindow = 0;
        board.pulseErrorSumA = board.pulseErrorSumB = 0;
    } else if (board.pulseErrorSumA >= kPulseErrorLimit || board.pulseErrorSumB >= kPulseErrorLimit) {
        errors.raiseError(RowPulseError);
        pulseErrorTotalA += board.pulseErrorSumA;
        pulseErrorTotalB += board.pulseErrorSumB;
        pulseWindow = 0;
        board.pulseErrorSumA = board.pulseErrorSumB = 0;
        result = 1;
    }
    if (countLost != 0) {
        errors.raiseError(RowDriveTimeout);
        countLost = 0;
        result = 1;
    }
    if (remainingGrew != 0) {
        // A remaining count that rose is not a payout: stop and let the operator look.
        errors.raiseError(RowInternal);
        remainingGrew = 0;
        result = 1;
    }
    if (board.errorFlag(ComIOBoard::ReplyTimeout)) {
        if (settled != 0)
            errors.raiseError(RowTimeout);
        result = 2;
    }
    // ORDER IO_ERROR_FLAGS: flags 2..5 are rows 9..12, 6 and 8 row 13, 9..11 rows 14..16, 12 row 17.
    struct FlagRow {
        ComIOBoard::ErrorFlag flag;
        std::uint32_t row;
    };
    static constexpr FlagRow kFlagRows[] = {
        {ComIOBoard::NoSyncByte, 9},       {ComIOBoard::Report2, 10},    {ComIOBoard::Report3, 11},
        {ComIOBoard::Report4, 12},         {ComIOBoard::Report5, 13},    {ComIOBoard::ReportOther, 13},
        {ComIOBoard::Status5, 14},         {ComIOBoard::Status4, 15},    {ComIOBoard::FailingStatuses, 16},
        {ComIOBoard::Status32, RowInternal},
    };
    for (const FlagRow& fr : kFlagRows) {
        if (board.errorFlag(fr.flag)) {
            errors.raiseError(fr.row);
            result = 1;
        }
    }
    board.clearErrorFlags();
    return result;
}

void IOBoardManager::goTo(Step next)
{
    step = next;
    entryPending = true;
    stepChanged = true;
}

bool IOBoardManager::isDurable() const { return gate_ == nullptr || gate_->isDurable(); }

bool IOBoardManager::isStored(std::uint64_t writeBack) const
{
    return gate_ == nullptr || gate_->isStoredThrough(writeBack);
}

std::uint64_t IOBoardManager::nextWriteBack() const { return gate_ != nullptr ? gate_->nextWriteBack() : 0; }

// The medals of this update go into the write-back at this frame's end; with every entry
// in use they join the newest one, which is stored no earlier.
void IOBoardManager::noteUnstoredPaid(std::uint16_t paid)
{
    if (gate_ == nullptr || paid == 0)
        return;
    const std::uint64_t at = gate_->nextWriteBack();
    const unsigned sum = unsigned(unstoredMedals) + paid;
    unstoredMedals = std::uint16_t(sum > 0xFFFF ? 0xFFFF : sum);
    if (unstoredCount != 0 && (unstored[unstoredCount - 1].writeBack == at || unstoredCount == kUnstoredEntries)) {
        UnstoredPaid& last = unstored[unstoredCount - 1];
        last.writeBack = std::max(last.writeBack, at);
        const unsigned medals = unsigned(last.medals) + paid;
        last.medals = std::uint16_t(medals > 0xFFFF ? 0xFFFF : medals);
        return;
    }
    unstored[unstoredCount++] = {at, paid};
}

void IOBoardManager::dropStoredPaid()
{
    unsigned done = 0;
    while (done < unstoredCount && isStored(unstored[done].writeBack)) {
        unstoredMedals = std::uint16_t(unstoredMedals - std::min(unstoredMedals, unstored[done].medals));
        ++done;
    }
    if (done == 0)
        return;
    std::copy(unstored + done, unstored + unstoredCount, unstored);
    unstoredCount = std::uint8_t(unstoredCount - done);
    if (unstoredCount == 0)
        unstoredMedals = 0;
}

// The most the first report after a restart may show paid beyond the stored count: the
// unstored medals the halt allows, the report that passed them, and the poll the power
// went on (a hopper pays at most its pace on each).
std::uint16_t IOBoardManager::lostCountLimit() const
{
    const unsigned pace = std::max<unsigned>(1, payoutPace);
    return std::uint16_t(std::max<unsigned>(kMedalsBetweenPolls, kUnstoredPaidLimit + 2 * pace));
}

// The payout's count is given up (settled or never taken by the board): the settle that
// zeroes the board's count waits for the frame that stores this, or a restart would book
// the settled medals as paid.
void IOBoardManager::forgetPayoutCount()
{
    if (previousRemaining == 0 && startAcknowledged == 0 && startSent == 0)
        return;
    previousRemaining = 0;
    startAcknowledged = startSent = 0;
    settleAfter = nextWriteBack();
}

void IOBoardManager::pollAgain()
{
    board.clearCommandList();
    appendPollSet();
    board.addHopperPoll(std::uint8_t(hopperChannel));
}

// A counter this high is cleared once its selector has been shut long enough for the reading
// to be final, that reading is taken whole, and the frame storing the take is durable: a
// restart then finds the base the clear started from and loses nothing. Never during a
// payout, whose count a restart would take for lost on seeing a counter fall.
bool IOBoardManager::clearDue(int i) const
{
    return reading[i] >= kClearFrom && readingFinal[i] != 0 && counterBase[i] == reading[i] && carried[i] == 0 &&
           isDurable() && isStored(baseMovedAt[i]) && payoutBusy == 0 && previousRemaining == 0;
}

bool IOBoardManager::mayStart() const
{
    return gate_ == nullptr || (gate_->isDurable() && gate_->isStoredThrough(startAfter));
}

void IOBoardManager::appendPollSet()
{
    board.addSwitches();
    // Read only (see takeCounts()); a clear rides behind the reading it follows.
    for (int i = 0; i < 2; ++i) {
        board.addReadCounter(std::uint8_t(counterInputs[i]));
        if (clearDue(i))
            board.addClearCounter(std::uint8_t(counterInputs[i]));
    }
    // Medals taken while no frame can be stored would be booked nowhere a restart sees:
    // both selectors shut (the medal inhibit is active high, the coin inhibit active low),
    // whatever the game asks; its own setting comes back with the disk. A selector whose
    // counter is due for its clear is shut until the clear is through.
    const bool held = !isDurable();
    const bool medalInhibit = board.getOutput(kLampOutputs[0]), coinOpen = board.getOutput(kLampOutputs[1]);
    for (int i = 0; i < 2; ++i)
        shutInFrame[i] = held || reading[i] >= kClearFrom ? 1 : 0;
    if (shutInFrame[0] != 0)
        board.setOutput(kLampOutputs[0], true);
    if (shutInFrame[1] != 0)
        board.setOutput(kLampOutputs[1], false);
    board.addOutputs();
    board.setOutput(kLampOutputs[0], medalInhibit);
    board.setOutput(kLampOutputs[1], coinOpen);
    if (pulseReportRequested != 0) {
        board.addPulseReport(std::uint8_t(hopperChannel | 0x10));
        pulseReportRequested = 0;
    }
}

void IOBoardManager::enter()
{
    const std::uint8_t channel = std::uint8_t(hopperChannel);
    switch (step) {
    case Step::Reset:
        resetTime = clock();
        if (resetTime - createTime >= kSettleMs)
            settled = 1;
        board.resetFrame();
        watchdog = 0;
        break;
    case Step::Info:
        board.resetFrame();
        board.clearCommandList();
        payoutBusy = 0;
        board.addBoardInfo();
        break;
    case Step::Enable:
        board.resetFrame();
        board.clearCommandList();
        board.addEnable();
        break;
    case Step::Configure:
        board.resetFrame();
        board.clearCommandList();
        pulseSettingA = backup.hopperMaxPulseTime();
        pulseSettingB = backup.hopperMinPulseTime();
        board.addConfigure(pulseSettingA, pulseSettingB);
        break;
    case Step::Halt:
        board.resetFrame();
        board.clearCommandList();
        appendPollSet();
        board.addHopperPoll(channel);
        watchdog = 0;
        break;
    case Step::Settle:
        board.resetFrame();
        board.clearCommandList();
        board.addHopperSettle(channel, remaining);
        previousRemaining = 0; // settling counts nothing as paid
        remaining = 0;
        startAcknowledged = startSent = 0;
        break;
    case Step::IdleEntry:
        board.resetFrame();
        board.clearCommandList();
        appendPollSet();
        board.addHopperPoll(std::uint8_t(channel | kHopperIdle));
        step = Step::Idle; // in the same update; Idle has no entry of its own
        stepChanged = true;
        break;
    case Step::Start:
        board.resetFrame();
        board.clearCommandList();
        appendPollSet();
        board.addHopperStart(std::uint8_t(channel | kHopperPaying | kHopperIdle), remaining);
        stopRequested = 0;
        startSent = 1;
        step = Step::Paying;
        stepChanged = true;
        break;
    case Step::Idle:
    case Step::Paying: break;
    }
}

void IOBoardManager::runStep(int result)
{
    if (entryPending) {
        entryPending = false;
        // A reply that arrives as a step begins answers an earlier step's request.
        board.clearReplyReceived();
        enter();
        return;
    }
    if (step == Step::Reset) {
        if (clock() - resetTime >= kResetMs)
            goTo(Step::Info);
        return;
    }
    if (!board.isReplyReceived())
        return;
    board.clearReplyReceived();
    board.resetFrame();
    onReply(result);
}

void IOBoardManager::onReply(int result)
{
    const bool allOne = board.allReportsOne();
    const std::uint8_t channel = std::uint8_t(hopperChannel);
    switch (step) {
    case Step::Reset: break;
    case Step::Info:
        settled = 1;
        if (allOne) {
            checkBoardInfo();
            goTo(Step::Enable);
        } else {
            goTo(Step::Info);
        }
        break;
    case Step::Enable: goTo(allOne ? Step::Configure : Step::Info); break;
    case Step::Configure: goTo(allOne ? Step::Halt : Step::Info); break;
    case Step::Halt:
        watchdog = 0;
        if (!allOne) {
            goTo(Step::Info);
            break;
        }
        remaining = board.hopperRemaining;
        if (startAcknowledged == 0)
            forgetPayoutCount(); // no start the board took: no count of the board is this payout's
        if (boardRunning() || (remaining != 0 && startAcknowledged != 0 && !caughtUp())) {
            // Halted for a disk that cannot store, or one behind the board: the board keeps its
            // count, which is what a restart after a power cut books the medals paid since the
            // last stored frame by.
            pollAgain();
        } else if (remaining == 0) {
            payoutBusy = 0;
            startAcknowledged = 0;
            heldForStore = 0;
            goTo(Step::IdleEntry);
        } else if (heldForStore != 0 && payoutBusy != 0 && stopRequested == 0 && result == 0) {
            // Every medal paid is stored: the payout goes on with the board's count.
            heldForStore = 0;
            watchdog = kWatchdogUpdates;
            goTo(Step::Start);
        } else {
            heldForStore = 0;
            forgetPayoutCount();
            if (isDurable() && isStored(settleAfter))
                goTo(Step::Settle);
            else
                pollAgain();
        }
        break;
    case Step::Settle:
        if (allOne) {
            remaining = board.hopperRemaining;
            payoutBusy = 0;
            goTo(Step::IdleEntry);
        } else {
            goTo(Step::Info);
        }
        break;
    case Step::IdleEntry: break;
    case Step::Idle:
        if (!allOne) {
            goTo(Step::Info);
        } else if (result != 0) {
            goTo(Step::IdleEntry);
        } else if (payoutBusy != 0 && mayStart()) {
            goTo(Step::Start);
        } else {
            if (payoutBusy != 0)
                watchdog = kWatchdogUpdates; // the drive is timed from its start, not from the wait
            board.clearCommandList();
            appendPollSet();
            board.addHopperPoll(channel);
        }
        break;
    case Step::Start: break;
    case Step::Paying:
        if (allOne && result == 0 && stopRequested == 0 && isDurable() && unstoredMedals <= kUnstoredPaidLimit) {
            remaining = board.hopperRemaining; // all reports 1: this reply's own count
            if (remaining == 0) {
                payoutBusy = 0;
                watchdog = 0;
                startAcknowledged = 0;
                goTo(Step::IdleEntry);
            } else {
                board.clearCommandList();
                appendPollSet();
                board.addHopperPoll(std::uint8_t(channel | kHopperPaying));
            }
        } else {
            // Halted for the backup alone (it cannot store, or is too far behind the board):
            // the payout goes on once every medal paid is stored.
            heldForStore = allOne && result == 0 && stopRequested == 0 ? 1 : 0;
            stopRequested = 0;
            goTo(Step::Halt);
        }
        break;
    }
}

void IOBoardManager::checkBoardInfo()
{
    std::uint8_t stored[8];
    backup.loadBoardCopy(stored);
    const std::uint8_t* info = board.boardInfo;
    // b2 (u32), b1, b3, b4 are compared; the zero byte is copied along with them.
    if (std::memcmp(stored, info, 7) != 0) {
        std::uint8_t copy[8];
        std::memcpy(copy, info, 8);
        backup.storeBoardCopy(copy);
        boardChanged = 1;
    }
}

void IOBoardManager::saveResume()
{
    IOBoardResume resume;
    resume.replyTag = board.replyTag;
    std::memcpy(resume.commands, board.commandList, sizeof resume.commands);
    resume.commandCount = board.commandCount;
    resume.pulseErrorSumA = board.pulseErrorSumA;
    resume.pulseErrorSumB = board.pulseErrorSumB;
    resume.previousRemaining = previousRemaining;
    resume.coinTotal = coinTotal;
    resume.pulseWindow = pulseWindow;
    resume.paidSinceClear = paidSinceClear;
    for (int i = 0; i < 2; ++i) {
        resume.counterBase[i] = counterBase[i];
        resume.carried[i] = carried[i];
        resume.baseSet[i] = baseSet[i] != 0;
    }
    resume.startAcknowledged = startAcknowledged != 0;
    resume.testPayout = testPayout != 0;
    resume.payoutPace = std::uint8_t(std::min<std::uint16_t>(payoutPace, 15));
    backup.storeResume(resume);
}

bool IOBoardManager::isSwitchOn(unsigned i) const { return i < 6 && board.isInputOn(kSwitchInputs[i]); }
bool IOBoardManager::isSwitchPressed(unsigned i) const { return i < 6 && board.isInputPressed(kSwitchInputs[i]); }
bool IOBoardManager::isSwitchReleased(unsigned i) const { return i < 6 && board.isInputReleased(kSwitchInputs[i]); }

void IOBoardManager::setLampOutput(unsigned i, bool on)
{
    if (i < 4)
        board.setOutput(kLampOutputs[i], on);
}

bool IOBoardManager::getLampOutput(unsigned i) const { return i < 4 && board.getOutput(kLampOutputs[i]); }

bool IOBoardManager::startPayout(std::uint16_t count) { return beginPayout(count, false); }
bool IOBoardManager::startTestPayout(std::uint16_t count) { return beginPayout(count, true); }

bool IOBoardManager::beginPayout(std::uint16_t count, bool test)
{
    if (payoutBusy != 0 || count > kCountMask) // the board counts 15 bits
        return false;
    testPayout = test ? 1 : 0;
    remaining = count;
    previousRemaining = count;
    startAfter = gate_ != nullptr ? gate_->nextWriteBack() : 0;
    payoutPace = 0;
    startAcknowledged = 0;
    heldForStore = 0;
    payoutBusy = 1;
    watchdog = kWatchdogUpdates;
    return true;
}

bool IOBoardManager::requestPayoutStop()
{
    if (payoutBusy == 0)
        return false;
    stopRequested = 1;
    return true;
}

std::uint16_t IOBoardManager::takeMedalInCount() { return takeCount(0); }

std::uint16_t IOBoardManager::takeCoinInCount(std::uint16_t most)
{
    const std::uint16_t n = takeCount(1, most);
    coinTotal = std::uint16_t(coinTotal + n);
    saveResume();
    return n;
}

std::uint16_t IOBoardManager::takePaidOutCount()
{
    std::uint16_t n = paidLastUpdate;
    paidLastUpdate = 0;
    return n;
}

std::uint16_t IOBoardManager::takeTestPaidOutCount()
{
    std::uint16_t n = testPaidLastUpdate;
    testPaidLastUpdate = 0;
    return n;
}

bool IOBoardManager::getBoardInfo(std::uint8_t out[40]) const
{
    if (!board.hasBoardInfo())
        return false;
    std::memcpy(out, board.boardInfo, 40);
    return true;
}

bool IOBoardManager::isConnected() const { return step != Step::Reset && step != Step::Info; }

void IOBoardManager::clearPulseErrorTotals() { pulseErrorTotalA = pulseErrorTotalB = 0; }

} // namespace app
