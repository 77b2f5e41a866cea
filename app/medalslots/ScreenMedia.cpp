// Per-screen sound and render set-up and teardown.
#include "ScreenMedia.h"

#include "GameLib/PostEffectManager.h"
#include "GameLib/RenderTargetManager.h"
#include "GameLib/SceneHandle.h"
#include "GameLib/ScreenContext.h"
#include "GameLib/Settings.h"
#include "framework/Screen.h"
#include "media/GameSound.h"
#include "media/MovieChannelSet.h"
#include "media/SoundPlayer.h"
#include "pumice/Zdx.h"

namespace app {

namespace {

// Builds and tears down one screen's sound, movie, render-target and post-effect objects, held in
// a table indexed by screen. Set-up switches to the given screen, starts the process-wide reader,
// then creates the objects in a fixed order, each helper clearing a shared ok flag on failure. The
// sound player, target set and post-effect manager are also registered with glb, so other code can
// find them by screen. Teardown withdraws each registration before releasing its object. A screen
// has to be torn down before it can be set up again.
constexpr int kReaderSlots = 16;
constexpr std::uint32_t kSoundChannels = 64;
constexpr std::uint32_t kMovieChannels = 1;
constexpr std::uint32_t kTargetSlots = 20;
constexpr std::uint32_t kOutputPriority = 142;
constexpr std::uint32_t kScreenTargets = 3;   // 0 main screen, 1 upper screen, 2 post-effect work
constexpr std::uint32_t kUpperTarget = 1;
constexpr std::uint32_t kTargetDepthKind = 2; // colour kind 0, one texture
constexpr std::uint32_t kPostEffectPriority = 50;
constexpr std::uint32_t kPostEffectSource = 2;
constexpr std::uint32_t kPostEffectDestination = 0;
constexpr std::uint32_t kGlareResolution = 1;

// Owning pointers for one screen. A non-null sound pointer also marks the screen as set up, so it
// has to be filled by set-up and cleared by teardown.
struct ScreenMedia {
    glb::SoundPlayer* sound = nullptr;
    glb::MovieChannelSet* movies = nullptr;
    glb::RenderTargetManager* targets = nullptr;
    glb::PostEffectManager* postEffects = nullptr;
};

// The per-screen arrays of the handle-layer services, indexed by screen.
ScreenMedia gMedia[kScreenCount];

// Makes a screen current for the length of a scope.
class ScreenScope {
public:
    // Saves the old screen before switching, and the destructor puts it back on every return path.
    // Copying is deleted because a copy would restore the screen a second time, at its own end.
    explicit ScreenScope(std::uint32_t screen) : _saved(currentScreen()) { setCurrentScreen(screen); }
    ~ScreenScope() { setCurrentScreen(_saved); }
    ScreenScope(const ScreenScope&) = delete;
    ScreenScope& operator=(const ScreenScope&) = delete;

private:
    std::uint32_t _saved;
};

// Always returns a player, even when a step fails; failure shows only in ok. The call stands left
// of && throughout, so an earlier failure never skips a later step: with ok already false, the
// sound bank is still loaded.
glb::SoundPlayer* createSoundPlayer(std::uint32_t screen, const ScreenMediaConfig& config, bool* ok)
{
    auto* player = new glb::SoundPlayer(screen);
    const std::uint32_t channels = kSoundChannels;
    *ok = player->initialize(&channels) && *ok;
    // A title index at or past kSoundTitleCount falls back to entry 0 instead of reading beyond
    // the table.
    const TitleSoundFiles& files = TitleSoundFileTable[config.selectedTitle < kSoundTitleCount ? config.selectedTitle : 0];
    // An empty name means the title has no such bank: it is skipped and does not count as a
    // failure.
    if (files.waveBank[0] != '\0')
        *ok = player->addWaveBank(files.waveBank, true) && *ok;
    if (files.streamingWaveBank[0] != '\0')
        *ok = player->addWaveBank(files.streamingWaveBank, false) && *ok;
    *ok = player->loadSoundBank(files.soundBank) && *ok;
    player->setAllVolume(soundVolumeOf(config.soundVolume));
    glb::setSoundPlayerOf(screen, player);
    return player;
}

glb::RenderTargetManager* createTargets(std::uint32_t screen, bool* ok)
{
    const std::uint32_t width = glb::screenWidthSetting();
    const std::uint32_t height = glb::screenHeightSetting();
    auto* targets = new glb::RenderTargetManager(screen);
    *ok = targets->initialize({kOutputPriority, kTargetSlots}) && *ok;
    glb::setRenderTargetManager(screen, targets);
    bindSceneToScreen(targets->getCompositionScene(), -1);
    for (std::uint32_t i = 0; i < kScreenTargets; ++i)
        *ok = targets->createTarget(i, 0, kTargetDepthKind, width, height, 0, false, 0) && *ok;
    // Missing settings count as a single screen, and so does any "DualScreen" value other than 1.
    const glb::Settings* settings = glb::getSettingsObject();
    const bool dual = settings != nullptr && settings->getInt("DualScreen") == 1;
    if (glb::SceneHandle* output = targets->getCompositionScene())
        output->setViewport(0, 0, dual ? width * 2 : width, height);
    // Without "DualScreen" the window shows the main screen alone: the upper screen's scenes are not drawn.
    targets->setShown(kUpperTarget, dual);
    return targets;
}

glb::PostEffectManager* createPostEffects(std::uint32_t screen, bool* ok)
{
    auto* postEffects = new glb::PostEffectManager(screen);
    glb::PostEffectManager::Config config; // every effect off
    config.priority = kPostEffectPriority;
    *ok = postEffects->initialize(config) && *ok;
    glb::setPostEffectManager(screen, postEffects);
    postEffects->create(kPostEffectSource, kPostEffectDestination); // makes nothing while every effect is off
    postEffects->setGlareResolution(kGlareResolution);
    return postEffects;
}

} // namespace

bool setUpScreenMedia(std::uint32_t screen, const ScreenMediaConfig& config)
{
    // The range test comes first because it guards the array index. A set-up that partly failed
    // still stored its player, so a second call returns false until teardown has run.
    if (screen >= kScreenCount || gMedia[screen].sound != nullptr)
        return false;
    ScreenScope scope(screen);
    bool ok = true;
    zdxInit(kReaderSlots); // once for the process; later screens find it running
    ScreenMedia& media = gMedia[screen];
    media.sound = createSoundPlayer(screen, config, &ok);
    media.movies = new glb::MovieChannelSet;
    ok = media.movies->init(kMovieChannels) && ok;
    // The targets come before the post effects, which are given target 2 as source and target 0 as
    // destination.
    media.targets = createTargets(screen, &ok);
    media.postEffects = createPostEffects(screen, &ok);
    return ok;
}

// Accepts a screen that was never set up or is already torn down: null members are skipped.
void tearDownScreenMedia(std::uint32_t screen)
{
    if (screen >= kScreenCount)
        return;
    ScreenScope scope(screen);
    ScreenMedia& media = gMedia[screen];
    // Each is deleted only when its release reports success; otherwise it is left as it is.
    if (media.sound != nullptr) {
        glb::setSoundPlayerOf(screen, nullptr);
        if (media.sound->release())
            delete media.sound;
        // Cleared whatever release returned, since this null is what lets setUpScreenMedia accept
        // the screen again.
        media.sound = nullptr;
    }
    if (media.movies != nullptr) {
        if (media.movies->release())
            delete media.movies;
        media.movies = nullptr;
    }
    if (media.postEffects != nullptr) {
        glb::setPostEffectManager(screen, nullptr);
        if (media.postEffects->release())
            delete media.postEffects;
        media.postEffects = nullptr;
    }
    if (media.targets != nullptr) {
        glb::setRenderTargetManager(screen, nullptr);
        if (media.targets->release())
            delete media.targets;
        media.targets = nullptr;
    }
}

glb::MovieChannelSet* movieChannels()
{
    // Follows the current screen, so inside a ScreenScope it answers for that scope's screen. The
    // index is checked before the table is read.
    const std::uint32_t screen = currentScreen();
    return screen < kScreenCount ? gMedia[screen].movies : nullptr;
}

} // namespace app
