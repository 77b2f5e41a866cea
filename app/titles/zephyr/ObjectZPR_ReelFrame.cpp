// Zephyr's frame around the reels: the five progressive amounts and whether the bet qualifies for them.
#include "zephyr/ObjectZPR_ReelFrame.h"

#include "GameLib/MicaHandle.h"
#include "cabinet/BackupCommon.h"
#include "cabinet/TitleBackupBlocks.h"
#include "framework/screen/MultiFrameMicaHandle.h"
#include "framework/screen/ObjScrollNumMicaHandle.h"
#include "zephyr/ZephyrArt.h"
#include "zephyr/ZephyrOperations.h"
#include "zephyr/ZephyrSlotTitle.h"

namespace app {

namespace {
// Draws the reel frame, its bar and five progressive amounts, and changes their look with whether
// the bet qualifies. load() makes the handles, isReady() waits for their art, and onStart() fills
// the amounts from the title's pools and compares the total bet with its maximum. After that the
// look hangs on qualified_: setProgressiveQualified() stores it and update() turns it into a frame
// of the state tracks. draw() pins the amounts to the frame's casts, so they follow the pose
// update() gave it.
enum FrameTrack : std::uint32_t { kIdleTrack = 0, kPromptTrack = 1, kStateTrack = 2 };
constexpr std::uint32_t kAmountStateTrack = 8;
// The bar's frame for a qualified bet: showQualified() sets it, and update() comes back to it once
// the bar's animation has ended.
constexpr float kBarQualifiedFrame = 25.0f;
} // namespace

ObjectZPR_ReelFrame::ObjectZPR_ReelFrame() = default;
ObjectZPR_ReelFrame::~ObjectZPR_ReelFrame() = default;

bool ObjectZPR_ReelFrame::load()
{
    frame_ = std::make_unique<MultiFrameMicaHandle>();
    loadZephyrMica(*frame_, ZephyrSet::Main, "Reels_Frame");
    bar_ = std::make_unique<glb::MicaHandle>();
    loadZephyrMica(*bar_, ZephyrSet::Main, "Progressive_Ber");
    for (auto& a : amounts_) {
        a = std::make_unique<ObjScrollNumMicaHandle>();
        loadZephyrMica(*a, ZephyrSet::Main, "ProgressiveNum");
    }
    return true;
}

bool ObjectZPR_ReelFrame::isReady()
{
    // Only frame_ is tested for null: load() makes the handles together and release() drops them
    // together, so it stands for the rest.
    if (!frame_ || !frame_->isReady() || !bar_->isReady())
        return false;
    for (auto& a : amounts_)
        if (!a->isReady())
            return false;
    return true;
}

void ObjectZPR_ReelFrame::onStart()
{
    frame_->selectTrack(kIdleTrack);
    frame_->setCurrentTrackLoop(false);
    frame_->setCurrentTrackFrame(0.0f);
    for (auto& a : amounts_)
        a->setupFromScene();
    auto blocks = ZephyrSlotTitle::blocks();
    // Without the blocks the rate and pools are read as 0 and the bet counts as below its maximum,
    // so the prompt plays.
    const std::uint32_t rate = blocks ? blocks->common.getRateIndex() : 0;
    for (std::int32_t i = 0; i < kPools; ++i) {
        // Pools count thousandths of a credit; the amounts show hundredths.
        const std::uint32_t pool = blocks ? blocks->title.getPool(std::uint32_t(i), rate) : 0;
        // A pool of 12340 is 12.34 credits and goes in as 1234.
        amounts_[i]->setValueImmediate(std::uint32_t(BackupZPR_Common::scalePoolValue(pool, 2)));
    }
    const bool atMaximum = blocks && blocks->common.getTotalBet() == blocks->common.getMaxTotalBet();
    setProgressiveQualified(atMaximum);
    if (!atMaximum)
        playProgressivePrompt();
}

bool ObjectZPR_ReelFrame::release()
{
    frame_.reset();
    bar_.reset();
    for (auto& a : amounts_)
        a.reset();
    return true;
}

// Passing false changes only the flag and leaves the prompt track alone, so the caller must start
// playProgressivePrompt() itself, as onStart() does.
void ObjectZPR_ReelFrame::setProgressiveQualified(bool on)
{
    qualified_ = on ? 1 : 0;
    if (on)
        showQualified();
}

void ObjectZPR_ReelFrame::showQualified()
{
    frame_->selectTrack(kPromptTrack);
    frame_->setCurrentTrackLoop(false);
    frame_->setTrackFrame(kIdleTrack, 0.0f);
    frame_->setTrackFrame(kPromptTrack, 0.0f);
    // A prompt still running from playProgressivePrompt() would otherwise move on from frame 0.
    frame_->stopTrack(kPromptTrack);
    bar_->setAnime(0);
    bar_->setLoop(false);
    bar_->setFrame(kBarQualifiedFrame);
}

void ObjectZPR_ReelFrame::playProgressivePrompt()
{
    frame_->selectTrack(kPromptTrack);
    frame_->setCurrentTrackLoop(false);
    frame_->setCurrentTrackFrame(0.0f);
    frame_->playCurrentTrack();
    bar_->setAnime(0);
    bar_->setLoop(true);
    bar_->setFrame(0.0f);
    bar_->play();
}

void ObjectZPR_ReelFrame::setProgressiveValue(std::int32_t pool, std::uint32_t value)
{
    if (pool >= 0 && pool < kPools)
        amounts_[pool]->setValue(value); // a lower value jumps, a higher one rolls
}

void ObjectZPR_ReelFrame::setProgressiveValueImmediate(std::int32_t pool, std::uint32_t value)
{
    if (pool >= 0 && pool < kPools)
        amounts_[pool]->setValueImmediate(value);
}

void ObjectZPR_ReelFrame::getPartTransform(float out[12], std::int32_t family, std::int32_t cast) const
{
    frame_->getPartTransformAtCurrentTrack(out, family, cast);
}

void ObjectZPR_ReelFrame::getFrameCastPlacement(std::int32_t cast, float out[12]) const
{
    getPartTransform(out, 0, cast);
}

ObjScrollNumMicaHandle* ObjectZPR_ReelFrame::amount(std::int32_t pool) const
{
    // Null for an index outside 0 to 4, and also before load() and after release(). The frame
    // keeps ownership.
    return pool >= 0 && pool < kPools ? amounts_[pool].get() : nullptr;
}

void ObjectZPR_ReelFrame::update()
{
    // Frame 0 of the state track is the qualified look and frame 1 the other; the amounts follow
    // the same rule on their own track.
    frame_->setTrackFrame(kStateTrack, qualified_ != 0 ? 0.0f : 1.0f);
    frame_->applyTrack(kStateTrack);
    frame_->applyTrack(kPromptTrack);
    frame_->applyTrack(kIdleTrack);
    frame_->update();
    // The still frame is chosen from the flag as it stands now, which may have changed since the
    // bar started.
    if (bar_->isEnd()) {
        bar_->setAnime(0);
        bar_->setLoop(false);
        bar_->setFrame(qualified_ != 0 ? kBarQualifiedFrame : 0.0f);
    }
    for (auto& a : amounts_) {
        a->setTrackFrame(kAmountStateTrack, qualified_ != 0 ? 0.0f : 1.0f);
        a->applyTrack(kAmountStateTrack);
    }
    bar_->update();
    for (auto& a : amounts_)
        a->update();
}

void ObjectZPR_ReelFrame::draw(glb::SceneHandle* scene)
{
    frame_->draw(scene);
    for (std::int32_t i = 0; i < kPools; ++i) {
        // Pool 0 sits on cast 72 and pool 4 on cast 76.
        attachToCast(*amounts_[i], *frame_, kAmountCast + i, false);
        amounts_[i]->draw(scene);
    }
    bar_->draw(scene);
}

} // namespace app
