// The game handle layer's services for the program: resource loader, fonts, text parser, sprite shaders, voice pools.
#include "HandleLayer.h"

#include "GameLib/FontRegistry.h"
#include "GameLib/FontStringParser.h"
#include "GameLib/MicaPlayer.h"
#include "GameLib/ResourceLoader.h"
#include "GameLib/VoicePool.h"
#include "anim2d/Sprite.h"

#include <iterator>
#include "zircon/resource/ShaderFlagSet.h"
#include "zircon/resource/ShaderManager.h"
#include "zircon/resource/format/PS2D.h"
#include "zircon/resource/format/VS2D.h"

namespace app {

struct HandleLayer::Parts {
    std::unique_ptr<glb::ResourceLoader> loader;
    std::unique_ptr<glb::FontRegistry> fonts;
    std::unique_ptr<glb::FontStringParser> parser;
    std::unique_ptr<glb::VoicePool> voices[glb::kScreenCount];
    bool started = false;
};

namespace {

// The framework's 2D shaders in the sprite handles' two vertex layouts.
zirconMica::SpriteShaders frameworkSpriteShaders()
{
    using namespace zircon::resource;
    zirconMica::SpriteShaders shaders;
    ShaderManager* manager = ShaderManager::getInstance();
    if (manager == nullptr)
        return shaders;
    ShaderFlagSet coloured;
    coloured.set(DSF_Use_Color);
    ShaderFlagSet textured = coloured;
    textured.set(DSF_TexCoord_Num1);
    textured.set(DSF_Use_Texture_1);
    shaders.texturedVertex = manager->getVertexShader2D(textured);
    shaders.texturedPixel = manager->getPixelShader2D(textured);
    shaders.colouredVertex = manager->getVertexShader2D(coloured);
    shaders.colouredPixel = manager->getPixelShader2D(coloured);
    shaders.vertexFormat = format::VS2D::getInstance();
    shaders.pixelFormat = format::PS2D::getInstance();
    return shaders;
}

} // namespace

HandleLayer::HandleLayer() : p_(std::make_unique<Parts>()) {}

HandleLayer::~HandleLayer() { stop(); }

void HandleLayer::start()
{
    if (p_->started)
        return;
    p_->started = true;
    p_->fonts = std::make_unique<glb::FontRegistry>();
    p_->fonts->init({5, 1, 2048});
    const glb::FontFile& database = glb::kStartupFonts[0];
    p_->fonts->addFont(database.slot, database.name, database.file);
    for (int i = 1; i < 5; ++i) {
        const glb::FontFile& f = glb::kStartupFonts[i];
        p_->fonts->addFitFont(f.slot, f.name, f.file, nullptr);
    }
    p_->fonts->commit();
    glb::setFontRegistry(p_->fonts.get());
    p_->parser = std::make_unique<glb::FontStringParser>();
    glb::setFontStringParser(p_->parser.get());

    p_->loader = std::make_unique<glb::ResourceLoader>();
    p_->loader->init({5, 8192});
    glb::setResourceLoader(p_->loader.get());
    glb::setSpriteShaders(frameworkSpriteShaders());
}

void HandleLayer::startVoicePools(glb::VoiceChannels* channels, const bool (&enabled)[glb::kScreenCount])
{
    for (std::uint32_t screen = 0; screen < std::size(enabled); ++screen) {
        if (!enabled[screen] || p_->voices[screen])
            continue;
        p_->voices[screen] = std::make_unique<glb::VoicePool>(channels);
        p_->voices[screen]->screen = screen;
        p_->voices[screen]->init(1);
    }
}

glb::VoicePool* HandleLayer::voicePool(std::uint32_t screen) const
{
    return screen < std::size(p_->voices) ? p_->voices[screen].get() : nullptr;
}

void HandleLayer::afterModes()
{
    if (p_->loader)
        p_->loader->update();
}

void HandleLayer::endOfFrame()
{
    if (p_->fonts)
        p_->fonts->update();
}

void HandleLayer::stop()
{
    // The pools give their channels back while the sound driver still exists.
    for (std::unique_ptr<glb::VoicePool>& pool : p_->voices)
        if (pool) {
            pool->release();
            pool.reset();
        }
    if (!p_->started)
        return;
    p_->started = false;
    glb::setSpriteShaders({});
    if (p_->loader) {
        p_->loader->shutdown();
        glb::setResourceLoader(nullptr);
        p_->loader.reset();
    }
    glb::setFontStringParser(nullptr);
    p_->parser.reset();
    if (p_->fonts) {
        p_->fonts->releaseAll();
        glb::setFontRegistry(nullptr);
        p_->fonts.reset();
    }
}

} // namespace app
