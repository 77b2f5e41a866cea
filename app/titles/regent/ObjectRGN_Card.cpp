// Regent's cards: the four seat groups of hand cards, the forty table slots of the trick, the deal backs and the effects.
#include "regent/ObjectRGN_Card.h"

#include <algorithm>

#include "GameLib/MicaHandle.h"
#include "basalt/Color32.h"
#include "regent/RegentHand.h"
#include "regent/RegentTable.h"

namespace app {

namespace {
// Keeps the drawn cards in step with the table: refreshFromTable() copies faces, counts and
// places, while the hand methods start animations slot by slot. raised_ and marked_ remember each
// hand slot's state so that the next bank can match it. update() steps the scenes and copies the
// hold-position cast into hold_ and holdAlpha_, which draw() applies to the latest play. shown_
// takes hands and trick away while the deal backs are up, and handHeld_ freezes the player's
// places from playOutCards() until settleHand().
constexpr const char* kEffects[] = {"player_card_ura",   "joker_effect_0001", "exchange_cut_in", "exchange_card_pos",
                                    "exchange_message",  "change_message",    "card_hold_pos"};
constexpr std::size_t kBacks = 0, kJokerEffect = 1, kHoldPos = 6;
struct Group {
    float x, y, scale;
};
// Place of each seat's first card; the scale narrows the 64 pixel step. Seat 0's slot 9 lies at
// 366 + 576 = 942, seat 1's at 110 + 288 = 398.
constexpr Group kGroups[4] = {{366, 738, 1.0f}, {110, 420, 0.5f}, {510, 100, 0.5f}, {910, 420, 0.5f}};
// The angles of the trick's plays in turn: -8, +24, -24, +8 degrees.
constexpr float kAngles[4] = {-0.1395556f, 0.4186667f, -0.4186667f, 0.1395556f};
// Banks of "player_card".
constexpr std::uint32_t kDealIn = 0, kRest = 1, kRaise = 2, kLower = 4, kStill = 6, kMark = 11, kMarkRaised = 9,
                        kRaiseMarked = 13, kLowerMarked = 14, kFlash = 16;

// The returned array belongs to out and holds until out is assigned again or destroyed.
const char* const* repeated(const char* scene, std::size_t n, std::vector<const char*>& out)
{
    out.assign(n, scene);
    return out.data();
}
} // namespace

ObjectRGN_Card::ObjectRGN_Card() = default;
ObjectRGN_Card::~ObjectRGN_Card() = default;

bool ObjectRGN_Card::load()
{
    std::vector<const char*> names;
    fx_.load(RegentSet::Card, kEffects, std::size(kEffects));
    table_.load(RegentSet::Card, repeated("player_card", kSlots, names), kSlots, false);
    for (RegentHandles& h : hands_)
        h.load(RegentSet::Card, repeated("player_card", kHand, names), kHand);
    joker_.load(RegentSet::Card, repeated("player_card", 1, names), 1, false);
    visible_[0] = 1;
    return true;
}

bool ObjectRGN_Card::isReady()
{
    for (RegentHandles& h : hands_)
        if (!h.ready())
            return false;
    return fx_.ready() && table_.ready() && joker_.ready();
}

bool ObjectRGN_Card::tableSlotShown(std::uint32_t k) const { return k < kSlots && table_[k].isVisible(); }

void ObjectRGN_Card::onStart()
{
    for (std::size_t i = 1; i <= 5; ++i)
        fx_.hide(i);
    for (std::uint32_t g = 0; g < kSeats; ++g)
        for (std::uint32_t i = 0; i < kHand; ++i) {
            glb::MicaHandle& h = hands_[g][i];
            h.setAnime(kRest);
            h.stop();
            h.setFrame(0.0f);
            // Placeholder faces, 13 apart per seat, until refreshFromTable() lays out the real
            // ones.
            h.setCastPattern(0, 2, regentCardFace(13 * g + i));
            h.setVisible(false);
        }
    for (std::uint32_t k = 0; k < kSlots; ++k) {
        glb::MicaHandle& h = table_[k];
        h.setAnime(kRest);
        h.stop();
        h.setFrame(0.0f);
        h.setCastPattern(0, 2, regentCardFace(k));
        h.setVisible(false);
        slotX_[k] = 640.0f + 20.0f * float(k);
        slotY_[k] = 440.0f;
    }
    joker_[0].setAnime(kRest);
    joker_[0].stop();
    joker_[0].setCastPattern(0, 2, 52);
    joker_[0].setVisible(false);
    for (std::uint32_t i = 0; i < kHand; ++i)
        hands_[0].showStopped(i, kStill);
    // The latest play rests where its flight ends: bank 0 at its last frame.
    fx_.showStopped(kHoldPos, 0);
    const float holdEnd = fx_[kHoldPos].getFrameCount();
    // Frames count from 0, so a bank of 30 frames ends on 29; a count of 1 or less rests on 0.
    fx_[kHoldPos].setFrame(holdEnd > 1.0f ? holdEnd - 1.0f : 0.0f);
}

void ObjectRGN_Card::update()
{
    // The casts are read before fx_.update() steps them, so draw() works with the pose from before
    // this frame's step.
    fx_[kHoldPos].getCastMatrix(hold_, 0, 1);
    ore::Color32 holdColour;
    fx_[kHoldPos].getCastColor(holdColour, 0, 1);
    holdAlpha_ = holdColour.a;
    float jm[12];
    fx_[kJokerEffect].getCastMatrix(jm, 0, 2);
    // The joker card has no motion of its own here: it takes its matrix and its visibility from
    // the effect's cast.
    joker_[0].setMatrix(jm);
    joker_[0].setVisible(fx_[kJokerEffect].isVisible());
    fx_.update();
    // Behind the deal backs the hand and trick animations stand still and go on from the same
    // frame once shown again.
    if (shown_) {
        for (std::uint32_t g = 0; g < kSeats; ++g)
            if (visible_[g])
                hands_[g].update();
        table_.update();
    }
    joker_.update();
}

// The order of drawing is the layering: trick, hands, joker, then the effects over them all.
void ObjectRGN_Card::draw(glb::SceneHandle* scene)
{
    if (shown_) {
        for (std::uint32_t k = 0; k < kSlots; ++k) {
            glb::MicaHandle& h = table_[k];
            h.resetMatrix();
            const std::uint8_t shade = grey_[k] ? 128 : 255;
            if (latest_[k]) {
                // The latest play follows the hold-position motion (the cast matrix is 3x4 row-major:
                // its translation is entries 3 and 7, its scales 0 and 5) and takes its fade.
                h.translate(slotX_[k] - 640.0f + hold_[3], slotY_[k] - 440.0f + hold_[7]);
                h.rotate(slotAngle_[k]);
                h.scale(hold_[0], hold_[5]);
                h.setColor(ore::Color32(shade, shade, shade, holdAlpha_));
            } else {
                h.translate(slotX_[k], slotY_[k]);
                h.rotate(slotAngle_[k]);
                h.setColor(ore::Color32(shade, shade, shade, 255));
            }
            h.draw(scene);
        }
        for (std::uint32_t g = 0; g < kSeats; ++g) {
            if (!visible_[g])
                continue;
            for (std::uint32_t i = 0; i < kHand; ++i) {
                glb::MicaHandle& h = hands_[g][i];
                h.resetMatrix();
                // The lift is applied here and not stored in the place; y grows downwards, so it
                // is subtracted.
                const float up = g == 0 && i < held_ && raised_[i] != 0 ? kLift : 0.0f;
                h.translate(kGroups[g].x + 64.0f * float(i) * kGroups[g].scale, kGroups[g].y - up);
                h.draw(scene);
            }
        }
    }
    if (fx_[kJokerEffect].isVisible())
        joker_.draw(scene);
    fx_.draw(scene);
}

bool ObjectRGN_Card::release()
{
    fx_.release();
    table_.release();
    for (RegentHandles& h : hands_)
        h.release();
    joker_.release();
    return true;
}

void ObjectRGN_Card::playSlot(std::uint32_t slot, std::uint32_t bank)
{
    if (slot < kHand)
        hands_[0].play(slot, bank);
}

void ObjectRGN_Card::showCardBacks()
{
    fx_.playThen(kBacks, 0, 1);
    shown_ = 0;
}

// Clears the lifts of all ten slots but deals in just the held ones; marks stay until resetHand().
void ObjectRGN_Card::revealHand()
{
    fx_.playThenHide(kBacks, 2);
    shown_ = 1;
    for (std::uint32_t i = 0; i < kHand; ++i) {
        raised_[i] = 0;
        if (i < held_)
            hands_[0].play(i, kDealIn);
    }
}

// Acts on changes alone, as a call each frame would otherwise restart the animation every time. A
// null selection lowers the whole hand.
void ObjectRGN_Card::showLifts(const bool* selected, std::uint32_t count)
{
    for (std::uint32_t i = 0; i < kHand; ++i) {
        const bool on = selected != nullptr && i < count && i < held_ && selected[i];
        if (on == (raised_[i] != 0))
            continue;
        on ? raiseCard(i) : lowerCard(i);
    }
}

float ObjectRGN_Card::lift(std::uint32_t slot) const
{
    if (slot >= kHand)
        return 0.0f;
    // What the card's own animation moves it by counts too (a card moves down the screen with y).
    float m[12];
    hands_[0][slot].getCastMatrix(m, 0, 0);
    // Downward motion of the cast reduces the lift: a raised card whose cast stands 10 pixels low
    // gives 30 - 10 = 20.
    return (slot < held_ && raised_[slot] != 0 ? kLift : 0.0f) - m[7];
}

void ObjectRGN_Card::hideCardBacks()
{
    fx_.showStopped(kBacks, 0);
    shown_ = 1;
}

void ObjectRGN_Card::flashCard(std::uint32_t slot)
{
    if (slot < kHand)
        hands_[0].playThen(slot, kFlash, kRest);
}

void ObjectRGN_Card::setCardStill(std::uint32_t slot, bool still)
{
    if (slot < kHand)
        hands_[0].showStopped(slot, still ? kStill : kRest);
}

// The flags are cleared for every slot, but the slots past held_ keep their bank so that they stay
// hidden.
void ObjectRGN_Card::resetHand()
{
    for (std::uint32_t i = 0; i < kHand; ++i) {
        raised_[i] = marked_[i] = 0;
        if (i < held_)
            hands_[0].showStopped(i, kRest);
    }
}

void ObjectRGN_Card::raiseCard(std::uint32_t slot)
{
    if (slot >= kHand)
        return;
    // A marked card has its own raise and lower banks, so the mark stays on it while it moves.
    hands_[0].play(slot, marked_[slot] ? kRaiseMarked : kRaise);
    raised_[slot] = 1;
}

void ObjectRGN_Card::lowerCard(std::uint32_t slot)
{
    if (slot >= kHand)
        return;
    hands_[0].play(slot, marked_[slot] ? kLowerMarked : kLower);
    raised_[slot] = 0;
}

void ObjectRGN_Card::markCard(std::uint32_t slot)
{
    if (slot >= kHand)
        return;
    hands_[0].play(slot, raised_[slot] ? kMarkRaised : kMark);
    marked_[slot] = 1;
}

// Seat 0 is left out, so the player's hand stays visible either way. The other hands are laid out
// by refreshFromTable() even while hidden, so they are current when switched on.
void ObjectRGN_Card::setDebugView(bool on)
{
    debug_ = on ? 1 : 0;
    for (std::uint32_t g = 1; g < kSeats; ++g)
        visible_[g] = debug_;
}

// The slots array needs count entries; slots past held_ are ignored.
void ObjectRGN_Card::playOutCards(const bool* slots, std::uint32_t count)
{
    for (std::uint32_t i = 0; i < count && i < held_; ++i)
        if (slots[i]) {
            // Cleared before the play-out, so that showLifts() finds nothing to lower once the
            // selection drops the card and does not play over it.
            raised_[i] = 0;
            playOutCard(i);
        }
    handHeld_ = 1;
}

// Trick slots are filled from 0 in order of play, and whatever is left over is hidden. The result
// is true in every case.
bool ObjectRGN_Card::refreshFromTable(const RegentTable& table)
{
    // While the hand is held, seat 0 is skipped whole, so held_, face_ and the visible slots keep
    // their values until a refresh after settleHand().
    for (std::uint32_t s = handHeld_ ? 1 : 0; s < kSeats; ++s) {
        const RegentHand& hand = table.hand(s);
        if (s == 0)
            held_ = std::min<std::uint32_t>(hand.count(), kHand);
        for (std::uint32_t i = 0; i < kHand; ++i) {
            // The comparison has to come before face_ is overwritten below, and the count test
            // before entry(i) is read.
            glb::MicaHandle& h = hands_[s][i];
            // A card that moves into another's place does not take its lift over.
            if (s == 0 && (i >= hand.count() || face_[i] != regentCardFace(hand.entry(i)->code)))
                raised_[i] = 0;
            if (s == 0)
                face_[i] = i < hand.count() ? regentCardFace(hand.entry(i)->code) : -1;
            if (i < hand.count()) {
                h.setCastPattern(0, 2, regentCardFace(hand.entry(i)->code));
                h.setVisible(true);
            } else {
                h.setVisible(false);
            }
        }
    }
    const RegentPlayRecord& p = table.playState();
    // The highest play number among this trick's cards on the table marks the latest play; it is
    // compared with the move index below.
    std::uint32_t last = 0;
    for (std::uint32_t i = 0; i < table.cardCount(); ++i) {
        const RegentCardRecord& r = table.card(i);
        if (r.state == kCardOnTable && r.trick == p.trickCount)
            last = std::max(last, r.play);
    }
    // k runs over the slots of all moves together, c counts just the moves that laid cards.
    std::uint32_t k = 0, c = 0;
    for (std::uint32_t move = 0; move < p.moveIndex; ++move) {
        std::uint8_t cards[64];
        const std::uint32_t n = std::min<std::uint32_t>(table.getPlayCards(p.trickCount, move, cards), 13);
        sortRegentCards(cards, n);
        for (std::uint32_t j = 0; j < n && k < kSlots; ++j, ++k) {
            table_[k].setCastPattern(0, 2, regentCardFace(cards[j]));
            table_[k].setVisible(true);
            // Centres the play on x 640 with 60 pixels between cards: three cards lie at 580, 640
            // and 700.
            slotX_[k] = (60.0f * float(j) - 30.0f * float(n - 1)) + 640.0f;
            slotY_[k] = 440.0f;
            slotAngle_[k] = kAngles[c % 4];
            grey_[k] = move != last ? 1 : 0;
            latest_[k] = move == last ? 1 : 0;
        }
        // A move without cards uses up no angle: after moves of 2, 0 and 3 cards the third takes
        // kAngles[1], not kAngles[2].
        if (n != 0)
            ++c;
    }
    for (; k < kSlots; ++k)
        table_[k].setVisible(false);
    return true;
}

} // namespace app
