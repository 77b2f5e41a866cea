// Unit driver: request building, the initialisation sequence and the card-read phases.
#include "PlumaNFCRW.h"

#include <chrono>
#include <cstring>
#include <thread>

#include <sys/random.h>

#include "NFCBuf.h"
#include "PlumaClock.h"
#include "PlumaDebugLog.h"
#include "PlumaPortHolder.h"
#include "ReaderFrame.h"

namespace pluma {

cPlumaNFCRW::cPlumaNFCRW(std::uint8_t unit, const PlumaKeySet& k) : unitNumber(unit), keys(k), cipher(k) {}

cPlumaNFCRW::~cPlumaNFCRW()
{
    // The port worker may still hold this driver as the requester of queued entries.
    if (queue != nullptr)
        queue->forget(this);
}

bool cPlumaNFCRW::bindPort(int port)
{
    PlumaPortHolder* holder = PlumaPortHolder::getInstance();
    cNFCBuf* found = holder->comport() ? holder->findBuffer(port) : nullptr;
    cNFCBuf* previous = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex);
        isEnabled = true;
        cancel = false;
        init = 0;
        fwStep = 0;
        ledStep = 0;
        detectRetries = 0;
        if (found == nullptr)
            return false;
        if (queue != found)
            previous = queue;
        queue = found;
        portNumber = port;
    }
    // Outside the driver mutex: forget waits for a reply handler, which takes it.
    if (previous != nullptr)
        previous->forget(this);
    return true;
}

int cPlumaNFCRW::buildAndQueue(std::uint8_t command, std::size_t length, const std::uint8_t* data)
{
    std::lock_guard<std::mutex> lock(mutex);
    return send(command, length, data);
}

int cPlumaNFCRW::send(std::uint8_t command, std::size_t length, const std::uint8_t* data)
{
    PlumaPortHolder::getInstance()->noteCommandIssued();
    if (!isEnabled || queue == nullptr)
        return -1;
    const bool led = command == 0x80 || command == 0x81;
    // While the card library holds the LED, only "all off" gets through.
    if (command == 0x81 && length >= 4 && (data[1] | data[2] | data[3]) != 0 && queue->ledHold())
        return 0;
    std::vector<std::uint8_t> frame = ReaderFrame::buildRequest(unitNumber, queue->nextSequence(), command, data, length);
    if (frame.empty())
        return -1;
    if (!queue->push(frame.data(), frame.size(), command, unitNumber, led ? nullptr : this)) {
        plumaLog(led ? "SEND LED COMMAND FAULT!\n" : "SEND COMMAND FAULT!\n");
        const std::uint32_t now = clockReading();
        queue->setPortDeadline(now > 1 ? now - 1 : 1); // the pending exchange times out at once
        return led ? -4 : -5;
    }
    lastCommandTime = clockReading();
    if (!led)
        queue->setPortDeadline(deadlineAfter(kReplyTimeoutMs));
    return 0;
}

int cPlumaNFCRW::sendLed(std::uint8_t command, const std::uint8_t* data, std::size_t length)
{
    std::uint8_t bytes[64];
    bytes[0] = unitNumber; // the selector: the LED board of this unit
    if (length > sizeof bytes - 1)
        return -1;
    if (length)
        std::memcpy(bytes + 1, data, length);
    return send(command, length + 1, bytes);
}

void cPlumaNFCRW::clearHeadRequester()
{
    if (queue != nullptr)
        queue->clearRequester(nullptr);
}

void cPlumaNFCRW::requestCancel(bool on)
{
    std::lock_guard<std::mutex> lock(mutex);
    cancel = on;
}

void cPlumaNFCRW::setPollingParameter(std::uint8_t value)
{
    std::lock_guard<std::mutex> lock(mutex);
    pollingParameter = value;
}

void cPlumaNFCRW::setTimedRead(bool on, std::uint32_t spanMs)
{
    std::lock_guard<std::mutex> lock(mutex);
    timedRead = on;
    if (on)
        stepDeadline = deadlineAfter(spanMs);
}

void cPlumaNFCRW::clearKeyBFailed()
{
    std::lock_guard<std::mutex> lock(mutex);
    keyBFail = false;
    kindOfKey = 0;
}

int cPlumaNFCRW::initFail(const char* line)
{
    plumaLog("%s", line);
    clearHeadRequester();
    isEnabled = false;
    init = 0;
    return 2;
}

int cPlumaNFCRW::initStep()
{
    std::lock_guard<std::mutex> lock(mutex);
    if (cancel && (init == 3 || init == 5 || init == 7 || init == 9 || init == 11 || init == 13 || init == 15))
        init = 17;
    const bool late = deadlinePassedNow(stepDeadline);
    switch (init) {
    case 0:
        stepDeadline = deadlineAfter(kStepTimeoutMs);
        init = 3;
        break;
    case 3:
        init = 4;
        stepDeadline = deadlineAfter(kStepTimeoutMs);
        plumaLog("reqToNormalMode\n");
        send(0x62, 0, nullptr);
        break;
    case 5:
        if (isInitialised) {
            init = 17;
            break;
        }
        stepDeadline = deadlineAfter(kStepTimeoutMs);
        init = 6;
        send(0x30, 0, nullptr);
        break;
    case 7:
        if (unitFirmware.empty())
            return initFail("NFC R/W FIRMWARE VERSION EMPTY\n");
        stepDeadline = deadlineAfter(kStepTimeoutMs);
        init = 8;
        send(0x32, 0, nullptr);
        break;
    case 9:
        stepDeadline = deadlineAfter(1000);
        init = 10;
        sendLed(0xF5);
        break;
    case 10:
        if (late) {
            plumaLog("INSTANCE CLEAR10 %lld %lld\n", (long long)reading64(stepDeadline, clockReading()),
                     (long long)stepDeadline);
            clearHeadRequester();
            plumaLog("EXT Board NotFound U:%d!!\n", unitNumber);
            ledBoard = false;
            init = 13;
        }
        break;
    case 11:
        stepDeadline = deadlineAfter(kReplyTimeoutMs);
        init = 12;
        sendLed(0xF0);
        break;
    case 13:
        stepDeadline = deadlineAfter(kStepTimeoutMs);
        init = 14;
        send(0x54, 6, keys.sectorKeyB.data());
        break;
    case 15:
        stepDeadline = deadlineAfter(kStepTimeoutMs);
        init = 16;
        send(0x50, 6, keys.sectorKeyA.data());
        break;
    case 17:
        isInitialised = true;
        init = 0;
        return cancel ? 3 : 1;
    case 2: case 4: case 6: case 8: case 12: case 14: case 16: {
        static constexpr const char* kLines[] = {"INSTANCE CLEAR6\n",  "INSTANCE CLEAR7\n",  "INSTANCE CLEAR8\n",
                                                 "INSTANCE CLEAR9\n",  "INSTANCE CLEAR10\n", "INSTANCE CLEAR11\n",
                                                 "INSTANCE CLEAR12\n", "INSTANCE CLEAR13\n"};
        if (late)
            return initFail(kLines[init / 2 - 1]);
        break;
    }
    default:
        break; // 1: a step no sequence leads to
    }
    return 0;
}

void cPlumaNFCRW::startPolling()
{
    std::lock_guard<std::mutex> lock(mutex);
    startPollingLocked();
}

void cPlumaNFCRW::startPollingLocked()
{
    cardCount = 0;
    pollingStart = deadlineAfter(0);
    const std::uint32_t now = clockReading();
    slots = {};
    phase = 0;
    if (queue != nullptr)
        queue->setPortDeadline(deadlineAfter(kReplyTimeoutMs));
    send(0x40, 1, &pollingParameter);
    plumaLog("POLLING1LOOP:%ld\n", long(now - lastPollingStart));
    lastPollingStart = now;
}

int cPlumaNFCRW::cardStep()
{
    std::lock_guard<std::mutex> lock(mutex);
    if (cancel) {
        const bool select = phase == 5 || phase == 7 || phase == 14;
        const bool idle = phase == 1 || phase == 2 || phase == 9 || phase == 11 || phase == 13 || phase == 16 ||
                          phase == 20 || phase == 21 || (phase >= 26 && phase <= 44 && phase % 2 == 0) ||
                          (phase == 25 && restart);
        if (select) {
            phase = 23;
        } else if (idle) {
            phase = 25;
            feliCaStep = 0;
            restart = false;
        } else if (phase != 25) {
            plumaLog("NFC CANCEL REQ:%d UNIT:%d %d\n", phase, unitNumber, portNumber);
        }
    }
    auto sendUid = [this](std::uint8_t command, int nextPhase, int block) {
        std::uint8_t data[5];
        std::memcpy(data, slots[std::size_t(cardIndex)].cardId.data(), 4);
        data[4] = std::uint8_t(block);
        phase = nextPhase;
        send(command, block < 0 ? 4 : 5, data);
    };
    switch (phase) {
    case 1:
        if (clockReading() - std::uint32_t(pollingStart) > 300)
            phase = 2;
        break;
    case 2:
        plumaLog("card detect\n");
        phase = 3;
        send(0x42, 0, nullptr);
        break;
    case 5: sendUid(0x43, 6, -1); break;
    case 7: sendUid(0x55, 8, 3); break;
    case 9: sendUid(0x52, 10, 1); break;
    case 11: sendUid(0x52, 12, 2); break;
    case 13:
        ++cardIndex;
        if (std::uint32_t(cardIndex) >= cardCount) {
            phase = 23;
        } else {
            phase = 5;
            if (queue != nullptr)
                queue->setPortDeadline(deadlineAfter(kReplyTimeoutMs));
        }
        break;
    case 14: sendUid(0x51, 15, 3); break;
    case 16: sendUid(0x52, 17, 1); break;
    case 20:
        if (deadlinePassedNow(restartAt))
            startPollingLocked();
        break;
    case 21: sendUid(0x44, 22, -1); break;
    case 23:
        phase = 24;
        send(0x41, 0, nullptr);
        break;
    case 25:
        if (feliCaStep == 1) {
            phase = 26;
        } else if (restart) {
            restart = false;
            phase = 20;
            restartAt = deadlineAfter(100);
        } else {
            detectRetries = 0;
            return cancel ? 3 : 1;
        }
        break;
    default:
        if (phase >= 26 && phase <= 40 && phase % 2 == 0)
            feliCaPhaseWork();
        break;
    }
    if (phase >= 0 && phase <= 46 && queue != nullptr && queue->portDeadlineExpired()) {
        plumaLog("NNNNNNNNNN2 SEQ:%d PORT:%d UNIT:%d\n", phase, portNumber, unitNumber);
        plumaLog("INSTANCE CLEAR14\n");
        clearHeadRequester();
        isEnabled = false;
        return 2;
    }
    return 0;
}

void cPlumaNFCRW::sendFeliCa(std::uint8_t code, const std::vector<std::uint8_t>& params)
{
    const CardSlot& card = slots[0];
    std::vector<std::uint8_t> data(card.idm.begin(), card.idm.end());
    data.push_back(std::uint8_t(10 + params.size())); // LEN counts itself
    data.push_back(code);
    data.insert(data.end(), card.idm.begin(), card.idm.end());
    data.insert(data.end(), params.begin(), params.end());
    ++phase;
    send(0x71, data.size(), data.data());
}

void cPlumaNFCRW::feliCaPhaseWork()
{
    // Service codes go out little-endian; block-list elements are 0x80 and the block number.
    switch (phase) {
    case 26:
        plumaLog("FELICA LITE CHECK!!\n");
        feliCaCard = 0;
        feliCaErr = 0;
        sendFeliCa(0x00, {0xFF, 0xFF, 0x01, 0x0F});
        break;
    case 28:
        plumaLog("FELICA LITE DFC CHECK!!\n");
        feliCaStep = 2;
        sendFeliCa(0x06, {0x01, 0x0B, 0x00, 0x01, 0x80, 0x82});
        break;
    case 30: {
        plumaLog("FELICA LITE RANDAM WRITE!!\n");
        feliCaStep = 3;
        // The challenge must not be guessable: it proves the MAC is fresh.
        std::size_t got = 0;
        while (got < challenge.size()) {
            ssize_t n = getrandom(challenge.data() + got, challenge.size() - got, 0);
            if (n > 0)
                got += std::size_t(n);
        }
        std::vector<std::uint8_t> p = {0x01, 0x09, 0x00, 0x01, 0x80, 0x80};
        p.insert(p.end(), challenge.begin(), challenge.end());
        sendFeliCa(0x08, p);
        break;
    }
    case 32:
        plumaLog("FELICA LITE MAC READ!!\n");
        feliCaStep = 4;
        sendFeliCa(0x06, {0x01, 0x0B, 0x00, 0x02, 0x80, 0x82, 0x80, 0x81});
        break;
    case 34:
        plumaLog("FELICA LITE READ!!\n");
        feliCaStep = 5;
        sendFeliCa(0x06, {0x01, 0x0B, 0x00, 0x01, 0x80, 0x0D});
        break;
    case 36:
        plumaLog("FELICA STD CHECK!!\n");
        feliCaStep = 6;
        sendFeliCa(0x0C, {});
        break;
    case 38:
        plumaLog("FELICA STD READ!!\n");
        feliCaStep = 7;
        sendFeliCa(0x06, {0x01, 0x0B, 0x00, 0x01, 0x80, 0x00});
        break;
    case 40:
        plumaLog("FELICA MBL CHECK!!\n");
        feliCaStep = 8;
        sendFeliCa(0xA4, {0x00});
        break;
    default:
        break;
    }
}

bool cPlumaNFCRW::deactivate(bool ledOff)
{
    cNFCBuf* q = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (ledOff && ledBoard) {
            const std::uint8_t off[3] = {0, 0, 0};
            sendLed(0x81, off, 3);
        }
        q = queue;
    }
    while (q != nullptr && q->length() != 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

int cPlumaNFCRW::closeUnit()
{
    std::lock_guard<std::mutex> lock(mutex);
    isEnabled = false;
    return 0;
}

int cPlumaNFCRW::initStepValue() { std::lock_guard<std::mutex> l(mutex); return init; }
int cPlumaNFCRW::cardPhase() { std::lock_guard<std::mutex> l(mutex); return phase; }
int cPlumaNFCRW::currentCard() { std::lock_guard<std::mutex> l(mutex); return cardIndex; }
int cPlumaNFCRW::firmwareStepValue() { std::lock_guard<std::mutex> l(mutex); return fwStep; }
int cPlumaNFCRW::ledFirmwareStepValue() { std::lock_guard<std::mutex> l(mutex); return ledStep; }
bool cPlumaNFCRW::keyBFailed() { std::lock_guard<std::mutex> l(mutex); return keyBFail; }
std::uint8_t cPlumaNFCRW::keyKind() { std::lock_guard<std::mutex> l(mutex); return kindOfKey; }
bool cPlumaNFCRW::initialised() { std::lock_guard<std::mutex> l(mutex); return isInitialised; }
bool cPlumaNFCRW::enabled() { std::lock_guard<std::mutex> l(mutex); return isEnabled; }
std::size_t cPlumaNFCRW::recordCount() { std::lock_guard<std::mutex> l(mutex); return records.size(); }
std::size_t cPlumaNFCRW::recordIndex() { std::lock_guard<std::mutex> l(mutex); return nextRecord; }
std::uint32_t cPlumaNFCRW::detectedCards() { std::lock_guard<std::mutex> l(mutex); return cardCount; }
std::uint32_t cPlumaNFCRW::feliCaKind() { std::lock_guard<std::mutex> l(mutex); return feliCaCard; }
std::uint32_t cPlumaNFCRW::feliCaError() { std::lock_guard<std::mutex> l(mutex); return feliCaErr; }
std::string cPlumaNFCRW::unitFirmwareVersion() { std::lock_guard<std::mutex> l(mutex); return unitFirmware; }
std::string cPlumaNFCRW::unitHardwareVersion() { std::lock_guard<std::mutex> l(mutex); return unitHardware; }
std::string cPlumaNFCRW::fileFirmwareVersion() { std::lock_guard<std::mutex> l(mutex); return fileFirmware; }
std::string cPlumaNFCRW::fileHardwareVersion() { std::lock_guard<std::mutex> l(mutex); return fileHardware; }
bool cPlumaNFCRW::ledPresent() { std::lock_guard<std::mutex> l(mutex); return ledBoard; }
std::uint8_t cPlumaNFCRW::ledVersion() { std::lock_guard<std::mutex> l(mutex); return ledBoardVersion; }
std::uint8_t cPlumaNFCRW::ledFileVersion() { std::lock_guard<std::mutex> l(mutex); return ledFile; }
std::string cPlumaNFCRW::ledInformation() { std::lock_guard<std::mutex> l(mutex); return ledInfo; }

cPlumaNFCRW::CardSlot cPlumaNFCRW::slot(int index)
{
    std::lock_guard<std::mutex> l(mutex);
    return slots[std::size_t(index & 1)];
}

} // namespace pluma
