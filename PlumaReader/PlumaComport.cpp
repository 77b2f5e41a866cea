// The port worker: send each queue's head, wait, re-arm or drop on silence, route replies.
#include "PlumaComport.h"

#include <chrono>

#include "ComChannel.h"
#include "NFCBuf.h"
#include "PlumaDebugLog.h"

namespace pluma {

namespace {

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

} // namespace

cPlumaComport::cPlumaComport() = default;

cPlumaComport::~cPlumaComport()
{
    if (started)
        shutdown();
}

int cPlumaComport::initialize(const int* ports, int count, std::uint16_t& openMask)
{
    if (count <= 0)
        return 1;
    entries.clear();
    entries.resize(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        Entry& e = entries[std::size_t(i)];
        e.buffer = std::make_unique<cNFCBuf>();
        e.channel = std::make_unique<cComChannel>();
        e.port = ports[i];
        if (e.channel->open(ports[i], e.buffer.get()))
            openMask = std::uint16_t(openMask | (1u << ports[i]));
        e.active = true;
    }
    stopRequest = false;
    try {
        worker = std::thread([this] { work(); });
    } catch (...) {
        return 2;
    }
    started = true;
    return 0;
}

void cPlumaComport::releaseAndReceive(Entry& e)
{
    if (e.buffer->releaseCheck() != 0) {
        plumaLog("\nRELEASE FLAG CMD:%02x PORT:%d UNIT:%d\n\n", e.buffer->headCommand(), e.port, e.buffer->headUnit());
        e.channel->setBusy(false);
        e.buffer->setPortDeadline(0);
    }
    e.channel->receive();
}

void cPlumaComport::work()
{
    {
        std::lock_guard<std::mutex> lock(managerMutex);
        running = true;
    }
    while (!stopRequest) {
        for (Entry& e : entries) {
            if (e.buffer->length() != 0)
                e.channel->sendNext();
        }
        sleepMs(10);
        for (Entry& e : entries)
            releaseAndReceive(e);
        sleepMs(5);
    }
    {
        std::lock_guard<std::mutex> lock(managerMutex);
        running = false;
    }
    plumaLog("COMPORT THREAD EXIT!!\n");
}

int cPlumaComport::shutdown()
{
    if (!started)
        return 0;
    int bits = 0;
    stopRequest = true;
    for (int i = 0; i < 3000 && running; ++i)
        sleepMs(1);
    if (running)
        bits |= WorkerStillRunning;
    if (worker.joinable())
        worker.join();
    started = false;
    auto anyQueued = [this] {
        for (Entry& e : entries) {
            if (e.buffer->length() != 0)
                return true;
        }
        return false;
    };
    int passes = 0;
    while (anyQueued()) {
        if (passes++ >= 3000) {
            bits |= DrainExhausted;
            break;
        }
        for (Entry& e : entries) {
            if (e.buffer->length() == 0)
                continue;
            e.channel->sendNext();
            sleepMs(10);
            releaseAndReceive(e);
            sleepMs(10);
        }
        sleepMs(1);
    }
    for (Entry& e : entries) {
        e.channel->close(true);
        e.channel.reset();
        e.buffer.reset();
    }
    entries.clear();
    return bits;
}

cNFCBuf* cPlumaComport::findBuffer(int port)
{
    for (Entry& e : entries) {
        if (e.port == port && e.buffer)
            return e.buffer.get();
    }
    return nullptr;
}

} // namespace pluma
