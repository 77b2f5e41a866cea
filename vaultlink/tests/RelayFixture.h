// Shared set-up of the relay tests: a private scope, a loopback address and stepping helpers.
#pragma once

#include "mbsim/GameSide.h"
#include "mbsim/MedalBankServer.h"
#include "shm/MedalBankShm.h"
#include "shm/Shm.h"
#include "testing/OwnIpcScope.h"

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>

namespace relaytest {

// Every test gets its own shared-memory name, instance lock and server address.
struct Scope {
    Scope()
    {
        static int counter = 0;
        ++counter;
        name = ms_test::ownIpcScope("vltest" + std::to_string(getpid()) + "_" + std::to_string(counter) + "_");
        setenv("MB_IPC_SCOPE", name.c_str(), 1);
        const uint32_t pid = static_cast<uint32_t>(getpid());
        address = (127u << 24) | ((100u + ((pid >> 8) & 0x3F)) << 16) | ((pid & 0xFF) << 8) | (uint32_t(counter) & 0xFF);
        output = "/tmp/" + name + "out.txt";
    }
    ~Scope()
    {
        mb::Shm::unlink(mb::shm::medalbank::Key);
        std::remove(output.c_str());
    }
    std::string name;
    uint32_t address;
    std::string output;
};

// Steps the game side every few milliseconds until the condition holds.
inline bool runUntil(sim::medalbank::GameSide& game, const std::function<bool()>& done, int ms)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        game.step();
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }
    return false;
}

inline void put32(std::vector<uint8_t>& v, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        v[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

inline uint32_t get32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// A request packet as the game writes it: header zeroed but cmdNo and body size.
inline std::vector<uint8_t> requestPacket(uint32_t cmdNo, uint32_t size)
{
    std::vector<uint8_t> p(size, 0);
    put32(p, 0, cmdNo);
    put32(p, 44, size - 48);
    for (size_t i = 48; i < size; ++i)
        p[i] = static_cast<uint8_t>(i * 3 + 1);
    return p;
}

}  // namespace relaytest
