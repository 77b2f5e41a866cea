// The PCP text protocol's client: one stream per service connection, request lines, parsed replies, binary transfers.
#pragma once

#include <cstdint>

#include "platform/PfCommon.h"

// The request line being built: text ends in CR LF; length excludes it.
struct PcpSendPacket {
    char text[256];
    std::uint32_t length;
};

// One parsed reply: keywords and values NUL-separated in text.
struct PcpRecvMessage {
    char text[256];
    std::uint8_t keyword[64]; // start of each keyword
    std::uint8_t value[64];   // start of each value; 0 = no value
    std::int32_t count;
};

// An IPv4 socket address, laid out as sockaddr_in (port and address in network order).
struct PcpPeerAddress {
    std::uint16_t family;
    std::uint16_t port;
    std::uint32_t address;
    std::uint8_t zero[8];
};

// One TCP connection of a stream. Sockets and events are Winsock's SOCKET and
// WSAEVENT, kept as plain words so that this header needs no socket header.
struct PcptRecord {
    std::uintptr_t listenSocket;
    std::uintptr_t socket;
    std::uint32_t operation; // 0 none, 1 connect, 2 send, 3 receive
    std::uint32_t state;     // 0 not connected, 1 listening, 2 connected
    std::int32_t result;
    std::uint32_t sendSlice;
    std::uint32_t config[4]; // connect-attempt time, (unused), linger, Nagle
    void* event;
    void* listenEvent;
    std::uint32_t sendOffset;  // bytes of the current send already gone
    std::uint32_t sendAttempt; // waits made for the current send
    std::uint32_t attemptStart;
    bool refused; // the current connect attempt was refused
    PcpPeerAddress peer;
};

// One client connection to one platform service process. Owned by the caller;
// the library allocates nothing.
struct PcpStream {
    PcptRecord control;
    PcptRecord data;
    // Packet layer.
    std::uint32_t responseTimeout;
    std::uint32_t lastProgress;
    std::uint32_t phase;
    std::int32_t packetResult;
    char recvBuffer[257];
    std::uint32_t recvFree;
    std::uint32_t recvFill;
    std::uint8_t ack[8];
    std::uint32_t ackWanted;
    std::uint32_t ackReceived;
    std::uint32_t binaryReceived;
    std::uint32_t limitLine;      // rest of a partial line, and the request send slice
    std::uint32_t limitBinary;    // each binary chunk, and the binary send slice
    std::uint32_t limitAck;       // acknowledgement and data-connection close
    std::uint32_t limitConnect;   // connect and accept
    bool partialLine;
    bool openPrompt;
    std::int32_t phaseCode; // time-out code of the phase in progress
    std::uint32_t phaseLimit;
    // API layer.
    std::int32_t apiResult;
    std::uint32_t apiOperation;
    void* recvBinary;
    std::uint32_t recvBinarySize;
    const void* sendBinary;
    std::uint32_t sendBinarySize;
    std::uint32_t binaryDirection; // 1 sending
    PcpRecvMessage message;
    PcpSendPacket packet;
};

// A wait of PCP_WAIT_FOREVER runs the operation to its end; 0 only starts it.
constexpr std::int32_t PCP_WAIT_FOREVER = -1;

// API result codes.
constexpr std::int32_t PCPA_BUSY = 1;
constexpr std::int32_t PCPA_CLOSED = 2;       // the peer closed the connection
constexpr std::int32_t PCPA_IDLE = 3;         // nothing in progress
constexpr std::int32_t PCPA_ERR_LINE_TIMEOUT = -3;
constexpr std::int32_t PCPA_ERR_FORMAT = -4;  // also a null address or a failed initialisation
constexpr std::int32_t PCPA_ERR_TIMEOUT = -5; // prompt or response time-out
constexpr std::int32_t PCPA_ERR_BUFFER = -6;
constexpr std::int32_t PCPA_ERR_NO_ACK = -7;
constexpr std::int32_t PCPA_ERR_NO_BINARY_BUFFER = -9;
constexpr std::int32_t PCPA_ERR_STREAM = -10;
constexpr std::int32_t PCPA_ERR_CONNECT_TIMEOUT = -13;
constexpr std::int32_t PCPA_ERR_OPEN_PROMPT = -14; // the service connected but sent no prompt in time
constexpr std::int32_t PCPA_ERR_BINARY_TIMEOUT = -15;
constexpr std::int32_t PCPA_ERR_ACK_TIMEOUT = -16;
constexpr std::int32_t PCPA_ERR_WINSOCK = -20;
constexpr std::int32_t PCPA_NOTHING_YET = -21;

extern "C" {
std::int32_t pcpaInitStream(PcpStream* stream);
void pcpaClose(PcpStream* stream);
std::int32_t pcpaOpenClient(PcpStream* stream, const char* address, std::uint16_t port, std::uint32_t responseTimeout,
                            std::int32_t wait);
PcpSendPacket* pcpaSetSendPacket(PcpStream* stream, const char* keyword, const char* value);
PcpSendPacket* pcpaAddSendPacket(PcpStream* stream, const char* keyword, const char* value);
std::int32_t pcpaSendRequest(PcpStream* stream, std::int32_t wait);
std::int32_t pcpaRecvResponse(PcpStream* stream, std::int32_t wait);
std::int32_t pcpaIsBusy(PcpStream* stream, std::int32_t wait);
std::int32_t pcpaGetKeywordNum(PcpStream* stream);
const char* pcpaGetKeyword(PcpStream* stream, std::int32_t index);
const char* pcpaGetCommand(PcpStream* stream, const char* keyword);
std::int32_t pcpaOpenBinaryClient(PcpStream* stream, std::uint16_t port, std::int32_t wait);
std::int32_t pcpaSetSendBinaryBuffer(PcpStream* stream, const void* buffer, std::uint32_t size);
std::int32_t pcpaSetRecvBinaryBuffer(PcpStream* stream, void* buffer, std::uint32_t size);
std::int32_t pcpaSendBinary(PcpStream* stream, std::int32_t wait);
std::int32_t pcpaRecvBinary(PcpStream* stream, std::int32_t wait);
void pcpaCloseBinary(PcpStream* stream);

// The line rules and the parse, usable on their own (fixtures, the simulated services).
// Mode 0 checks a request line, 1 a response line; 0 when the line is well formed, else -5.
std::int32_t pcppCheckRecvMsg(const char* line, std::uint32_t length, int responseMode);
// Parses one line into message; the bytes consumed (line end included), or -1.
std::int32_t pcppChangeRequest(const char* line, std::uint32_t length, PcpRecvMessage* message);
const char* pcppGetKeyword(const PcpRecvMessage* message, std::int32_t index);
const char* pcppGetCommand(const PcpRecvMessage* message, const char* keyword);
PcpSendPacket* pcppSetSendPacket(PcpSendPacket* packet, const char* keyword, const char* value);
PcpSendPacket* pcppAddSendPacket(PcpSendPacket* packet, const char* keyword, const char* value);
}
