// PCP API layer: the stream's current operation and last result, and the mapping of the packet layer's codes.
#include <cstring>

#include "Pcp_c.h"

namespace {

constexpr const char* kVersion = "zozido Ver.1.08";

enum Operation : std::uint32_t { kNone = 0, kOpening = 1, kSending = 2, kReceiving = 5, kDataOpen = 6, kBinarySend = 7, kBinaryRecv = 8 };

bool noStream(const PcpStream* s)
{
    if (s != nullptr)
        return false;
    PCP_DEBUG("error PCPA stream isn't set\n");
    return true;
}

std::int32_t finish(PcpStream* s, std::uint32_t operation, std::int32_t packetCode)
{
    s->apiResult = pcp::mapPacketToApi(packetCode);
    s->apiOperation = s->apiResult == PCPA_BUSY ? operation : kNone;
    if (operation == kDataOpen && s->apiResult != 0 && s->apiResult != PCPA_BUSY)
        s->apiOperation = kDataOpen; // only a finished open of the data connection returns to none
    if (operation == kSending && s->apiResult != PCPA_BUSY)
        std::memset(&s->packet, 0, sizeof(s->packet));
    return s->apiResult;
}

} // namespace

extern "C" {

std::int32_t pcpaInitStream(PcpStream* s)
{
    if (noStream(s))
        return PCPA_ERR_STREAM;
    if (std::strlen(kVersion) == 0) {
        PCP_DEBUG("error PCPA version isn't set\n");
        return PCPA_ERR_FORMAT;
    }
    std::memset(s, 0, sizeof(*s));
    const std::int32_t r = pcp::pcppInitStream(s);
    s->apiResult = PCPA_NOTHING_YET;
    s->apiOperation = kNone;
    if (r == -16)
        return PCPA_ERR_WINSOCK;
    return r == 0 ? 0 : PCPA_ERR_FORMAT;
}

void pcpaClose(PcpStream* s)
{
    if (noStream(s))
        return;
    pcp::pcppClose(s);
    s->apiResult = PCPA_NOTHING_YET;
    s->apiOperation = kNone;
    s->binaryDirection = 0;
    std::memset(&s->packet, 0, sizeof(s->packet));
}

std::int32_t pcpaOpenClient(PcpStream* s, const char* address, std::uint16_t port, std::uint32_t timeout,
                            std::int32_t wait)
{
    if (noStream(s))
        return PCPA_ERR_STREAM;
    if (address == nullptr) {
        PCP_DEBUG("error PCPA IpAddr isn't set\n");
        return PCPA_ERR_FORMAT;
    }
    return finish(s, kOpening, pcp::pcppOpenClient(s, address, port, timeout, wait));
}

PcpSendPacket* pcpaSetSendPacket(PcpStream* s, const char* keyword, const char* value)
{
    if (noStream(s))
        return nullptr;
    return pcppSetSendPacket(&s->packet, keyword, value);
}

PcpSendPacket* pcpaAddSendPacket(PcpStream* s, const char* keyword, const char* value)
{
    if (noStream(s))
        return nullptr;
    return pcppAddSendPacket(&s->packet, keyword, value);
}

std::int32_t pcpaSendRequest(PcpStream* s, std::int32_t wait)
{
    if (noStream(s))
        return PCPA_ERR_STREAM;
    return finish(s, kSending, pcp::pcppSendRequest(s, wait));
}

std::int32_t pcpaRecvResponse(PcpStream* s, std::int32_t wait)
{
    if (noStream(s))
        return PCPA_ERR_STREAM;
    return finish(s, kReceiving, pcp::pcppRecvResponse(s, wait));
}

std::int32_t pcpaIsBusy(PcpStream* s, std::int32_t wait)
{
    if (noStream(s))
        return PCPA_ERR_STREAM;
    const std::uint32_t operation = s->apiOperation;
    const std::int32_t r = pcp::mapPacketToApi(pcp::pcppIsBusy(s, wait));
    s->apiResult = r;
    if (operation == kSending && r != PCPA_BUSY)
        std::memset(&s->packet, 0, sizeof(s->packet));
    if (r != 0 && r != PCPA_BUSY)
        s->apiOperation = kNone;
    else if (r == 0)
        s->apiOperation = kNone;
    return r;
}

std::int32_t pcpaGetKeywordNum(PcpStream* s) { return s == nullptr ? -1 : s->message.count; }

const char* pcpaGetKeyword(PcpStream* s, std::int32_t index)
{
    if (noStream(s))
        return nullptr;
    return pcppGetKeyword(&s->message, index);
}

const char* pcpaGetCommand(PcpStream* s, const char* keyword)
{
    if (noStream(s))
        return nullptr;
    return pcppGetCommand(&s->message, keyword);
}

std::int32_t pcpaOpenBinaryClient(PcpStream* s, std::uint16_t port, std::int32_t wait)
{
    if (noStream(s))
        return PCPA_ERR_STREAM;
    return finish(s, kDataOpen, pcp::pcppOpenBinaryClient(s, port, wait));
}

std::int32_t pcpaSetSendBinaryBuffer(PcpStream* s, const void* buffer, std::uint32_t size)
{
    if (noStream(s))
        return PCPA_ERR_STREAM;
    if (buffer == nullptr) {
        PCP_DEBUG("error Send Buffer isn't set\n");
        return PCPA_ERR_BUFFER;
    }
    s->sendBinary = buffer;
    s->sendBinarySize = size;
    return 0;
}

std::int32_t pcpaSetRecvBinaryBuffer(PcpStream* s, void* buffer, std::uint32_t size)
{
    if (noStream(s))
        return PCPA_ERR_STREAM;
    if (buffer == nullptr) {
        PCP_DEBUG("error Recv Buffer isn't set\n");
        return PCPA_ERR_BUFFER;
    }
    s->recvBinary = buffer;
    s->recvBinarySize = size;
    return 0;
}

std::int32_t pcpaSendBinary(PcpStream* s, std::int32_t wait)
{
    if (noStream(s))
        return PCPA_ERR_STREAM;
    if (s->sendBinary == nullptr) {
        PCP_DEBUG("error Send buffer isn't set\n");
        pcp::pcppCloseBinary(s);
        pcpaClose(s);
        return PCPA_ERR_NO_BINARY_BUFFER;
    }
    s->binaryDirection = 1;
    return finish(s, kBinarySend, pcp::pcppSendBinary(s, wait));
}

std::int32_t pcpaRecvBinary(PcpStream* s, std::int32_t wait)
{
    if (noStream(s))
        return PCPA_ERR_STREAM;
    if (s->recvBinary == nullptr) {
        PCP_DEBUG("error Recv buffer isn't set\n");
        pcp::pcppCloseBinary(s);
        pcpaClose(s);
        return PCPA_ERR_NO_BINARY_BUFFER;
    }
    s->binaryDirection = 0;
    return finish(s, kBinaryRecv, pcp::pcppRecvBinary(s, wait));
}

void pcpaCloseBinary(PcpStream* s)
{
    if (noStream(s))
        return;
    pcp::pcppCloseBinary(s);
    s->binaryDirection = 0;
}

} // extern "C"
