// The input controller: start-up of the drivers and handles, the per-frame update and the end.
#include "input/InterfaceController.h"

#include "input/Input_c.h"
#include "input/Platform.h"

namespace amber {

namespace {

// Brings input up, runs it each frame and takes it down, all through the single controller held
// here. Start-up lets each creator make a driver, registers it, and sorts the handles of its
// devices into lists by device type. Each update polls the drivers first and then copies their
// state into the live handles. The lists only refer to handles; the handle registry deletes them.
// The static calls do nothing or answer null while there is no controller.
InterfaceController* gController = nullptr;

} // namespace

InterfaceController* InterfaceController::getInstance() { return gController; }

void InterfaceController::append(std::uint32_t type, InputHandleAbstract* handle)
{
    // The type is checked first because it indexes _counts. A ninth handle of one type is left out
    // of the list but remains in the handle registry and is still fetched.
    if (type < kDeviceTypeCount && _counts[type] < std::uint32_t(kMaxHandles))
        _lists[type][_counts[type]++] = handle;
}

void InterfaceController::initialize(const InterfaceConfig* config)
{
    if (config == nullptr) {
        ore::Platform::breakpoint();
        return;
    }
    if (gController != nullptr)
        return;
    // Comes before the controller is made, so a failure leaves gController null and initialize can
    // be called again.
    if (!amber::Platform::initialize(config))
        return;
    gController = new InterfaceController;
    // Both registries must exist before any creator runs, since the handle constructor looks into
    // them.
    DriverRegistry::create();
    InputHandleManager::create();

    CreateCallback* creators[3 + 16] = {};
    int count = 0;
    if (config->keyboard != 0)
        creators[count++] = new KeyboardInitializer;
    if (config->mouse != 0)
        creators[count++] = new MouseInitializer(config->mouseOffsetX, config->mouseOffsetY, config->mouseScaleX,
                                                 config->mouseScaleY);
    if (config->gamepad != 0)
        creators[count++] = new GamepadInitializer(config->specialGamepad);
    // The bound covers the whole array: with all three built-in creators in use, 16 places are
    // left for extra ones.
    for (CreateCallback** extra = config->extraCreators; extra != nullptr && *extra != nullptr && count < 19; ++extra)
        creators[count++] = *extra;

    for (int i = 0; i < count; ++i) {
        CreateCallback* creator = creators[i];
        if (creator == nullptr)
            continue;
        // createDriver hands the settings to the driver at once, so the window has to be set
        // before it.
        creator->setWindow(config->window);
        InputDriverAbstract* driver = creator->createDriver();
        if (driver == nullptr) {
            reportWarning("createDriver() failed.");
            continue;
        }
        // Registration comes before the handles are made, because they find their driver by name
        // in the registry.
        gController->_valid = DriverRegistry::get()->add(driver);
        if (!gController->_valid) {
            reportWarning("cannot register driver. already register same driver name.");
            delete driver;
            continue;
        }
        for (std::uint32_t index = 0; index < driver->getDeviceCount() && gController->_valid; ++index) {
            InputHandleAbstract* handle = creator->createHandle(driver, index);
            // A skipped device takes no list place: if device 0 gives no handle, the handle of
            // device 1 becomes list entry 0.
            if (handle == nullptr)
                continue;
            std::uint32_t type = 0, size = 0;
            // The index goes in only as a valid buffer and size pair; the base requestControl does
            // not read it.
            if (driver->requestControl(kRequestDeviceType, &index, sizeof index, &type, &size) == kRequestOk)
                gController->append(type, handle);
        }
    }
    // This includes the caller's extra creators, so they must be made with new and not used after
    // initialize.
    for (int i = 0; i < count; ++i)
        delete creators[i];
    if (config->mouse != 0 && gController->_counts[kDeviceMouse] > 0)
        gController->_pointer.attach(gController->_lists[kDeviceMouse][0]);
}

void InterfaceController::update()
{
    if (gController == nullptr)
        return;
    if (gController->_valid)
        for (auto& entry : DriverRegistry::get()->drivers())
            entry.second->update();
    // Runs after the drivers' update so that handles receive this frame's state. A handle without
    // a driver keeps its record as it was.
    for (InputHandleAbstract* handle : InputHandleManager::get()->handles())
        if (InputDriverAbstract* driver = handle->getDriver())
            driver->fetch(handle);
}

void InterfaceController::terminate()
{
    if (gController == nullptr)
        return;
    delete gController;
    gController = nullptr;
    // Handles go before the drivers they point to, and the platform ends last, in reverse of
    // start-up.
    InputHandleManager::destroy();
    DriverRegistry::destroy();
    amber::Platform::terminate();
}

void InterfaceController::onMessage(UINT message, std::uintptr_t wParam, std::intptr_t lParam)
{
    // A window can receive messages before initialize or after terminate; those are dropped here.
    if (gController == nullptr)
        return;
    for (auto& entry : DriverRegistry::get()->drivers())
        entry.second->onMessage(message, wParam, lParam);
}

InputHandleAbstract* InterfaceController::getListHandle(std::uint32_t type, std::uint32_t index) const
{
    return type < kDeviceTypeCount && index < _counts[type] ? _lists[type][index] : nullptr;
}

std::uint32_t InterfaceController::getListCount(std::uint32_t type) const
{
    return type < kDeviceTypeCount ? _counts[type] : 0;
}

InputHandleKeyboard* InterfaceController::getKeyboardHandle(std::uint32_t index)
{
    // The cast is unchecked and relies on the type the driver reported: an extra driver that
    // answers kDeviceKeyboard must create InputHandleKeyboard objects.
    return gController != nullptr ? static_cast<InputHandleKeyboard*>(gController->getListHandle(kDeviceKeyboard, index))
                                   : nullptr;
}

InputHandleMouse* InterfaceController::getHandle(std::uint32_t index)
{
    return gController != nullptr ? static_cast<InputHandleMouse*>(gController->getListHandle(kDeviceMouse, index))
                                  : nullptr;
}

InputHandleGamepad* InterfaceController::getGamepadHandle(std::uint32_t index)
{
    return gController != nullptr ? static_cast<InputHandleGamepad*>(gController->getListHandle(kDeviceGamepad, index))
                                  : nullptr;
}

VirtualPointingDevice* InterfaceController::getPointingDevice()
{
    // Points into the controller, so it is valid only until terminate; it is not null even when no
    // mouse was attached.
    return gController != nullptr ? &gController->_pointer : nullptr;
}

} // namespace amber
