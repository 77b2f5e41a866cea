// The bonus mini-slot on the main screen: the odds panel beside a bonus symbol, its mini reels
// spinning in the symbol's cell, the progressive amount and the bonus win meter.
#include "zephyr/ObjectZPR_BonusOdds.h"

#include <cstdio>

#include "GameLib/MicaHandle.h"
#include "GameLib/PrimitiveHandle.h"
#include "framework/GameObjectManager.h"
#include "framework/Screen.h"
#include "framework/SlotLogic.h"
#include "framework/screen/ObjBonusReelMicaHandle.h"
#include "framework/screen/ObjNumberMicaHandle.h"
#include "framework/screen/ObjScrollNumMicaHandle.h"
#include "jasper/resource/State.h"
#include "zephyr/GameLogicZPR.h"
#include "zephyr/ZephyrArt.h"
#include "zephyr/ZephyrSlotTitle.h"

namespace app {

namespace {
// Gives five bonuses their own panel, reels and win meter, while the odds values, the progressive
// meter and its amount are shared. setBonusCell() picks the bonus, showOdds(true) opens its panel
// and records it in _open, and update() then pins the shared numbers to that panel's casts and the
// reels to the symbol's cell. Closing ends later: showOdds(false) sets a flag, and update() hides
// the parts once the panel's animation has ended. draw() marks the reel window in the stencil
// buffer first, and the handles' stencil test cuts them to it.
constexpr std::uint32_t kRowCounts[ObjectZPR_BonusOdds::kBonuses] = {7, 10, 9, 9, 9};
// Per panel: the cast of odds row 0 (the rows follow one by one) and the progressive meter's cast.
constexpr std::int32_t kFirstRowCast[ObjectZPR_BonusOdds::kBonuses] = {29, 42, 35, 35, 32};
// Each entry is the cast right after the panel's last row: panel 0 has 7 rows from cast 29, so
// they end at 35 and the meter sits at 36. A change to the row counts or first casts has to keep
// the three tables in step.
constexpr std::int32_t kProgressiveCast[ObjectZPR_BonusOdds::kBonuses] = {36, 52, 44, 44, 41};
constexpr std::int32_t kMeterAmountCast = 5, kFrameCellCast = 54;
// kRowLit is the bank of row 0 and the lower rows follow, so row 9 of the ten-row panel uses bank
// 12.
enum Bank : std::int32_t { kOpening = 0, kClosing = 2, kRowLit = 3 };
constexpr std::uint32_t kValueBlink = 6, kAmountBlink = 9, kValueDigits = 6;
// The reel window, raised from the symbol object's 1 to 2 so that only this object draws inside it.
constexpr float kWindow[4] = {91, 210, 1098, 611};
constexpr std::uint32_t kMaskRef = 2;
constexpr std::uint32_t kAmountLimit = 99999999; // eight digits

// Draws only where the stencil equals kMaskRef and leaves the stencil unchanged, so many handles
// can share one mask. It also hides the handle, which then waits for showOdds(true) or a
// visibility setter.
void drawOnlyInWindow(glb::MicaHandle& h)
{
    h.setStencilEnable(true);
    h.setStencilFunc(jasper::CmpFunc_Equal);
    h.setStencilFailOp(jasper::StencilOp_Keep);
    h.setStencilZFailOp(jasper::StencilOp_Keep);
    h.setStencilPassOp(jasper::StencilOp_Keep);
    h.setStencilRef(kMaskRef);
    h.setStencilMask(255);
    h.setVisible(false);
}

// Starts again at frame 0 even when the bank is already playing, and makes the handle visible,
// which is how showOdds() brings back a hidden panel.
void playBank(glb::MicaHandle& h, std::int32_t bank, bool loop)
{
    h.setVisible(true);
    h.setAnime(bank);
    h.setLoop(loop);
    h.setFrame(0.0f);
    h.play();
}

} // namespace

std::uint32_t zephyrOddsRowCount(std::uint32_t j) { return j < ObjectZPR_BonusOdds::kBonuses ? kRowCounts[j] : 0; }

// Mirrors the stop on the strip: with length 20, stop 3 gives 17. The inner modulo accepts stops
// beyond the strip, so 23 gives 17 as well, and the outer one turns the 20 that stop 0 would give
// into 0. A length of 0 counts as 1, which avoids a division by zero and gives 0.
std::uint32_t miniReelPosition(std::uint32_t stripLength, std::uint32_t stop)
{
    const std::uint32_t l = stripLength == 0 ? 1 : stripLength;
    return (l - stop % l) % l;
}

// Multiplies as if both placements had a fourth row 0 0 0 1, so the translation of a is added in
// the last column only. With two unrotated placements at x 100 and x 20 the result lies at x 120.
void combinePlacement(const float a[12], const float b[12], float out[12])
{
    // The result is built apart and copied at the end because update() passes the same array as a
    // and out.
    float r[12];
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col) {
            float v = col == 3 ? a[row * 4 + 3] : 0.0f;
            for (int k = 0; k < 3; ++k)
                v += a[row * 4 + k] * b[k * 4 + col];
            r[row * 4 + col] = v;
        }
    }
    for (int k = 0; k < 12; ++k)
        out[k] = r[k];
}

GameLogicZPR* zephyrDisplayCore(GameLogicZPR* given) { return given != nullptr ? given : ZephyrSlotTitle::core(); }

ObjectZPR_BonusOdds::ObjectZPR_BonusOdds() = default;
ObjectZPR_BonusOdds::~ObjectZPR_BonusOdds() = default;

bool ObjectZPR_BonusOdds::load()
{
    _mask = std::make_unique<glb::SpriteHandle>(false, 1);
    char name[32];
    for (std::uint32_t j = 0; j < kBonuses; ++j) {
        _panels[j] = std::make_unique<glb::MicaHandle>();
        std::snprintf(name, sizeof name, "Bonus_0%u_Odds", j + 1);
        loadZephyrMica(*_panels[j], ZephyrSet::Main, name);
        _reels[j] = std::make_unique<ObjBonusReelMicaHandle>();
        std::snprintf(name, sizeof name, "Symbol_Bonus%u", j + 1);
        loadZephyrMica(*_reels[j], ZephyrSet::Main, name);
        _winMeters[j] = std::make_unique<ObjNumberMicaHandle>();
        loadZephyrMica(*_winMeters[j], ZephyrSet::Main, "BonusWinMeter");
    }
    for (auto& v : _values) {
        v = std::make_unique<ObjNumberMicaHandle>();
        loadZephyrMica(*v, ZephyrSet::Main, "OddsNum");
    }
    _meter = std::make_unique<glb::MicaHandle>();
    loadZephyrMica(*_meter, ZephyrSet::Main, "ProgressiveMeter");
    _amount = std::make_unique<ObjScrollNumMicaHandle>();
    loadZephyrMica(*_amount, ZephyrSet::Main, "ProgressiveNum");
    // release() leaves these values as they are, so a new load has to clear them.
    _open = 0;
    _qualified = 0;
    _cell = 0;
    for (auto& c : _closing)
        c = 0;
    return true;
}

bool ObjectZPR_BonusOdds::isReady()
{
    // _meter stands for the other handles in the null test: load() creates them together and
    // release() drops them together.
    if (!_meter || !_meter->isReady() || !_amount->isReady())
        return false;
    for (std::uint32_t j = 0; j < kBonuses; ++j)
        if (!_panels[j]->isReady() || !_reels[j]->isReady() || !_winMeters[j]->isReady())
            return false;
    for (auto& v : _values)
        if (!v->isReady())
            return false;
    return true;
}

void ObjectZPR_BonusOdds::onStart()
{
    // Colour writes are off and the test passes everywhere, so the rectangle leaves nothing behind
    // but a raised stencil value.
    _mask->setColorMask(false, false, false, false);
    _mask->setStencilEnable(true);
    _mask->setStencilFunc(jasper::CmpFunc_Always);
    _mask->setStencilFailOp(jasper::StencilOp_Keep);
    _mask->setStencilZFailOp(jasper::StencilOp_Keep);
    _mask->setStencilPassOp(jasper::StencilOp_IncrSat);
    _mask->setStencilRef(kMaskRef);
    _mask->setStencilMask(255);
    _mask->setStencilWriteMask(255);
    for (std::uint32_t j = 0; j < kBonuses; ++j) {
        drawOnlyInWindow(*_panels[j]);
        drawOnlyInWindow(*_reels[j]);
        drawOnlyInWindow(*_winMeters[j]);
        _reels[j]->setupFromScene();
        _reels[j]->setHighlight(true);
        _winMeters[j]->setupFromScene();
    }
    for (auto& v : _values) {
        drawOnlyInWindow(*v);
        v->setupFromScene();
        v->setDigitCount(kValueDigits);
    }
    drawOnlyInWindow(*_meter);
    drawOnlyInWindow(*_amount);
    _amount->setupFromScene();
}

// The reels and win meter of the new bonus are placed on the cell by the next update(), but the
// odds numbers stay on the panel in _open until showOdds(true) is called.
void ObjectZPR_BonusOdds::setBonusCell(std::uint32_t cell)
{
    if (cell < kCells)
        _cell = cell;
}

void ObjectZPR_BonusOdds::setOddsValue(std::uint32_t row, std::uint32_t value)
{
    if (row < kValues)
        _values[row]->setValueImmediate(value);
}

void ObjectZPR_BonusOdds::setProgressiveValue(std::uint32_t value)
{
    _amount->setValueImmediate(value > kAmountLimit ? kAmountLimit : value);
}

// Set this before showOdds(true), which takes the visibility of the meter and the amount from it.
void ObjectZPR_BonusOdds::setProgressiveQualified(bool on) { _qualified = on ? 1 : 0; }

void ObjectZPR_BonusOdds::setBonusReelVisible(std::uint32_t j, bool on)
{
    if (j < kBonuses)
        _reels[j]->setVisible(on);
}

void ObjectZPR_BonusOdds::setBonusWinMeterVisible(std::uint32_t j, bool on)
{
    if (j < kBonuses)
        showNumber(*_winMeters[j], on);
}

void ObjectZPR_BonusOdds::setBonusWinValue(std::uint32_t j, std::uint32_t value)
{
    if (j < kBonuses)
        _winMeters[j]->setValueImmediate(value);
}

void ObjectZPR_BonusOdds::showOdds(bool open)
{
    const std::uint32_t j = bonus();
    if (!open) {
        // The numbers stay visible while the panel closes and only their blinking stops here;
        // update() hides them when the panel has ended.
        for (auto& v : _values)
            v->stopTrack(kValueBlink);
        _amount->stopTrack(kAmountBlink);
        playBank(*_panels[j], kClosing, false);
        _closing[j] = 1;
        return;
    }
    for (std::uint32_t k = 0; k < kBonuses; ++k) {
        if (k == j) {
            playBank(*_panels[k], kOpening, false);
        } else {
            _panels[k]->setVisible(false);
        }
        _reels[k]->setVisible(k == j);
        // The flags of all panels are cleared because hideBonus() hides the shared numbers too: a
        // panel still closing would take them away from the one just opened.
        _closing[k] = 0;
    }
    _open = j;
    for (std::uint32_t r = 0; r < ObjBonusReelMicaHandle::kReels; ++r)
        _reels[j]->setReelPosition(r, 0);
    // Values beyond the panel's row count are hidden, as an earlier panel may have shown more:
    // bonus 0 keeps values 0 to 6, bonus 1 uses all ten.
    for (std::uint32_t i = 0; i < kValues; ++i)
        showNumber(*_values[i], i < kRowCounts[j]);
    _meter->setVisible(_qualified != 0);
    showNumber(*_amount, _qualified != 0);
}

// Has no range check, since both callers loop below kBonuses. It hides the shared numbers along
// with the parts of bonus j.
void ObjectZPR_BonusOdds::hideBonus(std::uint32_t j)
{
    _panels[j]->setVisible(false);
    for (auto& v : _values)
        v->setVisible(false);
    _meter->setVisible(false);
    _amount->setVisible(false);
    _reels[j]->setVisible(false);
    _winMeters[j]->setVisible(false);
}

// Unlike showOdds(false), this plays no closing animation, and clearing the flags leaves update()
// nothing to finish.
void ObjectZPR_BonusOdds::hideAllOdds(bool keep)
{
    if (keep)
        return;
    for (std::uint32_t j = 0; j < kBonuses; ++j) {
        _panels[j]->stop();
        hideBonus(j);
        _closing[j] = 0;
    }
    for (auto& v : _values)
        v->stopTrack(kValueBlink);
    _amount->stopTrack(kAmountBlink);
}

// Row 2, for example, loops panel bank 5 and blinks value 2. While qualified, row 0 blinks the
// amount as well, because draw() shows it in place of value 0.
void ObjectZPR_BonusOdds::highlightOddsRow(std::uint32_t row)
{
    const std::uint32_t j = bonus();
    if (row >= kRowCounts[j])
        return;
    playBank(*_panels[j], kRowLit + std::int32_t(row), true);
    playLooping(*_values[row], kValueBlink);
    if (row == 0 && _qualified != 0)
        playLooping(*_amount, kAmountBlink);
}

void ObjectZPR_BonusOdds::startMiniReels() { _reels[bonus()]->startReels(); }

void ObjectZPR_BonusOdds::stopMiniReels(const SlotLogic& mini, std::uint32_t reel)
{
    if (reel >= ObjBonusReelMicaHandle::kReels)
        return;
    ObjBonusReelMicaHandle& reels = *_reels[bonus()];
    // The target is set before the stop is requested, so that the reel has its place to halt when
    // stopReel() is called.
    reels.setReelStopTarget(reel, miniReelPosition(reels.getStripLength(), std::uint32_t(mini.getStop(std::int32_t(reel)))));
    reels.stopReel(reel);
}

void ObjectZPR_BonusOdds::setMiniReelStopSounds(std::int32_t s0, std::int32_t s1, std::int32_t s2)
{
    ObjBonusReelMicaHandle& reels = *_reels[bonus()];
    reels.setReelStopSound(0, s0);
    reels.setReelStopSound(1, s1);
    reels.setReelStopSound(2, s2);
}

bool ObjectZPR_BonusOdds::areMiniReelsStopped() const
{
    const ObjBonusReelMicaHandle& reels = *_reels[bonus()];
    return reels.isReelStopped(0) && reels.isReelStopped(1) && reels.isReelStopped(2);
}

void ObjectZPR_BonusOdds::setMiniReelResult(std::uint32_t reel)
{
    // stopMiniReels() is handed its mini-slot, but here it is looked up through the core; when
    // either is null the reels stay as they are.
    GameLogicZPR* core = zephyrDisplayCore(_core);
    SlotLogic* mini = core != nullptr ? core->miniSlot(std::int32_t(bonus())) : nullptr;
    if (mini == nullptr || reel >= ObjBonusReelMicaHandle::kReels)
        return;
    ObjBonusReelMicaHandle& reels = *_reels[bonus()];
    reels.setReelPosition(reel, miniReelPosition(reels.getStripLength(), std::uint32_t(mini->getStop(std::int32_t(reel)))));
}

void ObjectZPR_BonusOdds::playMiniHighlight() { _reels[bonus()]->playHighlight(); }
void ObjectZPR_BonusOdds::setMiniHighlight(bool on) { _reels[bonus()]->setHighlight(on); }
bool ObjectZPR_BonusOdds::isMiniHighlightEnded() const { return _reels[bonus()]->isHighlightEnded(); }
bool ObjectZPR_BonusOdds::isPanelEnded() const { return _panels[bonus()]->isEnd(); }

// Cell 7 uses frame cast 61 and the reels of bonus 2. If the frame object is not found or does not
// implement the view, the last placement stays.
void ObjectZPR_BonusOdds::placeOnCell()
{
    GameObjectManager* objects = objectManager();
    GameObject* frame = objects != nullptr ? objects->find("ObjectZPR_ReelFrame") : nullptr;
    const auto* view = dynamic_cast<const ZephyrReelFrameView*>(frame);
    if (view == nullptr)
        return;
    float m[12];
    view->getFrameCastPlacement(kFrameCellCast + std::int32_t(_cell), m);
    _reels[bonus()]->setMatrix(m);
    _winMeters[bonus()]->setMatrix(m);
}

void ObjectZPR_BonusOdds::update()
{
    // The flag is needed beside isEnd() because an opening animation ends too: without it the
    // panel would vanish as soon as it was fully open.
    for (std::uint32_t j = 0; j < kBonuses; ++j)
        if (_closing[j] != 0 && _panels[j]->isEnd()) {
            hideBonus(j);
            _closing[j] = 0;
        }
    glb::MicaHandle& panel = *_panels[_open];
    float m[12];
    for (std::uint32_t i = 0; i < kRowCounts[_open]; ++i) {
        panel.getCastMatrix(m, 0, kFirstRowCast[_open] + std::int32_t(i));
        _values[i]->setMatrix(m);
    }
    if (_qualified != 0) {
        // The amount sits inside the meter and the meter inside the panel, so the panel's cast
        // placement is combined with that of cast 5 in the meter.
        float inMeter[12];
        panel.getCastMatrix(m, 0, kProgressiveCast[_open]);
        _meter->setMatrix(m);
        _meter->getCastMatrix(inMeter, 0, kMeterAmountCast);
        combinePlacement(m, inMeter, m);
        _amount->setMatrix(m);
    }
    placeOnCell();
    for (std::uint32_t j = 0; j < kBonuses; ++j) {
        _panels[j]->update();
        _reels[j]->update();
        _winMeters[j]->update();
    }
    for (auto& v : _values) {
        v->applyTrack(kValueBlink);
        v->update();
    }
    _meter->update();
    _amount->applyTrack(kAmountBlink);
    _amount->update();
}

void ObjectZPR_BonusOdds::draw(glb::SceneHandle* scene)
{
    // The mask has to be flushed before the other handles are drawn, as they pass the stencil test
    // only where it has raised the value.
    _mask->putRect(kWindow[0], kWindow[1], kWindow[2], kWindow[3], ore::Color32(255, 255, 255, 255));
    _mask->flush(scene);
    for (std::uint32_t j = 0; j < kBonuses; ++j) {
        if (_panels[j]->isVisible())
            _panels[j]->draw(scene);
        if (_reels[j]->isVisible())
            _reels[j]->draw(scene);
        if (_winMeters[j]->isVisible())
            _winMeters[j]->draw(scene);
    }
    if (_qualified != 0)
        _meter->draw(scene);
    // The index is unsigned, so it is tested before the decrement and the loop ends after row 0.
    // That row is drawn last, and while qualified the progressive amount takes its place.
    for (std::uint32_t i = kValues; i-- > 0;) {
        if (i == 0 && _qualified != 0)
            _amount->draw(scene);
        else if (_values[i]->isVisible())
            _values[i]->draw(scene);
    }
}

bool ObjectZPR_BonusOdds::release()
{
    _mask.reset();
    for (std::uint32_t j = 0; j < kBonuses; ++j) {
        _panels[j].reset();
        _reels[j].reset();
        _winMeters[j].reset();
    }
    for (auto& v : _values)
        v.reset();
    _meter.reset();
    _amount.reset();
    return true;
}

} // namespace app
