// The 2D animation player base: playback clock, loops, one evaluated state per cast and the matrix stack.
#pragma once

#include "anim2d/CastState.h"
#include "anim2d/MatrixStack.h"

namespace mica {
class Face;
class Family;
class Scene;
class TexCrops;
} // namespace mica

namespace zirconMica {

class MicaPlayer : public obsidian::Core {
public:
    enum State : obsidian::s32 { kStopped = 0, kPlaying = 1, kEnded = 2 };

    MicaPlayer();
    MicaPlayer(const MicaPlayer&) = delete;
    MicaPlayer& operator=(const MicaPlayer&) = delete;
    virtual ~MicaPlayer();

    // Two hooks this base never calls.
    virtual void reservedHook0(void* argument) = 0;
    virtual void reservedHook1(void* argument) = 0;
    // Called once by setup with its param; false undoes the setup.
    virtual bool bindModel(void* param) = 0;
    // Evaluates one family's casts from castCursor on.
    virtual void updateFamily(mica::Family* family, obsidian::s32 castIndex, bool force) = 0;

    // False for a null scene or table, a null param, or a player that
    // already holds a scene or table.
    bool setup(mica::Scene* scene, mica::TexCrops* texCrops, void* param);
    // Lets go of scene, table and cast states; the player can be set up
    // again (the matrix stack lives until destruction).
    void release();

    void play() { _state = kPlaying; }
    void stop() { _state = kStopped; }
    void rewind();
    // Ignored outside the scene's banks.
    void setAnimBank(obsidian::s32 index);
    void setFrame(float frame);
    float getFrame() const { return _frame; }
    void setSpeed(float speed) { _speed = speed; }
    void setLoop(bool loop);
    void setLoopCount(obsidian::s32 count);
    float getFrameCount() const;
    bool isEnd() const { return _state == kEnded; }

    // Once per frame: evaluates what changed (everything with force), then
    // advances the clock while playing.
    void update(float dt, bool force);
    void updateCasts(bool force);

    // -1 (null) for indexes outside the scene or a cast without a face.
    obsidian::s32 castFaceIndex(obsidian::s32 familyIndex, obsidian::s32 castIndex) const;
    mica::Face* castFace(obsidian::s32 familyIndex, obsidian::s32 castIndex) const;
    // First cast state of a family, -1 for an index outside the scene.
    obsidian::s32 familyBase(obsidian::s32 familyIndex) const;

    mica::Scene* getScene() const { return _scene; }
    mica::TexCrops* getTexCrops() const { return _texCrops; }
    mica::MatrixStack* getMatrixStack() const { return _matrixStack; }
    CastState* getCastStates() { return _castStates; }
    const CastState* getCastStates() const { return _castStates; }
    obsidian::s32 getCastCount() const { return _castCount; }
    obsidian::s32 getState() const { return _state; }
    obsidian::s32 getAnimBank() const { return _bank; }
    float getSpeed() const { return _speed; }
    obsidian::s32 getLoopCount() const { return _loopCount; }
    bool getLoopFlag() const { return _loopFlag != 0; }
    bool isChanged() const { return _changed != 0; }
    void setVisible(bool visible) { _visible = visible ? 1 : 0; }
    bool isVisible() const { return _visible != 0; }

protected:
    void advance(float dt);
    void allocateCasts();
    void markChanged() { _changed = 1; }

    mica::Scene* _scene = nullptr;
    mica::TexCrops* _texCrops = nullptr;
    CastState* _castStates = nullptr;
    obsidian::s32* _castFaces = nullptr;
    obsidian::s32 _castCursor = 0; // first cast state of the family being evaluated
    obsidian::s32 _familyCursor = 0; // and that family's index
    obsidian::s32 _castCount = 0;
    mica::MatrixStack* _matrixStack = nullptr;
    obsidian::s32 _state = kStopped;
    obsidian::s32 _bank = 0;
    float _frame = 0.0f;
    float _speed = 1.0f;
    obsidian::s32 _loopCount = 1; // -1 loops forever
    obsidian::u8 _loopFlag = 0;
    obsidian::u8 _changed = 0;
    obsidian::u8 _visible = 1;
};

} // namespace zirconMica
