// Channel-scheme server: request detection, answers and the publish step.
#include "shm/Server.h"

#include "com/Assert.h"
#include "com/Endian.h"

#include <atomic>
#include <cstring>

namespace mb::shm {

Server::Server(const Setting& setting) : ComBase(setting), m_clients(m_clientNum)
{
    // The base constructor has just loaded the old contents into the image, so block and image are
    // both cleared. Otherwise counters left by an earlier run could pass for new requests.
    for (uint32_t i = 0; i < m_size; i += 4)
        std::atomic_ref<uint32_t>(*reinterpret_cast<uint32_t*>(m_shared + i)).store(0, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    std::fill(m_image.begin(), m_image.end(), 0u);
}

void Server::check(uint32_t clientId, uint32_t commandCh) const
{
    const uint32_t _clientNum = m_clientNum;
    MB_ASSERT(clientId < _clientNum);
    MB_ASSERT(commandCh < CommandChannelMax);
}

// Judges by the private image, so a request shows up only after readClientData(). It may also
// change the server's counters, hence it is not const.
bool Server::isCommandRequest(uint32_t clientId, uint32_t commandCh)
{
    check(clientId, commandCh);
    const View::ClientPart& p = m_privateView.clients[clientId];
    uint8_t& serverRequest = p.serverBlock[ChannelBlock::RequestCounter + commandCh];
    const uint8_t clientRequest = p.clientBlock[ChannelBlock::RequestCounter + commandCh];
    const uint8_t clientAck = p.clientBlock[ChannelBlock::AcknowledgeCounter + commandCh];
    // Counters are compared for equality, never for order, so the wrap from 255 to 0 needs no
    // special case.
    if (clientRequest == serverRequest)
        return false;
    if (clientRequest != clientAck)
        return true;
    // The client already holds this counter as acknowledged: adopt it without serving it.
    serverRequest = clientRequest;
    p.serverBlock[ChannelBlock::AcknowledgeCounter + commandCh] = clientRequest;
    return false;
}

// Returns 0 when nothing is pending, which a request of value 0 also gives; isCommandRequest()
// tells the two apart. Reading does not consume the request.
uint32_t Server::getCommandRequest(uint32_t clientId, uint32_t commandCh)
{
    if (!isCommandRequest(clientId, commandCh))
        return 0;
    return loadLe32(m_privateView.clients[clientId].clientBlock + ChannelBlock::Value + 4 * commandCh);
}

void Server::setCommandResponse(uint32_t clientId, uint32_t commandCh)
{
    check(clientId, commandCh);
    const View::ClientPart& p = m_privateView.clients[clientId];
    // The answer echoes the value and takes over the counter. It stays in the image until the next
    // update() publishes it.
    std::memcpy(p.serverBlock + ChannelBlock::Value + 4 * commandCh, p.clientBlock + ChannelBlock::Value + 4 * commandCh,
                4);
    const uint8_t clientRequest = p.clientBlock[ChannelBlock::RequestCounter + commandCh];
    p.serverBlock[ChannelBlock::RequestCounter + commandCh] = clientRequest;
    p.serverBlock[ChannelBlock::AcknowledgeCounter + commandCh] = clientRequest;
}

bool Server::readClientData(uint32_t clientId)
{
    const uint32_t _clientNum = m_clientNum;
    MB_ASSERT(clientId < _clientNum);
    const View::ClientPart& s = m_sharedView.clients[clientId];
    const View::ClientPart& p = m_privateView.clients[clientId];
    return readConsistent(s.clientBlock, p.clientBlock, s.clientArea, p.clientArea, p.clientAreaSize);
}

void Server::writeServerHeader(uint32_t clientId)
{
    copyOut(m_sharedView.clients[clientId].serverBlock, m_privateView.clients[clientId].serverBlock,
            ChannelBlock::Size);
}

void Server::setWriteBusy(uint32_t clientId, bool on)
{
    setBusy(m_sharedView.clients[clientId].serverBlock, m_privateView.clients[clientId].serverBlock, on);
}

void Server::updateWriteId(uint32_t clientId)
{
    advanceWriteId(m_privateView.clients[clientId].serverBlock);
}

bool Server::getClientData(uint32_t clientId, void* destination) const
{
    // An unknown client gives false here, not an assertion, and the destination is left as it was.
    // It must have room for the client's whole area.
    if (clientId >= m_clientNum || !m_clients[clientId].valid)
        return false;
    const View::ClientPart& p = m_privateView.clients[clientId];
    std::memcpy(destination, p.clientArea, p.clientAreaSize);
    return true;
}

void Server::setServerData(const void* source)
{
    std::memcpy(m_privateView.serverArea, source, m_privateView.serverAreaSize);
}

void Server::update()
{
    for (uint32_t c = 0; c < m_clientNum; ++c) {
        ClientState& state = m_clients[c];
        state.valid = readClientData(c);
        ++state.readCount;
        if (!state.valid)
            ++state.failedCount;
    }
    // All marks go up before the shared area changes. If each were raised inside the next loop,
    // client 1 could read the area while it is being copied for client 0.
    for (uint32_t c = 0; c < m_clientNum; ++c)
        setWriteBusy(c, true);
    for (uint32_t c = 0; c < m_clientNum; ++c) {
        updateWriteId(c);
        // Every client reads the one server area under its own block's marks.
        if (c == 0)
            copyOut(m_sharedView.serverArea, m_privateView.serverArea, m_privateView.serverAreaSize);
        // The image's busy byte is still 1, so copying the whole header keeps the mark up until
        // the release store that follows.
        writeServerHeader(c);
        setWriteBusy(c, false);
    }
}

}  // namespace mb::shm
