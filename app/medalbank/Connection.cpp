// One medal-bank request at a time: post, repost while the slot is busy, poll, time out, log.
#include "medalbank/Connection.h"

#include "medalbank/BackupBase.h"
#include "medalbank/CmdPacketMsg.h"
#include "medalbank/Core.h"

#include <cstring>

namespace mbAppliBase {

using mb::com::CmdPacketMsg;

// Runs one medal-bank request at a time, driven by update. A request method fills its record and
// calls start, which posts it or leaves it pending; update then retries the post or polls for the
// answer, and ends the request as answered or timed out. requestCode selects the record in post,
// receive and poll, so it must not change while a request is in progress. Logging is skipped when
// there is no backup object, and transfers can be held back until a write-back count is reached.
Connection::Connection(uint32_t address, uint32_t id, uint32_t user)
{
    core_ = mb::com::Core::getInstance();
    const uint32_t words[2] = {address, 0};
    core_->initialize(words);
    // Fetched after the core is initialized, because the message layer's constructor asks the core
    // for its Usr.
    msg_ = CmdPacketMsg::getInstance();
    serverAddress = address;
    mbId = id;
    opeUsrId = user;
}

Connection::~Connection()
{
    // The core singleton may already be gone at shutdown, so it is checked before it is finalized.
    if (mb::com::Core::exists())
        core_->finalize();
}

// Forgets the request on this side only. A packet already in the slot is not withdrawn, and new
// posts are refused until the response side has caught up with it. Results and request records
// keep their contents.
void Connection::clearRequest()
{
    requestCode = 0;
    requestState = StateIdle;
    sendPending = 0;
    startTime = 0;
    lastPollResult = 0;
    awaitingStore_ = 0;
}

void Connection::reset()
{
    if (!msg_)
        msg_ = CmdPacketMsg::getInstance();
    clearRequest();
}

void Connection::setServerAddress(uint32_t address)
{
    // A core already held is finalized before it is initialized again with the new address; on
    // first use there is nothing to finalize.
    if (!core_)
        core_ = mb::com::Core::getInstance();
    else
        core_->finalize();
    const uint32_t words[2] = {address, 0};
    core_->initialize(words);
    msg_ = CmdPacketMsg::getInstance();
    serverAddress = address;
}

// Returns false while the slot is busy, and the caller then tries again from the same record.
// Paired codes share a record and differ in a field of it, such as the lock flag or the kind.
bool Connection::post()
{
    switch (requestCode) {
    case CodeLock:
    case CodeUnlock:
        return msg_->sendLockOpe(lockRequest);
    case CodeDepositInfo:
    case CodePayoutInfo:
        return msg_->sendGetMedalUsePermission(permissionRequest);
    case CodeDeposit:
    case CodePay:
        return msg_->sendDepositAndPay(transferRequest);
    case CodeCardCheck:
        return msg_->sendGetUsrData(usrDataRequest);
    case CodeFuncOpt:
        return msg_->sendGetFuncOpt(funcOptRequest);
    case CodeCardIdUpdate:
        return msg_->sendComIdIcCardUpdate(cardUpdateRequest);
    case CodeBankLog:
        return msg_->sendSetBankLog(bankLogRequest);
    default:
        return true;  // an unknown code posts nothing
    }
}

// False does not mean the request failed, except when there is no message layer: the request is in
// progress with sendPending set, and update posts it later.
bool Connection::start(uint32_t code, int64_t time, bool afterStore)
{
    if (!msg_)
        return false;
    requestCode = code;
    sendPending = 0;
    // The wait applies only if a write-back counter is installed; without one, a transfer is
    // posted at once like other requests.
    awaitingStore_ = afterStore && storedWriteBacks ? 1 : 0;
    // Without nextWriteBack the mark is the next count: with 7 write-backs stored, the post waits
    // for 8.
    if (awaitingStore_)
        storeMark_ = nextWriteBack ? nextWriteBack() : storedWriteBacks() + 1;
    // The order of the two operands matters: while the store is awaited, post must not be called
    // at all.
    const bool posted = !awaitingStore_ && post();
    if (!posted)
        sendPending = 1;
    requestState = StateInProgress;
    elapsedMs = 0;
    startTime = time;
    return posted;
}

void Connection::logOther(uint32_t code, int64_t time)
{
    if (backup_)
        backup_->addLog(BackupBase::LogOther, time, mbId, opeUsrId, code, 0, 0, 0, 0, 0, 0, nullptr);
}

bool Connection::requestLock(int64_t time)
{
    logOther(CodeLock, time);
    lockRequest = {mbId, opeUsrId, 1};
    return start(CodeLock, time);
}

bool Connection::requestUnlock(int64_t time)
{
    logOther(CodeUnlock, time);
    lockRequest = {mbId, opeUsrId, 0};
    return start(CodeUnlock, time);
}

bool Connection::requestDepositInfo(int64_t time)
{
    logOther(CodeDepositInfo, time);
    // The time is cut to 32 bits here; the log entry above keeps all 64. The last field is the
    // kind, 0 for deposit and 1 for payout.
    permissionRequest = {mbId, opeUsrId, static_cast<uint32_t>(time), 0};
    return start(CodeDepositInfo, time);
}

bool Connection::requestPayoutInfo(int64_t time)
{
    logOther(CodePayoutInfo, time);
    permissionRequest = {mbId, opeUsrId, static_cast<uint32_t>(time), 1};
    return start(CodePayoutInfo, time);
}

bool Connection::transfer(uint32_t code, uint32_t kind, int64_t time, int32_t num, int32_t totalBefore,
                          int32_t medalsBefore, int32_t cardValue, int32_t point, const char* accessCode)
{
    if (backup_) {
        // The amount and both log entries are written before start takes its write-back mark, so
        // the mark comes after them. A payment of 30 is kept as -30 here.
        backup_->setRequestAmount(kind == 0 ? num : -num);
        backup_->addLog(BackupBase::LogOther, time, mbId, opeUsrId, code, num, totalBefore, medalsBefore, cardValue,
                        point, 0, accessCode);
        backup_->addLog(BackupBase::LogTransaction, time, mbId, opeUsrId, code, num, totalBefore, medalsBefore,
                        cardValue, point, 0, accessCode);
    }
    // num keeps the caller's sign even for a payment, because the encoder negates it by kind.
    transferRequest = {mbId, opeUsrId, static_cast<uint32_t>(time), kind, num, point};
    return start(code, time, true);
}

bool Connection::requestDeposit(int64_t time, int32_t num, int32_t totalBefore, int32_t medalsBefore,
                                int32_t cardValue, int32_t point, const char* accessCode)
{
    return transfer(CodeDeposit, 0, time, num, totalBefore, medalsBefore, cardValue, point, accessCode);
}

bool Connection::requestPay(int64_t time, int32_t num, int32_t totalBefore, int32_t medalsBefore, int32_t cardValue,
                            int32_t point, const char* accessCode)
{
    return transfer(CodePay, 1, time, num, totalBefore, medalsBefore, cardValue, point, accessCode);
}

// The second argument is ignored and the connection's own opeUsrId is checked. pinCode must point
// to 32 readable bytes and idm2 to 16.
bool Connection::requestCardCheck(int64_t time, uint32_t, const char* pinCode, const uint8_t* idm2,
                                  uint32_t conditionCode)
{
    logOther(CodeCardCheck, time);
    usrDataRequest = {};
    usrDataRequest.mbId = mbId;
    usrDataRequest.usrId = opeUsrId;
    std::memcpy(usrDataRequest.pinCode, pinCode, 32);
    usrDataRequest.conditionCode = conditionCode;
    std::memcpy(usrDataRequest.idm2, idm2, 16);
    usrDataRequest.depositNum = 0;
    return start(CodeCardCheck, time);
}

bool Connection::requestCardCheckForUser(int64_t time, uint32_t usrId, uint32_t depositNum, const char* pinCode,
                                         const uint8_t* idm2, uint32_t conditionCode)
{
    // logOther reads the member, so it is swapped for the request's log entry. It is restored
    // before returning, and the entries for the answer carry the connection's own user again.
    const uint32_t saved = opeUsrId;
    opeUsrId = usrId;  // only while the request is built and logged
    logOther(CodeCardCheck, time);
    usrDataRequest = {};
    usrDataRequest.mbId = mbId;
    usrDataRequest.usrId = usrId;
    std::memcpy(usrDataRequest.pinCode, pinCode, 32);
    usrDataRequest.conditionCode = conditionCode;
    std::memcpy(usrDataRequest.idm2, idm2, 16);
    usrDataRequest.depositNum = depositNum;
    const bool posted = start(CodeCardCheck, time);
    opeUsrId = saved;
    return posted;
}

bool Connection::requestFuncOpt(int64_t time, bool logAnswer)
{
    // The request itself is never logged; this flag only decides whether poll logs the answer. A
    // timeout is logged either way.
    logFuncOptAnswer = logAnswer ? 1 : 0;
    funcOptRequest = {mbId, opeUsrId};
    return start(CodeFuncOpt, time);
}

bool Connection::requestCardIdUpdate(int64_t time, uint32_t cardAccountId, uint32_t cardType,
                                     const char* accessCode, const uint8_t* idm2)
{
    logOther(CodeCardIdUpdate, time);
    cardUpdateRequest = {};
    cardUpdateRequest.mbId = mbId;
    cardUpdateRequest.opeUsrId = opeUsrId;
    cardUpdateRequest.cardAccountId = cardAccountId;
    cardUpdateRequest.cardType = cardType;
    // Takes 32 bytes from the caller, of which the encoder sends the first 20.
    std::memcpy(cardUpdateRequest.accessCode, accessCode, 32);
    std::memcpy(cardUpdateRequest.idm2, idm2, 16);
    return start(CodeCardIdUpdate, time);
}

uint32_t Connection::receive()
{
    switch (requestCode) {
    case CodeLock:
    case CodeUnlock:
        return msg_->recvLockOpe(lockResult);
    case CodeDepositInfo:
    case CodePayoutInfo: {
        // Changing 2 to 1 keeps a refusal out of poll's error log, while status still tells which
        // one it was: 20105 gives 5.
        uint32_t r = msg_->recvGetMedalUsePermission(permissionResult);
        // A permission refusal (ngCode 20103 to 20107) is an answer the screens read.
        if (r == 2 && permissionResult.status >= 3 && permissionResult.status <= 7)
            r = 1;
        return r;
    }
    case CodeDeposit:
    case CodePay:
        return msg_->recvDepositAndPay(transferResult);
    case CodeCardCheck:
        return msg_->recvGetUsrData(usrDataResult);
    case CodeFuncOpt:
        return msg_->recvGetFuncOpt(funcOptResult);
    case CodeCardIdUpdate:
        return msg_->recvComIdIcCardUpdate(cardUpdateResult);
    case CodeBankLog:
        return msg_->recvSetBankLog(bankLogResult);
    // post reports success for an unknown code, but no answer ever comes, so such a request ends
    // by timeout.
    default:
        return 0;
    }
}

uint32_t Connection::poll(uint32_t seconds)
{
    const uint32_t result = msg_ ? receive() : 0;
    // Leaves before both logs, so even a failed answer goes unlogged here.
    if (requestCode == CodeFuncOpt && !logFuncOptAnswer)
        return lastPollResult = result;
    if (result == 0)
        return lastPollResult = 0;
    // Entries are stamped with the request's start time plus the whole seconds since, not with a
    // fresh clock reading.
    const int64_t time = startTime + seconds;
    // An answer is logged under its request's code plus one, and timeouts use the same number.
    const uint32_t receiveCode = requestCode + 1;
    if ((result == 2 || result == 3) && backup_) {
        uint32_t status = 0, ngCode = 0;
        switch (requestCode) {
        case CodeLock:
        case CodeUnlock:
            status = lockResult.status, ngCode = lockResult.ngCode;
            break;
        case CodeDepositInfo:
        case CodePayoutInfo:
            status = permissionResult.status, ngCode = permissionResult.ngCode;
            break;
        case CodeDeposit:
        case CodePay:
            status = transferResult.status, ngCode = transferResult.ngCode;
            break;
        case CodeCardCheck:
            status = usrDataResult.status, ngCode = usrDataResult.ngCode;
            break;
        case CodeFuncOpt:
            status = funcOptResult.status, ngCode = funcOptResult.ngCode;
            break;
        case CodeCardIdUpdate:
            status = cardUpdateResult.status, ngCode = cardUpdateResult.ngCode;
            break;
        case CodeBankLog:
            status = bankLogResult.status, ngCode = bankLogResult.ngCode;
            break;
        default:
            break;
        }
        // Result 3 comes without a fresh status, so -1 is logged in its place.
        const int32_t loggedStatus = result == 3 ? -1 : static_cast<int32_t>(status);
        // Card check statuses 2 and 6, from codes 20002 and 14002, make no error entry. They still
        // appear in the general log below.
        const bool quietCardCheck = requestCode == CodeCardCheck && result == 2 && (status == 2 || status == 6);
        if (!quietCardCheck)
            backup_->addLog(BackupBase::LogError, time, mbId, opeUsrId, receiveCode, static_cast<int32_t>(result),
                            loggedStatus, 0, static_cast<int32_t>(ngCode), 0, 0, nullptr);
    }
    if (backup_) {
        const bool isTransfer = requestCode == CodeDeposit || requestCode == CodePay;
        backup_->addLog(BackupBase::LogOther, time, mbId, opeUsrId, receiveCode,
                        isTransfer ? transferRequest.num : 0, isTransfer ? transferRequest.point : 0, 0, 0, 0, 0,
                        nullptr);
    }
    return lastPollResult = result;
}

void Connection::update(uint32_t stepMs)
{
    if (requestState == StateInProgress) {
        // Counts from start, so time spent waiting for the store or for a busy slot also uses up
        // the timeout.
        elapsedMs += stepMs;
        const uint32_t seconds = elapsedMs / 1000;
        bool answered = false;
        if (msg_) {
            if (sendPending) {
                // Tests for reaching or passing the mark, since several write-backs may finish
                // between updates: with mark 8, a count of 7 gives -1 and waits, while 9 gives 1
                // and goes on.
                if (awaitingStore_ && int32_t(storedWriteBacks() - storeMark_) >= 0)
                    awaitingStore_ = 0;
                // May run in the same update that ends the wait. Polling starts with the next
                // update after a successful post.
                if (!awaitingStore_ && post())
                    sendPending = 0;
            } else if (poll(seconds) != 0) {
                requestState = StateAnswered;
                answered = true;
            }
        }
        // Time out only when this update's poll found nothing: an answer taken in the update
        // in which the deadline passes is a transfer the server completed and must be kept.
        if (!answered && elapsedMs >= kTimeoutMs) {
            // Both entries carry -1 where a transfer logs its card value, and 0 where an answer
            // logs its result, which tells a timeout from a failed answer.
            if (backup_) {
                const int64_t time = startTime + seconds;
                backup_->addLog(BackupBase::LogError, time, mbId, opeUsrId, requestCode + 1, 0, 0, 0, -1, 0, 0,
                                nullptr);
                backup_->addLog(BackupBase::LogOther, time, mbId, opeUsrId, requestCode + 1, 0, 0, 0, -1, 0, 0,
                                nullptr);
            }
            // Ends polling and retries, so a request still pending at this point is never posted.
            requestState = StateTimedOut;
        }
    }
    // Runs on each update, also when no request is in progress.
    if (core_)
        core_->execute();
}

}  // namespace mbAppliBase
