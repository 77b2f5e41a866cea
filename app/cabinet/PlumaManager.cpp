// Card-reader manager: request and acknowledge counters in the shared reader block, and the stored card in block 0.
#include "cabinet/PlumaManager.h"

#include <cstring>

#include "cabinet/BackupCommon.h"
#include "cabinet/CardReaderShm.h"
#include "cabinet/LittleEndian.h"

namespace app {

namespace {

PlumaManager* gInstance = nullptr;

enum State : std::uint32_t { Start = 0, Idle = 1, Waiting = 2, Reading = 4, Stopped = 6 };

// Read states of the service.
constexpr std::uint32_t kReading = 1, kCardRead = 3, kNoCardRead = 4, kReadError = 5;

} // namespace

PlumaManager* PlumaManager::instance() { return gInstance; }

PlumaManager::PlumaManager(BackupCommon* common) : common_(common) { gInstance = this; }

PlumaManager::~PlumaManager()
{
    close();
    if (gInstance == this)
        gInstance = nullptr;
}

std::uint32_t PlumaManager::word(std::uint32_t off) const { return reader_ ? le::get32(reader_ + off) : 0; }
void PlumaManager::setWord(std::uint32_t off, std::uint32_t v)
{
    if (reader_)
        le::put32(reader_ + off, v);
}

bool PlumaManager::open(const CardReaderIdentity& identity)
{
    using namespace card_shm;
    const NamedMemory::Result r = memory_.open(kKey, kSize);
    if (r == NamedMemory::Result::NoMapping)
        return true;
    if (r == NamedMemory::Result::NoView)
        return false;
    view_ = memory_.view();
    reader_ = view_ + Reader;
    std::memcpy(view_ + GameId, identity.gameId, GameIdSize);
    // The service registers the cabinet under the serial's first eleven characters, hyphens left out.
    std::memset(view_ + MachineSerial, 0, MachineSerialSize);
    std::uint32_t n = 0;
    for (char ch : identity.machineSerial) {
        if (n == MachineSerialSize - 1)
            break;
        if (ch != '-')
            view_[MachineSerial + n++] = std::uint8_t(ch);
    }
    le::put32(view_ + StoreId, identity.storeId);
    le::put32(view_ + Reserved28, 0);
    le::put32(view_ + CheckStage, 0);
    result_ = ResultNoCard;
    return true;
}

void PlumaManager::close()
{
    memory_.close();
    view_ = nullptr;
    reader_ = nullptr;
}

void PlumaManager::setGameState(std::uint16_t s)
{
    if (view_)
        le::put16(view_ + card_shm::GameState, s);
}

void PlumaManager::setState(std::uint32_t s)
{
    state_ = s;
    stateChanged_ = 1;
}

void PlumaManager::issueRequest()
{
    using namespace card_shm;
    if (!reader_)
        return;
    le::put32(view_ + Reserved28, 0);
    setWord(ReadState, 0);
    setWord(ReadOption, 0);
    setWord(AccountId, 0);
    setWord(CardWord1, 0);
    setWord(CardWord2, 0);
    setWord(CardWord3, 0);
    std::memset(reader_ + AccessCode, 0, 32); // access code, its padding and the card identity
    setWord(TestRead, normalRead_ ? 0 : 1);
    // The request count goes last: the service reads the fields once it sees it change.
    setWord(RequestCount, word(RequestCount) + 1);
}

void PlumaManager::update()
{
    using namespace card_shm;
    if (state_ >= Stopped)
        return;
    if (stateChanged_) {
        stateChanged_ = 0;
        if (state_ == Reading)
            issueRequest();
    }
    switch (state_) {
    case Start:
        state_ = Idle;
        break;
    case Waiting:
        if (reader_ && word(Acknowledged) == word(RequestCount) && word(ReadState) != kReading)
            setState(Reading);
        break;
    case Reading: {
        if (!reader_)
            break;
        const std::uint32_t readState = word(ReadState);
        if (readState == kCardRead) {
            if (word(AccountId) != 0) {
                result_ = ResultCard;
                state_ = Idle;
            }
        } else if (readState == kNoCardRead) {
            result_ = ResultNoCard;
            state_ = Idle;
        } else if (readState == kReadError) {
            const std::uint32_t e = word(ErrorNumber);
            if (e >= 10 && e <= 12) {
                // A read that only missed the card server: the card itself was read.
                if (le::get16(view_ + ServiceStatus) == 2)
                    le::put16(view_ + ServiceStatus, 1);
                result_ = ResultCard;
            } else {
                result_ = ResultError;
            }
            state_ = Idle;
        }
        break;
    }
    default:
        break;
    }
}

std::uint32_t PlumaManager::startRead(bool normal)
{
    result_ = ResultReading;
    normalRead_ = normal ? 1 : 0;
    setState(Waiting);
    return 1;
}

void PlumaManager::requestCancel() { setWord(card_shm::Cancel, 1); }

bool PlumaManager::setMedalBankMode()
{
    if (word(card_shm::UsageLog) == 1)
        return false;
    setWord(card_shm::UsageLog, 1);
    return true;
}

bool PlumaManager::requestStop()
{
    if (word(card_shm::UsageLog) == 2)
        return false;
    setWord(card_shm::UsageLog, 2);
    return true;
}

bool PlumaManager::isReaderReady() const { return word(card_shm::Ready) == 1; }
bool PlumaManager::needsFirmwareUpdate() const { return word(card_shm::Firmware) == 1; }
void PlumaManager::startFirmwareUpdate() { setWord(card_shm::Firmware, 2); }

std::uint32_t PlumaManager::firmwareUpdateStatus() const
{
    // Without the reader's block no update runs: "running" would keep a waiting page waiting.
    if (!reader_)
        return 0;
    const std::uint32_t w = word(card_shm::Firmware);
    return w == 4 ? 2 : w == 6 ? 3 : 1;
}

float PlumaManager::firmwareProgress() const
{
    if (!reader_)
        return 0.0f;
    float f;
    std::memcpy(&f, reader_ + card_shm::FirmwareProgress, sizeof f);
    return f;
}

std::uint32_t PlumaManager::cardType() const { return word(card_shm::CardType); }
std::uint32_t PlumaManager::accountId() const { return word(card_shm::AccountId); }
bool PlumaManager::hasAccount() const
{
    const std::uint32_t id = accountId();
    return id != 0 && id != card_shm::kNoAccount;
}
std::uint32_t PlumaManager::libraryStatus() const { return word(card_shm::CardWord3); }
std::uint32_t PlumaManager::errorNumber() const { return word(card_shm::ErrorNumber); }

bool PlumaManager::getAccessCode(std::uint8_t (&out)[16]) const
{
    if (!reader_)
        return false;
    std::memcpy(out, reader_ + card_shm::AccessCode, 16);
    return true;
}

bool PlumaManager::getCardId(std::uint8_t (&out)[16]) const
{
    if (!reader_)
        return false;
    std::memcpy(out, reader_ + card_shm::CardIdentity, 16);
    return true;
}

bool PlumaManager::storeCard()
{
    using namespace common_offset;
    if (!common_)
        return false;
    std::uint8_t* rec = common_->data();
    rec[CardStored] = 1;
    if (!reader_)
        return false;
    rec[CardType] = std::uint8_t(word(card_shm::CardType));
    le::put32(rec + AccountId, word(card_shm::AccountId));
    le::put32(rec + CardValue1, word(card_shm::CardWord1));
    le::put32(rec + CardValue2, word(card_shm::CardWord2));
    le::put16(rec + CardValue3, std::uint16_t(word(card_shm::CardWord3)));
    std::memcpy(rec + common_offset::AccessCode, reader_ + card_shm::AccessCode, 16);
    std::memcpy(rec + CardIdentity, reader_ + card_shm::CardIdentity, 16);
    return true;
}

bool PlumaManager::clearStoredCard()
{
    using namespace common_offset;
    if (!common_)
        return false;
    std::uint8_t* rec = common_->data();
    rec[CardStored] = 0;
    if (!reader_)
        return false;
    std::memset(rec + CardType, 0, CardStored - CardType);
    return true;
}

bool PlumaManager::isSameCard() const
{
    if (!common_ || !reader_)
        return false;
    const std::uint8_t* rec = common_->data();
    switch (rec[common_offset::CardType]) {
    case card_shm::kSectorCard: // a sector card is known by its access code
        return std::memcmp(rec + common_offset::AccessCode, reader_ + card_shm::AccessCode, 16) == 0;
    case card_shm::kFeliCa: // a FeliCa card by its identifiers
        return std::memcmp(rec + common_offset::CardIdentity, reader_ + card_shm::CardIdentity, 16) == 0;
    default:
        return false;
    }
}

} // namespace app
