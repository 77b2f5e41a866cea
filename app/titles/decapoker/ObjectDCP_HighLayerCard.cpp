// The high layer's cards: a lifted hand shown face up in its win frame over the banners, hand 1 in the card action.
#include "decapoker/ObjectDCP_HighLayerCard.h"

#include <cstdio>
#include <iterator>

#include "GameLib/MicaHandle.h"
#include "decapoker/DecaArt.h"
#include "decapoker/DecaCardView.h"
#include "decapoker/DecaPokerTitle.h"
#include "framework/screen/MultiFrameMicaHandle.h"

namespace app {

using namespace deca_card;

namespace {
void placeHighAt(glb::MicaHandle& h, const glb::MicaHandle& places, std::int32_t cast, glb::SceneHandle* scene)
{
    if (!h.isVisible())
        return; // nothing to place: most marks and effects are hidden most of the time
    float m[12];
    places.getCastMatrix(m, 0, cast);
    h.resetMatrix();
    h.setMatrix(m);
    h.draw(scene);
}
} // namespace

ObjectDCP_HighLayerCard::ObjectDCP_HighLayerCard() = default;
ObjectDCP_HighLayerCard::~ObjectDCP_HighLayerCard() = default;

bool ObjectDCP_HighLayerCard::load()
{
    const auto make = [](auto& h, const char* scene) {
        h = std::make_unique<typename std::remove_reference_t<decltype(h)>::element_type>();
        loadDecaMica(*h, "po_card", scene);
    };
    for (auto& c : small_)
        make(c, "small_card");
    for (auto& c : large_)
        make(c, "card");
    for (auto& e : dealEffects_)
        make(e, "delt_effect");
    for (auto& m : holdMarks_)
        make(m, "hold");
    for (std::uint32_t h = 0; h < kHands; ++h) {
        char name[16];
        std::snprintf(name, sizeof name, "card_Pos_%02u", h);
        make(frames_[h], name);
    }
    make(actionEffect_, "lady_luck_effect");
    return true;
}

bool ObjectDCP_HighLayerCard::isReady()
{
    const auto ready = [](auto& hs) {
        for (auto& h : hs)
            if (!h || !h->isReady())
                return false;
        return true;
    };
    return ready(small_) && ready(large_) && ready(dealEffects_) && ready(holdMarks_) && ready(frames_) &&
           actionEffect_ && actionEffect_->isReady();
}

bool ObjectDCP_HighLayerCard::release()
{
    for (auto& c : small_)
        c.reset();
    for (auto& c : large_)
        c.reset();
    for (auto& e : dealEffects_)
        e.reset();
    for (auto& m : holdMarks_)
        m.reset();
    for (auto& f : frames_)
        f.reset();
    actionEffect_.reset();
    return true;
}

glb::MicaHandle& ObjectDCP_HighLayerCard::card(std::uint32_t hand, std::uint32_t p)
{
    return hand == 0 ? *large_[p] : *small_[(hand - 1) * kCards + p];
}

void ObjectDCP_HighLayerCard::onStart()
{
    for (auto& c : large_) {
        c->stop();
        c->setCastPattern(0, 3, 0);
        c->setAnime(kLargeStart);
        c->setVisible(false);
    }
    for (auto& e : dealEffects_) {
        e->stop();
        e->setAnime(0);
        e->setLoop(true);
        e->setVisible(false);
    }
    for (auto& m : holdMarks_) {
        m->setVisible(true);
        setMarkLook(*m, kLookHold);
        m->selectTrack(kMarkAppear);
        m->setTrackLoop(kMarkAppear, true);
        m->setVisible(false);
    }
    for (auto& c : small_) {
        c->stop();
        c->setCastPattern(0, 1, kSmallBlank);
        c->setAnime(kSmallDown);
        c->setVisible(false);
    }
    for (auto& f : frames_)
        f->setVisible(false);
    actionEffect_->stop();
    actionEffect_->setAnime(0);
    actionEffect_->setVisible(false);
}

bool ObjectDCP_HighLayerCard::isHandLifted(std::uint32_t hand) const
{
    return hand < kHands && frames_[hand] && frames_[hand]->isVisible();
}

void ObjectDCP_HighLayerCard::showMainHand()
{
    const DecaHandView v = readHandView(DecaPokerTitle::core(), 0, false);
    for (std::uint32_t p = 0; p < kCards; ++p) {
        showCardFaceUp(*large_[p], kLargeUp, v.cards[p]);
        if (v.held[p] != 0) {
            MultiFrameMicaHandle& m = *holdMarks_[p];
            m.setVisible(true);
            setMarkLook(m, kLookHold);
            playMark(m, kMarkHeld, true);
        }
    }
}

void ObjectDCP_HighLayerCard::showWinningHand(std::uint32_t hand, std::uint32_t tier)
{
    if (hand >= kHands)
        return;
    if (hand == 0) {
        showMainHand();
    } else {
        const DecaHandView v = readHandView(DecaPokerTitle::core(), hand, false);
        for (std::uint32_t p = 0; p < kCards; ++p)
            showCardFaceUp(card(hand, p), kSmallUp, v.cards[p]);
    }
    frames_[hand]->setVisible(true);
    if (tier >= 2)
        playBankOnce(*frames_[hand], tier >= 3 ? (hand == 0 ? kMainWin : kSmallWin) : (hand == 0 ? kMainWin2 : kSmallWin2));
}

void ObjectDCP_HighLayerCard::hideHand(std::uint32_t hand, std::uint32_t)
{
    if (hand >= kHands)
        return;
    if (hand == 0) {
        for (std::uint32_t p = 0; p < kCards; ++p) {
            large_[p]->setVisible(false);
            holdMarks_[p]->setVisible(false);
        }
    } else {
        for (std::uint32_t p = 0; p < kCards; ++p)
            card(hand, p).setVisible(false);
    }
    frames_[hand]->stop();
    frames_[hand]->setVisible(false);
}

void ObjectDCP_HighLayerCard::showCardActionHand(std::uint32_t variant)
{
    showMainHand();
    playBankOnce(*frames_[0], variant == 0 ? kFrameAction : variant <= 2 ? kFrameActionLady : kFrameNeutral);
    if (variant == 1 || variant == 2)
        playBankOnce(*actionEffect_, 0);
}

void ObjectDCP_HighLayerCard::hideMainHand()
{
    hideHand(0, 0);
    actionEffect_->setVisible(false);
}

void ObjectDCP_HighLayerCard::update()
{
    // Most frames nothing is lifted: only shown handles are stepped, and every lift starts its own
    // animations again.
    const auto step = [](glb::MicaHandle& h) {
        if (h.isVisible())
            h.update();
    };
    for (auto& c : large_)
        step(*c);
    for (auto& e : dealEffects_)
        step(*e);
    for (auto& m : holdMarks_)
        if (m->isVisible()) {
            m->applyCurrentTrack();
            m->update();
        }
    for (std::uint32_t h = 1; h < kHands; ++h)
        if (frames_[h]->isVisible())
            for (std::uint32_t p = 0; p < kCards; ++p)
                step(card(h, p));
    for (auto& f : frames_)
        step(*f);
    step(*actionEffect_);
}

void ObjectDCP_HighLayerCard::draw(glb::SceneHandle* scene)
{
    for (std::uint32_t h = 0; h < kHands; ++h) {
        if (!frames_[h]->isVisible())
            continue;
        frames_[h]->draw(scene);
        if (h != 0)
            for (std::uint32_t p = 0; p < kCards; ++p)
                placeHighAt(*small_[(h - 1) * kCards + p], *frames_[h], kFirstPlace + std::int32_t(p), scene);
    }
    if (frames_[0]->isVisible())
        for (std::uint32_t p = 0; p < kCards; ++p) {
            const std::int32_t place = kFirstPlace + std::int32_t(p);
            placeHighAt(*large_[p], *frames_[0], place, scene);
            placeHighAt(*dealEffects_[p], *frames_[0], place, scene);
            placeHighAt(*holdMarks_[p], *frames_[0], place, scene);
        }
    actionEffect_->draw(scene);
}

} // namespace app
