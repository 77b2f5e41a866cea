// Model of the platform's SMBus driver with its two slaves: the 8 KB EEPROM (0x57) and the PCA9535 switch expander (0x20).
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "pfdrivers/Faults.h"

namespace pfsim {

namespace detail {
class SmbusFile; // the driver's file object: reads the behaviour below
}

class ImageFile;

// The driver answers these control codes with these record layouts (all
// buffered, byte-exact):
//   0x9C406008 protocol version: out u32
//   0x9C402004 SMBus request, 37 bytes in and out:
//       0 status, 1 command, 2 device address, 3 register, 4 length, 5..36 data
//   0x9C40200C I2C block request with a 16-bit register, 39 bytes in and out:
//       0 status, 1 command, 2 u16 address, 4 u16 register, 6 length, 7..38 data
// A status of 0 is success; a slave that does not acknowledge (missing, or
// the EEPROM during its write cycle) leaves kStatusNack.
class SmbusBus {
public:
    static constexpr const char* kInterfaceClass = "{5c49e1fe-3fec-4b8d-a4b5-76be7025d842}";
    static constexpr std::uint8_t kStatusNack = 0x18;
    static constexpr std::uint8_t kStatusPowerLost = 0x10;
    static constexpr std::uint32_t kEepromSize = 8 * 1024;
    static constexpr std::uint32_t kPageSize = 16;

    // The EEPROM image lives in the file at eepromPath (created erased, 0xFF).
    explicit SmbusBus(const std::string& eepromPath);
    ~SmbusBus();

    // Makes the driver reachable: attaches the device and registers its interface.
    void attach();
    void detach();

    // -- EEPROM --------------------------------------------------------------
    // Ready polls that stay unacknowledged after each page write (the write cycle); the cycle
    // also ends once kWriteCycleTime has passed since the write, as the chip's does, unless it
    // is made untimed: then it ends by its polls only, whatever time they take.
    static constexpr std::chrono::milliseconds kWriteCycleTime{5};
    void setWriteCyclePolls(unsigned polls) { _cyclePolls = polls; }
    void setUntimedWriteCycle(bool untimed) { _untimedCycle = untimed; }
    void finishWriteCycle(); // the write cycle in progress ends now
    // Status the ready poll answers with instead of 0 (0 turns the override off).
    void setReadyPollStatus(std::uint8_t status) { _pollStatus = status; }
    FaultPlan& eepromFaults() { return _faults; }
    bool eepromRead(std::uint32_t address, void* out, std::uint32_t size) const;
    bool eepromWrite(std::uint32_t address, const void* in, std::uint32_t size); // bypasses the bus

    // -- Switch expander -----------------------------------------------------
    // Pin levels of input ports 0 and 1 (a closed switch pulls its pin to 0).
    void setPins(std::uint8_t port0, std::uint8_t port1);
    std::uint8_t expanderRegister(unsigned reg) const;
    void setExpanderRegister(unsigned reg, std::uint8_t value);

    // -- Driver --------------------------------------------------------------
    void setProtocolVersion(std::uint32_t version) { _version = version; }
    // Overlapped requests wait in a queue until completeQueued() runs them.
    void setDeferOverlapped(bool defer) { _defer = defer; }
    std::size_t completeQueued();
    // Fail the next N requests at the driver (DeviceIoControl returns FALSE).
    void failRequests(unsigned count) { _failRequests = count; }

    // Every transaction the bus carried, oldest first (command, address, register, length).
    struct Transaction {
        std::uint8_t command;
        std::uint16_t address;
        std::uint16_t reg;
        std::uint8_t length;
    };
    std::vector<Transaction> transactions() const;
    void clearTransactions();

    // Internal: used by the driver's file objects.
    struct Impl;
    Impl& impl() { return *_impl; }

private:
    std::unique_ptr<Impl> _impl;

    std::uint32_t _version = 1;
    unsigned _cyclePolls = 2;
    bool _untimedCycle = false;
    std::uint8_t _pollStatus = 0;
    bool _defer = false;
    unsigned _failRequests = 0;
    FaultPlan _faults;
    friend struct Impl;
    friend class detail::SmbusFile;
};

} // namespace pfsim
