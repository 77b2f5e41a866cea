// The object library's library object and the system-version check of every data library.
#include "objects/Libobsidian.h"
#include "objects/ObjectSystem.h"
#include "objects/SelfRegister.h"
#include "objects/Serializer.h"

#include <cstdlib>

namespace obsidian {

void checkSystemVersion(u32 systemVersion)
{
    if (systemVersion < 0x10000) {
        ore::Platform::print("obsolete system!\n");
        std::exit(1);
    }
}

Libobsidian* Libobsidian::s_instance = nullptr;

Libobsidian::~Libobsidian()
{
    if (s_instance == this) {
        s_instance = nullptr;
        Serializer::deleteHandlerTable();
    }
}

Libobsidian* Libobsidian::get()
{
    if (s_instance == nullptr) {
        ObjectSystem* system = ObjectSystem::getInstance();
        if (system == nullptr)
            return nullptr;
        s_instance = new Libobsidian;
        system->registerLibrary(s_instance);
        // The object library's own handlers: "obo", "obl", "obb", "obz".
        Serializer::createHandlerTable();
    }
    return s_instance;
}

namespace {

class LibobsidianRegister : public SelfRegister {
public:
    LibobsidianRegister()
    {
        if (ObjectSystem::getInstance() != nullptr)
            Libobsidian::get();
    }
    ~LibobsidianRegister() override
    {
        ObjectSystem* system = ObjectSystem::getInstance();
        if (system != nullptr && Libobsidian::peek() != nullptr)
            system->unregisterLibrary(Libobsidian::peek());
    }
    void registerSelf() override { Libobsidian::get(); }
};

LibobsidianRegister g_LibobsidianRegister;

} // namespace

} // namespace obsidian
