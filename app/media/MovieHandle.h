// The game's movie handle: a player, the Y and CbCr textures it fills every frame, and the YCbCr shader format.
#pragma once

#include <cstdint>

#include "GameLib/PrimitiveHandle.h"
#include "jasper/resource/ShaderFormat.h"
#include "media/MoviePlayer.h"

namespace jasper::resource {
class Texture;
} // namespace jasper::resource
namespace jasper::util {
class FillBoard;
}

namespace glb {

class SceneHandle;

class MovieHandle : public PrimitiveHandle {
public:
    // An idle handle with no player (a free channel of a movie channel set).
    MovieHandle();
    // Opens the movie at once; the rectangle is in pixels of the 1280 x 1024 reference screen.
    MovieHandle(const char* path, std::uint32_t left, std::uint32_t top, std::uint32_t right, std::uint32_t bottom,
                std::uint32_t textureSlots, std::uint32_t capacity, std::uint32_t options);
    ~MovieHandle() override;

    // Once a frame, before draw: sets the images up while ready, uploads the due frame while playing.
    virtual void update();
    // Adds the movie quad to the target when it is due this frame (visible,
    // and two uploads since the images were made); true then.
    virtual bool draw(SceneHandle* target);
    virtual bool open(const char* path, std::uint32_t left, std::uint32_t top, std::uint32_t right,
                      std::uint32_t bottom);
    // Releases the textures and the player; a second call does nothing.
    virtual bool release();

    bool isEnd() const;
    bool isReady() const;
    bool isClosed() const;
    bool pause();
    bool restart(); // stop (rewinds) then run

    void setVisible(bool visible) { _visible = visible; }
    bool isVisible() const { return _visible; }
    void setLoop(bool loop) { _loop = loop; }
    bool isLoop() const { return _loop; }

    MoviePlayer::IPlayer* getPlayer() const { return _player; }
    jasper::resource::Texture* getTextureY() const { return _textureY; }
    jasper::resource::Texture* getTextureCbCr() const { return _textureCbCr; }
    jasper::resource::Image* getImageY() const;
    jasper::resource::Image* getImageCbCr() const;
    std::int32_t getUploadCount() const { return _uploadCount; }
    // The result of the last upload update made (S_FALSE before any).
    HRESULT getLastUpload() const { return _lastUpload; }
    // Converts the frame in the Y and CbCr images into a 32-bit (A8R8G8B8 or X8R8G8B8) image of any size,
    // scaled by nearest pixel; false without a frame or for another target format.
    bool copyFrameTo(jasper::resource::Image* target);
    // The quad's screen rectangle as fractions of the screen: left, top, right, bottom.
    const float* getScreenRect() const { return _screenRect; }
    // The quad's board, drawn with the "Combine" shader over the two plane textures.
    jasper::util::FillBoard* getFillBoard() const { return _board; }

private:
    MoviePlayerState state() const;
    void upload();

    MoviePlayer::IPlayer* _player = nullptr;
    MovieVideoFormat _format{};
    jasper::resource::Texture* _textureY = nullptr;
    jasper::resource::Texture* _textureCbCr = nullptr;
    bool _visible = false;
    bool _loop = false;
    std::int32_t _uploadCount = 0;
    HRESULT _lastUpload = S_FALSE;
    bool _hasFrame = false; // the images hold a frame
    float _screenRect[4] = {0, 0, 0, 0};
    jasper::util::FillBoard* _board = nullptr;
};

} // namespace glb

namespace userApp {

// The parameter layout of the YCbCr combine shader: "TextureY" and "TextureCbCr" from the material's
// textures 0 and 1.
class ExtendPSFormat : public jasper::resource::FormatTemplate<ExtendPSFormat, 0> {
public:
    ExtendPSFormat();
    void setParameters(jasper::scene::element::Mesh* owner, std::uint32_t ownerData,
                       jasper::scene::element::Material* material, void* userArg) override;
    static void releaseInstance();
};

} // namespace userApp
