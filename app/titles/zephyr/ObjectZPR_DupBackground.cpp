// The double-up backdrop: a dealer figure and a meter of four amounts sliding over the game.
#include "zephyr/ObjectZPR_DupBackground.h"

#include <algorithm>

#include "GameLib/MicaHandle.h"
#include "framework/screen/MicaAnimeControl.h"
#include "framework/screen/ObjNumberMicaHandle.h"
#include "zephyr/ZephyrArt.h"

namespace app {

namespace {
// Runs the double-up scene on two levels: the backdrop plays numbered tracks chosen mostly through
// playCurrent(), while the dealer and the meter play banks through their own animation controls. A
// slide out is finished in update(), which clears _shown and hides the backdrop once the current
// track has ended; until then draw() goes on drawing. update() also hands the meter's cast
// placements and colours to the four amounts.
enum Track : std::uint32_t { kSlideIn = 0, kStanding = 1, kSlideOut = 2, kResult = 3, kFlash = 6 };
// The first three banks serve both dealer and meter. The last two are the meter's; on the dealer
// the same numbers are entry banks.
enum Bank : std::uint32_t { kArrive = 0, kStand = 1, kLeave = 2, kWin0 = 3, kWin2 = 4 };
// The nine dealer variants, 0 to 8, have their entries in banks 3 to 11 and the matching loops in
// 12 to 20, so variant 4 enters with 7 and loops 16.
constexpr std::uint32_t kDealerEntry = 3, kDealerLoop = 12, kDealerLast = 8;
constexpr std::uint32_t kBlink0 = 7, kBlink2 = 8, kDigits = 7;
constexpr std::int32_t kAmountCast = 29;
// These casts are not evenly spaced, unlike the placement casts 29 to 32, hence a table.
constexpr std::int32_t kColourCasts[ObjectZPR_DupBackground::kAmounts] = {2, 9, 16, 22};
} // namespace

ObjectZPR_DupBackground::ObjectZPR_DupBackground() = default;
ObjectZPR_DupBackground::~ObjectZPR_DupBackground() = default;

bool ObjectZPR_DupBackground::load()
{
    _currentTrack = kStanding;
    _backdrop = std::make_unique<MultiFrameMicaHandle>();
    loadZephyrMica(*_backdrop, ZephyrSet::Dup, "Background_01");
    for (auto& a : _amounts) {
        a = std::make_unique<ObjNumberMicaHandle>();
        loadZephyrMica(*a, ZephyrSet::Dup, "Num_01");
    }
    _dealer = std::make_unique<glb::MicaHandle>();
    loadZephyrMica(*_dealer, ZephyrSet::Dup, "Dealer_01");
    _meter = std::make_unique<glb::MicaHandle>();
    loadZephyrMica(*_meter, ZephyrSet::Dup, "Meter_01");
    _dealerControl = std::make_unique<MicaAnimeControl>(_dealer.get());
    _meterControl = std::make_unique<MicaAnimeControl>(_meter.get());
    _shown = _slidingIn = _slidingOut = 0;
    return true;
}

bool ObjectZPR_DupBackground::isReady()
{
    if (!_backdrop || !_backdrop->isReady() || !_dealer->isReady() || !_meter->isReady())
        return false;
    return std::all_of(std::begin(_amounts), std::end(_amounts), [](const auto& a) { return a->isReady(); });
}

void ObjectZPR_DupBackground::onStart()
{
    _backdrop->selectTrack(kStanding);
    _backdrop->setTrackLoop(kStanding, true);
    // Standing and flash are set to loop; the slide tracks are not, since update() waits for their
    // end.
    _backdrop->setTrackLoop(kFlash, true);
    for (auto& a : _amounts) {
        a->setupFromScene();
        a->setDigitCount(kDigits);
    }
    _dealerControl->play(kStand, 0.0f, true, false);
}

// Records the track because update() asks _currentTrack whether a slide has ended. With play false
// the track is selected at frame 0 but not started.
void ObjectZPR_DupBackground::playCurrent(std::uint32_t track, bool play)
{
    _currentTrack = track;
    _backdrop->selectTrack(track);
    _backdrop->setTrackFrame(track, 0.0f);
    if (play)
        _backdrop->playTrack(track);
}

void ObjectZPR_DupBackground::slideDupBackground(bool in)
{
    _backdrop->setTrackFrame(kStanding, 0.0f);
    _backdrop->applyTrack(kStanding);
    _backdrop->setVisible(true);
    if (in) {
        playCurrent(kSlideIn, true);
        // The two flags exclude each other, so a slide in that interrupts a slide out also cancels
        // the hiding at its end.
        _slidingIn = 1;
        _slidingOut = 0;
        for (MicaAnimeControl* c : {_dealerControl.get(), _meterControl.get()}) {
            c->play(kArrive, 0.0f, false, false);
            c->playNext(kStand, true, false);
        }
    } else {
        playCurrent(kSlideOut, true);
        _slidingOut = 1;
        _slidingIn = 0;
        for (MicaAnimeControl* c : {_dealerControl.get(), _meterControl.get()})
            c->play(kLeave, 0.0f, false, true);
    }
    // Set for the slide out too, as the scene must still be drawn while it leaves; update() clears
    // it afterwards.
    _shown = 1;
}

// Switches without a slide: the backdrop track is only selected, not played, and the dealer's
// animation is left alone.
void ObjectZPR_DupBackground::setDupBackgroundShown(bool shown)
{
    if (shown) {
        playCurrent(kStanding, false);
        _backdrop->setVisible(true);
        _shown = 1;
        _meterControl->play(kStand, 0.0f, false, false);
    } else {
        playCurrent(kSlideIn, false);
        _backdrop->setVisible(false);
        _shown = 0;
        _meterControl->showStopped(kArrive, 0.0f);
    }
}

void ObjectZPR_DupBackground::playDupFlash() { playCurrent(kFlash, true); }

void ObjectZPR_DupBackground::playDupStanding() { playCurrent(kStanding, true); }

// Unlike playDupStanding(), this does not rewind the track.
void ObjectZPR_DupBackground::stopDupStanding()
{
    _currentTrack = kStanding;
    _backdrop->selectTrack(kStanding);
    _backdrop->stopTrack(kStanding);
}

void ObjectZPR_DupBackground::playDupResult(std::uint32_t k)
{
    // Results 0 to 2 use tracks 3 to 5; a k of 3 would reach track 6, the flash.
    if (k >= 3)
        return;
    _backdrop->setTrackFrame(kStanding, 0.0f);
    playCurrent(kResult + k, true);
}

// Only amounts 0 and 2 have a win animation: 0 plays meter bank 3 with blink track 7, and 2 plays
// bank 4 with track 8.
void ObjectZPR_DupBackground::showMeterWin(std::uint32_t k)
{
    if (k != 0 && k != 2)
        return;
    const std::uint32_t blink = k == 0 ? kBlink0 : kBlink2;
    _meterControl->play(k == 0 ? kWin0 : kWin2, 0.0f, true, false);
    _amounts[k]->setTrackFrame(blink, 0.0f);
    _amounts[k]->setTrackLoop(blink, true);
    _amounts[k]->playTrack(blink);
}

void ObjectZPR_DupBackground::stopMeterWin()
{
    _meterControl->showStopped(kStand, 0.0f);
    _backdrop->stopTrack(kFlash);
    // Both blinks are stopped, so the caller need not know which amount was winning.
    _amounts[0]->stopTrack(kBlink0);
    _amounts[2]->stopTrack(kBlink2);
    // The blink left its last frame on the digits: draw the amounts again.
    for (std::uint32_t i : {0u, 2u})
        _amounts[i]->setValueImmediate(_amounts[i]->targetValue());
}

void ObjectZPR_DupBackground::setMeterValue(std::uint32_t i, std::uint32_t value)
{
    if (i < kAmounts)
        _amounts[i]->setValueImmediate(value);
}

void ObjectZPR_DupBackground::playDealer(std::uint32_t k)
{
    const std::uint32_t entry = std::min(k, kDealerLast);
    // When the wanted loop is already current the entry is not played again. A k above 8 counts as
    // 8, so 10 enters with bank 11 and loops 20.
    if (_dealerControl->currentAnimation() == kDealerLoop + entry)
        return;
    _dealerControl->play(kDealerEntry + entry, 0.0f, false, false);
    _dealerControl->playNext(kDealerLoop + entry, true, false);
}

// Goes straight to the loop without the entry, and leaves a loop that is already current running
// instead of restarting it.
void ObjectZPR_DupBackground::showDealerLoop(std::uint32_t k)
{
    const std::uint32_t loop = kDealerLoop + std::min(k, kDealerLast);
    if (_dealerControl->currentAnimation() != loop)
        _dealerControl->play(loop, 0.0f, true, false);
}

void ObjectZPR_DupBackground::resetDealer()
{
    _dealerControl->play(kArrive, _dealer->getFrameCount(), false, false);
}

void ObjectZPR_DupBackground::update()
{
    // The end is asked of _currentTrack, so the track chosen last is the one waited for.
    if (_slidingOut != 0 && _backdrop->isTrackEnded(_currentTrack)) {
        _slidingOut = 0;
        _shown = 0;
        _backdrop->setVisible(false);
    }
    if (_slidingIn != 0 && _backdrop->isTrackEnded(_currentTrack))
        _slidingIn = 0;
    // The amounts ride on the meter's locators, so they move and fade with it.
    for (std::uint32_t i = 0; i < kAmounts; ++i) {
        float m[12];
        ore::Color32 c;
        _meter->getCastMatrix(m, 0, kAmountCast + std::int32_t(i));
        _meter->getCastColor(c, 0, kColourCasts[i]);
        _amounts[i]->setMatrix(m);
        _amounts[i]->setColor(c);
    }
    _backdrop->applyCurrentTrack();
    _backdrop->update();
    for (auto& a : _amounts) {
        a->applyTrack(kBlink0);
        a->applyTrack(kBlink2);
        a->update();
    }
    // The controls are updated before the handles they drive.
    _dealerControl->update();
    _meterControl->update();
    _dealer->update();
    _meter->update();
}

void ObjectZPR_DupBackground::draw(glb::SceneHandle* scene)
{
    if (_shown == 0)
        return;
    _backdrop->draw(scene);
    _dealer->draw(scene);
    _meter->draw(scene);
    for (auto& a : _amounts)
        a->draw(scene);
}

bool ObjectZPR_DupBackground::release()
{
    // The controls were built on raw pointers to the dealer and meter handles, so they go before
    // those handles are destroyed.
    _dealerControl.reset();
    _meterControl.reset();
    _backdrop.reset();
    for (auto& a : _amounts)
        a.reset();
    _dealer.reset();
    _meter.reset();
    return true;
}

} // namespace app
