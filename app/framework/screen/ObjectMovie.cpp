// The movie playback test of the debug scene, driven by the keyboard's arrow keys.
#include "framework/screen/ObjectMovie.h"

#include "GameLib/PrimitiveHandle.h"
#include "GameLib/TextureHandle.h"
#include "framework/Screen.h"
#include "framework/screen/ScreenServices.h"
#include "media/MovieChannelSet.h"

namespace app {
namespace {

// Plays one fixed movie into a dynamic texture and draws it as a full rectangle. update() reads
// the keys: up starts, down stops, right and left set the channel's switch on and off. It then
// copies a frame whenever the channel has one ready, and draw() waits until a copy has succeeded.
// The movie channels come from the screen services, and without them the keys and playback do
// nothing.
constexpr std::uint32_t kKeyUp = 61, kKeyDown = 62, kKeyLeft = 63, kKeyRight = 64;

struct MovieRow {
    const char* file;
    glb::MovieChannelSet::Movie movie;
};
// The 640 by 480 size agrees with the texture made in load() and the rectangle in draw(); change
// them together.
constexpr MovieRow kMovies[] = {{"./Data/test/movie/test1.sfd", {640, 480, 2, 1}}};

glb::MovieChannelSet* channels()
{
    ScreenServices* services = screenServices();
    return services != nullptr ? services->movieChannels() : nullptr;
}

bool pressed(std::uint32_t key)
{
    ScreenServices* services = screenServices();
    return services != nullptr && services->keyPressed(key);
}

} // namespace

ObjectMovie::ObjectMovie() = default;
ObjectMovie::~ObjectMovie() = default;

bool ObjectMovie::load()
{
    _sprite = std::make_unique<glb::SpriteHandle>(true, 1);
    _texture = std::make_unique<glb::TextureHandle>();
    _texture->createDynamic(640, 480, 1, 0);
    return true;
}

bool ObjectMovie::isReady() { return _texture && _texture->isLoaded(); }

void ObjectMovie::start()
{
    // One id is kept, so a running movie is stopped before its id is overwritten.
    stop();
    glb::MovieChannelSet* set = channels();
    if (set == nullptr)
        return;
    const glb::MovieChannelSet::Options options{1, 1.0f, currentScreen() != 0 ? 3 : 0, 1};
    std::int32_t id = -1;
    // A movie that did not start is not playing: nothing would ever stop it.
    if (!set->open(kMovies[0].file, kMovies[0].movie, &id, options))
        return;
    _movieId = std::uint32_t(id);
    _playing = 1;
    _frameReady = 0;
}

void ObjectMovie::stop()
{
    glb::MovieChannelSet* set = channels();
    // The id is valid only while _playing is set, hence the test before the channel is stopped.
    if (_playing != 0 && set != nullptr)
        set->stop(movieId());
    _playing = 0;
    _frameReady = 0;
}

void ObjectMovie::update()
{
    if (pressed(kKeyUp))
        start();
    if (pressed(kKeyDown))
        stop();
    glb::MovieChannelSet* set = channels();
    if (set != nullptr && _playing != 0) {
        if (pressed(kKeyRight))
            set->setSwitch(movieId(), true);
        if (pressed(kKeyLeft))
            set->setSwitch(movieId(), false);
        // Without a new frame the flag and the last picture stay. A failed copy clears the flag,
        // and draw() then shows nothing until a later copy works.
        if (set->isFrameReady(movieId()))
            _frameReady = set->copyFrame(movieId(), _texture.get()) ? 1 : 0;
    }
}

void ObjectMovie::draw(glb::SceneHandle* scene)
{
    if (_playing == 0 || _frameReady == 0)
        return;
    _sprite->setTexture(_texture.get());
    _sprite->putRect(0.0f, 0.0f, 640.0f, 480.0f, ore::Color32(255, 255, 255, 255));
    _sprite->flush(scene);
}

bool ObjectMovie::release()
{
    // The movie stops before the texture that receives its frames is destroyed.
    stop();
    _texture.reset();
    _sprite.reset();
    return true;
}

} // namespace app
