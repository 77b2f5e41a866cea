// MosaicDePico's double-up title, which announces the dealer's symbol, and its four credit panels.
#include "mosaicdepico/ObjectMSC_DupTopFrame.h"

#include <string>

#include "GameLib/MicaHandle.h"
#include "framework/screen/ObjNumberMicaHandle.h"
#include "mosaicdepico/MscArt.h"

namespace app {

namespace {
// Title banks: 10 - s once then 20 - s looped announce symbol s (0 to 8, the double-up strips' symbols).
constexpr std::uint32_t kTopTitleOpening = 0, kTopTitleRest = 1, kTopTitleClosing = 11;
// Panel banks are set directly on the handles, with no control to queue a successor. Update
// therefore makes the two automatic moves, from opening to rest and from closing to hidden, while
// rest and lit loop until another call.
constexpr std::int32_t kTopPanelOpening = 0, kTopPanelRest = 1, kTopPanelLit = 2, kTopPanelClosing = 3;
constexpr std::int32_t kTopNumberCast = 3;
constexpr std::int32_t kTopLastSymbol = 8;
} // namespace

ObjectMSC_DupTopFrame::ObjectMSC_DupTopFrame() = default;
ObjectMSC_DupTopFrame::~ObjectMSC_DupTopFrame() = default;

bool ObjectMSC_DupTopFrame::load()
{
    title_ = std::make_unique<glb::MicaHandle>();
    loadMscMica(*title_, MscSet::DoubleUp, "d_up_title");
    titleControl_.setHandle(title_.get());
    for (std::uint32_t k = 0; k < kPanels; ++k) {
        panels_[k] = std::make_unique<glb::MicaHandle>();
        // Panel 0 loads d_up_credit_01, panel 1 d_up_credit_02 and so on; the fixed zero gives two
        // digits only up to the ninth panel.
        loadMscMica(*panels_[k], MscSet::DoubleUp, ("d_up_credit_0" + std::to_string(k + 1)).c_str());
        numbers_[k] = std::make_unique<ObjNumberMicaHandle>();
        loadMscMica(*numbers_[k], MscSet::DoubleUp, "Num_05");
    }
    return true;
}

bool ObjectMSC_DupTopFrame::isReady()
{
    // Tests for null first, so the answer is false before load and after release.
    if (!title_ || !title_->isReady())
        return false;
    for (std::uint32_t k = 0; k < kPanels; ++k)
        if (!panels_[k] || !panels_[k]->isReady() || !numbers_[k] || !numbers_[k]->isReady())
            return false;
    return true;
}

bool ObjectMSC_DupTopFrame::release()
{
    // Only the title has a control attached; it must let go of the handle before the handle is
    // destroyed.
    titleControl_.setHandle(nullptr);
    title_.reset();
    for (std::uint32_t k = 0; k < kPanels; ++k) {
        panels_[k].reset();
        numbers_[k].reset();
    }
    return true;
}

void ObjectMSC_DupTopFrame::onStart()
{
    titleControl_.showStopped(kTopTitleOpening, 0.0f);
    title_->setVisible(false);
    for (std::uint32_t k = 0; k < kPanels; ++k) {
        panels_[k]->setAnime(kTopPanelOpening);
        panels_[k]->stop();
        // Hiding also keeps the panel still: update moves an ended opening bank on to rest only if
        // the panel is visible, and that move would show it.
        panels_[k]->setVisible(false);
        numbers_[k]->setupFromScene();
        numbers_[k]->setVisible(false);
    }
}

// Restarts a panel in a bank from frame 0 and always shows the panel with its number. Callers that
// must not reveal a hidden panel test visibility first, and k must already be below kPanels.
void ObjectMSC_DupTopFrame::playPanel(std::uint32_t k, std::int32_t bank, bool loop)
{
    panels_[k]->setVisible(true);
    numbers_[k]->setVisible(true);
    panels_[k]->setAnime(bank);
    panels_[k]->setFrame(0.0f);
    panels_[k]->setLoop(loop);
    panels_[k]->play();
}

// Enters the resting state at once, for a screen that needs no opening.
void ObjectMSC_DupTopFrame::showTopFrame()
{
    titleControl_.play(kTopTitleRest, 0.0f, true, false);
    for (std::uint32_t k = 0; k < kPanels; ++k)
        playPanel(k, kTopPanelRest, true);
}

void ObjectMSC_DupTopFrame::openTopFrame()
{
    titleControl_.play(kTopTitleOpening, 0.0f, false, false);
    // The title's rest is queued in its control, whereas the panels' rest is started by update
    // when their opening ends.
    titleControl_.playNext(kTopTitleRest, true, false);
    for (std::uint32_t k = 0; k < kPanels; ++k)
        playPanel(k, kTopPanelOpening, false);
}

void ObjectMSC_DupTopFrame::closeTopFrame()
{
    titleControl_.play(kTopTitleClosing, 0.0f, false, true);
    // The panels stay visible while they close; update hides each with its number at the end.
    for (std::uint32_t k = 0; k < kPanels; ++k)
        playPanel(k, kTopPanelClosing, false);
}

void ObjectMSC_DupTopFrame::showDupSymbol(std::int32_t symbol)
{
    // A symbol the title has no announcement for keeps the title as it is.
    if (symbol < 0 || symbol > kTopLastSymbol)
        return;
    // Symbol 0 plays bank 10 once and then loops 20; symbol 8 plays 2 and then loops 12. Bank 11,
    // between the two runs, is the closing, which the range test above keeps out of reach: a
    // symbol 9 would play the rest bank and then the closing.
    titleControl_.play(std::uint32_t(10 - symbol), 0.0f, false, false);
    titleControl_.playNext(std::uint32_t(20 - symbol), true, false);
}

// A panel changes its look only while the double-up shows it: the choice before the first try has none.
void ObjectMSC_DupTopFrame::highlightPanel(std::uint32_t k)
{
    // The index is tested before the array is read, so a k out of range does nothing.
    if (k < kPanels && panels_[k]->isVisible())
        playPanel(k, kTopPanelLit, true);
}

// Returns each visible panel to rest whatever bank it is in, so a lit panel loses its highlight
// and one still closing stays on the screen.
void ObjectMSC_DupTopFrame::resetPanels()
{
    for (std::uint32_t k = 0; k < kPanels; ++k)
        if (panels_[k]->isVisible())
            playPanel(k, kTopPanelRest, true);
}

void ObjectMSC_DupTopFrame::setPanelValue(std::uint32_t k, std::uint32_t value)
{
    // Sets only the number, not its visibility, so values can be prepared while the panels are
    // hidden.
    if (k < kPanels)
        numbers_[k]->setValueImmediate(numbers_[k]->limitToDigits(value));
}

bool ObjectMSC_DupTopFrame::isTitleVisible() const { return title_ && title_->isVisible(); }

std::int32_t ObjectMSC_DupTopFrame::panelBank(std::uint32_t k) const
{
    // -1 tells a missing panel apart from bank 0, the opening.
    return k < kPanels && panels_[k] ? panels_[k]->getAnime() : -1;
}

bool ObjectMSC_DupTopFrame::isPanelVisible(std::uint32_t k) const
{
    // Counts as visible only when the panel and its number both are.
    return k < kPanels && panels_[k] && panels_[k]->isVisible() && numbers_[k] && numbers_[k]->isVisible();
}

const ObjNumberMicaHandle* ObjectMSC_DupTopFrame::panelNumber(std::uint32_t k) const
{
    return k < kPanels ? numbers_[k].get() : nullptr;
}

void ObjectMSC_DupTopFrame::update()
{
    titleControl_.update();
    spareControl_.update();
    for (std::uint32_t k = 0; k < kPanels; ++k) {
        float m[12];
        // The number takes its place from a cast of its own panel, so it moves with the panel
        // through every bank.
        panels_[k]->getCastMatrix(m, 0, kTopNumberCast);
        numbers_[k]->setMatrix(m);
    }
    title_->update();
    for (std::uint32_t k = 0; k < kPanels; ++k) {
        // Updated before the end tests below, so an animation that finishes in this update is
        // acted on at once.
        panels_[k]->update();
        // An opened panel settles into its rest by itself.
        if (panels_[k]->getAnime() == kTopPanelOpening && panels_[k]->isEnd() && panels_[k]->isVisible())
            playPanel(k, kTopPanelRest, true);
        else if (panels_[k]->getAnime() == kTopPanelClosing && panels_[k]->isEnd()) {
            // The bank stays at closing, so this repeats harmlessly on later updates until another
            // call plays a new bank.
            panels_[k]->setVisible(false);
            numbers_[k]->setVisible(false);
        }
    }
    for (auto& n : numbers_)
        n->update();
}

void ObjectMSC_DupTopFrame::draw(glb::SceneHandle* scene)
{
    title_->draw(scene);
    // Each number is drawn right after its own panel, not after all the panels.
    for (std::uint32_t k = 0; k < kPanels; ++k) {
        panels_[k]->draw(scene);
        numbers_[k]->draw(scene);
    }
}

} // namespace app
