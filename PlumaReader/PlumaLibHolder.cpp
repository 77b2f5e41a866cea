// Library holder: its named slot and the libraries' order of construction and destruction.
#include "PlumaLibHolder.h"

#include <mutex>

#include "PlumaLib.h"

namespace pluma {

namespace {

struct HolderSlot {
    std::mutex mutex;
    PlumaLibHolder* holder = nullptr;
};

HolderSlot& slot()
{
    static HolderSlot s; // the named singleton's slot
    return s;
}

} // namespace

PlumaLibHolder::PlumaLibHolder()
{
    for (auto& lib : libs)
        lib = std::make_unique<cPlumaLib>(30);
}

PlumaLibHolder::~PlumaLibHolder()
{
    for (int i = kUnits - 1; i >= 0; --i)
        libs[std::size_t(i)].reset();
}

PlumaLibHolder* PlumaLibHolder::getInstance()
{
    HolderSlot& s = slot();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.holder == nullptr)
        s.holder = new (std::nothrow) PlumaLibHolder;
    return s.holder;
}

void PlumaLibHolder::release()
{
    PlumaLibHolder* h;
    {
        HolderSlot& s = slot();
        std::lock_guard<std::mutex> lock(s.mutex);
        h = s.holder;
        s.holder = nullptr;
    }
    delete h;
}

cPlumaLib* PlumaLibHolder::get(int index)
{
    return index >= 0 && index < kUnits ? libs[std::size_t(index)].get() : nullptr;
}

} // namespace pluma
