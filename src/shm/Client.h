// A client of the channel scheme: queued channel requests and its own area.
#pragma once

#include "shm/ComBase.h"

#include <cstddef>
#include <deque>

namespace mb::shm {

class Client : public ComBase {
public:
    enum ChannelState : uint32_t { ChannelIdle = 0, ChannelWaiting = 1, ChannelPosted = 2 };
    static constexpr size_t QueueMax = 100;

    // Does not clear the shared block: the server owns its clearing.
    Client(uint32_t clientId, const Setting& setting);

    // True while the request on the channel is not yet answered.
    bool isCommandRequest(uint32_t commandCh);
    bool setCommandRequest(uint32_t commandCh, uint32_t value);
    // Queues a value; each channel carries one request at a time, in order.
    void postCommandRequest(uint32_t commandCh, uint32_t value);
    void processQueues();
    // One synchronisation step; returns whether the server's parts were read consistently.
    bool update();
    bool readServerData();
    bool getServerData(void* destination) const;
    void setClientData(const void* source);

    uint32_t getClientId() const { return m_clientId; }
    ChannelState getChannelState(uint32_t commandCh) const { return m_channels[commandCh].state; }
    size_t getQueueSize(uint32_t commandCh) const { return m_channels[commandCh].queue.size(); }
    bool isLastReadConsistent() const { return m_lastRead; }
    uint32_t getReadCount() const { return m_readCount; }
    uint32_t getFailedReadCount() const { return m_failedCount; }

private:
    void check(uint32_t commandCh) const;

    struct Channel {
        ChannelState state = ChannelIdle;
        std::deque<uint32_t> queue;
    };

    uint32_t m_clientId;
    Channel m_channels[CommandChannelMax];
    bool m_lastRead = false;
    uint32_t m_readCount = 0;
    uint32_t m_failedCount = 0;
};

}  // namespace mb::shm
