// The win banners of both schedules: one body per schedule, placed on each hand's anchor, with the hand's win.
#include "decapoker/ObjectDCP_HitEffect.h"

#include <cstdio>

#include "GameLib/MicaHandle.h"
#include "basalt/Color32.h"
#include "decapoker/DecaArt.h"
#include "decapoker/DecaPokerOperations.h"
#include "decapoker/DecaPokerTitle.h"
#include "decapoker/GameLogicDCP.h"
#include "framework/screen/ObjNumberMicaHandle.h"
#include "math/FastTrig.h"

namespace app {

namespace {
// Shows, for each of ten hands, one class banner with the win on it, plus a separate animation for
// the dealt class of hand 0. load() creates the handles, isReady() waits for them and onStart()
// hides them and zeroes the state, in that order, because the later calls use the handles without
// a null check. The show calls record the class in shown_, start the matching banner and set the
// number; the clear calls find that banner again through shown_. update() steps what is visible,
// and draw() hangs each number on its banner just before drawing it. A Row holds what differs
// between the two schedules.
constexpr BaseObj_HitEffect::Row kBannerDeucesWild{"po_yaku", 14, {5, 10, 14, 14}, 11, 0};
constexpr BaseObj_HitEffect::Row kBannerFourKind{"po_yaku_02", 12, {6, 8, 11, 12}, 9, 1};
constexpr std::int32_t kBannerAppear = 0, kBannerShown = 1, kBannerLeave = 2;
// Three rows of four, with the translation in the last column: placement() overwrites only
// elements 3 and 7 for x and y.
constexpr float kBannerIdentity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
} // namespace

void BaseObj_HitEffect::bannerName(const Row& row, std::uint32_t cls, bool small, char* out, std::size_t size)
{
    std::uint32_t group = 0;
    // Finds the first group whose end reaches the class. In Deuces Wild, class 6 is past 5 but not
    // past 10, so group 1 and "yaku_01_06"; in the other row class 12 runs through to group 3,
    // "yaku_03_12". The limit of 3 keeps the index inside groupEnds.
    while (group < 3 && cls > row.groupEnds[group])
        ++group;
    std::snprintf(out, size, "%syaku_%02u_%02u", small ? "small_" : "", group, cls);
}

BaseObj_HitEffect::BaseObj_HitEffect() : BaseObj_HitEffect(kBannerDeucesWild) {}
// row_ is a reference, so a row must outlive its body; the two rows above have static storage.
BaseObj_HitEffect::BaseObj_HitEffect(const Row& row) : row_(row) {}
BaseObj_HitEffect::~BaseObj_HitEffect() = default;
BaseObj_HitEffectBP::BaseObj_HitEffectBP() : BaseObj_HitEffect(kBannerFourKind) {}

bool BaseObj_HitEffect::load()
{
    dealt_ = std::make_unique<glb::MicaHandle>();
    loadDecaMica(*dealt_, row_.set, "delt_yaku");
    char name[32];
    for (std::uint32_t c = 1; c <= row_.classes; ++c) {
        bannerName(row_, c, false, name, sizeof name);
        large_[c - 1] = std::make_unique<glb::MicaHandle>();
        loadDecaMica(*large_[c - 1], row_.set, name);
        bannerName(row_, c, true, name, sizeof name);
        for (std::uint32_t h = 1; h < kHands; ++h) {
            // The stride is kMaxClasses even when the row has fewer classes, and banner() must use
            // the same sum. Hand 9 with class 14 gives 8 * 14 + 13 = 125, the last of 126 entries;
            // with 12 classes the last two of each hand stay null.
            auto& b = small_[(h - 1) * kMaxClasses + (c - 1)];
            b = std::make_unique<glb::MicaHandle>();
            loadDecaMica(*b, row_.set, name);
        }
    }
    for (auto& n : numbers_) {
        n = std::make_unique<ObjNumberMicaHandle>();
        loadDecaMica(*n, row_.set, "Num_01");
    }
    return true;
}

bool BaseObj_HitEffect::release()
{
    dealt_.reset();
    for (auto& b : large_)
        b.reset();
    for (auto& b : small_)
        b.reset();
    for (auto& n : numbers_)
        n.reset();
    for (auto& c : controls_)
        c.setHandle(nullptr);
    return true;
}

bool BaseObj_HitEffect::isReady() const
{
    // The null check on dealt_ stands for the whole set, since load() creates the rest along with
    // it.
    if (!dealt_ || !dealt_->isReady())
        return false;
    for (std::uint32_t h = 0; h < kHands; ++h) {
        if (!numbers_[h]->isReady())
            return false;
        for (std::uint32_t c = 1; c <= row_.classes; ++c)
            if (!banner(h, c)->isReady())
                return false;
    }
    return true;
}

glb::MicaHandle* BaseObj_HitEffect::banner(std::uint32_t hand, std::uint32_t cls) const
{
    // Class 0 gives null, so a hand with nothing shown can be looked up by its shown_ value; the
    // test also keeps cls - 1 from wrapping round.
    if (hand >= kHands || cls == 0 || cls > row_.classes)
        return nullptr;
    return hand == 0 ? large_[cls - 1].get() : small_[(hand - 1) * kMaxClasses + (cls - 1)].get();
}

const ObjNumberMicaHandle* BaseObj_HitEffect::winNumber(std::uint32_t hand) const
{
    return hand < kHands ? numbers_[hand].get() : nullptr;
}

std::int32_t BaseObj_HitEffect::classIndex(std::uint32_t cls) const
{
    return cls >= 1 && cls <= row_.classes ? std::int32_t(cls - 1) : -1;
}

void BaseObj_HitEffect::onStart()
{
    dealt_->setAnime(0);
    dealt_->setVisible(false);
    for (std::uint32_t h = 0; h < kHands; ++h) {
        for (std::uint32_t c = 1; c <= row_.classes; ++c) {
            banner(h, c)->setAnime(0);
            banner(h, c)->setVisible(false);
        }
        ObjNumberMicaHandle& n = *numbers_[h];
        n.setValueImmediate(0);
        n.setDigitCount(7);
        n.setMatrix(kBannerIdentity);
        n.setVisible(false);
        n.setCurrentTrackLoop(false);
        // Zeroed directly and not through clearHandClass(), which would start a leave animation.
        shown_[h] = 0;
    }
}

void BaseObj_HitEffect::showDealtClass(std::uint32_t cls)
{
    // Hand 0's entry also serves the dealt class, so showHandClass(0, ...) does nothing until the
    // entry is back at 0, as hideDealtClass() leaves it.
    shown_[0] = cls;
    if (cls == 0 || cls > row_.classes)
        return;
    dealt_->setAnime(std::int32_t(cls - 1));
    dealt_->setFrame(0.0f);
    dealt_->play();
    dealt_->setVisible(true);
}

void BaseObj_HitEffect::hideDealtClass()
{
    if (shown_[0] == 0)
        return;
    dealt_->stop();
    dealt_->setVisible(false);
    shown_[0] = 0;
}

void BaseObj_HitEffect::placement(std::uint32_t hand, float out[12]) const
{
    for (int i = 0; i < 12; ++i)
        out[i] = kBannerIdentity[i];
    // Hand 1's banner keeps the place its animation gives; the others sit on their hand's anchor.
    if (hand == 0)
        return;
    // Without a core the matrix stays the identity and the banner keeps its own origin.
    if (GameLogicDCP* core = DecaPokerTitle::core()) {
        float x = 0, y = 0;
        core->getHandAnchor(hand, x, y);
        out[3] = x;
        out[7] = y;
    }
}

void BaseObj_HitEffect::showNumber(std::uint32_t hand, std::uint32_t cls)
{
    GameLogicDCP* core = DecaPokerTitle::core();
    // The win is worked out once, from the bet set at this moment: a pay of 25 at bet 4 shows 100,
    // and a later setBetPerHand() does not change it. Without a core it is 0.
    const std::uint32_t pay = core ? core->getPay(row_.schedule, cls, bet_ == deca_ops::kMaxBetPerHand) : 0;
    numbers_[hand]->setValueImmediate(pay * bet_);
    numbers_[hand]->setVisible(true);
}

void BaseObj_HitEffect::showHandClass(std::uint32_t hand, std::uint32_t cls)
{
    // A hand that already has a class ignores the call, so repeating it does not restart the
    // animation; the hand must be cleared first.
    if (hand >= kHands || shown_[hand] != 0)
        return;
    shown_[hand] = cls;
    glb::MicaHandle* b = banner(hand, cls);
    if (b == nullptr)
        return;
    float m[12];
    placement(hand, m);
    b->setMatrix(m);
    controls_[hand].setHandle(b);
    controls_[hand].play(kBannerAppear, 0.0f, false, false);
    // Queued behind the appear animation, which plays once; the controller moves on to this loop
    // from update().
    controls_[hand].playNext(kBannerShown, true, false);
    showNumber(hand, cls);
}

void BaseObj_HitEffect::showHandClassStatic(std::uint32_t hand, std::uint32_t cls)
{
    if (hand >= kHands)
        return;
    // There is no check of shown_ here, unlike showHandClass(), so this can replace a class
    // already recorded.
    for (std::uint32_t c = 1; c <= row_.classes; ++c) {
        banner(hand, c)->setAnime(kBannerAppear);
        banner(hand, c)->stop();
    }
    // From here the banner is driven directly; the controller lets go so that it cannot switch to
    // an animation it still has queued.
    controls_[hand].setHandle(nullptr);
    shown_[hand] = cls;
    glb::MicaHandle* b = banner(hand, cls);
    if (b == nullptr)
        return;
    float m[12];
    placement(hand, m);
    b->setMatrix(m);
    b->setVisible(true);
    // At the end of its appear first, as a banner that appeared stands: the shown bank keeps its size.
    b->setAnime(kBannerAppear);
    b->setLoop(false);
    b->play();
    b->setFrame(b->getFrameCount());
    // Evaluates the last appear frame now, because the bank changes below before the object's own
    // update() could do it.
    b->update();
    b->setAnime(kBannerShown);
    b->setLoop(true);
    b->play();
    showNumber(hand, cls);
}

void BaseObj_HitEffect::clearHandClass(std::uint32_t hand)
{
    if (hand >= kHands)
        return;
    numbers_[hand]->setVisible(false);
    // Needs the old class, so shown_ may be zeroed only after this lookup.
    glb::MicaHandle* b = banner(hand, shown_[hand]);
    if (b == nullptr)
        return;
    b->stop();
    // update() steps visible handles only, so a hidden banner would not move through its leave
    // animation.
    b->setVisible(true);
    controls_[hand].setHandle(b);
    controls_[hand].play(kBannerLeave, 0.0f, false, false);
    // Letting go at once frees the controller and, with shown_ at 0, the hand: a new class can be
    // shown while the old banner is still leaving, since draw() goes through all banners.
    controls_[hand].setHandle(nullptr);
    shown_[hand] = 0;
}

void BaseObj_HitEffect::clearHandClassNow(std::uint32_t hand)
{
    if (hand >= kHands)
        return;
    numbers_[hand]->setVisible(false);
    // Unlike clearHandClass(), no leave animation is played.
    if (glb::MicaHandle* b = banner(hand, shown_[hand])) {
        b->stop();
        b->setVisible(false);
        controls_[hand].setHandle(nullptr);
        shown_[hand] = 0;
    }
}

void BaseObj_HitEffect::setHandVisible(bool on, std::uint32_t hand)
{
    if (hand >= kHands)
        return;
    // Switches all the hand's banners, not just the recorded one; the number comes on only when
    // the hand has a class.
    for (std::uint32_t c = 1; c <= row_.classes; ++c)
        banner(hand, c)->setVisible(on);
    numbers_[hand]->setVisible(on && shown_[hand] != 0);
}

void BaseObj_HitEffect::setAllVisible(bool on)
{
    dealt_->setVisible(on);
    for (std::uint32_t h = 0; h < kHands; ++h)
        setHandVisible(on, h);
}

void BaseObj_HitEffect::update()
{
    // Controllers go first, so a bank they switch to is stepped in the same pass.
    for (auto& c : controls_)
        c.update();
    // Of the 137 banners a hand shows one: a hidden one is not stepped (its animation restarts when shown).
    const auto step = [](glb::MicaHandle& h) {
        if (h.isVisible())
            h.update();
    };
    step(*dealt_);
    for (std::uint32_t h = 0; h < kHands; ++h) {
        for (std::uint32_t c = 1; c <= row_.classes; ++c)
            step(*banner(h, c));
        step(*numbers_[h]);
    }
}

void BaseObj_HitEffect::placeNumber(std::uint32_t hand)
{
    glb::MicaHandle* b = banner(hand, shown_[hand]);
    if (b == nullptr)
        return;
    float place[12], locator[12];
    placement(hand, place);
    // Set again on each draw, so a shown banner follows its anchor. One that is leaving has shown_
    // at 0 and keeps its last matrix.
    b->setMatrix(place);
    const std::int32_t cast = numberCast(row_, shown_[hand]);
    b->getCastMatrix(locator, 0, cast);
    // The hand's place is applied to the locator's matrix within the banner. The result overwrites
    // the second operand, so the routine must allow that.
    agate::multiplyAffineMatrix(place, locator, locator);
    numbers_[hand]->setMatrix(locator);
    ore::Color32 colour;
    b->getCastColor(colour, 0, cast);
    // Taking the locator's colour makes the number change colour and fade along with its banner.
    numbers_[hand]->setColor(colour);
}

void BaseObj_HitEffect::draw(glb::SceneHandle* scene)
{
    dealt_->draw(scene);
    for (std::uint32_t c = 1; c <= row_.classes; ++c)
        banner(0, c)->draw(scene);
    for (std::uint32_t h = 1; h < kHands; ++h)
        for (std::uint32_t c = 1; c <= row_.classes; ++c)
            banner(h, c)->draw(scene);
    // Numbers come in a pass of their own after the banners, and are placed here because the casts
    // they read were stepped in update().
    for (std::uint32_t h = 0; h < kHands; ++h)
        if (shown_[h] != 0) {
            placeNumber(h);
            numbers_[h]->draw(scene);
        }
}

ObjectDCP_HitEffect::ObjectDCP_HitEffect() : DecaHitEffectObject(std::make_unique<BaseObj_HitEffect>()) {}
ObjectDCP_HitEffectBP::ObjectDCP_HitEffectBP() : DecaHitEffectObject(std::make_unique<BaseObj_HitEffectBP>()) {}
// Uses the same body class as the table's object but a separate instance, so a class shown on one
// has to be shown on the other as well.
ObjectDCP_HighLayerHitEffect::ObjectDCP_HighLayerHitEffect()
    : DecaHitEffectObject(std::make_unique<BaseObj_HitEffect>())
{
}
ObjectDCP_HighLayerHitEffectBP::ObjectDCP_HighLayerHitEffectBP()
    : DecaHitEffectObject(std::make_unique<BaseObj_HitEffectBP>())
{
}

} // namespace app
