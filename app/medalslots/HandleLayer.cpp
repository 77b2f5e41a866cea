// The game handle layer's services for the program: resource loader, fonts, text parser, user shaders, voice pools.
#include "HandleLayer.h"

#include "GameLib/FontRegistry.h"
#include "GameLib/FontStringParser.h"
#include "GameLib/ResourceLoader.h"
#include "GameLib/UserShaderTable.h"
#include "GameLib/VoicePool.h"

#include <iterator>

namespace app {

// Creates the handle layer's shared services, publishes the font, text, loader and shader objects
// through glb setters, and withdraws them on stop. start() does its work once; startVoicePools()
// is a separate call because it needs the sound driver's channels. Between them, afterModes()
// steps the loader and endOfFrame() the fonts, each doing nothing while its service is absent.
// stop() releases the voice pools first and then undoes start() in reverse order.
struct HandleLayer::Parts {
    std::unique_ptr<glb::ResourceLoader> loader;
    std::unique_ptr<glb::FontRegistry> fonts;
    std::unique_ptr<glb::FontStringParser> parser;
    std::unique_ptr<glb::UserShaderTable> userShaders;
    std::unique_ptr<glb::VoicePool> voices[glb::kScreenCount];
    bool started = false;
};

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
    // Entry 0 went in through addFont() above; entries 1 to 4 are added as fit fonts. All five are
    // registered before commit().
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
    // Empty: nothing in the program registers a user shader, but every handle asks the table.
    p_->userShaders = std::make_unique<glb::UserShaderTable>();
    glb::setUserShaderTable(p_->userShaders.get());
}

void HandleLayer::startVoicePools(glb::VoiceChannels* channels, const bool (&enabled)[glb::kScreenCount])
{
    for (std::uint32_t screen = 0; screen < std::size(enabled); ++screen) {
        // A screen that already has a pool keeps it, so a repeated call only fills in screens
        // newly enabled.
        if (!enabled[screen] || p_->voices[screen])
            continue;
        p_->voices[screen] = std::make_unique<glb::VoicePool>(channels);
        p_->voices[screen]->screen = screen;
        p_->voices[screen]->init(1);
    }
}

glb::VoicePool* HandleLayer::voicePool(std::uint32_t screen) const
{
    // An out-of-range screen gives null, just like a screen without a pool, so callers must test
    // the result.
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
    // Tested only after the pools, which can exist without start() having run.
    if (!p_->started)
        return;
    p_->started = false;
    if (p_->userShaders) {
        p_->userShaders->clear();
        // The global is cleared before the object is destroyed, so it does not point at freed
        // memory.
        glb::setUserShaderTable(nullptr);
        p_->userShaders.reset();
    }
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
