// Pico, MosaicDePico's dancing character, its speech balloon and its symbol announcements.
#include "mosaicdepico/ObjectMSC_Pico.h"

#include "framework/screen/MultiFrameMicaHandle.h"
#include "media/GameSound.h"
#include "mosaicdepico/MscArt.h"
#include "mosaicdepico/MscSounds.h"

namespace app {

namespace {
// Track numbers of the pico scene, passed straight to the handle, so the values themselves matter.
enum : std::int32_t {
    Idle = 0, MaracasSlow = 1, MaracasFast = 2, Pose = 3, PoseHeld = 4, Release = 5, AfterPose = 6, DoubleUp = 7,
    LeaveDoubleUp = 8, FreeSpinReaction = 9, Reaction = 10, Announce = 11, AnnounceAlone = 12,
};
constexpr float kDoubleUpResumeFrame = 60.0f;
constexpr std::uint32_t kLayerB = 36, kNoSymbol = 0;
constexpr std::uint32_t kSlowCueFrames = 10, kFastCueFrames = 6;

// A balloon kind's opening track; its loop and closing follow it.
std::int32_t balloonBase(std::uint32_t kind) { return kind == 0 ? 0 : kind == 1 ? 3 : 6; }
} // namespace

ObjectMSC_Pico::ObjectMSC_Pico() = default;
ObjectMSC_Pico::~ObjectMSC_Pico() = default;

bool ObjectMSC_Pico::load()
{
    character_.anim = std::make_unique<MultiFrameMicaHandle>();
    loadMscMica(*character_.anim, MscSet::PicoAnime, "pico");
    balloon_.anim = std::make_unique<MultiFrameMicaHandle>();
    loadMscMica(*balloon_.anim, MscSet::PicoAnime, "pico_serif");
    for (auto& l : layers_) {
        l = std::make_unique<MultiFrameMicaHandle>();
        loadMscMica(*l, MscSet::PicoAnime, "Symbol_Kokuchi");
    }
    return true;
}

bool ObjectMSC_Pico::isReady()
{
    for (const Tracked* t : {&character_, &balloon_})
        if (!t->anim || !t->anim->isReady())
            return false;
    for (auto& l : layers_)
        if (!l || !l->isReady())
            return false;
    return true;
}

bool ObjectMSC_Pico::release()
{
    character_.anim.reset();
    balloon_.anim.reset();
    for (auto& l : layers_)
        l.reset();
    return true;
}

// current is -1 before start(), so no old track is stopped on the way in. The balloon stays at -1
// and hidden until it is first shown.
void ObjectMSC_Pico::onStart()
{
    character_.current = -1;
    start(character_, Idle, true);
    balloon_.current = -1;
    balloon_.pending = false;
    balloon_.anim->setVisible(false);
    layerA_ = layerB_ = kNoSymbol;
    maracasFrames_ = 0;
}

bool ObjectMSC_Pico::isBalloonVisible() const { return balloon_.anim && balloon_.anim->isVisible(); }

// Cuts straight to a track from frame 0 and shows the handle. A queued track is left alone, so
// callers that do not want it clear pending themselves.
void ObjectMSC_Pico::start(Tracked& t, std::int32_t track, bool loop)
{
    if (t.current >= 0)
        t.anim->stopTrack(std::uint32_t(t.current));
    t.current = track;
    t.anim->setVisible(true);
    t.anim->selectTrack(std::uint32_t(track));
    t.anim->setTrackFrame(std::uint32_t(track), 0.0f);
    t.anim->setTrackLoop(std::uint32_t(track), loop);
    t.anim->playTrack(std::uint32_t(track));
}

// There is a single slot: a second call before the switch replaces the first.
void ObjectMSC_Pico::queue(Tracked& t, std::int32_t track, bool loop)
{
    t.pending = true;
    t.next = track;
    t.nextLoop = loop;
}

// With an end frame of 30 the switch comes as soon as frame 29 is reached.
void ObjectMSC_Pico::runQueue(Tracked& t)
{
    if (!t.pending || t.current < 0)
        return;
    const auto c = std::uint32_t(t.current);
    // The queued track takes over on the last frame at the latest, so no frame stands still between.
    if (t.anim->isTrackEnded(c) || t.anim->trackFrame(c) + 1.0f >= t.anim->trackEndFrame(c)) {
        start(t, t.next, t.nextLoop);
        t.pending = false;
    }
}

// One pass of the first track, then the second in a loop until another call changes it.
void ObjectMSC_Pico::once(std::int32_t first, std::int32_t then)
{
    start(character_, first, false);
    queue(character_, then, true);
}

// Does nothing while idling, so repeated calls do not restart the loop. From another track it cuts
// at once and drops what was queued.
void ObjectMSC_Pico::playIdle()
{
    if (character_.current != Idle) {
        start(character_, Idle, true);
        character_.pending = false;
    }
}

// Restarts even at the same speed. maracasFrames_ carries over: a count of 8 reached while slow is
// past the fast limit of 6, so the cue sounds on the next update().
void ObjectMSC_Pico::playMaracas(bool fast)
{
    start(character_, fast ? MaracasFast : MaracasSlow, true);
    character_.pending = false;
}

void ObjectMSC_Pico::strikePose()
{
    once(Pose, PoseHeld);
    app::playSound(msc_sound::PicoPose);
}

// Unlike strikePose(), this gives way to whatever else the character is doing.
void ObjectMSC_Pico::strikePoseSilently()
{
    if (character_.current == Idle)
        once(Pose, PoseHeld);
}

// Ignored outside the pose, so a late call does not cut another move short.
void ObjectMSC_Pico::releasePose()
{
    if (character_.current == Pose || character_.current == PoseHeld)
        once(Release, Idle);
}

// Has no such check: it plays Release from whatever track is current and ends in the AfterPose
// loop instead of Idle.
void ObjectMSC_Pico::releasePoseAndHold() { once(Release, AfterPose); }
void ObjectMSC_Pico::playReaction() { once(Reaction, Idle); }
void ObjectMSC_Pico::playFreeSpinReaction() { once(FreeSpinReaction, Idle); }

void ObjectMSC_Pico::playDoubleUp()
{
    // A track queued earlier stays queued.
    start(character_, DoubleUp, false);
}

// Comes back to the double-up track at frame 60 instead of its beginning. The frame is set after
// start(), which rewinds to 0.
void ObjectMSC_Pico::resumeDoubleUp()
{
    if (character_.current == DoubleUp)
        return;
    start(character_, DoubleUp, false);
    character_.anim->setTrackFrame(DoubleUp, kDoubleUpResumeFrame);
}

void ObjectMSC_Pico::leaveDoubleUp() { once(LeaveDoubleUp, Idle); }

void ObjectMSC_Pico::showBalloon(std::uint32_t kind)
{
    const std::int32_t base = balloonBase(kind);
    start(balloon_, base, false);
    queue(balloon_, base + 1, true);
}

// Plays the closing of the given kind, whatever balloon is up; closeBalloon() works the kind out
// from the current track.
void ObjectMSC_Pico::closeBalloonOfKind(std::uint32_t kind)
{
    start(balloon_, balloonBase(kind) + 2, false);
    balloon_.pending = false;
}

// With three tracks per kind, t % 3 is the phase: 0 opening, 1 loop, 2 closing. Track 4 gives 4 -
// 1 + 2 = 5. A call on a closing track, or before the first balloon, hides the handle at once.
void ObjectMSC_Pico::closeBalloon()
{
    const std::int32_t t = balloon_.current;
    balloon_.pending = false;
    if (t < 0 || t % 3 == 2) {
        balloon_.anim->setVisible(false);
        return;
    }
    start(balloon_, t - t % 3 + 2, false);
}

// current is the caller's record of the layer's track. It is updated here so that the next call
// stops the right track and update() applies the new one.
void ObjectMSC_Pico::playLayer(MultiFrameMicaHandle& layer, std::uint32_t& current, std::uint32_t track)
{
    layer.stopTrack(current);
    current = track;
    layer.setVisible(true);
    layer.selectTrack(track);
    layer.setTrackFrame(track, 0.0f);
    layer.setTrackLoop(track, false);
    layer.playTrack(track);
}

// Symbols 5 to 8 use both layers: 6 puts track 32 on the first and 36 on the second. Otherwise the
// second layer keeps the track it had. Outside 1 to 8 the first layer gets track 0, and the
// character still plays AnnounceAlone.
void ObjectMSC_Pico::announceSymbol(std::int32_t n)
{
    static constexpr std::uint32_t kTracks[8] = {17, 15, 13, 11, 34, 32, 30, 28};
    const bool twoLayers = n >= 5 && n <= 8;
    playLayer(*layers_[0], layerA_, n >= 1 && n <= 8 ? kTracks[n - 1] : kNoSymbol);
    if (twoLayers)
        playLayer(*layers_[1], layerB_, kLayerB);
    once(twoLayers ? Announce : AnnounceAlone, Idle);
}

// The queues run first, so a track that takes over is applied in the same frame. onStart() must
// have run, because the character's track is applied without the check for -1 that the balloon
// gets.
void ObjectMSC_Pico::update()
{
    runQueue(character_);
    runQueue(balloon_);
    character_.anim->applyTrack(std::uint32_t(character_.current));
    if (balloon_.current >= 0)
        balloon_.anim->applyTrack(std::uint32_t(balloon_.current));
    layers_[0]->applyTrack(layerA_);
    layers_[1]->applyTrack(layerB_);
    character_.anim->update();
    balloon_.anim->update();
    for (auto& l : layers_)
        l->update();
    // One maracas cue every 11 frames while shaking slowly, every 7 while shaking fast.
    const std::int32_t t = character_.current;
    // The counter stands still outside the two maracas tracks and keeps its value until the next
    // shake.
    if (t == MaracasSlow || t == MaracasFast) {
        if (maracasFrames_ >= (t == MaracasSlow ? kSlowCueFrames : kFastCueFrames)) {
            app::playSound(msc_sound::PicoMaracas);
            maracasFrames_ = 0;
        } else {
            ++maracasFrames_;
        }
    }
}

void ObjectMSC_Pico::draw(glb::SceneHandle* scene)
{
    character_.anim->draw(scene);
    balloon_.anim->draw(scene);
    for (auto& l : layers_)
        l->draw(scene);
}

} // namespace app
