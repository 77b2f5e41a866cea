// Model of the Super I/O driver "\\.\vzsuperio": two chips, each with a banked hardware-monitor register file.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

namespace pfsim {

namespace detail {
class SuperIoFile; // the driver's file object: reads the behaviour below
}

// Control codes: 0x9C406000 protocol version (out u32); 0x9C402004 configuration
// register read (4 bytes: chip, 0x0B, register, data); 0x9C40200C monitor register
// read (3 bytes: chip, register, data); 0x9C40A010 monitor register write
// (3 bytes in, nothing out). Registers 0x40 and 0x4E are the same in every
// bank; 0x4E bits 0 to 2 select the bank of every other register.
class SuperIoDevice {
public:
    SuperIoDevice();
    ~SuperIoDevice();

    void attach();
    void detach();

    // A chip is present with an identifier (configuration registers 0x20, 0x21)
    // and the bus address in monitor register 0x48.
    void setChip(unsigned chip, bool present, std::uint16_t id = 0xA230, std::uint8_t address = 0x2D);
    void setProtocolVersion(std::uint32_t version) { _version = version; }

    // Readings of chip 0 (whole degrees; half adds 0.5 °C through 0x51 bit 7).
    void setCpuTemperature(int degrees, bool half = false);
    void setTemperature1(int degrees);
    // Fan n (0 or 1): count register and a 3-bit divisor exponent.
    void setFan(unsigned fan, std::uint8_t count, unsigned exponent);

    std::uint8_t reg(unsigned chip, unsigned bank, unsigned reg) const;
    void setReg(unsigned chip, unsigned bank, unsigned reg, std::uint8_t value);
    // Monitor register accesses made through the driver since the last reset.
    unsigned accesses() const;
    // Fail every request while on.
    void setFailing(bool failing) { _failing = failing; }

    struct Impl;

private:
    std::unique_ptr<Impl> _impl;

    std::uint32_t _version = 1;
    bool _failing = false;
    friend struct Impl;
    friend class detail::SuperIoFile;
};

} // namespace pfsim
