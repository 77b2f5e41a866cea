// The test menu's drawing on the GL scene: game texts, lines and filled rectangles over a black page, and the program's screen for them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "testmenu/OPM_Draw.h"

namespace glb {
class FontTextHandle;
class PrimitiveHandle;
class SceneHandle;
class SpriteHandle;
} // namespace glb

namespace app {

// Collects one frame's drawing and hands it to a scene in draw(). A game text
// holds one print a frame, so every word of the frame gets its own handle:
// the pages line their columns up in cells of 10 pixels, and each word
// starts on its own cell whatever the font's widths.
class OPM_SceneTarget final : public OPM_DrawTarget {
public:
    static constexpr std::uint16_t kFontSlot = 1; // the light game font
    static constexpr std::uint32_t kTexts = 512;  // a full page of 56 rows with several words each
    static constexpr std::uint32_t kTextCapacity = 128;
    static constexpr std::int32_t kCell = 10;
    static constexpr std::uint32_t kRoom = 256; // lines and rectangles a frame
    // Meshes and shapes of a scene that takes one frame: every word is one.
    static constexpr std::uint32_t kSceneRoom = kTexts + 64;
    // Text sits in an 18-pixel row: glyphs of this size, printed this far below the row's top.
    static constexpr std::uint16_t kGlyphWidth = 11, kGlyphHeight = 12;
    static constexpr float kBaseline = 13.0f;

    // Without the black page the drawing goes over whatever the scene's target holds.
    explicit OPM_SceneTarget(bool blackPage = true);
    ~OPM_SceneTarget() override;

    void drawText(std::int32_t x, std::int32_t y, std::uint32_t color, const std::wstring& text) override;
    void drawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::uint32_t color) override;
    void drawRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::uint32_t color) override;

    // The black page, the rectangles, the texts and the lines of this frame,
    // in that order; the next frame starts empty.
    void draw(glb::SceneHandle* scene);

    // What a frame dropped past the room (texts, lines and rectangles).
    std::uint32_t dropped() const { return dropped_; }

    // The game's text form of a menu text: Shift JIS, with the parser's
    // markup sign kept as a plain character.
    static std::string gameText(const std::wstring& text);

private:
    void print(float x, float y, std::uint32_t color, const std::wstring& word);

    std::vector<std::unique_ptr<glb::FontTextHandle>> texts_;
    std::uint32_t used_ = 0;
    std::unique_ptr<glb::SpriteHandle> page_;
    std::unique_ptr<glb::SpriteHandle> rects_;
    std::unique_ptr<glb::PrimitiveHandle> lines_;
    std::uint32_t rectsLeft_ = kRoom, linesLeft_ = kRoom;
    std::uint32_t dropped_ = 0;
    bool blackPage_;
};

// The program's test-menu screen: a scene of its own on the main screen's
// target, right over "SceneSystemMenu" (priority 110), whose surface lays the
// black page and the reset-key warning under the menus. On the target, not on
// the back buffer, so that the saved frame and the window show the menus.
class OPM_LiveScreen {
public:
    static constexpr std::int32_t kTarget = 0, kPriority = 111;

    OPM_LiveScreen();
    ~OPM_LiveScreen();
    OPM_DrawTarget& target() { return target_; }
    // After the menus rendered: this frame's drawing goes to the scene.
    void present();

private:
    OPM_SceneTarget target_;
    std::unique_ptr<glb::SceneHandle> scene_;
};

} // namespace app
