// The game's user of the medal-bank block.
#include "medalbank/Usr.h"

#include "shm/Client.h"
#include "shm/MedalBankShm.h"

namespace mb::com::shm {

namespace bank = mb::shm::medalbank;

Usr::Usr()
    : m_client(std::make_unique<mb::shm::Client>(bank::ClientId, bank::makeSetting())),
      m_relay(bank::RelayArea::Size, 0),
      m_game(bank::GameArea::Size, 0)
{
}

Usr::~Usr() = default;

uint8_t* Usr::requestSlot() { return m_game.data() + bank::GameArea::RequestSlot; }

const uint8_t* Usr::responseSlot() { return m_relay.data() + bank::RelayArea::ResponseSlot; }

void Usr::sync()
{
    m_client->setClientData(m_game.data());
    m_client->update();
    // A torn read leaves the previous image: the link sees the relay one frame later.
    m_client->getServerData(m_relay.data());
}

}  // namespace mb::com::shm
