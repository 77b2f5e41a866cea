// The coin routine's cabinet calls, each forwarded to the part that owns it.
#include "LiveCabinetPort.h"

#include "cabinet/CoinExchangeManager.h"
#include "cabinet/DeviceRegistry.h"
#include "cabinet/GameSettingManager.h"
#include "cabinet/HelpManager.h"
#include "cabinet/IOBoardManager.h"
#include "cabinet/MedalBankManager.h"
#include "cabinet/PanelManager.h"
#include "cabinet/PlumaManager.h"
#include "cabinet/SystemContext.h"
#include "framework/GameModeManager.h"
#include "framework/GameObjectManager.h"
#include "framework/Screen.h"
#include "framework/screen/ObjectButtomFrame.h"
#include "framework/screen/ObjectErrorMessage.h"
#include "framework/screen/ObjectGameFrame.h"
#include "framework/screen/ObjectInitMessage.h"
#include "framework/screen/ObjectServiceMenu.h"
#include "media/GameSound.h"

namespace app {

namespace {
// Lets the coin routine run with parts of the cabinet absent: a call that needs a part tests its
// pointer first, and a missing part gives a fixed answer or turns the call into nothing. Hardware
// calls go through board() and panel(), service calls through the pointers in p_, and screen and
// mode calls through objectManager() and modeManager(). Those lookups are made afresh in each call
// and not kept, so a call acts on the object that is there at that moment. The port itself holds
// no state beyond p_.
IOBoardManager* board(const LiveCabinetParts& p) { return p.devices ? p.devices->getIOBoard() : nullptr; }
PanelManager* panel(const LiveCabinetParts& p) { return p.devices ? p.devices->getPanel() : nullptr; }
// The current screen's object of that name and class, or null.
template <class T> T* screenObject(const char* name)
{
    // Both ways to fail end in null: no object manager, or an object of that name whose class is
    // not T. dynamic_cast also passes a null from find() through, so callers need one test only.
    GameObjectManager* objects = objectManager();
    return objects ? dynamic_cast<T*>(objects->find(name)) : nullptr;
}
} // namespace

// Without a board the count is 0, which the caller cannot tell from a board that has nothing to
// report.
std::uint32_t LiveCabinetPort::takeMedalInCount() { return board(p_) ? board(p_)->takeMedalInCount() : 0; }
std::uint32_t LiveCabinetPort::takeCoinInCount(std::uint32_t most)
{
    // The board takes a 16-bit limit, so the value is capped before it is narrowed. A most of
    // 70000 becomes 65535; the cast alone would keep the low 16 bits and ask for 4464, and 65536
    // would ask for 0.
    return board(p_) ? board(p_)->takeCoinInCount(std::uint16_t(std::min<std::uint32_t>(most, 0xFFFF))) : 0;
}
std::uint32_t LiveCabinetPort::takePaidOutCount() { return board(p_) ? board(p_)->takePaidOutCount() : 0; }
void LiveCabinetPort::clearPaidCount()
{
    if (board(p_))
        board(p_)->clearPaidCount();
}
// False covers both a stopped hopper and a missing board.
bool LiveCabinetPort::isHopperRunning() const { return board(p_) && board(p_)->isHopperRunning(); }
// Asks the registry for its setting, not the board for its state, so this can be true while
// isIOBoardConnected() is false. Only the two together tell a board that is wanted but not there
// from one that is not used.
bool LiveCabinetPort::usesIOBoard() const { return p_.devices && p_.devices->isIOBoardEnabled(); }
bool LiveCabinetPort::isIOBoardConnected() const { return board(p_) && board(p_)->isConnected(); }
bool LiveCabinetPort::isIOBoardSettled() const { return board(p_) && board(p_)->isSettled(); }

// Without a panel every input reads as off and untriggered.
bool LiveCabinetPort::isOn(std::int32_t input) { return panel(p_) && panel(p_)->isOn(input); }
bool LiveCabinetPort::isTriggered(std::int32_t input) { return panel(p_) && panel(p_)->isTriggered(input); }
void LiveCabinetPort::injectTrigger(std::int32_t input)
{
    // With no panel the trigger is dropped, not kept for a panel that appears later.
    if (panel(p_))
        panel(p_)->injectTrigger(input);
}
void LiveCabinetPort::setSelectorInhibit(std::uint32_t selector, bool inhibit)
{
    if (panel(p_))
        panel(p_)->setSelectorInhibit(selector, inhibit);
}
void LiveCabinetPort::setStopDisplay(bool on)
{
    if (panel(p_))
        panel(p_)->setStopDisplay(on);
}

void LiveCabinetPort::setButtonTextBytes(std::uint32_t display, std::uint32_t length, const std::uint8_t* bytes)
{
    if (panel(p_))
        panel(p_)->setButtonTextBytes(display, length, bytes);
}

void LiveCabinetPort::resetMedalBankTimeout()
{
    if (p_.medalBank)
        p_.medalBank->resetTimeout();
}

const char* LiveCabinetPort::currentModeName() const
{
    GameModeManager* m = modeManager();
    // The fallback is a real string, never null, so the caller can compare the name without a test
    // of its own.
    return m ? m->currentModeName() : "dummy";
}
bool LiveCabinetPort::isErrorRequested() const
{
    GameModeManager* m = modeManager();
    return m && m->isErrorRequested();
}
bool LiveCabinetPort::isSystemMenuRequested() const
{
    GameModeManager* m = modeManager();
    return m && m->isSystemMenuRequested();
}
void LiveCabinetPort::requestErrorOverlay()
{
    if (GameModeManager* m = modeManager())
        m->setErrorRequested(false);
}
void LiveCabinetPort::requestSystemMenu()
{
    if (GameModeManager* m = modeManager())
        m->setSystemMenuRequested(false);
}

void LiveCabinetPort::restartCue(const char* name)
{
    // The stop has to come first: both calls go by the same name, so a stop after the play would
    // hit the cue just started.
    stopSoundByName(name);
    playSoundByName(name);
}
void LiveCabinetPort::playCue(const char* name) { playSoundByName(name); }
void LiveCabinetPort::stopCue(const char* name) { stopSoundByName(name); }

// The service menu, the game frame's network icon and the bottom frame's bank button are
// drawn by the current screen's objects; a screen without the object takes no call.
void LiveCabinetPort::showServiceMenu(bool shown, bool serviceCoinLit, bool creditClearLit)
{
    GameObjectManager* objects = objectManager();
    auto* menu = objects ? dynamic_cast<ObjectServiceMenu*>(objects->find("ObjectServiceMenu")) : nullptr;
    if (menu == nullptr)
        return;
    // The object gets its shown state before the lit states. Hiding the menu also turns all three
    // items off, since each lit value below is combined with shown.
    menu->setShown(shown);
    // TEST MODE always takes its touch while the menu is up; the other two only while lit.
    menu->setItemLit(0, shown);
    // A lit flag counts only while the menu is up: shown false with serviceCoinLit true still
    // gives false.
    menu->setItemLit(1, shown && serviceCoinLit);
    menu->setItemLit(2, shown && creditClearLit);
}
void LiveCabinetPort::setNetIcon(bool shown, std::int32_t state)
{
    GameObjectManager* objects = objectManager();
    auto* frame = objects ? dynamic_cast<ObjectGameFrame*>(objects->find("ObjectGameFrame")) : nullptr;
    if (frame == nullptr)
        return;
    frame->setNetIconShown(shown);
    // The state is passed on only for a visible icon and a value of 0 or more. A negative state
    // leaves the frame's last state as it was; cast to unsigned, -1 would arrive as 4294967295.
    if (shown && state >= 0)
        frame->setNetState(std::uint32_t(state));
}

void LiveCabinetPort::setBankButtonState(std::int32_t state)
{
    GameObjectManager* objects = objectManager();
    auto* frame = objects ? dynamic_cast<ObjectButtomFrame*>(objects->find("ObjectButtomFrame")) : nullptr;
    // A negative state means no change here, as in setNetIcon(), and is stopped before the
    // unsigned cast.
    if (frame != nullptr && state >= 0)
        frame->setBankButtonState(std::uint32_t(state));
}

std::uint32_t LiveCabinetPort::coinExchangeState() const
{
    // 0 stands in for a missing exchange manager, so a caller sees the same value as for a manager
    // in state 0.
    return p_.coinExchange ? p_.coinExchange->getState() : 0;
}
bool LiveCabinetPort::isHelpOpen() const { return p_.help && p_.help->isOpen(); }
bool LiveCabinetPort::isGameSettingOpen() const { return p_.gameSetting && p_.gameSetting->isOpen(); }
bool LiveCabinetPort::isMedalBankBusy() const { return p_.medalBank && p_.medalBank->isBusy(); }
// The one query here that answers true for a missing part: with no medal bank nothing can be in
// progress, so code waiting for idle is not held up. It agrees with isMedalBankBusy(), which is
// then false.
bool LiveCabinetPort::isMedalBankIdle() const { return !p_.medalBank || p_.medalBank->isIdle(); }
bool LiveCabinetPort::isMedalBankLinkConnected() const { return p_.medalBank && p_.medalBank->isLinkConnected(); }
void LiveCabinetPort::updateCardReader()
{
    if (p_.cardReader)
        p_.cardReader->update();
}
void LiveCabinetPort::updateMedalBankLink()
{
    if (p_.medalBank)
        p_.medalBank->updateLink();
}
bool LiveCabinetPort::isDeliveryUpdatePending() const { return p_.system && p_.system->isDeliveryUpdatePending(); }
std::uint16_t LiveCabinetPort::networkErrorCode() const { return p_.system ? p_.system->getNetworkErrorCode() : 0; }

// The start-up check list is drawn by the loading scene's "ObjectInitMessage" and the firmware
// warning by "ObjectErrorMessage", both of the current screen. A missing display object never
// holds the game: the check list runs and its lines go nowhere while the object is absent.
bool LiveCabinetPort::hasInitMessage() const { return true; }
void LiveCabinetPort::setInitLine(std::uint32_t line, std::uint32_t state)
{
    // Looked up for each line, so lines sent before the object exists are lost and not replayed
    // once it appears.
    if (ObjectInitMessage* message = screenObject<ObjectInitMessage>("ObjectInitMessage"))
        message->setLineState(line, state);
}
void LiveCabinetPort::setInitSubLine(std::uint32_t line, std::uint32_t state)
{
    if (ObjectInitMessage* message = screenObject<ObjectInitMessage>("ObjectInitMessage"))
        message->setSubLineState(line, state);
}
void LiveCabinetPort::setFirmwareWarning(bool on)
{
    if (ObjectErrorMessage* message = screenObject<ObjectErrorMessage>("ObjectErrorMessage"))
        message->setFirmwareWarning(on);
}

// Without a card reader this and cardReaderNeedsFirmware() are both false, so "not ready" alone
// does not mean that an update is needed.
bool LiveCabinetPort::isCardReaderReady() const { return p_.cardReader && p_.cardReader->isReaderReady(); }
bool LiveCabinetPort::cardReaderNeedsFirmware() const
{
    return p_.cardReader && p_.cardReader->needsFirmwareUpdate();
}
// The three status queries fall back to 2, not 0, when there is no system context; keep them
// alike.
int LiveCabinetPort::cardServerDnsStatus() const { return p_.system ? p_.system->getCardServerDnsStatus() : 2; }
// False also when there is no system context; medalBankDnsStatus() then answers 2, so a caller
// that polls without looking at this result still gets a fixed value.
bool LiveCabinetPort::startMedalBankDnsQuery() { return p_.system && p_.system->startMedalBankDnsQuery(); }
int LiveCabinetPort::medalBankDnsStatus() const { return p_.system ? p_.system->getMedalBankDnsStatus() : 2; }
bool LiveCabinetPort::startMedalBankConnectCheck() { return p_.system && p_.system->startMedalBankConnectCheck(); }
int LiveCabinetPort::medalBankConnectStatus() const
{
    return p_.system ? p_.system->getMedalBankConnectStatus() : 2;
}
void LiveCabinetPort::startMedalBankFrontEnd()
{
    if (p_.medalBank)
        p_.medalBank->startFrontEnd();
}
std::uint32_t LiveCabinetPort::medalBankFrontEndStatus() const
{
    // 0 when there is no medal bank; startMedalBankFrontEnd() does nothing in that case, so the
    // status stays 0 after it.
    return p_.medalBank ? p_.medalBank->frontEndStatus() : 0;
}

} // namespace app
