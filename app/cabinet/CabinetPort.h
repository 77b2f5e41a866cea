// What the coin, medal and credit routine reaches beyond the backup: board counts, panel, modes, cues, screen objects and service managers.
#pragma once

#include <cstdint>

namespace app {

// The program implements this over the device registry, the current screen's
// mode manager and objects, the sound functions and the service managers.
// A screen object that is missing makes its operation do nothing (queries
// answer false or 0).
class CabinetPort {
public:
    virtual ~CabinetPort() = default;

    // I/O board: counts since the last take (taking clears them). At most `most` coins are
    // taken; the rest stays counted at the board for a later take.
    virtual std::uint32_t takeMedalInCount() = 0;
    virtual std::uint32_t takeCoinInCount(std::uint32_t most) = 0;
    virtual std::uint32_t takePaidOutCount() = 0;
    virtual void clearPaidCount() = 0;
    virtual bool isHopperRunning() const = 0;
    virtual bool usesIOBoard() const = 0;
    virtual bool isIOBoardConnected() const = 0;
    virtual bool isIOBoardSettled() const = 0;

    // Panel manager: logical inputs and selectors (0 medal, 1 coin).
    virtual bool isOn(std::int32_t input) = 0;
    virtual bool isTriggered(std::int32_t input) = 0;
    virtual void injectTrigger(std::int32_t input) = 0;
    virtual void setSelectorInhibit(std::uint32_t selector, bool inhibit) = 0;
    virtual void setStopDisplay(bool on) = 0;
    virtual void setButtonTextBytes(std::uint32_t display, std::uint32_t length, const std::uint8_t* bytes) = 0;

    // The current screen's mode manager.
    virtual const char* currentModeName() const = 0;
    virtual bool isErrorRequested() const = 0;
    virtual bool isSystemMenuRequested() const = 0;
    virtual void requestErrorOverlay() = 0;
    virtual void requestSystemMenu() = 0;

    // Cues of the current screen's sound player.
    virtual void restartCue(const char* name) = 0; // stop, then play again
    virtual void playCue(const char* name) = 0;
    virtual void stopCue(const char* name) = 0;

    // Screen objects.
    virtual void showServiceMenu(bool shown, bool serviceCoinLit, bool creditClearLit) = 0;
    virtual void setNetIcon(bool shown, std::int32_t state) = 0;
    virtual void setBankButtonState(std::int32_t state) = 0;

    // Service managers and the card reader.
    virtual std::uint32_t coinExchangeState() const = 0; // 0 closed, 1 waiting, 2 running
    virtual bool isHelpOpen() const = 0;
    virtual bool isGameSettingOpen() const = 0;
    virtual bool isMedalBankBusy() const = 0;
    virtual bool isMedalBankIdle() const = 0;
    virtual bool isMedalBankLinkConnected() const = 0;
    virtual void updateCardReader() = 0;
    virtual void updateMedalBankLink() = 0;
    virtual void resetMedalBankTimeout() = 0;

    // System context.
    virtual bool isDeliveryUpdatePending() const = 0;
    virtual std::uint16_t networkErrorCode() const = 0;

    // The start-up check list: "ObjectInitMessage" of the current screen
    // (main lines 1 to 4, sub-lines 3 to 6), the card reader, the network
    // checks (1 success, 2 failure) and the medal-bank front end.
    virtual bool hasInitMessage() const = 0;
    virtual void setInitLine(std::uint32_t line, std::uint32_t state) = 0;
    virtual void setInitSubLine(std::uint32_t line, std::uint32_t state) = 0;
    virtual void setFirmwareWarning(bool on) = 0;
    virtual bool isCardReaderReady() const = 0;
    virtual bool cardReaderNeedsFirmware() const = 0;
    virtual int cardServerDnsStatus() const = 0;
    virtual bool startMedalBankDnsQuery() = 0;
    virtual int medalBankDnsStatus() const = 0;
    virtual bool startMedalBankConnectCheck() = 0;
    virtual int medalBankConnectStatus() const = 0;
    virtual void startMedalBankFrontEnd() = 0;
    virtual std::uint32_t medalBankFrontEndStatus() const = 0;
};

} // namespace app
