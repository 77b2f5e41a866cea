// Nocturne's bonus result: the three games' totals, their sum, the bet, the ways and the blinking award.
#include "nocturne/ObjectNCT_BonusResult.h"

#include "GameLib/MicaHandle.h"
#include "framework/screen/MultiFrameMicaHandle.h"
#include "framework/screen/ObjNumberMicaHandle.h"
#include "nocturne/NocturneArt.h"

namespace app {

namespace {
constexpr std::uint32_t kResultDigits = 6;
// The numbers in show's order (Machinegun, 12 Balette, Shotgun, sum, bet, ways) on the
// background's parts; the award on part 10.
constexpr std::int32_t kResultParts[ObjectNCT_BonusResult::kNumbers] = {5, 6, 4, 7, 8, 9};
constexpr std::int32_t kResultAwardPart = 10;
// Tracks 1 to 3 mark the Shotgun, the Machinegun and the 12 Balette: frame 1 when it paid.
constexpr std::uint32_t kResultFirstMark = 1;

// All six numbers and the award start from this same state: laid out from their scene, on track 0
// and hidden until show() gives them a value.
void readyNumber(ObjNumberMicaHandle& n)
{
    n.setupFromScene();
    n.setDigitCount(kResultDigits);
    n.selectTrack(0);
    n.setVisible(false);
}
} // namespace

ObjectNCT_BonusResult::ObjectNCT_BonusResult() = default;
ObjectNCT_BonusResult::~ObjectNCT_BonusResult() = default;

bool ObjectNCT_BonusResult::load()
{
    background_ = std::make_unique<MultiFrameMicaHandle>();
    loadNocturneMica(*background_, NocturneSet::Result, "BG");
    for (auto& n : numbers_) {
        n = std::make_unique<ObjNumberMicaHandle>();
        loadNocturneMica(*n, NocturneSet::Result, "Num_05");
    }
    award_ = std::make_unique<ObjNumberMicaHandle>();
    loadNocturneMica(*award_, NocturneSet::Result, "Num_06");
    return true;
}

// Only background_ is tested for null. load() creates the numbers and the award along with it and
// release() drops them along with it, so before load() this returns false without touching the
// others.
bool ObjectNCT_BonusResult::isReady()
{
    if (!background_ || !background_->isReady() || !award_->isReady())
        return false;
    for (auto& n : numbers_)
        if (!n->isReady())
            return false;
    return true;
}

void ObjectNCT_BonusResult::onStart()
{
    playTrackFrom(*background_, 0, true);
    background_->setVisible(false);
    for (auto& n : numbers_)
        readyNumber(*n);
    readyNumber(*award_);
    frames_ = 0;
}

bool ObjectNCT_BonusResult::release()
{
    background_.reset();
    for (auto& n : numbers_)
        n.reset();
    award_.reset();
    return true;
}

// Takes the totals in a different order from the one they are stored in: totals_ follows the
// marker tracks, because update() pairs totals_[k] with track 1 + k. With a machinegun total of
// 50, a balette total of 0 and a shotgun total of 20, totals_ becomes {20, 50, 0}, so tracks 1 and
// 2 go to frame 1 and track 3 to frame 0.
void ObjectNCT_BonusResult::show(std::uint32_t machinegun, std::uint32_t balette, std::uint32_t shotgun,
                                 std::uint32_t sum, std::uint32_t bet, std::uint32_t ways, std::uint32_t award)
{
    totals_[0] = shotgun;
    totals_[1] = machinegun;
    totals_[2] = balette;
    background_->setVisible(true);
    background_->selectTrack(0);
    // Must stay in the same order as kResultParts, as both are read with the same index:
    // machinegun goes to part 5, balette to 6, shotgun to 4.
    const std::uint32_t values[kNumbers] = {machinegun, balette, shotgun, sum, bet, ways};
    for (std::int32_t i = 0; i < kNumbers; ++i) {
        placeOnPart(*numbers_[i], *background_, kResultParts[i]);
        numbers_[i]->setValueImmediate(values[i]);
        numbers_[i]->setVisible(true);
    }
    placeOnPart(*award_, *background_, kResultAwardPart);
    award_->setValueImmediate(award);
    award_->setVisible(true);
    // Restarts the blink. Counts 0 to 7 leave the award undrawn and 8 to 15 draw it, so it first
    // appears after the eighth update() following show().
    frames_ = 0;
}

void ObjectNCT_BonusResult::hide()
{
    background_->setVisible(false);
    for (auto& n : numbers_)
        n->setVisible(false);
    award_->setVisible(false);
}

// The index follows show's order, 0 for the Machinegun up to 5 for the ways. The object keeps
// ownership, and the result is null for an index out of range or while nothing is loaded.
ObjNumberMicaHandle* ObjectNCT_BonusResult::number(std::int32_t i) const
{
    return i >= 0 && i < kNumbers ? numbers_[i].get() : nullptr;
}

void ObjectNCT_BonusResult::update()
{
    // The marks are set on every update, before applyAllTracks(), from the totals that show() last
    // stored.
    for (std::uint32_t k = 0; k < 3; ++k)
        background_->setTrackFrame(kResultFirstMark + k, totals_[k] != 0 ? 1.0f : 0.0f);
    ++frames_;
    background_->applyAllTracks();
    background_->update();
    for (auto& n : numbers_)
        n->update();
    award_->update();
}

void ObjectNCT_BonusResult::draw(glb::SceneHandle* scene)
{
    // The background's visibility decides for the whole screen, since show() and hide() switch it
    // together with the numbers and the award.
    if (!background_->isVisible())
        return;
    background_->draw(scene);
    for (auto& n : numbers_)
        n->draw(scene);
    // The blink skips the draw call alone; the award's own visible flag stays as show() set it.
    if (isAwardDrawn())
        award_->draw(scene);
}

} // namespace app
