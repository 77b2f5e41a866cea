// The window in which waiting 100-yen coins become medals, with its one-reel bonus slot.
#include "framework/screen/ObjectCoinExchangeFrame.h"

#include <vector>

#include "GameLib/MicaHandle.h"
#include "GameLib/PrimitiveHandle.h"
#include "framework/SlotDataRecord.h"
#include "framework/SlotLogic.h"
#include "framework/screen/MicaAnimeControl.h"
#include "framework/screen/ObjNumberMicaHandle.h"
#include "framework/screen/ObjectAdvertise.h"
#include "framework/screen/ScreenServices.h"
#include "framework/screen/SlotReelObj.h"

namespace app {

namespace {
// Shows the coin exchange window and, with the bonus on, a reel whose cells stand for one, two or
// three times the medals per 100 yen. The window's casts carry the other parts: update() moves the
// reel, attaches parts and cells to those casts, steps the tracks and remembers where the reel
// stands; draw() then limits the cells to the reel window with two stencil rectangles. _mode,
// _exchangeEnabled and _bonusOn choose the looks, and refreshParts() applies the last two.
// startReel() and stopReel() bracket a spin whose stop comes from the SlotLogic passed in.
constexpr const char* kSet = "Soft_ConPane";
enum Part : std::uint32_t { kButtons = 0, kButtonEffect = 1, kSlot = 2, kSymbols = 3 };
// One of the first four is the window's current track; kEnabled is applied on top of it in each
// update and is set by frame, not played.
enum Track : std::uint32_t { kOpen = 0, kChange = 1, kCounting = 2, kClose = 3, kEnabled = 4 };
constexpr std::int32_t kMedalsCast = 14, kCoinsCast = 15, kButtonsCast = 16, kReelCast = 17, kBalloonCast = 18;
constexpr std::uint32_t kMaxCoins = 99, kMaxMedals = 99999;

void setStencil(glb::MicaHandle& h, std::uint32_t func, std::uint32_t fail, std::uint32_t zfail, std::uint32_t pass)
{
    h.setStencilEnable(true);
    h.setStencilFunc(func);
    h.setStencilFailOp(fail);
    h.setStencilZFailOp(zfail);
    h.setStencilPassOp(pass);
    h.setStencilRef(1);
    h.setStencilMask(255);
}

// The colour mask is off, so the rectangles drawn with this change the stencil and leave the
// picture alone.
void setStencil(glb::SpriteHandle& h, std::uint32_t func, std::uint32_t fail, std::uint32_t zfail, std::uint32_t pass)
{
    h.setColorMask(false, false, false, false);
    h.setStencilEnable(true);
    h.setStencilFunc(func);
    h.setStencilFailOp(fail);
    h.setStencilZFailOp(zfail);
    h.setStencilPassOp(pass);
    h.setStencilRef(1);
    h.setStencilMask(255);
    h.setStencilWriteMask(255);
}

// m is a 3 by 4 matrix stored by rows, so x and y of the translation are at 3 and 7; z at 11 is
// left out. The result is always 0.
std::uint32_t translationOf(const float m[12], float& x, float& y)
{
    x = m[3];
    y = m[7];
    return 0;
}
} // namespace

ObjectCoinExchangeFrame::ObjectCoinExchangeFrame() = default;
ObjectCoinExchangeFrame::~ObjectCoinExchangeFrame() = default;

bool ObjectCoinExchangeFrame::load()
{
    _window = std::make_unique<MultiFrameMicaHandle>();
    loadCommonMica(*_window, kSet, "yen100_window");
    static constexpr const char* kParts[4] = {"yen100_buttons", "yen100_buttons_effect", "yen100_Slot", "yen100_kigou"};
    for (std::uint32_t i = 0; i < 4; ++i) {
        _parts[i] = std::make_unique<glb::MicaHandle>();
        loadCommonMica(*_parts[i], kSet, kParts[i]);
        // Each control is given a plain pointer to its part, so release() has to clear it before
        // the part goes.
        _controls[i] = std::make_unique<MicaAnimeControl>(_parts[i].get());
    }
    _coins = std::make_unique<ObjNumberMicaHandle>();
    loadCommonMica(*_coins, kSet, "Num_Y_02");
    _medals = std::make_unique<ObjNumberMicaHandle>();
    loadCommonMica(*_medals, kSet, "Num_Y_02");
    _balloon = std::make_unique<MultiFrameMicaHandle>();
    loadCommonMica(*_balloon, kSet, "hukidasi_00");
    for (std::uint32_t k = 0; k < 4; ++k) {
        _cellBases[k] = std::make_unique<glb::MicaHandle>();
        loadCommonMica(*_cellBases[k], kSet, "yen100_Slot_dodai");
        _cellNumbers[k] = std::make_unique<ObjNumberMicaHandle>();
        loadCommonMica(*_cellNumbers[k], kSet, "Num_Y_01");
    }
    _maskWindow = std::make_unique<glb::SpriteHandle>(false, 1);
    _maskScreen = std::make_unique<glb::SpriteHandle>(false, 1);
    ScreenServices* services = screenServices();
    // Without services or an engine there is no reel yet, and the methods below test _reel for
    // that; setReelStrip() can supply it later.
    if (SlotLogic* engine = services != nullptr ? services->bonusReelEngine() : nullptr)
        setReelStrip(*engine);
    return true;
}

bool ObjectCoinExchangeFrame::isReady()
{
    if (!_window || !_window->isReady() || !_coins->isReady() || !_medals->isReady() || !_balloon->isReady())
        return false;
    for (std::uint32_t i = 0; i < 4; ++i)
        if (!_parts[i]->isReady() || !_cellBases[i]->isReady() || !_cellNumbers[i]->isReady())
            return false;
    return true;
}

void ObjectCoinExchangeFrame::onStart()
{
    _window->setVisible(false);
    for (ObjNumberMicaHandle* n : {_coins.get(), _medals.get()}) {
        n->setupFromScene();
        n->setVisible(true);
    }
    // The screen mask clears the stencil to 1; the reel window's rectangle marks 2,
    // and the cells draw only where the stencil holds 2 (function 2: equal, read mask 255).
    setStencil(*_maskScreen, 1, 1, 1, 1);
    setStencil(*_maskWindow, 1, 0, 0, 3);
    for (std::uint32_t k = 0; k < 4; ++k) {
        _cellBases[k]->setAnime(1);
        setStencil(*_cellBases[k], 2, 0, 0, 0);
        setStencil(*_cellNumbers[k], 2, 0, 0, 0);
        _cellNumbers[k]->setupFromScene();
        _cellNumbers[k]->setVisible(true);
        _cellNumbers[k]->setValueImmediate(0);
    }
}

// Replaces the reel with a new one built from strip 0 of the engine. An engine without reels gives
// an empty strip, on which stopReel() does nothing.
void ObjectCoinExchangeFrame::setReelStrip(const SlotLogic& engine)
{
    _reel = std::make_unique<SlotReelObj>();
    _reel->setSpinSpeed(kSpinSpeed);
    _reel->setPitch(kCellPitch);
    std::vector<std::uint32_t> symbols;
    if (engine.reelCount() > 0) {
        const SlotStop* strip = engine.strip(0);
        for (std::int32_t i = 0; i < engine.reelLength(0); ++i)
            symbols.push_back(strip[i].symbol);
    }
    _reel->setStrip(symbols.data(), std::int32_t(symbols.size()));
    setReelSymbols(engine);
}

void ObjectCoinExchangeFrame::setReelSymbols(const SlotLogic& engine)
{
    if (_reel)
        _reel->setStopIndex(engine.reelCount() > 0 ? engine.getStop(0) : 0);
}

void ObjectCoinExchangeFrame::startReel()
{
    if (_reel)
        _reel->startSpin();
    for (std::uint32_t i : {kSlot, kSymbols}) {
        _parts[i]->setVisible(true);
        _parts[i]->setAnime(1);
        _parts[i]->setLoop(false);
        _parts[i]->play();
    }
    _balloon->setVisible(true);
    _balloon->setTrackFrame(3, 2.0f);
    _balloon->applyTrack(3);
    _balloon->selectTrack(0);
    _balloon->setTrackLoop(0, false);
    _balloon->playTrack(0);
}

void ObjectCoinExchangeFrame::stopReel(const SlotLogic& engine)
{
    // An empty strip has to be turned away here, since the modulo below would divide by zero.
    if (!_reel || _reel->length() == 0)
        return;
    // The length is added before subtracting 1 so that the first stop wraps: with 20 positions,
    // stop 0 gives 19 and stop 5 gives 4.
    const std::int32_t length = _reel->length();
    // One strip position ahead, so that the engine's stop lands in the paying cell (row 1).
    _reel->stopAt((engine.getStop(0) + length - 1) % length, 1.0f);
}

// A missing reel counts as stopped, so that a caller waiting for the stop is not held up.
bool ObjectCoinExchangeFrame::isReelStopped() const { return !_reel || _reel->isStopped(); }

void ObjectCoinExchangeFrame::open()
{
    _mode = 0;
    _window->setVisible(true);
    _balloon->setVisible(false);
    _window->setTrackFrame(kEnabled, enabledFrame());
    refreshParts();
    _window->selectTrack(kOpen);
    _window->setTrackLoop(kOpen, false);
    _window->playTrack(kOpen);
}

// The window stays visible while the closing track runs; update() hides it at the end. Mode -1
// puts the button at frame 0 meanwhile.
void ObjectCoinExchangeFrame::close()
{
    _mode = -1;
    _window->setTrackFrame(kEnabled, enabledFrame());
    _window->selectTrack(kClose);
    _window->setTrackLoop(kClose, false);
    _window->playTrack(kClose);
}

// Can hide the window at once, without the closing track, but does not show it: open() does that.
// The enabled flag is stored without refreshing the parts.
void ObjectCoinExchangeFrame::setShown(bool shown, bool enabled)
{
    _exchangeEnabled = enabled ? 1 : 0;
    if (!shown)
        _window->setVisible(false);
}

void ObjectCoinExchangeFrame::setExchangeEnabled(bool enabled)
{
    // An unchanged value returns early, so a call on every frame does not keep restarting the
    // change track.
    if ((_exchangeEnabled != 0) == enabled)
        return;
    _exchangeEnabled = enabled ? 1 : 0;
    _window->setTrackFrame(kEnabled, enabledFrame());
    refreshParts();
    _window->selectTrack(kChange);
    _window->setTrackLoop(kChange, false);
    _window->playTrack(kChange);
}

void ObjectCoinExchangeFrame::setBonusOn(bool on)
{
    if ((_bonusOn != 0) == on)
        return;
    _bonusOn = on ? 1 : 0;
    refreshParts();
}

// Counts above the limit show as the limit: 120 coins show as 99.
void ObjectCoinExchangeFrame::setCoinCount(std::uint32_t n) { _coins->setValueImmediate(n < kMaxCoins ? n : kMaxCoins); }
void ObjectCoinExchangeFrame::setMedals(std::uint32_t n) { _medals->setValueImmediate(n < kMaxMedals ? n : kMaxMedals); }
void ObjectCoinExchangeFrame::showMedals() { _medals->setVisible(true); }

// Mode 1 makes update() put the button at frame 3 whether the exchange is enabled or not.
void ObjectCoinExchangeFrame::markExchanged()
{
    _mode = 1;
    _parts[kButtonEffect]->stop();
    _parts[kButtonEffect]->setVisible(false);
}

void ObjectCoinExchangeFrame::setCounting(bool on)
{
    const std::uint32_t track = on ? kCounting : kChange;
    _window->selectTrack(track);
    _window->setTrackLoop(track, true);
    _window->playTrack(track);
}

void ObjectCoinExchangeFrame::refreshParts()
{
    // The bonus layout hides the medals and symbols, yet showMedals() and startReel() may bring
    // them back until the next refresh.
    if (_bonusOn != 0) {
        _medals->setVisible(false);
        _parts[kSymbols]->setVisible(false);
        _parts[kButtons]->setAnime(0);
    } else {
        _medals->setVisible(true);
        _parts[kSymbols]->setVisible(true);
        _controls[kSymbols]->play(0, 0.0f, false, false);
        _parts[kButtons]->setAnime(1);
    }
    if (_exchangeEnabled == 0) {
        _parts[kButtonEffect]->setVisible(false);
    } else {
        _parts[kButtonEffect]->setVisible(true);
        _controls[kButtonEffect]->play(_bonusOn != 0 ? 0 : 1, 0.0f, true, false);
    }
}

void ObjectCoinExchangeFrame::update()
{
    // The reel moves first so that the cells below use this frame's offset and symbols.
    if (_reel)
        _reel->update();
    attachToCast(*_parts[kButtons], *_window, kButtonsCast, false);
    attachToCast(*_parts[kButtonEffect], *_window, kButtonsCast, false);
    attachToCast(*_parts[kSlot], *_window, kReelCast, false);
    attachToCast(*_parts[kSymbols], *_window, kReelCast, false);
    attachToCast(*_coins, *_window, kCoinsCast, true);
    attachToCast(*_medals, *_window, kMedalsCast, true);
    float reelAt[12];
    _window->getPartTransformAtCurrentTrack(reelAt, 0, kReelCast);
    // Kept for draw(), whose stencil rectangle has to sit where the cells are placed.
    translationOf(reelAt, _reelX, _reelY);

    const std::uint32_t cells = _bonusOn != 0 ? 4 : 1;
    for (std::uint32_t k = 0; k < cells; ++k) {
        float m[12];
        for (int i = 0; i < 12; ++i)
            m[i] = reelAt[i];
        if (_bonusOn != 0 && _reel) {
            // The cell's offset along the reel window's own axes.
            const float dy = float(kCellPitch * std::int32_t(k) - _reel->cellOffset() - kCellPitch);
            // Column 1 of the matrix is the window's own y axis, so the cells follow its tilt and
            // scale. With cellOffset() at 0, cell 0 lies one pitch before the reel cast, cell 1 on
            // it, and cells 2 and 3 one and two pitches after.
            m[3] += dy * m[1];
            m[7] += dy * m[5];
            m[11] += dy * m[9];
        }
        _cellBases[k]->setMatrix(m);
        _cellNumbers[k]->setMatrix(m);
        if (_bonusOn == 0) {
            _cellNumbers[k]->setValueImmediate(_medalsPer100);
            continue;
        }
        // Symbols 1, 2 and 3 stand for one, two and three times _medalsPer100: at 5 the cells show
        // 5, 10 and 15. Another symbol, or no reel, leaves the cell's frame and number as they
        // were.
        switch (_reel ? _reel->getSymbolAt(std::int32_t(k)) : 0) {
        case 1:
            _cellBases[k]->setFrame(2.0f);
            _cellNumbers[k]->setValueImmediate(_medalsPer100);
            break;
        case 2:
            _cellBases[k]->setFrame(0.0f);
            _cellNumbers[k]->setValueImmediate(2 * _medalsPer100);
            break;
        case 3:
            _cellBases[k]->setFrame(1.0f);
            _cellNumbers[k]->setValueImmediate(3 * _medalsPer100);
            break;
        default:
            break;
        }
    }
    attachToCast(*_balloon, *_window, kBalloonCast, false);
    // Frame 3 once exchanged, 2 while open and enabled, 0 when closing or disabled.
    _parts[kButtons]->setFrame(_mode > 0 ? 3.0f : _mode == 0 && _exchangeEnabled != 0 ? 2.0f : 0.0f);

    for (auto& c : _controls)
        c->update();
    if (_window->currentTrack() == kClose && _window->isTrackEnded(kClose)) {
        _window->stopTrack(kClose);
        _window->setVisible(false);
    }
    _window->applyCurrentTrack();
    _window->applyTrack(kEnabled);
    _window->update();
    for (auto& p : _parts)
        p->update();
    _coins->update();
    _medals->update();
    for (std::uint32_t k = 0; k < 4; ++k) {
        _cellBases[k]->update();
        _cellNumbers[k]->update();
    }

    // The opening track 0 leads into the looping track 1; the end of track 2 hides the balloon.
    if (_balloon->isTrackEnded(0)) {
        _balloon->stopTrack(0);
        _balloon->selectTrack(1);
        _balloon->setTrackLoop(1, true);
        _balloon->playTrack(1);
    } else if (_balloon->isTrackEnded(2)) {
        _balloon->stopTrack(2);
        _balloon->setVisible(false);
    }
    _balloon->applyCurrentTrack();
    _balloon->update();
}

void ObjectCoinExchangeFrame::draw(glb::SceneHandle* scene)
{
    if (!_window)
        return;
    _window->draw(scene);
    // The stencil is reset over the whole screen before the reel rectangle is marked, so marks
    // left at an earlier reel position do not let cells through.
    _maskScreen->putRect(0.0f, 0.0f, 1280.0f, 1024.0f, ore::Color32(0, 0, 0, 0));
    _maskScreen->flush(scene);
    if (_window->isVisible()) {
        // The rectangle is 104 by 112 around the reel cast: at (600, 400) it covers x 548 to 652
        // and y 344 to 456.
        _maskWindow->putRect(_reelX - 52.0f, _reelY - 56.0f, 104.0f, 112.0f, ore::Color32(0, 0, 0, 0));
        _maskWindow->flush(scene);
        if (_bonusOn != 0) {
            for (auto& b : _cellBases)
                b->draw(scene);
            for (auto& n : _cellNumbers)
                n->draw(scene);
            _balloon->draw(scene);
        } else {
            _cellBases[0]->draw(scene);
        }
        _parts[kButtons]->draw(scene);
        _parts[kButtonEffect]->draw(scene);
        _parts[kSymbols]->draw(scene);
        if (_bonusOn != 0)
            _parts[kSlot]->draw(scene);
        // The numbers stand on the window's casts and keep their colour while it is hidden:
        // drawn alone they would sit over the game on every title's main screen.
        _coins->draw(scene);
        _medals->draw(scene);
    }
}

bool ObjectCoinExchangeFrame::release()
{
    // The controls are null if load() never ran, hence the test.
    for (auto& c : _controls)
        if (c)
            c->setHandle(nullptr);
    _window.reset();
    for (auto& p : _parts)
        p.reset();
    _coins.reset();
    _medals.reset();
    _balloon.reset();
    for (std::uint32_t k = 0; k < 4; ++k) {
        _cellBases[k].reset();
        _cellNumbers[k].reset();
    }
    _maskWindow.reset();
    _maskScreen.reset();
    _reel.reset();
    return true;
}

} // namespace app
