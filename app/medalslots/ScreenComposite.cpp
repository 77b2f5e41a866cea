// Targets 0 and 1 of a screen drawn onto the window through the screen's output scene.
#include "ScreenComposite.h"

#include "GameLib/PrimitiveHandle.h"
#include "GameLib/RenderTargetManager.h"
#include "GameLib/SceneHandle.h"
#include "GameLib/ScreenContext.h"
#include "GameLib/Settings.h"
#include "framework/Screen.h"

namespace app {

CompositeLayout compositeLayout(const glb::Settings& s)
{
    CompositeLayout l;
    const float scale = s.getFloat("DrawScale");
    l.drawWidth = float(std::uint32_t(s.getInt("ScreenWidth"))) * scale;
    l.drawHeight = float(std::uint32_t(s.getInt("ScreenHeight"))) * scale;
    l.inverseScreen = std::uint8_t(std::uint32_t(s.getInt("InverseScreen")));
    l.dualScreen = s.getInt("DualScreen") == 1;
    l.screenMode = std::uint32_t(s.getInt("ScreenMode"));
    return l;
}

void compositeScreen(glb::SpriteHandle& sprite, const CompositeLayout& l)
{
    glb::RenderTargetManager* targets = glb::getRenderTargetManager(currentScreen());
    glb::SceneHandle* output = targets ? targets->getCompositionScene() : nullptr;
    if (output == nullptr)
        return;
    const float w = l.drawWidth, h = l.drawHeight;
    const bool stacked = l.dualScreen && l.screenMode != 0;
    const float x[2] = {0.0f, stacked ? 0.0f : w};
    const float y[2] = {stacked ? h : 0.0f, 0.0f};
    const ore::Color32 white(255, 255, 255, 255);
    // Without "DualScreen" the upper screen's place lies outside the window.
    const std::uint32_t shown = l.dualScreen ? 2 : 1;
    for (std::uint32_t target = 0; target < 2; ++target) {
        glb::TextureHandle* texture = target < shown ? targets->getTexture(target) : nullptr;
        const bool turned = (l.inverseScreen >> target & 1) != 0;
        // A target shown at its own size, unturned, is copied as the window's pass opens: a
        // full-screen draw less for a software rasteriser.
        const glb::RenderTargetManager::FrameBufferPair* buffers = targets->getFrameBuffers(target);
        const bool copied = texture != nullptr && !turned && buffers != nullptr &&
                            float(buffers->getWidth()) == w && float(buffers->getHeight()) == h;
        output->setOpeningCopy(target, copied ? texture : nullptr, std::int32_t(x[target]), std::int32_t(y[target]));
        if (texture == nullptr || copied)
            continue;
        sprite.setTexture(texture);
        if (turned)
            sprite.putRect(x[target], y[target], w, h, white, 1.0f, 1.0f, 0.0f, 0.0f);
        else
            sprite.putRect(x[target], y[target], w, h, white, 0.0f, 0.0f, 1.0f, 1.0f);
    }
    sprite.flush(output);
}

} // namespace app
