// The front end's one channel to the medal-bank server: one request at a time, 20 s time-out, logged.
#pragma once

#include "medalbank/MbMessages.h"

#include <cstdint>
#include <functional>

namespace mb::com {
class Core;
class CmdPacketMsg;
}  // namespace mb::com

namespace mbAppliBase {

class BackupBase;

class Connection {
public:
    enum Code : uint32_t {
        CodeNone = 0, CodeLock = 1, CodeDepositInfo = 3, CodePayoutInfo = 5, CodeDeposit = 7, CodePay = 9,
        CodeCardCheck = 11, CodeUnlock = 15, CodeFuncOpt = 17, CodeCardIdUpdate = 19, CodeBankLog = 21,
    };
    enum State : uint32_t { StateIdle = 0, StateInProgress = 1, StateAnswered = 2, StateTimedOut = 3 };
    static constexpr uint32_t kTimeoutMs = 20000;

    Connection(uint32_t serverAddress, uint32_t mbId, uint32_t opeUsrId);
    virtual ~Connection();

    virtual void reset();
    virtual void update(uint32_t elapsedMs);
    virtual void nothing() {}
    virtual void setBackup(BackupBase* backup) { backup_ = backup; }
    virtual BackupBase* getBackup() { return backup_; }

    bool requestLock(int64_t time);
    bool requestUnlock(int64_t time);
    bool requestDepositInfo(int64_t time);
    bool requestPayoutInfo(int64_t time);
    // accessCode: 32 characters of card access code text (not terminated).
    bool requestDeposit(int64_t time, int32_t num, int32_t totalBefore, int32_t medalsBefore, int32_t cardValue,
                        int32_t point, const char* accessCode);
    bool requestPay(int64_t time, int32_t num, int32_t totalBefore, int32_t medalsBefore, int32_t cardValue,
                    int32_t point, const char* accessCode);
    bool requestCardCheck(int64_t time, uint32_t unusedWord, const char* pinCode, const uint8_t* idm2,
                          uint32_t conditionCode);
    bool requestCardCheckForUser(int64_t time, uint32_t usrId, uint32_t depositNum, const char* pinCode,
                                 const uint8_t* idm2, uint32_t conditionCode);
    bool requestFuncOpt(int64_t time, bool logAnswer);
    bool requestCardIdUpdate(int64_t time, uint32_t cardAccountId, uint32_t cardType, const char* accessCode,
                             const uint8_t* idm2);

    void setServerAddress(uint32_t address);
    void clearRequest();

    // The newest write-back of the backup through which every frame is durable (null: the
    // records are not backed up), and the write-back that will store what is recorded now
    // (null: the one after the newest stored). A deposit or pay goes out only once the one
    // that holds its pending record is durable, so a power cut can never leave the server
    // with a transfer the restarted game does not report.
    std::function<uint32_t()> storedWriteBacks;
    std::function<uint32_t()> nextWriteBack;

    // Read and written directly by the front end and its screens.
    uint32_t requestCode = 0;
    uint32_t requestState = 0;
    uint8_t sendPending = 0;
    uint32_t mbId = 0;
    uint32_t opeUsrId = 0;
    uint32_t elapsedMs = 0;
    int64_t startTime = 0;
    uint32_t serverAddress = 0;
    uint32_t lastPollResult = 0;
    uint8_t logFuncOptAnswer = 0;
    mb::com::LockOpeRequest lockRequest;
    mb::com::LockOpeResult lockResult;
    mb::com::GetUsrDataRequest usrDataRequest;
    mb::com::GetUsrDataResult usrDataResult;
    mb::com::GetMedalUsePermissionRequest permissionRequest;
    mb::com::GetMedalUsePermissionResult permissionResult;
    mb::com::DepositAndPayRequest transferRequest;
    mb::com::DepositAndPayResult transferResult;
    mb::com::GetFuncOptRequest funcOptRequest;
    mb::com::GetFuncOptResult funcOptResult;
    mb::com::SetBankLogRequest bankLogRequest;
    mb::com::SetBankLogResult bankLogResult;
    mb::com::ComIdIcCardUpdateRequest cardUpdateRequest;
    mb::com::ComIdIcCardUpdateResult cardUpdateResult;

private:
    bool start(uint32_t code, int64_t time, bool afterStore = false);
    bool post();
    uint32_t poll(uint32_t seconds);
    uint32_t receive();
    void logOther(uint32_t code, int64_t time);
    bool transfer(uint32_t code, uint32_t kind, int64_t time, int32_t num, int32_t totalBefore, int32_t medalsBefore,
                  int32_t cardValue, int32_t point, const char* accessCode);

    mb::com::Core* core_ = nullptr;
    mb::com::CmdPacketMsg* msg_ = nullptr;
    BackupBase* backup_ = nullptr;
    uint8_t awaitingStore_ = 0;  // the request waits for a write-back after storeMark_
    uint32_t storeMark_ = 0;
};

}  // namespace mbAppliBase
