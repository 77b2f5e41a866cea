// Smoke behind the reels (across the screen or rising from one reel), and additive smoke over one reel.
#include "zephyr/ObjectZPR_BackSmoke.h"

#include "framework/screen/MultiFrameMicaHandle.h"
#include "zephyr/ZephyrArt.h"
#include "zephyr/ObjectZPR_HitSmoke.h"

namespace app {

namespace {
// Plays smoke animations by choosing tracks in one loaded scene, with the base class holding the
// handle and three state flags. A play call selects a track and sets the flags; update() then
// watches for the track's end and moves on to the standing loop or stops everything. Screen kinds
// use tracks 0 to 3 in the back smoke, so its reel tracks begin at 4, while the hit smoke's begin
// at 0.
constexpr std::uint32_t kReels = 5, kScreenKinds = 4;
} // namespace

ZephyrSmoke::ZephyrSmoke(const char* scene, std::uint32_t firstReelTrack)
    : _scene(scene), _firstReelTrack(firstReelTrack)
{
}

// Defined here because the unique_ptr needs the complete MultiFrameMicaHandle to delete it.
ZephyrSmoke::~ZephyrSmoke() = default;

bool ZephyrSmoke::load()
{
    _smoke = std::make_unique<MultiFrameMicaHandle>();
    loadZephyrMica(*_smoke, ZephyrSet::Main, _scene);
    _active = _rising = _ending = 0;
    _reel = 0;
    return true;
}

bool ZephyrSmoke::isReady() { return _smoke && _smoke->isReady(); }

void ZephyrSmoke::playOnce(std::uint32_t track)
{
    _smoke->selectTrack(track);
    _smoke->setTrackFrame(track, 0.0f);
    // Looping must be off, or the track would not reach the end that update() waits for.
    _smoke->setTrackLoop(track, false);
    _smoke->playTrack(track);
}

void ZephyrSmoke::playReelSmoke(bool rise, std::uint32_t reel)
{
    if (reel >= kReels || !_smoke)
        return;
    _reel = reel;
    _active = 1;
    // Three tracks per reel: with a first track of 4, reel 2 rises on 10, stands on 11 and ends on
    // 12.
    playOnce(_firstReelTrack + 3 * reel + (rise ? 0 : 2));
    // Only the current track's ending counts, so one flag at a time.
    _rising = rise ? 1 : 0;
    _ending = rise ? 0 : 1;
}

void ZephyrSmoke::stopAllSmoke()
{
    if (!_smoke)
        return;
    for (std::uint32_t t = 0; t < _smoke->trackCount(); ++t) {
        _smoke->stopTrack(t);
        _smoke->setTrackFrame(t, 0.0f);
    }
    _smoke->selectTrack(0);
    // With _active cleared draw() shows nothing; _reel keeps the last reel.
    _active = _rising = _ending = 0;
}

void ZephyrSmoke::update()
{
    if (_rising != 0 && _smoke->isCurrentTrackEnded()) {
        const std::uint32_t standing = _firstReelTrack + 3 * _reel + 1;
        _smoke->selectTrack(standing);
        _smoke->setTrackFrame(standing, 0.0f);
        _smoke->setTrackLoop(standing, true);
        _smoke->playTrack(standing);
        _rising = 0;
    }
    // Reached by a reel's ending or a screen smoke, since both set _ending.
    if (_ending != 0 && _smoke->isCurrentTrackEnded())
        stopAllSmoke();
    _smoke->applyCurrentTrack();
    _smoke->update();
}

void ZephyrSmoke::draw(glb::SceneHandle* scene)
{
    if (_active != 0)
        _smoke->draw(scene);
}

bool ZephyrSmoke::release()
{
    _smoke.reset();
    return true;
}

ObjectZPR_BackSmoke::ObjectZPR_BackSmoke() : ZephyrSmoke("Smoke", kScreenKinds) {}

void ObjectZPR_BackSmoke::playScreenSmoke(std::uint32_t kind)
{
    if (kind >= kScreenKinds || !_smoke)
        return;
    _active = 1;
    playOnce(kind);
    _rising = 0;
    // Set from the start, so the smoke is cleared as soon as its single pass ends.
    _ending = 1;
}

ObjectZPR_HitSmoke::ObjectZPR_HitSmoke() : ZephyrSmoke("Smoke_Over_add", 0) {}

} // namespace app
