// Fuzz target: platform-mode PCP reply lines, parsed alone and as a service's bytes arriving on a stream.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "../Pcp_c.h"
#include "win32/Socket.h"

// The read end of a connection that has delivered the bytes and closed, and its release
// (fuzz/PcpPeer.cpp): the socket layer closes only sockets it made itself.
int closedPeerWith(const std::uint8_t* data, std::size_t size);
void releasePeer(int fd);

using namespace pcp;

namespace {

// Every keyword and value the message hands out ends inside its text.
void checkMessage(const PcpRecvMessage& m)
{
    if (m.count < 0 || m.count > 64)
        __builtin_trap();
    for (std::int32_t k = 0; k < m.count; ++k) {
        const char* keyword = pcppGetKeyword(&m, k);
        if (keyword == nullptr || std::memchr(keyword, 0, std::size_t(m.text + sizeof m.text - keyword)) == nullptr)
            __builtin_trap();
        const char* value = pcppGetCommand(&m, keyword);
        if (value != nullptr && std::memchr(value, 0, std::size_t(m.text + sizeof m.text - value)) == nullptr)
            __builtin_trap();
    }
}

// The bytes as one receive buffer (at most 256 bytes), checked and split as the stream does
// once it holds a line end: only then is a buffer split.
void parseLine(const std::uint8_t* data, std::size_t size)
{
    const std::uint32_t length = std::uint32_t(size < 256 ? size : 256);
    const char* line = reinterpret_cast<const char*>(data);
    pcppCheckRecvMsg(line, length, 1);
    pcppCheckRecvMsg(line, length, 0);
    if (std::memchr(line, '\n', length) == nullptr && std::memchr(line, '\r', length) == nullptr)
        return;
    PcpRecvMessage m;
    const std::int32_t used = pcppChangeRequest(line, length, &m);
    if (used > std::int32_t(length))
        __builtin_trap();
    if (used >= 0)
        checkMessage(m);
}

// The bytes as what a service sent on the control connection before closing it: every line
// the stream takes is parsed, until it reports an error or the connection's end.
void receiveAll(const std::uint8_t* data, std::size_t size)
{
    const int fd = closedPeerWith(data, size);
    static PcpStream stream;
    std::memset(&stream, 0, sizeof stream);
    pcppInitStream(&stream);
    stream.control.socket = std::uintptr_t(fd);
    stream.control.state = 2; // connected
    for (int line = 0; line <= int(size); ++line) {
        if (pcppRecvResponse(&stream, 0) != 0)
            break;
        checkMessage(stream.message);
    }
    pcppClose(&stream);
    releasePeer(fd);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool started = [] {
        WSADATA wsa;
        return WSAStartup(0x0202, &wsa) == 0;
    }();
    if (!started)
        __builtin_trap();
    parseLine(data, size);
    receiveAll(data, size);
    return 0;
}
