// Driver basics: the device-type request, the creators, the driver and handle registries and the reports.
#include "input/InputDriver.h"

#include "input/Input_c.h"

#include "basalt/LoggerList.h"

#include <cstring>

namespace amber {

namespace {

// Holds the two process-wide registries and the shared steps that bring a driver into being. A
// creator builds its driver and passes it the collected settings; the registry then takes the
// driver under its name, where handles look it up. Both registries sit behind the pointers below,
// which are null before create and after destroy. Handles have to go before drivers, since they
// keep raw pointers to them.
DriverRegistry* gDrivers = nullptr;
InputHandleManager* gHandles = nullptr;

void send(bool warning, const char* text)
{
    char line[ore::Platform::kTextBufferSize];
    ore::Platform::formatText(line, sizeof line, "[oreInput] %s", text);
    if (warning)
        oreUtil::logWarning(line);
    else
        oreUtil::logError(line);
}

} // namespace

void reportError(const char* text) { send(false, text); }

void reportWarning(const char* text) { send(true, text); }

// ---- drivers ----

int InputDriverAbstract::onMessage(UINT, std::uintptr_t, std::intptr_t) { return 0; }

int InputDriverAbstract::requestControl(std::uint32_t command, const void* inBuffer, std::uint32_t inSize,
                                        void* outBuffer, std::uint32_t* outSize)
{
    // Buffer and size must come as a pair: a buffer with size 0 is refused just like a null buffer
    // with size 4.
    if ((inBuffer == nullptr) != (inSize == 0)) {
        reportError("requestControl() invalid argument(InBuffer pointer is null).");
        return kRequestBadArguments;
    }
    if (outBuffer != nullptr && outSize == nullptr) {
        reportError("requestControl() invalid argument(pOutBytes is null).");
        return kRequestBadArguments;
    }
    if (command != kRequestDeviceType)
        return kRequestUnknownCommand;
    // Reached only for the device-type command, so an unknown command without an output buffer
    // still answers kRequestUnknownCommand.
    if (outBuffer == nullptr || outSize == nullptr)
        return kRequestBadArguments;
    std::uint32_t type = getDeviceType();
    // Writes four bytes, so the caller has to provide at least that much room; the byte copy asks
    // no alignment of outBuffer.
    std::memcpy(outBuffer, &type, sizeof type);
    *outSize = sizeof type;
    return kRequestOk;
}

// ---- creators ----

InputHandleAbstract* CreateCallback::createHandle(InputDriverAbstract* driver, std::uint32_t deviceIndex)
{
    return driver != nullptr ? driver->createHandle(&deviceIndex) : nullptr;
}

template <class Driver>
static InputDriverAbstract* makeDriver(const DriverSettings& settings)
{
    auto* driver = new Driver;
    if (driver != nullptr)
        driver->initialize(settings);
    return driver;
}

InputDriverAbstract* KeyboardInitializer::createDriver() { return makeDriver<KeyboardDriver>(_settings); }

MouseInitializer::MouseInitializer(std::int32_t offsetX, std::int32_t offsetY, float scaleX, float scaleY)
{
    _settings.offsetX = offsetX;
    _settings.offsetY = offsetY;
    _settings.scaleX = scaleX;
    _settings.scaleY = scaleY;
}

InputDriverAbstract* MouseInitializer::createDriver() { return makeDriver<MouseDriver>(_settings); }

GamepadInitializer::GamepadInitializer(const GUID& specialModel) { _settings.specialGamepad = specialModel; }

InputDriverAbstract* GamepadInitializer::createDriver() { return makeDriver<GamepadDriver>(_settings); }

// ---- registries ----

DriverRegistry* DriverRegistry::get() { return gDrivers; }

void DriverRegistry::create()
{
    if (gDrivers == nullptr)
        gDrivers = new DriverRegistry;
}

void DriverRegistry::destroy()
{
    if (gDrivers == nullptr)
        return;
    for (auto& entry : gDrivers->_drivers)
        delete entry.second;
    delete gDrivers;
    gDrivers = nullptr;
}

bool DriverRegistry::add(InputDriverAbstract* driver)
{
    // emplace leaves an existing entry alone, so a second driver of the same name gives false and
    // stays with the caller to delete.
    return driver != nullptr && _drivers.emplace(driver->getName(), driver).second;
}

InputDriverAbstract* DriverRegistry::find(const char* name) const
{
    // The map's std::string key cannot be built from a null pointer, so null is answered before
    // the lookup.
    if (name == nullptr)
        return nullptr;
    auto found = _drivers.find(name);
    return found != _drivers.end() ? found->second : nullptr;
}

InputHandleManager* InputHandleManager::get() { return gHandles; }

void InputHandleManager::create()
{
    if (gHandles == nullptr)
        gHandles = new InputHandleManager;
}

void InputHandleManager::destroy()
{
    if (gHandles == nullptr)
        return;
    // release erases the handle from this very set through get(), so gHandles must still be set
    // here, and begin() is read afresh because the erased iterator is dead. An override of release
    // that left the handle in the set would keep this loop from ending.
    while (!gHandles->_handles.empty())
        (*gHandles->_handles.begin())->release();
    delete gHandles;
    gHandles = nullptr;
}

} // namespace amber
