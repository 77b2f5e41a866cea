// The test menu's drawing surfaces on the main and the upper screen: texts, lines and filled rectangles over black.
#include "framework/screen/SystemMenuSurface.h"

#include "GameLib/PrimitiveHandle.h"
#include "framework/screen/ScreenServices.h"

namespace app {

namespace {
// Draws the test menu by collecting rectangles, lines and texts in batches and sending them out
// together once a frame. load creates the batches, the drawing calls fill them, and draw paints a
// black background and flushes them over it. Line and rectangle colours arrive packed, with alpha
// in the top byte, then red, green and blue. ObjectSystemMenu adds a blinking reset key warning,
// drawn last through drawOverlay.
ore::Color32 unpack(std::uint32_t argb)
{
    return ore::Color32(std::uint8_t(argb >> 16), std::uint8_t(argb >> 8), std::uint8_t(argb), std::uint8_t(argb >> 24));
}
} // namespace

SystemMenuSurface::SystemMenuSurface() = default;
SystemMenuSurface::~SystemMenuSurface() = default;

bool SystemMenuSurface::load()
{
    _screenWidth = 1280;
    _screenHeight = 1024;
    _background = std::make_unique<glb::SpriteHandle>(false, 1);
    _lines = std::make_unique<glb::PrimitiveHandle>(glb::PrimitiveHandle::kLines, kRoom, false, true);
    _lines->setBlendEnable(true);
    _quads = std::make_unique<glb::SpriteHandle>(false, kRoom);
    _quads->setBlendEnable(true);
    _linesLeft = kRoom;
    _quadsLeft = kRoom;
    _text = makeScreenText(kFontLight, 1024, 14, 14);
    return true;
}

void SystemMenuSurface::update() { ++_frames; }

void SystemMenuSurface::drawText(float x, float y, ore::Color32 colour, const char* text)
{
    if (!_text)
        return;
    _text->setColor(float(colour.r) / 255.0f, float(colour.g) / 255.0f, float(colour.b) / 255.0f,
                    float(colour.a) / 255.0f);
    // The position is shifted 4 right and 20 down from what the caller gives, and a null text
    // prints as an empty one.
    _text->print(x + 4.0f, y + 20.0f, (std::string("$b[1]") + (text != nullptr ? text : "")).c_str());
}

void SystemMenuSurface::drawWideText(float x, float y, ore::Color32 colour, const char16_t* text)
{
    // The converted string is a temporary that lives until drawText returns.
    drawText(x, y, colour, toMultiByte(text).c_str());
}

void SystemMenuSurface::drawLine(float x0, float y0, float x1, float y1, std::uint32_t colour)
{
    // A full frame drops the rest rather than writing past the batch.
    if (_drawing == 0 || _linesLeft == 0)
        return;
    const float p0[3] = {x0, y0, 0.0f}, p1[3] = {x1, y1, 0.0f};
    _lines->putLine(p0, p1, unpack(colour));
    --_linesLeft;
}

void SystemMenuSurface::fillRect(float x0, float y0, float x1, float y1, std::uint32_t colour)
{
    if (_drawing == 0 || _quadsLeft == 0)
        return;
    // The corners go down the left side and then down the right, not around the outline.
    const float p0[3] = {x0, y0, 0.0f}, p1[3] = {x0, y1, 0.0f}, p2[3] = {x1, y0, 0.0f}, p3[3] = {x1, y1, 0.0f};
    _quads->putQuad(p0, p1, p2, p3, unpack(colour), 0.0f, 0.0f, 1.0f, 1.0f);
    --_quadsLeft;
}

void SystemMenuSurface::draw(glb::SceneHandle* scene)
{
    // Without a background the surface is not loaded or already released, so none of the other
    // batches may be touched.
    if (!_background)
        return;
    _background->putRect(0.0f, 0.0f, float(_screenWidth), float(_screenHeight), ore::Color32(0, 0, 0, 255));
    _background->flush(scene);
    _drawing = 1;
    _linesLeft = kRoom;
    _quadsLeft = kRoom;
    // The order decides what covers what: rectangles lie under the text, lines go over it and the
    // overlay comes last.
    _quads->flush(scene);
    _text->draw(scene);
    _lines->flush(scene);
    drawOverlay(scene);
}

bool SystemMenuSurface::release()
{
    _background.reset();
    _lines.reset();
    _quads.reset();
    _text.reset();
    return true;
}

ObjectSystemMenu::ObjectSystemMenu() = default;
ObjectSystemMenu::~ObjectSystemMenu() = default;

bool ObjectSystemMenu::load()
{
    SystemMenuSurface::load();
    _warningText = makeScreenText(kFontBold, 1024, 12, 14);
    ScreenServices* services = screenServices();
    // Read once here, so a later change of the guide text shows only after another load. Without
    // screen services it stays empty and the warning is printed alone.
    _guideText = services != nullptr ? services->guideText(4, 0) : std::string();
    return true;
}

void ObjectSystemMenu::update()
{
    SystemMenuSurface::update();
    // Cycles through 0 to 29, the phase drawOverlay passes on for the blink colour.
    _blinkFrames = (_blinkFrames + 1) % 30;
}

void ObjectSystemMenu::drawOverlay(glb::SceneHandle* scene)
{
    if (_resetKeyWarning == 0 || !_warningText)
        return;
    // The colour is set before the two prints so that both halves of the line blink together.
    setBlinkColour(*_warningText, _blinkFrames);
    _warningText->print(260.0f, 826.0f, "WARNING    TURN OFF THE RESET KEY SW.");
    _warningText->print(760.0f, 826.0f, _guideText.c_str());
    _warningText->draw(scene);
}

bool ObjectSystemMenu::release()
{
    _warningText.reset();
    return SystemMenuSurface::release();
}

} // namespace app
