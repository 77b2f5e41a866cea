// Regent play rules: classifying and checking plays, recording moves, closing tricks and undoing them.
#include "regent/RegentTable.h"

#include <algorithm>
#include <utility>

#include "framework/Random.h"

namespace app {

// Runs the card play on one array of card records, each with a code, a state, an owner and the
// trick and play it was used in. Dealing marks free cards as in hand, playCards puts them on the
// table and nextTrick marks them played; most queries simply scan these records. playCards, pass
// and nextTrick push play_ onto history_ before changing it, which is what undo relies on. A trick
// does not close by itself: the caller has to call nextTrick. hands_ is a separate sorted copy
// that is current only after rebuildHands.
uint32_t regentRng(Random& random, uint32_t n) { return n ? random.nextBelow(n) % n : 0; }

// Kinds 1 to 5 are sets of that many cards of one rank and kinds 6 to 16 are runs of 3 to 13
// cards, so kind 8 is a run of five.
uint32_t regentKindCards(uint32_t kind) { return kind >= 1 && kind <= 5 ? kind : kind >= 6 && kind <= 16 ? kind - 3 : 0; }

int compareRegentStrength(uint32_t a, uint32_t b, bool revolution)
{
    if (!revolution)
        return int(a) - int(b);
    // A revolution reverses the order, yet strength 15 must stay on top, so it is compared as 1:
    // 15 against 5 gives 5 - 1 = 4, still stronger.
    const int ra = a == 15 ? 1 : int(a), rb = b == 15 ? 1 : int(b);
    return rb - ra;
}

void sortRegentCards(uint8_t* cards, uint32_t n)
{
    std::sort(cards, cards + n, [](uint8_t a, uint8_t b) {
        const uint32_t sa = regentStrength(a), sb = regentStrength(b);
        // Suit breaks ties, so equal ranks come out in a fixed order. classifyRegentPlay needs the
        // jokers sorted behind all other cards.
        return sa != sb ? sa < sb : regentSuit(a) < regentSuit(b);
    });
}

bool classifyRegentPlay(uint32_t n, const uint8_t* in, uint32_t& kind, uint32_t& strength)
{
    // The sorted copy below has 64 places.
    if (n == 0 || n >= 64)
        return false;
    if (n == 1) {
        kind = 1;
        strength = regentStrength(in[0]);
        return true;
    }
    uint8_t c[64];
    std::copy(in, in + n, c);
    sortRegentCards(c, n);
    uint32_t jokers = 0;
    for (uint32_t i = 0; i < n; ++i)
        jokers += c[i] >= 52 ? 1 : 0;
    const uint32_t plain = n - jokers;
    // A run needs at least two cards that are not jokers. One plain card with two jokers skips
    // this test and can only be a set of three.
    if (n >= 3 && n >= jokers + 2) {
        uint32_t spare = jokers;
        bool run = true;
        // Neighbours must share the suit and rise by one, or by two at the cost of a joker.
        // Strengths 5, 6 and 8 need one joker; 5 followed by 8 fails with any number of them.
        for (uint32_t i = 1; i < plain && run; ++i) {
            const uint32_t prev = regentStrength(c[i - 1]), cur = regentStrength(c[i]);
            if (regentSuit(c[i]) != regentSuit(c[0]))
                run = false;
            else if (cur == prev + 1)
                ;
            else if (cur == prev + 2 && spare > 0)
                --spare;
            else
                run = false;
        }
        if (run) {
            kind = n + 3;
            strength = regentStrength(c[plain - 1]) + jokers;
            // A run of more than 13 cards has no kind and is refused.
            return kind <= 16;
        }
    }
    // Two or more jokers alone have no rank to stand for, and a set has at most five cards.
    if (plain == 0 || n > 5)
        return false;
    const uint32_t s = regentStrength(c[0]);
    for (uint32_t i = 1; i < plain; ++i)
        if (regentStrength(c[i]) != s)
            return false;
    kind = n;
    strength = s;
    return true;
}

RegentTable::RegentTable()
{
    // Leaves out three ranks in each of the four suits, so the deck is 40 cards plus the joker, 41
    // in all.
    for (uint8_t code = 0; code <= 52; ++code)
        if (code == 52 || (code % 13 != 2 && code % 13 != 3 && code % 13 != 4))
            deck_[count_++] = code;
    resetRecords();
}

void RegentTable::resetRecords()
{
    // Frees every card and also restores deck order, so an earlier shuffle is lost.
    for (uint32_t i = 0; i < kMaxCards; ++i)
        cards_[i] = RegentCardRecord{};
    for (uint32_t i = 0; i < count_; ++i)
        cards_[i].code = deck_[i];
}

void RegentTable::reset()
{
    // The card records are not touched here; a fresh game also needs clearCards.
    play_ = RegentPlayRecord{};
    history_.clear();
}

void RegentTable::clearCards() { resetRecords(); }

bool RegentTable::setDeck(uint32_t count, const uint8_t* codes)
{
    if (count > kMaxCards)
        return false;
    count_ = count;
    std::copy(codes, codes + count, deck_);
    resetRecords();
    return true;
}

void RegentTable::shuffle(Random& random)
{
    // Whole records are swapped, so state and owner travel with the card and cards already given
    // stay in their hand.
    for (uint32_t i = 0; i < count_; ++i)
        std::swap(cards_[i], cards_[regentRng(random, count_)]);
}

void RegentTable::chooseStartPlayer(Random& random)
{
    // The start seat is drawn only before the first move, so a call during play changes nothing.
    if (play_.trickCount == 0 && play_.moveIndex == 0)
        play_.currentSeat = regentRng(random, 4);
}

void RegentTable::setCurrentPlayer(uint32_t seat)
{
    if (seat < seats_)
        play_.currentSeat = seat;
}

int32_t RegentTable::recordOf(uint8_t code, uint32_t state) const
{
    for (uint32_t i = 0; i < count_; ++i)
        if (cards_[i].code == code && cards_[i].state == state)
            return int32_t(i);
    return -1;
}

bool RegentTable::giveCard(uint32_t seat, uint8_t code)
{
    if (seat >= seats_)
        return false;
    // Only a free record matches, so the same record cannot be given twice.
    const int32_t r = recordOf(code, kCardFree);
    if (r < 0)
        return false;
    cards_[r].state = kCardInHand;
    cards_[r].owner = seat;
    return true;
}

uint32_t RegentTable::handCount(uint32_t seat) const
{
    uint32_t n = 0;
    for (uint32_t i = 0; i < count_; ++i)
        n += cards_[i].state == kCardInHand && cards_[i].owner == seat ? 1 : 0;
    return n;
}

bool RegentTable::dealCards(uint32_t n, const uint32_t* withheld, uint32_t withheldCount, bool capThree)
{
    if (n == 0 || n * seats_ > count_)
        return false;
    uint32_t held[kSeats];
    // Cards already in hand count towards n, so a prepared hand is only topped up.
    for (uint32_t s = 0; s < seats_; ++s)
        held[s] = handCount(s);
    uint32_t cursor = 0;
    for (;;) {
        bool anyShort = false;
        for (uint32_t s = 0; s < seats_; ++s) {
            if (held[s] >= n)
                continue;
            anyShort = true;
            // The cursor is shared by all seats and never goes back, so a card passed over for
            // seat 0 is not offered to the others either. The deal can therefore fail while free
            // cards remain, and cards given up to then stay in hand.
            for (;; ++cursor) {
                if (cursor >= count_)
                    return false;
                const RegentCardRecord& r = cards_[cursor];
                if (r.state != kCardFree || r.code == kRegentJoker)
                    continue;
                const uint32_t st = regentStrength(r.code);
                // Withheld strengths apply to seat 0 alone.
                if (s == 0 && std::find(withheld, withheld + withheldCount, st) != withheld + withheldCount)
                    continue;
                if (s == 0 && capThree) {
                    // The player gets at most three cards of a rank.
                    uint32_t inHand = 0;
                    // Counted from the records, so cards given before this deal are included.
                    for (uint32_t i = 0; i < count_; ++i)
                        inHand += cards_[i].state == kCardInHand && cards_[i].owner == 0 &&
                                          regentStrength(cards_[i].code) == st ? 1 : 0;
                    if (inHand >= 3)
                        continue;
                }
                break;
            }
            cards_[cursor].state = kCardInHand;
            cards_[cursor].owner = s;
            ++held[s];
            ++cursor;
        }
        // A full round without a short seat means that every hand has at least n cards.
        if (!anyShort)
            return true;
    }
}

bool RegentTable::giveCardsOfStrengths(uint32_t n, uint32_t seat, uint32_t count, const uint32_t* strengths)
{
    if (seat >= seats_ || handCount(seat) + count > n)
        return false;
    // Each strength takes the first free match, so 14, 14 gives two different cards. A strength
    // with no free card left is skipped and the result is still true.
    for (uint32_t k = 0; k < count; ++k)
        for (uint32_t i = 0; i < count_; ++i)
            if (cards_[i].state == kCardFree && regentStrength(cards_[i].code) == strengths[k]) {
                cards_[i].state = kCardInHand;
                cards_[i].owner = seat;
                break;
            }
    return true;
}

bool RegentTable::presetDeal(uint32_t n, uint32_t mode, Random& random)
{
    if (mode < 1 || mode > 7 || n == 0 || n * seats_ > count_)
        return false;
    switch (mode) {
    case 1: {
        clearCards();
        // Nine cards for seat 0, spread over the ten strengths 5 to 14: seven ranks with one card,
        // one with a pair and two with none, in random order.
        uint32_t counts[10] = {1, 1, 1, 1, 1, 1, 1, 2, 0, 0};
        for (uint32_t i = 0; i < 10; ++i)
            std::swap(counts[i], counts[regentRng(random, 10)]);
        for (uint32_t r = 0; r < 10; ++r) {
            const uint32_t strength = 5 + r;
            uint32_t open[4], openCount = 0;
            for (uint32_t suit = 0; suit < 4; ++suit) {
                // A suit is closed when seat 0 already holds the two strengths directly below in
                // it, which would complete a run of three. With 5 and 6 of a suit in hand, the 7
                // of that suit is blocked. Below strength 7 there are no two lower ranks to check.
                bool blocked = strength >= 7;
                for (uint32_t below = 1; below <= 2 && blocked; ++below) {
                    const int32_t rec = recordOf(regentCode(suit, strength - below), kCardInHand);
                    blocked = rec >= 0 && cards_[rec].owner == 0;
                }
                if (!blocked)
                    open[openCount++] = suit;
            }
            for (uint32_t t = 0; t < 4; ++t) {
                // Four numbers are drawn whatever openCount is, so the count of random draws does
                // not depend on the cards; places beyond the open suits are ignored.
                const uint32_t j = regentRng(random, 4);
                if (t < openCount && j < openCount)
                    std::swap(open[t], open[j]);
            }
            // When fewer suits are open than the count asks for, the rank gets fewer cards.
            for (uint32_t k = 0; k < counts[r] && k < openCount; ++k)
                giveCard(0, regentCode(open[k], strength));
        }
        return dealEvenly(n);
    }
    case 2: {
        const uint32_t no[] = {14};
        return dealCards(n, no, 1, true);
    }
    case 3: {
        const uint32_t no[] = {13, 14};
        return dealCards(n, no, 2, true);
    }
    case 4:
    case 5: {
        const uint32_t four[] = {14, 14}, five[] = {14, 13, 13, 12};
        if (!giveCardsOfStrengths(n, 0, mode == 4 ? 2 : 4, mode == 4 ? four : five))
            return false;
        // The chosen cards were taken in record order and stay with seat 0; the shuffle mixes the
        // free cards for the rest of the deal.
        shuffle(random);
        return dealEvenly(n);
    }
    case 6: {
        const uint32_t no[] = {5, 6};
        return dealCards(n, no, 2, true);
    }
    default: {
        // Mode 7 gives seat 0 up to four cards of the rank of the first record, so the rank
        // follows from the current order. The joker counts as strength 13 here, both as the first
        // card and as a match.
        auto asAce = [](uint8_t code) { return code == kRegentJoker ? 13u : regentStrength(code); };
        const uint32_t target = asAce(cards_[0].code);
        uint32_t given = 0;
        for (uint32_t i = 0; i < count_ && given < 4; ++i)
            if (cards_[i].state == kCardFree && asAce(cards_[i].code) == target) {
                cards_[i].state = kCardInHand;
                cards_[i].owner = 0;
                ++given;
            }
        return dealEvenly(n);
    }
    }
}

bool RegentTable::swapCardOwners(uint8_t a, uint8_t b)
{
    // Both cards must still be in a hand; otherwise neither owner changes.
    const int32_t ra = recordOf(a, kCardInHand), rb = recordOf(b, kCardInHand);
    if (ra < 0 || rb < 0)
        return false;
    std::swap(cards_[ra].owner, cards_[rb].owner);
    return true;
}

void RegentTable::rebuildHands()
{
    // Reads the records afresh, since playCards, swapCardOwners and undo leave hands_ as it was.
    for (uint32_t s = 0; s < seats_; ++s) {
        uint8_t codes[kMaxCards];
        uint32_t n = 0;
        for (uint32_t i = 0; i < count_; ++i)
            if (cards_[i].state == kCardInHand && cards_[i].owner == s)
                codes[n++] = cards_[i].code;
        sortRegentCards(codes, n);
        hands_[s].clear();
        for (uint32_t i = 0; i < n; ++i)
            hands_[s].add(codes[i], regentSuit(codes[i]), regentStrength(codes[i]));
    }
}

bool RegentTable::getHand(uint32_t seat, uint32_t max, uint8_t* out, uint32_t& count) const
{
    count = 0;
    for (uint32_t i = 0; i < count_; ++i)
        if (cards_[i].state == kCardInHand && cards_[i].owner == seat) {
            // False means the hand has more than max cards, with the first max of them already in
            // out; exactly max cards is a success.
            if (count >= max)
                return false;
            out[count++] = cards_[i].code;
        }
    return true;
}

int32_t RegentTable::getStrongestCard(uint32_t seat) const
{
    int32_t best = -1;
    // Uses the normal order even in a revolution, and gives -1 for an empty hand.
    for (uint32_t i = 0; i < count_; ++i)
        if (cards_[i].state == kCardInHand && cards_[i].owner == seat &&
            (best < 0 || regentStrength(cards_[i].code) > regentStrength(uint8_t(best))))
            best = cards_[i].code;
    return best;
}

uint32_t RegentTable::getPlayCards(uint32_t trick, uint32_t play, uint8_t* out) const
{
    uint32_t n = 0;
    // Accepts both states, so a play can be read before and after nextTrick closes its trick. The
    // caller's array must have room for the whole play.
    for (uint32_t i = 0; i < count_; ++i)
        if ((cards_[i].state == kCardOnTable || cards_[i].state == kCardPlayed) && cards_[i].trick == trick &&
            cards_[i].play == play)
            out[n++] = cards_[i].code;
    return n;
}

uint32_t RegentTable::playerWithMostCards() const
{
    uint32_t best = 0;
    // Only a larger hand replaces the best, so a tie goes to the lowest seat.
    for (uint32_t s = 1; s < seats_; ++s)
        if (handCount(s) > handCount(best))
            best = s;
    return best;
}

bool RegentTable::isAnyPlayerOut() const
{
    for (uint32_t s = 0; s < seats_; ++s)
        if (handCount(s) == 0)
            return true;
    return false;
}

uint32_t RegentTable::countTrickWinsInRow(uint32_t seat) const
{
    uint32_t wins = 0;
    // Walks back from the newest closed trick; the open one is not counted. With trickCount 3 it
    // looks at tricks 2, 1 and 0 and stops at the first that went to another seat.
    for (uint32_t t = play_.trickCount; t-- > 0;) {
        // The trick's last play is the one with the highest play index.
        int32_t owner = -1;
        uint32_t best = 0;
        for (uint32_t i = 0; i < count_; ++i)
            if (cards_[i].state == kCardPlayed && cards_[i].trick == t && (owner < 0 || cards_[i].play >= best)) {
                best = cards_[i].play;
                owner = int32_t(cards_[i].owner);
            }
        if (owner != int32_t(seat))
            break;
        ++wins;
    }
    return wins;
}

bool RegentTable::hasCountOfStrength(uint32_t seat, uint32_t strength, uint32_t n, bool countUndealt) const
{
    uint32_t k = 0;
    for (uint32_t i = 0; i < count_; ++i) {
        const RegentCardRecord& r = cards_[i];
        if (regentStrength(r.code) != strength)
            continue;
        // Counts what the seat can know of: cards on the table, cards played and its own hand.
        // Undealt cards count only on request, and cards in other hands do not.
        if (r.state == kCardOnTable || r.state == kCardPlayed || (r.state == kCardInHand && r.owner == seat) ||
            (r.state == kCardFree && countUndealt))
            ++k;
    }
    return k >= n;
}

bool RegentTable::isCardStillOpen(uint32_t seat, uint32_t strength, uint32_t suit) const
{
    for (uint32_t i = 0; i < count_; ++i) {
        const RegentCardRecord& r = cards_[i];
        // Only a card in another seat's hand gives false; an undealt card or one of the seat's own
        // gives true.
        if (regentStrength(r.code) == strength && regentSuit(r.code) == suit && r.state == kCardInHand &&
            r.owner != seat)
            return false;
    }
    return true;
}

bool RegentTable::anyOnTable() const
{
    for (uint32_t i = 0; i < count_; ++i)
        if (cards_[i].state == kCardOnTable)
            return true;
    return false;
}

bool RegentTable::followsSuits(uint32_t n, const uint8_t* cards, uint8_t suits[5]) const
{
    // Cleared first, so the caller gets a defined array even when the answer is false.
    for (int i = 0; i < 5; ++i)
        suits[i] = 0;
    if (play_.moveIndex == 0 || play_.kind == 0)
        return false;
    uint32_t latest = 0, tableCount = 0;
    bool any = false;
    for (uint32_t i = 0; i < count_; ++i)
        if (cards_[i].state == kCardOnTable && (!any || cards_[i].play > latest)) {
            latest = cards_[i].play;
            any = true;
        }
    if (!any)
        return false;
    for (uint32_t i = 0; i < count_; ++i)
        if (cards_[i].state == kCardOnTable && cards_[i].play == latest) {
            suits[regentSuit(cards_[i].code)] = 1;
            ++tableCount;
        }
    if (tableCount != n)
        return false;
    uint8_t mine[5] = {};
    uint32_t jokers = 0;
    for (uint32_t i = 0; i < n; ++i) {
        mine[regentSuit(cards[i])] = 1;
        jokers += cards[i] >= 52 ? 1 : 0;
    }
    // A run containing a joker never counts as following.
    if (play_.kind >= 6 && jokers > 0)
        return false;
    uint32_t tableSuits = 0, shared = 0;
    for (int s = 0; s < 5; ++s) {
        tableSuits += suits[s];
        shared += suits[s] && mine[s] ? 1 : 0;
    }
    // Each joker stands in for one missing suit: against two suits, one shared suit and a joker
    // give 1 + 1 >= 2.
    return shared + jokers >= tableSuits;
}

RegentPlayCheck RegentTable::checkPlay(uint32_t n, const uint8_t* cards) const
{
    RegentPlayCheck c;
    // Tests only the form and strength of the cards; whether the mover holds them is left to
    // playCards.
    if (!classifyRegentPlay(n, cards, c.kind, c.strength)) {
        c.result = kPlayInvalid;
        return c;
    }
    c.follows = followsSuits(n, cards, c.suits);
    c.result = kPlayOk;
    if (anyOnTable()) {
        // The first failing test names the result: kind, then strength, then lock. After a set of
        // four or five in the trick the strength test is dropped, so another of the same kind may
        // follow at any strength.
        if (c.kind != play_.kind)
            c.result = kPlayKindDiffers;
        else if (play_.quadCount == 0 && compareRegentStrength(c.strength, play_.strength, revolution()) <= 0)
            c.result = kPlayNotStronger;
        else if (lockRule && isLockActive() && !c.follows)
            c.result = kPlayLockBreach;
    }
    return c;
}

bool RegentTable::playCards(uint32_t n, const uint8_t* cards)
{
    if (n == 0 || n >= count_)
        return false;
    const RegentPlayCheck c = checkPlay(n, cards);
    if (c.result != kPlayOk)
        return false;
    // Every card must be in the mover's hand.
    int32_t recs[64];
    for (uint32_t i = 0; i < n; ++i) {
        recs[i] = -1;
        for (uint32_t r = 0; r < count_; ++r)
            if (cards_[r].code == cards[i] && cards_[r].state == kCardInHand && cards_[r].owner == play_.currentSeat &&
                std::find(recs, recs + i, int32_t(r)) == recs + i) {
                recs[i] = int32_t(r);
                break;
            }
        if (recs[i] < 0)
            return false;
    }
    // Saved only after every check has passed, so a refused play leaves neither a history entry
    // nor a moved card.
    history_.push_back(play_);
    for (uint32_t i = 0; i < n; ++i) {
        cards_[recs[i]].state = kCardOnTable;
        // Tagged with the indexes from before the increment below; undo and getPlayCards find the
        // cards by these values.
        cards_[recs[i]].trick = play_.trickCount;
        cards_[recs[i]].play = play_.moveIndex;
    }
    // Kept apart from moveIndex, which goes on rising with passes.
    play_.lastPlayIndex = play_.moveIndex;
    play_.strength = c.strength;
    play_.kind = c.kind;
    ++play_.moveIndex;
    play_.passes = 0;
    play_.lastPlayer = play_.currentSeat;
    play_.currentSeat = (play_.currentSeat + 1) % seats_;
    // Only counted here; the revolution itself changes when the trick closes.
    if (c.kind == 4 || c.kind == 5)
        ++play_.quadCount;
    if (lockRule && c.follows) {
        std::copy(c.suits, c.suits + 5, play_.lockSuits);
        ++play_.lockCount;
    }
    return true;
}

bool RegentTable::pass()
{
    // With four seats a fifth pass in a row is refused; any play sets the count back to 0.
    if (play_.passes + 1 > seats_)
        return false;
    history_.push_back(play_);
    play_.currentSeat = (play_.currentSeat + 1) % seats_;
    // A pass uses up a move index without tagging a card, which is how undo tells it from a play.
    ++play_.moveIndex;
    ++play_.passes;
    return true;
}

void RegentTable::nextTrick()
{
    history_.push_back(play_);
    // The cards keep their trick and play numbers, which countTrickWinsInRow and undo need later.
    for (uint32_t i = 0; i < count_; ++i)
        if (cards_[i].state == kCardOnTable)
            cards_[i].state = kCardPlayed;
    ++play_.trickCount;
    play_.moveIndex = play_.kind = play_.strength = play_.passes = 0;
    // Must run before quadCount is cleared below. An odd number of four- or five-card sets flips
    // the order, while two in one trick cancel out.
    if (play_.quadCount % 2 == 1)
        play_.revolution ^= 1;
    play_.quadCount = play_.lockCount = 0;
    std::fill(play_.lockSuits, play_.lockSuits + 5, uint8_t(0));
    // Whoever played last leads the next trick, whatever seat the passes had reached.
    play_.currentSeat = play_.lastPlayer;
}

bool RegentTable::undo()
{
    // Cards of the last move go back to the hand of their unchanged owner. If that move was a
    // pass, no card carries its index and only the play state is restored.
    if (play_.moveIndex > 0) {
        for (uint32_t i = 0; i < count_; ++i)
            if (cards_[i].state == kCardOnTable && cards_[i].play == play_.moveIndex - 1) {
                cards_[i].state = kCardInHand;
                cards_[i].trick = cards_[i].play = 0;
            }
    } else if (play_.trickCount > 0) {
        // At the start of a trick the last step was nextTrick, so the cards of the trick before
        // return to the table.
        for (uint32_t i = 0; i < count_; ++i)
            if (cards_[i].state == kCardPlayed && cards_[i].trick == play_.trickCount - 1)
                cards_[i].state = kCardOnTable;
    } else {
        return false;
    }
    if (!history_.empty()) {
        // Restored after the cards, because the loops above need the current move and trick
        // numbers.
        play_ = history_.back();
        history_.pop_back();
    }
    return true;
}

// With four seats, three passes in a row end the trick, as nobody but the last player is left to
// answer.
bool RegentTable::isTrickOver() const { return play_.passes >= seats_ - 1 || isEightCut() || isUnbeatable(); }

bool RegentTable::isUnbeatable() const
{
    const uint32_t k = play_.kind, s = play_.strength;
    if (k == 1 && s == 15)
        return true;
    // A set of four is missing from the kinds tested here, so it does not end the trick through
    // this method.
    if ((k == 2 || k == 3 || k == 5) && s == strongestNormalStrength())
        return true;
    // The longer the run, the less strength it needs. A three-card run needs 13 or more, or 8 or
    // less in a revolution. From kind 10, or kind 9 in a revolution, any strength will do.
    if (!revolution())
        return (k == 6 && s >= 13) || (k == 7 && s >= 12) || (k == 8 && s >= 11) || (k == 9 && s >= 10) || k >= 10;
    return (k == 6 && s <= 8) || (k == 7 && s <= 10) || (k == 8 && s <= 12) || k >= 9;
}

int RegentTable::forbiddenFinishKind(uint32_t n, const uint8_t* cards) const
{
    bool twos = false, eightsOnly = true, onlyTwosAndEights = true;
    for (uint32_t i = 0; i < n; ++i) {
        // A joker decides at once, ahead of the revolution test.
        if (cards[i] >= 52)
            return 3;
        const uint32_t s = regentStrength(cards[i]);
        twos = twos || s == 14;
        eightsOnly = eightsOnly && s == 7;
        onlyTwosAndEights = onlyTwosAndEights && (s == 7 || s == 14);
    }
    // In a revolution only a finish made up entirely of strength 7 is reported, so 7 with 14 gives
    // 0. An empty list would count as such a finish, so n must be at least 1.
    if (revolution())
        return eightsOnly ? 1 : 0;
    // One card of any other strength lifts the ban: 14 with 13 gives 0, while 14 with 7 gives 2
    // and 7 alone gives 1.
    if (!onlyTwosAndEights)
        return 0;
    return twos ? 2 : 1;
}

} // namespace app
