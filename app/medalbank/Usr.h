// The game's user of the medal-bank block: client 0 and its two local images.
#pragma once

#include "com/RefBase.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace mb::shm {
class Client;
}

namespace mb::com::shm {

class Usr : public RefBase {
public:
    Usr();
    ~Usr() override;

    uint8_t* relayArea() { return m_relay.data(); }  // RelayArea, refreshed by sync
    uint8_t* gameArea() { return m_game.data(); }  // GameArea, published by sync
    uint8_t* requestSlot();
    const uint8_t* responseSlot();
    mb::shm::Client& client() { return *m_client; }

    // Publishes the game area, then takes the relay area when it was read whole.
    void sync();

private:
    std::unique_ptr<mb::shm::Client> m_client;
    std::vector<uint8_t> m_relay;
    std::vector<uint8_t> m_game;
};

}  // namespace mb::com::shm
