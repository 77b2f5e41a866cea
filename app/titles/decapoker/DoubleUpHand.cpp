// Deal and judge of the Deca poker double-up hand.
#include "decapoker/DoubleUpHand.h"

#include "decapoker/PokerBP.h"

namespace app {

// Wraps one five-card PokerBP hand: card 0 is the dealer's, cards 1 to 4 are the player's. A deal
// fills the hand, setChosen stores the picked position, and judge compares that card's face with
// the dealer's.
DoubleUpHand::DoubleUpHand(Random& generator) : generator_(generator), hand_(new PokerBP)
{
    hand_->setGenerator(&generator_);
}

DoubleUpHand::~DoubleUpHand() { delete hand_; }

void DoubleUpHand::reset()
{
    hand_->reset();
    chosen_ = 1;
}

uint32_t DoubleUpHand::dealFresh()
{
    hand_->reset();
    return hand_->dealFresh();
}

bool DoubleUpHand::getCards(uint8_t out[5]) const
{
    hand_->getCardCodes(out);
    return true;
}

bool DoubleUpHand::dealFixed(const uint8_t codes[5])
{
    uint32_t idx[5];
    for (int i = 0; i < 5; ++i)
        idx[i] = codes[i];
    return hand_->dealFixed(idx) == 0;
}

bool DoubleUpHand::setChosen(uint32_t position)
{
    if (position < 1 || position > 4)
        return false;
    chosen_ = position;
    return true;
}

uint32_t DoubleUpHand::getDealerFace() const
{
    uint8_t codes[5];
    hand_->getCardCodes(codes);
    return codes[0] % 13;
}

uint32_t DoubleUpHand::judge() const
{
    uint8_t codes[5];
    hand_->getCardCodes(codes);
    const uint32_t d = codes[0] % 13, p = codes[chosen_] % 13;
    if (p == d)
        return kPush;
    // Face 0 is the ace, which ranks highest, so both ace cases come before the plain comparison.
    // Two aces have already pushed. Dealer code 13 (face 0) beats pick code 12 (face 12).
    if (d == 0)
        return kLose;
    if (p == 0)
        return kWin;
    return p > d ? kWin : kLose;
}

} // namespace app
