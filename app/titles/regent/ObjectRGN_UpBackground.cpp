// Regent's upper background: the level animation, the seven sprites, the joker zone and the title logo.
#include "regent/ObjectRGN_UpBackground.h"

#include <ctime>

#include "GameLib/MicaHandle.h"

namespace app {

namespace {
constexpr const char* kScenes[] = {"top_bg",    "top_bgm01", "top_bgm02",  "top_bgm03",  "top_bgm04", "top_bgm05",
                                   "top_bgm06", "top_bgm07", "top_bg_ue", "joker_zone", "title_logo"};
constexpr std::size_t kTop = 0, kSprite = 1;
} // namespace

ObjectRGN_UpBackground::ObjectRGN_UpBackground() : random_(std::uint32_t(std::time(nullptr))) {}
ObjectRGN_UpBackground::~ObjectRGN_UpBackground() = default;

bool ObjectRGN_UpBackground::load()
{
    h_.load(RegentSet::UeGamen, kScenes, std::size(kScenes));
    return true;
}

bool ObjectRGN_UpBackground::isReady() { return h_.ready(); }

void ObjectRGN_UpBackground::onStart()
{
    // Each sprite from a random place across the screen off its left edge, in 5 to 10 seconds (60ths).
    for (std::uint32_t i = 0; i < 7; ++i) {
        x_[i] = float(random_.nextBelow(1280));
        y_[i] = float(random_.nextBelow(800) + 100);
        moves_[i].startLinear(x_[i], -(x_[i] + 1280.0f), std::int32_t(random_.nextBelow(300) + 300));
    }
}

// One 60th of the drift: a sprite at the end of its way is drawn there once, then starts again
// off the right edge at another height.
void ObjectRGN_UpBackground::tick()
{
    random_.next();
    for (std::uint32_t i = 0; i < 7; ++i) {
        MoveCalc& m = moves_[i];
        m.step();
        const bool end = m.getValue(x_[i]) == 1;
        glb::MicaHandle& h = h_[kSprite + i];
        h.resetMatrix();
        h.translate(x_[i], y_[i]);
        if (end) {
            y_[i] = float(random_.nextBelow(800) + 100);
            m.startLinear(2560.0f, -3840.0f, std::int32_t(random_.nextBelow(300) + 300));
        }
    }
}

void ObjectRGN_UpBackground::update()
{
    for (std::uint32_t t = 0; t < kRegentTicksPerFrame; ++t)
        tick();
    h_.update();
}

void ObjectRGN_UpBackground::draw(glb::SceneHandle* scene) { h_.draw(scene); }

bool ObjectRGN_UpBackground::release()
{
    h_.release();
    return true;
}

void ObjectRGN_UpBackground::showLevel(std::uint32_t level)
{
    if (level > 6 || h_.bank(kTop) == 3 * level + 2)
        return;
    h_.playThen(kTop, 3 * level + 1, 3 * level + 2);
}

void ObjectRGN_UpBackground::leaveLevel()
{
    const std::uint32_t b = h_.bank(kTop);
    if (b >= 1 && b <= 21)
        h_.playThen(kTop, 3 * ((b - 1) / 3) + 3, 0);
}

void ObjectRGN_UpBackground::setSpriteVisible(std::uint32_t sprite, bool on)
{
    if (sprite < 7)
        h_[kSprite + sprite].setVisible(on);
}

} // namespace app

namespace app {

void ObjectRGN_UpBackground::hideJokerZone()
{
    const std::uint32_t b = h_.bank(kJokerZone);
    if (b >= 1 && b <= 3)
        h_.playThen(kJokerZone, 3, 0);
    else if (b == 4 || b == 5)
        h_.playThen(kJokerZone, 5, 0);
}

} // namespace app
