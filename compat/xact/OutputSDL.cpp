// SDL2's audio device as the sound engine's output, fed through SDL's queue from the engine's work step.
#include "xact/Backend.h"

#include <SDL.h>

#include <cstdio>

namespace xact {
namespace {

class OutputSDL : public Output {
public:
    bool open(const OutputFormat& wanted, OutputFormat& obtained) override
    {
        if (device_ != 0)
            return false; // one engine at a time owns the device
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            std::fprintf(stderr, "xact: no audio: %s\n", SDL_GetError());
            return false;
        }
        SDL_AudioSpec want{};
        want.freq = wanted.rate;
        want.format = AUDIO_S16SYS;
        want.channels = Uint8(wanted.channels);
        want.samples = 1024;
        SDL_AudioSpec have{};
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
        if (device_ == 0) {
            std::fprintf(stderr, "xact: no audio device: %s\n", SDL_GetError());
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        obtained = {wanted.rate, have.channels};
        frameBytes_ = std::size_t(have.channels) * 2;
        // More than a second queued means nobody is playing it: drop rather than grow.
        limitBytes_ = std::size_t(wanted.rate) * frameBytes_;
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

    void close() override
    {
        if (device_ == 0)
            return;
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        device_ = 0;
    }

    void write(const std::int16_t* samples, std::size_t frames) override
    {
        if (device_ == 0 || SDL_GetQueuedAudioSize(device_) > limitBytes_)
            return;
        SDL_QueueAudio(device_, samples, Uint32(frames * frameBytes_));
    }

    std::size_t pendingFrames() override
    {
        return device_ == 0 ? 0 : SDL_GetQueuedAudioSize(device_) / frameBytes_;
    }

private:
    SDL_AudioDeviceID device_ = 0;
    std::size_t frameBytes_ = 4;
    std::size_t limitBytes_ = 0;
};

} // namespace

Output& sdlOutput()
{
    static OutputSDL output; // the one device of the process, opened by one engine at a time
    return output;
}

} // namespace xact
