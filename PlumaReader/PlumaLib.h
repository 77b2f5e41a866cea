// The card library of one reader unit: requests that return at once and a polling machine that finishes them.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace pluma {

class cPlumaLib {
public:
    // Request kinds.
    enum Kind { KindNone = 0, UnitCheck = 1, CardScan = 2, AliveCheck = 3, FeliCaIdCheck = 5, AccountScan = 6,
                FeliCaIdGet = 7, FeliCaIdRegist = 8, AccountGet = 9, AccountRegist = 10, LogStatus = 11,
                KeepServer = 12 };
    // Result-record flag bits.
    enum Flag : std::uint32_t { FlagFeliCa = 1u << 0, FlagLite = 1u << 3, FlagStandard = 1u << 4,
                                FlagMobile = 1u << 5, FlagUnreadable = 1u << 6 };

    struct ResultRecord {
        std::array<std::uint8_t, 10> accessCode{}; // all 0xFF when empty
        std::array<std::uint8_t, 16> feliCa{};
        std::int32_t accountId = -1;
        std::uint32_t flags = 0;
        std::uint32_t error = 0;
        std::uint32_t aliveResult = 0;
        std::uint32_t logResult = 0;
        std::uint32_t cardWord1 = 0, cardWord2 = 0;
        std::uint32_t cardType = 0;
        std::uint8_t cardFlag = 0;
        std::uint32_t cardWord3 = 0;
        std::uint8_t cardKind = 0; // kind byte handed to the card server
        std::uint32_t serverFlags = 0;
        ResultRecord() { accessCode.fill(0xFF); }
    };

    explicit cPlumaLib(int timeoutSeconds);
    virtual ~cPlumaLib();
    cPlumaLib(const cPlumaLib&) = delete;
    cPlumaLib& operator=(const cPlumaLib&) = delete;

    // Request starts: 0 accepted; 1, 2, 4 busy; 8 refused or terminating. server: a 16-byte
    // IPv4 socket address or none.
    int startNFCUnitCheck(int unit);
    int startNFCScan(int unit, int scanKind);
    int startFeliCaIDCheck(int unit, const std::uint8_t* server);
    int startAccountScan(int unit, int scanKind, const std::uint8_t* server);
    int startFeliCaIDGet(const std::uint8_t* server);
    int startFeliCaIDRegist(const std::uint8_t* server);
    int startAccountGet(const std::uint8_t* server);
    int startAccountRegist(const std::uint8_t* server);
    int startKeepResolveServer();
    int startNFCFirmUpdater(int unit, const char* path, bool bootMode);
    int startLEDFirmUpdater(int unit, const char* path, bool bootMode);

    int startDBAliveCheck(const std::uint8_t* server);
    bool isDBAliveCheckDone();
    int startSendPlumaLog(const std::array<std::uint32_t, 7>& record, const std::uint8_t* server);
    bool isSendPlumaLogDone();
    int startSendLogStatus(std::uint32_t first, std::uint32_t second, const std::uint8_t* server);
    bool isSendLogStatusDone();

    // Polling: whether the request of that kind is done; one step of it when not.
    bool poll(int kind);
    bool isFirmUpdateDone();
    float getFirmUpdateProgress();
    bool isLEDFirmUpdateDone();
    float getLEDFirmUpdateProgress();

    void setBoardInfo(const char* gameId, const char* machineSerial, std::uint32_t storeId);
    ResultRecord getResult();
    std::string getFirmwareText();
    std::string getUnitText2();
    std::string getLedText();
    void setTimeout(std::int64_t seconds);
    int setReplyTimeout(int ms);
    int setStopTimeout(int ms);
    void setLedColour(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    void setLedIndex(int index);
    void enableLed(bool on);
    // 0 done; the request then finishes on the cancel thread.
    int cancel();
    int getState();
    // Waits (bounded) for every thread of the library to end; the destructor does it too.
    void terminate();

    struct Impl;

private:
    std::unique_ptr<Impl> impl;
};

} // namespace pluma
