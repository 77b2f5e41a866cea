// The reader state machine's table and actions over the reader block of the shared memory.
#include "PdPlumaReader.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "CardReaderShm.h"
#include "DirectReader.h"
#include "PlumaConsole.h"
#include "PlumaErrorCode.h"
#include "PlumaLib.h"
#include "PlumaLibHolder.h"
#include "PlumaServiceSettings.h"
#include "com/Debug.h"

using pluma::CardReaderShm;
using pluma::PlumaServiceSettings;

namespace pdPluma {

namespace {

const char kLine[] = "----------------------------------------";


void out(const std::string& text)
{
    std::fputs(text.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void err(const std::string& text)
{
    std::fputs(text.c_str(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

pluma::cPlumaLib* lib(int index) { return pluma::PlumaLibHolder::getInstance()->get(index); }

} // namespace

class ReaderTable {
public:
    static const CFSM<Reader>::Row* rows();
};

Reader::Reader(int idx, int p, CardReaderShm* b)
    : CFSM<Reader>(this, ReaderTable::rows(), WaitInit), index(idx), port(p), block(b)
{
    reader = pluma::DirectReader::getInstance(port, index);
    block->setReader32(CardReaderShm::Ready, 0);
    block->setReader32(CardReaderShm::ReadOption, 0);
}

void Reader::run()
{
    CFSM<Reader>::run();
    usageLogCheck();
}

void Reader::usageLogCheck()
{
    const std::uint32_t account = block->reader32(CardReaderShm::AccountId);
    const std::uint32_t request = block->reader32(CardReaderShm::UsageLog);
    // Account 0 is what the game writes with each request: no card holder plays on it.
    if (account == CardReaderShm::kNoAccount || account == 0 || (request != 1 && request != 2))
        return;
    const std::uint32_t none = 0xFFFFFFFFu;
    lib(index)->startSendPlumaLog({account, request == 1 ? 1u : 3u, none, none, 0, 0, 0}, nullptr);
    block->setReader32(CardReaderShm::UsageLog, 0);
}

void Reader::waitInitStep()
{
    if (wait > 0) {
        --wait;
    } else {
        registerIdentity = true;
        changeState(Init);
    }
    idleStep();
}

void Reader::initEntry() { lib(index)->startNFCUnitCheck(port); }

void Reader::initStep()
{
    pluma::cPlumaLib* l = lib(index);
    if (!l->poll(pluma::cPlumaLib::UnitCheck))
        return;
    const pluma::cPlumaLib::ResultRecord r = l->getResult();
    char line[160];
    if (r.error != 0) {
        std::snprintf(line, sizeof line, "R/W Unit %2d : Err No.%d\n", port, int(r.error));
        std::fputs(line, stdout);
        std::fflush(stdout);
        block->setReader32(CardReaderShm::Ready, 0);
        wait = PlumaServiceSettings::scaled(kRecheckSteps);
        changeState(WaitInit);
        return;
    }
    const std::string text = l->getFirmwareText();
    std::snprintf(line, sizeof line, "R/W Unit %2d [%d] : Firm %s\n", port, index, text.c_str());
    std::fputs(line, stdout);
    std::fflush(stdout);
    block->setReader32(CardReaderShm::Ready, 1);
    changeState(Idle);
    if (text != kFirmwareText)
        block->setReader32(CardReaderShm::FirmwareState, 1);
}

void Reader::idleEntry() { wait = 0; }

void Reader::idleStep()
{
    if (pluma::PlumaConsole::peek() == "1234"[index & 3]) {
        pluma::PlumaConsole::take();
        block->setReader32(CardReaderShm::RequestCount, block->reader32(CardReaderShm::RequestCount) + 1);
    }
    const std::uint32_t requests = block->reader32(CardReaderShm::RequestCount);
    if (block->reader32(CardReaderShm::Acknowledged) == requests) {
        if (block->reader32(CardReaderShm::FirmwareState) == 2) {
            block->setReader32(CardReaderShm::FirmwareState, 3);
            changeState(StartUpdate);
        }
        return;
    }
    readMode = block->reader32(CardReaderShm::TestRead) != 0 ? 0 : 1;
    out(readMode == 0 ? "Read mode : test" : "Read mode : normal");
    block->setReader32(CardReaderShm::Acknowledged, requests);
    block->setReader32(CardReaderShm::CancelRequest, 0);
    block->setReader32(CardReaderShm::TestRead, 0);
    registerIdentity = true;
    changeState(Read);
}

void Reader::readEntry()
{
    out("[pluma::DirectReader sample]");
    out(kLine);
    out("Pushing ESC key if you want to exit.");
    block->setReader32(CardReaderShm::ReadState, 1);
    block->setReader32(CardReaderShm::ErrorNumber, 0);
    reader->setMode(int(block->reader32(CardReaderShm::ReadOption)), kReadTimeoutSeconds);
    readStarted = reader->start(readMode, false);
    if (readStarted) {
        out(kLine);
        out("Putting Pluma device on NFC-reader for scanning.");
    } else {
        err("ERROR: Cannot start scanning.");
    }
}

void Reader::readStep()
{
    const int status = reader->poll();
    lastStatus = status;
    if (status != 1 && status != 2) {
        if (readStarted) {
            changeState(Result);
        } else {
            block->setReader32(CardReaderShm::ReadState, std::uint32_t(status));
            changeState(Idle);
            char line[64];
            std::snprintf(line, sizeof line, "READER ERROR No.%d\n", int(lib(index)->getResult().error));
            std::fputs(line, stdout);
            std::fflush(stdout);
        }
        return;
    }
    if (block->reader32(CardReaderShm::CancelRequest) != 0) {
        if (!reader->cancel())
            err("ERROR: Cannot cancel scanning.");
        lastStatus = 4;
        changeState(Result);
        return;
    }
    // A card whose FeliCa id or account is not registered: the service never registers cards.
    if (lastStatus == 2)
        reader->cancel();
}

void Reader::printError(int code)
{
    const char* text = pluma::PlumaErrorCode::text(code);
    err(kLine);
    err("ERROR(" + std::to_string(code) + "): " + (text ? text : ""));
    block->setReader32(CardReaderShm::ErrorNumber, std::uint32_t(code));
    mb::debugPrint("%s", text ? text : "");
}

void Reader::printResult(const void* object)
{
    const auto* result = static_cast<const pluma::Reader::Result*>(object);
    out(kLine);
    const bool feliCa = result->isFeliCa();
    out(std::string("Device type     : ") + (feliCa ? "FeliCa" : "Mifare"));
    block->setReader32(CardReaderShm::DeviceType, feliCa ? 2 : 1);
    if (feliCa) {
        out("FeliCa IDm      : xx,xx,xx,xx,xx,xx,xx,xx");
        out("FeliCa PMm      : xx,xx,xx,xx,xx,xx,xx,xx");
        block->writeBytes(CardReaderShm::kReaderBlock + CardReaderShm::FeliCaIds, result->getCardId().payload.data(), 16);
    }
    const pluma::PlumaAccessCode code = result->getAccessCode();
    // The code is the card's number in the card system, as secret as the account: only
    // whether it is valid is shown, in the layout of the digits.
    out(std::string("Access code     : ") + (code.isValid() ? "xxxx xxxx xxxx xxxx xxxx" : "Invalid"));
    block->writeBytes(CardReaderShm::kReaderBlock + CardReaderShm::AccessCode, code.bytes.data(), 10);
    const bool account = result->hasAccount();
    block->setReader32(CardReaderShm::ServerAnswer, account ? 1 : 0);
    out(std::string("Pluma DB connect : ") + (account ? "OK" : "NG"));
    block->setReader32(CardReaderShm::ResultReserved, 0);
    if (account) {
        out("Pluma account ID : xxxxxx");
        block->setReader32(CardReaderShm::AccountId, std::uint32_t(result->getAccountId()));
    } else {
        block->setReader32(CardReaderShm::AccountId, std::uint32_t(result->getAccountId()));
        const char* text = pluma::PlumaErrorCode::text(reader->getLastError());
        std::fputs((std::string("Error : ") + (text ? text : "")).c_str(), stdout);
        std::fflush(stdout);
    }
}

void Reader::resultStep()
{
    mb::RefPtr<pluma::Reader::Result> result;
    reader->getResult(result);
    // Every result writes the card's type and the server's answer, so that a read the service
    // ends itself (error 17) or a cancel never shows the previous card's fields.
    block->setReader32(CardReaderShm::DeviceType, result ? (result->isFeliCa() ? 2 : 1) : 0);
    block->setReader32(CardReaderShm::ServerAnswer, result && result->hasAccount() ? 1 : 0);
    if (result) {
        const pluma::PlumaAccessCode code = result->getAccessCode();
        block->writeBytes(CardReaderShm::kReaderBlock + CardReaderShm::AccessCode, code.bytes.data(), 10);
    } else {
        const std::uint8_t zero[16] = {};
        block->writeBytes(CardReaderShm::kReaderBlock + CardReaderShm::AccessCode, zero, 16);
    }
    const pluma::cPlumaLib::ResultRecord record = lib(index)->getResult();
    block->writeBytes(CardReaderShm::kReaderBlock + CardReaderShm::FeliCaIds, record.feliCa.data(), 16);
    block->setReader32(CardReaderShm::CardWord1, record.cardWord1);
    block->setReader32(CardReaderShm::CardWord2, record.cardWord2);
    block->setReader32(CardReaderShm::CardWord3, record.cardWord3);
    int code = 0;
    // A read that carries no account leaves "no account", never the 0 the game wrote with
    // its request: a usage log must not be sent for account 0 after a failed read.
    block->setReader32(CardReaderShm::AccountId, CardReaderShm::kNoAccount);
    if (lastStatus == 5) {
        code = reader->getLastError();
        printError(code);
        if (result)
            printResult(result.get());
    } else if (lastStatus == 3) {
        if (result)
            printResult(result.get());
    } else if (lastStatus == 4 && block->reader32(CardReaderShm::CancelRequest) == 0) {
        printError(17);
        lastStatus = 5;
    }
    result = nullptr;
    block->setReader32(CardReaderShm::CancelRequest, 0);
    block->setReader32(CardReaderShm::ReadState, std::uint32_t(lastStatus));
    if (code == 3 || code == 4 || code == 5) {
        unitFault();
    } else {
        block->setReader32(CardReaderShm::Ready, 1);
        changeState(Idle);
    }
}

void Reader::unitFault()
{
    block->setReader32(CardReaderShm::Ready, 0);
    wait = PlumaServiceSettings::scaled(kRecheckSteps);
    changeState(WaitInit);
}

void Reader::startUpdateEntry()
{
    wait = 0;
    block->setReaderFloat(CardReaderShm::FirmwareProgress, 0.0f);
}

void Reader::startUpdateStep()
{
    const int period = PlumaServiceSettings::scaled(kUpdateRetrySteps);
    if (wait % period == 0) {
        const int r = lib(index)->startNFCFirmUpdater(port, kFirmwareFile, false);
        if (r == 0) {
            changeState(ProcessUpdate);
        } else if ((r & 6) == 0 || wait > PlumaServiceSettings::scaled(kUpdateLimitSteps)) {
            block->setReader32(CardReaderShm::FirmwareState, 6);
            changeState(Idle);
        }
    }
    ++wait;
}

void Reader::processUpdateEntry()
{
    block->setReader32(CardReaderShm::FirmwareState, 3);
    wait = 0;
}

void Reader::processUpdateStep()
{
    pluma::cPlumaLib* l = lib(index);
    if (l->isFirmUpdateDone()) {
        block->setReader32(CardReaderShm::FirmwareState, l->getResult().error != 0 ? 6 : 4);
        changeState(Idle);
    }
    const float progress = l->getFirmUpdateProgress();
    block->setReaderFloat(CardReaderShm::FirmwareProgress, progress);
    std::printf("UPDATE %d %3.2f%%\r", index, double(progress));
    std::fflush(stdout);
}

const CFSM<Reader>::Row* ReaderTable::rows()
{
    static const CFSM<Reader>::Row rows[] = {
        {Reader::WaitInit, "READER_STAT_WAIT_INIT", nullptr, &Reader::waitInitStep, nullptr},
        {Reader::Init, "READER_STAT_INIT", &Reader::initEntry, &Reader::initStep, nullptr},
        {Reader::Idle, "READER_STAT_IDLE", &Reader::idleEntry, &Reader::idleStep, nullptr},
        {Reader::Read, "READER_STAT_READ", &Reader::readEntry, &Reader::readStep, nullptr},
        {Reader::Result, "READER_STAT_RESULT", nullptr, &Reader::resultStep, nullptr},
        {Reader::StartUpdate, "READER_STAT_START_UPDATE", &Reader::startUpdateEntry, &Reader::startUpdateStep, nullptr},
        {Reader::ProcessUpdate, "READER_STAT_PROCESS_UPDATE", &Reader::processUpdateEntry, &Reader::processUpdateStep, nullptr},
        {-1, nullptr, nullptr, nullptr, nullptr},
    };
    return rows;
}

} // namespace pdPluma
