// The 2D animation player base: playback clock, loops, one evaluated state per cast and the matrix stack.
#include "anim2d/MicaPlayer.h"

#include "anim2d/KeyFrame.h"
#include "anim2d/Scene.h"
#include "anim2d/TexCrops.h"

#include <new>

namespace zirconMica {

using obsidian::s32;

// The stack lives as long as the player and is reused by each setup.
MicaPlayer::MicaPlayer() : _matrixStack(new mica::MatrixStack) {}

MicaPlayer::~MicaPlayer()
{
    release();
    delete _matrixStack;
}

// Binds an idle player to a scene and its crops; while either is still held it refuses, so call
// release() before binding another. The order matters: allocateCasts() reads both objects, and
// bindModel() runs once the cast states are filled.
bool MicaPlayer::setup(mica::Scene* scene, mica::TexCrops* texCrops, void* param)
{
    if (scene == nullptr || texCrops == nullptr || param == nullptr || _scene != nullptr || _texCrops != nullptr)
        return false;
    if (_matrixStack == nullptr)
        return false;
    _scene = scene;
    _texCrops = texCrops;
    // One reference is taken on each object here and given back in release().
    scene->addRef();
    texCrops->addRef();
    allocateCasts();
    // A failed bind undoes everything above, which leaves the player ready for another setup.
    if (!bindModel(param)) {
        release();
        return false;
    }
    if (_scene->getAnimBankCount() > 0) {
        _bank = 0;
        _changed = 1;
    }
    // Evaluates the casts at once, so their states are usable before the first update().
    updateCasts(false);
    return true;
}

// Frees the cast arrays and drops both references. Clearing the pointers keeps a second call, such
// as the destructor's, from dropping a reference twice.
void MicaPlayer::release()
{
    // The matrix stack is made once by the constructor: a later setup needs it.
    ore::Platform::deallocate(_castStates);
    ore::Platform::deallocate(_castFaces);
    _castStates = nullptr;
    _castFaces = nullptr;
    _castCount = 0;
    if (_scene != nullptr)
        _scene->release();
    if (_texCrops != nullptr)
        _texCrops->release();
    _scene = nullptr;
    _texCrops = nullptr;
}

// Lays the casts of all families end to end in two parallel arrays. With families of 3 and 5
// casts, cast 2 of family 1 sits at index 3 + 2 = 5.
void MicaPlayer::allocateCasts()
{
    s32 total = 0;
    for (s32 f = 0; f < _scene->getFamilyCount(); ++f)
        total += _scene->getFamily(f)->getCastCount();
    _castStates = nullptr;
    _castFaces = nullptr;
    if (total > 0) {
        _castStates = static_cast<CastState*>(ore::Platform::allocate(sizeof(CastState) * std::size_t(total)));
        _castFaces = static_cast<s32*>(ore::Platform::allocate(sizeof(s32) * std::size_t(total)));
        // The arrays are used as a pair, so if either allocation fails both go and the count
        // becomes 0, which also skips the fill loop below.
        if (_castStates == nullptr || _castFaces == nullptr) {
            ore::Platform::deallocate(_castStates);
            ore::Platform::deallocate(_castFaces);
            _castStates = nullptr;
            _castFaces = nullptr;
            total = 0;
        }
        // The memory is raw, so each state is constructed in place before its fields are set.
        for (s32 i = 0; i < total; ++i)
            ::new (&_castStates[i]) CastState();
    }
    _castCount = total;
    _matrixStack->reset();
    _castCursor = 0;
    for (s32 f = 0; f < _scene->getFamilyCount() && total > 0; ++f) {
        const mica::Family* family = _scene->getFamily(f);
        for (s32 i = 0; i < family->getCastCount(); ++i) {
            const mica::Cast* cast = family->getCast(i);
            const s32 faceIndex = mica::findFaceIndex(family->_face, cast->_matrixindex);
            _castFaces[_castCursor + i] = faceIndex;
            CastState& s = _castStates[_castCursor + i];
            s.transX = cast->_trans.x;
            s.transY = cast->_trans.y;
            s.scaleX = cast->_scale.x;
            s.scaleY = cast->_scale.y;
            s.rotate = cast->_rotate;
            s.user[0] = cast->_user0;
            s.user[1] = cast->_user1;
            s.user[2] = cast->_user2;
            // A cast without a face keeps the neutral colours and no crop.
            s.material = 0xFFFFFFFFu;
            for (auto& c : s.vertexColor)
                c = 0xFFFFFFFFu;
            if (const mica::Face* face = family->getFace(faceIndex)) {
                s.material = face->_material;
                s.vertexColor[0] = face->_vertexcol0;
                s.vertexColor[1] = face->_vertexcol1;
                s.vertexColor[2] = face->_vertexcol2;
                s.vertexColor[3] = face->_vertexcol3;
                s.texIndex = face->_texindex;
                // The crop rectangle is copied only if both indices are non-negative and both
                // lookups succeed; otherwise the state keeps the one it was constructed with.
                if (face->_texindex >= 0 && face->_cropindex >= 0)
                    if (const mica::CropList* list = _texCrops->getCropList(face->_texindex))
                        if (const float* r = list->getCropRect(face->_cropindex))
                            for (int k = 0; k < 4; ++k)
                                s.cropRect[k] = r[k];
            }
            // A single cast that lacks the flag turns tracking on for the whole stack. An _attr of
            // 5 (translation 1 + scale 4) lacks rotation 2, so needRotationTrack is set and the
            // stack starts copying its channel matrices too.
            if ((cast->_attr & mica::NODEATTR_INHERIT_ROTATE) == 0)
                _matrixStack->needRotationTrack = 1;
            if ((cast->_attr & mica::NODEATTR_INHERIT_SCALE) == 0)
                _matrixStack->needScaleTrack = 1;
        }
        _castCursor += family->getCastCount();
    }
}

// Goes back to frame 0 and stops; bank, speed and loop settings stay. The new frame is evaluated
// by a later update().
void MicaPlayer::rewind()
{
    _state = kStopped;
    _frame = 0.0f;
    _changed = 1;
}

// An index out of range is ignored. The frame carries over to the new bank.
void MicaPlayer::setAnimBank(s32 index)
{
    if (_scene == nullptr || index < 0 || index >= _scene->getAnimBankCount())
        return;
    _bank = index;
    _changed = 1;
}

// The frame is stored without clamping; advance() brings it into range when playing.
void MicaPlayer::setFrame(float frame)
{
    _frame = frame;
    _changed = 1;
}

// A count of -1 loops without end, because advance() counts down only values above 1.
void MicaPlayer::setLoop(bool loop)
{
    _loopFlag = loop ? 1 : 0;
    _loopCount = loop ? -1 : 1;
}

// The unsigned compare makes negative counts loop as well, while 0 and 1 play once. A count of 3
// plays three passes: it drops to 2, then to 1, and the third end stops playback.
void MicaPlayer::setLoopCount(s32 count)
{
    _loopCount = count;
    _loopFlag = obsidian::u32(count) > 1u ? 1 : 0;
}

float MicaPlayer::getFrameCount() const
{
    if (_scene == nullptr || _bank < 0 || _bank >= _scene->getAnimBankCount())
        return 0.0f;
    return float(_scene->getAnimBank(_bank)->getEndFrame());
}

// Evaluates first and advances afterwards, so the casts show the frame reached by the previous
// call. A hidden player keeps its changed mark until it is visible again, unless force is set.
void MicaPlayer::update(float dt, bool force)
{
    if (force || (_changed != 0 && _visible != 0)) {
        updateCasts(force);
        _changed = 0;
    }
    if (_state == kPlaying) {
        advance(dt);
        // Also set when advance() has just ended playback, so the next call still evaluates the
        // final frame.
        _changed = 1;
    }
}

void MicaPlayer::updateCasts(bool force)
{
    if (_scene == nullptr || _texCrops == nullptr)
        return;
    _castCursor = 0;
    for (s32 f = 0; f < _scene->getFamilyCount(); ++f) {
        mica::Family* family = _scene->getFamily(f);
        _familyCursor = f;
        // Each family starts from the identity, so no transform carries over from the family
        // before.
        _matrixStack->reset();
        updateFamily(family, 0, force);
        // _castCursor is the index of the current family's first cast state, so it moves on only
        // after the family is done.
        _castCursor += family->getCastCount();
    }
}

// Moves the frame by speed times dt and handles both ends, since a negative speed runs backwards
// past 0.
void MicaPlayer::advance(float dt)
{
    if (_scene == nullptr || _bank < 0 || _bank >= _scene->getAnimBankCount())
        return;
    _frame = float(double(_speed) * double(dt) + double(_frame));
    const s32 end = _scene->getAnimBank(_bank)->getEndFrame();
    const float endF = float(end);
    auto endsHere = [this]() {
        // True when playback stops; a loop left to run counts one pass.
        if (_loopFlag == 0 || _loopCount == 0 || _loopCount == 1)
            return true;
        if (_loopCount > 1)
            --_loopCount;
        return false;
    };
    if (_frame >= endF) {
        if (endsHere()) {
            _loopCount = 0;
            _loopFlag = 0;
            _frame = endF;
            _state = kEnded;
        } else {
            // Wraps the whole part and keeps the fraction: with an end of 60, frame 62.5 becomes
            // 62.5 - 62 + 2 = 2.5.
            const s32 i = mica::truncateToS32(_frame);
            _frame = float(double(_frame) - double(float(i)) + double(float(i % end)));
        }
    }
    if (_frame < 0.0f) {
        if (endsHere()) {
            _loopCount = 0;
            _loopFlag = 0;
            _frame = 0.0f;
            _state = kEnded;
        } else {
            // The remainder of a negative number is negative or zero, hence the added length: with
            // an end of 60, -2.5 gives -2.5 + 2 - 2 = -2.5, then 57.5.
            const s32 i = mica::truncateToS32(_frame);
            _frame = _frame - float(i) + float(i % end);
            if (_frame < 0.0f)
                _frame += endF;
        }
    }
}

// Index of the family's first cast in the flat arrays, summed in the order allocateCasts() filled
// them; -1 for a bad index or without a scene.
s32 MicaPlayer::familyBase(s32 familyIndex) const
{
    if (_scene == nullptr || familyIndex < 0 || familyIndex >= _scene->getFamilyCount())
        return -1;
    s32 base = 0;
    for (s32 f = 0; f < familyIndex; ++f)
        base += _scene->getFamily(f)->getCastCount();
    return base;
}

s32 MicaPlayer::castFaceIndex(s32 familyIndex, s32 castIndex) const
{
    const s32 base = familyBase(familyIndex);
    // The last test covers a failed allocation, where _castCount is 0 although the scene has
    // casts.
    if (base < 0 || castIndex < 0 || castIndex >= _scene->getFamily(familyIndex)->getCastCount() ||
        base + castIndex >= _castCount)
        return -1;
    return _castFaces[base + castIndex];
}

// Null both for a bad index and for a cast that has no face.
mica::Face* MicaPlayer::castFace(s32 familyIndex, s32 castIndex) const
{
    const s32 faceIndex = castFaceIndex(familyIndex, castIndex);
    if (faceIndex < 0)
        return nullptr;
    return _scene->getFamily(familyIndex)->getFace(faceIndex);
}

} // namespace zirconMica
