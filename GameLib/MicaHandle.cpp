// A playing 2D animation owned by game code: loads its set, creates the player once all three files are in, forwards control.
#include "GameLib/MicaHandle.h"

#include "GameLib/MicaPlayer.h"
#include "GameLib/MicaResourceHandles.h"
#include "GameLib/MicaSprite.h"
#include "anim2d/Scene.h"
#include "basalt/Platform.h"

namespace glb {

namespace {
// Loads the three files of an animation set through resource handles that keep a pointer back to
// this object, and creates one player when all have arrived. Creation is tried at the end of load
// and again whenever createPlayer is called. Until the player exists, control calls are dropped
// and not remembered, and getters return zero or false, so settings belong in onCreated or later.
// The request log is one pointer shared by all handles.
MicaRequestLog* gRequestLog = nullptr;
}

// The log is not owned: replacing it deletes nothing, and null turns logging off.
void setMicaRequestLog(MicaRequestLog* log) { gRequestLog = log; }
MicaRequestLog* micaRequestLog() { return gRequestLog; }

void MicaHandle::logRequest(const char* what, std::int32_t family, std::int32_t index) const
{
    if (gRequestLog == nullptr || _player == nullptr || _scene == nullptr)
        return;
    const mica::Scene* scene = _player->getScene();
    // A negative family selects the track test: with 3 banks, index 2 is found and index 3 is not.
    // Casts count as found when the player can map them to a face.
    const bool found = family < 0 ? scene != nullptr && index >= 0 && index < scene->getAnimBankCount()
                                  : _player->castFaceIndex(family, index) >= 0;
    gRequestLog->request(_scene->getName().c_str(), what, family, index, found);
}

MicaHandle::~MicaHandle()
{
    delete _model;
    delete _player;
    delete _scene;
    delete _texCrop;
}

bool MicaHandle::load(const char* sceneFile, const char* texCropFile, const char* modelFile, bool separateSamplers)
{
    // The flag first: a resource already loaded calls createPlayer from its constructor.
    _separateSamplers = separateSamplers;
    // Each constructor may call createPlayer before its own pointer is stored here, so isReady
    // still sees a null and refuses. Even when all three files are loaded already, it is the call
    // at the end that makes the player.
    _scene = new MicaSceneHandle(this, sceneFile);
    _texCrop = new MicaTexCropHandle(this, texCropFile);
    _model = new MicaModelHandle(this, modelFile);
    return createPlayer();
}

// True means that creation may go ahead, not that a player exists; this method makes none.
bool MicaHandle::isReady()
{
    if (_ready)
        return true;
    if (_bindFailed || _scene == nullptr || _texCrop == nullptr || _model == nullptr)
        return false;
    // canCreate is asked last, so an override can count on all three files being loaded. If it
    // refuses, update does not retry; createPlayer has to be called again.
    if (!_scene->isLoaded() || !_texCrop->isLoaded() || !_model->isLoaded() || !canCreate())
        return false;
    _ready = true;
    return true;
}

bool MicaHandle::createPlayer()
{
    // Repeated calls succeed without a second player or a second onCreated.
    if (_player != nullptr)
        return true;
    if (!isReady())
        return false;
    auto* player = new MicaPlayer;
    if (!player->bind(_scene->getValue(), _texCrop->getValue(), _model->getValue(), _separateSamplers)) {
        // A set that loaded but cannot be played stays not ready for good.
        ore::Platform::report(ore::kSeverityError, "mica : the set \"%s\" cannot be bound to a player.\n",
                              _scene->getName().c_str());
        delete player;
        // Without this flag each later call would find the files loaded, then bind and report
        // again.
        _bindFailed = true;
        _ready = false;
        return false;
    }
    // Stored only after a successful bind and before onCreated, so the hook can already use the
    // control methods.
    _player = player;
    onCreated();
    return true;
}

void MicaHandle::update()
{
    // The step is a fixed 1, not elapsed time, so the pace follows how often the game calls this.
    if (_player != nullptr)
        _player->update(1.0f, false);
}

void MicaHandle::draw(SceneHandle* scene)
{
    if (_player != nullptr)
        _player->draw(scene);
}

void MicaHandle::setVisible(bool on)
{
    if (_player != nullptr)
        _player->setVisible(on);
}
bool MicaHandle::isVisible() const { return _player != nullptr && _player->isVisible(); }
void MicaHandle::setAnime(std::int32_t index)
{
    // Logged before forwarding, so the log also hears of tracks the set lacks.
    logRequest("track", -1, index);
    if (_player != nullptr)
        _player->setAnimBank(index);
}
std::int32_t MicaHandle::getAnime() const { return _player != nullptr ? _player->getAnimBank() : 0; }
void MicaHandle::setFrame(float frame)
{
    if (_player != nullptr)
        _player->setFrame(frame);
}
float MicaHandle::getFrame() const { return _player != nullptr ? _player->getFrame() : 0.0f; }
float MicaHandle::getFrameCount() const { return _player != nullptr ? _player->getFrameCount() : 0.0f; }
void MicaHandle::setSpeed(float speed)
{
    if (_player != nullptr)
        _player->setSpeed(speed);
}
void MicaHandle::setLoop(bool on)
{
    if (_player != nullptr)
        _player->setLoop(on);
}
void MicaHandle::setLoopCount(std::uint32_t count)
{
    // The count becomes signed: 0xFFFFFFFF reaches the player as -1.
    if (_player != nullptr)
        _player->setLoopCount(std::int32_t(count));
}
// False without a player, so code waiting for the end should also look at hasBindFailed.
bool MicaHandle::isEnd() const { return _player != nullptr && _player->isEnd(); }
void MicaHandle::play()
{
    if (_player != nullptr) {
        _player->play();
        // The rewind to frame 0 is what sets play apart from resume, which goes on from the
        // current frame.
        _player->setFrame(0.0f);
    }
}
void MicaHandle::pause()
{
    if (_player != nullptr)
        _player->stop();
}
void MicaHandle::resume()
{
    if (_player != nullptr)
        _player->play();
}
void MicaHandle::stop()
{
    if (_player != nullptr) {
        _player->stop();
        // Rewinds as well, where pause keeps the frame.
        _player->setFrame(0.0f);
    }
}

void MicaHandle::setCastPattern(std::int32_t family, std::int32_t cast, std::int32_t pattern)
{
    logRequest("cast", family, cast);
    if (_player != nullptr)
        _player->setCastPattern(family, cast, pattern);
}
void MicaHandle::setCastText(std::int32_t family, std::int32_t cast, const char* text)
{
    logRequest("cast", family, cast);
    if (_player != nullptr)
        _player->setCastText(family, cast, text);
}
void MicaHandle::getCastColor(ore::Color32& out, std::int32_t family, std::int32_t cast) const
{
    logRequest("cast", family, cast);
    if (_player == nullptr) {
        out = ore::Color32(0, 0, 0, 0);
        return;
    }
    const mica::Color c = _player->getCastColor(family, cast, _player->getAnimBank(), _player->getFrame());
    out = ore::Color32(std::uint8_t(c.red()), std::uint8_t(c.green()), std::uint8_t(c.blue()), std::uint8_t(c.alpha()));
}
void MicaHandle::getCastMatrix(float out[12], std::int32_t family, std::int32_t cast) const
{
    logRequest("cast", family, cast);
    if (_player == nullptr) {
        // The output is filled even without a player, but with zeros and not an identity: points
        // put through it collapse to the origin.
        for (int i = 0; i < 12; ++i)
            out[i] = 0.0f;
        return;
    }
    _player->getCastMatrix(out, family, cast, _player->getAnimBank(), _player->getFrame());
}

// Each use defines one setter that forwards to the sprite's method of the same name, so the names
// must match in both classes. A value given before the sprite exists is lost.
#define GLB_FORWARD_STENCIL(name, type)                                                                                \
    void MicaHandle::name(type value)                                                                                  \
    {                                                                                                                  \
        if (_player != nullptr && _player->getSprite() != nullptr)                                                     \
            _player->getSprite()->name(value);                                                                         \
    }
GLB_FORWARD_STENCIL(setStencilEnable, bool)
GLB_FORWARD_STENCIL(setStencilFunc, std::uint32_t)
GLB_FORWARD_STENCIL(setStencilFailOp, std::uint32_t)
GLB_FORWARD_STENCIL(setStencilZFailOp, std::uint32_t)
GLB_FORWARD_STENCIL(setStencilPassOp, std::uint32_t)
GLB_FORWARD_STENCIL(setStencilRef, std::uint32_t)
GLB_FORWARD_STENCIL(setStencilMask, std::uint32_t)
#undef GLB_FORWARD_STENCIL

void MicaHandle::resetMatrix()
{
    if (_player != nullptr)
        _player->resetMatrix();
}
void MicaHandle::translate(float x, float y)
{
    if (_player != nullptr)
        _player->translate(x, y);
}
void MicaHandle::rotate(float radians)
{
    if (_player != nullptr)
        _player->rotate(radians);
}
void MicaHandle::scale(float x, float y)
{
    if (_player != nullptr)
        _player->scale(x, y);
}
void MicaHandle::setMatrix(const float m[12])
{
    if (_player != nullptr)
        _player->setMatrix(m);
}
void MicaHandle::setColor(ore::Color32 colour)
{
    if (_player != nullptr)
        _player->setColor(colour);
}

} // namespace glb
