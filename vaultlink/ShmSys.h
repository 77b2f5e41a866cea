// The relay's owner of the medal-bank shared memory and its two working images.
#pragma once

#include "com/RefBase.h"
#include "shm/MedalBankShm.h"

#include <cstdint>

namespace mb::shm {
class Server;
}

namespace mb::com::shm {

class Sys {
public:
    // Creates, maps and zeroes the block (the relay is its server).
    Sys();
    ~Sys();
    Sys(const Sys&) = delete;
    Sys& operator=(const Sys&) = delete;

    uint8_t* relayArea() { return m_relayArea.bytes; }
    uint8_t* gameArea() { return m_gameArea.bytes; }
    uint32_t& heartbeatWord();
    uint32_t& statusFlagsWord();
    uint32_t serverAddress() const;  // GameArea offset 20, host byte order
    uint32_t offlineWord() const;
    bool isGameReady() const;
    uint8_t* responseSlot() { return relayArea() + mb::shm::medalbank::RelayArea::ResponseSlot; }
    uint8_t* requestSlot() { return gameArea() + mb::shm::medalbank::GameArea::RequestSlot; }
    char* consoleScreen() { return reinterpret_cast<char*>(relayArea() + mb::shm::medalbank::RelayArea::ConsoleScreen); }
    RefPtr<mb::shm::Server> getServer() const;

    // Once per loop step: take the game's area (after a consistent read),
    // hand over the relay's area, publish and read.
    void sync();

private:
    // Word-aligned images: the heartbeat and flag words are used in place.
    struct alignas(4) RelayImage {
        uint8_t bytes[mb::shm::medalbank::RelayArea::Size];
    };
    struct alignas(4) GameImage {
        uint8_t bytes[mb::shm::medalbank::GameArea::Size];
    };

    RefPtr<mb::shm::Server> m_server;
    RelayImage m_relayArea{};
    GameImage m_gameArea{};
};

}  // namespace mb::com::shm
