// The game's packet slot: posts one request and polls for its answer.
#pragma once

#include "com/RefBase.h"

#include <cstdint>

namespace mb::com {

namespace shm {
class Usr;
}

class CmdPacket : public RefBase {
public:
    explicit CmdPacket(shm::Usr& usr);

    // packet: the whole request (header rewritten here); its size comes from the command table.
    bool postRequest(uint32_t cmdNo, uint8_t* packet);
    // Copies the command's answer size into answer on results 1 to 3 that took the answer.
    uint32_t pollResponse(uint32_t cmdNo, uint8_t* answer);
    // Record index of the taken GetUsrData answer (116 bytes); false when there is none.
    bool getUsrRecord(uint32_t index, uint8_t* record);
    uint32_t lastPollResult() const { return m_lastPoll; }

    static void makeHeader(uint32_t cmdNo, uint8_t* packet);

private:
    bool offline();

    shm::Usr& m_usr;
    uint32_t m_offlinePolls = 0;
    uint32_t m_lastPost = 0;
    uint32_t m_lastPoll = 0;
};

}  // namespace mb::com
