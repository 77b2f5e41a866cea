// The bonus mini-slot on the upper screen: a large mini-slot with its odds table, moved in and out.
#include "zephyr/ObjectZPR_BigBonusOdds.h"

#include <cstdio>

#include "GameLib/MicaHandle.h"
#include "framework/SlotLogic.h"
#include "framework/screen/ObjBonusReelMicaHandle.h"
#include "framework/screen/ObjNumberMicaHandle.h"
#include "zephyr/GameLogicZPR.h"
#include "zephyr/ZephyrArt.h"
#include "zephyr/ObjectZPR_BonusOdds.h"

namespace app {

namespace {
// Per table: the casts of its odds rows, top row first.
constexpr std::int32_t kRowCasts[ObjectZPR_BigBonusOdds::kBonuses][ObjectZPR_BigBonusOdds::kValues] = {
    {20, 25, 30, 36, 41, 46, 52},
    {23, 28, 34, 39, 45, 51, 56, 61, 66, 72},
    {35, 40, 45, 50, 56, 61, 66, 72, 74},
    {35, 40, 45, 50, 56, 61, 66, 72, 74},
    {36, 41, 46, 51, 56, 61, 65, 69, 75},
};
// Table tracks. The rows light on their own tracks after the closing one: a table's closing
// and the lit top row are different animations.
enum TableTrack : std::uint32_t { kSlideIn = 0, kState = 1, kClosing = 2, kRowLit = 3 };
// These track numbers belong to different handles: kReelState to the mini-reels, kValueBlink to
// the row numbers and the last two to the amount.
constexpr std::uint32_t kReelState = 5, kValueBlink = 6, kAmountState = 8, kAmountBlink = 9;
// kAmountLimit is the largest number that fits in kAmountDigits, so the two must change together.
constexpr std::uint32_t kValueDigits = 6, kAmountDigits = 8, kAmountLimit = 99999999;
// Animation banks of _move, not tracks of a table.
enum MoveBank : std::int32_t { kMoveIn = 0, kMoveOut = 2 };
// The cast of _move whose matrix update() hands to the table, reels, amount and bar.
constexpr std::int32_t kCarrierCast = 1;

// Looping is turned off so that isEnd() can come true, which settleClosings() and isMoveEnded()
// depend on.
void playOnce(glb::MicaHandle& h, std::int32_t bank)
{
    h.setAnime(bank);
    h.setLoop(false);
    h.setFrame(0.0f);
    h.play();
}

} // namespace

ObjectZPR_BigBonusOdds::ObjectZPR_BigBonusOdds() = default;
ObjectZPR_BigBonusOdds::~ObjectZPR_BigBonusOdds() = default;

bool ObjectZPR_BigBonusOdds::load()
{
    char name[32];
    for (std::uint32_t j = 0; j < kBonuses; ++j) {
        _tables[j] = std::make_unique<MultiFrameMicaHandle>();
        // Scene names count from 1, so index 0 loads Bonus_Odds_01.
        std::snprintf(name, sizeof name, "Bonus_Odds_0%u", j + 1);
        loadZephyrMica(*_tables[j], ZephyrSet::Sub, name);
        _reels[j] = std::make_unique<ObjBonusReelMicaHandle>();
        std::snprintf(name, sizeof name, "Bonus_Big_Reel_0%u", j + 1);
        loadZephyrMica(*_reels[j], ZephyrSet::Sub, name);
        _shown[j] = _closing[j] = 0;
    }
    for (auto& v : _values) {
        v = std::make_unique<ObjNumberMicaHandle>();
        loadZephyrMica(*v, ZephyrSet::Sub, "Num_02");
    }
    _move = std::make_unique<glb::MicaHandle>();
    loadZephyrMica(*_move, ZephyrSet::Sub, "DekaReel_Move");
    _bar = std::make_unique<glb::MicaHandle>();
    loadZephyrMica(*_bar, ZephyrSet::Sub, "progressive_ber");
    _amount = std::make_unique<ObjNumberMicaHandle>();
    loadZephyrMica(*_amount, ZephyrSet::Sub, "Num_01");
    _selected = 0;
    _qualified = 0;
    return true;
}

bool ObjectZPR_BigBonusOdds::isReady()
{
    // Testing _move for null is enough for the rest, because load() creates all the handles in one
    // call and release() drops them together.
    if (!_move || !_move->isReady() || !_bar->isReady() || !_amount->isReady())
        return false;
    for (std::uint32_t j = 0; j < kBonuses; ++j)
        if (!_tables[j]->isReady() || !_reels[j]->isReady())
            return false;
    for (auto& v : _values)
        if (!v->isReady())
            return false;
    return true;
}

void ObjectZPR_BigBonusOdds::onStart()
{
    for (std::uint32_t j = 0; j < kBonuses; ++j) {
        // Frame 1 is the unqualified state, matching the _qualified value of 0 set by load().
        _tables[j]->setTrackFrame(kState, 1.0f);
        _tables[j]->setVisible(false);
        _shown[j] = 0;
        _reels[j]->setupFromScene();
        _reels[j]->setVisible(false);
        _reels[j]->setHighlight(true);
    }
    for (auto& v : _values) {
        v->setupFromScene();
        v->setDigitCount(kValueDigits);
        v->setVisible(false);
    }
    _move->setVisible(false);
    _bar->setVisible(false);
    _amount->setupFromScene();
    _amount->setDigitCount(kAmountDigits);
    _amount->setVisible(false);
}

// Changes the index alone; nothing on screen moves. Later calls act on this bonus, so select it
// before showing, highlighting or spinning. An index out of range keeps the previous choice.
void ObjectZPR_BigBonusOdds::selectBonus(std::uint32_t j)
{
    if (j < kBonuses)
        _selected = j;
}

// Finishes a close begun by showBigOdds(false). The table, reels and numbers stay visible while
// they move out and are hidden here once _move has ended. A move-in that ends changes nothing,
// since no table is then marked as closing.
void ObjectZPR_BigBonusOdds::settleClosings()
{
    if (!_move->isEnd())
        return;
    for (std::uint32_t j = 0; j < kBonuses; ++j) {
        if (_closing[j] == 0)
            continue;
        _closing[j] = 0;
        _shown[j] = 0;
        _tables[j]->setVisible(false);
        for (auto& v : _values)
            v->setVisible(false);
        _move->setVisible(false);
        _amount->setVisible(false);
        _reels[j]->setVisible(false);
        for (std::uint32_t r = 0; r < zephyrOddsRowCount(j); ++r)
            _tables[j]->stopTrack(kRowLit + r);
    }
}

// Opening shows the selected bonus and hides the others at once; closing only starts the
// animations and leaves the hiding to settleClosings().
void ObjectZPR_BigBonusOdds::showBigOdds(bool open)
{
    const std::uint32_t j = _selected;
    if (!open) {
        for (auto& v : _values)
            v->stopTrack(kValueBlink);
        _amount->stopTrack(kAmountBlink);
        playOnce(*_move, kMoveOut);
        // _move supplies motion only: draw() never draws it, and the parts follow its matrix.
        _move->setVisible(false);
        _tables[j]->selectTrack(kClosing);
        _tables[j]->setTrackFrame(kClosing, 0.0f);
        _tables[j]->playTrack(kClosing);
        _closing[j] = 1;
        return;
    }
    // Must run before the move-in restarts _move, while isEnd() still speaks of the earlier move.
    settleClosings();
    playOnce(*_move, kMoveIn);
    _move->setVisible(false);
    for (std::uint32_t k = 0; k < kBonuses; ++k) {
        _shown[k] = k == j ? 1 : 0;
        _tables[k]->setVisible(k == j);
        _reels[k]->setVisible(k == j);
        // Drops a closing that was cut short, so the end of the new move cannot hide the table
        // just opened.
        _closing[k] = 0;
    }
    _tables[j]->selectTrack(kSlideIn);
    _tables[j]->setTrackFrame(kSlideIn, 0.0f);
    _tables[j]->playTrack(kSlideIn);
    // Numbers beyond the table's rows are hidden: with 7 rows, indices 0 to 6 show and 7 onwards
    // do not.
    for (std::uint32_t i = 0; i < kValues; ++i)
        showNumber(*_values[i], i < zephyrOddsRowCount(j));
    showNumber(*_amount, true);
    for (std::uint32_t r = 0; r < ObjBonusReelMicaHandle::kReels; ++r)
        _reels[j]->setReelPosition(r, 0);
}

// Hides everything at once with no closing animation; with keep set it does nothing. The selected
// bonus and the qualified state survive.
void ObjectZPR_BigBonusOdds::hideAllBigOdds(bool keep)
{
    if (keep)
        return;
    for (std::uint32_t j = 0; j < kBonuses; ++j) {
        for (std::uint32_t t = 0; t < _tables[j]->trackCount(); ++t)
            _tables[j]->stopTrack(t);
        _tables[j]->setVisible(false);
        _reels[j]->setVisible(false);
        _shown[j] = _closing[j] = 0;
    }
    for (auto& v : _values) {
        v->stopTrack(kValueBlink);
        v->setVisible(false);
    }
    _move->stop();
    _move->setVisible(false);
    _bar->stop();
    _bar->setVisible(false);
    _amount->stopTrack(kAmountBlink);
    _amount->setVisible(false);
}

// Checked against kValues rather than the selected table's row count, so values may be set before
// the bonus is selected.
void ObjectZPR_BigBonusOdds::setOddsValue(std::uint32_t row, std::uint32_t value)
{
    if (row < kValues)
        _values[row]->setValueImmediate(value);
}

void ObjectZPR_BigBonusOdds::setProgressiveValue(std::uint32_t value)
{
    // Values above eight digits are held at the limit: 100000000 becomes 99999999.
    _amount->setValueImmediate(value > kAmountLimit ? kAmountLimit : value);
}

// Switches the selected table and reels between frame 0 (qualified) and frame 1 (not), and runs
// the bar only while not qualified. It also makes the selected reels visible, so call it after
// selectBonus(). The amount picks up its own frame in update().
void ObjectZPR_BigBonusOdds::setProgressiveQualified(bool on)
{
    const std::uint32_t j = _selected;
    _qualified = on ? 1 : 0;
    _tables[j]->setTrackFrame(kState, on ? 0.0f : 1.0f);
    _reels[j]->setTrackFrame(kReelState, on ? 0.0f : 1.0f);
    _reels[j]->setVisible(true);
    _bar->setVisible(!on);
    if (on) {
        _bar->stop();
    } else {
        _bar->setAnime(0);
        _bar->setLoop(true);
        _bar->play();
    }
}

void ObjectZPR_BigBonusOdds::highlightOddsRow(std::uint32_t row)
{
    const std::uint32_t j = _selected;
    // Guards the track number as well as the value index, as both are derived from row.
    if (row >= zephyrOddsRowCount(j))
        return;
    // Row 2 lights on track 5. Selecting it also makes it the track from which update() takes the
    // row placements.
    _tables[j]->selectTrack(kRowLit + row);
    playLooping(*_tables[j], kRowLit + row);
    playLooping(*_values[row], kValueBlink);
    // When qualified, the amount is drawn in place of the top row's value, so it has to blink with
    // that row.
    if (row == 0 && _qualified != 0)
        playLooping(*_amount, kAmountBlink);
}

// Acts on the selected bonus, as the stop calls do, so the selection must not change while the
// reels spin.
void ObjectZPR_BigBonusOdds::startMiniReels() { _reels[_selected]->startReels(); }

// Shared by the animated stop and the immediate placement. It does nothing without a display core,
// without a mini-slot for the selected bonus or for a reel out of range.
void ObjectZPR_BigBonusOdds::placeReel(std::uint32_t reel, bool stop)
{
    GameLogicZPR* core = zephyrDisplayCore(_core);
    SlotLogic* mini = core != nullptr ? core->miniSlot(std::int32_t(_selected)) : nullptr;
    if (mini == nullptr || reel >= ObjBonusReelMicaHandle::kReels)
        return;
    ObjBonusReelMicaHandle& reels = *_reels[_selected];
    // Converts the logic's stop into a position on the drawn strip, whose length comes from the
    // handle.
    const std::uint32_t p = miniReelPosition(reels.getStripLength(), std::uint32_t(mini->getStop(std::int32_t(reel))));
    if (stop) {
        // The target is set first, so the reel already knows where to halt when stopReel() is
        // called.
        reels.setReelStopTarget(reel, p);
        reels.stopReel(reel);
    } else {
        reels.setReelPosition(reel, p);
    }
}

void ObjectZPR_BigBonusOdds::stopMiniReels(std::uint32_t reel) { placeReel(reel, true); }
void ObjectZPR_BigBonusOdds::setMiniReelResult(std::uint32_t reel) { placeReel(reel, false); }
void ObjectZPR_BigBonusOdds::playMiniHighlight() { _reels[_selected]->playHighlight(); }
void ObjectZPR_BigBonusOdds::setMiniHighlight(bool on) { _reels[_selected]->setHighlight(on); }
bool ObjectZPR_BigBonusOdds::isMiniHighlightEnded() const { return _reels[_selected]->isHighlightEnded(); }
// True after a move in or a move out; it does not tell which.
bool ObjectZPR_BigBonusOdds::isMoveEnded() const { return _move->isEnd(); }

void ObjectZPR_BigBonusOdds::update()
{
    // Runs first so that a table whose closing has ended is hidden before this frame is drawn.
    settleClosings();
    const std::uint32_t j = _selected;
    float carrier[12], m[12];
    _move->getCastMatrix(carrier, 0, kCarrierCast);
    for (std::uint32_t i = 0; i < zephyrOddsRowCount(j); ++i) {
        _tables[j]->getPartTransformAtCurrentTrack(m, 0, kRowCasts[j][i]);
        // Places the row's cast within the moving carrier; m is both input and result, so the
        // number follows its row as the table slides.
        combinePlacement(carrier, m, m);
        _values[i]->setMatrix(m);
    }
    _tables[j]->setMatrix(carrier);
    _reels[j]->setMatrix(carrier);
    _amount->setMatrix(carrier);
    _bar->setMatrix(carrier);
    _amount->setTrackFrame(kAmountState, _qualified != 0 ? 0.0f : 1.0f);
    for (std::uint32_t k = 0; k < kBonuses; ++k) {
        MultiFrameMicaHandle& table = *_tables[k];
        table.applyCurrentTrack();
        // The state and row tracks are applied besides the current one, so the qualified look and
        // a lit row can show together with the main animation.
        table.applyTrack(kState);
        for (std::uint32_t r = 0; r < zephyrOddsRowCount(k); ++r)
            table.applyTrack(kRowLit + r);
        table.update();
        _reels[k]->applyTrack(kReelState);
        _reels[k]->update();
    }
    for (auto& v : _values) {
        v->applyTrack(kValueBlink);
        v->update();
    }
    // Advances after its matrix was read, so the parts above share one carrier position.
    _move->update();
    _bar->update();
    _amount->applyTrack(kAmountState);
    _amount->applyTrack(kAmountBlink);
    _amount->update();
}

void ObjectZPR_BigBonusOdds::draw(glb::SceneHandle* scene)
{
    for (std::uint32_t j = 0; j < kBonuses; ++j) {
        if (_reels[j]->isVisible())
            _reels[j]->draw(scene);
        if (_shown[j] != 0)
            _tables[j]->draw(scene);
    }
    // Counts down from the last row to row 0; testing before the decrement ends the unsigned loop
    // without wrapping. Row 0 is skipped while qualified because the amount takes its place.
    for (std::uint32_t i = kValues; i-- > 0;)
        if (_values[i]->isVisible() && !(i == 0 && _qualified != 0))
            _values[i]->draw(scene);
    if (_amount->isVisible())
        _amount->draw(scene);
    if (_bar->isVisible())
        _bar->draw(scene);
}

// After this isReady() returns false, and load() must run again before the other methods use the
// handles.
bool ObjectZPR_BigBonusOdds::release()
{
    for (std::uint32_t j = 0; j < kBonuses; ++j) {
        _tables[j].reset();
        _reels[j].reset();
    }
    for (auto& v : _values)
        v.reset();
    _move.reset();
    _bar.reset();
    _amount.reset();
    return true;
}

} // namespace app
