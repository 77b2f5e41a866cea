// Card-server packets: the fixed little-endian header, the command sizes and the request/response pairs.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace pluma {

struct CardServerIdentity {
    std::string gameId;        // first 5 characters are sent
    std::string machineSerial; // first 11 characters are sent
    std::uint32_t storeId = 0;
};

class CardServerPacket {
public:
    static constexpr std::uint16_t kMagic = 0xA13E;
    static constexpr std::uint16_t kVersion = 0x3011;
    static constexpr std::uint16_t kPort = 22345;
    enum Offset : std::size_t { Magic = 0, Version = 2, Command = 4, Length = 6, Result = 8, GameId = 10, StoreId = 16,
                                Serial = 20, Fields = 32 };

    // 48, 32 or 64 bytes by command; 0 for a command not in the table.
    static std::size_t sizeFor(std::uint16_t command);
    // The response command a request is answered with (0 for none).
    static std::uint16_t responseFor(std::uint16_t command);
    static const char* nameOf(std::uint16_t command);

    // Clears size bytes and writes the header of a request.
    static void writeHeader(std::uint8_t* packet, std::uint16_t command, const CardServerIdentity& identity);
    // Whether a response's length field is the size of its command.
    static bool lengthMatches(const std::uint8_t* response);

    static std::uint16_t u16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }
    static std::uint32_t u32(const std::uint8_t* p) { return std::uint32_t(p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24); }
    static void put16(std::uint8_t* p, std::uint16_t v) { p[0] = std::uint8_t(v); p[1] = std::uint8_t(v >> 8); }
    static void put32(std::uint8_t* p, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            p[i] = std::uint8_t(v >> (8 * i));
    }
};

} // namespace pluma
