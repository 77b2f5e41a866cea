// The upper screen's attract animation with the main board's identification panel.
#include "framework/screen/ObjectUpAdvertise.h"

#include "GameLib/MicaHandle.h"
#include "GameLib/PrimitiveHandle.h"
#include "framework/screen/ObjectAdvertise.h"
#include "framework/screen/ScreenServices.h"

namespace app {

// Plays a looping animation and, independently of it, draws a dark panel with the board's
// identification. _playing gates both the update and the drawing of the animation, so a stopped
// one disappears. The panel has its own flag and is drawn after the animation.
ObjectUpAdvertise::ObjectUpAdvertise() = default;
ObjectUpAdvertise::~ObjectUpAdvertise() = default;

bool ObjectUpAdvertise::load()
{
    _demonstration = std::make_unique<glb::MicaHandle>();
    loadCommonMica(*_demonstration, "Demonstration", "Demonstration");
    _idPanel = std::make_unique<glb::SpriteHandle>(false, 1);
    _idText = makeDebugScreenText(128);
    // A fresh load begins stopped and without the panel, but keeps the panel's position.
    _playing = 0;
    _idPanelShown = 0;
    return true;
}

bool ObjectUpAdvertise::isReady() { return _demonstration && _demonstration->isReady(); }

void ObjectUpAdvertise::onStart() { _demonstration->setLoop(true); }

void ObjectUpAdvertise::startAnimation()
{
    // Rewinds first, so calling this during play restarts the animation.
    _demonstration->setFrame(0.0f);
    _demonstration->play();
    _playing = 1;
}

void ObjectUpAdvertise::stopAnimation()
{
    _demonstration->stop();
    _demonstration->setFrame(0.0f);
    _playing = 0;
}

void ObjectUpAdvertise::update()
{
    if (_playing != 0)
        _demonstration->update();
}

void ObjectUpAdvertise::draw(glb::SceneHandle* scene)
{
    if (_playing != 0)
        _demonstration->draw(scene);
    if (_idPanelShown == 0)
        return;
    _idPanel->setBlendEnable(true);
    _idPanel->putRect(float(_panelX), float(_panelY), 480.0f, 64.0f, ore::Color32(0, 0, 0, 192));
    // Flushed before the text is drawn, so that the text is submitted after its background.
    _idPanel->flush(scene);
    ScreenServices* services = screenServices();
    std::string id = services != nullptr ? services->mainBoardId() : std::string();
    // The label is 11 characters, so the line has at most 27, or 270 pixels. At _panelX 400 that
    // gives x = 400 + (480 - 270) / 2 = 505.
    if (id.size() > 16)
        id.resize(16);
    const std::string line = "MAIN ID    " + id;
    // The debug font is 10 pixels a character: centred in the panel.
    const float x = float(_panelX) + (480.0f - 10.0f * float(line.size())) / 2.0f;
    setWhite(*_idText);
    _idText->print(x, float(_panelY) + 27.0f, line.c_str());
    _idText->draw(scene);
}

bool ObjectUpAdvertise::release()
{
    _demonstration.reset();
    _idPanel.reset();
    _idText.reset();
    return true;
}

} // namespace app
