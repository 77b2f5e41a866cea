// Channel-scheme client: request counters, per-channel queues and the publish step.
#include "shm/Client.h"

#include "com/Assert.h"
#include "com/Debug.h"
#include "com/Endian.h"

#include <cstring>

namespace mb::shm {

// Sends commands to a server through shared memory, one at a time per channel, and exchanges data
// areas with it. Posted values wait in a queue per channel, and update() moves them into a private
// block, copies that out, then reads the server's part back. A request is pending while its
// counter differs from the one the server echoes. The client ID must index the setting's
// clientDataSizeList.
Client::Client(uint32_t clientId, const Setting& setting) : ComBase(setting), m_clientId(clientId)
{
    MB_ASSERT(clientId < setting.clientDataSizeList.size());
}

void Client::check(uint32_t commandCh) const
{
    MB_ASSERT(commandCh < CommandChannelMax);
}

// True while a request is unanswered. With echo and acknowledge at 5, a posted 6 is pending until
// the server echoes 6; this call then records 6 as acknowledged.
bool Client::isCommandRequest(uint32_t commandCh)
{
    check(commandCh);
    const View::ClientPart& p = m_privateView.clients[m_clientId];
    const uint8_t request = p.clientBlock[ChannelBlock::RequestCounter + commandCh];
    uint8_t& ack = p.clientBlock[ChannelBlock::AcknowledgeCounter + commandCh];
    if (request == ack)
        return false;
    if (request != p.serverBlock[ChannelBlock::RequestCounter + commandCh])
        return true;
    ack = request;  // the server has echoed it
    return false;
}

bool Client::setCommandRequest(uint32_t commandCh, uint32_t value)
{
    if (isCommandRequest(commandCh))
        return false;
    const View::ClientPart& p = m_privateView.clients[m_clientId];
    storeLe32(p.clientBlock + ChannelBlock::Value + 4 * commandCh, value);
    // The 8-bit counter wraps, so 0 follows 255. Only the private block changes here; update()
    // publishes it.
    p.clientBlock[ChannelBlock::RequestCounter + commandCh] =
        static_cast<uint8_t>(p.serverBlock[ChannelBlock::RequestCounter + commandCh] + 1);
    return true;
}

void Client::postCommandRequest(uint32_t commandCh, uint32_t value)
{
    check(commandCh);
    std::deque<uint32_t>& queue = m_channels[commandCh].queue;
    if (queue.size() >= QueueMax) {
        debugPrint("\nmbgm::shm::Client::command queue is full\n");
        // Drops the oldest values until one place is free, so the new value always fits.
        while (queue.size() >= QueueMax)
            queue.pop_front();
    }
    queue.push_back(value);
}

// A posted value stays at the front of its queue until the server answers. The same pass can then
// remove it and post the next one.
void Client::processQueues()
{
    for (uint32_t ch = 0; ch < CommandChannelMax; ++ch) {
        Channel& c = m_channels[ch];
        if (c.state == ChannelPosted) {
            if (isCommandRequest(ch))
                continue;
            if (!c.queue.empty())
                c.queue.pop_front();
            c.state = ChannelIdle;
        }
        if (c.state == ChannelIdle) {
            if (c.queue.empty())
                continue;
            c.state = ChannelWaiting;
        }
        if (c.state == ChannelWaiting && !isCommandRequest(ch) && setCommandRequest(ch, c.queue.front()))
            c.state = ChannelPosted;
    }
}

bool Client::update()
{
    // A request's counter is the server's echo plus one. Before the first read the echo is not
    // known: a program started again on a block the server still holds would post the counter
    // the server echoed last, and its first command (the link's CmdSys_Init) would be lost.
    if (m_readCount == 0)
        readServerData();
    processQueues();
    const View::ClientPart& s = m_sharedView.clients[m_clientId];
    const View::ClientPart& p = m_privateView.clients[m_clientId];
    // The busy mark surrounds both copies, so it is set before the first shared byte changes and
    // cleared after the last.
    setBusy(s.clientBlock, p.clientBlock, true);
    advanceWriteId(p.clientBlock);
    copyOut(s.clientArea, p.clientArea, p.clientAreaSize);
    copyOut(s.clientBlock, p.clientBlock, ChannelBlock::Size);
    setBusy(s.clientBlock, p.clientBlock, false);
    m_lastRead = readServerData();
    // Counts failed reads too, so the early read above happens only on the first update.
    ++m_readCount;
    if (!m_lastRead)
        ++m_failedCount;
    return m_lastRead;
}

bool Client::readServerData()
{
    const View::ClientPart& s = m_sharedView.clients[m_clientId];
    const View::ClientPart& p = m_privateView.clients[m_clientId];
    return readConsistent(s.serverBlock, p.serverBlock, m_sharedView.serverArea, m_privateView.serverArea,
                          m_privateView.serverAreaSize);
}

// After a failed read it returns false and leaves the destination untouched.
bool Client::getServerData(void* destination) const
{
    if (!m_lastRead)
        return false;
    std::memcpy(destination, m_privateView.serverArea, m_privateView.serverAreaSize);
    return true;
}

// Changes only the private copy, which the next update() publishes. The source must hold
// clientAreaSize bytes.
void Client::setClientData(const void* source)
{
    const View::ClientPart& p = m_privateView.clients[m_clientId];
    std::memcpy(p.clientArea, source, p.clientAreaSize);
}

}  // namespace mb::shm
