// The manager's own factory; it stays outside the registry because the registry lives inside the manager.
#include "zircon/ManagerFactory.h"

#include "zircon/Manager.h"

namespace zircon {

ManagerFactory& ManagerFactory::getInstance()
{
    static ManagerFactory factory;
    return factory;
}

void* ManagerFactory::create(const char*, const void* record)
{
    if (record == nullptr)
        return nullptr;
    return new Manager(*static_cast<const Manager::InitParam*>(record));
}

const char* ManagerFactory::getName() const { return resource::kFactoryManager; }

void ManagerFactory::destroy(void* object) { delete static_cast<Manager*>(object); }

} // namespace zircon
