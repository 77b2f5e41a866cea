// The SMBus driver's request records and control codes, shared by the EEPROM, DIP-switch and monitor modules.
#pragma once

#include <bit>
#include <cstdint>

static_assert(std::endian::native == std::endian::little, "driver records are little-endian");

constexpr std::uint32_t IOCTL_VZSMBUS_GET_VERSION = 0x9C406008u;
constexpr std::uint32_t IOCTL_VZSMBUS_REQUEST = 0x9C402004u;
constexpr std::uint32_t IOCTL_VZSMBUS_I2C_BLOCK = 0x9C40200Cu;

// SMBus commands of PfSmbusRequest.
enum : std::uint8_t {
    PF_SMBUS_RECEIVE_BYTE = 3,
    PF_SMBUS_WRITE_BYTE_DATA = 4,
    PF_SMBUS_READ_BYTE_DATA = 5,
    PF_I2C_BLOCK_WRITE = 8,
    PF_I2C_BLOCK_READ = 9,
};

#pragma pack(push, 1)
// One SMBus transaction, 37 bytes; status 0 on return means success.
struct PfSmbusRequest {
    std::uint8_t status;
    std::uint8_t command;
    std::uint8_t address;
    std::uint8_t reg;
    std::uint8_t length;
    std::uint8_t data[32];
};

// One I2C block transaction with a 16-bit register (the EEPROM byte address), 39 bytes.
struct PfI2cBlockRequest {
    std::uint8_t status;
    std::uint8_t command;
    std::uint16_t address;
    std::uint16_t reg;
    std::uint8_t length; // 1 to 32
    std::uint8_t data[32];
};
#pragma pack(pop)

static_assert(sizeof(PfSmbusRequest) == 37);
static_assert(sizeof(PfI2cBlockRequest) == 39);
