// MosaicDePico's free-spin window: four counters riding on it and the plus-one effect of an added spin.
#include "mosaicdepico/ObjectMSC_FreeSpinFrame.h"

#include "GameLib/MicaHandle.h"
#include "framework/screen/ObjNumberMicaHandle.h"
#include "mosaicdepico/MscArt.h"

namespace app {

namespace {
// Drives a window animation, a separate plus-one effect and four number handles that take their
// place from the window. load() creates the handles and lends them to the two controls, and
// onStart() needs them ready, since it uses them unchecked. The show, open, close and play calls
// only steer the controls. update() then carries the pose, colour and visibility of the window
// over to the counters, and draw() puts the window down first, the counters next and the plus-one
// effect last.
constexpr const char* kCounterScenes[ObjectMSC_FreeSpinFrame::kCounters] = {"Num_02", "Num_03", "Num_03", "Num_04"};
// Counter k rides on window cast 9 + k, so the four counters use casts 9 to 12.
constexpr std::int32_t kFirstCounterCast = 9;
constexpr std::uint32_t kWindowOpening = 0, kWindowLoop = 1, kWindowClosing = 2;
} // namespace

ObjectMSC_FreeSpinFrame::ObjectMSC_FreeSpinFrame() = default;
ObjectMSC_FreeSpinFrame::~ObjectMSC_FreeSpinFrame() = default;

bool ObjectMSC_FreeSpinFrame::load()
{
    window_ = std::make_unique<glb::MicaHandle>();
    loadMscMica(*window_, MscSet::FreeSpin, "spin_window");
    plusOne_ = std::make_unique<glb::MicaHandle>();
    loadMscMica(*plusOne_, MscSet::FreeSpin, "plus1_effect");
    windowControl_.setHandle(window_.get());
    plusOneControl_.setHandle(plusOne_.get());
    for (std::int32_t k = 0; k < kCounters; ++k) {
        counters_[k] = std::make_unique<ObjNumberMicaHandle>();
        loadMscMica(*counters_[k], MscSet::FreeSpin, kCounterScenes[k]);
    }
    return true;
}

bool ObjectMSC_FreeSpinFrame::isReady()
{
    // The null tests make this answer false before load() and after release().
    if (!window_ || !window_->isReady() || !plusOne_ || !plusOne_->isReady())
        return false;
    for (auto& c : counters_)
        if (!c || !c->isReady())
            return false;
    return true;
}

bool ObjectMSC_FreeSpinFrame::release()
{
    // The controls hold plain pointers to the handles, so they are detached before the handles are
    // destroyed.
    windowControl_.setHandle(nullptr);
    plusOneControl_.setHandle(nullptr);
    window_.reset();
    plusOne_.reset();
    for (auto& c : counters_)
        c.reset();
    return true;
}

void ObjectMSC_FreeSpinFrame::onStart()
{
    windowControl_.showStopped(kWindowOpening, 0.0f);
    plusOneControl_.showStopped(0, 0.0f);
    // Hiding comes after showStopped(), so both scenes start hidden whatever that call does to
    // visibility.
    window_->setVisible(false);
    plusOne_->setVisible(false);
    for (auto& c : counters_)
        c->setupFromScene();
}

bool ObjectMSC_FreeSpinFrame::isWindowVisible() const { return window_ && window_->isVisible(); }

void ObjectMSC_FreeSpinFrame::showSpinWindow() { windowControl_.play(kWindowLoop, 0.0f, true, false); }

void ObjectMSC_FreeSpinFrame::openSpinWindow()
{
    windowControl_.play(kWindowOpening, 0.0f, false, false);
    // The loop is queued behind the opening; showSpinWindow() goes straight to it instead.
    windowControl_.playNext(kWindowLoop, true, false);
}

void ObjectMSC_FreeSpinFrame::closeSpinWindow()
{
    windowControl_.play(kWindowClosing, 0.0f, false, false);
    windowControl_.playNext(kWindowOpening, false, true);
}

void ObjectMSC_FreeSpinFrame::playPlusOne() { plusOneControl_.play(0, 0.0f, false, true); }

void ObjectMSC_FreeSpinFrame::resetPlusOne() { plusOneControl_.showStopped(0, 0.0f); }

// k is used unchecked; the public setters pass 0 to 3.
void ObjectMSC_FreeSpinFrame::setNumber(std::int32_t k, std::uint32_t v) { counters_[k]->setValueImmediate(v); }

void ObjectMSC_FreeSpinFrame::update()
{
    windowControl_.update();
    plusOneControl_.update();
    for (std::int32_t k = 0; k < kCounters; ++k) {
        float m[12];
        // The casts are read once the controls have run, so a bank change made in this update is
        // already in place for the counters.
        window_->getCastMatrix(m, 0, kFirstCounterCast + k);
        counters_[k]->setMatrix(m);
        ore::Color32 colour;
        window_->getCastColor(colour, 0, kFirstCounterCast + k);
        counters_[k]->setColor(colour);
        // The counters have no visibility of their own: they appear and vanish with the window.
        counters_[k]->setVisible(window_->isVisible());
    }
    window_->update();
    plusOne_->update();
    for (auto& c : counters_)
        c->update();
}

void ObjectMSC_FreeSpinFrame::draw(glb::SceneHandle* scene)
{
    window_->draw(scene);
    for (auto& c : counters_)
        c->draw(scene);
    plusOne_->draw(scene);
}

} // namespace app
