// The movie handle: opens a player, keeps its two plane textures current and says when the quad is due.
#include "media/MovieHandle.h"

#include "jasper/resource/Image.h"
#include "jasper/resource/Texture.h"
#include "jasper/scene/element/Material.h"

namespace glb {

namespace {

constexpr float kReferenceWidth = 1280.0f;
constexpr float kReferenceHeight = 1024.0f;
constexpr std::uint32_t kFormatAlpha8 = 34;
constexpr std::uint32_t kFormatLuminanceAlpha8 = 35;

jasper::resource::Texture* makePlaneTexture()
{
    jasper::resource::Texture* texture = jasper::resource::Texture::create();
    jasper::resource::Image* image = jasper::resource::Image::create();
    if (texture != nullptr && image != nullptr)
        texture->setImage(image);
    if (image != nullptr)
        image->release();
    return texture;
}

} // namespace

MovieHandle::MovieHandle() = default;

MovieHandle::MovieHandle(const char* path, std::uint32_t left, std::uint32_t top, std::uint32_t right,
                         std::uint32_t bottom, std::uint32_t, std::uint32_t, std::uint32_t)
{
    open(path, left, top, right, bottom);
}

MovieHandle::~MovieHandle() { release(); }

bool MovieHandle::open(const char* path, std::uint32_t left, std::uint32_t top, std::uint32_t right,
                       std::uint32_t bottom)
{
    release();
    // Without a player every query answers as for a closed movie.
    if (SUCCEEDED(CreatePlayer(&_player)))
        _player->openA(path);
    _visible = true;
    _textureY = makePlaneTexture();
    _textureCbCr = makePlaneTexture();
    _screenRect[0] = float(left) / kReferenceWidth;
    _screenRect[1] = float(top) / kReferenceHeight;
    _screenRect[2] = float(right) / kReferenceWidth;
    _screenRect[3] = float(bottom) / kReferenceHeight;
    _uploadCount = 0;
    _lastUpload = S_FALSE;
    _loop = false;
    return true;
}

bool MovieHandle::release()
{
    if (_textureY != nullptr)
        _textureY->release();
    if (_textureCbCr != nullptr)
        _textureCbCr->release();
    if (_player != nullptr)
        _player->Release();
    _textureY = _textureCbCr = nullptr;
    _player = nullptr;
    return true;
}

jasper::resource::Image* MovieHandle::getImageY() const
{
    return _textureY != nullptr ? _textureY->getImage() : nullptr;
}

jasper::resource::Image* MovieHandle::getImageCbCr() const
{
    return _textureCbCr != nullptr ? _textureCbCr->getImage() : nullptr;
}

MoviePlayerState MovieHandle::state() const { return _player != nullptr ? _player->getState() : kMovieNone; }

void MovieHandle::upload()
{
    _lastUpload = _player->uploadImages(getImageY(), getImageCbCr());
    ++_uploadCount;
}

void MovieHandle::update()
{
    _lastUpload = S_FALSE;
    switch (state()) {
    case kMovieReady: {
        MovieVideoFormat f{};
        if (_player->getVideoFormat(&f)) {
            if (getImageY() != nullptr)
                getImageY()->createDynamic(f.width, f.height, 1, kFormatAlpha8, false);
            if (getImageCbCr() != nullptr)
                getImageCbCr()->createDynamic(f.chromaWidth, f.chromaHeight, 1, kFormatLuminanceAlpha8, false);
        }
        _uploadCount = 0;
        break;
    }
    case kMovieStopped:
    case kMoviePaused:
    case kMovieRunning:
        if (_visible)
            upload();
        break;
    case kMovieEnded:
        if (_visible)
            upload();
        if (_loop) {
            _player->stop();
            _player->run();
        } else {
            _uploadCount = 2; // the last frame stays drawn
        }
        break;
    default:
        break;
    }
}

bool MovieHandle::draw(SceneHandle*) { return _visible && _uploadCount >= 2; }

bool MovieHandle::isEnd() const { return state() == kMovieEnded; }

bool MovieHandle::isReady() const
{
    MoviePlayerState s = state();
    return s != kMovieNone && s != kMovieOpening;
}

bool MovieHandle::isClosed() const { return _player == nullptr || _player->getState() == kMovieNone; }

bool MovieHandle::pause()
{
    if (!isReady())
        return false;
    _player->pause();
    return true;
}

bool MovieHandle::restart()
{
    if (!isReady())
        return false;
    _player->stop();
    _player->run();
    return true;
}

} // namespace glb

namespace userApp {

ExtendPSFormat::ExtendPSFormat()
{
    setTextureNumber(2);
    addTexture("TextureY", 0, 0);
    addTexture("TextureCbCr", 1, 0);
}

void ExtendPSFormat::setParameters(jasper::scene::element::Mesh*, std::uint32_t,
                                   jasper::scene::element::Material* material, void*)
{
    if (material == nullptr)
        return;
    ExtendPSFormat* self = getInstance();
    self->setParameter(0, material->getTexture(0));
    self->setParameter(1, material->getTexture(1));
}

void ExtendPSFormat::releaseInstance()
{
    if (hasInstance())
        getInstance()->destroyInstance();
}

} // namespace userApp
