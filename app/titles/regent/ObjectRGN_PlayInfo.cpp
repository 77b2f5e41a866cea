// Regent's play information: the seats' PASS and card-count marks, lock marks, start-player arrow, speech bubbles and warning.
#include "regent/ObjectRGN_PlayInfo.h"

#include "GameLib/MicaHandle.h"

namespace app {

namespace {
// The order is fixed by the indexes below and by the header, which reaches the four lock marks as
// 2 + suit, the caption as 6, and the button, bubbles, arrow and joker effect by its own
// constants.
constexpr const char* kScenes[] = {"pass_pos",    "remainder_pos", "sibari_spade", "sibari_heart",
                                   "sibari_clover", "sibari_dia",  "player_button_01_moji", "player_button_02",
                                   "cpu1_serifu", "cpu2_serifu",   "cpu3_serifu",  "TV",
                                   "yajirusi",    "warning_message", "joker_get"};
// Three groups of four, so a mark is found as group start plus seat. Seat 0 has a remainder entry
// only to keep that sum uniform: showRemainder() takes seats 1 to 3.
constexpr const char* kSeatScenes[] = {"pass",      "pass",      "pass",      "pass",
                                       "remainder", "remainder", "remainder", "remainder",
                                       "last_card", "last_card", "last_card", "last_card"};
constexpr std::size_t kPassPos = 0, kRemainderPos = 1, kCaption = 6, kTv = 11, kWarning = 13;
constexpr std::size_t kPass = 0, kRemainder = 4, kLastCard = 8;
// A remark stays up a second (in 60ths).
constexpr std::uint32_t kSpeechTicks = 60;
} // namespace

ObjectRGN_PlayInfo::ObjectRGN_PlayInfo() = default;
ObjectRGN_PlayInfo::~ObjectRGN_PlayInfo() = default;

bool ObjectRGN_PlayInfo::load()
{
    h_.load(RegentSet::Main, kScenes, std::size(kScenes));
    seats_.load(RegentSet::Main, kSeatScenes, std::size(kSeatScenes));
    return true;
}

bool ObjectRGN_PlayInfo::isReady() { return h_.ready() && seats_.ready(); }
void ObjectRGN_PlayInfo::onStart() { reset(); }

void ObjectRGN_PlayInfo::update()
{
    // When a bubble's time runs out it goes back to bank 0, the value speechLine() gives at rest.
    for (std::uint32_t k = 0; k < 3; ++k)
        if (regentCountDown(speech_[k]))
            h_.showStopped(kSpeech + k, 0);
    h_.update();
    seats_.update();
    // The marks are separate handles that take their place from casts of the two position scenes,
    // read here after both sets have been updated. Pass and last-card marks share cast seat + 1,
    // while count marks use cast seat: seat 2 reads cast 3 of the first scene and cast 2 of the
    // second.
    float m[12];
    for (std::uint32_t s = 0; s < 4; ++s) {
        h_[kPassPos].getCastMatrix(m, 0, std::int32_t(s + 1));
        seats_[kPass + s].setMatrix(m);
        seats_[kLastCard + s].setMatrix(m);
        if (s >= 1) {
            h_[kRemainderPos].getCastMatrix(m, 0, std::int32_t(s));
            seats_[kRemainder + s].setMatrix(m);
        }
    }
}

void ObjectRGN_PlayInfo::draw(glb::SceneHandle* scene)
{
    h_.draw(scene);
    seats_.draw(scene);
}

bool ObjectRGN_PlayInfo::release()
{
    h_.release();
    seats_.release();
    return true;
}

void ObjectRGN_PlayInfo::reset()
{
    // The joker effect is left out, so one that is running carries on through a reset.
    for (std::size_t i = 0; i < h_.size(); ++i)
        if (i != kJokerGet) {
            h_.showStopped(i, 0);
            h_.hide(i);
        }
    for (std::size_t i = 0; i < seats_.size(); ++i) {
        seats_.showStopped(i, 0);
        seats_.hide(i);
    }
    // Has to follow the loop above, which hides this button along with the rest.
    h_[kSecondButton].setVisible(true);
    // Without this, a warning that was up before the reset would make showWarning() refuse the
    // next one.
    warning_ = 0;
    caption_ = 0;
    for (std::uint32_t& t : speech_)
        t = 0;
}

void ObjectRGN_PlayInfo::showPass(std::uint32_t seat)
{
    // Bank 0 leads into bank 1, and the mark stays up until clearPasses() or reset().
    if (seat < 4)
        seats_.playThen(kPass + seat, 0, 1);
}

void ObjectRGN_PlayInfo::clearPasses()
{
    for (std::size_t s = 0; s < 4; ++s) {
        seats_.showStopped(kPass + s, 0);
        seats_.hide(kPass + s);
    }
}

void ObjectRGN_PlayInfo::showRemainder(std::uint32_t seat, std::uint32_t count)
{
    // Banks count from 0, so five cards left play bank 4, and remainderShown() then answers 4, not
    // 5.
    if (seat >= 1 && seat <= 3 && count >= 1 && count <= 9)
        seats_.playThenHide(kRemainder + seat, count - 1);
}

void ObjectRGN_PlayInfo::showLastCard(std::uint32_t seat)
{
    if (seat < 4)
        seats_.play(kLastCard + seat, 0);
}

void ObjectRGN_PlayInfo::hideLastCards()
{
    for (std::size_t s = 0; s < 4; ++s)
        seats_.hide(kLastCard + s);
}

void ObjectRGN_PlayInfo::showStartPlayerAt(std::uint32_t seat, std::uint32_t frame)
{
    if (seat >= 4)
        return;
    // The announcement and the arrow join at the same frame to stay in step. For seat 2 the arrow
    // plays bank 2 and goes on to 6; until then arrowSeat() answers -1.
    h_.playThenHide(kTv, seat, float(frame));
    h_.playThen(kArrow, seat, seat + 4, float(frame));
}

void ObjectRGN_PlayInfo::hideArrow()
{
    h_.showStopped(kArrow, 0);
    h_.hide(kArrow);
}

void ObjectRGN_PlayInfo::caption(std::uint32_t bank, std::uint32_t then)
{
    h_.playThen(kCaption, bank, then);
    // Stored because the bank alone can't tell it: idle and pass both settle in bank 1. Opening
    // banks 0, 2 and 4 give 0, 1 and 2.
    caption_ = bank / 2;
}

bool ObjectRGN_PlayInfo::passShown(std::uint32_t seat) const
{
    return seat < 4 && seats_[kPass + seat].isVisible();
}

bool ObjectRGN_PlayInfo::lastCardShown(std::uint32_t seat) const
{
    return seat < 4 && seats_[kLastCard + seat].isVisible();
}

std::int32_t ObjectRGN_PlayInfo::remainderShown(std::uint32_t seat) const
{
    if (seat < 1 || seat > 3 || !seats_[kRemainder + seat].isVisible())
        return -1;
    return std::int32_t(seats_.bank(kRemainder + seat));
}

void ObjectRGN_PlayInfo::showSpeech(std::uint32_t opponent, std::uint32_t line)
{
    if (opponent >= 3 || line > 13)
        return;
    h_.play(kSpeech + opponent, line);
    // A new remark before the old one is over replaces its line and starts the full time again.
    speech_[opponent] = kSpeechTicks;
}

void ObjectRGN_PlayInfo::showWarning(std::uint32_t kind)
{
    // The first warning holds: another kind is ignored until hideWarning() or reset() clears the
    // flag.
    if (warning_ || kind > 1)
        return;
    // Each kind owns three banks, opening, holding and closing: 0, 1, 2 for kind 0 and 3, 4, 5 for
    // kind 1.
    h_.playThen(kWarning, kind == 0 ? 0 : 3, kind == 0 ? 1 : 4);
    warning_ = 1;
}

void ObjectRGN_PlayInfo::hideWarning()
{
    if (!warning_)
        return;
    // The bank still showing tells which kind is up, so the matching closing bank is picked
    // without storing the kind.
    const std::uint32_t b = h_.bank(kWarning);
    h_.playThenHide(kWarning, b <= 1 ? 2 : 5);
    warning_ = 0;
}

void ObjectRGN_PlayInfo::hideButtonCaption() { h_.hide(kCaption); }
bool ObjectRGN_PlayInfo::buttonCaptionShown() const { return h_[kCaption].isVisible(); }

bool ObjectRGN_PlayInfo::playMarkShown() const { return h_[kSecondButton].isVisible(); }

std::int32_t ObjectRGN_PlayInfo::arrowSeat() const
{
    const std::uint32_t b = h_.bank(kArrow);
    // Banks 0 to 3 are the announcement's opening and don't count as pointing; bank 6 gives seat
    // 2.
    return h_[kArrow].isVisible() && b >= 4 && b <= 7 ? std::int32_t(b - 4) : -1;
}

} // namespace app
