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

// Where a pool's voice channels come from: the sound driver's budget of voice channels.
class VoiceChannels {
public:
    // False when the channels in use plus n would pass the budget, else n more are in use.
    virtual bool reserveVoiceChannels(std::uint32_t n) = 0;
    // False when n is more than the channels in use, else n fewer are in use.
    virtual bool returnVoiceChannels(std::uint32_t n) = 0;

protected:
    ~VoiceChannels() = default;
};

// The count behind a budget of 32 voice channels at once.
class ChannelBudget final : public VoiceChannels {
public:
    static constexpr std::uint32_t kChannels = 32;
    bool reserveVoiceChannels(std::uint32_t n) override;
    bool returnVoiceChannels(std::uint32_t n) override;
    std::uint32_t getInUse() const { return _inUse; }

private:
    std::uint32_t _inUse = 0;
};

class VoicePool {
public:
    // Voices are made by factory (null: plain MultiMediaHandles). Without channels to reserve
    // from, init fails.
    using VoiceFactory = MultiMediaHandle* (*)();
    explicit VoicePool(VoiceChannels* channels, VoiceFactory factory = nullptr);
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

    VoiceChannels* _channels;
    VoiceFactory _factory;
    std::uint32_t _count = 0;
    float _master = 1.0f;
    std::vector<VoiceSlot> _slots;
    std::uint8_t _reserved = 0;
};

} // namespace glb
