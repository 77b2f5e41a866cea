// A 2D animation handle that plays every track (animation bank) of its scene on its own clock.
#include "framework/screen/MultiFrameMicaHandle.h"

#include "GameLib/AnimeTrackTable.h"
#include "GameLib/MicaPlayer.h"
#include "anim2d/Scene.h"

namespace app {

// Keeps a table with one track per animation bank, each with its own frame, loop and play state,
// while a single player does the showing. The control calls change the table; applyTrack then
// hands a changed track to the player by switching bank and frame. The table exists only after
// onCreated has found a scene. Until then counts and frames read as zero, state questions answer
// false and the controls leave everything as it was.
MultiFrameMicaHandle::MultiFrameMicaHandle() = default;
MultiFrameMicaHandle::~MultiFrameMicaHandle() = default;

void MultiFrameMicaHandle::onCreated()
{
    glb::MicaPlayer* player = getPlayer();
    mica::Scene* scene = player != nullptr ? player->getScene() : nullptr;
    if (scene == nullptr)
        return;
    const auto count = std::uint32_t(scene->getAnimBankCount());
    _tracks = std::make_unique<glb::AnimeTrackTable>(count, true);
    for (std::uint32_t i = 0; i < count; ++i) {
        glb::AnimeTrack* track = _tracks->addTrack(i);
        const mica::AnimBank* bank = scene->getAnimBank(std::int32_t(i));
        // A bank that cannot be fetched still gets a track, 300 frames long, so track numbers keep
        // matching bank numbers.
        if (track != nullptr)
            track->_endFrame = bank != nullptr ? float(bank->getEndFrame()) : 300.0f;
    }
    // The player only shows what a track hands it; its own clock stays still.
    player->stop();
}

void MultiFrameMicaHandle::update()
{
    // Moves the table's clocks by one frame. Nothing here hands the new frames to the player; that
    // is left to applyTrack.
    if (_tracks)
        _tracks->update(1.0f);
    glb::MicaHandle::update();
}

std::uint32_t MultiFrameMicaHandle::trackCount() const { return _tracks ? _tracks->getCount() : 0; }

void MultiFrameMicaHandle::setTrackFrame(std::uint32_t i, float frame)
{
    logRequest("track", -1, std::int32_t(i));
    if (_tracks && i < _tracks->getCount())
        _tracks->setFrame(i, frame);
}
void MultiFrameMicaHandle::setTrackLoop(std::uint32_t i, bool loop)
{
    if (!_tracks || i >= _tracks->getCount())
        return;
    _tracks->setLoop(i, loop);
    // Marked by hand so that the next applyTrack passes the track on even when its frame has not
    // moved.
    _tracks->setChanged(i, true);
}
void MultiFrameMicaHandle::playTrack(std::uint32_t i)
{
    logRequest("track", -1, std::int32_t(i));
    if (!_tracks || i >= _tracks->getCount())
        return;
    _tracks->play(i);
    // A track that ended once may have been given its last pass count.
    if (glb::AnimeTrack* t = _tracks->findTrack(i))
        t->_loopCount = -1;
}
void MultiFrameMicaHandle::stopTrack(std::uint32_t i)
{
    if (!_tracks || i >= _tracks->getCount())
        return;
    _tracks->stop(i);
    // Stopping also rewinds, so the track does not stay on the frame it had reached.
    _tracks->setFrame(i, 0.0f);
}
bool MultiFrameMicaHandle::isTrackEnded(std::uint32_t i) const
{
    // A missing table or an index past the end counts as not ended, so a wait on such a track does
    // not finish by itself.
    return _tracks && i < _tracks->getCount() && _tracks->getState(i) == glb::AnimeTrack::kFinished;
}
bool MultiFrameMicaHandle::isTrackPlaying(std::uint32_t i) const
{
    return _tracks && i < _tracks->getCount() && _tracks->getState(i) == glb::AnimeTrack::kPlaying;
}
float MultiFrameMicaHandle::trackFrame(std::uint32_t i) const
{
    return _tracks && i < _tracks->getCount() ? _tracks->getFrame(i) : 0.0f;
}
float MultiFrameMicaHandle::trackEndFrame(std::uint32_t i) const
{
    return _tracks && i < _tracks->getCount() ? _tracks->getEndFrame(i) : 0.0f;
}

void MultiFrameMicaHandle::applyTrack(std::uint32_t i)
{
    glb::MicaPlayer* player = getPlayer();
    if (player == nullptr || !_tracks || i >= _tracks->getCount() || !isVisible() || !_tracks->isChanged(i))
        return;
    // The bank goes first because the frame counts within it, and the casts are updated once both
    // are set. The changed flag is cleared last, and only on this path.
    player->setAnimBank(std::int32_t(i));
    player->setFrame(_tracks->getFrame(i));
    player->updateCasts(true);
    _tracks->setChanged(i, false);
}
void MultiFrameMicaHandle::applyAllTracks()
{
    // Ascending order means that the bank set last is that of the highest changed track.
    for (std::uint32_t i = 0; i < trackCount(); ++i)
        applyTrack(i);
}

void MultiFrameMicaHandle::getPartTransformAtCurrentTrack(float out[12], std::int32_t family, std::int32_t cast) const
{
    getPartTransformAtTrack(out, _current, family, cast);
}
void MultiFrameMicaHandle::getPartTransformAtTrack(float out[12], std::uint32_t track, std::int32_t family,
                                                   std::int32_t cast) const
{
    const glb::MicaPlayer* player = getPlayer();
    if (player == nullptr) {
        // Three rows of four: the ones sit at 0, 5 and 10, and the fourth value of each row is the
        // translation, here zero.
        static constexpr float kIdentity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
        for (int k = 0; k < 12; ++k)
            out[k] = kIdentity[k];
        return;
    }
    player->getCastMatrix(out, family, cast, std::int32_t(track), trackFrame(track));
}
void MultiFrameMicaHandle::getPartColorAtCurrentTrack(ore::Color32& out, std::int32_t family, std::int32_t cast) const
{
    const glb::MicaPlayer* player = getPlayer();
    if (player == nullptr) {
        out = ore::Color32(255, 255, 255, 255);
        return;
    }
    const mica::Color c = player->getCastColor(family, cast, std::int32_t(_current), trackFrame(_current));
    out = ore::Color32(std::uint8_t(c.red()), std::uint8_t(c.green()), std::uint8_t(c.blue()), std::uint8_t(c.alpha()));
}

// Reads the parent once, at its selected track's present frame, so a handle that must follow a
// moving cast needs this call repeated. The family is fixed at 0.
void attachToCast(glb::MicaHandle& handle, const MultiFrameMicaHandle& parent, std::int32_t cast, bool withColour)
{
    float m[12];
    parent.getPartTransformAtCurrentTrack(m, 0, cast);
    handle.setMatrix(m);
    if (withColour) {
        ore::Color32 c;
        parent.getPartColorAtCurrentTrack(c, 0, cast);
        handle.setColor(c);
    }
}

} // namespace app
