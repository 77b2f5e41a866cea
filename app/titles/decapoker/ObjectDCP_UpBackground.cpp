// The upper pay tables: values at the bet per hand, the top class's panel narrow or wide by its value.
#include "decapoker/ObjectDCP_UpBackground.h"

#include <cstdio>

#include "GameLib/MicaHandle.h"
#include "decapoker/DecaArt.h"
#include "decapoker/DecaPokerOperations.h"
#include "decapoker/DecaPokerTitle.h"
#include "decapoker/GameLogicDCP.h"
#include "framework/screen/ObjNumberMicaHandle.h"

namespace app {

namespace {
// classes must equal firstHigh + kTopEffects - 1, since load() ties the four controls to the rows
// from firstHigh on: here 11 to 14, in the other table 9 to 12.
constexpr DecaUpPayTable::Row kTableDeucesWild{
    "po_top", 14, 11, {7, 8, 9, 10, 11, 18, 19, 20, 21, 22, 27, 28, 29}, 11, 0};
// Eleven casts serve classes 1 to 11. The two unfilled entries are zero and are not read, because
// the twelfth class takes its place from the top value's panel.
constexpr DecaUpPayTable::Row kTableFourKind{
    "po_top_02", 12, 9, {8, 9, 10, 11, 12, 13, 17, 18, 23, 24, 25}, 9, 1};
constexpr std::int32_t kTableTopValueCast = 5, kTableFirstCardCast = 6, kTableCardFaceCast = 1;
// Both frame counts are in calls of update(): the example hand changes suit every 60, a blinking
// value flips every 11.
constexpr std::uint32_t kTableSuitFrames = 60, kTableBlinkFrames = 11, kTableValueDigits = 6;
// The example hand: ten, jack, queen, king, ace and back again, in one suit.
constexpr std::uint8_t kTableExampleRanks[DecaUpPayTable::kExampleCards] = {9, 10, 11, 12, 0, 0, 12, 11, 10, 9};
} // namespace

// The row is kept by reference, not copied, so it must outlive the object; the two constant tables
// above do.
DecaUpPayTable::DecaUpPayTable(const Row& row) : row_(row) {}
DecaUpPayTable::~DecaUpPayTable() = default;
ObjectDCP_UpBackground::ObjectDCP_UpBackground() : DecaUpPayTable(kTableDeucesWild) {}
ObjectDCP_UpBackgroundBP::ObjectDCP_UpBackgroundBP() : DecaUpPayTable(kTableFourKind) {}

bool DecaUpPayTable::load()
{
    const auto make = [this](std::unique_ptr<glb::MicaHandle>& h, const char* scene) {
        h = std::make_unique<glb::MicaHandle>();
        loadDecaMica(*h, row_.set, scene);
    };
    char name[24];
    make(background_, "BG");
    make(base_, "yaku_base");
    // The top class's number is part of its scene names, "yaku_14_base" in one table and
    // "yaku_12_base" in the other.
    std::snprintf(name, sizeof name, "yaku_%02u_base", row_.classes);
    make(topPanel_, name);
    std::snprintf(name, sizeof name, "yaku_%02u_credit", row_.classes);
    make(topValuePanel_, name);
    // Classes count from 1 and the arrays from 0, so class c lives at c - 1 throughout.
    for (std::uint32_t c = 1; c <= row_.classes; ++c) {
        std::snprintf(name, sizeof name, "yaku_%02u_effect", c);
        make(rows_[c - 1], name);
        values_[c - 1] = std::make_unique<ObjNumberMicaHandle>();
        // With 14 classes, 1 to 10 take "Num_05", 11 to 13 "Num_04" and 14 "Num_03".
        const char* digits = c == row_.classes ? "Num_03" : c >= row_.wideValueFrom ? "Num_04" : "Num_05";
        loadDecaMica(*values_[c - 1], row_.set, digits);
    }
    for (std::uint32_t k = 0; k < kTopEffects; ++k) {
        make(topEffects_[k], "win_card_effect");
        // Control k drives the row of class firstHigh + k. clearHits() undoes this binding and
        // showHit() makes it again.
        controls_[k].setHandle(rows_[row_.firstHigh - 1 + k].get());
    }
    for (auto& c : cards_)
        make(c, "small_card");
    return true;
}

bool DecaUpPayTable::release()
{
    // The controls point into rows_, so they are detached before the rows go.
    for (auto& c : controls_)
        c.setHandle(nullptr);
    for (auto* h : {&background_, &base_, &topPanel_, &topValuePanel_})
        h->reset();
    for (auto& h : rows_)
        h.reset();
    for (auto& h : topEffects_)
        h.reset();
    for (auto& h : cards_)
        h.reset();
    for (auto& h : values_)
        h.reset();
    return true;
}

bool DecaUpPayTable::isReady()
{
    // load() creates all handles together and release() drops them together, so a null test on
    // background_ stands for the rest.
    if (!background_ || !background_->isReady() || !base_->isReady() || !topPanel_->isReady() ||
        !topValuePanel_->isReady())
        return false;
    // The loop stops at the class count because the table with 12 classes leaves the last two
    // slots of rows_ and values_ null.
    for (std::uint32_t c = 0; c < row_.classes; ++c)
        if (!rows_[c]->isReady() || !values_[c]->isReady())
            return false;
    for (auto& h : topEffects_)
        if (!h->isReady())
            return false;
    for (auto& h : cards_)
        if (!h->isReady())
            return false;
    return true;
}

std::int32_t DecaUpPayTable::topValueBank() const { return topValuePanel_ ? topValuePanel_->getAnime() : -1; }

void DecaUpPayTable::topPanelBank(bool lit)
{
    // Banks 0 and 1 are the narrow panel unlit and lit, 2 and 3 the wide one. topState_ must be up
    // to date before this is called.
    topValuePanel_->setAnime((topState_ == kWide ? 2 : 0) + (lit ? 1 : 0));
}

void DecaUpPayTable::onStart()
{
    // The bet is read once here; a later change of bet shows only after another onStart() or
    // through setRowValue().
    bet_ = decaBetPerHand();
    const bool atMax = bet_ == deca_ops::kMaxBetPerHand;
    background_->setAnime(std::int32_t(bgBank_));
    for (auto* h : {&background_, &base_, &topPanel_, &topValuePanel_})
        (*h)->setVisible(true);
    base_->setAnime(0);
    topPanel_->setAnime(0);
    topValuePanel_->setAnime(0);
    for (auto& r : rows_)
        if (r) {
            r->setAnime(0);
            r->setVisible(false);
        }
    for (auto& e : topEffects_) {
        e->setAnime(0);
        e->setVisible(false);
    }
    // The cards take their places from the top panel's casts once, here, so the panel's bank has
    // to be set first, as it is above.
    for (std::uint32_t i = 0; i < kExampleCards; ++i) {
        float m[12];
        topPanel_->getCastMatrix(m, 0, kTableFirstCardCast + std::int32_t(i));
        cards_[i]->setMatrix(m);
        cards_[i]->setAnime(0);
        cards_[i]->setVisible(true);
    }
    for (std::uint32_t c = 1; c <= row_.classes; ++c) {
        ObjNumberMicaHandle& v = *values_[c - 1];
        v.setValueImmediate(0);
        v.setDigitCount(kTableValueDigits);
        float m[12];
        // The top class's digits sit on its own value panel; the other classes use the casts
        // listed in the row.
        if (c == row_.classes)
            topValuePanel_->getCastMatrix(m, 0, kTableTopValueCast);
        else
            base_->getCastMatrix(m, 0, row_.valueCasts[c - 1]);
        v.setMatrix(m);
        v.setVisible(true);
        v.setCurrentTrackLoop(false);
    }
    GameLogicDCP* core = DecaPokerTitle::core();
    // Without a core every value is 0. A pay of 2,500 at a bet of 4 would show 10,000 and select
    // the wide panel, so this runs after the reset of the panel's bank above.
    for (std::uint32_t c = 1; c <= row_.classes; ++c)
        setRowValue(c, core ? core->getPay(row_.schedule, c, atMax) * bet_ : 0);
    suit_ = 0;
    suitFrames_ = 0;
    showSuit();
}

void DecaUpPayTable::showSuit()
{
    // Patterns run through 13 ranks per suit: the ten (9) in suit 2 is 2 * 13 + 9 = 35.
    for (std::uint32_t i = 0; i < kExampleCards; ++i)
        cards_[i]->setCastPattern(0, kTableCardFaceCast, std::int32_t(suit_ * 13 + kTableExampleRanks[i]));
}

void DecaUpPayTable::setTableVisible(bool on)
{
    for (auto* h : {&background_, &base_, &topPanel_, &topValuePanel_})
        (*h)->setVisible(on);
    for (std::uint32_t c = 0; c < row_.classes; ++c) {
        // A row's effect returns only if its class was hit, while the values all come back.
        rows_[c]->setVisible(on && hits_[c] != 0);
        values_[c]->setVisible(on);
    }
    // An effect's own visibility is the only record that it was on, so one hidden here stays
    // hidden when the table returns, until showHit() shows it.
    for (auto& e : topEffects_)
        e->setVisible(on && e->isVisible());
    for (auto& c : cards_)
        c->setVisible(on);
}

void DecaUpPayTable::setBackgroundBank(std::uint32_t bank)
{
    // Remembered so that onStart() can set the same bank again.
    bgBank_ = bank;
    background_->setAnime(std::int32_t(bank));
}

std::uint32_t DecaUpPayTable::rowValue(std::uint32_t cls) const
{
    return cls >= 1 && cls <= row_.classes ? values_[cls - 1]->targetValue() : 0;
}

void DecaUpPayTable::setRowValue(std::uint32_t cls, std::uint32_t value)
{
    // Class 0 is refused because cls - 1 would wrap around to a huge index.
    if (cls == 0 || cls > row_.classes)
        return;
    values_[cls - 1]->setValueImmediate(value);
    if (cls == row_.classes) {
        // The width is settled before the bank is chosen from it: 9,999 is narrow, 10,000 wide.
        // The lit state of a hit is kept.
        topState_ = value >= kWideFrom ? kWide : kNarrow;
        topPanelBank(hits_[cls - 1] != 0);
    }
}

void DecaUpPayTable::showHit(std::uint32_t cls)
{
    if (cls == 0 || cls > row_.classes)
        return;
    glb::MicaHandle& row = *rows_[cls - 1];
    row.setVisible(true);
    if (cls == row_.classes)
        topPanelBank(false);
    if (!isHigh(cls)) {
        // A low class already hit keeps its running loop, so repeated calls do not restart it.
        if (hits_[cls - 1] == 0) {
            row.setAnime(0);
            row.setLoop(true);
            row.setFrame(0.0f);
            row.play();
        }
    } else {
        // A high class replays its intro every time, with the top win effect over the example hand.
        const std::uint32_t k = cls - row_.firstHigh;
        // Bound again because clearHits() may have detached it. In the 14-class table class 13
        // gives k = 2, which picks both the control and the effect's bank.
        controls_[k].setHandle(&row);
        controls_[k].play(0, 0.0f, false, false);
        controls_[k].playNext(1, true, false);
        glb::MicaHandle& e = *topEffects_[k];
        e.setVisible(true);
        e.setAnime(std::int32_t(k));
        e.setLoop(false);
        e.setFrame(0.0f);
        e.play();
    }
    // Set last, since the test for a low class above needs the earlier state.
    hits_[cls - 1] = 1;
}

// Goes straight to the looping bank, 1 for a high class and 0 for a low one, without intro or win
// effect. A row already hit and still playing is left to run.
void DecaUpPayTable::showHitStatic(std::uint32_t cls)
{
    if (cls == 0 || cls > row_.classes)
        return;
    if (cls == row_.classes)
        topPanelBank(true);
    glb::MicaHandle& row = *rows_[cls - 1];
    if (hits_[cls - 1] == 0 || row.isEnd()) {
        row.setVisible(true);
        row.setAnime(isHigh(cls) ? 1 : 0);
        row.setLoop(true);
        row.play();
    }
    hits_[cls - 1] = 1;
}

void DecaUpPayTable::clearHits()
{
    for (auto& h : hits_)
        h = 0;
    topPanelBank(false);
    for (std::uint32_t c = 0; c < row_.classes; ++c) {
        rows_[c]->stop();
        rows_[c]->setVisible(false);
    }
    for (std::uint32_t k = 0; k < kTopEffects; ++k) {
        // Detached so that update() no longer drives a cleared row through its control.
        controls_[k].setHandle(nullptr);
        topEffects_[k]->stop();
        topEffects_[k]->setVisible(false);
    }
}

void DecaUpPayTable::setBlink(bool on)
{
    blink_ = on ? 1 : 0;
    if (!on) {
        blinkFrames_ = 0;
        // Blinking may stop in the dark half; the phase is put back to on so that the hit values
        // stay drawn.
        phase_ = 1;
    }
}

void DecaUpPayTable::update()
{
    for (auto& c : controls_)
        c.update();
    if (++suitFrames_ >= kTableSuitFrames) {
        suitFrames_ = 0;
        suit_ = (suit_ + 1) % 4;
        showSuit();
    }
    // One full blink takes 22 updates, 11 on and 11 off.
    if (blink_ != 0 && ++blinkFrames_ >= kTableBlinkFrames) {
        blinkFrames_ = 0;
        phase_ = phase_ != 0 ? 0 : 1;
    }
    for (auto* h : {&background_, &base_, &topPanel_, &topValuePanel_})
        (*h)->update();
    for (std::uint32_t c = 0; c < row_.classes; ++c) {
        rows_[c]->update();
        values_[c]->update();
    }
    for (auto& e : topEffects_)
        e->update();
    for (auto& c : cards_)
        c->update();
}

void DecaUpPayTable::draw(glb::SceneHandle* scene)
{
    background_->draw(scene);
    base_->draw(scene);
    topPanel_->draw(scene);
    for (auto& c : cards_)
        c->draw(scene);
    // Only the values of hit classes blink; their row effects are drawn in both phases.
    const auto valueShown = [this](std::uint32_t c) { return hits_[c] == 0 || phase_ != 0; };
    // The top class is left out here: its digits must be drawn after topValuePanel_, which would
    // otherwise cover them.
    for (std::uint32_t c = 0; c + 1 < row_.classes; ++c)
        if (valueShown(c))
            values_[c]->draw(scene);
    for (std::uint32_t c = 0; c < row_.classes; ++c)
        rows_[c]->draw(scene);
    topValuePanel_->draw(scene);
    if (valueShown(row_.classes - 1))
        values_[row_.classes - 1]->draw(scene);
    for (auto& e : topEffects_)
        e->draw(scene);
}

} // namespace app
