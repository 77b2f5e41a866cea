// Channel of one port: writes the head of its queue and routes each reply to the driver that waits.
#include "ComChannel.h"

#include <mutex>

#include "NFCBuf.h"
#include "PlumaClock.h"
#include "PlumaDebugLog.h"
#include "PlumaRequester.h"
#include "ReaderFrame.h"
#include "Sci.h"

namespace pluma {

cComChannel::cComChannel() = default;

cComChannel::~cComChannel() { close(true); }

bool cComChannel::open(int port, cNFCBuf* buffer)
{
    queue = buffer;
    if (queue != nullptr)
        queue->setPort(port);
    sci = std::make_unique<cSci>();
    plumaLog("m_pSci Adr:%lx\n", (unsigned long)(std::uintptr_t)sci.get());
    if (!sci->open(port) || !sci->configure(cSci::Settings{}))
        return false;
    portNumber = port;
    assembler = FrameAssembler(port);
    return true;
}

void cComChannel::close(bool dropBuffer)
{
    sci.reset();
    if (dropBuffer)
        queue = nullptr;
}

void cComChannel::writeHead()
{
    std::vector<std::uint8_t> frame = queue->markSent();
    if (sci && !frame.empty())
        sci->write(frame.data(), frame.size());
}

void cComChannel::sendNext()
{
    if (queue == nullptr || busyFlag || queue->length() == 0 || queue->headSent() != 0)
        return;
    const std::uint8_t command = queue->headCommand();
    if (command != 0x80)
        plumaLog("## Send Execute : [1/%d] cmd:%02x Port:%d Unit:%d\n\n", int(queue->length()), command, portNumber,
                 queue->headUnit());
    queue->setHeadDeadline(cNFCBuf::kReplySpanMs);
    if (command != 0x80 && command != 0x81) {
        busyFlag = true;
        queue->setPortDeadline(deadlineAfter(cNFCBuf::kReplySpanMs));
    }
    // LED commands without reply go out back to back.
    while (queue->length() > 1 && queue->headCommand() == 0x80 && queue->secondCommand() == 0x80) {
        writeHead();
        queue->releaseCheck();
    }
    writeHead();
}

void cComChannel::receive()
{
    if (!sci || queue == nullptr)
        return;
    std::uint8_t bytes[256];
    const long n = sci->read(bytes, sizeof bytes);
    if (n <= 0 || n >= long(sizeof bytes))
        return;
    assembler.feed(bytes, std::size_t(n), [this](const std::uint8_t* raw, std::size_t count) { dispatch(raw, count); });
}

void cComChannel::dispatch(const std::uint8_t* raw, std::size_t count)
{
    ReaderFrame::Reply reply;
    if (!ReaderFrame::decodeReply(raw, count, reply))
        return;
    queue->setLastStatus(reply.status);
    const int unit = reply.command >= 0x80 ? int(reply.address) - 8 : int(reply.address);
    plumaLog("DECODE CMD:%02x UNIT:%d %d\n", reply.command, unit, reply.status);
    const std::uint8_t headCommand = queue->headCommand();
    const int headUnit = queue->headUnit();
    if (queue->length() == 0 || reply.command != headCommand || unit != headUnit) {
        plumaLog("!! DIFFICULT COMMAND RCV:%02x SND:%02x UNIT:%d %d %d %d\n", reply.command, headCommand, unit,
                 headUnit, portNumber, reply.status);
        return;
    }
    std::lock_guard<std::mutex> hold(queue->dispatchMutex());
    PlumaRequester* requester = queue->headRequester();
    if (requester == nullptr) {
        plumaLog("INSTANCE GET ERROR!! COM:%d N:%d\n", reply.command, int(queue->length()));
        return;
    }
    plumaLog("## Receive Command: cmd:%02xh Responce:%d Port:%d Unit:%d Time:%lld\n", reply.command, reply.status,
             portNumber, unit, queue->responseTime());
    if (reply.status == 3) {
        sci.reset();
        plumaLog("COMPORT INITIALIZE!! PORT:%d\n", portNumber);
        requester->onPortReopen();
        open(portNumber, queue);
    }
    if (!requester->onReply(reply.command, reply.status, reply.data.data(), reply.data.size()))
        plumaLog("Unknown Command -> %xh SEQ:%d Reader:%d\n", reply.command, reply.sequence, unit);
    if (queue->headCommand() == reply.command) {
        plumaLog("CMD:%x RESTIME:%lld\n", reply.command, queue->responseTime());
        plumaLog("INSTANCE CLEAR19\n");
        queue->clearRequester(nullptr);
    }
}

} // namespace pluma
