// The relay's side of the request and response slots: one medal-bank command at a time.
#pragma once

#include "PacketCom.h"
#include "com/MbPacket.h"
#include "com/Mode.h"

#include <cstdint>

namespace mb::com {

class CmdPacket {
public:
    CmdPacket(shm::Sys& sys, const RefPtr<PrintBase>& printer);

    // Back to aligning the slots (every link set-up).
    void reset();
    void step();
    bool setRequest();

    uint32_t getState() const { return m_mode.getState(); }
    uint32_t getErrorCode() const { return m_com.getErrorCode(); }

private:
    // A command number the relay does not know: answered at once with the error flag set.
    void refuseUnknown();

    Mode m_mode;
    uint8_t* m_responseSlot;
    uint8_t* m_requestSlot;
    int64_t m_command = -1;
    RefPtr<PrintBase> m_printer;
    PacketCom m_com;
    // The request as it stood when its exchange began: the game's area is
    // refreshed every step, the packet on the wire must not change under it.
    alignas(4) uint8_t m_request[packet::PacketCapacity] = {};
};

}  // namespace mb::com
