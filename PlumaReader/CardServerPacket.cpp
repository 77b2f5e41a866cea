// Header layout and the command table of the card-server protocol.
#include "CardServerPacket.h"

#include <cstring>

namespace pluma {

std::size_t CardServerPacket::sizeFor(std::uint16_t command)
{
    switch (command) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 7: return 48;
    case 8: case 10: case 100: case 101: return 32;
    case 9: return 64;
    default: return 0;
    }
}

std::uint16_t CardServerPacket::responseFor(std::uint16_t command)
{
    switch (command) {
    case 1: case 2: return 3;
    case 4: case 5: return 6;
    case 7: return 8;
    case 9: return 10;
    case 100: return 101;
    default: return 0;
    }
}

const char* CardServerPacket::nameOf(std::uint16_t command)
{
    switch (command) {
    case 1: return "getFeliCaAccount";
    case 2: return "registFeliCaAccount";
    case 4: return "getPlumaAccount";
    case 5: return "registPlumaAccount";
    case 7: return "sendLogStatus";
    case 9: return "PlumaLogSend";
    case 100: return "checkDBAlive";
    default: return "unknown";
    }
}

void CardServerPacket::writeHeader(std::uint8_t* packet, std::uint16_t command, const CardServerIdentity& identity)
{
    const std::size_t size = sizeFor(command);
    std::memset(packet, 0, size < 32 ? 32 : size);
    put16(packet + Magic, kMagic);
    put16(packet + Version, kVersion);
    put16(packet + Command, command);
    put16(packet + Length, std::uint16_t(size));
    std::memcpy(packet + GameId, identity.gameId.data(), identity.gameId.size() < 5 ? identity.gameId.size() : 5);
    put32(packet + StoreId, identity.storeId);
    std::memcpy(packet + Serial, identity.machineSerial.data(),
                identity.machineSerial.size() < 11 ? identity.machineSerial.size() : 11);
}

bool CardServerPacket::lengthMatches(const std::uint8_t* response)
{
    return u16(response + Length) == sizeFor(u16(response + Command));
}

} // namespace pluma
