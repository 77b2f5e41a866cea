// The movie playback test of the debug scene, driven by the keyboard's arrow keys.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/GameDTI.h"
#include "framework/GameObject.h"

namespace glb {
// Declares a screen object that owns one sprite, one texture and the state of one movie. The
// playing and frame-ready flags are separate, since a movie can run before its first picture has
// arrived. Starting and stopping are private and driven from inside.
class SpriteHandle;
class TextureHandle;
} // namespace glb

namespace app {

class ObjectMovie : public GameObject {
    APP_GAME_CLASS(ObjectMovie)
public:
    ObjectMovie();
    ~ObjectMovie() override;

    bool load() override;
    bool isReady() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    bool isPlaying() const { return _playing != 0; }
    bool isFrameReady() const { return _frameReady != 0; }
    std::int32_t movieId() const { return std::int32_t(_movieId); }

private:
    void start();
    void stop();

    std::unique_ptr<glb::SpriteHandle> _sprite;
    std::unique_ptr<glb::TextureHandle> _texture;
    // No movie yet: movieId() returns this as -1.
    std::uint32_t _movieId = 0xFFFFFFFFu;
    std::uint8_t _playing = 0;
    std::uint8_t _frameReady = 0;
};

} // namespace app
