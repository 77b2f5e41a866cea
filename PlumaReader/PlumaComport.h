// The serial-port manager: one send queue and channel per reader port and one worker thread for all of them.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace pluma {

class cComChannel;
class cNFCBuf;

class cPlumaComport {
public:
    // Bits of the shutdown result.
    enum ShutdownBits { WorkerStillRunning = 1, WaitFailed = 2, WaitTimedOut = 4, DrainExhausted = 8 };

    cPlumaComport();
    ~cPlumaComport();
    cPlumaComport(const cPlumaComport&) = delete;
    cPlumaComport& operator=(const cPlumaComport&) = delete;

    // 0 ok, 1 no entries, 2 no worker; ports that do not open leave their bit of openMask 0.
    int initialize(const int* ports, int count, std::uint16_t& openMask);
    int shutdown();
    cNFCBuf* findBuffer(int port);
    bool workerRunning() const { return running; }

private:
    struct Entry {
        std::unique_ptr<cComChannel> channel;
        std::unique_ptr<cNFCBuf> buffer;
        int port = 0;
        bool active = false;
    };
    void work();
    void releaseAndReceive(Entry& e);

    std::vector<Entry> entries;
    std::thread worker;
    std::mutex managerMutex;
    std::atomic<bool> running{false};
    std::atomic<bool> stopRequest{false};
    bool started = false;
};

} // namespace pluma
