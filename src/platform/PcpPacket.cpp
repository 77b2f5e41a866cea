// PCP packet layer: prompt, request lines, reply lines with their checks, binary transfers, and every phase's time limit.
#include <cstdio>
#include <cstring>

#include "Pcp_c.h"
#include "win32/Socket.h"

namespace pcp {

namespace {

enum Phase : std::uint32_t {
    kIdle = 0, kConnecting = 1, kPrompt = 3, kSending = 4, kReceiving = 7, kDataConnect = 8,
    kBinarySend = 9, kAckWait = 10, kBinaryRecv = 11, kAckSend = 12, kCloseWait = 13, kPartial = 15,
};

// What a phase step may wait: the limit L from the last progress A, the
// caller's wait W (-1 unbounded) from the call's start S.
struct Blocking {
    std::int32_t wait;
    bool limited;
};

Blocking pcppGetBlockingTime(const PcpStream* s, std::uint32_t limit, std::int32_t callerWait, std::uint32_t callStart)
{
    const std::uint32_t now = nowMs();
    const std::uint32_t elapsed = now - s->lastProgress;
    // A limit already used up ends the phase whatever the caller's wait: a
    // caller that polls with wait 0 must still see the time-out.
    if (limit <= elapsed)
        return {0, true};
    Blocking b{0, true};
    {
        const std::uint32_t rest = limit - elapsed;
        if (callerWait != -1 && std::uint32_t(callerWait) <= rest)
            b = {callerWait, false};
        else
            b = {std::int32_t(rest), true};
    }
    if (callerWait != -1) {
        const std::uint32_t spent = now - callStart;
        if (std::uint32_t(callerWait) <= spent)
            b = {0, false};
        else if (std::uint32_t(b.wait) > std::uint32_t(callerWait) - spent)
            b = {std::int32_t(std::uint32_t(callerWait) - spent), false};
    }
    return b;
}

void progress(PcpStream* s) { s->lastProgress = nowMs(); }

void resetReceive(PcpStream* s)
{
    s->recvFill = 0;
    s->recvFree = 256;
    s->partialLine = false;
    std::memset(s->recvBuffer, 0, sizeof(s->recvBuffer));
}

// A connection failure: the control connection is closed and the buffer reset.
std::int32_t failConnection(PcpStream* s, std::int32_t code)
{
    pcptClose(&s->control);
    resetReceive(s);
    s->phase = kIdle;
    s->openPrompt = false;
    return s->packetResult = code;
}

std::int32_t failData(PcpStream* s, std::int32_t code)
{
    pcptClose(&s->data);
    s->phase = kIdle;
    return s->packetResult = code;
}

// Removes every '>' met in one walk over the buffer; true when there was one.
bool pcppCheckPrompt(PcpStream* s)
{
    bool found = false;
    std::uint32_t i = 0;
    while (i < s->recvFill) {
        if (s->recvBuffer[i] == '>') {
            std::memmove(s->recvBuffer + i, s->recvBuffer + i + 1, s->recvFill - i - 1);
            --s->recvFill;
            ++s->recvFree;
            s->recvBuffer[s->recvFill] = '\0';
            found = true;
            ++i; // the byte moved into its place is not looked at again in this walk
        } else {
            ++i;
        }
    }
    return found;
}

bool hasLineEnd(const PcpStream* s)
{
    for (std::uint32_t i = 0; i < s->recvFill; ++i)
        if (s->recvBuffer[i] == '\r' || s->recvBuffer[i] == '\n')
            return true;
    return false;
}

// Receives once into the free space within the step's wait: 0 data, 1 busy, else a packet error.
std::int32_t receiveSome(PcpStream* s, std::int32_t wait)
{
    if (s->recvFree == 0)
        return -5; // a line longer than the buffer
    std::uint32_t length = s->recvFree;
    const std::int32_t t = pcptRecv(&s->control, s->recvBuffer + s->recvFill, &length, wait);
    if (t == 0) {
        s->recvFill += length;
        s->recvFree -= length;
        s->recvBuffer[s->recvFill] = '\0';
        progress(s);
        return 0;
    }
    return t == 1 ? 1 : mapTransportToPacket(t == 2 ? -1 : t);
}

std::int32_t runPrompt(PcpStream* s, std::int32_t wait, std::uint32_t start)
{
    s->phase = kPrompt;
    const std::int32_t code = s->openPrompt ? -12 : -6;
    for (;;) {
        if (pcppCheckPrompt(s)) {
            progress(s);
            s->phase = kIdle;
            return 0;
        }
        const Blocking b = pcppGetBlockingTime(s, s->responseTimeout, wait, start);
        const std::int32_t r = receiveSome(s, b.wait);
        if (r == 1) {
            if (b.limited)
                return failConnection(s, code);
            return 1;
        }
        if (r < 0)
            return failConnection(s, r);
    }
}

std::int32_t runSend(PcpStream* s, std::int32_t wait, std::uint32_t start)
{
    s->phase = kSending;
    const std::int32_t code = s->openPrompt ? -12 : -6;
    s->control.sendSlice = s->limitLine;
    const Blocking b = pcppGetBlockingTime(s, s->responseTimeout, wait, start);
    const std::int32_t t = pcptSendAllMsg(&s->control, s->packet.text, s->packet.length + 2, b.wait);
    if (t == 1) {
        if (b.limited) {
            s->openPrompt = false;
            return failConnection(s, code);
        }
        return 1;
    }
    s->openPrompt = false;
    progress(s);
    s->phase = kIdle;
    if (t != 0)
        return failConnection(s, mapTransportToPacket(t));
    return 0;
}

std::int32_t runReceive(PcpStream* s, std::int32_t wait, std::uint32_t start)
{
    for (;;) {
        s->phase = s->partialLine ? kPartial : kReceiving;
        if (hasLineEnd(s)) {
            if (pcppCheckRecvMsg(s->recvBuffer, s->recvFill, 1) != 0) {
                PCP_DEBUG("error Response format error\n");
                resetReceive(s);
                s->phase = kIdle;
                return s->packetResult = -5;
            }
            const std::int32_t used = pcppChangeRequest(s->recvBuffer, s->recvFill, &s->message);
            if (used < 0) {
                resetReceive(s);
                s->phase = kIdle;
                return s->packetResult = -5;
            }
            std::memmove(s->recvBuffer, s->recvBuffer + used, s->recvFill - std::uint32_t(used));
            s->recvFill -= std::uint32_t(used);
            s->recvFree += std::uint32_t(used);
            s->recvBuffer[s->recvFill] = '\0';
            s->partialLine = false;
            progress(s);
            s->phase = kIdle;
            return s->packetResult = 0;
        }
        const bool partial = s->recvFill > 0;
        const Blocking b = pcppGetBlockingTime(s, partial ? s->limitLine : s->responseTimeout, wait, start);
        const std::int32_t r = receiveSome(s, b.wait);
        if (r == 1) {
            if (b.limited)
                return failConnection(s, partial ? -7 : -6);
            s->partialLine = s->recvFill > 0;
            return 1;
        }
        if (r < 0)
            return failConnection(s, r);
        s->partialLine = true;
    }
}

std::int32_t runConnect(PcpStream* s, PcptRecord* record, std::int32_t wait, std::uint32_t start, bool resume,
                        const char* address, std::uint16_t port)
{
    const Blocking b = pcppGetBlockingTime(s, s->limitConnect, wait, start);
    const std::int32_t t = resume ? pcptIsBusy(record, b.wait) : pcptOpenClient(record, address, port, b.wait);
    if (t == 1) {
        if (b.limited) {
            PCP_DEBUG("error Time out error\n");
            pcptClose(record);
            s->phase = kIdle;
            return -11;
        }
        return 1;
    }
    if (t != 0) {
        PCP_DEBUG("error pcptOpenClient error = %d\n", t);
        pcptClose(record);
        s->phase = kIdle;
        return mapTransportToPacket(t);
    }
    progress(s);
    return 0;
}

std::int32_t continueOpen(PcpStream* s, std::int32_t wait, std::uint32_t start, bool resume, const char* address,
                          std::uint16_t port)
{
    if (!resume || s->phase == kConnecting) {
        s->phase = kConnecting;
        const std::int32_t c = runConnect(s, &s->control, wait, start, resume, address, port);
        if (c != 0)
            return s->packetResult = c;
        s->openPrompt = true;
    }
    const std::int32_t p = runPrompt(s, wait, start);
    if (p < 0)
        PCP_DEBUG("error pcppRecvPrompt error = %d\n", p);
    return s->packetResult = p;
}

std::int32_t continueRequest(PcpStream* s, std::int32_t wait, std::uint32_t start)
{
    if (s->phase != kSending && !s->openPrompt) {
        const std::int32_t p = runPrompt(s, wait, start);
        if (p != 0)
            return s->packetResult = p;
    }
    return s->packetResult = runSend(s, wait, start);
}

std::int32_t continueSendBinary(PcpStream* s, std::int32_t wait, std::uint32_t start)
{
    if (s->phase != kAckWait) {
        s->phase = kBinarySend;
        s->data.sendSlice = s->limitBinary;
        const Blocking b = pcppGetBlockingTime(s, s->limitBinary, wait, start);
        const std::int32_t t =
            pcptSendAllMsg(&s->data, static_cast<const char*>(s->sendBinary), s->sendBinarySize, b.wait);
        if (t == 1) {
            if (b.limited)
                return failData(s, -13);
            return 1;
        }
        if (t != 0)
            return failData(s, mapTransportToPacket(t));
        progress(s);
        s->ackReceived = 0;
    }
    s->phase = kAckWait;
    const Blocking b = pcppGetBlockingTime(s, s->limitAck, wait, start);
    std::uint32_t length = sizeof(s->ack);
    const std::int32_t t = pcptRecv(&s->control, reinterpret_cast<char*>(s->ack), &length, b.wait);
    if (t == 1) {
        if (b.limited)
            return failData(s, -14);
        return 1;
    }
    s->phase = kIdle;
    if (t != 0)
        return failData(s, mapTransportToPacket(t == 2 ? -1 : t));
    progress(s);
    bool acknowledged = false;
    for (std::uint32_t i = 0; i < length; ++i) {
        if (!acknowledged && s->ack[i] == '$') {
            acknowledged = true;
        } else if (acknowledged && s->recvFree > 0) {
            // What followed the acknowledgement (the next prompt) belongs to the line stream.
            s->recvBuffer[s->recvFill++] = char(s->ack[i]);
            --s->recvFree;
            s->recvBuffer[s->recvFill] = '\0';
        }
    }
    return s->packetResult = acknowledged ? 0 : -9; // one receive decides
}

std::int32_t continueRecvBinary(PcpStream* s, std::int32_t wait, std::uint32_t start)
{
    if (s->phase == kIdle || s->phase == kBinaryRecv) {
        s->phase = kBinaryRecv;
        auto* out = static_cast<char*>(s->recvBinary);
        while (s->binaryReceived < s->recvBinarySize) {
            const Blocking b = pcppGetBlockingTime(s, s->limitBinary, wait, start);
            std::uint32_t length = s->recvBinarySize - s->binaryReceived;
            const std::int32_t t = pcptRecv(&s->data, out + s->binaryReceived, &length, b.wait);
            if (t == 1) {
                if (b.limited) {
                    resetReceive(s);
                    return failData(s, -13);
                }
                return 1;
            }
            if (t != 0)
                return failData(s, mapTransportToPacket(t == 2 ? -1 : t));
            s->binaryReceived += length;
            progress(s);
        }
        s->phase = kAckSend;
        s->control.operation = 0;
    }
    if (s->phase == kAckSend) {
        s->control.sendSlice = s->limitBinary;
        const Blocking b = pcppGetBlockingTime(s, s->limitAck, wait, start);
        const std::int32_t t = pcptSendAllMsg(&s->control, "$", 1, b.wait);
        if (t == 1) {
            if (b.limited)
                return failData(s, -14);
            return 1;
        }
        if (t != 0)
            return failData(s, mapTransportToPacket(t));
        progress(s);
        s->phase = kCloseWait;
    }
    const Blocking b = pcppGetBlockingTime(s, s->limitAck, wait, start);
    char tail[8];
    std::uint32_t length = sizeof(tail);
    const std::int32_t t = pcptRecv(&s->data, tail, &length, b.wait);
    if (t == 1) {
        if (b.limited)
            return failData(s, -13);
        return 1;
    }
    s->phase = kIdle;
    return s->packetResult = 0; // the sender closed, or sent more: the transfer is over
}

} // namespace

std::int32_t pcppInitStream(PcpStream* s)
{
    const std::int32_t a = pcptInitStream(&s->control);
    if (a != 0)
        return mapTransportToPacket(a);
    const std::int32_t b = pcptInitStream(&s->data);
    if (b != 0)
        return mapTransportToPacket(b);
    pcptSetConfig(&s->data, 3, 1); // only the control connection sets TCP_NODELAY
    s->responseTimeout = 60000;
    s->lastProgress = 0;
    s->phase = kIdle;
    s->packetResult = -17;
    resetReceive(s);
    s->ackWanted = 8;
    s->ackReceived = 0;
    s->limitLine = 1000;
    s->limitBinary = 10000;
    s->limitAck = 10000;
    s->limitConnect = 60000;
    s->openPrompt = false;
    return 0;
}

void pcppClose(PcpStream* s)
{
    pcptClose(&s->control);
    pcptClose(&s->data);
    resetReceive(s);
    s->phase = kIdle;
    s->openPrompt = false;
}

std::int32_t pcppOpenClient(PcpStream* s, const char* address, std::uint16_t port, std::uint32_t timeout,
                            std::int32_t wait)
{
    if (address == nullptr) {
        PCP_DEBUG("error IpAddr isn't set\n");
        return -5;
    }
    s->responseTimeout = timeout;
    s->openPrompt = false;
    resetReceive(s);
    progress(s);
    return continueOpen(s, wait, nowMs(), false, address, port);
}

std::int32_t pcppSendRequest(PcpStream* s, std::int32_t wait)
{
    if (s->packet.length + 2 >= 257 || pcppCheckRecvMsg(s->packet.text, s->packet.length + 2, 0) != 0) {
        PCP_DEBUG("error Message format error\n");
        return s->packetResult = -5;
    }
    return continueRequest(s, wait, nowMs());
}

std::int32_t pcppRecvResponse(PcpStream* s, std::int32_t wait) { return runReceive(s, wait, nowMs()); }

std::int32_t pcppOpenBinaryClient(PcpStream* s, std::uint16_t port, std::int32_t wait)
{
    if (wait == -1 || wait > 60000)
        wait = 60000;
    const std::uint32_t start = nowMs();
    s->phase = kDataConnect;
    progress(s);
    char address[16];
    std::snprintf(address, sizeof(address), "%s", inet_ntoa_w(in_addr_w{s->control.peer.address}));
    const std::int32_t r = runConnect(s, &s->data, wait, start, false, address, port);
    if (r == 1 && wait == 60000) // still busy after the cut wait
        return failData(s, -11);
    if (r != 1)
        s->phase = kIdle;
    return s->packetResult = r;
}

std::int32_t pcppSendBinary(PcpStream* s, std::int32_t wait)
{
    progress(s);
    s->phase = kIdle;
    return continueSendBinary(s, wait, nowMs());
}

std::int32_t pcppRecvBinary(PcpStream* s, std::int32_t wait)
{
    std::memset(s->recvBinary, 0, s->recvBinarySize);
    s->binaryReceived = 0;
    progress(s);
    s->phase = kIdle;
    return continueRecvBinary(s, wait, nowMs());
}

void pcppCloseBinary(PcpStream* s)
{
    pcptClose(&s->data);
    if (s->phase >= kDataConnect && s->phase <= kCloseWait)
        s->phase = kIdle;
}

std::int32_t pcppIsBusy(PcpStream* s, std::int32_t wait)
{
    const std::uint32_t start = nowMs();
    switch (s->phase) {
    case kIdle: return 3;
    case kConnecting: return continueOpen(s, wait, start, true, nullptr, 0);
    case kPrompt:
        // The prompt awaited for a request (open-prompt flag clear) goes on with the send.
        if (s->openPrompt)
            return continueOpen(s, wait, start, true, nullptr, 0);
        return continueRequest(s, wait, start);
    case kSending: return s->packetResult = runSend(s, wait, start);
    case kReceiving:
    case kPartial: return runReceive(s, wait, start);
    case kDataConnect: {
        const std::int32_t r = runConnect(s, &s->data, wait, start, true, nullptr, 0);
        if (r != 1)
            s->phase = kIdle;
        return s->packetResult = r;
    }
    case kBinarySend:
    case kAckWait: return continueSendBinary(s, wait, start);
    case kBinaryRecv:
    case kAckSend:
    case kCloseWait: return continueRecvBinary(s, wait, start);
    default: return -17;
    }
}

} // namespace pcp
