// A screen's pool of playback voices: free and active slots, volumes under the master volume.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace glb {

class MultiMediaHandle;

struct VoicePlayParams {
    std::uint8_t mode = 0;
    float volume = 1.0f;
    std::uint32_t layout = 0;
    std::uint32_t twoChannel = 0;
};

// The sound driver's channel budget (32 at once) that pools reserve from.
class ChannelBudget {
public:
    static constexpr std::uint32_t kChannels = 32;
    bool reserve(std::uint32_t count);
    void giveBack(std::uint32_t count);
    std::uint32_t getInUse() const { return _inUse; }

private:
    std::uint32_t _inUse = 0;
};
// The process's budget (the sound driver's).
ChannelBudget& channelBudget();

class VoicePool {
public:
    // Voices are made by factory (null: plain MultiMediaHandles).
    using VoiceFactory = MultiMediaHandle* (*)();
    explicit VoicePool(ChannelBudget* budget = nullptr, VoiceFactory factory = nullptr);
    ~VoicePool();
    VoicePool(const VoicePool&) = delete;
    VoicePool& operator=(const VoicePool&) = delete;

    bool init(std::uint32_t count);
    bool release();
    bool play(const char* file, std::uint32_t argument, std::int32_t* outIndex, const VoicePlayParams& params);
    void freeVoice(std::uint32_t index);
    void stopVoice(std::uint32_t index);
    void pauseVoice(std::uint32_t index, bool on);
    void setVoiceVolume(std::uint32_t index, float volume);
    bool isVoicePlaying(std::uint32_t index) const;
    bool queryVoice(std::uint32_t index, std::uint32_t argument) const;

    std::uint32_t screen = 0;
    std::uint32_t getVoiceCount() const { return _count; }
    bool isActive(std::uint32_t index) const { return index < _count && _slots[index].active != 0; }
    float getVolume(std::uint32_t index) const { return index < _count ? _slots[index].volume : 0.0f; }
    void setMasterVolume(float volume) { _master = volume; }

private:
    struct VoiceSlot {
        std::unique_ptr<MultiMediaHandle> voice;
        std::uint8_t active = 0;
        float volume = 1.0f;
    };
    std::int32_t takeFree();

    ChannelBudget* _budget;
    VoiceFactory _factory;
    std::uint32_t _count = 0;
    float _master = 1.0f;
    std::vector<VoiceSlot> _slots;
    std::uint8_t _reserved = 0;
};

} // namespace glb
