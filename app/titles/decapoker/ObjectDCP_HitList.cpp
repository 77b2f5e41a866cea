// The hit list of both schedules: rows in the order their classes were first made, counted up as hands add to them.
#include "decapoker/ObjectDCP_HitList.h"

#include <cstdio>

#include "GameLib/MicaHandle.h"
#include "basalt/Color32.h"
#include "decapoker/DecaArt.h"
#include "framework/screen/MultiFrameMicaHandle.h"
#include "math/FastTrig.h"

namespace app {

namespace {
// Counts how many times each class was hit and draws one row per class, in the order of first
// hits. addHit() and addHitStatic() append a new class to order_ and raise its count, the first
// with animations and the second without. draw() walks the listed part of order_, puts each row on
// its slot and hangs the numbers and effects on the row. counts_ goes by class - 1 and order_ by
// slot, and a count above 0 means the row is listed, so both are emptied together. load(),
// isReady() and onStart() come before the other calls.
constexpr BaseObj_HitList::Row kListDeucesWild{"po_list_yaku", 14, "Num_06", {2, 3, 4, 5, 6, 7, 8, 9, 10, 11}};
// The ninth and tenth classes of a game share cast 0.
constexpr BaseObj_HitList::Row kListFourKind{"po_list_yaku_02", 12, "Num_07", {2, 3, 4, 5, 6, 7, 8, 9, 0, 0}};
constexpr std::int32_t kListAppear = 0, kListShown = 1, kListAgain = 2, kListLeave = 5;
// The count track is never played, only set: its frame is the count to show, so frame 3 stands for
// 3 hits. The tracks that are played, 0 to 3, move the number.
constexpr std::uint32_t kListShow = 0, kListCountTrack = 4;
constexpr std::int32_t kListColourCast = 2, kListPlaceCast = 3;
constexpr std::uint32_t kListFirstEffectCount = 7;
} // namespace

BaseObj_HitList::BaseObj_HitList() : BaseObj_HitList(kListDeucesWild) {}
BaseObj_HitList::BaseObj_HitList(const Row& row) : row_(row) {}
BaseObj_HitList::~BaseObj_HitList() = default;
BaseObj_HitListBP::BaseObj_HitListBP() : BaseObj_HitList(kListFourKind) {}

bool BaseObj_HitList::load()
{
    char name[24];
    for (std::uint32_t r = 0; r < row_.classes; ++r) {
        std::snprintf(name, sizeof name, "list_yaku_%02u", r + 1);
        rows_[r] = std::make_unique<glb::MicaHandle>();
        loadDecaMica(*rows_[r], row_.set, name);
        // Attached once for the life of the row, so the hit calls only need to name an animation.
        controls_[r].setHandle(rows_[r].get());
        for (auto& n : numbers_[r]) {
            n = std::make_unique<MultiFrameMicaHandle>();
            loadDecaMica(*n, row_.set, row_.countScene);
        }
        for (auto& e : effects_[r]) {
            e = std::make_unique<glb::MicaHandle>();
            loadDecaMica(*e, row_.set, "count_effect");
        }
    }
    places_ = std::make_unique<glb::MicaHandle>();
    loadDecaMica(*places_, row_.set, "Pos_list_yaku");
    return true;
}

bool BaseObj_HitList::release()
{
    for (std::uint32_t r = 0; r < kMaxClasses; ++r) {
        // Detached before the row is destroyed, because the controller is given a plain pointer
        // that does not own it. Entries past the row's class count are null, and resetting them
        // does nothing.
        controls_[r].setHandle(nullptr);
        rows_[r].reset();
        for (auto& n : numbers_[r])
            n.reset();
        for (auto& e : effects_[r])
            e.reset();
    }
    places_.reset();
    return true;
}

bool BaseObj_HitList::isReady() const
{
    if (!places_ || !places_->isReady())
        return false;
    for (std::uint32_t r = 0; r < row_.classes; ++r) {
        if (!rows_[r]->isReady())
            return false;
        for (const auto& n : numbers_[r])
            if (!n->isReady())
                return false;
        for (const auto& e : effects_[r])
            if (!e->isReady())
                return false;
    }
    return true;
}

const glb::MicaHandle* BaseObj_HitList::countEffect(std::uint32_t cls, std::uint32_t k) const
{
    // k counts from the first effect: k = 0 is the one played at the seventh hit, k = 3 at the
    // tenth.
    return cls >= 1 && cls <= row_.classes && k < kEffects ? effects_[cls - 1][k].get() : nullptr;
}

void BaseObj_HitList::onStart()
{
    for (std::uint32_t r = 0; r < row_.classes; ++r) {
        rows_[r]->setAnime(0);
        rows_[r]->setVisible(false);
        for (auto& e : effects_[r]) {
            e->setAnime(0);
            e->setVisible(false);
        }
        for (auto& n : numbers_[r]) {
            n->selectTrack(kListShow);
            n->setVisible(false);
        }
    }
    places_->setAnime(0);
    places_->setVisible(false);
    // Clears the counts without clearHits(), which would play leave animations on rows that were
    // just hidden.
    resetCounts();
}

bool BaseObj_HitList::list(std::uint32_t row)
{
    // There can be 14 classes but order_ has 10 entries. An eleventh different class is refused,
    // and the caller then leaves its count at 0 and shows nothing.
    if (listed_ >= kSlots)
        return false;
    order_[listed_++] = row;
    return true;
}

void BaseObj_HitList::addHit(std::uint32_t cls)
{
    if (cls == 0 || cls > row_.classes)
        return;
    const std::uint32_t r = cls - 1;
    MultiFrameMicaHandle& was = *numbers_[r][0];
    MultiFrameMicaHandle& now = *numbers_[r][1];
    // A zero count means the class has no slot yet. list() has to succeed before anything is
    // played or counted, or a row would have a count but no place.
    if (counts_[r] == 0) {
        if (!list(r))
            return;
        controls_[r].play(kListAppear, 0.0f, false, false);
        controls_[r].playNext(kListShown, true, false);
        counts_[r] = 1;
        // A first hit has no earlier count to replace, so only the new number shows, with the
        // count track at frame 1.
        was.setVisible(false);
        was.selectTrack(kListShow);
        now.setVisible(true);
        now.setTrackFrame(kListShow, 0.0f);
        now.applyTrack(kListShow);
        now.setTrackFrame(kListCountTrack, 1.0f);
        now.applyTrack(kListCountTrack);
        now.playTrack(1);
        return;
    }
    controls_[r].play(kListAgain, 0.0f, false, false);
    controls_[r].playNext(kListShown, true, false);
    const std::uint32_t n = ++counts_[r];
    was.setVisible(true);
    // Two numbers make the change: on the third hit the old one shows 2 and plays track 0 while
    // the new one shows 3 and plays its own track.
    was.setTrackFrame(kListCountTrack, float(n - 1));
    was.applyTrack(kListCountTrack);
    was.playTrack(kListShow);
    now.setVisible(true);
    now.setTrackFrame(kListCountTrack, float(n));
    now.applyTrack(kListCountTrack);
    // The movement depends on the new count: 2 and 3 play track 1, 4 to 6 play track 2, and 7 or
    // more play track 3.
    now.playTrack(n >= 7 ? 3 : n < 4 ? 1 : 2);
    // Hits 7 to 10 each have an effect: n = 8 gives index 1, which picks both the handle and its
    // animation. Testing the lower bound first keeps the unsigned subtraction from wrapping; from
    // 11 on there is no effect.
    if (n >= kListFirstEffectCount && n < kListFirstEffectCount + kEffects) {
        glb::MicaHandle& e = *effects_[r][n - kListFirstEffectCount];
        e.setVisible(true);
        e.setAnime(std::int32_t(n - kListFirstEffectCount));
        e.setLoop(false);
        e.setFrame(0.0f);
        e.play();
    }
}

void BaseObj_HitList::addHitStatic(std::uint32_t cls)
{
    if (cls == 0 || cls > row_.classes)
        return;
    const std::uint32_t r = cls - 1;
    MultiFrameMicaHandle& now = *numbers_[r][1];
    if (counts_[r] == 0) {
        if (!list(r))
            return;
        // Goes straight to the shown loop, skipping the appear animation, so repeated calls can
        // build up a list at rest. Further hits on the same class change only the number.
        controls_[r].play(kListShown, 0.0f, true, false);
        numbers_[r][0]->setVisible(false);
    }
    const std::uint32_t n = ++counts_[r];
    now.setVisible(true);
    now.setTrackFrame(kListCountTrack, float(n));
    now.applyTrack(kListCountTrack);
    now.setTrackFrame(kListShow, 0.0f);
    now.applyTrack(kListShow);
}

void BaseObj_HitList::clearHits()
{
    for (std::uint32_t r = 0; r < row_.classes; ++r) {
        // Rows without a count were not listed, so they get no leave animation.
        if (counts_[r] == 0)
            continue;
        controls_[r].play(kListLeave, 0.0f, false, false);
        for (auto& e : effects_[r])
            e->setVisible(false);
        for (auto& n : numbers_[r])
            n->setVisible(false);
        counts_[r] = 0;
    }
    // Old entries remain in order_, but slotClass() and draw() stop at listed_, so they are not
    // read.
    listed_ = 0;
}

void BaseObj_HitList::resetCounts()
{
    for (auto& c : counts_)
        c = 0;
    // Touches the bookkeeping only: handles keep their animation and visibility, unlike with
    // clearHits().
    listed_ = 0;
}

void BaseObj_HitList::setListVisible(bool on)
{
    // Reaches rows that are not listed too; draw() still passes over those.
    for (std::uint32_t r = 0; r < row_.classes; ++r) {
        rows_[r]->setVisible(on);
        for (auto& e : effects_[r])
            e->setVisible(on);
        for (auto& n : numbers_[r])
            n->setVisible(on);
    }
}

void BaseObj_HitList::update()
{
    for (auto& c : controls_)
        c.update();
    // Only this game's rows move; the others wait hidden.
    for (std::uint32_t r = 0; r < row_.classes; ++r) {
        if (rows_[r]->isVisible())
            rows_[r]->update();
        for (auto& e : effects_[r])
            if (e->isVisible())
                e->update();
        for (auto& n : numbers_[r])
            if (n->isVisible()) {
                n->applyAllTracks();
                n->update();
            }
    }
    // Hidden since onStart() but stepped all the same, because draw() reads the slot positions
    // from its casts.
    places_->update();
}

void BaseObj_HitList::draw(glb::SceneHandle* scene)
{
    // A leaving row is drawn out to its end: the slots hold only this game's rows, the others stay put.
    for (std::uint32_t k = 0; k < listed_; ++k) {
        const std::uint32_t r = order_[k];
        float slot[12], place[12];
        // The position comes from the slot, not the class: in Deuces Wild the first class made
        // sits on cast 2 and the tenth on cast 11, whichever classes they are.
        places_->getCastMatrix(slot, 0, row_.slotCasts[k]);
        glb::MicaHandle& row = *rows_[r];
        row.setMatrix(slot);
        row.draw(scene);
        row.getCastMatrix(place, 0, kListPlaceCast);
        // Combines the slot with the row's own cast, so numbers and effects move with the row's
        // animation. The result overwrites the second operand.
        agate::multiplyAffineMatrix(slot, place, place);
        ore::Color32 colour;
        row.getCastColor(colour, 0, kListColourCast);
        for (auto& e : effects_[r]) {
            e->setMatrix(place);
            e->draw(scene);
        }
        for (auto& n : numbers_[r]) {
            n->setMatrix(place);
            // Only the numbers take the row's colour; the effects keep their own.
            n->setColor(colour);
            n->draw(scene);
        }
    }
}

ObjectDCP_HitList::ObjectDCP_HitList() : DecaHitListObject(std::make_unique<BaseObj_HitList>()) {}
ObjectDCP_HitListBP::ObjectDCP_HitListBP() : DecaHitListObject(std::make_unique<BaseObj_HitListBP>()) {}
ObjectDCP_HighLayerHitList::ObjectDCP_HighLayerHitList() : DecaHitListObject(std::make_unique<BaseObj_HitList>()) {}
ObjectDCP_HighLayerHitListBP::ObjectDCP_HighLayerHitListBP()
    : DecaHitListObject(std::make_unique<BaseObj_HitListBP>())
{
}

} // namespace app
