// MosaicDePico's main-screen backdrop, the layers over the grid and the win meter.
#include "mosaicdepico/ObjectMSC_Background.h"

#include "GameLib/MicaHandle.h"
#include "framework/screen/MultiFrameMicaHandle.h"
#include "framework/screen/ObjNumberMicaHandle.h"
#include "mosaicdepico/MscArt.h"

namespace app {

namespace {

// Runs the main screen's backdrop: five animation layers, a win meter with two amounts, and eight
// line-bet numbers placed by one of the layers. Once load has created the scenes and isReady finds
// them all in, onStart sets the normal state. After that, show calls jump straight to a state,
// while open and close calls play the way into or out of it. They use the handles without a null
// test, so they belong between load and release. Each update carries the chosen banks and tracks
// forward and fits the numbers to their casts.
constexpr const char* kBackdropScenes[ObjectMSC_Background::kLayers] = {"BG", "BG_Effect", "symbol_zoon",
                                                                     "pay_line_pos", "symbol_pos"};
// First casts of two runs: the meter's amounts sit on casts 13 and 14, the eight line numbers on
// casts 2 to 9 of the line-position layer.
constexpr std::int32_t kMeterCast = 13, kLineCast = 2;
// Meter tracks 3 to 5 are the win tracks; clearMeterWins relies on their being numbered above
// these three.
constexpr std::uint32_t kMeterIn = 0, kMeterRest = 1, kMeterOut = 2, kBetsPerLine = 8;
// Grid layer banks.
constexpr std::uint32_t kGridNormal = 0, kGridOpening = 1, kGridDoubleUp = 2, kGridLeaving = 3;
// Free-spin effect banks.
constexpr std::uint32_t kEffectOpening = 0, kEffectLoop = 1, kEffectClosing = 2;

} // namespace

// Defined here, where the handle classes are complete, because the unique_ptr members cannot
// destroy the types the header only forward-declares.
ObjectMSC_Background::ObjectMSC_Background() = default;
ObjectMSC_Background::~ObjectMSC_Background() = default;

bool ObjectMSC_Background::load()
{
    for (std::int32_t k = 0; k < kLayers; ++k) {
        layers_[k] = std::make_unique<glb::MicaHandle>();
        // The effect layer alone comes from the free-spin set; the scene name is picked by layer
        // index, so the table must keep the order of the Layer enum.
        loadMscMica(*layers_[k], k == Effect ? MscSet::FreeSpin : MscSet::Main, kBackdropScenes[k]);
        controls_[k].setHandle(layers_[k].get());
    }
    meter_ = std::make_unique<MultiFrameMicaHandle>();
    loadMscMica(*meter_, MscSet::Main, "WIN_Meter");
    for (auto& n : meterNumbers_) {
        n = std::make_unique<ObjNumberMicaHandle>();
        loadMscMica(*n, MscSet::Main, "Num_02");
    }
    for (auto& n : lineNumbers_) {
        n = std::make_unique<ObjNumberMicaHandle>();
        loadMscMica(*n, MscSet::Main, "Num_01_payline");
    }
    // True in every case: whether the scenes have arrived is for isReady to say, and a handle not
    // yet created counts there as not ready.
    return true;
}

bool ObjectMSC_Background::isReady()
{
    for (auto& l : layers_)
        if (!l || !l->isReady())
            return false;
    if (!meter_ || !meter_->isReady())
        return false;
    for (auto& n : meterNumbers_)
        if (!n || !n->isReady())
            return false;
    for (auto& n : lineNumbers_)
        if (!n || !n->isReady())
            return false;
    return true;
}

bool ObjectMSC_Background::release()
{
    for (std::int32_t k = 0; k < kLayers; ++k) {
        // The control holds a plain pointer to the layer, so it is detached before the layer is
        // destroyed.
        controls_[k].setHandle(nullptr);
        layers_[k].reset();
    }
    meter_.reset();
    for (auto& n : meterNumbers_)
        n.reset();
    for (auto& n : lineNumbers_)
        n.reset();
    return true;
}

void ObjectMSC_Background::onStart()
{
    resetBackground();
    for (auto& n : lineNumbers_)
        n->setupFromScene();
    for (auto& n : meterNumbers_)
        n->setupFromScene();
}

bool ObjectMSC_Background::isLayerVisible(std::int32_t k) const
{
    return k >= 0 && k < kLayers && layers_[k] && layers_[k]->isVisible();
}

std::uint32_t ObjectMSC_Background::meterTrack() const { return meter_ ? meter_->currentTrack() : 0; }
bool ObjectMSC_Background::isMeterVisible() const { return meter_ && meter_->isVisible(); }

// Puts the three grid layers on the same bank at frame 0, stopped, so they cannot be left in
// different states.
void ObjectMSC_Background::holdGrid(std::uint32_t bank)
{
    for (Layer k : {Zone, LinePositions, SymbolPositions})
        controls_[k].showStopped(bank, 0.0f);
}

void ObjectMSC_Background::showMeter(bool on)
{
    meter_->setVisible(on);
    for (auto& n : meterNumbers_)
        n->setVisible(on);
}

// Restarts a track from frame 0 and shows the meter, but leaves the two amounts' visibility alone;
// showMeter switches both together.
void ObjectMSC_Background::playMeterTrack(std::uint32_t track, bool loop)
{
    meter_->setVisible(true);
    meter_->selectTrack(track);
    meter_->setTrackFrame(track, 0.0f);
    meter_->setTrackLoop(track, loop);
    meter_->playTrack(track);
}

void ObjectMSC_Background::resetBackground()
{
    controls_[Back].play(0, 0.0f, true, false);
    controls_[Effect].showStopped(kEffectLoop, 0.0f);
    layers_[Effect]->setVisible(false);
    holdGrid(kGridNormal);
    playMeterTrack(kMeterRest, true);
    showMeter(true);
}

void ObjectMSC_Background::showFreeSpinBackground()
{
    controls_[Effect].play(kEffectLoop, 0.0f, true, false);
    holdGrid(kGridNormal);
    meter_->stopTrack(kMeterRest);
    showMeter(false);
}

void ObjectMSC_Background::openFreeSpinBackground()
{
    controls_[Effect].play(kEffectOpening, 0.0f, false, false);
    // The opening runs once and hands over to the loop through the control, so no later call is
    // needed to start it.
    controls_[Effect].playNext(kEffectLoop, true, false);
    holdGrid(kGridNormal);
    meter_->stopTrack(kMeterRest);
    // The amounts are not hidden here, so they stay attached to the meter's casts while it leaves.
    playMeterTrack(kMeterOut, false);
}

void ObjectMSC_Background::closeFreeSpinBackground()
{
    controls_[Effect].play(kEffectClosing, 0.0f, false, false);
    holdGrid(kGridNormal);
    playMeterTrack(kMeterIn, false);
    // Needed after playMeterTrack, which shows only the meter: without it amounts hidden by
    // showFreeSpinBackground would stay hidden.
    showMeter(true);
}

void ObjectMSC_Background::showDoubleUpBackground()
{
    controls_[Effect].showStopped(kEffectLoop, 0.0f);
    layers_[Effect]->setVisible(false);
    holdGrid(kGridDoubleUp);
    meter_->stopTrack(kMeterRest);
    showMeter(false);
}

void ObjectMSC_Background::openDoubleUpBackground()
{
    controls_[Effect].showStopped(kEffectOpening, 0.0f);
    controls_[Zone].play(kGridOpening, 0.0f, false, false);
    // Only the zone layer has a bank to follow its opening; the two position layers play theirs
    // once with nothing queued.
    controls_[Zone].playNext(kGridDoubleUp, true, false);
    controls_[LinePositions].play(kGridOpening, 0.0f, false, false);
    controls_[SymbolPositions].play(kGridOpening, 0.0f, false, false);
    meter_->stopTrack(kMeterRest);
    playMeterTrack(kMeterOut, false);
}

void ObjectMSC_Background::closeDoubleUpBackground()
{
    controls_[Effect].showStopped(kEffectOpening, 0.0f);
    // Nothing is queued after the leaving bank, so the next state call decides what the grid
    // shows.
    for (Layer k : {Zone, LinePositions, SymbolPositions})
        controls_[k].play(kGridLeaving, 0.0f, false, false);
    playMeterTrack(kMeterIn, false);
    showMeter(true);
}

void ObjectMSC_Background::showMeterWin(std::uint32_t track)
{
    showMeter(true);
    playMeterTrack(track, true);
}

void ObjectMSC_Background::clearMeterWins()
{
    // Rewinds all three win tracks, whichever was playing, so none keeps a pose from the middle of
    // a win.
    for (std::uint32_t t = 3; t <= 5; ++t) {
        meter_->stopTrack(t);
        meter_->setTrackFrame(t, 0.0f);
    }
    // A meter on its way out is left to finish; going on could bring it back to rest.
    if (meter_->currentTrack() == kMeterOut)
        return;
    for (std::uint32_t t = 3; t <= 5; ++t)
        meter_->applyTrack(t);
    // Only a win track gives way to rest. With track 4 current the meter returns to track 1,
    // looped; with track 0 current its entry plays on.
    if (meter_->currentTrack() >= 3)
        playMeterTrack(kMeterRest, true);
}

void ObjectMSC_Background::setMeterValue0(std::uint32_t value) { meterNumbers_[0]->setValueImmediate(value); }
void ObjectMSC_Background::setMeterValue1(std::uint32_t value) { meterNumbers_[1]->setValueImmediate(value); }

void ObjectMSC_Background::setLineBets(std::uint32_t bet)
{
    // Integer division drops any remainder: a bet of 40 shows 5 on each line, and so would 44.
    for (auto& n : lineNumbers_)
        n->setValueImmediate(bet / kBetsPerLine);
}

void ObjectMSC_Background::update()
{
    for (auto& c : controls_)
        c.update();
    // The line numbers have no place of their own: position and colour are copied each frame from
    // casts of the line-position layer. This comes after the controls have run, so a bank changed
    // in this frame is already chosen when the casts are read.
    for (std::int32_t k = 0; k < kLineNumbers; ++k) {
        float m[12];
        layers_[LinePositions]->getCastMatrix(m, 0, kLineCast + k);
        lineNumbers_[k]->setMatrix(m);
        ore::Color32 colour;
        layers_[LinePositions]->getCastColor(colour, 0, kLineCast + k);
        lineNumbers_[k]->setColor(colour);
    }
    for (std::int32_t k = 0; k < 2; ++k)
        attachToCast(*meterNumbers_[k], *meter_, kMeterCast + k, false);
    for (auto& l : layers_)
        l->update();
    for (auto& n : lineNumbers_)
        n->update();
    meter_->applyCurrentTrack();
    meter_->update();
    for (auto& n : meterNumbers_)
        n->update();
}

void ObjectMSC_Background::draw(glb::SceneHandle* scene)
{
    for (auto& l : layers_)
        l->draw(scene);
    meter_->draw(scene);
    for (auto& n : meterNumbers_)
        n->draw(scene);
}

} // namespace app
