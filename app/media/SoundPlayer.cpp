// A screen's sound player and the per-screen player slots.
#include "media/SoundPlayer.h"

#include "media/XaBank.h"
#include "media/XaCue.h"
#include "media/XactDriver.h"

#include <algorithm>

namespace glb {
namespace {

SoundPlayer* g_players[kSoundScreenCount] = {}; // the screens' players, set by start-up

float clampVolume(float v, float max) { return v > max ? max : v; }

} // namespace

// Null comes back both for a screen index of 2 or more and for a valid screen whose player has not
// been set, so callers must check the result.
SoundPlayer* soundPlayerOf(std::uint32_t screen) { return screen < kSoundScreenCount ? g_players[screen] : nullptr; }

void setSoundPlayerOf(std::uint32_t screen, SoundPlayer* player)
{
    if (screen < kSoundScreenCount)
        g_players[screen] = player;
}

// On success channels_ holds exactly channelCount_ entries, and the index checks in the other
// methods rely on that. A null count or a failed reservation leaves the count at 0, so every
// channel index is then refused.
bool SoundPlayer::initialize(const std::uint32_t* count)
{
    maxVolume_ = 2.0f;
    soundBank_ = nullptr;
    channelCount_ = count ? *count : 0;
    XactDriver* driver = XactDriver::getInstance();
    if (!count || !driver || !driver->reserveChannels(channelCount_)) {
        channelCount_ = 0;
        return false;
    }
    reserved_ = true;
    channels_.assign(channelCount_, Channel{});
    return true;
}

// One sound bank is held at a time: a second load is refused until release() has cleared the
// pointer.
bool SoundPlayer::loadSoundBank(const char* fileName)
{
    XactDriver* driver = XactDriver::getInstance();
    if (soundBank_ || !driver)
        return false;
    soundBank_ = driver->loadSoundBank(fileName);
    return soundBank_ != nullptr;
}

bool SoundPlayer::addWaveBank(const char* fileName, bool inMemory)
{
    XactDriver* driver = XactDriver::getInstance();
    // The acquire comes last in this chain, so a name already in the list never reaches the
    // driver. Each listed name thus stands for one acquire, matched by one releaseWaveBank in
    // release().
    if (!fileName || !driver || std::find(waveBanks_.begin(), waveBanks_.end(), fileName) != waveBanks_.end() ||
        !driver->acquireWaveBank(fileName, inMemory))
        return false;
    waveBanks_.emplace_back(fileName);
    return true;
}

bool SoundPlayer::release()
{
    XactDriver* driver = XactDriver::getInstance();
    if (driver) {
        driver->releaseSoundBank(soundBank_);
        for (const std::string& name : waveBanks_)
            driver->releaseWaveBank(name.c_str());
        // reserved_ is set only after the driver granted the channels and is cleared below, so a
        // repeated release() does not return them twice.
        if (reserved_)
            driver->returnChannels(channelCount_);
    }
    soundBank_ = nullptr;
    waveBanks_.clear();
    reserved_ = false;
    return true;
}

std::uint16_t SoundPlayer::getNumCues() const { return soundBank_ ? soundBank_->getNumCues() : 0; }

bool SoundPlayer::cueIndexValid(std::uint16_t cueIndex) const
{
    return soundBank_ && cueIndex < getNumCues();
}

bool SoundPlayer::playCue(std::uint16_t cueIndex, const PlayRequest* request, std::uint32_t* channelOut)
{
    if (!request || !cueIndexValid(cueIndex))
        return false;
    // channelCount_ is one past the last valid index and serves as "no channel found". With no
    // channels at all the search is skipped and the request fails the same way.
    std::uint32_t taken = channelCount_;
    if (request->useGivenChannel) {
        if (request->channel >= channelCount_)
            return false;
        // Only a cue started with stopImmediately frees its channel here. Any other cue is told to
        // stop but keeps the channel, so the request fails although the old cue is already on its
        // way out.
        if (channels_[request->channel].inUse)
            stopChannel(request->channel);
        if (channels_[request->channel].inUse)
            return false; // its stop did not free it
        taken = request->channel;
    } else {
        for (std::uint32_t i = 0; i < channelCount_; ++i) {
            if (!channels_[i].inUse) {
                taken = i;
                break;
            }
        }
        if (taken == channelCount_)
            return false; // playing cues are never cut short to make room
    }
    Channel& ch = channels_[taken];
    ch = Channel{};
    ch.inUse = 1;
    CXaPlayParams params;
    params.delay = request->delayMs;
    params.setVolume(request->volume);
    ch.cueIndex = cueIndex;
    ch.autoRelease = request->autoRelease;
    ch.stopImmediately = request->stopImmediately;
    std::int32_t id = soundBank_->playCue(cueIndex, &params);
    // An id that no longer resolves to a cue counts as a failed start too. Resetting the entry
    // clears inUse, which makes the channel available again.
    if (id == -1 || !CXaFindCue(id)) {
        ch = Channel{};
        return false;
    }
    // The id must be stored before the next two calls, because both applyRouting and
    // setChannelVolume look the cue up through it.
    ch.cueId = id;
    if (request->speakerRouting != -1)
        applyRouting(taken, request->speakerRouting);
    setChannelVolume(taken, request->volume);
    if (channelOut)
        *channelOut = taken;
    return true;
}

bool SoundPlayer::playCueByName(const char* cueName, const PlayRequest* request, std::uint32_t* channelOut)
{
    if (!cueName || !soundBank_)
        return false;
    return playCue(soundBank_->getCueIndex(cueName), request, channelOut);
}

void SoundPlayer::applyRouting(std::uint32_t channel, std::int32_t routing)
{
    XactDriver* driver = XactDriver::getInstance();
    CXaCue* cue = CXaFindCue(channels_[channel].cueId);
    if (!driver || !cue || routing < 0 || routing > 7)
        return;
    const std::uint32_t outputs = driver->getOutputChannels();
    // The lower bound of 1 keeps the 1/sources share below from dividing by zero; the upper bound
    // keeps the source index within the matrix.
    const std::uint32_t sources = std::clamp<std::uint32_t>(driver->getSourceChannels(), 1, CXaMatrix::kMaxChannels);
    if (outputs != 2 && outputs != 6)
        return;
    // Speaker order of the outputs: front left, front right, centre, low frequency, rear left, rear right.
    constexpr int kPairs[8][2] = {{0, 1}, {0, -1}, {1, -1}, {4, 5}, {4, -1}, {5, -1}, {2, -1}, {3, -1}};
    const int first = kPairs[routing][0];
    const int second = kPairs[routing][1];
    if (std::uint32_t(std::max(first, second)) >= outputs)
        return; // a rear, centre or low-frequency speaker that a stereo output lacks
    // The matrix has one row per output and one column per source, stored row by row. With two
    // sources, routing 3 (outputs 4 and 5) sets m[4*2+0] = m[8] and m[5*2+1] = m[11] to 1. Routing
    // 1 sets m[0] and m[1] to 0.5 each, so the front left output gets an equal mix.
    float m[CXaMatrix::kMaxChannels * CXaMatrix::kMaxChannels] = {};
    for (std::uint32_t s = 0; s < sources; ++s) {
        if (second >= 0)
            m[std::uint32_t(s % 2 ? second : first) * sources + s] = 1.0f; // a pair: left to left, right to right
        else
            m[std::uint32_t(first) * sources + s] = 1.0f / float(sources); // one speaker takes them all
    }
    cue->setOutputMatrix(m, sources, outputs);
}

void SoundPlayer::stopChannel(std::uint32_t i)
{
    if (i >= channelCount_ || !channels_[i].inUse)
        return;
    if (CXaCue* cue = CXaFindCue(channels_[i].cueId))
        cue->stop(channels_[i].stopImmediately != 0);
    // Without stopImmediately the channel stays in use while its cue winds down. update() frees it
    // later if autoRelease is set; otherwise it is held until releaseChannel is called.
    if (channels_[i].stopImmediately)
        releaseChannel(i);
}

void SoundPlayer::releaseChannel(std::uint32_t i)
{
    if (i >= channelCount_)
        return;
    if (CXaCue* cue = CXaFindCue(channels_[i].cueId)) {
        cue->stop(true);
        std::int32_t id = channels_[i].cueId;
        CXaReleaseCue(id);
    }
    channels_[i] = Channel{};
}

void SoundPlayer::stopCue(std::uint16_t cueIndex)
{
    if (!cueIndexValid(cueIndex))
        return;
    // The same cue can occupy several channels at once, so the loop goes through all of them
    // instead of ending at the first match.
    for (std::uint32_t i = 0; i < channelCount_; ++i)
        if (channels_[i].inUse && channels_[i].cueIndex == cueIndex)
            stopChannel(i);
}

void SoundPlayer::stopCueByName(const char* cueName)
{
    if (cueName && soundBank_)
        stopCue(soundBank_->getCueIndex(cueName));
}

void SoundPlayer::stopAll()
{
    for (std::uint32_t i = 0; i < channelCount_; ++i)
        stopChannel(i);
}

void SoundPlayer::setChannelVolume(std::uint32_t i, float volume)
{
    if (i >= channelCount_ || !channels_[i].inUse)
        return;
    CXaCue* cue = CXaFindCue(channels_[i].cueId);
    if (!cue)
        return;
    // With the limit of 2.0 a request for 2.5 is stored and played as 2.0. The channel records the
    // capped value, not the requested one.
    volume = clampVolume(volume, maxVolume_);
    channels_[i].volume = volume;
    cue->setVolume(volume);
}

void SoundPlayer::setCueVolume(std::uint16_t cueIndex, float volume)
{
    if (!cueIndexValid(cueIndex))
        return;
    for (std::uint32_t i = 0; i < channelCount_; ++i)
        if (channels_[i].inUse && channels_[i].cueIndex == cueIndex)
            setChannelVolume(i, volume);
}

void SoundPlayer::setCueVolumeByName(const char* cueName, float volume)
{
    if (cueName && soundBank_)
        setCueVolume(soundBank_->getCueIndex(cueName), volume);
}

// This reaches only channels in use at the time of the call. A cue started later takes its volume
// from its own PlayRequest.
void SoundPlayer::setAllVolume(float volume)
{
    for (std::uint32_t i = 0; i < channelCount_; ++i)
        setChannelVolume(i, volume);
}

// The answer follows channel occupancy, not the cue's state: a cue that has ended still counts as
// playing until its channel is freed.
bool SoundPlayer::isPlaying(std::uint16_t cueIndex) const
{
    if (!cueIndexValid(cueIndex))
        return false;
    for (const Channel& ch : channels_)
        if (ch.inUse && ch.cueIndex == cueIndex)
            return true;
    return false;
}

bool SoundPlayer::isPlayingByName(const char* cueName) const
{
    return cueName && soundBank_ && isPlaying(soundBank_->getCueIndex(cueName));
}

std::uint32_t SoundPlayer::channelState(std::uint32_t i) const
{
    if (i >= channelCount_ || !channels_[i].inUse)
        return kNone;
    const CXaCue* cue = CXaFindCue(channels_[i].cueId);
    if (!cue)
        return kNone;
    // The tests rely on the numeric order of the cue states, each catching what the earlier ones
    // let through, so they cannot be reordered. A paused cue is reported as kPlaying.
    const std::uint32_t s = cue->getState();
    if (s <= kCueCreated)
        return kStarting;
    if (s <= kCuePrepared)
        return kPrepared;
    if (s <= kCuePaused)
        return kPlaying;
    if (s == kCueStopping)
        return kStopping;
    if (s <= kCueDetaching)
        return kEnded;
    return kNone;
}

bool SoundPlayer::update()
{
    if (!soundBank_)
        return true;
    // Channels with autoRelease off are passed over, so they keep reporting kEnded until their
    // user releases or reuses them.
    for (std::uint32_t i = 0; i < channelCount_; ++i)
        if (channels_[i].inUse && channels_[i].autoRelease && channelState(i) == kEnded)
            releaseChannel(i);
    return true;
}

} // namespace glb
