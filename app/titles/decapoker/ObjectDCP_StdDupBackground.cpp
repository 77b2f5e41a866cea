// The double-up panel: opened with the stage, its values on the credit panel's casts, closed when the double-up ends.
#include "decapoker/ObjectDCP_StdDupBackground.h"

#include "GameLib/MicaHandle.h"
#include "basalt/Color32.h"
#include "decapoker/DecaArt.h"
#include "framework/screen/ObjNumberMicaHandle.h"

namespace app {

namespace {
// Same order as the Panel enum: load() pairs scene i with panels_[i], so a change to one order
// must be made in the other.
constexpr const char* kPanelScenes[] = {"High_Low", "Credit", "Message", "Double_Up_Title"};
// Bank numbers belong to a panel, so one number can serve twice: bank 2 is the settle on the title
// and the lit DOUBLE UP on the credit panel.
constexpr std::uint32_t kAppear = 0, kShown = 1, kSettle = 2, kFaceLeave = 28, kCreditLeave = 5,
                        kMessageLeave = 6, kDoubleLit = 2, kHalfLit = 3;
constexpr std::uint32_t kStakeTrack = 7, kDoubleTrack = 8, kSettleAfter = 5, kDigits = 7;
// Value i sits on cast 22 + i of the credit panel, so the kept credits (3) use cast 25.
constexpr std::int32_t kFirstValueCast = 22;

// Each face has an appear bank followed by its loop bank: face 12 uses 24 and 25. Face 0 would
// land on 0 and 1, which the panel's own opening uses, so the ace has 26 and 27.
std::int32_t faceAppearBank(std::uint32_t f) { return f == 0 ? 26 : std::int32_t(2 * f); }
} // namespace

ObjectDCP_StdDupBackground::ObjectDCP_StdDupBackground() = default;
// Defined here because the unique_ptr members need the complete handle types to delete them.
ObjectDCP_StdDupBackground::~ObjectDCP_StdDupBackground() = default;

bool ObjectDCP_StdDupBackground::load()
{
    for (std::uint32_t i = 0; i < kPanels; ++i) {
        panels_[i] = std::make_unique<glb::MicaHandle>();
        loadDecaMica(*panels_[i], "po_double_up", kPanelScenes[i]);
        controls_[i].setHandle(panels_[i].get());
    }
    for (auto& v : values_) {
        v = std::make_unique<ObjNumberMicaHandle>();
        loadDecaMica(*v, "po_double_up", "Num_c_00");
    }
    shown_ = opening_ = closing_ = 0;
    titleFrames_ = 0;
    return true;
}

// The null tests make this answer false before load() and after release().
bool ObjectDCP_StdDupBackground::isReady()
{
    for (auto& v : values_)
        if (!v || !v->isReady())
            return false;
    for (auto& p : panels_)
        if (!p || !p->isReady())
            return false;
    return true;
}

bool ObjectDCP_StdDupBackground::release()
{
    // The controls hold plain pointers to the panels, so they let go before the panels are
    // destroyed.
    for (auto& c : controls_)
        c.setHandle(nullptr);
    for (auto& v : values_)
        v.reset();
    for (auto& p : panels_)
        p.reset();
    return true;
}

void ObjectDCP_StdDupBackground::onStart()
{
    for (auto& v : values_) {
        v->setValueImmediate(0);
        v->setDigitCount(kDigits);
        v->setCurrentTrackLoop(false);
    }
}

std::int32_t ObjectDCP_StdDupBackground::panelBank(std::uint32_t panel) const
{
    return panel < kPanels && panels_[panel] ? panels_[panel]->getAnime() : -1;
}

// The message panel takes no part in the opening; showMessage() brings it in later. The title has
// no leave bank here and stays until shown_ drops.
void ObjectDCP_StdDupBackground::openPanel(std::uint32_t open)
{
    if (open == 1) {
        for (const Panel p : {kFace, kCredit, kTitle}) {
            controls_[p].play(kAppear, 0.0f, false, false);
            controls_[p].playNext(kShown, true, false);
        }
        shown_ = opening_ = 1;
        // update() tests the counter for equality with 5. Left at 5 by an earlier opening, it
        // would step to 6, the title would never settle and opening_ would stay set.
        titleFrames_ = 0;
        return;
    }
    controls_[kFace].play(kFaceLeave, 0.0f, false, false);
    controls_[kCredit].play(kCreditLeave, 0.0f, false, false);
    controls_[kMessagePanel].play(kMessageLeave, 0.0f, false, false);
    // shown_ stays set so the leave banks are still drawn; update() clears both once the credit
    // panel has finished.
    closing_ = 1;
}

// Off stops the drawing at once, with no leave banks. On during an opening leaves the running
// animation alone.
void ObjectDCP_StdDupBackground::setPanelShown(bool on)
{
    if (!on) {
        shown_ = 0;
        return;
    }
    shown_ = 1;
    if (opening_ != 0)
        return;
    // A double-up resumed after a power cut: the panel as it stood, without its opening.
    for (const Panel p : {kFace, kCredit, kMessagePanel, kTitle})
        controls_[p].play(kShown, 0.0f, true, false);
}

// The title decides the end of an opening, the credit panel the end of a closing. With neither
// flag set the answer is false, so "done" is reported only until update() clears the flag.
bool ObjectDCP_StdDupBackground::isPanelTransitionDone() const
{
    if (opening_ != 0)
        return panels_[kTitle]->getAnime() == std::int32_t(kSettle) && panels_[kTitle]->isEnd();
    if (closing_ != 0)
        return panels_[kCredit]->getAnime() == std::int32_t(kCreditLeave) && panels_[kCredit]->isEnd();
    return false;
}

void ObjectDCP_StdDupBackground::setPanelValue(std::uint32_t i, std::uint32_t v)
{
    if (i < kValues)
        values_[i]->setValueImmediate(v);
}

void ObjectDCP_StdDupBackground::showDealerFace(std::uint32_t f)
{
    // The limit matters: 13 would compute 26 and 27, the ace's banks, and 14 would reach 28, the
    // leave bank. Only the loop bank counts as already shown, so a call during the appearance
    // starts it again.
    if (f >= 13 || panels_[kFace]->getAnime() == faceLoopBank(f))
        return;
    controls_[kFace].play(std::uint32_t(faceAppearBank(f)), 0.0f, false, false);
    controls_[kFace].playNext(std::uint32_t(faceLoopBank(f)), true, false);
}

void ObjectDCP_StdDupBackground::showDealerFaceStatic(std::uint32_t f)
{
    if (f < 13 && panels_[kFace]->getAnime() != faceLoopBank(f))
        controls_[kFace].play(std::uint32_t(faceLoopBank(f)), 0.0f, true, false);
}

// Message m appears in bank 2m and loops in 2m + 1, so a push uses 4 and 5. m must be a Message
// value, as 3 would land on 6, the leave bank.
void ObjectDCP_StdDupBackground::showMessage(std::uint32_t m)
{
    if (panels_[kMessagePanel]->getAnime() == std::int32_t(2 * m + 1))
        return;
    controls_[kMessagePanel].play(2 * m, 0.0f, false, false);
    controls_[kMessagePanel].playNext(2 * m + 1, true, false);
}

void ObjectDCP_StdDupBackground::showMessageStatic(std::uint32_t m)
{
    if (panels_[kMessagePanel]->getAnime() != std::int32_t(2 * m + 1))
        controls_[kMessagePanel].play(2 * m + 1, 0.0f, true, false);
}

void ObjectDCP_StdDupBackground::highlightChoice(std::uint32_t c)
{
    if (c > 1)
        return;
    controls_[kCredit].play(c == 0 ? kDoubleLit : kHalfLit, 0.0f, true, false);
    ObjNumberMicaHandle& v = *values_[c == 0 ? kStake : kDouble];
    const std::uint32_t track = c == 0 ? kStakeTrack : kDoubleTrack;
    v.setTrackLoop(track, true);
    v.playTrack(track);
}

void ObjectDCP_StdDupBackground::clearChoiceHighlight()
{
    // The credit panel goes back to its plain bank, held at frame 0. Which choice was lit is not
    // recorded, so both tracks are stopped.
    controls_[kCredit].showStopped(kShown, 0.0f);
    values_[kStake]->stopTrack(kStakeTrack);
    values_[kDouble]->stopTrack(kDoubleTrack);
}

void ObjectDCP_StdDupBackground::update()
{
    // Tested before the handles advance below, so an end reached in one update clears its flag in
    // the next.
    if (closing_ != 0 && isPanelTransitionDone())
        shown_ = closing_ = 0;
    if (opening_ != 0 && isPanelTransitionDone())
        opening_ = 0;
    // The counter moves only while the title is in its shown bank. The fifth such update starts
    // the settle, whose end completes the opening.
    if (controls_[kTitle].currentAnimation() == kShown && ++titleFrames_ == kSettleAfter)
        controls_[kTitle].play(kSettle, 0.0f, false, false);
    // Position and colour are copied on every update, so the digits follow the credit panel as it
    // moves or fades.
    for (std::uint32_t i = 0; i < kValues; ++i) {
        float m[12];
        ore::Color32 colour;
        const std::int32_t cast = kFirstValueCast + std::int32_t(i);
        panels_[kCredit]->getCastMatrix(m, 0, cast);
        panels_[kCredit]->getCastColor(colour, 0, cast);
        values_[i]->setMatrix(m);
        values_[i]->setColor(colour);
    }
    // The tracks come after the copy above, which would otherwise overwrite any matrix or colour
    // they set.
    for (auto& v : values_) {
        v->applyTrack(kStakeTrack);
        v->applyTrack(kDoubleTrack);
        v->update();
    }
    for (std::uint32_t i = 0; i < kPanels; ++i) {
        controls_[i].update();
        panels_[i]->update();
    }
}

void ObjectDCP_StdDupBackground::draw(glb::SceneHandle* scene)
{
    if (shown_ == 0)
        return;
    for (auto& v : values_)
        v->draw(scene);
    for (auto& p : panels_)
        p->draw(scene);
}

} // namespace app
