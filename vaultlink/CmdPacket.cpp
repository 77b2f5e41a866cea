// Serving the game's request slot: align, wait, exchange, answer.
#include "CmdPacket.h"

#include "ShmSys.h"
#include "com/Assert.h"
#include "com/Endian.h"
#include "shm/MedalBankShm.h"

#include <cstdio>
#include <cstring>

namespace mb::com {

using Slot = mb::shm::medalbank::Slot;

CmdPacket::CmdPacket(shm::Sys& sys, const RefPtr<PrintBase>& printer)
    : m_responseSlot(sys.responseSlot()), m_requestSlot(sys.requestSlot()), m_printer(printer), m_com(sys, printer)
{
}

void CmdPacket::refuseUnknown()
{
    uint8_t* rs = m_responseSlot;
    // Nothing is sent for it: the game sees a failed request, and the relay serves the next one.
    std::memset(rs + Slot::Packet, 0, packet::PacketCapacity);
    storeLe32(rs + Slot::CmdNo, static_cast<uint32_t>(m_command));
    storeLe32(rs + Slot::Answered, loadLe32(rs + Slot::Sequence));
    storeLe32(rs + Slot::Extra, 1);
    if (m_printer) {
        char text[80];
        std::snprintf(text, sizeof text, "CmdPacket: command %u is unknown: answered as failed\n",
                      static_cast<unsigned>(m_command));
        m_printer->print(text);
    }
}

void CmdPacket::reset()
{
    m_mode.reset();
    m_command = -1;
    // An exchange cut off by the set-up would otherwise keep the slot busy for good.
    m_com.abort();
}

bool CmdPacket::setRequest()
{
    const packet::CmdInfo* info = packet::findCmd(static_cast<uint32_t>(m_command));
    if (!info) {
        MB_ASSERT_UNREACHABLE();
        return false;
    }
    std::memcpy(m_request, m_requestSlot + Slot::Packet, info->requestSize);
    PacketRequest request;
    request.cmdNo = info->cmdNo;
    request.requestSize = info->requestSize;
    request.responseSize = info->responseSize;
    request.capacity = packet::PacketCapacity;
    request.request = m_request;
    request.response = m_responseSlot + Slot::Packet;
    return m_com.setRequest(request);
}

void CmdPacket::step()
{
    uint8_t* rq = m_requestSlot;
    uint8_t* rs = m_responseSlot;
    switch (m_mode.getState()) {
    case 0:
        // A request answered or abandoned before this set-up is not served again.
        storeLe32(rs + Slot::Sequence, loadLe32(rq + Slot::Sequence));
        storeLe32(rs + Slot::Answered, loadLe32(rq + Slot::Answered));
        m_mode.setState(1);
        break;
    case 1:
        if (m_mode.getSubState() == 0) {
            const uint32_t sequence = loadLe32(rq + Slot::Sequence);
            if (sequence != loadLe32(rs + Slot::Answered)) {
                m_command = loadLe32(rq + Slot::CmdNo);
                storeLe32(rs + Slot::Sequence, sequence);
                if (packet::findCmd(static_cast<uint32_t>(m_command)))
                    m_mode.setSubState(1);
                else
                    refuseUnknown();
            }
        } else if (m_com.open()) {
            m_mode.setState(2);
        }
        break;
    case 2:
        if (m_mode.getSubState() == 0) {
            if (setRequest())
                m_mode.setSubState(1);
        } else if (m_com.step()) {
            m_mode.setState(3);
        }
        break;
    case 3:
        if (m_mode.getSubState() == 0) {
            // Written after the packet, so a consistent read never shows the
            // answered sequence without its answer.
            storeLe32(rs + Slot::CmdNo, static_cast<uint32_t>(m_command));
            storeLe32(rs + Slot::Answered, loadLe32(rs + Slot::Sequence));
            storeLe32(rs + Slot::Extra, m_com.getErrorCode() != 0 ? 1 : 0);
            m_mode.setSubState(1);
        } else if (m_com.close()) {
            m_mode.setState(1);
        }
        break;
    default:
        break;
    }
}

}  // namespace mb::com
