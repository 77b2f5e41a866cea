// The test menu's drawing surfaces on the main and the upper screen: texts, lines and filled rectangles over black.
#pragma once

#include <memory>
#include <string>

#include "basalt/Color32.h"
#include "framework/GameDTI.h"
#include "framework/GameObject.h"

namespace glb {
class PrimitiveHandle;
class SpriteHandle;
} // namespace glb

namespace app {

class ScreenText;

class SystemMenuSurface : public GameObject {
public:
    static constexpr std::uint32_t kRoom = 256; // lines and rectangles per frame

    SystemMenuSurface();
    ~SystemMenuSurface() override;

    bool load() override;
    bool isReady() override { return true; }
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    // The test-menu renderer draws through these four.
    virtual void drawText(float x, float y, ore::Color32 colour, const char* text);
    virtual void drawWideText(float x, float y, ore::Color32 colour, const char16_t* text);
    // Colours packed alpha 24-31, red 16-23, green 8-15, blue 0-7. Both are
    // ignored before the first draw and once the frame's room is used up.
    virtual void drawLine(float x0, float y0, float x1, float y1, std::uint32_t colour);
    virtual void fillRect(float x0, float y0, float x1, float y1, std::uint32_t colour);

    std::uint32_t linesLeft() const { return _linesLeft; }
    std::uint32_t quadsLeft() const { return _quadsLeft; }
    glb::PrimitiveHandle* lines() const { return _lines.get(); }
    glb::SpriteHandle* quads() const { return _quads.get(); }

protected:
    virtual void drawOverlay(glb::SceneHandle*) {}

    std::unique_ptr<ScreenText> _text;
    std::unique_ptr<glb::SpriteHandle> _background;
    std::unique_ptr<glb::PrimitiveHandle> _lines;
    std::unique_ptr<glb::SpriteHandle> _quads;
    std::uint32_t _linesLeft = 0, _quadsLeft = 0;
    std::uint32_t _screenWidth = 0, _screenHeight = 0;
    std::uint32_t _frames = 0;
    std::uint8_t _drawing = 0;
};

class ObjectSystemMenu : public SystemMenuSurface {
    APP_GAME_CLASS(ObjectSystemMenu)
public:
    ObjectSystemMenu();
    ~ObjectSystemMenu() override;
    bool load() override;
    void update() override;
    bool release() override;
    void setResetKeyWarning(bool on) { _resetKeyWarning = on ? 1 : 0; }

protected:
    void drawOverlay(glb::SceneHandle* scene) override;

private:
    std::unique_ptr<ScreenText> _warningText;
    std::int32_t _blinkFrames = 0;
    std::uint8_t _resetKeyWarning = 0;
    std::string _guideText;
};

class ObjectUpSystemMenu : public SystemMenuSurface {
    APP_GAME_CLASS(ObjectUpSystemMenu)
};

} // namespace app
