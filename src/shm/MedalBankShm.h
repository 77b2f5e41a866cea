// MedalBankShm: the medal-bank block shared by the game (client 0) and the relay (server).
#pragma once

#include "shm/ComBase.h"

#include <cstdint>

namespace mb::shm::medalbank {

// The four bytes "0CBM" read as a little-endian word; the block's name is its decimal text.
constexpr uint32_t Key = uint32_t('0') | (uint32_t('C') << 8) | (uint32_t('B') << 16) | (uint32_t('M') << 24);
static_assert(Key == 1296188208u);

constexpr uint32_t ClientId = 0;

// Offsets in the block.
constexpr uint32_t ServerBlockOffset = 0;
constexpr uint32_t ClientBlockOffset = 128;
constexpr uint32_t RelayAreaOffset = 256;
constexpr uint32_t GameAreaOffset = 7476;
constexpr uint32_t BlockSize = 11616;

// Channel-0 system commands of the relay.
constexpr uint32_t SystemChannel = 0;
enum SystemCommand : uint32_t { CmdSys_Init = 1, CmdSys_Reset = 2 };

// MbRequestSlot (in GameArea) and MbResponseSlot (in RelayArea): four words, then the packet.
struct Slot {
    static constexpr uint32_t Size = 4112;
    static constexpr uint32_t CmdNo = 0;
    static constexpr uint32_t Sequence = 4;  // request: +1 per request; response: sequence in progress
    static constexpr uint32_t Answered = 8;  // request: last taken sequence; response: answered sequence
    static constexpr uint32_t Extra = 12;  // request: reserved; response: error flag (0 ok, 1 failed)
    static constexpr uint32_t Packet = 16;  // 4096 bytes
};

// RelayArea: the server area, written by the relay only.
struct RelayArea {
    static constexpr uint32_t Size = 7220;
    static constexpr uint32_t Heartbeat = 0;
    static constexpr uint32_t StatusFlags = 16;  // bit 0: relay ready
    static constexpr uint32_t ResponseSlot = 36;
    static constexpr uint32_t ConsoleScreen = 4148;  // 48 rows of 64 bytes
    static constexpr uint32_t ConsoleColumns = 64;
    static constexpr uint32_t ConsoleRows = 48;
};

// GameArea: client 0's area, written by the game only.
struct GameArea {
    static constexpr uint32_t Size = 4140;
    static constexpr uint32_t Heartbeat = 0;
    static constexpr uint32_t Flags = 16;  // bit 0: game ready
    static constexpr uint32_t ServerAddress = 20;  // IPv4, host byte order
    static constexpr uint32_t OfflineWord = 24;
    static constexpr uint32_t RequestSlot = 28;
};

constexpr uint32_t ReadyBit = 1;

static_assert(RelayArea::ResponseSlot + Slot::Size == RelayArea::ConsoleScreen);
static_assert(RelayArea::ConsoleScreen + RelayArea::ConsoleColumns * RelayArea::ConsoleRows == RelayArea::Size);
static_assert(GameArea::RequestSlot + Slot::Size == GameArea::Size);
static_assert(RelayAreaOffset + RelayArea::Size == GameAreaOffset);
static_assert(GameAreaOffset + GameArea::Size == BlockSize);

// The link's setting: key "0CBM", the relay's area, one client (the game).
inline ComBase::Setting makeSetting()
{
    ComBase::Setting s;
    s.key = Key;
    s.serverDataSize = RelayArea::Size;
    s.clientDataSizeList = {GameArea::Size};
    return s;
}

}  // namespace mb::shm::medalbank
