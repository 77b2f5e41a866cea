// The simulated card server: one thread accepting, one per connection, answers built from the packet table.
#include "cardserver/CardServerSim.h"

#include <chrono>
#include <cstring>
#include <random>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <nettle/aes.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace sim {

namespace {

std::uint16_t u16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }
std::uint32_t u32(const std::uint8_t* p) { return std::uint32_t(p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24); }
void put16(std::uint8_t* p, std::uint16_t v) { p[0] = std::uint8_t(v); p[1] = std::uint8_t(v >> 8); }
void put32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = std::uint8_t(v >> (8 * i));
}

// Sizes by command, as the protocol fixes them.
std::size_t sizeOf(std::uint16_t command)
{
    switch (command) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 7: return 48;
    case 8: case 10: case 100: case 101: return 32;
    case 9: return 64;
    default: return 0;
    }
}

void ecb(const std::array<std::uint8_t, 16>& key, std::uint8_t* data, std::size_t length, bool encrypt)
{
    aes128_ctx ctx;
    if (encrypt) {
        aes128_set_encrypt_key(&ctx, key.data());
        aes128_encrypt(&ctx, length, data, data);
    } else {
        aes128_set_decrypt_key(&ctx, key.data());
        aes128_decrypt(&ctx, length, data, data);
    }
}

int listenOn(std::uint16_t port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 16) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

CardServerSim::CardServerSim(const std::array<std::uint8_t, 16>& k, std::uint16_t port) : key(k)
{
    if (port == 0)
        return;
    listener = listenOn(port);
    if (listener < 0 || pipe2(stopPipe, O_CLOEXEC) != 0) {
        if (listener >= 0)
            ::close(listener);
        listener = -1;
        return;
    }
    boundPort = port;
    acceptor = std::thread([this] { acceptLoop(); });
}

std::unique_ptr<CardServerSim> CardServerSim::startOnFreePort(const std::array<std::uint8_t, 16>& key)
{
    std::random_device entropy;
    for (int attempt = 0; attempt < 64; ++attempt) {
        const std::uint16_t port = std::uint16_t(20000 + entropy() % 12000);
        auto server = std::make_unique<CardServerSim>(key, port);
        if (server->running())
            return server;
    }
    return nullptr;
}

CardServerSim::~CardServerSim()
{
    stopping = true;
    if (acceptor.joinable()) {
        const char b = 0;
        (void)!::write(stopPipe[1], &b, 1);
        acceptor.join();
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        for (int fd : sockets)
            ::shutdown(fd, SHUT_RDWR);
    }
    for (auto& w : workers)
        w.join();
    for (int fd : sockets)
        ::close(fd);
    if (listener >= 0)
        ::close(listener);
    for (int fd : stopPipe)
        if (fd >= 0)
            ::close(fd);
}

void CardServerSim::acceptLoop()
{
    for (;;) {
        pollfd p[2] = {{stopPipe[0], POLLIN, 0}, {listener, POLLIN, 0}};
        if (::poll(p, 2, -1) < 0)
            continue;
        if (p[0].revents)
            return;
        if (!(p[1].revents & POLLIN))
            continue;
        const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        const int on = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        std::lock_guard<std::mutex> lock(mutex);
        sockets.push_back(fd);
        workers.emplace_back([this, fd] { serve(fd); });
    }
}

bool CardServerSim::take(unsigned& counter)
{
    if (counter == 0)
        return false;
    --counter;
    return true;
}

void CardServerSim::serve(int fd)
{
    std::vector<std::uint8_t> in;
    std::uint8_t buffer[1024];
    std::size_t want = 16;
    bool header = false;
    while (!stopping) {
        const long n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            return;
        in.insert(in.end(), buffer, buffer + n);
        if (!header && in.size() >= 16) {
            std::uint8_t first[16];
            std::memcpy(first, in.data(), 16);
            ecb(key, first, 16, false);
            const std::size_t size = sizeOf(u16(first + 4));
            want = size < 16 ? 16 : (size + 15) / 16 * 16;
            header = true;
        }
        if (header && in.size() >= want)
            break;
    }
    if (stopping)
        return;
    Request r;
    r.encrypted.assign(in.begin(), in.begin() + long(want));
    r.plain = r.encrypted;
    ecb(key, r.plain.data(), r.plain.size(), false);
    std::vector<std::uint8_t> out;
    bool send;
    std::size_t pieceBytes;
    {
        std::lock_guard<std::mutex> lock(mutex);
        seen.push_back(r);
        if (take(closeTimes))
            send = false;
        else
            send = !silent && answer(r.plain, out);
        pieceBytes = piece;
    }
    if (!send) {
        if (silent) {
            // Hold the connection open until the client gives up.
            while (!stopping && ::recv(fd, buffer, sizeof buffer, 0) > 0) {
            }
        }
        ::shutdown(fd, SHUT_RDWR);
        return;
    }
    ecb(key, out.data(), out.size(), true);
    std::size_t sent = 0;
    while (sent < out.size() && !stopping) {
        const std::size_t chunk = pieceBytes ? std::min(pieceBytes, out.size() - sent) : out.size() - sent;
        const long n = ::send(fd, out.data() + sent, chunk, MSG_NOSIGNAL);
        if (n <= 0)
            break;
        sent += std::size_t(n);
        if (pieceBytes)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Wait for the client to close first, so no reset cuts the answer short.
    while (!stopping && ::recv(fd, buffer, sizeof buffer, 0) > 0) {
    }
}

bool CardServerSim::answer(const std::vector<std::uint8_t>& request, std::vector<std::uint8_t>& out)
{
    const std::uint8_t* q = request.data();
    const std::uint16_t command = u16(q + 4);
    std::uint16_t reply = 0;
    switch (command) {
    case 1: case 2: reply = 3; break;
    case 4: case 5: reply = 6; break;
    case 7: reply = 8; break;
    case 9: reply = 10; break;
    case 100: reply = 101; break;
    default: reply = command; break; // an unknown command is echoed with nothing in it
    }
    std::uint16_t result = 1;
    std::int32_t account = -1;
    std::uint8_t flag = 0;
    AccessCode code;
    code.fill(0xFF);
    if (command == 1 || command == 2) {
        FeliCaId id;
        std::memcpy(id.data(), q + 32, 16);
        auto f = feliCas.find(id);
        if (f == feliCas.end() && command == 2) {
            AccessCode fresh{};
            std::uint64_t v = nextCode++;
            for (int i = 19; i >= 0; --i, v /= 10)
                fresh[std::size_t(i / 2)] = std::uint8_t(fresh[std::size_t(i / 2)] | (v % 10) << (i % 2 ? 0 : 4));
            f = feliCas.emplace(id, fresh).first;
            accounts.emplace(fresh, std::make_pair(nextAccount++, std::uint8_t(0)));
        }
        if (f != feliCas.end()) {
            code = f->second;
            auto a = accounts.find(code);
            account = a == accounts.end() ? 0 : a->second.first;
        }
    } else if (command == 4 || command == 5) {
        AccessCode c;
        std::memcpy(c.data(), q + 32, 10);
        auto a = accounts.find(c);
        if (a == accounts.end() && command == 5)
            a = accounts.emplace(c, std::make_pair(nextAccount++, std::uint8_t(0))).first;
        if (a != accounts.end()) {
            account = a->second.first;
            flag = a->second.second;
        }
    }
    if (forcedTimes && (forcedCommand == 0 || forcedCommand == command)) {
        --forcedTimes;
        result = forcedResult;
    }
    if (take(replaceTimes))
        reply = replaceCommand;
    const std::size_t size = sizeOf(reply);
    // A command without a size goes out as one block; the header is built whole first.
    out.assign(size < 32 ? 32 : (size + 15) / 16 * 16, 0);
    std::memcpy(out.data(), q, 32); // the header echoes the request's identity
    put16(out.data() + 4, reply);
    put16(out.data() + 6, std::uint16_t(size));
    put16(out.data() + 8, result);
    if (take(tamperTimes))
        put32(out.data() + 16, u32(q + 16) ^ 0x5A5A5A5Au);
    if (take(wrongLengthTimes))
        put16(out.data() + 6, std::uint16_t(size + 16));
    if (reply == 3) {
        put32(out.data() + 32, std::uint32_t(account));
        std::memcpy(out.data() + 36, code.data(), 10);
    } else if (reply == 6) {
        put32(out.data() + 32, std::uint32_t(account));
        out[36] = flag;
    }
    if (size == 0)
        out.resize(16);
    return true;
}

void CardServerSim::addAccount(const AccessCode& code, std::int32_t id, std::uint8_t flag)
{
    std::lock_guard<std::mutex> lock(mutex);
    accounts[code] = {id, flag};
}

void CardServerSim::addFeliCa(const FeliCaId& id, const AccessCode& code)
{
    std::lock_guard<std::mutex> lock(mutex);
    feliCas[id] = code;
}

bool CardServerSim::hasAccount(const AccessCode& code)
{
    std::lock_guard<std::mutex> lock(mutex);
    return accounts.count(code) != 0;
}

bool CardServerSim::hasFeliCa(const FeliCaId& id)
{
    std::lock_guard<std::mutex> lock(mutex);
    return feliCas.count(id) != 0;
}

void CardServerSim::forceResult(std::uint16_t command, std::uint16_t result, unsigned times)
{
    std::lock_guard<std::mutex> lock(mutex);
    forcedCommand = command;
    forcedResult = result;
    forcedTimes = times;
}

void CardServerSim::answerWithCommand(std::uint16_t command, unsigned times)
{
    std::lock_guard<std::mutex> lock(mutex);
    replaceCommand = command;
    replaceTimes = times;
}

void CardServerSim::silence(bool on)
{
    std::lock_guard<std::mutex> lock(mutex);
    silent = on;
}

void CardServerSim::closeWithoutAnswer(unsigned times)
{
    std::lock_guard<std::mutex> lock(mutex);
    closeTimes = times;
}

void CardServerSim::split(std::size_t pieceBytes)
{
    std::lock_guard<std::mutex> lock(mutex);
    piece = pieceBytes;
}

void CardServerSim::tamperIdentity(unsigned times)
{
    std::lock_guard<std::mutex> lock(mutex);
    tamperTimes = times;
}

void CardServerSim::wrongLength(unsigned times)
{
    std::lock_guard<std::mutex> lock(mutex);
    wrongLengthTimes = times;
}

std::vector<CardServerSim::Request> CardServerSim::requests()
{
    std::lock_guard<std::mutex> lock(mutex);
    return seen;
}

unsigned CardServerSim::count(std::uint16_t command)
{
    std::lock_guard<std::mutex> lock(mutex);
    unsigned n = 0;
    for (const auto& r : seen)
        n += u16(r.plain.data() + 4) == command;
    return n;
}

} // namespace sim
