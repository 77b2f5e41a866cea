// Port holder: unit values to ports, the manager's life, the server-address cache.
#include "PlumaPortHolder.h"

#include <mutex>

#include "PlumaComport.h"
#include "PlumaDebugLog.h"

namespace pluma {

namespace {

struct HolderSlot {
    std::mutex mutex;
    PlumaPortHolder* holder = nullptr;
};

HolderSlot& slot()
{
    static HolderSlot s; // the named singleton's slot
    return s;
}

} // namespace

PlumaPortHolder::PlumaPortHolder() = default;
PlumaPortHolder::~PlumaPortHolder() = default;

PlumaPortHolder* PlumaPortHolder::getInstance()
{
    HolderSlot& s = slot();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.holder == nullptr)
        s.holder = new PlumaPortHolder;
    return s.holder;
}

void PlumaPortHolder::release()
{
    {
        HolderSlot& s = slot();
        std::lock_guard<std::mutex> lock(s.mutex);
        delete s.holder;
        s.holder = nullptr;
    }
    PlumaDebugLog::release();
}

int PlumaPortHolder::initialize(const int* units, int count, bool keepWinsock)
{
    if (isInitialised)
        return 4;
    // Sockets need no start-up here; keepWinsock is remembered for shutdown's symmetry.
    int list[10];
    int n = 0;
    for (int i = 0; i < count && n < 10; ++i) {
        const int port = units[i] % 10;
        bool seen = false;
        for (int k = 0; k < n; ++k)
            seen = seen || list[k] == port;
        if (!seen)
            list[n++] = port;
    }
    manager = std::make_unique<cPlumaComport>();
    plumaLog("m_pPlumaComport Adr:%lx\n", (unsigned long)(std::uintptr_t)manager.get());
    mask = 0;
    ports = n;
    const int r = manager->initialize(list, n, mask);
    if (r != 0)
        return r;
    keepSockets = keepWinsock;
    isInitialised = true;
    return 0;
}

int PlumaPortHolder::shutdown()
{
    if (!isInitialised)
        return 99;
    const int bits = manager->shutdown();
    manager.reset();
    isInitialised = false;
    return bits;
}

cNFCBuf* PlumaPortHolder::findBuffer(int port) { return manager ? manager->findBuffer(port) : nullptr; }

void PlumaPortHolder::storeServerAddress(const std::uint8_t value[16])
{
    for (int i = 0; i < 16; ++i)
        address[std::size_t(i)] = value[i];
    addressValid = true;
}

void PlumaPortHolder::clearServerAddress()
{
    address.fill(0);
    addressValid = false;
}

std::optional<std::array<std::uint8_t, 16>> PlumaPortHolder::serverAddress() const
{
    if (!addressValid)
        return std::nullopt;
    return address;
}

} // namespace pluma
