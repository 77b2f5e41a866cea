// A screen's movie channels over movie handles, and the movie context of the handle layer.
#pragma once

#include <cstdint>
#include <vector>

namespace glb {

class MovieHandle;
class TextureHandle;

// The handle layer's movie set-up: COM on the thread that plays movies.
class MovieContext {
public:
    static MovieContext* create();
    bool init();
    // Ends what init started and deletes the context; true.
    bool release();

private:
    MovieContext() = default;
    ~MovieContext() = default;
    bool _started = false;
};

class MovieChannelSet {
public:
    // The movie of an open request: its size in pixels (the quad covers (0, 0)-(width, height) of the
    // reference screen), a mode and a flag.
    struct Movie {
        std::uint32_t width;
        std::uint32_t height;
        std::uint32_t mode;
        std::uint32_t flag;
    };
    struct Options {
        std::uint8_t option; // the movie's switch: its picture is shown while set
        float volume;
        std::int32_t layer;
        std::int32_t reserved; // 1
    };

    MovieChannelSet();
    ~MovieChannelSet();
    MovieChannelSet(const MovieChannelSet&) = delete;
    MovieChannelSet& operator=(const MovieChannelSet&) = delete;

    // Creates channelCount idle channels (volume 1.0 each); a second init replaces them.
    bool init(std::uint32_t channelCount);
    // Closes every channel; true. The set can be initialised again.
    bool release();

    // Sets *channelId to -1, then starts the file on a free channel: true with the channel's id, false when
    // no channel is free or the movie cannot be started (the channel stays free).
    bool open(const char* fileName, const Movie& movie, std::int32_t* channelId, const Options& options);
    // Closes the channel's movie; an id that is not open is ignored.
    void stop(std::int32_t channelId);
    void setSwitch(std::int32_t channelId, bool on);
    // Advances the channel one frame (running it once ready) and says whether a new frame arrived.
    bool isFrameReady(std::int32_t channelId);
    // The channel's current frame into the texture handle's 32-bit image (scaled to its size); false for an
    // id that is not open, a handle without a texture, another format, or before the first frame.
    bool copyFrame(std::int32_t channelId, TextureHandle* texture);

    std::uint32_t getChannelCount() const { return std::uint32_t(_channels.size()); }
    // The handle of an open channel, else null.
    MovieHandle* getHandle(std::int32_t channelId) const;
    float getVolume(std::int32_t channelId) const;

private:
    struct Channel {
        MovieHandle* handle = nullptr;
        float volume = 1.0f;
        bool open = false;
        bool started = false;
        std::int32_t layer = 0;
    };
    Channel* openChannel(std::int32_t channelId);
    const Channel* openChannel(std::int32_t channelId) const;

    std::vector<Channel> _channels;
};

} // namespace glb
