// Playback tracks: frame counting with speed, loops and end states.
#include "GameLib/AnimeTrackTable.h"

#include <new>

namespace glb {

// Advances a fixed array of playback tracks and reports their frames and states by id. The
// constructor allocates all slots at once, addTrack claims a free one, and a play call must set it
// playing before update moves it. Everything except addTrack, update and the destructor reaches a
// track through findTrack, so an unknown id is ignored or answered with zero or false. The
// _changed flag tells the owner that a frame was written; only setChanged lowers it.
AnimeTrackTable::AnimeTrackTable(std::uint32_t count, bool indexed) : _indexed(indexed)
{
    if (count == 0)
        return;
    void* block = ore::Platform::allocate(sizeof(AnimeTrack) * count);
    if (!block)
        return; // no tracks: every look-up finds nothing
    _tracks = static_cast<AnimeTrack*>(block);
    for (std::uint32_t i = 0; i < count; ++i)
        new (&_tracks[i]) AnimeTrack;
    _count = count;
}

AnimeTrackTable::~AnimeTrackTable()
{
    // The tracks were built by placement new in raw memory, so each destructor is called by hand
    // before the block is freed.
    for (std::uint32_t i = 0; i < _count; ++i) {
        ore::Platform::deallocate(_tracks[i]._nameMap);
        _tracks[i].~AnimeTrack();
    }
    ore::Platform::deallocate(_tracks);
}

// Claims the first slot whose id is still kFree and returns null when the table is full. Duplicate
// ids are not checked; a look-up by id then finds the lower slot.
AnimeTrack* AnimeTrackTable::addTrack(std::uint32_t id)
{
    for (std::uint32_t i = 0; i < _count; ++i) {
        if (_tracks[i]._id == AnimeTrack::kFree) {
            _tracks[i]._id = id;
            return &_tracks[i];
        }
    }
    return nullptr;
}

AnimeTrack* AnimeTrackTable::findTrack(std::uint32_t id) const
{
    // An indexed table ignores the stored id, so a slot never claimed is found too, but update
    // skips it until addTrack gives it an id.
    if (_indexed)
        return id < _count ? &_tracks[id] : nullptr;
    for (std::uint32_t i = 0; i < _count; ++i) {
        if (_tracks[i]._id == id)
            return &_tracks[i];
    }
    return nullptr;
}

void AnimeTrackTable::update(float step)
{
    for (std::uint32_t i = 0; i < _count; ++i) {
        AnimeTrack& t = _tracks[i];
        if (t._id == AnimeTrack::kFree || t._state != AnimeTrack::kPlaying)
            continue;
        // With _endFrame 30 and step 1 the last frame is 29.
        const double end = static_cast<double>(t._endFrame) - step;
        double frame = static_cast<double>(t._frame) + t._speed;
        t._changed = true;
        if (t._speed < 0.0f) {
            if (frame <= 0.0) {
                if (!t._loop) {
                    frame = 0.0;
                    t._state = AnimeTrack::kFinished;
                } else {
                    frame = end - frame;
                    if (t._loopCount > 0)
                        --t._loopCount;
                    if (t._loopCount == 0) { // passes used up: back on the start
                        frame = end;
                        t._state = AnimeTrack::kFinished;
                    }
                }
            }
        } else if (frame >= end) {
            if (!t._loop) {
                frame = end;
                t._state = AnimeTrack::kFinished;
            } else {
                // With _endFrame 30 and step 1, frame 28.5 at speed 1 reaches 29.5 and wraps to
                // 0.5.
                frame = frame - t._endFrame + step; // the overshoot carries over
                // A count of -1 is neither lowered nor equal to 0, so the loop never finishes.
                if (t._loopCount > 0)
                    --t._loopCount;
                if (t._loopCount == 0) {
                    frame = 0.0;
                    t._state = AnimeTrack::kFinished;
                }
            }
        }
        t._frame = static_cast<float>(frame);
    }
}

// Keeps the loop settings. At negative speed, call setFrame afterwards, or a track without loop
// finishes on its first update.
void AnimeTrackTable::play(std::uint32_t id)
{
    if (AnimeTrack* t = findTrack(id)) {
        t->_frame = 0.0f;
        t->_changed = true;
        t->_state = AnimeTrack::kPlaying;
    }
}

void AnimeTrackTable::playOnce(std::uint32_t id)
{
    if (AnimeTrack* t = findTrack(id)) {
        t->_loop = false;
        t->_frame = 0.0f;
        t->_changed = true;
        t->_loopCount = 1;
        t->_state = AnimeTrack::kPlaying;
    }
}

void AnimeTrackTable::playLoop(std::uint32_t id, std::uint32_t count)
{
    if (AnimeTrack* t = findTrack(id)) {
        t->_loop = true;
        t->_frame = 0.0f;
        t->_changed = true;
        // Counts 0 and 1 both finish at the first end; 0xFFFFFFFF becomes -1 and loops for ever.
        t->_loopCount = static_cast<std::int32_t>(count);
        t->_state = AnimeTrack::kPlaying;
    }
}

// Leaves _loopCount alone: after playOnce it is 1, so switching the loop on still ends after one
// pass.
void AnimeTrackTable::setLoop(std::uint32_t id, bool loop)
{
    if (AnimeTrack* t = findTrack(id))
        t->_loop = loop;
}

void AnimeTrackTable::stop(std::uint32_t id)
{
    if (AnimeTrack* t = findTrack(id)) {
        t->_frame = 0.0f;
        t->_changed = true;
        t->_state = AnimeTrack::kStopped;
    }
}

std::int32_t AnimeTrackTable::getState(std::uint32_t id) const
{
    const AnimeTrack* t = findTrack(id);
    // 0 lies outside State, so it marks an unknown id.
    return t ? t->_state : 0;
}

float AnimeTrackTable::getFrame(std::uint32_t id) const
{
    const AnimeTrack* t = findTrack(id);
    return t ? t->_frame : 0.0f;
}

void AnimeTrackTable::setFrame(std::uint32_t id, float frame)
{
    if (AnimeTrack* t = findTrack(id)) {
        t->_frame = frame;
        t->_changed = true;
    }
}

float AnimeTrackTable::getEndFrame(std::uint32_t id) const
{
    const AnimeTrack* t = findTrack(id);
    return t ? t->_endFrame : 0.0f;
}

bool AnimeTrackTable::isChanged(std::uint32_t id) const
{
    const AnimeTrack* t = findTrack(id);
    return t && t->_changed;
}

void AnimeTrackTable::setChanged(std::uint32_t id, bool changed)
{
    if (AnimeTrack* t = findTrack(id))
        t->_changed = changed;
}

} // namespace glb
