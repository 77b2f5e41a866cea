// The movie handle: opens a player, keeps its two plane textures current and says when the quad is due.
#include "media/MovieHandle.h"

#include "jasper/resource/Image.h"
#include "jasper/resource/Texture.h"
#include "GameLib/SceneHandle.h"
#include "jasper/scene/element/Mesh.h"
#include "jasper/scene/element/Shape.h"
#include "jasper/scene/element/Material.h"
#include "jasper/util/FillBoard.h"
#include "zircon/Manager.h"
#include "zircon/extend/ExtendShaderManager.h"

namespace glb {

namespace {

// Plays a movie as a textured quad: open creates the player, two plane textures and a board whose
// shader combines them into colour. The caller then runs update regularly; it follows the player's
// state, sizes the images once the format is known and uploads the planes while the movie is
// visible. Draw adds the quad after two upload calls, and copyFrameTo converts the same planes on
// the CPU. A missing player reads as kMovieNone, which the state queries and controls rely on.
constexpr float kReferenceWidth = 1280.0f;
constexpr float kReferenceHeight = 1024.0f;
constexpr std::uint32_t kFormatAlpha8 = 34;
constexpr std::uint32_t kFormatLuminanceAlpha8 = 35;
constexpr std::uint32_t kFormatArgb = 1;
constexpr std::uint32_t kFormatXrgb = 2;

// Returns null when no texture could be made, or a texture without an image when only the image
// failed, so users of the planes test both. The local image reference is dropped in each case.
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

// The Y plane and the CbCr plane into colour. Every movie shares the one shader, built the first time a
// movie opens with the output mode's semi-HDR prelude, as the framework's own shaders are.
// TAG: COMBINE_SHADER (the source file beside the data set's other files).
constexpr char kCombineFile[] = "Data/shader/combine.cg";
constexpr char kCombineEntry[] = "Combine";

// Looks the shader up by its entry name and registers it when absent, so later movies find the
// first one's. The result is null without a manager or when the second lookup fails; the next call
// then tries again.
jasper::resource::Shader* combineShader()
{
    zircon::Manager* manager = zircon::Manager::getInstance();
    if (manager == nullptr)
        return nullptr;
    if (manager->findExtendShader(kCombineEntry) == nullptr) {
        zircon::extend::ExtendShaderDesc combine;
        combine.path = kCombineFile;
        combine.pName = kCombineEntry;
        combine.format = userApp::ExtendPSFormat::getInstance();
        manager->registerExtendShaders({combine});
    }
    return manager->findExtendShader(kCombineEntry);
}

} // namespace

MovieHandle::MovieHandle() : PrimitiveHandle(kQuads, 0, false, true) {}

MovieHandle::MovieHandle(const char* path, std::uint32_t left, std::uint32_t top, std::uint32_t right,
                         std::uint32_t bottom, std::uint32_t textureSlots, std::uint32_t capacity, std::uint32_t)
    : PrimitiveHandle(kQuads, capacity, textureSlots != 0, true)
{
    // Open begins with release, so the player, board and texture pointers must already be null at
    // this point.
    open(path, left, top, right, bottom);
}

MovieHandle::~MovieHandle() { release(); }

// Returns true even when no player could be created; callers learn of that from the state queries.
// Visibility and looping are reset, so settings made before open are lost.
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
    // Pixels of the 1280 x 1024 reference screen become fractions: a left of 320 gives 0.25 and a
    // bottom of 768 gives 0.75.
    _screenRect[0] = float(left) / kReferenceWidth;
    _screenRect[1] = float(top) / kReferenceHeight;
    _screenRect[2] = float(right) / kReferenceWidth;
    _screenRect[3] = float(bottom) / kReferenceHeight;
    _uploadCount = 0;
    _lastUpload = S_FALSE;
    _hasFrame = false;

    jasper::util::FillBoard::InitParam param;
    param.setCount(1);
    param.setShader(0, combineShader());
    param.setScreenRect(0, _screenRect[0], _screenRect[1], _screenRect[2], _screenRect[3]);
    _board = new jasper::util::FillBoard(param);
    // The combine shader reads both planes: the board's one quad takes both textures.
    if (jasper::scene::element::Shape* shape = _board->getMesh()->getShape(0)) {
        jasper::scene::element::Material* material = shape->getMaterial();
        material->setForceAllTextures(true);
        // Slots 0 and 1 must keep this order, since ExtendPSFormat hands material texture 0 to
        // TextureY and 1 to TextureCbCr.
        material->setForcedTexture(0, _textureY);
        material->setForcedTexture(1, _textureCbCr);
    }
    _loop = false;
    return true;
}

bool MovieHandle::release()
{
    // The board goes first because its material was given the textures released below.
    delete _board;
    _board = nullptr;
    if (_textureY != nullptr)
        _textureY->release();
    if (_textureCbCr != nullptr)
        _textureCbCr->release();
    if (_player != nullptr)
        _player->Release();
    // Nulling the pointers lets release run again, as it does when open or the destructor follows
    // an explicit call.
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

// Needs a player; update calls it just in states that a missing player cannot report.
void MovieHandle::upload()
{
    _lastUpload = _player->uploadImages(getImageY(), getImageCbCr());
    // Once set, the flag survives later calls that bring no new picture, because the planes still
    // hold the last one.
    _hasFrame = _hasFrame || _lastUpload == S_OK;
    // Counts calls, not new frames: an upload that returns S_FALSE also brings draw closer to its
    // threshold of two.
    ++_uploadCount;
}

void MovieHandle::update()
{
    // Cleared first, so a pass that uploads nothing does not repeat the previous pass's result.
    _lastUpload = S_FALSE;
    switch (state()) {
    case kMovieReady: {
        MovieVideoFormat f{};
        if (_player->getVideoFormat(&f)) {
            _format = f;
            // The images are about to be created anew at the movie's size, so an earlier picture
            // no longer counts.
            _hasFrame = false;
            if (getImageY() != nullptr)
                getImageY()->createDynamic(f.width, f.height, 1, kFormatAlpha8, false);
            if (getImageCbCr() != nullptr)
                getImageCbCr()->createDynamic(f.chromaWidth, f.chromaHeight, 1, kFormatLuminanceAlpha8, false);
        }
        // Holds the quad back until the movie has left the ready state and two uploads have been
        // made.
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
            // Draw needs a count of 2, so a movie that ended after a single upload is still shown.
            _uploadCount = 2; // the last frame stays drawn
        }
        break;
    default:
        break;
    }
}

bool MovieHandle::copyFrameTo(jasper::resource::Image* target)
{
    jasper::resource::Image* imageY = getImageY();
    jasper::resource::Image* imageC = getImageCbCr();
    // Both target formats are written as 4 bytes per pixel. The width checks refuse planes that
    // were not created at the current format's size, which the sampling below would otherwise read
    // wrongly.
    if (target == nullptr || imageY == nullptr || imageC == nullptr || !_hasFrame ||
        (target->getFormat() != kFormatArgb && target->getFormat() != kFormatXrgb) ||
        imageY->getWidth() != _format.width || imageC->getWidth() != _format.chromaWidth)
        return false;
    const std::uint32_t w = target->getWidth(), h = target->getHeight();
    jasper::resource::Image::LockResult y = imageY->lock(0);
    if (y.data == nullptr)
        return false;
    jasper::resource::Image::LockResult c = imageC->lock(0);
    // The target is locked only after both planes are. Each failure skips the conversion but still
    // unlocks whatever was locked.
    jasper::resource::Image::LockResult out = c.data != nullptr ? target->lock(0) : jasper::resource::Image::LockResult{};
    const bool ok = out.data != nullptr;
    if (ok) {
        // Studio-range BT.601, as the movies are encoded.
        auto clamp = [](float v) { return std::uint8_t(v < 0.0f ? 0.0f : v > 255.0f ? 255.0f : v + 0.5f); };
        for (std::uint32_t ty = 0; ty < h; ++ty) {
            // Nearest-row scaling that stays below the movie height because ty is below h. With
            // 480 movie rows and 256 target rows, ty 100 gives row 187, and 240 chroma rows give
            // chroma row 93.
            const std::uint32_t sy = ty * _format.height / h;
            const std::uint32_t cy = sy * _format.chromaHeight / _format.height;
            auto* row = static_cast<std::uint8_t*>(out.data) + std::ptrdiff_t(ty) * out.pitch;
            for (std::uint32_t tx = 0; tx < w; ++tx) {
                const std::uint32_t sx = tx * _format.width / w;
                const float luma = 1.164f * (float(static_cast<const std::uint8_t*>(y.data)[sy * y.pitch + sx]) - 16.0f);
                // Two neighbouring pixels share one CbCr byte pair, so the offset is rounded down
                // to even: sx 5 reads bytes 4 and 5.
                const std::uint8_t* cbcr = static_cast<const std::uint8_t*>(c.data) + cy * c.pitch + (sx / 2) * 2;
                const float cb = float(cbcr[0]) - 128.0f, cr = float(cbcr[1]) - 128.0f;
                // Bytes are stored blue, green, red, alpha. Y 81, Cb 90, Cr 240 give luma 75.66
                // and sums of about -0.99, -0.50 and 254.41, which clamp and round to 0, 0, 254.
                row[4 * tx + 0] = clamp(luma + 2.017f * cb);
                row[4 * tx + 1] = clamp(luma - 0.392f * cb - 0.813f * cr);
                row[4 * tx + 2] = clamp(luma + 1.596f * cr);
                row[4 * tx + 3] = 0xFF;
            }
        }
        target->unlock();
    }
    if (c.data != nullptr)
        imageC->unlock();
    imageY->unlock();
    return ok;
}

// True means the picture is due; it is also returned when there is no target or board and nothing
// was added.
bool MovieHandle::draw(SceneHandle* target)
{
    if (!_visible || _uploadCount < 2)
        return false;
    if (target != nullptr && _board != nullptr)
        if (jasper::scene::element::Shape* shape = _board->getMesh()->getShape(0))
            target->addShape(shape);
    _written = _closed = _open = 0;
    return true;
}

bool MovieHandle::isEnd() const { return state() == kMovieEnded; }

bool MovieHandle::isReady() const
{
    MoviePlayerState s = state();
    // Paused, stopped and ended movies count as ready too. A true result also proves that the
    // player exists, which pause and restart depend on.
    return s != kMovieNone && s != kMovieOpening;
}

// A movie that is still opening is neither ready nor closed.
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
    // The same pair of calls that update uses for looping. The upload count is left alone, so a
    // quad already being drawn does not drop out.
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
    // The movies share this one format object, so both parameters are set again from the given
    // material; otherwise they would still name the textures of another movie.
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
