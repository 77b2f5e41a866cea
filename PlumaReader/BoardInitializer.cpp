// Identity registration and the alive check; a refused check start reports the server as not reachable.
#include "BoardInitializer.h"

#include <cstring>
#include <mutex>

#include "PlumaDebugLog.h"
#include "PlumaLib.h"
#include "PlumaLibHolder.h"
#include "com/Debug.h"

namespace pluma {

namespace {

struct Slot {
    std::mutex mutex;
    BoardInitializer* instance = nullptr;
};

Slot& slot()
{
    static Slot s; // the named singleton's slot
    return s;
}

} // namespace

BoardInitializer* BoardInitializer::getInstance()
{
    Slot& s = slot();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.instance == nullptr)
        s.instance = new BoardInitializer;
    return s.instance;
}

void BoardInitializer::release()
{
    Slot& s = slot();
    std::lock_guard<std::mutex> lock(s.mutex);
    delete s.instance;
    s.instance = nullptr;
}

bool BoardInitializer::init(int index, const char* gameId, const char* machineSerial, std::uint32_t storeId)
{
    if (gameId == nullptr || machineSerial == nullptr || index < 0 || index >= 4)
        return false;
    if (strnlen(gameId, 8) < 4 || strnlen(machineSerial, 16) < 11)
        return false;
    PlumaLibHolder::getInstance()->get(index)->setBoardInfo(gameId, machineSerial, storeId);
    registered[std::size_t(index)] = true;
    return true;
}

bool BoardInitializer::isInitialized(int index) const
{
    return index >= 0 && index < 4 && registered[std::size_t(index)];
}

void BoardInitializer::start()
{
    if (running)
        return;
    running = true;
    // A check that never started has found nothing alive.
    refused = PlumaLibHolder::getInstance()->get(0)->startDBAliveCheck(nullptr) != 0;
}

int BoardInitializer::poll()
{
    if (!running)
        return 0;
    cPlumaLib* lib = PlumaLibHolder::getInstance()->get(0);
    int result;
    if (refused) {
        result = 9;
    } else {
        if (!lib->isDBAliveCheckDone())
            return 0;
        result = int(lib->getResult().aliveResult);
    }
    running = false;
    refused = false;
    mb::debugPrint("PlumaDB err %d\n", result);
    if (result == 0) {
        mb::debugPrint("PLUMA DB ALIVE\n");
        return 1;
    }
    mb::debugPrint("PLUMA DB DEAD\n");
    return 2;
}

} // namespace pluma
