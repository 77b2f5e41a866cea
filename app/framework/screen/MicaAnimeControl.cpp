// Controllers that start the next animation of a 2D handle when the current one ends, or hide it.
#include "framework/screen/MicaAnimeControl.h"

#include "framework/screen/MultiFrameMicaHandle.h"

namespace app {

// Drives a handle through one animation and at most one queued follow-up, which either plays or
// hides the handle. play starts at once and drops what was queued, so playNext has to come after
// it. update does the switch in the first call that finds the current animation ended. The second
// class does the same with the tracks of a multi-track handle.
void MicaAnimeControl::play(std::uint32_t anim, float frame, bool loop, bool once)
{
    _current = anim;
    _queued = 0;
    if (_handle == nullptr)
        return;
    _handle->setVisible(true);
    _handle->setAnime(std::int32_t(anim));
    _handle->setLoop(loop);
    _handle->play();
    _handle->setFrame(frame);
    // Hiding is queued as a follow-up of the same animation, so it waits for update to see the
    // end.
    if (once)
        playNext(anim, false, true);
}

void MicaAnimeControl::playNext(std::uint32_t anim, bool loop, bool hide)
{
    // A single slot: a second call before the switch replaces the first.
    _queued = 1;
    _next = anim;
    _nextLoop = loop ? 1 : 0;
    _nextHide = hide ? 1 : 0;
}

void MicaAnimeControl::showStopped(std::uint32_t anim, float frame)
{
    _current = anim;
    _queued = 0;
    if (_handle == nullptr)
        return;
    // Unlike play, this does not make the handle visible.
    _handle->setAnime(std::int32_t(anim));
    _handle->setFrame(frame);
    _handle->stop();
}

void MicaAnimeControl::update()
{
    if (_handle == nullptr || _queued == 0 || !_handle->isEnd())
        return;
    _handle->stop();
    _handle->setAnime(std::int32_t(_next));
    // Set for a hide as well, so currentAnimation then names the queued animation.
    _current = _next;
    if (_nextHide != 0) {
        _handle->setVisible(false);
    } else {
        _handle->setFrame(0.0f);
        _handle->setLoop(_nextLoop != 0);
        _handle->play();
    }
    _queued = 0;
}

void MultiMicaAnimeControl::play(std::uint32_t track, float frame, bool loop, bool once)
{
    _current = track;
    _queued = 0;
    if (_handle == nullptr)
        return;
    _handle->setVisible(true);
    _handle->selectTrack(track);
    _handle->setTrackLoop(track, loop);
    _handle->playTrack(track);
    _handle->setTrackFrame(track, frame);
    if (once)
        playNext(track, false, true);
}

void MultiMicaAnimeControl::playNext(std::uint32_t track, bool loop, bool hide, float startFrame)
{
    _queued = 1;
    _next = track;
    _nextFrame = startFrame;
    _nextLoop = loop ? 1 : 0;
    _nextHide = hide ? 1 : 0;
}

void MultiMicaAnimeControl::update()
{
    if (_handle == nullptr || _queued == 0 || !_handle->isTrackEnded(_handle->currentTrack()))
        return;
    _handle->stopTrack(_handle->currentTrack());
    if (_nextHide != 0) {
        _handle->setVisible(false);
    } else {
        // Only a follow-up that plays changes _current; after a hide it still names the ended
        // track.
        _current = _next;
        _handle->selectTrack(_next);
        _handle->setTrackLoop(_next, _nextLoop != 0);
        _handle->playTrack(_next);
        _handle->setTrackFrame(_next, _nextFrame); // playing rewinds, so the start frame comes after

    }
    _queued = 0;
}

} // namespace app
