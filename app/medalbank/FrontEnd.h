// The medal-bank session at the cabinet: a screen state machine over a connection to the server.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace mbAppliBase {

class BackupBase;
class Connection;

class FrontEnd {
public:
    // The game's parameter block: 28 words.
    struct Parameter {
        uint32_t depositRefusal = 0;
        uint32_t payRefusal = 0;
        uint32_t creditMedals = 0;
        uint32_t creditPerMedal = 1;
        uint32_t creditLimitMedals = 0;
        uint32_t reserved = 0;
        uint32_t depositAmount = 0;
        uint32_t payAmount = 0;
        uint32_t bankShown = 0;
        uint32_t movedShown = 0;
        uint32_t creditShown = 0;
        char cardCode[32] = {};  // access code text
        uint8_t cardChipId[16] = {};
        uint32_t cardStatusWord = 0;
        uint32_t cardKind = 0;  // 64, 65, 66
        uint32_t presetWarning = 0;
        uint32_t cardAccountId = 0;
        uint32_t cardDeviceType = 0;
    };
    static_assert(sizeof(Parameter) == 28 * 4);

    enum Key : uint32_t {
        KeyDoubleZero = 10, KeyBackSpace = 11, KeyClear = 12, KeyOk = 13, KeyCancel = 14, KeyPay = 15,
        KeyDeposit = 16, KeyShowPin = 17, KeyMaximum = 18, KeyNone = 19, KeyWarningOk = 20,
    };
    static constexpr uint32_t kModeCount = 15;
    static constexpr uint32_t kModeEnded = 15;

    struct ScreenPartValue {
        uint32_t kind = 0;  // 0 number, 2 text, 3 text pointer
        uint8_t payload[16] = {};
        static ScreenPartValue number(uint32_t n);
        static ScreenPartValue text(const char* text);
    };

    struct ScreenPart;
    using ScreenParts = std::multimap<std::string, ScreenPart*>;
    struct ScreenPart {
        uint32_t state = 0;  // 0 hidden, 1 shown
        int32_t timerMs = 0;
        ScreenPartValue value;
        virtual ~ScreenPart() = default;
        virtual void update(FrontEnd& frontEnd, ScreenParts::value_type& entry) = 0;
        virtual void show(FrontEnd& frontEnd, ScreenParts::value_type& entry) = 0;
        virtual void hide(FrontEnd& frontEnd, ScreenParts::value_type& entry) = 0;
    };
    struct ScreenPartSource {
        virtual ~ScreenPartSource() = default;
        virtual int32_t fill(ScreenParts& registry, int32_t argument) = 0;
    };

    struct ModeCallback {
        FrontEnd* frontEnd = nullptr;
        virtual ~ModeCallback() = default;
        virtual bool enter(int32_t dtMs) = 0;
        virtual uint32_t update(int32_t dtMs) = 0;
        virtual bool exit(int32_t dtMs) = 0;
    };
    struct InputCallback {
        virtual ~InputCallback() = default;
        virtual uint32_t fetchKey(uint32_t) = 0;
    };
    struct ErrorCallback {
        virtual ~ErrorCallback() = default;
        // True when the caller may forget the pending amount.
        virtual bool onPendingTransaction(int32_t amount) = 0;
    };

    FrontEnd(uint32_t terminalNumber, uint32_t userId, uint32_t serverAddress);
    virtual ~FrontEnd();
    FrontEnd(const FrontEnd&) = delete;
    FrontEnd& operator=(const FrontEnd&) = delete;

    virtual bool start(uint64_t time);
    virtual uint32_t update(int32_t dtMs, uint64_t time);
    virtual uint32_t close();
    virtual void setParameter(const Parameter& p) { param_ = p; }
    virtual Parameter& getParameter(Parameter& out) { return out = param_; }
    virtual Parameter* parameter() { return &param_; }
    virtual void setTimedOut() { timedOut = true; }
    virtual uint32_t unused1() { return 0; }
    virtual uint32_t unused2() { return 0; }
    virtual bool unused3() { return true; }
    virtual bool unused4() { return true; }
    virtual int32_t registerScreenParts(ScreenPartSource& source, int32_t argument);
    virtual uint32_t fetchKey();
    virtual void updateScreenParts(int32_t dtMs);
    virtual void refreshScreenPart(const char* name);
    virtual void showAllScreenParts();
    virtual void showScreenPart(const char* name, const ScreenPartValue& value, int32_t timerMs = 0);
    virtual void hideShownScreenParts();
    virtual void hideScreenPart(const char* name);
    virtual void hideAllScreenParts();
    virtual void setInputCallback(InputCallback* cb);
    virtual InputCallback* getInputCallback() { return inputCallback_; }
    virtual void setErrorCallback(ErrorCallback* cb);
    virtual ErrorCallback* getErrorCallback() { return errorCallback_; }
    virtual void setBackup(BackupBase* backup);
    virtual BackupBase* getBackup() { return backup_; }
    virtual void setModeCallback(uint32_t index, ModeCallback* cb);
    virtual ModeCallback* getModeCallback(uint32_t index) { return index < kModeCount ? modeCallbacks_[index] : nullptr; }

    void setKey(uint32_t code) { key_ = code; }
    uint32_t getMode() const { return mode_; }
    uint32_t getNextMode() const { return nextMode_; }
    uint32_t getPreviousMode() const { return previousMode_; }
    uint32_t getCode() const { return code_; }
    void setCode(uint32_t code) { code_ = code; }
    uint32_t showWarning(uint32_t code);
    void startDelay(uint32_t ms) { deadlineMs_ = elapsedMs_ + ms; }
    bool isDelayOver() const { return elapsedMs_ > deadlineMs_; }
    uint32_t getElapsedMs() const { return elapsedMs_; }
    uint32_t getOperation() const { return operation_; }
    void setOperation(uint32_t op) { operation_ = op; }
    int32_t getMaxDeposit() const { return maxDeposit_; }
    void setMaxDeposit(int32_t n);
    int32_t getMaxPay() const { return maxPay_; }
    void setMaxPay(int32_t n);
    uint32_t getBalance() const { return balance_; }
    void setBalance(uint32_t b) { balance_ = b; }
    uint64_t getExpiryTime() const { return expiryTime_; }
    void setExpiryTime(uint64_t t) { expiryTime_ = t; }
    uint64_t getTime() const { return now_; }
    const char* getPin() const { return pin_; }
    void setPin(const char* pin16);
    uint32_t checkDeposit() const;
    uint32_t checkPay() const;
    Connection* getConnection() { return connection_; }
    uint32_t getTerminalNumber() const;
    void setTerminalNumber(uint32_t n);
    void setAmountShown(int32_t n) { amountShown_ = n; }
    int32_t getAmountShown() const { return amountShown_; }
    bool isDirectDeposit() const { return directDeposit; }
    void setDirectDeposit(bool on) { directDeposit = on; }
    uint32_t checkServerStatus(uint64_t time, bool immediately);
    uint32_t pollServerStatus();
    void sendServerStatusQuery(uint64_t time, bool logResult);
    uint32_t getServerStatus() const { return serverStatus_; }
    int32_t getStatusCountdown() const { return statusCountdown_; }
    bool isSessionActive() const { return sessionActive_; }

    static FrontEnd* getInstance(uint32_t index);

    // Read and written by the screens and the game.
    bool timedOut = false;
    bool timeoutArmed = false;
    bool userDataFlagged = false;
    bool directDeposit = false;
    bool operationTimeoutEnabled = true;
    uint32_t pinRetryLimit = 2;
    uint32_t operationTimeoutMs = 0;
    // The medal-bank server address the system resolved (false while unresolved); set by the game.
    std::function<bool(uint32_t&)> resolvedServerAddress;

private:
    static uint64_t systemTime();

    ModeCallback* modeCallbacks_[kModeCount] = {};
    InputCallback* inputCallback_ = nullptr;
    ErrorCallback* errorCallback_ = nullptr;
    ScreenParts screenParts_;
    uint32_t mode_ = 0, nextMode_ = 0, previousMode_ = 0;
    uint32_t phase_ = 0;
    uint32_t code_ = 0;
    Parameter param_;
    uint32_t key_ = KeyNone;
    uint32_t operation_ = 0;
    uint32_t elapsedMs_ = 0;
    uint32_t deadlineMs_ = 0;
    BackupBase* backup_ = nullptr;
    Connection* connection_ = nullptr;
    uint64_t expiryTime_ = 0;
    uint64_t now_ = 0;
    int32_t maxDeposit_ = 0, maxPay_ = 0;
    uint32_t balance_ = 0;
    uint32_t serverStatus_ = 0, previousServerStatus_ = 2;
    int32_t statusCountdown_ = 0;
    bool logNextFailure_ = true;
    bool sessionActive_ = false;
    char pin_[16] = {};
    uint32_t operationMs_ = 0;
    int32_t amountShown_ = 0;
};

// Installs the standard screens; cardCallback serves modes 2 and 3 and becomes owned.
void setupFrontEnd(FrontEnd& frontEnd, FrontEnd::ModeCallback* cardCallback);

}  // namespace mbAppliBase
