// The three operator boxes shown while the reset key is held, drawn over their on-screen inputs.
#pragma once

#include <memory>

#include "framework/GameDTI.h"
#include "framework/GameObject.h"

namespace glb {
// Keeps a shown flag and one lit flag per operator box, which the owner sets and draw() turns into
// boxes and labels. The state is independent of the graphics, so it can be set before load().
class SpriteHandle;
}

namespace app {

class ScreenText;

class ObjectServiceMenu : public GameObject {
    APP_GAME_CLASS(ObjectServiceMenu)
public:
    static constexpr std::uint32_t kItems = 3;

    ObjectServiceMenu();
    ~ObjectServiceMenu() override;

    bool load() override;
    bool isReady() override { return true; }
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    void setShown(bool on) { _shown = on ? 1 : 0; }
    // An index of kItems or more is ignored here and reads as unlit in isItemLit().
    void setItemLit(std::uint32_t i, bool on)
    {
        if (i < kItems)
            _lit[i] = on ? 1 : 0;
    }
    bool isShown() const { return _shown != 0; }
    bool isItemLit(std::uint32_t i) const { return i < kItems && _lit[i] != 0; }

private:
    std::unique_ptr<glb::SpriteHandle> _boxes;
    std::unique_ptr<ScreenText> _text;
    std::uint8_t _shown = 0;
    std::uint8_t _lit[kItems] = {};
};

} // namespace app
