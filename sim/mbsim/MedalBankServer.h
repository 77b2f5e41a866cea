// Simulated medal-bank server on a loopback address: scripted answers over real TCP.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace sim::medalbank {

class Bank;

// How the server treats the next exchanges (one exchange per connection).
struct Script {
    uint32_t seqZeroReplies = 0;  // sequence replies with seqNo 0 before the number
    uint32_t seqBusy = 0;  // busy answers to the sequence request
    uint32_t answerBusy = 0;  // busy answers to the request
    uint32_t dataBusy = 0;  // busy responses to the data request
    uint32_t seqResCode = 0;  // after the busy ones; not 0 refuses the exchange
    uint32_t answerResCode = 0;
    uint32_t answerNgCode = 0;
    uint32_t dataResCode = 0;  // the result code of the data phase's response
    uint32_t seqNo = 4660;  // the number handed out
    uint32_t records = 0;  // GetUsrData: records behind the 56 bytes
    uint32_t claimedRecords = 0xFFFFFFFF;  // the num field; all ones: records
    uint32_t chunk = 0;  // send every answer in pieces of this many bytes (0: whole)
    bool silent = false;  // accept and read, never answer
    Bank* bank = nullptr;  // answers from these accounts instead of the pattern (shared, not owned)
};

// What the server saw of one exchange.
struct Exchange {
    std::vector<std::vector<uint8_t>> packets;  // every packet received, in order
    std::vector<std::vector<uint8_t>> sent;  // every packet answered, in order
};

class MedalBankServer {
public:
    // address: IPv4 in host byte order (a 127.x.y.z address keeps tests apart).
    explicit MedalBankServer(uint32_t address, uint16_t port = 7000);
    ~MedalBankServer();

    // listening false: bind but never listen, so connects are refused at once.
    // accepting false: listen with a full queue, so connects never complete.
    bool start(bool listening = true, bool accepting = true);
    void stop();

    void setScript(const Script& script);
    std::vector<Exchange> exchanges();
    size_t exchangeCount();

    // Request and response sizes of every command, header included.
    static uint32_t requestSize(uint32_t cmdNo);
    static uint32_t responseSize(uint32_t cmdNo);
    static bool hasData(uint32_t cmdNo, const std::vector<uint8_t>& request);
    // The body the server answers for a command (deterministic pattern).
    static std::vector<uint8_t> responseFor(uint32_t cmdNo, uint32_t seqNo, const Script& script,
                                            const std::vector<uint8_t>& request);

private:
    void run();
    void serve(int connection);
    bool readExact(int connection, uint8_t* buffer, size_t size);
    bool sendAll(int connection, const std::vector<uint8_t>& data, uint32_t chunk);

    uint32_t m_address;
    uint16_t m_port;
    int m_listener = -1;
    std::vector<int> m_fillers;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    Script m_script;
    std::vector<Exchange> m_exchanges;
};

}  // namespace sim::medalbank
