// Private Part: the transport and packet layers of the PCP client, as the API layer calls them.
#pragma once

#include "platform/Pcp.h"

namespace pcp {

std::uint32_t nowMs();

// Transport (pcpt). Codes: 0 done, 1 busy, 2 peer closed, negative errors.
std::int32_t pcptInitStream(PcptRecord* record);
void pcptSetConfig(PcptRecord* record, int index, std::uint32_t value);
std::int32_t pcptOpenClient(PcptRecord* record, const char* address, std::uint16_t port, std::int32_t wait);
std::int32_t pcptIsBusy(PcptRecord* record, std::int32_t wait); // continues a connect
std::int32_t pcptSendAllMsg(PcptRecord* record, const char* data, std::uint32_t length, std::int32_t wait);
std::int32_t pcptRecv(PcptRecord* record, char* buffer, std::uint32_t* length, std::int32_t wait);
std::int32_t pcptCheckEvent(PcptRecord* record, long wanted, std::int32_t wait);
void pcptCloseDataSock(PcptRecord* record);
void pcptClose(PcptRecord* record);

// Packet layer (pcpp). Codes as the packet table.
std::int32_t pcppInitStream(PcpStream* stream);
void pcppClose(PcpStream* stream);
std::int32_t pcppOpenClient(PcpStream* stream, const char* address, std::uint16_t port, std::uint32_t timeout,
                            std::int32_t wait);
std::int32_t pcppSendRequest(PcpStream* stream, std::int32_t wait);
std::int32_t pcppRecvResponse(PcpStream* stream, std::int32_t wait);
std::int32_t pcppOpenBinaryClient(PcpStream* stream, std::uint16_t port, std::int32_t wait);
std::int32_t pcppSendBinary(PcpStream* stream, std::int32_t wait);
std::int32_t pcppRecvBinary(PcpStream* stream, std::int32_t wait);
void pcppCloseBinary(PcpStream* stream);
std::int32_t pcppIsBusy(PcpStream* stream, std::int32_t wait);

std::int32_t mapTransportToPacket(std::int32_t code);
std::int32_t mapPacketToApi(std::int32_t code);

extern int g_debugLevel;

} // namespace pcp

#define PCP_DEBUG(...)                                                     \
    do {                                                                   \
        if (pcp::g_debugLevel >= 1)                                        \
            pfiDebugPrintf(__func__, __LINE__, __VA_ARGS__);               \
    } while (0)
