// The game's side of the player-card reader: the shared memory "4096", card reads, firmware update and the stored card.
#pragma once

#include <cstdint>
#include <string>

#include "cabinet/NamedMemory.h"

namespace app {

class BackupCommon;

// What the game writes into the memory so that the card-reader service can
// register the cabinet with the card server.
struct CardReaderIdentity {
    std::uint8_t gameId[8] = {};
    std::string machineSerial; // the platform serial text; hyphens are skipped
    std::uint32_t storeId = 0;
};

class PlumaManager {
public:
    // Result of the last read.
    enum Result : std::uint32_t { ResultNone = 0, ResultReading = 1, ResultCard = 2, ResultNoCard = 3, ResultError = 4 };

    // common: backup block 0, where a stored card's identity is kept (may be null in tests).
    explicit PlumaManager(BackupCommon* common);
    virtual ~PlumaManager();
    PlumaManager(const PlumaManager&) = delete;
    PlumaManager& operator=(const PlumaManager&) = delete;

    // Maps the memory and writes the game's identity. Without a mapping every
    // query answers false or 0 and open still returns true; a mapping that
    // cannot be viewed returns false.
    bool open(const CardReaderIdentity& identity);
    void close();
    virtual void update();

    std::uint32_t startRead(bool normal);
    void requestCancel();
    bool setMedalBankMode(); // usage log word 1; false when it held 1
    bool requestStop();      // usage log word 2; false when it held 2
    // The game state word at offset 0 (2 lets the service check the card server).
    void setGameState(std::uint16_t state);

    bool isReaderReady() const;
    bool needsFirmwareUpdate() const;
    void startFirmwareUpdate();
    std::uint32_t firmwareUpdateStatus() const; // 1 running, 2 done, 3 failed, 0 without the block
    float firmwareProgress() const;
    std::uint32_t cardType() const;
    std::uint32_t accountId() const;
    // A card read found an account on the card server.
    bool hasAccount() const;
    std::uint32_t libraryStatus() const;
    std::uint32_t errorNumber() const;
    bool getAccessCode(std::uint8_t (&out)[16]) const;
    bool getCardId(std::uint8_t (&out)[16]) const;

    // The same queries under the names the test menu and the titles use.
    bool isFirmwareUpdateNeeded() const { return needsFirmwareUpdate(); }
    void requestFirmwareUpdate() { startFirmwareUpdate(); }
    std::uint32_t getFirmwareUpdateStatus() const { return firmwareUpdateStatus(); }
    float getFirmwareUpdateProgress() const { return firmwareProgress(); }
    std::uint32_t getReadResult() const { return result(); }
    std::uint32_t getReaderErrorNumber() const { return errorNumber(); }

    bool storeCard();
    bool clearStoredCard();
    bool isSameCard() const;

    std::uint32_t state() const { return state_; }
    std::uint32_t result() const { return result_; }
    bool isNormalRead() const { return normalRead_ != 0; }
    std::uint8_t* view() const { return view_; }

    static PlumaManager* instance();

private:
    std::uint32_t word(std::uint32_t readerOffset) const;
    void setWord(std::uint32_t readerOffset, std::uint32_t v);
    void setState(std::uint32_t s);
    void issueRequest();

    BackupCommon* common_;
    std::uint32_t state_ = 0;
    std::uint8_t stateChanged_ = 0;
    std::uint32_t result_ = ResultNone;
    std::uint8_t normalRead_ = 1;
    NamedMemory memory_;
    std::uint8_t* view_ = nullptr;
    std::uint8_t* reader_ = nullptr;
};

} // namespace app
