// Byte layout of the memory "4096" that the game shares with the card-reader service.
#pragma once

#include <cstdint>

namespace app::card_shm {

constexpr std::uint32_t kKey = 4096, kSize = 472;

// Header, offsets from the start of the block.
constexpr std::uint32_t GameState = 0,     // u16, the game's; the service acts on 2
    ServiceStatus = 2,                     // u16, 0/1/2; the game lowers 2 to 1 after a server error
    GameId = 4, GameIdSize = 6,            // game id text, NUL-padded
    MachineSerial = 10, MachineSerialSize = 12, // 11 characters and a NUL
    StoreId = 24,                          // u32
    Reserved28 = 28,                       // u32, cleared at open and before each read
    CheckStage = 36,                       // u32, 0 asks the service for a card-server check; 2 server alive
    Reader = 40;                           // the 108-byte reader block

// Reader block, offsets from its start.
constexpr std::uint32_t Ready = 0, Cancel = 4, ReadOption = 8, Acknowledged = 12, RequestCount = 16, TestRead = 20,
                        UsageLog = 24, Firmware = 28, FirmwareProgress = 32, Heartbeat = 36, ReadState = 40,
                        CardType = 44, ErrorNumber = 48, AccountId = 52, CardWord1 = 64, CardWord2 = 68,
                        CardWord3 = 72, AccessCode = 76, CardIdentity = 92, ReaderSize = 108;

// Card types as the service writes them.
constexpr std::uint32_t kSectorCard = 1, kFeliCa = 2;
// The account id of a card the card server does not know.
constexpr std::uint32_t kNoAccount = 0xFFFFFFFFu;

} // namespace app::card_shm
