// A screen's sound player: its sound bank and a fixed set of playback channels, each holding one cue until it ends.
#pragma once

#include "basalt/Platform.h"

#include <cstdint>
#include <string>
#include <vector>

class CXaSoundBank;

namespace glb {

class SoundPlayer : public ore::Platform {
public:
    struct Channel {
        std::int32_t cueId = -1;
        std::uint16_t cueIndex = 0;
        std::uint8_t inUse = 0;
        std::uint8_t autoRelease = 1;     // the update frees the channel once its cue has ended
        std::uint8_t stopImmediately = 0; // a stop ends the cue at once and frees the channel
        float volume = 1.0f;
    };

    struct PlayRequest {
        float volume = 1.0f;
        std::uint8_t autoRelease = 1;
        std::uint8_t useGivenChannel = 0;
        std::uint32_t channel = 0;
        std::uint8_t stopImmediately = 0;
        std::uint32_t delayMs = 0;
        std::int32_t speakerRouting = -1; // -1 none; 0 to 7 select speakers
    };

    // What channelState reports (4 is not used).
    enum ChannelState : std::uint32_t {
        kStarting = 1,
        kPrepared = 2,
        kPlaying = 3,
        kStopping = 5,
        kEnded = 6,
        kNone = 7,
    };

    explicit SoundPlayer(std::uint32_t screen) : screen_(screen) {}
    virtual ~SoundPlayer() = default;
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Reserves the channels with the driver; without them the player has none.
    bool initialize(const std::uint32_t* channelCount);
    bool loadSoundBank(const char* fileName);
    bool addWaveBank(const char* fileName, bool inMemory);
    // Gives the banks and the channels back to the driver.
    bool release();

    std::uint16_t getNumCues() const;
    bool playCue(std::uint16_t cueIndex, const PlayRequest* request, std::uint32_t* channelOut);
    bool playCueByName(const char* cueName, const PlayRequest* request, std::uint32_t* channelOut);
    void stopChannel(std::uint32_t channel);
    void releaseChannel(std::uint32_t channel);
    void stopCue(std::uint16_t cueIndex);
    void stopCueByName(const char* cueName);
    void stopAll();
    void setChannelVolume(std::uint32_t channel, float volume);
    void setCueVolume(std::uint16_t cueIndex, float volume);
    void setCueVolumeByName(const char* cueName, float volume);
    void setAllVolume(float volume);
    bool isPlaying(std::uint16_t cueIndex) const;
    bool isPlayingByName(const char* cueName) const;
    std::uint32_t channelState(std::uint32_t channel) const;
    // Once per frame: frees the auto-release channels whose cue has ended.
    bool update();

    std::uint32_t screenIndex() const { return screen_; }
    std::uint32_t channelCount() const { return channelCount_; }
    float maxVolume() const { return maxVolume_; }
    const Channel* channel(std::uint32_t i) const { return i < channelCount_ ? &channels_[i] : nullptr; }
    CXaSoundBank* soundBank() const { return soundBank_; }
    const std::vector<std::string>& waveBanks() const { return waveBanks_; }

private:
    bool cueIndexValid(std::uint16_t cueIndex) const;
    void applyRouting(std::uint32_t channel, std::int32_t routing);

    std::uint32_t screen_;
    std::uint32_t channelCount_ = 0;
    float maxVolume_ = 2.0f;
    std::string name_;
    CXaSoundBank* soundBank_ = nullptr;
    std::vector<std::string> waveBanks_;
    std::vector<Channel> channels_;
    bool reserved_ = false;
};

// The players of the screens, by screen index (0 main, 1 upper); start-up sets them.
constexpr std::uint32_t kSoundScreenCount = 2;
SoundPlayer* soundPlayerOf(std::uint32_t screen);
// Out-of-range screens are ignored. The caller keeps ownership.
void setSoundPlayerOf(std::uint32_t screen, SoundPlayer* player);

} // namespace glb
