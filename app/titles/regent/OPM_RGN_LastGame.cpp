// Regent's LAST GAME page: a stored game's rounds, bet, win, the player's starting hand, the card exchange and the booking.
#include "regent/OPM_RGN_LastGame.h"

#include <algorithm>

#include "cabinet/LittleEndian.h"
#include "framework/screen/ObjectLastGameCards.h"
#include "regent/RegentHand.h"

namespace app {

namespace {

// Shows one stored game in two stages. prepare() first judges the record and unpacks its deal into
// the four hands; fillSubPage() then writes the rows, the booking and the cards from the same
// entry. record_ carries the verdict between them, so the page relies on prepare() having run for
// this entry. The hands hold cards only while the verdict is Game.
struct Row {
    const char* name;
    std::uint32_t label;
};
constexpr Row kMainRows[6] = {{"MAIN GAME", 711}, {"GAME NO.", 712}, {"CLEAR ROUND", 735},
                              {"JOKER CHANCE ROUND", 745}, {"BET", 724}, {"WIN", 721}};
constexpr std::uint32_t kScenario = rgn_entry::Scenario;
constexpr float kCardScale = 0.25f;

// Holder c (3 bits, most significant bit first) of the deal field.
std::uint32_t holder(const std::uint8_t* deal, std::uint32_t c)
{
    // Cards are packed without padding, so a field may cross a byte: card 2 takes bits 6 to 8, the
    // last two of byte 0 and the first of byte 1. The 53 cards need 159 bits, which reach into a
    // twentieth byte.
    std::uint32_t v = 0;
    for (std::uint32_t b = 3 * c; b < 3 * c + 3; ++b)
        v = (v << 1) | ((deal[b / 8] >> (7 - b % 8)) & 1u);
    return v;
}

} // namespace

OPM_RGN_LastGame::OPM_RGN_LastGame(OPM_Cabinet& cabinet, std::uint32_t gameIndex)
    : OPM_CardLastGame(cabinet, TitleRGN, gameIndex, "ObjectRGN_LastGameCard")
{
}

OpmMenu* OPM_RGN_LastGame::create(OPM_Cabinet& cabinet, std::uint32_t gameIndex)
{
    return new OPM_RGN_LastGame(cabinet, gameIndex);
}

// The deal names each card's seat; a record that gives a seat more than a hand holds, or names
// an exchanged card no deck has, is not a game this title can have stored.
std::uint32_t OPM_RGN_LastGame::prepare()
{
    // The loop below appends, so hands left from an earlier call would otherwise grow.
    for (auto& h : hands_)
        h.clear();
    const std::uint8_t* e = entry();
    // A zero bet marks an unused entry. Past the return below, e is known not to be null.
    record_ = e && le::get16(e + rgn_entry::Bet) != 0 ? Record::Game : Record::Empty;
    if (record_ != Record::Game)
        return 1;
    const std::uint8_t* s = e + kScenario;
    for (std::uint32_t c = 0; c < kCodes; ++c) {
        const std::uint32_t seat = holder(s + rgn_scenario::Deal, c);
        // Three bits can give 0 to 7; a card with 4 or more belongs to no seat and is left out of
        // the hands.
        if (seat < kSeats)
            hands_[seat].push_back(std::uint8_t(c));
    }
    const bool exchanged = s[rgn_scenario::Level] != 0;
    // The exchange bytes are checked only above level 0, the same condition under which they are
    // drawn.
    bool bad = std::any_of(std::begin(hands_), std::end(hands_), [](const auto& h) { return h.size() > kHandMax; });
    bad = bad || (exchanged && (s[rgn_scenario::Given] > kCodes || s[rgn_scenario::Received] > kCodes));
    if (bad) {
        record_ = Record::Bad;
        for (auto& h : hands_)
            h.clear();
        reportBadBackup();
        return 1;
    }
    // Suit breaks ties of strength, so equal ranks stay in a fixed order.
    for (auto& h : hands_)
        std::sort(h.begin(), h.end(), [](std::uint8_t a, std::uint8_t b) {
            const std::uint32_t sa = regentStrength(a), sb = regentStrength(b);
            return sa != sb ? sa < sb : regentSuit(a) < regentSuit(b);
        });
    return 1;
}

void OPM_RGN_LastGame::fillSubPage(std::uint32_t)
{
    clearRows();
    for (std::uint32_t r = 0; r < 6; ++r)
        setRow(r, kMainRows[r].name, opmText(kMainRows[r].label));
    ObjectLastGameCards* c = cards();
    // Clearing and hiding come before the early return, so an empty or bad record can't leave
    // another game's cards on the screen.
    if (c) {
        c->clearAll();
        c->setDisplayOn(false);
    }
    const std::uint8_t* e = entry();
    if (record_ != Record::Game) {
        setColour(0, kMainLast, opm_color::kGrey);
        setValue(1, opmText(710));
        fillResult(nullptr);
        return;
    }
    const std::uint8_t* s = e + kScenario;
    const std::uint32_t bet = le::get16(e + rgn_entry::Bet);
    setValue(1, lastGameNumber(le::get64(e + rgn_entry::GameNumber2)));
    setValue(2, lastGameNumber(s[rgn_scenario::Level]));
    setValue(3, lastGameNumber(s[rgn_scenario::JokerCount]));
    setValue(4, lastGameNumber(bet));
    setValue(5, lastGameNumber(le::get32(e + rgn_entry::Win)));
    Booking b;
    b.totalBet = bet;
    b.win = le::get32(e + rgn_entry::TailWin);
    b.paid = le::get32(e + rgn_entry::LastWin);
    b.handPay = le::get32(e + rgn_entry::HandPayAmount);
    b.credit = le::get32(e + rgn_entry::CreditAfter);
    b.rateIndex = le::get32(e + rgn_entry::RateIndex);
    b.time = std::int64_t(le::get64(e + rgn_entry::Time));
    fillResult(&b);
    if (c == nullptr)
        return;
    const std::vector<std::uint8_t>& player = hands_[0];
    // Sixteen cards, the most prepare() lets through, run from x 620 to 920.
    for (std::size_t k = 0; k < player.size(); ++k)
        c->setCard(std::int32_t(k), player[k], false, 620.0f + 20.0f * float(k), 276.0f, kCardScale);
    c->setText(0, 600, 216, "PLAYER GAME START CARDS");
    if (s[rgn_scenario::Level] != 0) {
        // The exchanged cards take the two slots after the hand: with 13 cards, slots 13 and 14.
        const auto n = std::int32_t(player.size());
        c->setCard(n, s[rgn_scenario::Received], false, 650, 366, kCardScale);
        c->setCard(n + 1, s[rgn_scenario::Given], false, 750, 366, kCardScale);
        c->setText(1, 600, 306, "EXCHANGE CARD");
        c->setText(2, 600, 336, "IN");
        c->setText(3, 690, 336, "OUT");
    }
    c->setDisplayOn(true);
}

} // namespace app
