// A simulated card server on loopback: AES-128-ECB packets, accounts by access code and FeliCa id, scripted answers.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sim {

class CardServerSim {
public:
    using AccessCode = std::array<std::uint8_t, 10>;
    using FeliCaId = std::array<std::uint8_t, 16>;

    // Listens on 127.0.0.1:port (0: a free port picked at random); running() tells whether it does.
    CardServerSim(const std::array<std::uint8_t, 16>& key, std::uint16_t port);
    ~CardServerSim();
    CardServerSim(const CardServerSim&) = delete;
    CardServerSim& operator=(const CardServerSim&) = delete;
    // Picks a free port the way the platform server does: random slots, tried until one binds.
    static std::unique_ptr<CardServerSim> startOnFreePort(const std::array<std::uint8_t, 16>& key);

    bool running() const { return listener >= 0; }
    std::uint16_t port() const { return boundPort; }

    // Accounts. The flag byte is what response 6 carries at offset 36.
    void addAccount(const AccessCode& code, std::int32_t id, std::uint8_t flag = 0);
    void addFeliCa(const FeliCaId& id, const AccessCode& code);
    bool hasAccount(const AccessCode& code);
    bool hasFeliCa(const FeliCaId& id);

    // Scripted answers, each for the next `times` requests of a command (0: every command).
    void forceResult(std::uint16_t command, std::uint16_t result, unsigned times = 1);
    void answerWithCommand(std::uint16_t command, unsigned times = 1); // the answer's command is replaced
    void silence(bool on);                    // requests are read and never answered
    void closeWithoutAnswer(unsigned times);   // the connection is closed after the request
    void split(std::size_t pieceBytes);        // answers go out in pieces (0: whole)
    void tamperIdentity(unsigned times);       // the answer's store id differs from the request's
    void wrongLength(unsigned times);          // the answer's length field is not its command's size

    struct Request {
        std::vector<std::uint8_t> encrypted; // as received
        std::vector<std::uint8_t> plain;     // decrypted
    };
    std::vector<Request> requests();
    unsigned count(std::uint16_t command);

private:
    void acceptLoop();
    void serve(int fd);
    bool answer(const std::vector<std::uint8_t>& request, std::vector<std::uint8_t>& out);
    bool take(unsigned& counter);

    std::array<std::uint8_t, 16> key;
    int listener = -1;
    int stopPipe[2] = {-1, -1};
    std::uint16_t boundPort = 0;
    std::thread acceptor;
    std::mutex mutex;
    std::vector<std::thread> workers;
    std::vector<int> sockets;
    std::atomic<bool> stopping{false};

    std::map<AccessCode, std::pair<std::int32_t, std::uint8_t>> accounts;
    std::map<FeliCaId, AccessCode> feliCas;
    std::int32_t nextAccount = 1000;
    std::uint64_t nextCode = 5000000000000000001ull; // access codes handed out by FeliCa registration
    std::uint16_t forcedCommand = 0, forcedResult = 0;
    unsigned forcedTimes = 0;
    std::uint16_t replaceCommand = 0;
    unsigned replaceTimes = 0;
    bool silent = false;
    unsigned closeTimes = 0, tamperTimes = 0, wrongLengthTimes = 0;
    std::size_t piece = 0;
    std::vector<Request> seen;
};

} // namespace sim
