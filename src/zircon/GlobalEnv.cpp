// Global environment loading, and the registration of the framework's data library and its "geo" handler.
#include "zircon/GlobalEnv.h"

#include "basalt/CheckReport.h"
#include "objects/ObjectSystem.h"
#include "objects/Serializer.h"
#include "zircon/GlobalEnvData.h"

namespace zircon {

// Holds one environment record at a time and swaps it when a stream is loaded, falling back to a
// default record when the stream yields nothing usable. Separately, it ties the "geo" format to a
// binary handler. A static registrar does this at once if the object system is already running,
// and otherwise through registerSelf(); both paths meet in registerLibrary(). That function needs
// the library to exist, and the shared handler pointer turns a repeated call into a no-op.
OBSIDIAN_DEFINE_LIBRARY(Libzircon)

namespace {

// The "geo" handler; created with the library, deleted when it is unregistered.
obsidian::SerializeHandler* g_geoHandler = nullptr;

GlobalEnvData* createDefault()
{
    obsidian::ClassObject* classObject = GlobalEnvData::ensureClass();
    return classObject != nullptr ? static_cast<GlobalEnvData*>(classObject->create()) : nullptr;
}

// Registers the handler once the library exists, when the object system starts.
class GeoHandlerRegister : public obsidian::SelfRegister {
public:
    GeoHandlerRegister()
    {
        if (obsidian::ObjectSystem::getInstance() != nullptr)
            registerLibrary();
    }
    ~GeoHandlerRegister() override
    {
        if (obsidian::ObjectSystem::getInstance() != nullptr)
            unregisterLibrary();
    }
    void registerSelf() override { registerLibrary(); }
};
GeoHandlerRegister g_geoHandlerRegister;

} // namespace

void registerLibrary()
{
    if (Libzircon::get() == nullptr || g_geoHandler != nullptr)
        return;
    g_geoHandler = new obsidian::SerializeHandlerBinary;
    obsidian::Serializer::registerHandler(g_geoHandler, "geo");
}

void unregisterLibrary()
{
    if (g_geoHandler == nullptr)
        return;
    // The serializer must let go of the handler before it is deleted; the null afterwards lets
    // registerLibrary() add a new one.
    obsidian::Serializer::unregisterHandler(g_geoHandler);
    delete g_geoHandler;
    g_geoHandler = nullptr;
}

GlobalEnv::GlobalEnv() : _pGEData(createDefault()) {}

GlobalEnv::~GlobalEnv()
{
    if (_pGEData != nullptr)
        _pGEData->release();
    _pGEData = nullptr;
}

void GlobalEnv::load(const void* buffer, std::uint32_t size)
{
    if (_pGEData != nullptr) {
        _pGEData->release();
        _pGEData = nullptr;
    }
    {
        obsidian::Serializer serializer;
        obsidian::Object* root =
            buffer != nullptr && size != 0 ? serializer.restoreFromMemory(buffer, size, 0) : nullptr;
        if (root != nullptr) {
            // The cast holds only for this class, so a root of another class is released and the
            // load counts as failed.
            if (root->isKindOf(GlobalEnvData::ensureClass()))
                _pGEData = static_cast<GlobalEnvData*>(root);
            else
                root->release();
        }
    }
    if (_pGEData == nullptr) {
        ore::logFailedCheck("oreGfxUtil", "failed to serialize.", "_pGEData != NULL", "..\\..\\src\\zircon\\GlobalEnv",
                            419);
        _pGEData = createDefault();
    }
}

} // namespace zircon
