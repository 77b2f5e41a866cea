// The game's sound functions over the current screen's sound player.
#include "media/GameSound.h"

#include "media/SoundPlayer.h"

namespace app {
namespace {

// Turns the game's sound calls into calls on the sound player of the current screen. A logical
// sound id is first looked up in the selected title's cue table, and the resulting name goes to
// the player. Title, volume setting and screen are asked of the installed context on every call
// and never kept here, so a change applies from the next call. Without a context the code falls
// back to title 0, volume 50 and screen 0; without a player the calls do nothing or return false
// or zero.
const GameSoundContext* g_context = nullptr; // installed by start-up

std::uint32_t selectedTitle()
{
    std::uint32_t title = g_context ? g_context->selectedGame() : 0;
    return title < kSoundTitleCount ? title : 0; // an unknown title byte reads as Zephyr
}

std::uint32_t volumeSetting() { return g_context ? g_context->soundVolume() : 50; }

glb::SoundPlayer* player() { return glb::soundPlayerOf(g_context ? g_context->currentScreen() : 0); }

// The selected title's cue name of a logical sound id; null outside the table.
const char* cueNameOf(std::int32_t soundId)
{
    const SoundCueTable& table = titleCueTable(selectedTitle());
    return soundId >= 0 && std::uint32_t(soundId) < table.count ? table.names[soundId] : nullptr;
}

glb::SoundPlayer::PlayRequest standardRequest(float volume)
{
    glb::SoundPlayer::PlayRequest request;
    request.volume = volume;
    request.autoRelease = 1;
    request.useGivenChannel = 0;
    request.stopImmediately = 0;
    request.delayMs = 0;
    request.speakerRouting = -1;
    return request;
}

} // namespace

// The pointer is kept, not a copy, so the context must outlive its use here; null brings the
// fallbacks back.
void setGameSoundContext(const GameSoundContext* context) { g_context = context; }

// Maps 0 to 100 percent onto 0.0 to 2.0, so 50 gives 1.0.
float soundVolumeOf(std::uint32_t percent) { return float(double(percent) / 100.0 * 2.0); }

bool playSound(std::int32_t soundId)
{
    const char* name = cueNameOf(soundId);
    return name && playSoundByName(name);
}

bool playSoundByName(const char* cueName)
{
    glb::SoundPlayer* p = player();
    // No range check here: a setting above 100 asks for more than 2.0, which the player limits.
    const glb::SoundPlayer::PlayRequest request = standardRequest(soundVolumeOf(volumeSetting()));
    return p && p->playCueByName(cueName, &request, nullptr);
}

void playSoundIndex(std::int32_t cueIndex, std::uint8_t volumePercent)
{
    glb::SoundPlayer* p = player();
    // The index is checked before it is narrowed to 16 bits, where 65536 would turn into cue 0.
    if (!p || cueIndex < 0 || cueIndex >= std::int32_t(p->getNumCues()))
        return;
    const glb::SoundPlayer::PlayRequest request = standardRequest(soundVolumeOf(volumePercent));
    p->playCue(std::uint16_t(cueIndex), &request, nullptr);
}

// The id is resolved with the title selected now, so after a title change it names the new title's
// cue, not the one started earlier.
void stopSound(std::int32_t soundId)
{
    if (const char* name = cueNameOf(soundId))
        stopSoundByName(name);
}

void stopSoundByName(const char* cueName)
{
    if (glb::SoundPlayer* p = player())
        p->stopCueByName(cueName);
}

void stopAllSounds()
{
    if (glb::SoundPlayer* p = player())
        p->stopAll();
}

void setAllSoundVolume(std::uint8_t percent)
{
    glb::SoundPlayer* p = player();
    // A percentage above 100 is ignored, not limited: 101 leaves the volumes as they are.
    if (p && percent <= 100)
        p->setAllVolume(soundVolumeOf(percent));
}

void setSoundVolume(std::int32_t soundId, std::uint8_t percent)
{
    glb::SoundPlayer* p = player();
    const char* name = cueNameOf(soundId);
    if (p && name && percent <= 100)
        p->setCueVolumeByName(name, soundVolumeOf(percent));
}

void setSoundVolumeShare(std::int32_t soundId, std::uint32_t share)
{
    // The share scales the volume setting and is capped at 100. The division drops the fraction:
    // setting 75 with share 33 gives 24.
    setSoundVolume(soundId, std::uint8_t(volumeSetting() * (share < 100 ? share : 100) / 100));
}

bool isSoundPlaying(std::int32_t soundId)
{
    const char* name = cueNameOf(soundId);
    return name && isSoundPlayingByName(name);
}

bool isSoundPlayingByName(const char* cueName)
{
    glb::SoundPlayer* p = player();
    return p && p->isPlayingByName(cueName);
}

std::uint16_t getSoundCueCount()
{
    glb::SoundPlayer* p = player();
    return p ? p->getNumCues() : 0;
}

// The paths depend on the selected title and not on a player, so they can be read before one
// exists.
const char* getSoundGlobalSettingsPath() { return TitleSoundFileTable[selectedTitle()].globalSettings; }
const char* getSoundWaveBankPath() { return TitleSoundFileTable[selectedTitle()].waveBank; }
const char* getSoundStreamingWaveBankPath() { return TitleSoundFileTable[selectedTitle()].streamingWaveBank; }
const char* getSoundBankPath() { return TitleSoundFileTable[selectedTitle()].soundBank; }

} // namespace app
