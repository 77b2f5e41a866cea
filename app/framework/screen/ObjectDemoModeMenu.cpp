// The two-line caption of the preset demo play in the top left corner of the main screen.
#include "framework/screen/ObjectDemoModeMenu.h"

#include "framework/screen/ScreenServices.h"

namespace app {

ObjectDemoModeMenu::ObjectDemoModeMenu() = default;
ObjectDemoModeMenu::~ObjectDemoModeMenu() = default;

bool ObjectDemoModeMenu::load()
{
    _text = makeDebugScreenText(256);
    return true;
}

void ObjectDemoModeMenu::draw(glb::SceneHandle* scene)
{
    if (_shown == 0 || !_text)
        return;
    setWhite(*_text);
    _text->print(10.0f, 10.0f, "FREE PLAY");
    if (_marked != 0)
        _text->setColor(1.0f, 0.0f, 0.0f, 1.0f);
    _text->print(10.0f, 30.0f, _entry.c_str());
    _text->draw(scene);
}

bool ObjectDemoModeMenu::release()
{
    _text.reset();
    return true;
}

} // namespace app
