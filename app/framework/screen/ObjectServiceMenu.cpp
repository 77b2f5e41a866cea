// The three operator boxes shown while the reset key is held, drawn over their on-screen inputs.
#include "framework/screen/ObjectServiceMenu.h"

#include "GameLib/PrimitiveHandle.h"
#include "framework/screen/ScreenServices.h"

namespace app {

ObjectServiceMenu::ObjectServiceMenu() = default;
ObjectServiceMenu::~ObjectServiceMenu() = default;

bool ObjectServiceMenu::load()
{
    _boxes = std::make_unique<glb::SpriteHandle>(false, kItems);
    _boxes->setBlendEnable(true);
    _text = makeDebugScreenText(256);
    return true;
}

void ObjectServiceMenu::draw(glb::SceneHandle* scene)
{
    if (_shown == 0 || !_boxes)
        return;
    // TAG PANELINPUTS: the boxes lie over the on-screen inputs 43, 44 and 45.
    static constexpr const char* kLabels[kItems] = {"TEST MODE", "SERVICE COIN IN", "CREDIT CLEAR"};
    for (std::uint32_t i = 0; i < kItems; ++i) {
        const float y = 100.0f + 100.0f * float(i);
        _boxes->putRect(0.0f, y, 200.0f, 50.0f, ore::Color32(0, 0, 0, 192));
        if (_lit[i] != 0)
            setWhite(*_text);
        else
            _text->setColor(0.5f, 0.5f, 0.5f, 1.0f);
        _text->print(0.0f, y, kLabels[i]);
    }
    _boxes->flush(scene);
    _text->draw(scene);
}

bool ObjectServiceMenu::release()
{
    _boxes.reset();
    _text.reset();
    return true;
}

} // namespace app
