// The game's packet slot over the request and response slots.
#include "medalbank/CmdPacket.h"

#include "com/Assert.h"
#include "com/Endian.h"
#include "com/MbPacket.h"
#include "medalbank/Usr.h"
#include "shm/MedalBankShm.h"

#include <cstring>

namespace mb::com {

namespace bank = mb::shm::medalbank;
using packet::MbPacketHeader;

// Exchanges one packet at a time through the request and response slots. postRequest copies the
// packet in and raises the request's Sequence; pollResponse waits until the response's Answered
// equals that number, copies the answer out and records the number in the request's own Answered.
// getUsrRecord reads the response slot itself, so it belongs after a poll that returned 1 and
// before the next post. While the offline word is set, posts succeed without touching the slots
// and polls only count.
CmdPacket::CmdPacket(shm::Usr& usr) : m_usr(usr) {}

bool CmdPacket::offline() { return loadLe32(m_usr.gameArea() + bank::GameArea::OfflineWord) != 0; }

void CmdPacket::makeHeader(uint32_t cmdNo, uint8_t* packet)
{
    const packet::CmdInfo* info = packet::findCmd(cmdNo);
    if (info == nullptr) {
        MB_ASSERT_UNREACHABLE();
        return;
    }
    // Only the header is cleared and rewritten; the body the caller filled in stays.
    std::memset(packet, 0, MbPacketHeader::Size);
    storeLe32(packet + MbPacketHeader::CmdNo, cmdNo);
    storeLe32(packet + MbPacketHeader::BodySize, info->requestSize - MbPacketHeader::Size);
}

bool CmdPacket::postRequest(uint32_t cmdNo, uint8_t* packet)
{
    m_lastPost = 1;
    if (offline())
        return true;
    uint8_t* rq = m_usr.requestSlot();
    const uint8_t* rs = m_usr.responseSlot();
    // The slot is busy until the response side has reached the last Sequence. An answer that was
    // never polled does not block the next post.
    if (loadLe32(rq + bank::Slot::Sequence) != loadLe32(rs + bank::Slot::Answered)) {
        m_lastPost = 0;
        return false;
    }
    const packet::CmdInfo* info = packet::findCmd(cmdNo);
    if (info == nullptr) {
        MB_ASSERT_UNREACHABLE();
        m_lastPost = 0;
        return false;
    }
    makeHeader(cmdNo, packet);
    storeLe32(rq + bank::Slot::CmdNo, cmdNo);
    std::memcpy(rq + bank::Slot::Packet, packet, info->requestSize);
    // Raised last, once command and packet are in place, because a changed Sequence is what marks
    // a request as outstanding. Sequences are compared only for equality, so wrapping needs no
    // special case.
    storeLe32(rq + bank::Slot::Sequence, loadLe32(rq + bank::Slot::Sequence) + 1);
    return true;
}

uint32_t CmdPacket::pollResponse(uint32_t cmdNo, uint8_t* answer)
{
    if (offline()) {
        // Two polls return 0 and the third returns 1, then the count restarts. The answer buffer
        // is not written, so callers see what it held before.
        if (++m_offlinePolls >= 3) {
            m_offlinePolls = 0;
            return m_lastPoll = 1;
        }
        return m_lastPoll = 0;
    }
    uint8_t* rq = m_usr.requestSlot();
    const uint8_t* rs = m_usr.responseSlot();
    const uint32_t requestSeq = loadLe32(rq + bank::Slot::Sequence);
    // With Sequence 5, an own Answered of 5 means the answer was already taken; 4 there and 5 in
    // the response means one is ready.
    if (requestSeq == loadLe32(rq + bank::Slot::Answered) || requestSeq != loadLe32(rs + bank::Slot::Answered))
        return m_lastPoll = 0;
    if (loadLe32(rs + bank::Slot::CmdNo) != cmdNo)
        return m_lastPoll = 3;
    const packet::CmdInfo* info = packet::findCmd(cmdNo);
    if (info == nullptr)
        return m_lastPoll = 3;
    std::memcpy(answer, rs + bank::Slot::Packet, info->responseSize);
    // Marked as taken before the error checks, so a failed answer is reported as 3 once and later
    // polls return 0. The returns of 3 above leave the answer untaken.
    storeLe32(rq + bank::Slot::Answered, loadLe32(rs + bank::Slot::Answered));
    if (loadLe32(rs + bank::Slot::Extra) != 0)  // any non-zero error flag is a failure
        return m_lastPoll = 3;
    const uint32_t resCode = loadLe32(answer + MbPacketHeader::ResCode);
    if (!packet::isAnsweredResult(resCode))
        return m_lastPoll = 3;  // the relay flags these too; the body is not an answer either way
    return m_lastPoll = (resCode == packet::ResReported ? 2 : 1);
}

bool CmdPacket::getUsrRecord(uint32_t index, uint8_t* record)
{
    const uint8_t* rs = m_usr.responseSlot();
    const uint8_t* answer = rs + bank::Slot::Packet;
    if (m_lastPoll != 1 || loadLe32(m_usr.requestSlot() + bank::Slot::CmdNo) != packet::GetUsrData ||
        loadLe32(rs + bank::Slot::CmdNo) != packet::GetUsrData)
        return false;
    // The relay keeps the data part inside its 4096-byte buffer: at most 35 records.
    const uint32_t fit = (packet::PacketCapacity - packet::UsrDataRecords) / packet::UsrRecordSize;
    // Both limits apply: with a reported count of 40, index 34 is still the last one read.
    if (index >= loadLe32(answer + packet::UsrDataNum) || index >= fit)
        return false;
    std::memcpy(record, answer + packet::UsrDataRecords + index * packet::UsrRecordSize, packet::UsrRecordSize);
    return true;
}

}  // namespace mb::com
