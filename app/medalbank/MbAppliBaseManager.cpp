// The game's medal-bank manager over the front end, its records and the card reader.
#include "medalbank/MbAppliBaseManager.h"

#include "cabinet/BackupCommon.h"
#include "cabinet/BackupSettingVersion.h"
#include "cabinet/BackupUserAppli.h"
#include "cabinet/PlumaManager.h"
#include "cabinet/SystemContext.h"
#include "cabinet/TitleBackupBlocks.h"
#include "com/Endian.h"
#include "medalbank/Connection.h"
#include "medalbank/FrontEnd.h"
#include "medalbank/MbBufferBackupCallback.h"
#include "medalbank/MbCallbacks.h"
#include "medalbank/MbInterruptedTransfer.h"
#include "medalbank/Screens.h"

#include <arpa/inet.h>
#include <cstdio>

namespace app {

using mbAppliBase::FrontEnd;

namespace {

// Without a trace of its own the manager writes its lines to the program's log (standard error).
MbGameContext withTrace(MbGameContext context)
{
    if (!context.trace)
        context.trace = [](const char* line) { std::fprintf(stderr, "%s\n", line); };
    return context;
}

}  // namespace

MbAppliBaseManager::MbAppliBaseManager(const MbGameContext& context)
    : context_(withTrace(context)), window_(std::make_unique<MbWindow>(context_, terminalNumber()))
{
    backup = context.backup;
    cardReader = context.cardReader;
}

MbAppliBaseManager::~MbAppliBaseManager() = default;

uint32_t MbAppliBaseManager::terminalNumber() const
{
    const uint32_t id = context_.backup ? context_.backup->settingVersion()->getMedalBankId() : 0;
    return (id + 40500) * 100;
}

namespace {

// The address the system's name resolution found, in host byte order; false while there is none.
bool resolvedAddress(SystemContext* system, uint32_t& address)
{
    if (!system || system->getMedalBankDnsStatus() != 1)
        return false;
    in_addr a{};
    if (inet_pton(AF_INET, system->getMedalBankAddress(), &a) != 1)
        return false;
    address = ntohl(a.s_addr);
    return true;
}

}  // namespace

void MbAppliBaseManager::init()
{
    window_->resetIdleTimer();
    uint8_t* titleMeter = nullptr;
    if (context_.backup) {
        const uint32_t title = context_.backup->settingVersion()->getSelectedGame();
        if (BackupMemory* block = context_.backup->getBlock(5 + 5 * title))
            titleMeter = block->data();
    }
    // The records are rebuilt at every start from the title meters; what must survive a power
    // failure lives in the backup blocks (credit, meters, the pending record).
    std::fill(std::begin(records_), std::end(records_), 0);
    if (titleMeter) {
        using mbAppliBase::MedalBankInOut;
        mb::storeLe32(records_ + MedalBankInOut::InTotal, mb::loadLe32(titleMeter + meter_offset::MedalBankIn));
        mb::storeLe32(records_ + MedalBankInOut::OutTotal, mb::loadLe32(titleMeter + meter_offset::MedalBankOut));
        mb::storeLe32(records_ + MedalBankInOut::InCount, mb::loadLe32(titleMeter + meter_offset::MedalBankInTimes));
        mb::storeLe32(records_ + MedalBankInOut::OutCount,
                      mb::loadLe32(titleMeter + meter_offset::MedalBankOutTimes));
    }
    reportInterruptedTransfer(context_);
    uint32_t address = 0;  // none resolved: the front end takes 127.0.0.1
    resolvedAddress(context_.system, address);
    frontEnd_ = std::make_unique<FrontEnd>(terminalNumber(), 0, address);
    SystemContext* system = context_.system;
    frontEnd_->resolvedServerAddress = [system](uint32_t& a) { return resolvedAddress(system, a); };
    if (BackupUserAppli* backup = context_.backup) {
        frontEnd_->getConnection()->storedWriteBacks = [backup] { return backup->storedWriteBacks(); };
        frontEnd_->getConnection()->nextWriteBack = [backup] { return uint32_t(backup->nextWriteBack()); };
    }
    auto* records = new MbBufferBackupCallback(records_, nullptr, context_);
    records->setTitleMeter(titleMeter);
    mbAppliBase::setupFrontEnd(*frontEnd_, new MbPlumaCallback(5));
    frontEnd_->setInputCallback(new MbInputCallback);
    frontEnd_->setErrorCallback(new MbErrorCallback(frontEnd_.get()));
    frontEnd_->setBackup(records);
    frontEnd_->operationTimeoutEnabled = false;
}

void MbAppliBaseManager::term()
{
    if (frontEnd_)
        frontEnd_->close();
    if (context_.cardReader)
        context_.cardReader->requestStop();
    frontEnd_.reset();
}

void MbAppliBaseManager::update()
{
    window_->update(frontEnd_.get(), screenObjects_ ? screenObjects_() : MbScreenObjects{});
    state = window_->isBusy() ? 0 : 1;
}

void MbAppliBaseManager::startFrontEnd()
{
    serverCheckRequested_ = 1;
    startStatus = 1;
}

void MbAppliBaseManager::updateLink()
{
    if (!frontEnd_)
        return;
    window_->updateFrontEnd(frontEnd_.get(), overlayOpen_ && overlayOpen_());
    if (serverCheckRequested_ && serverCheckState_ == 0) {
        frontEnd_->sendServerStatusQuery(0, false);
        serverCheckState_ = 1;
        serverCheckResult_ = 1;
    } else if (serverCheckState_ == 1) {
        const uint32_t s = frontEnd_->pollServerStatus();
        if (s != 1) {
            serverCheckResult_ = s == 2 ? 2 : 3;
            serverCheckState_ = 0;
            serverCheckRequested_ = 0;
            startStatus = serverCheckResult_ == 2 ? 2 : 3;
        }
    }
    const bool enabled = context_.backup && context_.backup->settingVersion()->isMedalBankEnabled();
    const uint32_t network = context_.networkState ? context_.networkState() : 1;
    const bool networkUp = network == 1 || network == 2;
    if (enabled && networkUp && serverCheckResult_ != 1) {
        serverStatus_ = frontEnd_->checkServerStatus(0, false);
        if (serverStatus_ == 2)
            serverOk_ = 1;
        else if (serverStatus_ == 3 || serverStatus_ == 4)
            serverOk_ = 0;
    }
    const bool readerReady = context_.cardReader && context_.cardReader->isReaderReady();
    // While no backup frame can be made durable no transfer may start: the bank is not offered.
    const bool backupDurable = !context_.backup || context_.backup->isDurable();
    const uint8_t wasAvailable = available_;
    available_ = networkUp && readerReady && serverOk_ && backupDurable;
    if (available_ != wasAvailable) {
        char line[48];
        std::snprintf(line, sizeof line, "medalbank: available %d", available_);
        context_.trace(line);
    }
    window_->setAvailable(available_ != 0);
    unavailableReason_ = !networkUp ? 2 : !readerReady ? 3 : !serverOk_ ? 4 : 0;
    linkConnected = serverOk_;
}

}  // namespace app
