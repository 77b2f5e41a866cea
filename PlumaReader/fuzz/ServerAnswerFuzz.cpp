// Fuzz target: the card server's answers as the client's exchange takes them from the network, in pieces.
//
// The exchange and the packet rules are the service's own sources; the socket under them is
// this file's stand-in, which serves the input (encrypted with the exchange's key) to every
// connection the exchange makes. Input: [piece size] then the answer's plain bytes.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <vector>

#include "CardServerPacket.h"
#include "PlumaCipher.h"
#include "PlumaDBClient.h"
#include "PlumaDebugLog.h"
#include "TCPSocket.h"

namespace {

constexpr std::array<std::uint8_t, 16> kKey = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

// What the server sends on each connection, and how much of it each receive takes.
struct Answer {
    std::vector<std::uint8_t> bytes;
    std::size_t piece = 1;
    std::size_t at = 0;
};

Answer& answer()
{
    static Answer a;
    return a;
}

} // namespace

// The exchange's retry pause is a real sleep: here it takes no time.
extern "C" int nanosleep(const struct timespec*, struct timespec*) { return 0; }

namespace pluma {

cTCPSocket::cTCPSocket(bool blocking) : nonBlocking(blocking) {}
cTCPSocket::~cTCPSocket() = default;
int cTCPSocket::create()
{
    fd = 3;
    answer().at = 0; // each connection is answered from the start
    return 0;
}
int cTCPSocket::connect(const std::uint8_t*) { return fd >= 0 ? 0 : 3; }
long cTCPSocket::send(const void*, std::size_t length) { return fd >= 0 ? long(length) : -1; }
bool cTCPSocket::readable() { return fd >= 0; }
bool cTCPSocket::writable() { return fd >= 0; }
long cTCPSocket::receive(char* buffer, std::size_t size)
{
    Answer& a = answer();
    if (size == 0)
        return 0;
    if (a.at >= a.bytes.size())
        return -1; // the server closed the connection
    const std::size_t n = std::min({a.piece, size - 1, a.bytes.size() - a.at});
    std::memcpy(buffer, a.bytes.data() + a.at, n);
    buffer[n] = 0;
    a.at += n;
    return long(n);
}
void cTCPSocket::close() { fd = -1; }

} // namespace pluma

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = [] {
        pluma::PlumaDebugLog::setFileName("/dev/null");
        return true;
    }();
    (void)quiet;
    if (size == 0)
        return 0;
    Answer& a = answer();
    a.piece = 1 + data[0] % 64;
    const std::size_t length = std::min<std::size_t>(size - 1, 2048);
    a.bytes.assign(data + 1, data + 1 + length);
    a.bytes.resize(pluma::PlumaAes::encryptedLength(length));
    pluma::PlumaAes aes;
    aes.loadKey(kKey.data(), 128);
    if (length > 0)
        aes.encrypt(a.bytes.data(), length);
    a.bytes.resize(length); // an answer cut inside a block arrives as it is

    // A getPlumaAccount request, as the service's job sends it.
    std::uint8_t request[64];
    pluma::CardServerPacket::writeHeader(request, 4, {"MSLT0", "A72E01A1234", 7});
    pluma::cPlumaDBClient client(kKey);
    const std::uint8_t address[16] = {2, 0};
    client.setServerAddress(address);
    client.begin(request, pluma::CardServerPacket::sizeFor(4));
    int r;
    while ((r = client.step()) == pluma::cPlumaDBClient::InProgress) {
    }
    if (r == pluma::cPlumaDBClient::Received || r == pluma::cPlumaDBClient::ResultZero) {
        // What the job copies out of the answer: the size its command names, at most 64 bytes.
        std::array<std::uint8_t, 64> copy{};
        const std::size_t n = pluma::CardServerPacket::sizeFor(client.responseCommand());
        if (n > copy.size())
            __builtin_trap();
        std::memcpy(copy.data(), client.response(), n);
    }
    return 0;
}
