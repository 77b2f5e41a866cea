// A screen's pool of playback voices: free and active slots, volumes under the master volume.
#include "GameLib/VoicePool.h"

#include "GameLib/MultiMediaHandle.h"

#include <algorithm>

namespace glb {

// Plays sounds on a fixed set of slots whose channels are reserved from a budget. init() reserves
// them and makes the voices; play() takes a free slot and gives back its index, which serves the
// other calls until freeVoice() or stopVoice() frees the slot. A voice that ends by itself keeps
// its slot until then. Call release() before a second init(), which forgets the earlier
// reservation.
bool ChannelBudget::reserveVoiceChannels(std::uint32_t n)
{
    // Written as a subtraction because _inUse + n could wrap for a huge n, while _inUse never
    // passes 32. With 24 in use, 8 more are granted and 9 are refused.
    if (n > kChannels - _inUse)
        return false;
    _inUse += n;
    return true;
}

bool ChannelBudget::returnVoiceChannels(std::uint32_t n)
{
    if (n > _inUse)
        return false;
    _inUse -= n;
    return true;
}

VoicePool::VoicePool(VoiceChannels* channels, VoiceFactory factory) : _channels(channels), _factory(factory) {}

VoicePool::~VoicePool() { release(); }

bool VoicePool::init(std::uint32_t count)
{
    _master = 1.0f;
    _count = count;
    _reserved = 0;
    _slots.clear();
    _slots.resize(count);
    if (_channels == nullptr || !_channels->reserveVoiceChannels(count)) {
        _count = 0;
        _slots.clear();
        return false;
    }
    _reserved = 1;
    for (VoiceSlot& slot : _slots)
        slot.voice.reset(_factory != nullptr ? _factory() : new MultiMediaHandle);
    return true;
}

bool VoicePool::release()
{
    // The slots themselves stay, now without voices, so the other methods must test the voice as
    // well as the active mark.
    for (VoiceSlot& slot : _slots)
        slot.voice.reset();
    if (_reserved != 0)
        _channels->returnVoiceChannels(_count);
    _reserved = 0;
    return true;
}

std::int32_t VoicePool::takeFree()
{
    for (std::uint32_t i = 0; i < _count; ++i)
        if (_slots[i].active == 0) {
            // Marked before the voice is set up, because setVoiceVolume() ignores a slot that is
            // not active.
            _slots[i].active = 1;
            _slots[i].volume = 1.0f;
            return std::int32_t(i);
        }
    return -1;
}

bool VoicePool::play(const char* file, std::uint32_t argument, std::int32_t* outIndex, const VoicePlayParams& params)
{
    if (file == nullptr || outIndex == nullptr)
        return false;
    *outIndex = -1;
    const std::int32_t index = takeFree();
    if (index < 0)
        return false;
    const std::uint32_t i = std::uint32_t(index);
    MultiMediaHandle* voice = _slots[i].voice.get();
    if (voice != nullptr && voice->create(file, argument)) {
        setVoiceVolume(i, params.volume);
        voice->reset();
        voice->setMode(params.mode);
        routeChannels(voice, params.layout, params.twoChannel != 0);
        if (voice->start()) {
            *outIndex = index;
            return true;
        }
    }
    // Reached when the voice is missing or when create() or start() fails; without this the slot
    // would stay taken.
    freeVoice(i);
    return false;
}

void VoicePool::freeVoice(std::uint32_t index)
{
    if (index >= _count)
        return;
    if (_slots[index].voice)
        _slots[index].voice->reset();
    _slots[index].active = 0;
    _slots[index].volume = 1.0f;
}

void VoicePool::stopVoice(std::uint32_t index)
{
    if (!isActive(index))
        return;
    if (_slots[index].voice)
        _slots[index].voice->stop();
    freeVoice(index);
}

void VoicePool::pauseVoice(std::uint32_t index, bool on)
{
    if (isActive(index) && _slots[index].voice)
        _slots[index].voice->pause(on);
}

void VoicePool::setVoiceVolume(std::uint32_t index, float volume)
{
    if (!isActive(index))
        return;
    // The master is a ceiling, not a factor: under 0.5, a volume of 0.8 becomes 0.5 and 0.3 stays
    // 0.3. The capped value is stored, so a later change of the master has no effect until the
    // volume is set again.
    volume = std::min(volume, _master);
    _slots[index].volume = volume;
    if (_slots[index].voice)
        _slots[index].voice->setLevel(volumeToLevel(volume));
}

bool VoicePool::isVoicePlaying(std::uint32_t index) const
{
    return isActive(index) && _slots[index].voice && _slots[index].voice->isPlaying();
}

bool VoicePool::queryVoice(std::uint32_t index, std::uint32_t argument) const
{
    return isActive(index) && _slots[index].voice && _slots[index].voice->query(argument);
}

} // namespace glb
