// Keyboard and mouse of the input library for the cabinet devices.
#include "EngineInput.h"

#include "input/InterfaceController.h"

namespace app {

namespace {
// Both handles are fetched anew on each query, so none is held across a controller restart.
amber::InputHandleKeyboard* keyboard() { return amber::InterfaceController::getKeyboardHandle(0); }
amber::InputHandleMouse* mouse() { return amber::InterfaceController::getHandle(0); }
} // namespace

bool EngineInput::isKeyDown(int code) const
{
    amber::InputHandleKeyboard* k = keyboard();
    // The range is checked before the cast to a byte, which would otherwise turn 256 into key 0
    // and -1 into key 255.
    return k != nullptr && code >= 0 && code < 256 && k->isOn(std::uint8_t(code));
}

bool EngineInput::isKeyPressed(int code) const
{
    amber::InputHandleKeyboard* k = keyboard();
    return k != nullptr && code >= 0 && code < 256 && k->isTriggered(std::uint8_t(code));
}

bool EngineInput::isButtonDown(int button) const
{
    amber::InputHandleMouse* m = mouse();
    // A negative button is refused because the cast would make -1 into 4294967295. There is no
    // upper limit here; large numbers go on to the handle.
    return m != nullptr && button >= 0 && m->isOn(std::uint32_t(button));
}

bool EngineInput::isButtonPressed(int button) const
{
    amber::InputHandleMouse* m = mouse();
    return m != nullptr && button >= 0 && m->isTriggered(std::uint32_t(button));
}

bool EngineInput::isButtonReleased(int button) const
{
    amber::InputHandleMouse* m = mouse();
    return m != nullptr && button >= 0 && m->isReleased(std::uint32_t(button));
}

int EngineInput::pointerX() const
{
    amber::InputHandleMouse* m = mouse();
    // 0 is an ordinary coordinate, so a missing mouse needs a value of its own.
    return m != nullptr ? m->getX() : -1;
}

int EngineInput::pointerY() const
{
    amber::InputHandleMouse* m = mouse();
    return m != nullptr ? m->getY() : -1;
}

} // namespace app
