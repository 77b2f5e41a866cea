// Registers the machine's identity with the card libraries and runs the card-server alive check.
#pragma once

#include <array>
#include <cstdint>

namespace pluma {

class BoardInitializer {
public:
    static BoardInitializer* getInstance();
    static void release();

    // False when a text is missing, the game id is under 4 characters or the serial under 11.
    bool init(int index, const char* gameId, const char* machineSerial, std::uint32_t storeId);
    bool isInitialized(int index) const;
    void start();
    // 0 nothing to report, 1 server alive, 2 server not reachable.
    int poll();

private:
    BoardInitializer() = default;
    std::array<bool, 4> registered{};
    bool running = false;
    bool refused = false;
};

} // namespace pluma
