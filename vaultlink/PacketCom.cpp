// The medal-bank TCP exchange, driven one step per relay loop through the socket layer.
#include "PacketCom.h"

#include "PacketDump.h"
#include "ShmSys.h"
#include "com/Assert.h"
#include "com/Endian.h"
#include "com/MbPacket.h"
#include "com/Mode.h"
#include "com/Socket.h"

#include <cstdio>
#include <cstring>

namespace mb::com {

using namespace mb::com::packet;

// One exchange as a state machine: 2 to 7 fetch a sequence number, 8 to 13 send the request and
// read the answer header, 14 to 19 fetch the data, and 20 is the end for success and failure
// alike. action() starts sends and receives and judges replies. In states 4, 10 and 16 it waits
// for the send() callback, in 6, 12 and 18 for recv().
class PacketCom::Impl : public socket::ClientCallBack {
public:
    Impl(shm::Sys& sys, const RefPtr<PrintBase>& printer) : sys(sys), printer(printer), dump(printer) {}

    void print(const char* format, uint32_t value)
    {
        char text[256];
        std::snprintf(text, sizeof text, format, value);
        if (printer)
            printer->print(text);
    }

    // A busy answer: wait and repeat the phase, at most four tries in all.
    void busyRetry()
    {
        if (mode.countRetry(0) <= BusyRetryMax) {
            mode.setTimeout(BusyWait);
            // Substate 1 makes the phase's judging state wait for the timer and then go back to
            // its send state.
            mode.setSubState(1);
        } else {
            errorCode = ErrorTimeout;
            mode.setState(20);
        }
    }
    // Gives each of the three phases its own count of busy tries. A repeat jumps straight back to
    // state 3, 9 or 15 without passing here, so its count keeps growing.
    void startPhase(uint32_t next)
    {
        mode.resetTimer();
        mode.clearRetry(0);
        mode.setState(next);
    }

    void action();

    // ClientCallBack
    void setInterface(const RefPtr<socket::Interface>& i) override { interface = i; }
    void error(uint32_t no) override
    {
        print("PacketCom::error() no=%d\n", no);
        // Numbers 3 and 4 become a timeout, any other non-zero number a connection error. The
        // exchange ends in state 20 even for 0.
        errorCode = no == 0 ? ErrorNone : (no == 3 || no == 4) ? ErrorTimeout : ErrorConnect;
        mode.setState(20);
    }
    void onOpen() override {}
    void onConnect() override {}
    void onClose() override {}
    bool send() override;
    bool recv(uint32_t size, uint32_t& more) override;
    // done is set by action() in state 20 and cleared by setRequest() and abort().
    bool isEnd() override { return done != 0; }

    shm::Sys& sys;
    RefPtr<PrintBase> printer;
    PacketDump dump;
    Mode mode;
    RefPtr<socket::Interface> interface;
    RefPtr<socket::ClientManager> manager;
    uint32_t errorCode = ErrorNone;
    // Holds pointers into the caller's buffers, which must stay valid until the exchange is over.
    PacketRequest request;
    uint32_t cmdNo = 0;
    uint8_t sequenceRequest[MbPacketHeader::Size] = {};
    uint8_t sequenceReply[MbPacketHeader::Size] = {};
    uint8_t answerHeader[MbPacketHeader::Size] = {};
    uint8_t dataRequest[MbPacketHeader::Size] = {};
    // Zero means that the fixed part of an answer is still due; recv() uses this to ask for the
    // GetUsrData records just once.
    uint32_t recvCount = 0;
    uint8_t done = 0;
};

// Called once a packet is out: moves from the waiting state to the one that starts the matching
// receive.
bool PacketCom::Impl::send()
{
    switch (mode.getState()) {
    case 4: mode.setState(5); break;
    case 10: mode.setState(11); break;
    case 16: mode.setState(17); break;
    default:
        MB_ASSERT_UNREACHABLE();
        mode.setState(0);
        break;
    }
    return true;
}

// Called when size bytes have come in. For GetUsrData the first call finds the record count in the
// fixed part and asks through more for the records behind it; the state then stays at 18 until the
// next call.
bool PacketCom::Impl::recv(uint32_t size, uint32_t& more)
{
    more = 0;
    uint64_t further = 0;
    if (cmdNo == GetUsrData && mode.getState() == 18 && recvCount == 0) {
        // The record count comes from the server: size it in 64 bits so no
        // count can wrap past the capacity check.
        const uint64_t num = loadLe32(request.response + UsrDataNum);
        const bool vein = loadLe32(request.request + UsrDataVeinDataFlg) != 0;
        further = num * (vein ? UsrRecordVeinSize : UsrRecordSize);
    }
    // Checked before more is granted, so records that would not fit in the response buffer are
    // never requested.
    if (uint64_t(size) + further > request.capacity) {
        if (printer)
            printer->print("PacketCom::recv() overflow\n");
        errorCode = ErrorOverflow;
        mode.setState(20);
    } else {
        more = static_cast<uint32_t>(further);
        // Also taken when the server reports 0 records: the answer is then complete with its fixed
        // part.
        if (more == 0) {
            switch (mode.getState()) {
            case 6: mode.setState(7); break;
            case 12: mode.setState(13); break;
            case 18: mode.setState(19); break;
            default: MB_ASSERT_UNREACHABLE(); break;
            }
        }
    }
    ++recvCount;
    return true;
}

void PacketCom::Impl::action()
{
    switch (mode.getState()) {
    case 2:
        // Stays in state 2 until the socket layer has handed over its interface through
        // setInterface().
        if (interface && interface->begin())
            startPhase(3);
        break;
    case 3:
        // A send that is not accepted leaves the state as it is, so the next step tries again; the
        // other sends and receives work the same way.
        if (interface->send(sequenceRequest, MbPacketHeader::Size)) {
            dump.header(true, sequenceRequest);
            mode.setState(4);
        }
        break;
    case 5:
        if (interface->recv(sequenceReply, MbPacketHeader::Size)) {
            recvCount = 0;
            mode.setState(6);
        }
        break;
    case 7:
        if (mode.getSubState() == 0) {
            dump.header(false, sequenceReply);
            const uint32_t resCode = loadLe32(sequenceReply + MbPacketHeader::ResCode);
            const uint32_t seqNo = loadLe32(sequenceReply + MbPacketHeader::SeqNo);
            if (resCode == ResSuccess && seqNo != 0) {
                mode.setState(8);
            } else if (resCode == ResSuccess) {
                mode.resetTimer();  // no number yet: ask again at once
                // This path bypasses busyRetry(), so it does not use up any of the busy tries.
                mode.setSubState(1);
            } else if (resCode == ResBusy) {
                busyRetry();
            } else {
                // Nothing of this command was answered: report it as failed.
                errorCode = ErrorRefused;
                mode.setState(20);
            }
        } else if (mode.remaining() == 0) {
            mode.setState(3);
        }
        break;
    case 8:
        startPhase(9);
        break;
    case 9: {
        uint8_t* packet = const_cast<uint8_t*>(request.request);
        // Stamps the number obtained in the first phase into the packet. The const is cast away
        // because CmdPacket passes its own private copy of the request, not the game's area. A
        // busy repeat sends the same number again.
        std::memcpy(packet + MbPacketHeader::SeqNo, sequenceReply + MbPacketHeader::SeqNo, 4);
        if (interface->send(packet, request.requestSize)) {
            dump.request(packet);
            mode.setState(10);
        }
        break;
    }
    case 11:
        if (interface->recv(answerHeader, MbPacketHeader::Size)) {
            recvCount = 0;
            mode.setState(12);
        }
        break;
    case 13:
        if (mode.getSubState() == 0) {
            // Copied before the result is judged, so a refused command still leaves the server's
            // header in the response.
            std::memcpy(request.response, answerHeader, MbPacketHeader::Size);
            dump.header(false, answerHeader);
            const uint32_t resCode = loadLe32(answerHeader + MbPacketHeader::ResCode);
            if (resCode == ResSuccess) {
                // A command without a data phase is finished here, with the header as its whole
                // answer and the error code still ErrorNone.
                mode.setState(hasDataPhase(cmdNo, request.request) ? 14 : 20);
            } else if (resCode == ResBusy) {
                busyRetry();
            } else {
                // Some result codes other than success still count as an answer: the error code
                // stays clear and the caller finds the result in the response header.
                if (!isAnsweredResult(resCode))
                    errorCode = ErrorRefused;
                mode.setState(20);
            }
        } else if (mode.remaining() == 0) {
            mode.setState(9);
        }
        break;
    case 14:
        startPhase(15);
        break;
    case 15:
        std::memcpy(dataRequest + MbPacketHeader::SeqNo, sequenceReply + MbPacketHeader::SeqNo, 4);
        if (interface->send(dataRequest, MbPacketHeader::Size)) {
            dump.header(true, dataRequest);
            mode.setState(16);
        }
        break;
    case 17:
        // Reads the full response over the header that state 13 placed at the same address.
        if (interface->recv(request.response, request.responseSize)) {
            recvCount = 0;
            mode.setState(18);
        }
        break;
    case 19:
        if (mode.getSubState() == 0) {
            uint32_t received = request.responseSize;
            if (cmdNo == GetUsrData) {
                const uint64_t num = loadLe32(request.response + UsrDataNum);
                const bool vein = loadLe32(request.request + UsrDataVeinDataFlg) != 0;
                // The product fits, because recv() has already held it against the response
                // capacity.
                received += static_cast<uint32_t>(num * (vein ? UsrRecordVeinSize : UsrRecordSize));
            }
            dump.response(request.response, received, request.request);
            const uint32_t resCode = loadLe32(request.response + MbPacketHeader::ResCode);
            if (resCode == ResBusy) {
                busyRetry();
            } else {
                if (!isAnsweredResult(resCode))
                    errorCode = ErrorRefused;
                mode.setState(20);
            }
        } else if (mode.remaining() == 0) {
            mode.setState(15);
        }
        break;
    case 20:
        // Makes isEnd() true for the socket layer. step() reports the end only when update() also
        // returns true.
        done = 1;
        break;
    default:
        break;  // 0, 1 and the states in which the socket layer moves on
    }
}

PacketCom::PacketCom(shm::Sys& sys, const RefPtr<PrintBase>& printer) : m_impl(new Impl(sys, printer)) {}

PacketCom::~PacketCom()
{
    // The manager holds the callback (the implementation): break the cycle.
    m_impl->manager = nullptr;
    m_impl->interface = nullptr;
}

bool PacketCom::open()
{
    Impl& m = *m_impl;
    const uint32_t state = m.mode.getState();
    if (state == 1)
        return true;
    // A new connection is made only from the unused state 0 or the finished state 20; an exchange
    // under way is left alone.
    if (state != 0 && state != 20)
        return false;
    socket::Setting setting;
    setting.kind = socket::KindTcp;
    setting.address = m.sys.serverAddress();
    setting.port = Port;
    setting.sendTimeout = SendTimeout;
    setting.recvTimeout = RecvTimeout;
    // A pointer back to this implementation, which in turn holds the manager: the cycle that the
    // destructor breaks.
    setting.callback = m_impl.get();
    m.interface = nullptr;
    m.manager = new socket::ClientManager(setting);
    std::memset(m.sequenceRequest, 0, sizeof m.sequenceRequest);
    std::memset(m.sequenceReply, 0, sizeof m.sequenceReply);
    std::memset(m.answerHeader, 0, sizeof m.answerHeader);
    std::memset(m.dataRequest, 0, sizeof m.dataRequest);
    storeLe32(m.sequenceRequest + MbPacketHeader::CmdNo, CmdSequenceRequest);
    storeLe32(m.dataRequest + MbPacketHeader::CmdNo, CmdDataRequest);
    m.manager->start();
    m.mode.setState(1);
    return true;
}

bool PacketCom::setRequest(const PacketRequest& request)
{
    Impl& m = *m_impl;
    // Needs a successful open() first. On false the request is not taken over, and CmdPacket tries
    // again at its next step.
    if (m.mode.getState() != 1)
        return false;
    m.request = request;
    m.cmdNo = loadLe32(request.request + MbPacketHeader::CmdNo);
    m.errorCode = ErrorNone;
    m.done = 0;
    // A fresh answer for every exchange: nothing of an earlier one may pass for it.
    std::memset(request.response, 0, request.capacity);
    m.mode.setState(2);
    return true;
}

bool PacketCom::step()
{
    Impl& m = *m_impl;
    m.action();
    if (!m.manager || !m.manager->update())
        return false;
    return m.mode.getState() == 20;
}

uint32_t PacketCom::getErrorCode() const
{
    return m_impl->errorCode;
}

bool PacketCom::close()
{
    // False without a manager. The state is left at 20 after a finished exchange, from which
    // open() can start the next one.
    return m_impl->manager && m_impl->manager->close();
}

void PacketCom::abort()
{
    Impl& m = *m_impl;
    m.interface = nullptr;
    m.manager = nullptr;  // closes its socket
    m.done = 0;
    // Back to state 0, so the next open() builds a new manager. The last error code remains
    // readable until the next setRequest().
    m.mode.reset();
}

uint32_t PacketCom::getState() const
{
    return m_impl->mode.getState();
}

}  // namespace mb::com
