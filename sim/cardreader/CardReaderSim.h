// A simulated card reader/writer unit with its LED board on a pseudo-terminal: cards in the field and scripted faults.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "cardreader/CardCrypto.h"
#include "ptyline/PtyLine.h"
#include "syncframe/SyncFrame.h"

namespace sim {

class CardReaderSim {
public:
    struct Card {
        enum Kind { SectorKeyB, SectorKeyA, FeliCaLite, FeliCaStandard, FeliCaMobile, Unknown };
        Kind kind = SectorKeyB;
        std::array<std::uint8_t, 4> uid{};
        std::array<std::uint8_t, 6> keyA{}, keyB{};        // the sector card's own keys
        std::array<Block16, 4> blocks{};                    // sector blocks 0 to 3
        std::array<std::uint8_t, 8> idm{}, pmm{};
        Block16 idBlock{}, cardKey{}, accessBlock{}, challenge{}; // FeliCa memory
        std::vector<std::uint16_t> systemCodes;
        std::uint8_t detectType = 0x30; // what an unknown card reports
    };
    // Card makers. A key-B card carries the title word and issuer byte in block 1 and
    // the BCD access code in bytes 6 to 15 of block 2; a key-A card carries an
    // issued access block in block 1 and refuses every key B.
    static Card sectorKeyBCard(std::array<std::uint8_t, 4> uid, std::array<std::uint8_t, 6> keyB,
                               std::array<std::uint8_t, 4> titleWord, std::uint8_t issuer,
                               std::array<std::uint8_t, 10> accessCode);
    static Card sectorKeyACard(std::array<std::uint8_t, 4> uid, std::array<std::uint8_t, 6> keyA, Block16 accessBlock);
    static Card feliCaLite(std::array<std::uint8_t, 8> idm, Block16 idBlock, Block16 accessBlock,
                           const std::array<std::uint8_t, 24>& master);
    static Card feliCaStandard(std::array<std::uint8_t, 8> idm, Block16 accessBlock);
    static Card feliCaMobile(std::array<std::uint8_t, 8> idm);
    static Card unknownCard(std::array<std::uint8_t, 4> uid);

    explicit CardReaderSim(std::string linkPath = std::string());
    ~CardReaderSim();
    CardReaderSim(const CardReaderSim&) = delete;
    CardReaderSim& operator=(const CardReaderSim&) = delete;

    const std::string& devicePath() const { return line.devicePath(); }

    void setCards(std::vector<Card> cards); // the cards in the field
    void setVersions(const std::string& firmware, const std::string& hardware);
    void setLedBoard(bool present, const std::string& info = "LED-SIM", std::uint8_t version = 0x10);
    void setUnit(std::uint8_t unit); // the unit number it answers (default 0)

    // Faults, each for the next `times` requests it applies to.
    void silence(unsigned times);                               // requests left unanswered
    void badSum(unsigned times);                                // replies with a wrong sum
    void refuse(std::uint8_t command, std::uint8_t status, unsigned times = 1); // reply status, nothing done
    void refuseRecord(std::size_t index, std::uint8_t status);  // firmware record index (unit or LED)
    void hold(bool on);                                         // stop reading the line
    void writeRaw(const std::vector<std::uint8_t>& bytes);      // bytes straight onto the line

    struct Seen {
        std::vector<std::vector<std::uint8_t>> frames; // decoded requests in order
        unsigned badRequests = 0;
        std::array<std::uint8_t, 6> keyA{}, keyB{};    // as the service set them
        std::vector<std::string> unitRecords, ledRecords;
        std::array<std::uint8_t, 3> ledColour{};
        unsigned polls = 0;
        bool updaterMode = false, ledBootMode = false;
    };
    Seen seen();
    unsigned count(std::uint8_t command);

private:
    void run();
    void onFrame(const std::vector<std::uint8_t>& frame);
    bool answer(std::uint8_t address, std::uint8_t command, const std::uint8_t* data, std::size_t n,
                std::uint8_t& status, std::vector<std::uint8_t>& out);
    bool answerLed(std::uint8_t command, const std::uint8_t* data, std::size_t n, std::uint8_t& status,
                   std::vector<std::uint8_t>& out);
    void answerFeliCa(const std::uint8_t* data, std::size_t n, std::uint8_t& status, std::vector<std::uint8_t>& out);
    void reply(std::uint8_t address, std::uint8_t sequence, std::uint8_t command, std::uint8_t status,
               const std::vector<std::uint8_t>& data);
    Card* findSector(const std::uint8_t* uid);

    PtyLine line;
    std::mutex mutex;
    std::thread worker;
    std::atomic<bool> stopping{false};
    std::atomic<bool> held{false};

    std::vector<Card> field;
    std::string firmware = "NFC-SIM FW 1.00", hardware = "NFC-SIM HW A";
    bool ledPresent = true;
    std::string ledInfo = "LED-SIM";
    std::uint8_t ledVersion = 0x10;
    std::uint8_t unitNumber = 0;
    bool polling = false;
    Card* selected = nullptr;
    bool authenticated = false;
    unsigned silenceTimes = 0, badSumTimes = 0;
    std::uint8_t refuseCommand = 0, refuseStatus = 0;
    unsigned refuseTimes = 0;
    std::size_t refuseIndex = SIZE_MAX;
    std::uint8_t refuseIndexStatus = 0;
    Seen stats;
};

} // namespace sim
