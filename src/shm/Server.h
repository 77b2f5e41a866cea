// The server side of the channel scheme: answers client requests and publishes its area.
#pragma once

#include "shm/ComBase.h"

namespace mb::shm {

class Server : public ComBase {
public:
    // Zeroes the whole shared block and private image: a server starts clean.
    explicit Server(const Setting& setting);

    bool isCommandRequest(uint32_t clientId, uint32_t commandCh);
    uint32_t getCommandRequest(uint32_t clientId, uint32_t commandCh);
    void setCommandResponse(uint32_t clientId, uint32_t commandCh);

    bool readClientData(uint32_t clientId);
    void writeServerHeader(uint32_t clientId);
    void setWriteBusy(uint32_t clientId, bool on);
    void updateWriteId(uint32_t clientId);
    // The private copy of a client's area, only after a consistent read.
    bool getClientData(uint32_t clientId, void* destination) const;
    void setServerData(const void* source);
    // One synchronisation step: read every client, then publish.
    void update();

    bool isValid(uint32_t clientId) const { return m_clients.at(clientId).valid; }
    uint32_t getReadCount(uint32_t clientId) const { return m_clients.at(clientId).readCount; }
    uint32_t getFailedReadCount(uint32_t clientId) const { return m_clients.at(clientId).failedCount; }

private:
    void check(uint32_t clientId, uint32_t commandCh) const;

    struct ClientState {
        bool valid = false;
        uint32_t readCount = 0;
        uint32_t failedCount = 0;
    };
    std::vector<ClientState> m_clients;
};

}  // namespace mb::shm
