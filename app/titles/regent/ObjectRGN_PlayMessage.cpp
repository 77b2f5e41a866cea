// Regent's large messages: the course of the game, game over, cut-ins, the win displays, the exchange and JOKER CHANCE titles.
#include "regent/ObjectRGN_PlayMessage.h"

#include <iterator>

#include "GameLib/MicaHandle.h"

namespace app {

namespace {
// Slots 0 to 9 of h_. The header uses 0, 7 and 8 from this list as plain numbers, so entries can't
// be moved freely.
constexpr const char* kMessageScenes[] = {"message",     "game_over",           "cut_in",
                                          "cut_in_message", "win_cut_in",       "regal_02_29ren_effe",
                                          "regal_30ren_effe", "BET_info",       "start_info",
                                          "ranking_small"};
// Slots 10 to 14 of h_, after the ten message scenes; the title is 14, again a plain number in the
// header.
constexpr const char* kCardScenes[] = {"exchange_cut_in", "exchange_card_pos", "exchange_message", "change_message",
                                       "joker_chance_title"};
constexpr const char* kExchangeCards[] = {"player_card", "player_card"};
constexpr const char* kChanceScenes[] = {"chance_message", "chance_message"};
constexpr std::size_t kRegalEffect = 5, kTopEffect = 6, kBetInfo = 7, kRankingSmall = 9;
// The value numbers: scene, host handle and host cast (family 0).
struct NumberPlace {
    const char* scene;
    std::size_t host;
    std::int32_t cast;
};
constexpr NumberPlace kNumbers[] = {
    {"Num_02", 4, 25}, {"Num_01", 4, 30}, {"Num_08", 4, 36}, {"Num_02", 4, 40},
    {"Num_01", 4, 44}, {"Num_07", 4, 46}, {"Num_09", kRankingSmall, 3},
};
// Positions in kNumbers, and so in numbers_. The header's shownNumber() takes the same 0 to 6, so
// a change of order affects its callers too.
constexpr std::size_t kWinAmount = 0, kRegalCount = 1, kRemaining = 2, kNextWin = 3, kStreakCount = 4,
                      kStreakAmount = 5, kRank = 6;
constexpr std::size_t kGameOver = 1, kCutIn = 2, kCutInMessage = 3, kWin = 4, kExchangeCut = 10, kExchangePos = 11,
                      kExchangeMessage = 12, kChangeMessage = 13;
} // namespace

ObjectRGN_PlayMessage::ObjectRGN_PlayMessage() = default;
ObjectRGN_PlayMessage::~ObjectRGN_PlayMessage() = default;

bool ObjectRGN_PlayMessage::load()
{
    // One row of fifteen: the message set's ten, then the card set's five.
    const char* scenes[15];
    RegentSet sets[15];
    // The set is chosen per slot, which lets one row of handles span both sets: slot 9 is still a
    // message scene and slot 10 is the first card scene.
    for (std::size_t i = 0; i < 15; ++i) {
        scenes[i] = i < 10 ? kMessageScenes[i] : kCardScenes[i - 10];
        sets[i] = i < 10 ? RegentSet::Message : RegentSet::Card;
    }
    h_.load(sets, scenes, 15);
    cards_.load(RegentSet::Card, kExchangeCards, 2, false);
    chance_.load(RegentSet::Card, kChanceScenes, 2);
    const char* numbers[std::size(kNumbers)];
    for (std::size_t i = 0; i < std::size(kNumbers); ++i)
        numbers[i] = kNumbers[i].scene;
    numbers_.load(RegentSet::Message, numbers, std::size(kNumbers));
    return true;
}

bool ObjectRGN_PlayMessage::isReady() { return h_.ready() && cards_.ready() && chance_.ready() && numbers_.ready(); }

void ObjectRGN_PlayMessage::onStart()
{
    // Covers h_ only; the exchange cards and chance messages are set up one by one below.
    hideAll();
    for (std::size_t i = 0; i < 2; ++i) {
        // The two cards rest on a still frame with faces 0 and 1 until showExchange() gives them
        // real ones. They need no hiding, as draw() skips them while the exchange cut-in is down.
        cards_[i].setAnime(1);
        cards_[i].stop();
        cards_[i].setFrame(0.0f);
        cards_[i].setCastPattern(0, 2, std::int32_t(i));
        chance_.hide(i);
    }
    numbers_.start();
}

void ObjectRGN_PlayMessage::update()
{
    float m[12];
    for (std::size_t i = 0; i < 2; ++i) {
        // Casts 2 and 3 carry the two cards, the given one first and the received one second, in
        // the order showExchange() sets their faces.
        h_[kExchangePos].getCastMatrix(m, 0, std::int32_t(2 + i));
        cards_[i].setMatrix(m);
    }
    // Numbers are placed whether or not their host is up, before the hosts are updated.
    for (std::size_t i = 0; i < std::size(kNumbers); ++i)
        numbers_.place(i, h_[kNumbers[i].host], kNumbers[i].cast);
    h_.update();
    cards_.update();
    chance_.update();
    numbers_.update();
}

void ObjectRGN_PlayMessage::draw(glb::SceneHandle* scene)
{
    // The streak effects and the bet information lie over the amounts.
    for (std::size_t i = 0; i < h_.size(); ++i)
        if (i != kRegalEffect && i != kTopEffect && i != kBetInfo)
            h_[i].draw(scene);
    // A number has no on and off state of its own here: it keeps its last value and simply isn't
    // drawn while its panel is hidden.
    for (std::size_t i = 0; i < std::size(kNumbers); ++i)
        if (h_[kNumbers[i].host].isVisible())
            numbers_.draw(i, scene);
    for (std::size_t i : {kRegalEffect, kTopEffect, kBetInfo})
        h_[i].draw(scene);
    if (h_[kExchangeCut].isVisible())
        cards_.draw(scene);
    chance_.draw(scene);
}
bool ObjectRGN_PlayMessage::release()
{
    h_.release();
    cards_.release();
    chance_.release();
    numbers_.release();
    return true;
}

void ObjectRGN_PlayMessage::hideAll()
{
    for (std::size_t i = 0; i < h_.size(); ++i)
        h_.hide(i);
}

void ObjectRGN_PlayMessage::showGameOver()
{
    // Lets a caller ask again while the banner is opening or holding without restarting it. After
    // hideGameOver() the banner is no longer visible, so the next call plays it from the start.
    if (h_[kGameOver].isVisible() && h_.bank(kGameOver) <= 1)
        return;
    h_.playThen(kGameOver, 0, 1);
}

void ObjectRGN_PlayMessage::hideGameOver()
{
    h_.showStopped(kGameOver, 0);
    h_.hide(kGameOver);
}

bool ObjectRGN_PlayMessage::gameOverShown() const { return h_[kGameOver].isVisible(); }

std::int32_t ObjectRGN_PlayMessage::messageShown() const
{
    return h_[0].isVisible() ? std::int32_t(h_.bank(0)) : -1;
}

void ObjectRGN_PlayMessage::showCutIn(std::uint32_t seat, std::uint32_t kind, bool regal)
{
    if (seat >= 4 || kind > 2)
        return;
    // Banks 0 to 3 belong to the seats and bank 4 is the player's regal cut-in; the flag has no
    // effect for seats 1 to 3.
    h_.playThenHide(kCutIn, seat == 0 && regal ? 4 : seat);
    h_.playThenHide(kCutInMessage, kind);
}

// Finds the closing bank that belongs to whichever win panel is up, so the caller needn't know
// which one it opened.
void ObjectRGN_PlayMessage::closeWin()
{
    const std::uint32_t b = h_.bank(kWin);
    // Each panel's banks end with its closing one. A plain win amount in bank 0 closes with 1 and
    // its joker form in 11 with 12; the next-win panel closes with 6 from bank 5 and with 17 from
    // bank 16. Banks 9 and 10, the streak result without top, fall through to 10. The tests up to
    // 8 rely on running in rising order, and a closing bank maps to itself.
    const std::uint32_t close = b <= 1 ? 1 : b <= 3 ? 3 : b <= 6 ? 6 : b <= 8 ? 8 : b == 11 || b == 12 ? 12
                              : b == 13 || b == 14 ? 14 : b >= 15 && b <= 17 ? 17 : 10;
    // Once, and gone at its end: the next game's table is not left under a closed panel.
    h_.playThenHide(kWin, close);
}

void ObjectRGN_PlayMessage::showExchange(std::uint32_t kind, std::uint32_t given, std::uint32_t received)
{
    if (kind > 2)
        return;
    // The cut-in, the card positions and the two messages start together. The position scene must
    // run with the others because update() takes the cards' places from it.
    h_.playThenHide(kExchangeCut, kind);
    h_.playThenHide(kExchangePos, 0);
    h_.playThenHide(kExchangeMessage, 0);
    h_.playThenHide(kChangeMessage, 2);
    // The arguments are card codes, which regentCardFace() turns into the pattern the card's cast
    // shows.
    cards_[0].setCastPattern(0, 2, regentCardFace(given));
    cards_[1].setCastPattern(0, 2, regentCardFace(received));
}

void ObjectRGN_PlayMessage::hideExchange()
{
    for (std::size_t i : {kExchangeCut, kExchangePos, kExchangeMessage, kChangeMessage}) {
        // Stops each scene in the bank it is in before hiding it. With the cut-in hidden, draw()
        // leaves out the two cards as well.
        h_.showStopped(i, h_.bank(i));
        h_.hide(i);
    }
}

void ObjectRGN_PlayMessage::showChanceMessage(std::uint32_t index, std::uint32_t slot)
{
    if (index >= 2 || slot >= 10)
        return;
    // Over the card: the player's hand slots are 64 apart from 366 on the hand's line.
    glb::MicaHandle& m = chance_[index];
    // The old placement is cleared first, so the offset counts from the origin however often the
    // message has been used. Slot 3 lands at 366 + 192 = 558 and slot 9 at 942.
    m.resetMatrix();
    m.translate(366.0f + 64.0f * float(slot), 738.0f);
    chance_.playThen(index, 0, 1);
}

bool ObjectRGN_PlayMessage::chanceShown(std::uint32_t index) const { return index < 2 && chance_[index].isVisible(); }
bool ObjectRGN_PlayMessage::jokerChanceTitleShown() const { return h_[14].isVisible(); }

void ObjectRGN_PlayMessage::closeChanceMessages()
{
    // Only a message still opening or holding gets the closing bank, so one already closing isn't
    // started over.
    for (std::size_t i = 0; i < 2; ++i)
        if (chance_[i].isVisible() && chance_.bank(i) <= 1)
            chance_.playThenHide(i, 2);
}

void ObjectRGN_PlayMessage::showWinAmount(std::uint32_t amount, bool joker)
{
    // The joker form is a separate bank of the same panel; closeWin() knows both, so a new bank
    // needs an entry there.
    h_.play(kWin, joker ? 11 : 0);
    numbers_.set(kWinAmount, amount);
}

void ObjectRGN_PlayMessage::showRegalCount(std::uint32_t count, std::uint32_t remaining, bool joker)
{
    h_.play(kWin, joker ? 13 : 2);
    numbers_.set(kRegalCount, count);
    numbers_.set(kRemaining, remaining);
}

void ObjectRGN_PlayMessage::showRegalReached(std::uint32_t count, bool joker)
{
    // Shares its closing bank with showRegalNextWin(), which can follow it on the same panel.
    h_.play(kWin, joker ? 15 : 4);
    numbers_.set(kRegalCount, count);
}

void ObjectRGN_PlayMessage::showRegalNextWin(std::uint32_t count, std::uint32_t amount, bool joker)
{
    h_.play(kWin, joker ? 16 : 5);
    numbers_.set(kRegalCount, count);
    numbers_.set(kNextWin, amount);
}

// The flag picks only the panel; the effect over it depends on the count alone.
void ObjectRGN_PlayMessage::showStreakResult(bool top, std::uint32_t count, std::uint32_t amount)
{
    h_.play(kWin, top ? 7 : 9);
    // Counts 2 to 29 have an effect bank each: 2 plays bank 0 and 29 plays bank 27. From 30 on the
    // top effect runs instead, and 0 or 1 starts none.
    if (count >= 2 && count <= 29)
        h_.playThenHide(kRegalEffect, count - 2);
    else if (count >= 30)
        h_.playThenHide(kTopEffect, 0);
    numbers_.set(kStreakCount, count);
    numbers_.set(kStreakAmount, amount);
}

void ObjectRGN_PlayMessage::showRankingSmall(bool top, std::uint32_t rank)
{
    // Both opening banks lead into the same holding bank 2, and hideRankingSmall() closes with 3.
    h_.playThen(kRankingSmall, top ? 1 : 0, 2);
    numbers_.set(kRank, rank);
}

void ObjectRGN_PlayMessage::hideRankingSmall()
{
    // Without this test a panel that isn't up would appear just to play its closing bank.
    if (h_[kRankingSmall].isVisible())
        h_.playThenHide(kRankingSmall, 3);
}

bool ObjectRGN_PlayMessage::winShown() { return h_[kWin].isVisible(); }

} // namespace app
