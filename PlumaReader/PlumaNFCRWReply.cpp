// Unit driver: the reply handlers, run on the port worker's thread.
#include "PlumaNFCRW.h"

#include <chrono>
#include <cstring>
#include <thread>

#include "PlumaClock.h"
#include "PlumaDebugLog.h"

namespace pluma {

namespace {

std::string text(const std::uint8_t* data, std::size_t length)
{
    std::size_t n = 0;
    while (n < length && n < 63 && data[n] != 0)
        ++n;
    return std::string(reinterpret_cast<const char*>(data), n);
}

} // namespace

void cPlumaNFCRW::onPortReopen()
{
    std::lock_guard<std::mutex> lock(mutex);
    isInitialised = false;
    plumaLog("NFC INITIALIZE SET:%d!!\n", 0);
}

bool cPlumaNFCRW::onReply(std::uint8_t command, std::uint8_t status, const std::uint8_t* data, std::size_t length)
{
    bool pace = false; // firmware records: give the device time to write each one
    {
        std::lock_guard<std::mutex> lock(mutex);
        auto timewait = [this](int n) {
            plumaLog("TIMEWAIT P%d %ld\n", n, long(clockReading() - lastCommandTime));
        };
        switch (command) {
        case 0x30:
            unitFirmware = text(data, length);
            if (init == 6)
                init = 7;
            if (fwStep == 4)
                fwStep = 5;
            break;
        case 0x32:
            unitHardware = text(data, length);
            if (init == 8)
                init = 9;
            if (fwStep == 6)
                fwStep = 7;
            break;
        case 0x40:
            plumaLog("RW: Start Polling %d\n", status);
            phase = 1;
            timewait(1);
            break;
        case 0x41:
            plumaLog("RW: Stop Polling %d\n", status);
            if (status == 0) {
                phase = 25;
            } else {
                plumaLog("RW: Error Occured! Retry Stop Polling\n");
                phase = 23;
            }
            timewait(2);
            break;
        case 0x42:
            onDetect(status, data, length);
            timewait(3);
            break;
        case 0x43:
            plumaLog("Card Select :%02x\n", status);
            phase = status == 0 ? (keyBFail ? 14 : 7) : 21;
            break;
        case 0x44:
            plumaLog("Card Halt:%02x\n", status);
            phase = 13;
            break;
        case 0x50:
            plumaLog("Card Set Auth KeyA Result :%02x\n", status);
            if (init == 16)
                init = 17;
            break;
        case 0x51:
            plumaLog("Card Auth KeyA Result :%02x\n", status);
            if (status == 0) {
                kindOfKey = 2;
                phase = 16;
            } else {
                phase = 21;
            }
            break;
        case 0x52:
            plumaLog("Card Read Result :%02x\n", status);
            if (status == 0)
                onBlock(data, length);
            else
                phase = 21;
            break;
        case 0x54:
            plumaLog("Card Set Auth KeyB Result :%02x\n", status);
            if (init == 14)
                init = 15;
            break;
        case 0x55:
            plumaLog("Card Auth KeyB Result :%02x\n", status);
            if (status == 0) {
                phase = 9;
                kindOfKey = 1;
            } else {
                keyBFail = true;
                phase = 2;
            }
            break;
        case 0x60:
            if (fwStep == 8) {
                plumaLog("Change To UpdaterMode\n");
                nextRecord = 0;
                fwStep = 9;
            }
            break;
        case 0x61:
            if (fwStep != 10)
                break;
            if (status == 0) {
                ++nextRecord;
                fwStep = nextRecord >= records.size() ? 11 : 9;
                pace = true;
            } else {
                // A record the unit refuses leaves it without a whole image: the update failed.
                plumaLog("FIRMWARE RECORD REFUSED %d/%d STATUS:%d\n", int(nextRecord), int(records.size()), status);
                fwStep = 13;
            }
            break;
        case 0x62:
            if (status == 0) {
                isInitialised = false;
                plumaLog("NFC INITIALIZE SET:%d!!\n", 0);
                if (init == 4)
                    init = 5;
                if (fwStep == 2)
                    fwStep = 3;
                plumaLog("Change To Normal Mode\n");
            }
            break;
        case 0x70:
            break;
        case 0x71:
            onFeliCa(status, data, length);
            break;
        case 0xF0:
            onLedInformation(data, length);
            if (init == 12)
                init = 13;
            if (ledStep == 4)
                ledStep = 5;
            break;
        case 0xF2:
            break;
        case 0xF3:
            if (ledStep != 8 || nextRecord >= records.size())
                break;
            if (status == 0) {
                ++nextRecord;
                plumaLog("Send Firm Hex Data: %d / %d\n", int(nextRecord), int(records.size()));
                ledStep = nextRecord >= records.size() ? 8 : 7;
                pace = true;
            } else {
                plumaLog("LED FIRMWARE RECORD REFUSED %d/%d STATUS:%d\n", int(nextRecord), int(records.size()),
                         status);
                ledStep = 11;
            }
            break;
        case 0xF4:
            if (ledStep == 6) {
                plumaLog("Change to Boot Mode!!!\n");
                nextRecord = 0;
                ledStep = 7;
            }
            break;
        case 0xF5:
            if (init == 10)
                init = 11;
            if (ledStep == 2)
                ledStep = 3;
            break;
        default:
            return false;
        }
    }
    if (pace)
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    return true;
}

void cPlumaNFCRW::onLedInformation(const std::uint8_t* data, std::size_t length)
{
    std::size_t end = 0;
    while (end < length && end < 63 && data[end] != 0xFF)
        ++end;
    if (end < length && end < 63 && data[end] == 0xFF) {
        ledInfo.assign(reinterpret_cast<const char*>(data), end);
        ledBoardVersion = end + 1 < length ? data[end + 1] : 0;
        ledBoard = true;
    }
    plumaLog("BOARD INFO LED TF:%d U:%d P:%d\n", ledBoard ? 1 : 0, unitNumber, portNumber);
}

void cPlumaNFCRW::onDetect(std::uint8_t status, const std::uint8_t* data, std::size_t length)
{
    feliCaStep = 0;
    bool sector = false, feliCa = false, retry = false;
    if (status == 0 && length >= 1) {
        const std::size_t n = data[0];
        cardCount = std::uint32_t(n);
        std::size_t pos = 1;
        for (std::size_t i = 0; i < n && pos + 2 <= length; ++i) {
            const std::uint8_t type = data[pos];
            const std::size_t idLength = data[pos + 1];
            const std::uint8_t* id = data + pos + 2;
            const std::size_t available = pos + 2 + idLength <= length ? idLength : 0;
            CardSlot* s = i < slots.size() ? &slots[i] : nullptr;
            if (type == 0x20 && s != nullptr && available >= 16) {
                s->kind = SlotFeliCa;
                s->accessCodeValid = true;
                s->idLength = std::uint32_t(idLength);
                std::memcpy(s->idm.data(), id, 8);
                std::memcpy(s->pmm.data(), id + 8, 8);
                feliCa = true;
            } else if (type == 0x10 && s != nullptr && available >= 4) {
                s->kind = SlotSector;
                s->accessCodeValid = false;
                s->idLength = std::uint32_t(idLength);
                std::memcpy(s->cardId.data(), id, 4);
                sector = true;
            } else if (detectRetries < 3) {
                plumaLog("DETECT_RETRY COUNT:%d\n", detectRetries);
                ++detectRetries;
                retry = true;
            } else {
                plumaLog("DETECT_RETRY TIMEOUT\n");
                if (s != nullptr)
                    s->kind = SlotNone;
            }
            pos += 2 + idLength;
        }
        if (cardCount > slots.size())
            cardCount = std::uint32_t(slots.size());
    }
    cardIndex = 0;
    if (retry) {
        restart = true;
        phase = 23;
        return;
    }
    if (status == 0 && sector) {
        // Sector cards are read first; FeliCa cards of the same detection are not read.
        while (std::uint32_t(cardIndex) < cardCount && slots[std::size_t(cardIndex)].kind != SlotSector)
            ++cardIndex;
        phase = 5;
    } else if (status == 0 && feliCa) {
        feliCaRetries = 0;
        feliCaStep = 1;
        phase = 23;
    } else {
        // Nothing in the field: poll again while the read lasts. Cards of an unknown
        // kind that outlived their retries end the read.
        const bool empty = status != 0 || cardCount == 0;
        if (empty && (!timedRead || !deadlinePassedNow(stepDeadline)))
            restart = true;
        phase = 23;
    }
}

void cPlumaNFCRW::onBlock(const std::uint8_t* data, std::size_t length)
{
    if (length < 16) {
        phase = 21;
        return;
    }
    CardSlot& s = slots[std::size_t(cardIndex)];
    if (kindOfKey == 1) {
        if (phase == 10) {
            std::memcpy(s.titleWord.data(), data, 4);
            s.issuer = data[15];
            phase = 11;
        } else {
            std::memcpy(s.accessCode.data(), data + 6, 10);
            s.accessCodeValid = true;
            phase = 13;
            if (data[6] == 0 && data[7] == 0 && data[8] == 0 && data[9] == 0 && data[10] == 0)
                phase = 11; // not written yet: read block 2 again
        }
        return;
    }
    if (!decodeAccessBlock(data))
        phase = 21;
}

bool cPlumaNFCRW::decodeAccessBlock(const std::uint8_t block[16])
{
    char digits[20];
    int issuer = 0;
    if (!cipher.decryptAccessBlock(block, digits, issuer))
        return false;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return false;
    }
    CardSlot& s = slots[std::size_t(cardIndex)];
    for (int i = 0; i < 10; ++i)
        s.accessCode[std::size_t(i)] = std::uint8_t((digits[2 * i] - '0') << 4 | (digits[2 * i + 1] - '0'));
    s.issuer = std::uint32_t(issuer);
    s.accessCodeValid = true;
    phase = 13;
    return true;
}

void cPlumaNFCRW::feliCaFail(std::uint32_t error)
{
    feliCaErr = error;
    feliCaStep = 0;
    phase = 25;
}

void cPlumaNFCRW::feliCaRetryOrFail(std::uint32_t error)
{
    if (feliCaRetries < 5) {
        ++feliCaRetries;
        --phase;
        plumaLog("FELICA RETRY!!!!!:%d POINT:%d\n", feliCaRetries, phase);
        return;
    }
    feliCaFail(error);
}

bool cPlumaNFCRW::parseRead(const std::uint8_t* p, std::size_t length, std::size_t minBlocks)
{
    // LEN, 07, IDm, status flag 1, status flag 2, block count, 16 bytes a block.
    if (length < 13 || p[10] != 0 || p[11] != 0 || p[12] < minBlocks || length < 13 + std::size_t(p[12]) * 16)
        return false;
    readBlocks.assign(p + 13, p + 13 + std::size_t(p[12]) * 16);
    return true;
}

void cPlumaNFCRW::onFeliCa(std::uint8_t status, const std::uint8_t* p, std::size_t length)
{
    if (phase < 27 || phase > 41 || phase % 2 == 0)
        return; // no FeliCa exchange waits
    if (status == 3) {
        plumaLog("R/W FIRM VERSION ERROR!!!!!(FELICA)\n");
        feliCaErr = 1;
        feliCaCard = FeliCaMobile;
        feliCaStep = 0;
        phase = 25;
        return;
    }
    if (status != 0) {
        if (feliCaRetries < 5) {
            feliCaRetryOrFail(0);
            return;
        }
        plumaLog(status == 1 ? "CARD ERROR!!!!!(FELICA)\n" : "ETC ERROR!!!!!(FELICA)\n");
        feliCaFail(status == 1 ? 2 : 13);
        return;
    }
    static constexpr std::uint8_t kResponse[] = {0x01, 0x07, 0x09, 0x07, 0x07, 0x0D, 0x07, 0xA5};
    const std::uint8_t expected = kResponse[(phase - 27) / 2];
    const bool ok = length >= 10 && p[1] == expected;
    switch (phase) {
    case 27:
        if (!ok) {
            feliCaRetryOrFail(13);
        } else if (length >= 20 && p[18] == 0x88 && p[19] == 0xB4) {
            phase = 28;
        } else {
            phase = 36;
        }
        break;
    case 29:
        if (!ok) {
            feliCaRetryOrFail(3);
        } else if (!parseRead(p, length, 1)) {
            feliCaFail(3);
        } else {
            feliCaCard = FeliCaLite;
            std::memcpy(idBlock.data(), readBlocks.data(), 16);
            if (idBlock[8] == 0x00 && idBlock[9] == 0x2A)
                phase = 30;
            else
                feliCaFail(4);
        }
        break;
    case 31:
        if (!ok)
            feliCaRetryOrFail(5);
        else if (length < 12 || p[10] != 0 || p[11] != 0)
            feliCaFail(5);
        else
            phase = 32;
        break;
    case 33:
        if (!ok)
            feliCaRetryOrFail(6);
        else if (!parseRead(p, length, 2))
            feliCaFail(6);
        else if (!cipher.verifyLiteMac(idBlock.data(), challenge.data(), readBlocks.data()))
            feliCaFail(7);
        else
            phase = 34;
        break;
    case 35:
    case 39: {
        const std::uint32_t readError = phase == 35 ? 8 : 11;
        if (!ok) {
            feliCaRetryOrFail(readError);
        } else if (!parseRead(p, length, 1)) {
            feliCaFail(readError);
        } else {
            const int saved = cardIndex;
            cardIndex = 0; // the FeliCa card is the first slot
            const bool decoded = decodeAccessBlock(readBlocks.data());
            cardIndex = saved;
            if (decoded)
                phase = 25;
            else
                feliCaFail(readError + 1);
        }
        break;
    }
    case 37:
        if (!ok) {
            feliCaRetryOrFail(10);
        } else if (length < 11 || p[10] > 50) {
            feliCaFail(10);
        } else {
            bool listed = false;
            for (std::size_t i = 0; i < p[10] && 11 + 2 * i + 1 < length; ++i)
                listed = listed || (p[11 + 2 * i] == 0x8C && p[12 + 2 * i] == 0xA2);
            if (listed) {
                feliCaCard = FeliCaStandard;
                phase = 38;
            } else {
                phase = 40;
            }
        }
        break;
    case 41:
        feliCaCard = ok && length >= 11 && p[10] == 0 ? FeliCaMobile : FeliCaOther;
        phase = 25;
        break;
    default:
        break;
    }
}

} // namespace pluma
