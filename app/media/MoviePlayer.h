// Movie player: one movie file played through a filter graph on a thread of its own, frames handed out as Y and CbCr planes.
#pragma once

#include <cstdint>

#include "dshow/DShow.h"

struct IDirect3DTexture9;
namespace jasper::resource {
class Image;
}

enum MoviePlayerState : std::int32_t {
    kMovieNone = 0,
    kMovieOpening = 1,
    kMovieReady = 2,
    kMovieStopped = 3,
    kMoviePaused = 4,
    kMovieRunning = 5,
    kMovieEnded = 6,
};

// The picture of a connected movie, as the video renderer accepted it.
struct MovieVideoFormat {
    std::uint32_t displayWidth;  // after the picture aspect correction
    std::uint32_t displayHeight;
    std::uint32_t width;         // coded size, even, 32..8192
    std::uint32_t height;
    std::uint32_t chromaWidth;   // width / 2
    std::uint32_t chromaHeight;  // height / 2 for YV12, height for YUY2
    std::uint32_t layout;        // 1 YV12 (planar), 2 YUY2 (packed)
    std::uint32_t imageSize;     // bytes of one frame
};

// Where a movie's sound goes; fixed process-wide by the first successful initMoviePlayer.
enum MovieAudioMode : std::int32_t {
    kMovieAudioSystem = 0,     // the system audio renderer, volume through its IBasicAudio
    kMovieAudioSystem3D = 1,   // as 0, its 3D interfaces asked for before connection
    kMovieAudioOwnBuffer = 2,  // the player's own audio renderer, looping-buffer output
    kMovieAudioOwnVoice = 3,   // the player's own audio renderer, voice output
    // any other value: the audio stream is not played
};

constexpr UINT WM_MOVIE_BUILD = 0x0400 + 39;
constexpr UINT WM_MOVIE_EVENT = 0x0400 + 40;

// The frame uploads report a frame, format or size that does not fit the target as this.
constexpr HRESULT kMovieTargetMismatch = HRESULT(0x80040229u);

namespace MoviePlayer {

class IPlayer : public IComUnknown {
public:
    // Read without the lock; callers poll it while an open is pending.
    virtual MoviePlayerState getState() = 0;
    virtual double getDuration() = 0; // seconds, 0.0 without a movie
    virtual double getPosition() = 0;
    virtual bool setPosition(double seconds) = 0;
    virtual float getVolume() = 0;
    virtual bool setVolume(float volume) = 0;
    // Gains of the 5.1 outputs (FL, FR, C, LFE, BL, BR); only in audio modes 2 and 3.
    virtual bool getChannelVolumes(float gains[6]) = 0;
    virtual bool setChannelVolumes(const float gains[6]) = 0;
    virtual bool getVideoFormat(MovieVideoFormat* format) = 0;
    // Posts the build to the player thread: state 1 until it is done (2) or has failed (0).
    virtual bool openW(const WCHAR* path) = 0;
    virtual bool openA(const char* path) = 0;
    virtual bool close() = 0;
    virtual bool run() = 0;
    virtual bool pause() = 0;
    virtual bool stop() = 0; // also rewinds to 0
    // S_OK after an upload, S_FALSE when no new frame is due, an error otherwise.
    virtual HRESULT uploadD3D9(IDirect3DTexture9* textureY, IDirect3DTexture9* textureCbCr) = 0;
    virtual HRESULT uploadGL(std::uint32_t textureY, std::uint32_t textureCbCr) = 0;
    virtual HRESULT uploadImages(jasper::resource::Image* imageY, jasper::resource::Image* imageCbCr) = 0;
    // Stops the player thread; bit 0 of flags frees the object. Release calls it at the last reference.
    virtual void* destroy(unsigned flags) = 0;

protected:
    ~IPlayer() = default;
};

} // namespace MoviePlayer

// Registers the movie window class once and fixes the audio mode; later calls succeed and change nothing.
// A null instance stands for the program's own module.
bool initMoviePlayer(HINSTANCE instance, std::int32_t audioMode);

// A new player holding one reference, its thread started; needs initMoviePlayer first.
HRESULT CreatePlayer(MoviePlayer::IPlayer** player);

// Linear volume to hundredths of a decibel: -10000 at or below e^-10, else floor(ln(v) * 1000).
LONG volumeToHundredthsDb(float volume);
