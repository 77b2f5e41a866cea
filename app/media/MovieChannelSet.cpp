// Movie channels of a screen: free channels take open requests, each plays on its own movie handle.
#include "media/MovieChannelSet.h"

#include "GameLib/TextureHandle.h"
#include "jasper/resource/Texture.h"
#include "media/MovieHandle.h"
#include "win32/Com.h"

namespace glb {

// Gives a screen a fixed number of movie channels, each with a MovieHandle of its own, and wraps
// COM start-up in a context object. open() takes the first free channel and returns its index as
// the id that the other calls use until stop() frees it. Those calls look the id up through
// openChannel(), so a bad or closed id does nothing or gives an empty result. isFrameReady() has
// to be called repeatedly, as it updates the movie and starts it.
MovieContext* MovieContext::create() { return new MovieContext; }

bool MovieContext::init()
{
    // A thread that already has COM in this mode also counts as success and still needs its
    // matching CoUninitialize().
    if (!_started)
        _started = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
    return _started;
}

// Deletes the object, so the pointer is dead afterwards. Call it on the thread that called init(),
// because COM is counted per thread.
bool MovieContext::release()
{
    if (_started)
        CoUninitialize();
    delete this;
    return true;
}

MovieChannelSet::MovieChannelSet() = default;

MovieChannelSet::~MovieChannelSet() { release(); }

bool MovieChannelSet::init(std::uint32_t channelCount)
{
    // Handles of an earlier set are deleted first, so ids and handle pointers from before are no
    // longer valid.
    release();
    _channels.resize(channelCount);
    for (Channel& c : _channels) {
        c.handle = new MovieHandle;
        c.volume = 1.0f;
    }
    return true;
}

bool MovieChannelSet::release()
{
    for (Channel& c : _channels)
        delete c.handle;
    _channels.clear();
    return true;
}

MovieChannelSet::Channel* MovieChannelSet::openChannel(std::int32_t channelId)
{
    if (channelId < 0 || std::uint32_t(channelId) >= _channels.size() || !_channels[std::size_t(channelId)].open)
        return nullptr;
    return &_channels[std::size_t(channelId)];
}

const MovieChannelSet::Channel* MovieChannelSet::openChannel(std::int32_t channelId) const
{
    return const_cast<MovieChannelSet*>(this)->openChannel(channelId);
}

bool MovieChannelSet::open(const char* fileName, const Movie& movie, std::int32_t* channelId, const Options& options)
{
    if (channelId == nullptr)
        return false;
    *channelId = -1;
    for (std::size_t i = 0; i < _channels.size(); ++i) {
        Channel& c = _channels[i];
        if (c.open)
            continue;
        c.handle->open(fileName, 0, 0, movie.width, movie.height);
        MoviePlayer::IPlayer* player = c.handle->getPlayer();
        // A movie that did not get as far as opening is released and the call fails; the channel
        // stays free and no other is tried.
        if (player == nullptr || player->getState() != kMovieOpening) {
            c.handle->release();
            return false;
        }
        c.volume = options.volume;
        player->setVolume(options.volume);
        c.handle->setVisible(options.option != 0);
        c.layer = options.layer;
        c.open = true;
        c.started = false;
        *channelId = std::int32_t(i);
        return true;
    }
    // Every channel is in use, or there are none; *channelId stays -1.
    return false;
}

void MovieChannelSet::stop(std::int32_t channelId)
{
    Channel* c = openChannel(channelId);
    if (c == nullptr)
        return;
    // The handle is emptied but kept for the next open(), which may hand out the same id again.
    c->handle->release();
    c->open = false;
    c->started = false;
    c->volume = 1.0f;
}

void MovieChannelSet::setSwitch(std::int32_t channelId, bool on)
{
    if (Channel* c = openChannel(channelId))
        c->handle->setVisible(on);
}

bool MovieChannelSet::isFrameReady(std::int32_t channelId)
{
    Channel* c = openChannel(channelId);
    if (c == nullptr)
        return false;
    // The first update of a ready movie sets its images up; it runs from the next one on.
    c->handle->update();
    if (!c->started && c->handle->isReady())
        c->started = c->handle->restart();
    // True when the handle's last upload succeeded.
    return c->handle->getLastUpload() == S_OK;
}

bool MovieChannelSet::copyFrame(std::int32_t channelId, TextureHandle* texture)
{
    Channel* c = openChannel(channelId);
    if (c == nullptr || texture == nullptr || texture->getTexture() == nullptr)
        return false;
    return c->handle->copyFrameTo(texture->getTexture()->getImage());
}

MovieHandle* MovieChannelSet::getHandle(std::int32_t channelId) const
{
    const Channel* c = openChannel(channelId);
    return c != nullptr ? c->handle : nullptr;
}

float MovieChannelSet::getVolume(std::int32_t channelId) const
{
    const Channel* c = openChannel(channelId);
    return c != nullptr ? c->volume : 0.0f;
}

} // namespace glb
