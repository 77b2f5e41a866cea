// The game's sound functions: cues by name or by the selected title's logical sound id, volumes, per-title files.
#pragma once

#include <cstdint>

namespace glb {
class SoundPlayer;
}

namespace app {

inline constexpr std::uint32_t kSoundTitleCount = 5; // 0 Zephyr, 1 Nocturne, 2 MosaicDePico, 3 Regent, 4 Deca poker

struct TitleSoundFiles {
    const char* globalSettings;
    const char* waveBank;          // loaded in memory
    const char* streamingWaveBank; // "" when the title has none
    const char* soundBank;
};

// Indexed by the selected title.
extern const TitleSoundFiles TitleSoundFileTable[kSoundTitleCount];

// A title's cue names; the logical sound id is the position.
struct SoundCueTable {
    const char* const* names;
    std::uint32_t count;
};
// A title above 4 is taken as Zephyr.
const SoundCueTable& titleCueTable(std::uint32_t title);

// What the sound functions read from the rest of the game on every call:
// the selected-game and sound volume bytes of backup block 1 and the index of
// the screen whose code runs. Start-up installs one over the backup manager
// and the screens; without one the functions see title 0, 50 % and screen 0.
class GameSoundContext {
public:
    virtual ~GameSoundContext() = default;
    virtual std::uint32_t selectedGame() const = 0;
    virtual std::uint32_t soundVolume() const = 0; // percent
    virtual std::uint32_t currentScreen() const = 0;
};
// The caller keeps ownership; null goes back to the defaults.
void setGameSoundContext(const GameSoundContext* context);

// (percent / 100) x 2.0: 50 % is the cue's own level, 100 % the maximum.
float soundVolumeOf(std::uint32_t percent);

bool playSound(std::int32_t soundId);
bool playSoundByName(const char* cueName);
void playSoundIndex(std::int32_t cueIndex, std::uint8_t volumePercent);
void stopSound(std::int32_t soundId);
void stopSoundByName(const char* cueName);
void stopAllSounds();
void setAllSoundVolume(std::uint8_t percent);   // ignored above 100
void setSoundVolume(std::int32_t soundId, std::uint8_t percent); // ignored above 100
// A cue at a share (percent, at most 100) of the SOUND VOLUME setting: 30 lowers it to 30 % of it.
void setSoundVolumeShare(std::int32_t soundId, std::uint32_t share);
bool isSoundPlaying(std::int32_t soundId);
bool isSoundPlayingByName(const char* cueName);
std::uint16_t getSoundCueCount();

const char* getSoundGlobalSettingsPath();
const char* getSoundWaveBankPath();
const char* getSoundStreamingWaveBankPath();
const char* getSoundBankPath();

} // namespace app
