// The service's one owner of the serial-port manager, with the card server's cached address.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

namespace pluma {

class cNFCBuf;
class cPlumaComport;

class PlumaPortHolder {
public:
    static PlumaPortHolder* getInstance();
    // Deletes the holder and the debug log; both come back on next use.
    static void release();

    // 0 ok, 4 already initialised, 1 no manager, else the manager's result.
    int initialize(const int* units, int count, bool keepWinsock);
    // The manager's shutdown bits, 99 when not initialised.
    int shutdown();

    cPlumaComport* comport() const { return manager.get(); }
    cNFCBuf* findBuffer(int port);
    std::uint16_t openMask() const { return mask; }
    int portCount() const { return ports; }
    bool initialised() const { return isInitialised; }

    void storeServerAddress(const std::uint8_t address[16]);
    void clearServerAddress();
    std::optional<std::array<std::uint8_t, 16>> serverAddress() const;

    // Whether this process has built any request yet (the firmware update's boot
    // mode starts differently before the first one).
    void noteCommandIssued() { commandIssued = true; }
    bool anyCommandIssued() const { return commandIssued; }

private:
    PlumaPortHolder();
    ~PlumaPortHolder();

    std::unique_ptr<cPlumaComport> manager;
    int ports = 0;
    std::uint16_t mask = 0;
    bool isInitialised = false;
    bool keepSockets = false;
    std::array<std::uint8_t, 16> address{};
    bool addressValid = false;
    std::atomic<bool> commandIssued{false};
};

} // namespace pluma
