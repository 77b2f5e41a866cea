// The singleton registry: an ordered list of live singletons.
#include "com/Singleton.h"

#include <algorithm>
#include <vector>

namespace mb {
namespace {

// The registry itself lives until process exit; destroyAll only empties it.
std::vector<Singleton*>& registry()
{
    static std::vector<Singleton*> list;
    return list;
}

}  // namespace

Singleton::Singleton()
{
    registry().push_back(this);
}

Singleton::~Singleton()
{
    auto& list = registry();
    auto it = std::find(list.begin(), list.end(), this);
    if (it != list.end())
        list.erase(it);
}

void Singleton::destroyAll()
{
    std::vector<Singleton*> local;
    local.swap(registry());
    for (auto it = local.rbegin(); it != local.rend(); ++it)
        delete *it;
}

int Singleton::registeredCount()
{
    return static_cast<int>(registry().size());
}

}  // namespace mb
