// The card table: the deal of hand 1, holds, the card-by-card draw of every hand, win frames, the card action and the double-up marks.
#include "decapoker/ObjectDCP_Card.h"

#include <cstdio>
#include <iterator>

#include "GameLib/MicaHandle.h"
#include "decapoker/DecaArt.h"
#include "decapoker/DecaCardView.h"
#include "decapoker/DecaHandSet.h"
#include "decapoker/DecaModeIds_c.h"
#include "decapoker/DecaPokerTitle.h"
#include "decapoker/GameLogicDCP.h"
#include "framework/screen/MultiFrameMicaHandle.h"
#include "media/GameSound.h"

namespace app {

using namespace deca_card;

namespace {
// Frames at 30 a second, indexed by the deal speed 0..2.
constexpr float kFramesPerCard[3] = {4.0f, 4.0f, 4.0f};
constexpr std::uint32_t kDealWait[3] = {3, 1, 0};
// A hint card held back by the deal turns this long after its slot.
constexpr float kLastCardDelay = 40.0f;
// Back rows first, so the nearer rows overlap them.
constexpr std::uint32_t kSmallDrawOrder[] = {7, 8, 9, 4, 5, 6, 1, 2, 3};
constexpr float kRaise = -10.0f; // along the card's own y axis (up the screen)

template <class Handle> void makeAll(std::unique_ptr<Handle>* hs, std::uint32_t n, const char* scene)
{
    for (std::uint32_t i = 0; i < n; ++i) {
        hs[i] = std::make_unique<Handle>();
        loadDecaMica(*hs[i], "po_card", scene);
    }
}
template <class Handle> bool allReady(std::unique_ptr<Handle>* hs, std::uint32_t n)
{
    for (std::uint32_t i = 0; i < n; ++i)
        if (!hs[i] || !hs[i]->isReady())
            return false;
    return true;
}
template <class Handle> void resetAll(std::unique_ptr<Handle>* hs, std::uint32_t n)
{
    for (std::uint32_t i = 0; i < n; ++i)
        hs[i].reset();
}
} // namespace

ObjectDCP_Card::ObjectDCP_Card() = default;
ObjectDCP_Card::~ObjectDCP_Card() = default;

bool ObjectDCP_Card::load()
{
    makeAll(small_, std::size(small_), "small_card");
    makeAll(large_, kCards, "card");
    makeAll(dealEffects_, kCards, "delt_effect");
    makeAll(holdMarks_, kCards, "hold");
    makeAll(dupMarks_, kCards, "hold");
    for (std::uint32_t h = 0; h < kHands; ++h) {
        char name[16];
        std::snprintf(name, sizeof name, "card_Pos_%02u", h);
        frames_[h] = std::make_unique<glb::MicaHandle>();
        loadDecaMica(*frames_[h], "po_card", name);
    }
    dupPlaces_ = std::make_unique<glb::MicaHandle>();
    loadDecaMica(*dupPlaces_, "po_card", "Pos_double_up");
    actionEffect_ = std::make_unique<glb::MicaHandle>();
    loadDecaMica(*actionEffect_, "po_card", "lady_luck_effect");
    dealState_ = kDealIdle;
    return true;
}

bool ObjectDCP_Card::isReady()
{
    return allReady(small_, std::size(small_)) && allReady(large_, kCards) && allReady(dealEffects_, kCards) &&
           allReady(holdMarks_, kCards) && allReady(dupMarks_, kCards) && allReady(frames_, kHands) &&
           allReady(&dupPlaces_, 1) && allReady(&actionEffect_, 1);
}

bool ObjectDCP_Card::release()
{
    resetAll(small_, std::size(small_));
    resetAll(large_, kCards);
    resetAll(dealEffects_, kCards);
    resetAll(holdMarks_, kCards);
    resetAll(dupMarks_, kCards);
    resetAll(frames_, kHands);
    dupPlaces_.reset();
    actionEffect_.reset();
    return true;
}

glb::MicaHandle& ObjectDCP_Card::card(std::uint32_t hand, std::uint32_t p)
{
    return hand == 0 ? *large_[p] : *small_[(hand - 1) * kCards + p];
}

void ObjectDCP_Card::onStart()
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
        m->setVisible(true); // the look is applied only to a shown handle
        setMarkLook(*m, kLookHold);
        m->setCurrentTrackFrame(0.0f);
        m->selectTrack(kMarkAppear);
        m->setTrackLoop(kMarkAppear, true);
        m->setVisible(false);
    }
    for (auto& m : dupMarks_)
        m->setVisible(false);
    for (auto& c : small_) {
        c->stop();
        c->setCastPattern(0, 1, kSmallBlank);
        c->setAnime(kSmallDown);
        c->setVisible(false);
    }
    actionEffect_->stop();
    actionEffect_->setAnime(0);
    actionEffect_->setVisible(false);
    // The win banners sit on the hands' anchors, cast 1 of each frame.
    if (GameLogicDCP* core = DecaPokerTitle::core())
        for (std::uint32_t h = 0; h < kHands; ++h) {
            float m[12];
            frames_[h]->getCastMatrix(m, 0, kAnchorCast);
            core->setHandAnchor(h, m[3], m[7]);
        }
    resetTable();
}

std::uint32_t ObjectDCP_Card::getDealWait() const { return kDealWait[dealSpeed_]; }

void ObjectDCP_Card::resetTable()
{
    const std::int32_t back = backPattern(DecaPokerTitle::core());
    for (std::uint32_t p = 0; p < kCards; ++p) {
        large_[p]->setVisible(true);
        large_[p]->setCastPattern(0, kBackCast, back);
        showCardStill(*large_[p], kLargeDown, false);
        holdMarks_[p]->setVisible(false);
        faceUp_[p] = 0;
    }
    for (auto& c : small_) {
        c->setVisible(true);
        c->setCastPattern(0, kBackCast, back);
        showCardStill(*c, kSmallDown, false);
    }
}

void ObjectDCP_Card::resetSmallHands()
{
    dealFrame_ = dealCursor_ = 0;
    const std::int32_t back = backPattern(DecaPokerTitle::core());
    for (std::uint32_t p = 0; p < kCards; ++p)
        faceUp_[p] = 0;
    for (auto& c : small_) {
        c->setVisible(true);
        c->setCastPattern(0, 1, back);
        showCardStill(*c, kSmallDown, false);
    }
}

void ObjectDCP_Card::startDeal()
{
    dealState_ = kDealing;
    resetSmallHands();
    for (std::uint32_t p = 0; p < kCards; ++p) {
        dealOrder_[p] = p;
        heldShown_[p] = 0;
        faceUp_[p] = 0;
    }
    framesPerCard_ = kFramesPerCard[dealSpeed_];
    dealtCount_ = 0;
}

void ObjectDCP_Card::startDealWithLastCard(std::uint32_t p)
{
    startDeal();
    dealState_ = kDealingLastCard;
    std::uint32_t n = 0;
    for (std::uint32_t q = 0; q < kCards; ++q)
        if (q != p)
            dealOrder_[n++] = q;
    dealOrder_[n] = p < kCards ? p : kCards - 1;
}

bool ObjectDCP_Card::isHandDealt(std::uint32_t hand) const
{
    if (dealState_ == kDealing || dealState_ == kDealingLastCard)
        return false;
    return hand < kHands && draws_[hand].state != CardDealSequencer::kRunning;
}

void ObjectDCP_Card::stopDeal()
{
    dealState_ = kDealIdle;
    dealFrame_ = 0;
    dealCursor_ = 0;
}

void ObjectDCP_Card::updateDeal()
{
    float due = framesPerCard_ * float(dealtCount_);
    if (dealState_ == kDealingLastCard && dealCursor_ == 4)
        due += kLastCardDelay;
    bool pending = false;
    if (dealCursor_ == 0 || float(dealFrame_) >= due) {
        const DecaHandView v = readHandView(DecaPokerTitle::core(), 0, false);
        bool dealt = false;
        // Held positions are passed over without costing a card's time.
        for (std::uint32_t slot = dealCursor_; slot < kCards; ++slot) {
            const std::uint32_t p = dealOrder_[slot];
            if (v.held[p] != 0)
                continue;
            if (dealt) {
                pending = true;
                break;
            }
            dealt = true;
            ++dealtCount_;
            dealCursor_ = slot + 1;
            dealCard(0, p);
            if (dealState_ == kDealingLastCard && dealCursor_ == 4)
                playSound(std::int32_t(deca_ids::kDealtWait));
        }
        if (!dealt)
            dealCursor_ = kCards;
    } else {
        pending = dealCursor_ != kCards;
    }
    ++dealFrame_;
    if ((dealCursor_ == kCards || !pending) && dealFrame_ >= getDealWait() * 5)
        dealState_ = kDealIdle;
}

void ObjectDCP_Card::dealCard(std::uint32_t hand, std::uint32_t p)
{
    if (hand >= kHands || p >= kCards)
        return;
    const DecaHandView v = readHandView(DecaPokerTitle::core(), hand, doubleUpView_ != 0);
    glb::MicaHandle& c = card(hand, p);
    c.setVisible(true);
    c.setCastPattern(0, kFaceCast, v.cards[p]);
    playBankOnce(c, hand == 0 ? kLargeTurn : kSmallTurn);
    if (hand == 0)
        faceUp_[p] = 1;
    const bool dealing = dealState_ == kDealing || dealState_ == kDealingLastCard;
    playSound(std::int32_t(dealing || doubleUpView_ != 0 ? deca_ids::kCardOpen : deca_ids::kCardExchange));
}

void ObjectDCP_Card::holdCard(std::uint32_t p)
{
    if (p >= kCards)
        return;
    playBankOnce(*large_[p], kLargeHold);
    MultiFrameMicaHandle& m = *holdMarks_[p];
    m.setVisible(true);
    setMarkLook(m, kLookHold);
    playMark(m, kMarkAppear, false);
    // Every hand draws from hand 1's holds: the held card shows in all of them at once.
    const DecaHandView v = readHandView(DecaPokerTitle::core(), 0, false);
    for (std::uint32_t h = 1; h < kHands; ++h)
        showCardFaceUp(card(h, p), kSmallUp, v.cards[p]);
    heldShown_[p] = 1;
}

void ObjectDCP_Card::releaseCard(std::uint32_t p)
{
    if (p >= kCards)
        return;
    playBankOnce(*large_[p], kLargeRelease);
    MultiFrameMicaHandle& m = *holdMarks_[p];
    setMarkLook(m, kLookHold);
    playMark(m, kMarkLeave, false);
    const std::int32_t back = backPattern(DecaPokerTitle::core());
    for (std::uint32_t h = 1; h < kHands; ++h) {
        glb::MicaHandle& c = card(h, p);
        c.setVisible(true);
        c.setCastPattern(0, kBackCast, back);
        showCardStill(c, kSmallDown, false);
    }
    heldShown_[p] = 0;
}

void ObjectDCP_Card::turnUnheldDown()
{
    const DecaHandView v = readHandView(DecaPokerTitle::core(), 0, doubleUpView_ != 0);
    const std::int32_t back = backPattern(DecaPokerTitle::core());
    for (std::uint32_t p = 0; p < kCards; ++p)
        if (v.held[p] == 0) {
            large_[p]->setVisible(true);
            large_[p]->setCastPattern(0, kBackCast, back);
            showCardStill(*large_[p], kLargeDown, false);
            faceUp_[p] = 0;
        }
}

void ObjectDCP_Card::setHoldMark(std::uint32_t p, bool on)
{
    if (p >= kCards)
        return;
    MultiFrameMicaHandle& m = *holdMarks_[p];
    m.setVisible(true);
    setMarkLook(m, kLookHold);
    if (on) {
        settleMark(m);
        playMark(m, kMarkHeld, true);
    }
    m.setVisible(on);
}

void ObjectDCP_Card::showHoldMarks()
{
    for (std::uint32_t p = 0; p < kCards; ++p) {
        setMarkLook(*holdMarks_[p], kLookHold);
        if (heldShown_[p] != 0)
            playMark(*holdMarks_[p], kMarkHeldAtDraw, false);
    }
}

void ObjectDCP_Card::showDealEffects(const std::uint32_t flags[kCards])
{
    for (std::uint32_t p = 0; p < kCards; ++p) {
        glb::MicaHandle& e = *dealEffects_[p];
        if (flags[p] == 1) {
            e.setVisible(true);
            e.setFrame(0.0f);
            e.play();
        } else {
            e.setVisible(false);
        }
    }
}

void ObjectDCP_Card::hideDealEffects()
{
    for (auto& e : dealEffects_) {
        e->stop();
        e->setVisible(false);
    }
}

void ObjectDCP_Card::startHandDraw(std::uint32_t hand)
{
    if (hand >= kHands)
        return;
    const DecaHandView v = readHandView(DecaPokerTitle::core(), hand, doubleUpView_ != 0);
    draws_[hand].start(v.held, getDealWait());
}

void ObjectDCP_Card::revealHandNow(std::uint32_t hand)
{
    if (hand >= kHands)
        return;
    const DecaHandView v = readHandView(DecaPokerTitle::core(), hand, doubleUpView_ != 0);
    for (std::uint32_t p = 0; p < kCards; ++p) {
        if (v.held[p] != 0)
            continue;
        showCardFaceUp(card(hand, p), hand == 0 ? kLargeUp : kSmallUp, v.cards[p]);
        if (hand == 0)
            faceUp_[p] = 1;
    }
    draws_[hand].clear();
}

void ObjectDCP_Card::showAllHands(bool revealAll)
{
    GameLogicDCP* core = DecaPokerTitle::core();
    const std::int32_t back = backPattern(core);
    for (std::uint32_t h = 0; h < kHands; ++h) {
        const DecaHandView v = readHandView(core, h, false);
        for (std::uint32_t p = 0; p < kCards; ++p) {
            glb::MicaHandle& c = card(h, p);
            if (h == 0) {
                showCardFaceUp(c, kLargeUp, v.cards[p]);
                faceUp_[p] = 1;
            } else if (revealAll || v.held[p] != 0) {
                showCardFaceUp(c, kSmallUp, v.cards[p]);
            } else {
                c.setVisible(true);
                c.setCastPattern(0, kBackCast, back);
                showCardStill(c, kSmallDown, false);
            }
        }
    }
    const DecaHandView first = readHandView(core, 0, false);
    for (std::uint32_t p = 0; p < kCards; ++p) {
        setHoldMark(p, first.held[p] != 0);
        heldShown_[p] = first.held[p];
    }
    raiseHeld_ = 0;
}

void ObjectDCP_Card::playFrame(std::uint32_t hand, std::int32_t bank)
{
    if (hand >= kHands)
        return;
    frames_[hand]->setVisible(true);
    playBankOnce(*frames_[hand], bank);
}

void ObjectDCP_Card::showHandResult(std::uint32_t hand, std::uint32_t tier)
{
    const bool main = hand == 0;
    playFrame(hand, tier >= 3 ? (main ? kMainWin : kSmallWin) : tier == 2 ? (main ? kMainWin2 : kSmallWin2) : kFrameNeutral);
}

void ObjectDCP_Card::restoreHandResult(std::uint32_t hand, std::uint32_t tier)
{
    playFrame(hand, tier >= 3 ? (hand == 0 ? kMainWinStatic : kSmallWinStatic) : kFrameNeutral);
}

void ObjectDCP_Card::clearHandResult(std::uint32_t hand, std::uint32_t tier)
{
    playFrame(hand, tier >= 3 ? (hand == 0 ? kMainWinEnd : kSmallWinEnd) : kFrameNeutral);
}

void ObjectDCP_Card::playCardActionEffect(std::uint32_t variant)
{
    playFrame(0, variant == 0 ? kFrameAction : variant <= 2 ? kFrameActionLady : kFrameNeutral);
    if (variant == 1 || variant == 2) {
        actionEffect_->setVisible(true);
        playBankOnce(*actionEffect_, 0);
    }
}

// ---- The double-up ------------------------------------------------------------------------------

void ObjectDCP_Card::enterDoubleUpView()
{
    resetTable();
    playFrame(0, kFrameNeutral);
    doubleUpView_ = 1;
}

void ObjectDCP_Card::showDealerCard()
{
    // Nothing turns: the sequencer only holds the hand as not dealt for its first step.
    CardDealSequencer& s = draws_[0];
    const std::uint8_t all[kCards] = {1, 1, 1, 1, 1};
    s.start(all, 0);
    s.interval = 2.0f;
    MultiFrameMicaHandle& dealer = *dupMarks_[0];
    dealer.setVisible(true);
    setMarkLook(dealer, kLookDealer);
    playMark(dealer, kMarkAppear, false);
    for (std::uint32_t p = 1; p < kCards; ++p)
        dupMarks_[p]->setVisible(false);
}

void ObjectDCP_Card::showDoubleUpChoices()
{
    for (std::uint32_t p = 1; p < kCards; ++p) {
        MultiFrameMicaHandle& m = *dupMarks_[p];
        m.setVisible(true);
        setMarkLook(m, kLookChoice);
        playMark(m, kMarkAppear, false);
    }
}

void ObjectDCP_Card::showDoubleUpDeal(bool all)
{
    const DecaHandView v = readHandView(DecaPokerTitle::core(), 0, doubleUpView_ != 0);
    for (std::uint32_t p = 0; p < (all ? kCards : 1); ++p) {
        showCardFaceUp(*large_[p], kLargeUp, v.cards[p]);
        faceUp_[p] = 1;
    }
    MultiFrameMicaHandle& dealer = *dupMarks_[0];
    dealer.setVisible(true);
    setMarkLook(dealer, kLookDealer);
    settleMark(dealer);
    playMark(dealer, kMarkLoop, true);
    for (std::uint32_t p = 1; p < kCards; ++p) {
        MultiFrameMicaHandle& m = *dupMarks_[p];
        m.setVisible(v.held[p] != 0);
        if (v.held[p] != 0) {
            setMarkLook(m, kLookChosen);
            settleMark(m);
            playMark(m, kMarkLoop, true);
        }
    }
}

void ObjectDCP_Card::revealChosenCard(std::uint32_t c)
{
    if (c >= kCards)
        return;
    CardDealSequencer& s = draws_[0];
    s.clear();
    for (std::uint32_t p = 0; p < kCards; ++p)
        s.skip[p] = p == c ? 0 : 1;
    s.total = 1;
    s.interval = 0.0f;
    s.state = CardDealSequencer::kRunning;
    for (std::uint32_t p = 0; p < kCards; ++p) {
        MultiFrameMicaHandle& m = *dupMarks_[p];
        m.setVisible(true);
        if (p == c) {
            setMarkLook(m, kLookChosen);
            playMark(m, kMarkAppear, false);
        } else if (p != 0) {
            setMarkLook(m, kLookChoice);
            playMark(m, kMarkLeave, false);
        }
    }
}

void ObjectDCP_Card::revealOtherCards(std::uint32_t c)
{
    CardDealSequencer& s = draws_[0];
    s.clear();
    for (std::uint32_t p = 0; p < kCards; ++p)
        s.skip[p] = p == 0 || p == c ? 1 : 0;
    s.total = 3;
    s.interval = 2.0f;
    s.state = CardDealSequencer::kRunning;
}

void ObjectDCP_Card::leaveDoubleUpView()
{
    doubleUpView_ = 0;
    for (auto& m : dupMarks_)
        m->setVisible(false);
    showAllHands(true);
    GameLogicDCP* core = DecaPokerTitle::core();
    for (std::uint32_t h = 0; h < kHands && core != nullptr; ++h) {
        DecaHandSet& set = core->currentSet();
        const bool high = set.winTier(set.handClass(h)) >= 3;
        playFrame(h, high ? (h == 0 ? kMainWinStatic : kSmallWinStatic) : kFrameNeutral);
    }
}

// ---- Frames -------------------------------------------------------------------------------------

void ObjectDCP_Card::update()
{
    if (drawEnabled_ == 0)
        return;
    if (dealState_ == kDealing || dealState_ == kDealingLastCard)
        updateDeal();
    for (std::uint32_t h = 0; h < kHands; ++h) {
        CardDealSequencer& s = draws_[h];
        if (s.state == CardDealSequencer::kIdle)
            continue;
        s.step();
        for (std::uint32_t p = 0; p < kCards; ++p)
            if (s.reveal[p] != 0) {
                s.reveal[p] = 0;
                dealCard(h, p);
            }
    }
    for (auto& c : large_)
        c->update();
    for (auto& e : dealEffects_)
        e->update();
    for (auto& m : holdMarks_) {
        m->applyCurrentTrack();
        m->update();
    }
    for (auto& m : dupMarks_) {
        m->applyCurrentTrack();
        m->update();
    }
    for (auto& c : small_)
        c->update();
    for (auto& f : frames_)
        f->update();
    dupPlaces_->update();
    actionEffect_->update();
}

void ObjectDCP_Card::drawPlaced(glb::MicaHandle& h, const glb::MicaHandle& places, std::int32_t cast, float raise,
                                glb::SceneHandle* scene)
{
    if (!h.isVisible())
        return; // nothing to place: most marks and effects are hidden most of the time
    float m[12];
    places.getCastMatrix(m, 0, cast);
    if (raise != 0.0f)
        for (int row = 0; row < 3; ++row)
            m[row * 4 + 3] += raise * m[row * 4 + 1];
    h.resetMatrix();
    h.setMatrix(m);
    h.draw(scene);
}

void ObjectDCP_Card::draw(glb::SceneHandle* scene)
{
    if (drawEnabled_ == 0)
        return;
    // The frames carry the win and card action effects under the cards.
    for (std::uint32_t h = 0; h < kHands; ++h)
        if (doubleUpView_ == 0 || h == 0)
            frames_[h]->draw(scene);
    if (doubleUpView_ == 0)
        for (const std::uint32_t h : kSmallDrawOrder)
            for (std::uint32_t p = 0; p < kCards; ++p)
                drawPlaced(*small_[(h - 1) * kCards + p], *frames_[h], kFirstPlace + std::int32_t(p),
                           raiseHeld_ != 0 && heldShown_[p] != 0 ? kRaise : 0.0f, scene);
    for (std::uint32_t p = 0; p < kCards; ++p) {
        const std::int32_t place = kFirstPlace + std::int32_t(p);
        drawPlaced(*large_[p], *frames_[0], place, 0.0f, scene);
        drawPlaced(*dealEffects_[p], *frames_[0], place, 0.0f, scene);
        drawPlaced(*holdMarks_[p], *frames_[0], place, 0.0f, scene);
        drawPlaced(*dupMarks_[p], *dupPlaces_, std::int32_t(p) + 1, 0.0f, scene);
    }
    actionEffect_->draw(scene);
}

} // namespace app
