// The card table at rest: faces by card code (the deuces of DEUCES WILD on their wild faces), backs by schedule.
#include "decapoker/ObjectDCP_Card.h"

#include <cstdio>

#include "GameLib/MicaHandle.h"
#include "decapoker/DecaArt.h"
#include "decapoker/DecaHandSet.h"
#include "decapoker/DecaPokerTitle.h"
#include "decapoker/DoubleUpHand.h"
#include "decapoker/GameLogicDCP.h"

namespace app {

namespace {
// Banks of the two card kinds (see po_card.mset) and the casts of a card.
constexpr std::int32_t kLargeDown = 1, kLargeUp = 3, kLargeHold = 4, kLargeRelease = 5;
constexpr std::int32_t kSmallDown = 0, kSmallUp = 2;
constexpr std::int32_t kBackCast = 2, kFaceCast = 4, kFirstPlace = 2;

std::int32_t facePattern(std::uint32_t schedule, std::uint8_t code)
{
    // The deuces are wild in DEUCES WILD: their own faces, 54..57.
    if (schedule == kDeucesWild && code % 13 == 1 && code < 52)
        return 54 + code / 13;
    return code;
}
} // namespace

ObjectDCP_Card::ObjectDCP_Card() = default;
ObjectDCP_Card::~ObjectDCP_Card() = default;

bool ObjectDCP_Card::load()
{
    for (auto& c : large_) {
        c = std::make_unique<glb::MicaHandle>();
        loadDecaMica(*c, "po_card", "card");
    }
    for (auto& c : small_) {
        c = std::make_unique<glb::MicaHandle>();
        loadDecaMica(*c, "po_card", "small_card");
    }
    for (std::uint32_t h = 0; h < kHands; ++h) {
        char name[16];
        std::snprintf(name, sizeof name, "card_Pos_%02u", h);
        frames_[h] = std::make_unique<glb::MicaHandle>();
        loadDecaMica(*frames_[h], "po_card", name);
    }
    return true;
}

bool ObjectDCP_Card::isReady()
{
    if (!frames_[0])
        return false;
    for (auto& c : large_)
        if (!c->isReady())
            return false;
    for (auto& c : small_)
        if (!c->isReady())
            return false;
    for (auto& f : frames_)
        if (!f->isReady())
            return false;
    return true;
}

glb::MicaHandle& ObjectDCP_Card::card(std::uint32_t hand, std::uint32_t position)
{
    return hand == 0 ? *large_[position] : *small_[(hand - 1) * kCards + position];
}

void ObjectDCP_Card::onStart()
{
    for (std::uint32_t h = 0; h < kHands; ++h) {
        frames_[h]->setAnime(0);
        frames_[h]->setVisible(true);
        frames_[h]->update();
        for (std::uint32_t p = 0; p < kCards; ++p) {
            float m[12];
            frames_[h]->getCastMatrix(m, 0, kFirstPlace + std::int32_t(p));
            glb::MicaHandle& c = card(h, p);
            c.setMatrix(m);
            c.setCastPattern(0, h == 0 ? 3 : 1, h == 0 ? 0 : 53);
            c.setVisible(true);
        }
    }
    // The banners of the win classes sit on the hands' anchors, cast 1 of each frame.
    if (GameLogicDCP* core = DecaPokerTitle::core())
        for (std::uint32_t h = 0; h < kHands; ++h) {
            float m[12];
            frames_[h]->getCastMatrix(m, 0, 1);
            core->setHandAnchor(h, m[3], m[7]);
        }
    showHands(false);
}

void ObjectDCP_Card::showCard(std::uint32_t hand, std::uint32_t position, bool faceUp)
{
    GameLogicDCP* core = DecaPokerTitle::core();
    glb::MicaHandle& c = card(hand, position);
    const std::uint32_t schedule = core != nullptr ? core->schedule() : 0;
    std::uint8_t codes[kCards] = {};
    if (core != nullptr)
        core->currentSet().getHandCards(hand, codes);
    c.setCastPattern(0, kBackCast, schedule == kDeucesWild ? 1 : 0);
    c.setCastPattern(0, kFaceCast, facePattern(schedule, codes[position]));
    const std::int32_t bank = hand == 0 ? (faceUp ? kLargeUp : kLargeDown) : (faceUp ? kSmallUp : kSmallDown);
    // The face-up and face-down banks hold one picture throughout.
    c.setAnime(bank);
    c.setLoop(true);
    c.setFrame(0.0f);
    c.play();
}

void ObjectDCP_Card::showHands(bool revealed)
{
    doubleUpView_ = false;
    for (std::uint32_t h = 0; h < kHands; ++h)
        for (std::uint32_t p = 0; p < kCards; ++p)
            showCard(h, p, h == 0 || revealed);
}

void ObjectDCP_Card::revealHand(std::uint32_t hand)
{
    if (hand < kHands)
        for (std::uint32_t p = 0; p < kCards; ++p)
            showCard(hand, p, true);
}

void ObjectDCP_Card::setHeld(std::uint32_t position, bool held)
{
    if (position >= kCards)
        return;
    glb::MicaHandle& c = *large_[position];
    c.setAnime(held ? kLargeHold : kLargeRelease);
    c.setLoop(false);
    c.setFrame(0.0f);
    c.play();
}

void ObjectDCP_Card::showDoubleUp(bool revealed)
{
    GameLogicDCP* core = DecaPokerTitle::core();
    std::uint8_t codes[kCards] = {};
    if (core == nullptr || !core->doubleUp().getCards(codes))
        return;
    doubleUpView_ = true;
    const std::uint32_t chosen = core->doubleUp().chosen();
    for (std::uint32_t p = 0; p < kCards; ++p) {
        glb::MicaHandle& c = *large_[p];
        // The double-up is dealt from the 4 OF A KIND SPECIAL deck: no card is wild.
        c.setCastPattern(0, kBackCast, 0);
        c.setCastPattern(0, kFaceCast, codes[p]);
        const bool up = p == 0 || revealed;
        c.setAnime(revealed && p == chosen ? kLargeHold : up ? kLargeUp : kLargeDown);
        c.setLoop(!(revealed && p == chosen));
        c.setFrame(0.0f);
        c.play();
    }
}

void ObjectDCP_Card::update()
{
    for (auto& f : frames_)
        f->update();
    for (auto& c : large_)
        c->update();
    for (auto& c : small_)
        c->update();
}

void ObjectDCP_Card::draw(glb::SceneHandle* scene)
{
    if (!doubleUpView_) {
        for (auto& f : frames_)
            f->draw(scene);
        for (auto& c : small_)
            c->draw(scene);
    }
    for (auto& c : large_)
        c->draw(scene);
}

bool ObjectDCP_Card::release()
{
    for (auto& c : large_)
        c.reset();
    for (auto& c : small_)
        c.reset();
    for (auto& f : frames_)
        f.reset();
    return true;
}

} // namespace app
