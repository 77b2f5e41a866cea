// A small game-side client of the medal-bank shared memory, for tests of the relay.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace mb::shm {
class Client;
}

namespace sim::medalbank {

// Client 0 of the block: link set-up, heartbeat, request slot and response slot.
class GameSide {
public:
    enum Poll { Pending = 0, Done = 1, DoneResCode2 = 2, Failed = 3 };

    GameSide();
    ~GameSide();

    // Starts the link set-up with the server address (host byte order).
    void initialize(uint32_t serverAddress);
    // Queues a system command on channel 0 (1 init, 2 reset).
    void postSystem(uint32_t value);
    // One step: set-up, heartbeat, publish and read.
    void step();
    bool isRunning() const { return m_setup == 5; }

    // Posts a request packet (cmdNo from its first word) when nothing is outstanding.
    bool post(const std::vector<uint8_t>& packet);
    // The answer of the posted request, copying answerSize bytes.
    Poll poll(uint32_t cmdNo, uint32_t answerSize, std::vector<uint8_t>& answer);

    // The relay's area as last read consistently, and the game's own area.
    const uint8_t* relayArea() const { return m_relay.data(); }
    uint8_t* gameArea() { return m_game.data(); }
    uint32_t relayHeartbeat() const;
    bool relayReady() const;
    std::string consoleText() const;  // the 48 rows, joined by line feeds
    // Writes the request slot's sequence words directly (restart cases).
    void setSequences(uint32_t requestSeq, uint32_t takenSeq);

private:
    std::unique_ptr<mb::shm::Client> m_client;
    std::vector<uint8_t> m_relay;
    std::vector<uint8_t> m_game;
    uint32_t m_address = 0;
    int m_setup = -1;  // -1 idle, 0..4 set-up steps, 5 running
};

// The real relay program as a child process, its output in a file.
class RelayProcess {
public:
    RelayProcess() = default;
    ~RelayProcess();
    // Starts the program with arguments; output goes to outputPath.
    bool start(const std::vector<std::string>& args, const std::string& outputPath);
    // Waits for the exit up to ms; the exit code, or -1000 when still running.
    int wait(int ms);
    void kill();
    int pid() const { return m_pid; }

    static std::string binary();

private:
    int m_pid = -1;
};

std::string readFile(const std::string& path);

}  // namespace sim::medalbank
