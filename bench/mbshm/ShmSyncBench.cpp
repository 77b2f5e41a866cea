// Cost of one synchronisation step of each side of the medal-bank block.
#include "shm/Client.h"
#include "shm/MedalBankShm.h"
#include "shm/Server.h"
#include "shm/Shm.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Times one step of the server and one of the client on the shared block, each side alone without
// its peer. Both benchmarks call this first, before the block is created, to put the process id
// into the scope variable and so keep concurrent runs apart.
void scope()
{
    setenv("MB_IPC_SCOPE", ("bench" + std::to_string(getpid()) + "_").c_str(), 1);
}

void BM_ServerUpdate(benchmark::State& state)
{
    scope();
    mb::RefPtr<mb::shm::Server> server(new mb::shm::Server(mb::shm::medalbank::makeSetting()));
    std::vector<uint8_t> relay(mb::shm::medalbank::RelayArea::Size, 1);
    std::vector<uint8_t> game(mb::shm::medalbank::GameArea::Size);
    for (auto _ : state) {
        // A full server step: take client 0's data, hand over the server's own, then update.
        server->getClientData(0, game.data());
        server->setServerData(relay.data());
        server->update();
    }
    // The reference is dropped before the block's name is unlinked.
    server = nullptr;
    mb::Shm::unlink(mb::shm::medalbank::Key);
}
BENCHMARK(BM_ServerUpdate);

void BM_ClientUpdate(benchmark::State& state)
{
    scope();
    mb::RefPtr<mb::shm::Client> client(new mb::shm::Client(0, mb::shm::medalbank::makeSetting()));
    // Both buffers are made once, so no allocation of theirs is timed.
    std::vector<uint8_t> game(mb::shm::medalbank::GameArea::Size, 2);
    std::vector<uint8_t> relay(mb::shm::medalbank::RelayArea::Size);
    for (auto _ : state) {
        client->setClientData(game.data());
        client->update();
        client->getServerData(relay.data());
    }
    client = nullptr;
    mb::Shm::unlink(mb::shm::medalbank::Key);
}
BENCHMARK(BM_ClientUpdate);

}  // namespace
