// The coin routine's cabinet over the running program: device registry, current screen, sound, card reader, service managers, system context.
#pragma once

#include "cabinet/CabinetPort.h"

namespace app {

// Puts the CabinetPort interface over a set of plain pointers to the running program's parts. The
// caller fills a LiveCabinetParts, the port copies it, and from then on the overrides reach
// devices and services through that copy. Screen objects, modes and sounds are not in the set,
// because the port finds them through global functions when it is called. Forward declarations are
// enough here, since the header only holds pointers to these classes.
class CoinExchangeManager;
class DeviceRegistry;
class GameSettingManager;
class HelpManager;
class MedalBankManager;
class PlumaManager;
class SystemContext;

// Borrowed pointers: nothing here deletes them, so the owner must keep each part alive as long as
// a port may use it. Any of them may stay null, and the port then gives its fallback for that
// part.
struct LiveCabinetParts {
    // Leads to both the I/O board and the panel, so a null here silences all coin, hopper, button
    // and selector calls at once.
    DeviceRegistry* devices = nullptr;
    SystemContext* system = nullptr;
    PlumaManager* cardReader = nullptr;
    CoinExchangeManager* coinExchange = nullptr;
    GameSettingManager* gameSetting = nullptr;
    HelpManager* help = nullptr;
    MedalBankManager* medalBank = nullptr;
};

class LiveCabinetPort final : public CabinetPort {
public:
    // Copies the pointers, not the parts. Fill the struct before this call: a pointer set in the
    // caller's struct afterwards never reaches the port.
    explicit LiveCabinetPort(const LiveCabinetParts& parts) : p_(parts) {}

    std::uint32_t takeMedalInCount() override;
    std::uint32_t takeCoinInCount(std::uint32_t most) override;
    std::uint32_t takePaidOutCount() override;
    void clearPaidCount() override;
    bool isHopperRunning() const override;
    bool usesIOBoard() const override;
    bool isIOBoardConnected() const override;
    bool isIOBoardSettled() const override;
    bool isOn(std::int32_t input) override;
    bool isTriggered(std::int32_t input) override;
    void injectTrigger(std::int32_t input) override;
    void setSelectorInhibit(std::uint32_t selector, bool inhibit) override;
    void setStopDisplay(bool on) override;
    void setButtonTextBytes(std::uint32_t display, std::uint32_t length, const std::uint8_t* bytes) override;
    const char* currentModeName() const override;
    bool isErrorRequested() const override;
    bool isSystemMenuRequested() const override;
    void requestErrorOverlay() override;
    void requestSystemMenu() override;
    void restartCue(const char* name) override;
    void playCue(const char* name) override;
    void stopCue(const char* name) override;
    void showServiceMenu(bool shown, bool serviceCoinLit, bool creditClearLit) override;
    void setNetIcon(bool shown, std::int32_t state) override;
    void setBankButtonState(std::int32_t state) override;
    std::uint32_t coinExchangeState() const override;
    bool isHelpOpen() const override;
    bool isGameSettingOpen() const override;
    bool isMedalBankBusy() const override;
    bool isMedalBankIdle() const override;
    bool isMedalBankLinkConnected() const override;
    void updateCardReader() override;
    void updateMedalBankLink() override;
    void resetMedalBankTimeout() override;
    bool isDeliveryUpdatePending() const override;
    std::uint16_t networkErrorCode() const override;
    bool hasInitMessage() const override;
    void setInitLine(std::uint32_t line, std::uint32_t state) override;
    void setInitSubLine(std::uint32_t line, std::uint32_t state) override;
    void setFirmwareWarning(bool on) override;
    bool isCardReaderReady() const override;
    bool cardReaderNeedsFirmware() const override;
    int cardServerDnsStatus() const override;
    bool startMedalBankDnsQuery() override;
    int medalBankDnsStatus() const override;
    bool startMedalBankConnectCheck() override;
    int medalBankConnectStatus() const override;
    void startMedalBankFrontEnd() override;
    std::uint32_t medalBankFrontEndStatus() const override;

private:
    // Not changed after construction. In const methods the pointers are const but the parts behind
    // them are not, so a const query may still call a part's non-const methods.
    LiveCabinetParts p_;
};

} // namespace app
