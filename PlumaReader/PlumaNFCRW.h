// Driver of one card reader/writer unit and its LED board: initialisation, card reads and firmware updates.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "CardDataCipher.h"
#include "PlumaKeys.h"
#include "PlumaRequester.h"

namespace pluma {

class cNFCBuf;

class cPlumaNFCRW : public PlumaRequester {
public:
    static constexpr std::uint32_t kStepTimeoutMs = 3000;
    static constexpr std::uint32_t kReplyTimeoutMs = 1000;
    static constexpr std::size_t kMaxRecords = 350;
    static constexpr std::size_t kMaxRecordChars = 43;

    // Card kinds of a slot.
    enum SlotKind : std::uint32_t { SlotSector = 1, SlotFeliCa = 2, SlotNone = 3 };
    // FeliCa kinds: 1 Lite, 2 Standard, 3 Mobile FeliCa, 4 other.
    enum FeliCaKind : std::uint32_t { FeliCaLite = 1, FeliCaStandard = 2, FeliCaMobile = 3, FeliCaOther = 4 };

    struct CardSlot {
        std::uint32_t kind = SlotNone;
        bool accessCodeValid = false;
        std::uint32_t idLength = 0;
        std::array<std::uint8_t, 4> cardId{};
        std::array<std::uint8_t, 4> titleWord{};
        std::uint32_t issuer = 0;
        std::array<std::uint8_t, 10> accessCode{};
        std::array<std::uint8_t, 8> idm{};
        std::array<std::uint8_t, 8> pmm{};
    };

    cPlumaNFCRW(std::uint8_t unit, const PlumaKeySet& keys);
    ~cPlumaNFCRW() override;
    cPlumaNFCRW(const cPlumaNFCRW&) = delete;
    cPlumaNFCRW& operator=(const cPlumaNFCRW&) = delete;

    bool bindPort(int port);
    // 0 queued, -1 not enabled, -4/-5 the port's queue is full (LED / other commands).
    int buildAndQueue(std::uint8_t command, std::size_t length, const std::uint8_t* data);

    // Step machines: 0 running, 1 done, 2 failed, 3 done under a cancel request.
    int initStep();
    void startPolling();
    int cardStep();
    bool loadHexFile(const std::string& path, bool bootMode, bool led);
    int firmwareStep();
    int ledFirmwareStep();

    bool deactivate(bool ledOff);
    int closeUnit();

    // Set by the card library.
    void requestCancel(bool on);
    void setPollingParameter(std::uint8_t value);
    // A timed read stops restarting the polling once spanMs have passed.
    void setTimedRead(bool on, std::uint32_t spanMs);
    // The driver lives across reads: a key A fallback and the key kind belong to one read only.
    void clearKeyBFailed();

    // Accessors.
    int initStepValue();
    int cardPhase();
    int currentCard();
    std::uint8_t unit() const { return unitNumber; }
    int firmwareStepValue();
    int ledFirmwareStepValue();
    bool keyBFailed();
    std::uint8_t keyKind();
    bool initialised();
    bool enabled();
    std::size_t recordCount();
    std::size_t recordIndex();
    std::uint32_t detectedCards();
    CardSlot slot(int index);
    std::uint32_t feliCaKind();
    std::uint32_t feliCaError();
    std::string unitFirmwareVersion();
    std::string unitHardwareVersion();
    std::string fileFirmwareVersion();
    std::string fileHardwareVersion();
    bool ledPresent();
    std::uint8_t ledVersion();
    std::uint8_t ledFileVersion();
    std::string ledInformation();

    // PlumaRequester (the port worker's thread).
    bool onReply(std::uint8_t command, std::uint8_t status, const std::uint8_t* data, std::size_t length) override;
    void onPortReopen() override;

private:
    // Locked helpers (driver mutex held).
    int send(std::uint8_t command, std::size_t length, const std::uint8_t* data);
    int sendLed(std::uint8_t command, const std::uint8_t* data = nullptr, std::size_t length = 0);
    void clearHeadRequester();
    void startPollingLocked();
    int initFail(const char* line);
    int firmwareFail(const char* line);
    int ledFirmwareFail(const char* line);
    void sendFeliCa(std::uint8_t code, const std::vector<std::uint8_t>& params);
    void feliCaPhaseWork();
    void onDetect(std::uint8_t status, const std::uint8_t* data, std::size_t length);
    void onBlock(const std::uint8_t* data, std::size_t length);
    bool decodeAccessBlock(const std::uint8_t block[16]);
    void onFeliCa(std::uint8_t status, const std::uint8_t* data, std::size_t length);
    void feliCaRetryOrFail(std::uint32_t error);
    void feliCaFail(std::uint32_t error);
    bool parseRead(const std::uint8_t* packet, std::size_t length, std::size_t minBlocks);
    void onLedInformation(const std::uint8_t* data, std::size_t length);

    std::mutex mutex;
    cNFCBuf* queue = nullptr;
    const std::uint8_t unitNumber;
    int portNumber = 0;
    PlumaKeySet keys;
    CardDataCipher cipher;

    bool isEnabled = false;
    bool bootMode = false;
    bool cancel = false;
    bool isInitialised = false;
    std::uint8_t pollingParameter = 0;
    int fwStep = 0;
    int ledStep = 0;
    int init = 0;
    int phase = 0;
    int cardIndex = 0;
    std::uint64_t stepDeadline = 0;
    std::uint64_t pollingStart = 0;
    std::uint64_t restartAt = 0;
    std::uint32_t lastCommandTime = 0;
    std::uint32_t lastPollingStart = 0;
    bool restart = false;
    int detectRetries = 0;
    bool keyBFail = false;
    std::uint32_t cardCount = 0;
    bool timedRead = false;
    std::uint8_t kindOfKey = 0;

    std::vector<std::string> records;
    std::size_t nextRecord = 0;
    std::string fileHardware, fileFirmware;
    std::uint8_t ledFile = 0;
    std::string unitHardware, unitFirmware, ledInfo;
    std::uint8_t ledBoardVersion = 0;
    bool ledBoard = false;

    std::array<CardSlot, 2> slots{};
    std::array<std::uint8_t, 16> challenge{};
    std::array<std::uint8_t, 16> idBlock{};
    int feliCaStep = 0;
    std::uint32_t feliCaCard = 0;
    std::uint32_t feliCaErr = 0;
    int feliCaRetries = 0;
    std::vector<std::uint8_t> readBlocks; // block data of the last accepted read response
};

} // namespace pluma
