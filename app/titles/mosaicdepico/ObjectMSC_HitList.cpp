// MosaicDePico's ANY hit list beside the grid: the groups that gathered cells, in the order they appeared, with their counts.
#include "mosaicdepico/ObjectMSC_HitList.h"

#include <string>

#include "GameLib/MicaHandle.h"
#include "basalt/Color32.h"
#include "framework/screen/MultiFrameMicaHandle.h"
#include "math/FastTrig.h"
#include "mosaicdepico/MscArt.h"

namespace app {

namespace {
// Label banks.
constexpr std::uint32_t kListComingUp = 0, kListShown = 1, kListClosing = 2, kListCounting = 3, kListHighlighted = 6, kListDimmed = 7;
// Count layer tracks: 0 to 3 appearing (0 the old count leaving), 4 the count at frame c - 3, 5 dimmed.
constexpr std::uint32_t kListLeaving = 0, kListCountTrack = 4, kListDimTrack = 5;
// List positions sit on casts 2 to 8 of places_. Casts 6 and 1 are read from a row's own label, so
// the 6 does not clash with that range.
constexpr std::int32_t kListFirstPlaceCast = 2, kListCountCast = 6, kListColourCast = 1;

// Effect and bank of a count: counts 3 to 5 share effect 0.
struct EffectOfCount {
    // The effect number picks one of a row's effect handles, the bank picks the animation played
    // on it.
    std::uint32_t effect, bank;
};
// Indexed by count - kMinCount: a count of 7 reads entry 4, which is effect 2 with bank 4. Banks
// run on across the effects and do not restart at 0.
constexpr EffectOfCount kListEffectOfCount[] = {{0, 0}, {0, 1}, {0, 2}, {1, 3}, {2, 4}, {3, 5}, {4, 6}};
// Widening the count range without extending the table stops the build here.
static_assert(std::size(kListEffectOfCount) == ObjectMSC_HitList::kMaxCount - ObjectMSC_HitList::kMinCount + 1);

// Picks the appearance track for a row that is already listed: counts 3 to 6 give track 1, 7 and 8
// give track 2, and 9 gives track 3.
std::uint32_t appearanceOf(std::uint32_t count) { return count == 9 ? 3 : count >= 7 ? 2 : 1; }

// Has to come before count - kMinCount is computed: the subtraction is unsigned and would wrap to
// a huge index for a count below 3.
bool validCount(std::uint32_t c) { return c >= ObjectMSC_HitList::kMinCount && c <= ObjectMSC_HitList::kMaxCount; }

// The frame of the count track selects the number, so a count of 5 stands at frame 2. shownCount()
// reads it back the same way.
void showCountTrack(MultiFrameMicaHandle& layer, std::uint32_t count)
{
    layer.setVisible(true);
    layer.setTrackFrame(kListCountTrack, float(count - ObjectMSC_HitList::kMinCount));
}
} // namespace

ObjectMSC_HitList::ObjectMSC_HitList() = default;
ObjectMSC_HitList::~ObjectMSC_HitList() = default;

std::int32_t ObjectMSC_HitList::groupOfSymbol(std::int32_t symbol) { return symbol >= 1 && symbol <= 7 ? 7 - symbol : -1; }

bool ObjectMSC_HitList::load()
{
    for (std::uint32_t g = 0; g < kGroups; ++g) {
        Row& r = rows_[g];
        r.label = std::make_unique<glb::MicaHandle>();
        // Scene names count from 1: group 0 loads List_yaku_01 and group 6 loads List_yaku_07.
        loadMscMica(*r.label, MscSet::AnyWin, ("List_yaku_0" + std::to_string(g + 1)).c_str());
        r.control.setHandle(r.label.get());
        // Two layers of the same scene let the old number leave while the new one comes in.
        r.oldCount = std::make_unique<MultiFrameMicaHandle>();
        loadMscMica(*r.oldCount, MscSet::AnyWin, "Num_01");
        r.newCount = std::make_unique<MultiFrameMicaHandle>();
        loadMscMica(*r.newCount, MscSet::AnyWin, "Num_01");
        // Each effect has its own handle, so starting one leaves another that is still running
        // untouched.
        for (auto& e : r.effects) {
            e = std::make_unique<glb::MicaHandle>();
            loadMscMica(*e, MscSet::AnyWin, "Count_Effect");
        }
    }
    places_ = std::make_unique<MultiFrameMicaHandle>();
    loadMscMica(*places_, MscSet::AnyWin, "Pos_List_Yaku");
    return true;
}

bool ObjectMSC_HitList::isReady()
{
    if (!places_ || !places_->isReady())
        return false;
    for (Row& r : rows_) {
        if (!r.label || !r.label->isReady() || !r.oldCount->isReady() || !r.newCount->isReady())
            return false;
        for (auto& e : r.effects)
            if (!e->isReady())
                return false;
    }
    return true;
}

bool ObjectMSC_HitList::release()
{
    for (Row& r : rows_) {
        // Detached first, because the control keeps a plain pointer to the label.
        r.control.setHandle(nullptr);
        r.label.reset();
        r.oldCount.reset();
        r.newCount.reset();
        for (auto& e : r.effects)
            e.reset();
    }
    places_.reset();
    return true;
}

void ObjectMSC_HitList::onStart()
{
    for (Row& r : rows_) {
        r.control.showStopped(kListComingUp, 0.0f);
        r.label->setVisible(false);
        for (auto& e : r.effects) {
            e->setAnime(0);
            e->stop();
            e->setVisible(false);
        }
        for (MultiFrameMicaHandle* layer : {r.oldCount.get(), r.newCount.get()}) {
            layer->selectTrack(0);
            layer->setVisible(false);
        }
        r.count = 0;
        r.appearance = -1;
    }
    places_->setAnime(0);
    // places_ is a layout only: draw() reads its casts but never draws it.
    places_->setVisible(false);
    listed_ = 0;
}

// Returns true when the group is new to the list and false when it already has a place. As no
// group is entered twice, the seven valid groups fit order_ exactly.
bool ObjectMSC_HitList::append(std::uint32_t group)
{
    for (std::uint32_t k = 0; k < listed_; ++k)
        if (order_[k] == group)
            return false;
    if (listed_ < kGroups)
        order_[listed_++] = group;
    return true;
}

void ObjectMSC_HitList::playEffect(Row& row, std::uint32_t count)
{
    // Relies on the caller having checked the count; countUpRow() does so with validCount().
    const EffectOfCount e = kListEffectOfCount[count - kMinCount];
    row.effect = std::int32_t(e.effect);
    glb::MicaHandle& fx = *row.effects[e.effect];
    fx.setVisible(true);
    fx.setAnime(std::int32_t(e.bank));
    fx.setLoop(false);
    fx.setFrame(0.0f);
    fx.play();
}

void ObjectMSC_HitList::countUpRow(std::uint32_t group, std::uint32_t count)
{
    if (group >= kGroups || !validCount(count))
        return;
    Row& r = rows_[group];
    const bool fresh = append(group);
    if (!fresh) {
        // A row already listed keeps its place and plays the counting bank, while a new one plays
        // its entrance. Both settle into the shown loop.
        r.control.play(kListCounting, 0.0f, false, false);
        r.control.playNext(kListShown, true, false);
        // The previous count leaves as the new one comes in.
        if (count > kMinCount) {
            r.oldCount->setVisible(true);
            // Shows count - 1, not the stored r.count: a new count of 5 gives frame 1, which reads
            // 4. The test above keeps the unsigned subtraction from wrapping at 3.
            r.oldCount->setTrackFrame(kListCountTrack, float(count - kMinCount - 1));
            r.oldCount->setTrackLoop(kListLeaving, false);
            r.oldCount->setTrackFrame(kListLeaving, 0.0f);
            r.oldCount->playTrack(kListLeaving);
        }
    } else {
        r.control.play(kListComingUp, 0.0f, false, false);
        r.control.playNext(kListShown, true, false);
        r.oldCount->setVisible(false);
    }
    r.count = count;
    // A new row uses track 1 whatever its count, so even a 9 that enters directly does not use
    // track 3.
    const std::uint32_t appear = fresh ? 1 : appearanceOf(count);
    showCountTrack(*r.newCount, count);
    // An earlier focusRow() or dimAllRows() may have left the dim track running, so it is stopped
    // and rewound before the number comes in.
    r.newCount->stopTrack(kListDimTrack);
    r.newCount->setTrackFrame(kListDimTrack, 0.0f);
    r.newCount->setTrackLoop(appear, false);
    r.newCount->setTrackFrame(appear, 0.0f);
    r.newCount->playTrack(appear);
    r.appearance = std::int32_t(appear);
    playEffect(r, count);
}

// Takes the number from row.count, so a caller that changes the count must store it first. Track 0
// is played only long enough to be applied at frame 0, then stopped and rewound.
void ObjectMSC_HitList::showCountAtRest(Row& row, bool extraUpdate)
{
    MultiFrameMicaHandle& layer = *row.newCount;
    showCountTrack(layer, row.count);
    layer.setTrackFrame(0, 0.0f);
    layer.playTrack(0);
    layer.applyAllTracks();
    if (extraUpdate)
        layer.update();
    layer.stopTrack(0);
    layer.setTrackFrame(0, 0.0f);
}

void ObjectMSC_HitList::setRowCount(std::uint32_t group, std::uint32_t count)
{
    if (group >= kGroups || !validCount(count))
        return;
    Row& r = rows_[group];
    // Only a new row gets its label started and its old count hidden; a listed row keeps its label
    // animation and just changes its number.
    if (append(group)) {
        r.control.play(kListShown, 0.0f, true, false);
        r.oldCount->setVisible(false);
        r.newCount->selectTrack(0);
    }
    r.count = count;
    r.newCount->stopTrack(kListDimTrack);
    r.newCount->setTrackFrame(kListDimTrack, 0.0f);
    // No effect is started and r.appearance keeps its value, unlike in countUpRow().
    showCountAtRest(r, true);
}

void ObjectMSC_HitList::clearList()
{
    for (std::uint32_t k = 0; k < listed_; ++k) {
        Row& r = rows_[order_[k]];
        r.control.play(kListClosing, 0.0f, false, false);
        for (auto& e : r.effects)
            e->setVisible(false);
        r.oldCount->setVisible(false);
        r.newCount->setVisible(false);
        r.count = 0;
        r.appearance = -1;
    }
    // Cleared after the loop, which still needs the old length. From here update() and draw() skip
    // these rows, and the next append() writes from place 0 again.
    listed_ = 0;
}

// Highlights one listed row and dims the others. A group that is not listed matches nothing, so
// every listed row is dimmed.
void ObjectMSC_HitList::focusRow(std::uint32_t group)
{
    for (std::uint32_t k = 0; k < listed_; ++k) {
        Row& r = rows_[order_[k]];
        if (order_[k] == group) {
            r.control.play(kListHighlighted, 0.0f, true, false);
            r.newCount->stopTrack(kListDimTrack);
            r.newCount->setTrackFrame(kListDimTrack, 0.0f);
            showCountAtRest(r, false);
        } else {
            r.control.play(kListDimmed, 0.0f, true, false);
            r.newCount->setTrackFrame(kListDimTrack, 0.0f);
            r.newCount->playTrack(kListDimTrack);
        }
    }
}

void ObjectMSC_HitList::flashAllRows()
{
    // Only the labels change here; a count dimmed earlier keeps its dim track.
    for (std::uint32_t k = 0; k < listed_; ++k)
        rows_[order_[k]].control.play(kListHighlighted, 0.0f, true, false);
}

void ObjectMSC_HitList::dimAllRows()
{
    for (std::uint32_t k = 0; k < listed_; ++k) {
        Row& r = rows_[order_[k]];
        r.control.play(kListDimmed, 0.0f, true, false);
        r.newCount->setTrackFrame(kListDimTrack, 0.0f);
        r.newCount->playTrack(kListDimTrack);
    }
}

void ObjectMSC_HitList::restoreAllRows()
{
    for (std::uint32_t k = 0; k < listed_; ++k) {
        Row& r = rows_[order_[k]];
        r.control.play(kListShown, 0.0f, true, false);
        // Undoes the dimming of the count as well as the label, then redraws the number from
        // r.count without an effect.
        r.newCount->stopTrack(kListDimTrack);
        r.newCount->setTrackFrame(kListDimTrack, 0.0f);
        showCountAtRest(r, false);
    }
}

std::uint32_t ObjectMSC_HitList::labelBank(std::uint32_t group) const
{
    // An invalid group gives 0, the same value as the coming-up bank, so 0 alone does not prove
    // that the group exists.
    return group < kGroups ? rows_[group].control.currentAnimation() : 0;
}

std::uint32_t ObjectMSC_HitList::shownCount(std::uint32_t group) const
{
    if (group >= kGroups || !rows_[group].newCount || !rows_[group].newCount->isVisible())
        return 0;
    // The inverse of showCountTrack(): frame 2 reads as 5.
    return std::uint32_t(rows_[group].newCount->trackFrame(kListCountTrack)) + kMinCount;
}

std::int32_t ObjectMSC_HitList::playingEffect(std::uint32_t group) const
{
    if (group >= kGroups || rows_[group].effect < 0)
        return -1;
    const auto& fx = rows_[group].effects[rows_[group].effect];
    // The number of the last effect stays stored after it ends, so visibility decides: update()
    // hides a finished effect, and from then on this gives -1.
    return fx && fx->isVisible() ? rows_[group].effect : -1;
}

void ObjectMSC_HitList::update()
{
    // Only listed rows are drawn, and a row starts its animations afresh when it is listed again.
    for (std::uint32_t k = 0; k < listed_; ++k) {
        Row& r = rows_[order_[k]];
        r.control.update();
        r.label->update();
        for (auto& e : r.effects) {
            if (e->isVisible() && e->isEnd())
                e->setVisible(false);
            e->update();
        }
        r.oldCount->applyAllTracks();
        r.oldCount->update();
        r.newCount->applyAllTracks();
        r.newCount->update();
    }
    places_->update();
}

void ObjectMSC_HitList::placeRow(const Row& row, std::uint32_t k)
{
    float place[12], count[12];
    // k is the position in the list, not the group: the third row listed has k = 2 and takes cast
    // 4, whichever group it is.
    places_->getCastMatrix(place, 0, kListFirstPlaceCast + std::int32_t(k));
    row.label->setMatrix(place);
    row.label->getCastMatrix(count, 0, kListCountCast);
    // The count cast is taken relative to the label, so it is combined with the row's place to get
    // the final matrix. The result overwrites count.
    agate::multiplyAffineMatrix(place, count, count);
    ore::Color32 colour;
    row.label->getCastColor(colour, 0, kListColourCast);
    // Both count layers follow the label's colour as well as its place; the effects below get the
    // matrix only.
    for (MultiFrameMicaHandle* layer : {row.oldCount.get(), row.newCount.get()}) {
        layer->setMatrix(count);
        layer->setColor(colour);
    }
    for (const auto& e : row.effects)
        e->setMatrix(count);
}

void ObjectMSC_HitList::draw(glb::SceneHandle* scene)
{
    for (std::uint32_t k = 0; k < listed_; ++k) {
        Row& r = rows_[order_[k]];
        // Placed afresh at each draw, after update() has moved the label and places_ on, so the
        // counts and effects stay on their label.
        placeRow(r, k);
        r.label->draw(scene);
        r.oldCount->draw(scene);
        r.newCount->draw(scene);
        for (auto& e : r.effects)
            e->draw(scene);
    }
}

} // namespace app
