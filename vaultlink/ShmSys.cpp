// The relay's shared-memory owner: working images and the per-step synchronisation.
#include "ShmSys.h"

#include "com/Endian.h"
#include "shm/Server.h"

namespace mb::com::shm {

namespace medalbank = mb::shm::medalbank;

Sys::Sys() : m_server(new mb::shm::Server(medalbank::makeSetting())) {}

Sys::~Sys() = default;

uint32_t& Sys::heartbeatWord()
{
    // The host is little-endian (checked where the block is copied), so the
    // image's word is the field.
    return *reinterpret_cast<uint32_t*>(relayArea() + medalbank::RelayArea::Heartbeat);
}

uint32_t& Sys::statusFlagsWord()
{
    return *reinterpret_cast<uint32_t*>(relayArea() + medalbank::RelayArea::StatusFlags);
}

uint32_t Sys::serverAddress() const
{
    return loadLe32(m_gameArea.bytes + medalbank::GameArea::ServerAddress);
}

uint32_t Sys::offlineWord() const
{
    return loadLe32(m_gameArea.bytes + medalbank::GameArea::OfflineWord);
}

bool Sys::isGameReady() const
{
    return (loadLe32(m_gameArea.bytes + medalbank::GameArea::Flags) & medalbank::ReadyBit) != 0;
}

RefPtr<mb::shm::Server> Sys::getServer() const
{
    return m_server;
}

void Sys::sync()
{
    m_server->getClientData(medalbank::ClientId, m_gameArea.bytes);
    m_server->setServerData(m_relayArea.bytes);
    m_server->update();
}

}  // namespace mb::com::shm
