// The soft control panel of the main screen: five soft buttons, the credits-per-medal panel, balloons, the warning window
// and the double-up pick's labels.
#include "framework/screen/ObjectGameFrame.h"

#include "GameLib/MicaHandle.h"
#include "framework/FastMath.h"
#include "framework/screen/MicaAnimeControl.h"
#include "framework/screen/ObjNumberMicaHandle.h"
#include "framework/screen/ObjectAdvertise.h"
#include "framework/screen/ScreenServices.h"

namespace app {

namespace {
// Runs the soft button panel as a set of separately loaded animations that are placed on the casts
// of two layout scenes, the upper and the lower part. A face set and the title choose which
// picture each button wears, and a negative face hides the button. Setters mostly record state or
// start a track; update() then turns that state into frames, copies the cast matrices to the
// followers, advances the animations and moves the balloons and the warning window from one phase
// to the next. load() must come before nearly all other calls, as most methods use the handles
// without testing them.
constexpr const char* kSet = "Soft_ConPane";
constexpr std::uint32_t kTitleValues[5] = {20, 25, 8, 5, 10};
// One row per title, one column per soft button; -1 means no button there. Only the last title has
// a face on button 3.
constexpr std::int32_t kNormalFaces[5][ObjectGameFrame::kButtons] = {
    {6, 5, -1, -1, 3}, {6, 5, -1, -1, 3}, {6, 5, -1, -1, 3}, {6, 5, -1, -1, 3}, {6, 5, -1, 4, 3}};
constexpr std::int32_t kAnimatedFaces[ObjectGameFrame::kButtons] = {-1, -1, 0, 1, 2};
// The pick's faces name the cabinet's keys SELECT 2 to 4 (LEFT, MIDDLE, RIGHT; ORDER PICKKEYS: the
// pick modes' button texts) on the buttons the choice's faces stood on; they have no effect picture.
constexpr std::int32_t kPickFaces[ObjectGameFrame::kButtons] = {-1, -1, 11, 12, 13};
// Several logical buttons share a soft one: 3, 4 and 10 all lead to soft button 4. State is kept
// per soft button, so the last call wins; enabling 3 and then disabling 4 leaves that button
// disabled.
constexpr std::uint32_t kLogicalToSoft[ObjectGameFrame::kLogicalButtons] = {0, 1, 3, 4, 4, 3, 1, 0, 2, 3, 4};
constexpr std::int32_t kHelpFaces[ObjectGameFrame::kButtons] = {10, 9, -1, 7, 8};
constexpr std::int32_t kButtonCast = 9, kCreditsPerMedalCast = 14;
constexpr std::int32_t kBalloonCasts[2] = {23, 24}, kBetRangeCast = 25;
constexpr float kBalloonFaces[2] = {0.0f, 1.0f};
constexpr std::uint32_t kCreditsPerMedalTrack = 7;

void playAnim(glb::MicaHandle& h, std::int32_t anim, bool loop)
{
    h.setAnime(anim);
    h.setLoop(loop);
    h.play();
}

void copyMatrix(glb::MicaHandle& to, const glb::MicaHandle& from, std::int32_t cast)
{
    // Twelve floats hold a 3x4 affine matrix, with the translation in elements 3, 7 and 11.
    float m[12];
    from.getCastMatrix(m, 0, cast);
    to.setMatrix(m);
}
} // namespace

// The title matters only for the normal faces, and an unknown title uses row 0. For soft button 3
// the normal set gives 4 for title 4 and -1 for titles 0 to 3, while the pick set gives 12 for any
// title.
std::int32_t ObjectGameFrame::faceOf(std::uint32_t faceSet, std::uint32_t title, std::uint32_t s)
{
    if (s >= kButtons)
        return -1;
    if (faceSet == kPickFaceSet)
        return kPickFaces[s];
    return faceSet == kDoubleUpFaceSet ? kAnimatedFaces[s] : kNormalFaces[title < 5 ? title : 0][s];
}

// Works out the button's rectangle around the centre of its cast in the upper part, the same cast
// update() places the button on. On false the four outputs are left untouched.
bool ObjectGameFrame::buttonBox(std::uint32_t s, std::int32_t& left, std::int32_t& top, std::int32_t& right,
                                std::int32_t& bottom) const
{
    if (s >= kButtons || !_upperPart)
        return false;
    float m[12];
    _upperPart->getCastMatrix(m, 0, kButtonCast + std::int32_t(s));
    // The centre is cut to a whole number first, so 300.7 counts as 300. Right and bottom are
    // derived from left and top, which keeps the size exact.
    left = std::int32_t(m[3]) - kButtonWidth / 2;
    top = std::int32_t(m[7]) - kButtonHeight / 2;
    right = left + kButtonWidth;
    bottom = top + kButtonHeight;
    return true;
}

// Returns -1 for a bad index, before load() and for a hidden button, so a caller can test the
// result without checking those cases itself.
std::int32_t ObjectGameFrame::shownFace(std::uint32_t s) const
{
    if (s >= kButtons || !_buttons[s] || !_buttons[s]->isVisible())
        return -1;
    return _buttons[s]->getAnime();
}

bool ObjectGameFrame::isPickFace(std::int32_t face)
{
    // The table also holds -1 for buttons without a pick face. Those entries are skipped,
    // otherwise the -1 that shownFace() returns for a hidden button would count as a pick face.
    for (const std::int32_t f : kPickFaces)
        if (f >= 0 && f == face)
            return true;
    return false;
}

std::uint32_t ObjectGameFrame::softButtonOf(std::uint32_t logical)
{
    // An unknown logical button yields kButtons, one past the last index, which buttonBox() and
    // shownFace() reject.
    return logical < kLogicalButtons ? kLogicalToSoft[logical] : kButtons;
}

ObjectGameFrame::ObjectGameFrame()
{
    // The controls live as long as this object. load() attaches them to fresh effect handles and
    // release() detaches them, so they are not rebuilt with the pictures.
    for (auto& c : _effectControls)
        c = std::make_unique<MicaAnimeControl>();
}
ObjectGameFrame::~ObjectGameFrame() = default;

bool ObjectGameFrame::load()
{
    // Takes the handle type from the smart pointer passed in, so one helper builds plain,
    // multi-track and number handles alike.
    auto make = [](auto& slot, const char* scene) {
        slot = std::make_unique<typename std::decay_t<decltype(slot)>::element_type>();
        loadCommonMica(*slot, kSet, scene);
    };
    for (std::uint32_t i = 0; i < kButtons; ++i) {
        make(_buttons[i], "Buttons_A");
        make(_buttonEffects[i], "Button_effect");
        _effectControls[i]->setHandle(_buttonEffects[i].get());
    }
    static constexpr const char* kValueScenes[3] = {"Num_L_01", "Num_L_02", "Num_L_03"};
    for (std::uint32_t r = 0; r < 3; ++r)
        for (std::uint32_t c = 0; c < 2; ++c)
            make(_buttonValues[r][c], kValueScenes[r]);
    make(_upperPart, "Upper_part");
    make(_creditsPerMedalNumber, "Num_C_03");
    make(_betBase, "Bet_Bt_Base");
    make(_netIcon, "Net_Icon");
    make(_lowerPart, "Lower_part");
    make(_balloons[0], "hukidasi_00");
    make(_balloons[1], "hukidasi_00");
    make(_betRangePanel, "hukidasi_01");
    make(_betRangeNumbers[0], "Num_C_02");
    make(_betRangeNumbers[1], "Num_C_02");
    make(_warningWindow, "Warning_Window");
    make(_infoBalloon, "hukidasi_02");
    make(_pickLabels, "Pick_Labels");
    for (std::uint32_t i = 0; i < kButtons; ++i) {
        _pressCounters[i] = 0;
        _enabled[i] = 0;
    }
    _faceSet = 0;
    _creditsPerMedal = 0;
    _helpMode = 0;
    return true;
}

bool ObjectGameFrame::isReady()
{
    // Stands for "load() has run": the handles below are used without a test of their own.
    if (!_upperPart)
        return false;
    for (std::uint32_t i = 0; i < kButtons; ++i)
        if (!_buttons[i]->isReady() || !_buttonEffects[i]->isReady())
            return false;
    for (auto& row : _buttonValues)
        for (auto& v : row)
            if (!v->isReady())
                return false;
    return _upperPart->isReady() && _creditsPerMedalNumber->isReady() && _betBase->isReady() &&
           _netIcon->isReady() && _balloons[0]->isReady() && _balloons[1]->isReady() && _betRangePanel->isReady() &&
           _betRangeNumbers[0]->isReady() && _betRangeNumbers[1]->isReady() && _warningWindow->isReady() &&
           _infoBalloon->isReady() && _pickLabels->isReady();
}

void ObjectGameFrame::onStart()
{
    ScreenServices* services = screenServices();
    const std::uint32_t game = services != nullptr ? services->selectedGame() : 0;
    // Kept below 5 because it indexes kTitleValues directly. It must be set before the faces are
    // applied, since applyButtonFace() reads it.
    _titleId = std::uint8_t(game >= 5 ? 0 : game);
    _netIcon->setFrame(2.0f);
    for (std::uint32_t s = 0; s < kButtons; ++s)
        applyButtonFace(s, _faceSet);
    for (auto& row : _buttonValues)
        for (auto& v : row) {
            v->setupFromScene();
            v->playCurrentTrack();
            v->setVisible(true);
            v->setValueImmediate(kTitleValues[_titleId]);
        }
    _creditsPerMedalNumber->setupFromScene();
    _creditsPerMedalNumber->playCurrentTrack();
    _creditsPerMedalNumber->setVisible(true);
    _creditsPerMedalNumber->selectTrack(kCreditsPerMedalTrack);
    for (auto& n : _betRangeNumbers) {
        n->setupFromScene();
        n->playCurrentTrack();
    }
    _balloons[0]->setVisible(false);
    _balloons[1]->setVisible(false);
    // The warning window, the info balloon and the bet range appear only when asked for; a freshly
    // loaded animation is visible and would otherwise sit over the game from the first frame (the bet
    // range's numbers showing 0 until a range is set).
    _warningWindow->setVisible(false);
    _infoBalloon->setVisible(false);
    hideBetRange();
    _pickLabels->setVisible(_faceSet == kPickFaceSet);
    _upperPart->setAnime(0);
}

// Gives one button and its effect the picture of a face set. A shown button comes out disabled and
// unpressed, so callers must enable it again after a change of faces. The effect is made visible
// too, and callers that don't want it must hide it afterwards.
void ObjectGameFrame::applyButtonFace(std::uint32_t s, std::uint32_t faceSet)
{
    if (s >= kButtons)
        return;
    const std::int32_t face = faceOf(faceSet, _titleId, s);
    if (face < 0) {
        _buttons[s]->setVisible(false);
        _buttonEffects[s]->setVisible(false);
        return;
    }
    for (glb::MicaHandle* h : {_buttons[s].get(), _buttonEffects[s].get()}) {
        h->setVisible(true);
        h->setAnime(face);
        h->setFrame(0.0f);
    }
    _pressCounters[s] = 0;
    _enabled[s] = 0;
}

void ObjectGameFrame::triggerButtonEffect(std::uint32_t b)
{
    // A count of 1 shows the pressed picture for one update(), which then drops it back to the
    // enabled or disabled one.
    if (b < kLogicalButtons)
        _pressCounters[kLogicalToSoft[b]] = 1;
}

void ObjectGameFrame::setButtonEnabled(std::uint32_t b, bool on)
{
    if (b >= kLogicalButtons)
        return;
    const std::uint32_t s = kLogicalToSoft[b];
    _enabled[s] = on ? 1 : 0;
    // The running effect would otherwise go on over a disabled button. Enabling does not start it
    // again; that happens in setButtonsShown().
    if (_faceSet == kDoubleUpFaceSet && !on) {
        _effectControls[s]->showStopped(0, 0.0f);
        _buttonEffects[s]->setVisible(false);
    }
}

void ObjectGameFrame::setCreditsPerMedal(std::uint32_t n)
{
    _creditsPerMedal = n;
    _creditsPerMedalNumber->setValueImmediate(n);
}

void ObjectGameFrame::hideEffects()
{
    for (std::uint32_t s = 0; s < kButtons; ++s) {
        _effectControls[s]->showStopped(0, 0.0f);
        // Hidden last, so the effect ends up invisible whatever showStopped() did to the handle.
        _buttonEffects[s]->setVisible(false);
    }
}

void ObjectGameFrame::setButtonsShown(std::uint32_t set)
{
    _faceSet = std::uint8_t(set);
    // Must come before the branches below: it makes the effects of the shown buttons visible, and
    // hideEffects() then takes them away again for the sets that have none.
    for (std::uint32_t s = 0; s < kButtons; ++s)
        applyButtonFace(s, set);
    _pickLabels->setVisible(set == kPickFaceSet);
    if (set == kPickFaceSet) {
        // Bank t holds the places of title t's reels (none for a title that names them itself).
        _pickLabels->setAnime(_titleId);
        _pickLabels->setFrame(0.0f);
        hideEffects();
        _betBase->setVisible(false);
    } else if (set == kDoubleUpFaceSet) {
        startButtonEffects();
        _betBase->setVisible(false);
    } else {
        hideEffects();
        _betBase->setVisible(true);
    }
}

void ObjectGameFrame::startButtonEffects()
{
    for (std::uint32_t s = 0; s < kButtons; ++s) {
        const std::int32_t f = kAnimatedFaces[s];
        if (f < 0)
            continue;
        // Gives each control a first animation and a looping one to follow. Button 2 has face 0
        // and gets 0 then 5, button 3 gets 1 then 5, and button 4 has face 2 and gets 2 then 8.
        _effectControls[s]->play(f <= 2 ? std::uint32_t(f) : 5u, 0.0f, false, false);
        _effectControls[s]->playNext(f == 2 ? 8u : 5u, true, false);
    }
}

void ObjectGameFrame::setHelpMode(bool on)
{
    _helpMode = on ? 1 : 0;
    _pickLabels->setVisible(false);
    if (on) {
        // Help faces are set directly, not through applyButtonFace(), so the enabled flags and
        // press counters survive entering help. Leaving it goes through applyButtonFace(), which
        // clears them for the buttons shown. Button 2 has no help face and is hidden.
        for (std::uint32_t s = 0; s < kButtons; ++s) {
            const std::int32_t face = kHelpFaces[s];
            const bool shown = face >= 0;
            _buttons[s]->setVisible(shown);
            _buttonEffects[s]->setVisible(shown);
            if (shown) {
                _buttons[s]->setAnime(face);
                _buttonEffects[s]->setAnime(face);
            }
        }
        return;
    }
    for (std::uint32_t s = 0; s < kButtons; ++s)
        applyButtonFace(s, 0);
    hideEffects();
}

void ObjectGameFrame::setFrameShown(bool on)
{
    _pickLabels->setVisible(false);
    for (std::uint32_t s = 0; s < kButtons; ++s) {
        if (on)
            applyButtonFace(s, 0);
        else
            _buttons[s]->setVisible(false);
        // Done in both cases, because applyButtonFace() has just made the effects of the shown
        // buttons visible.
        _effectControls[s]->showStopped(0, 0.0f);
        _buttonEffects[s]->setVisible(false);
    }
    _betBase->setVisible(on);
}

void ObjectGameFrame::openBalloon(std::uint32_t i)
{
    // A balloon that is still playing its closing track counts as visible, so a request to open it
    // then is ignored.
    if (i >= 2 || _balloons[i]->isVisible())
        return;
    MultiFrameMicaHandle& b = *_balloons[i];
    b.setVisible(true);
    // Both balloons come from the same scene, and the frame of track 3 tells them apart. It is
    // applied once here; then track 0, the opening, becomes current, since update() applies only
    // the current track.
    b.selectTrack(3);
    b.setTrackFrame(3, kBalloonFaces[i]);
    b.applyTrack(3);
    b.selectTrack(0);
    b.playTrack(0);
}

void ObjectGameFrame::closeBalloon(std::uint32_t i)
{
    if (i >= 2 || !_balloons[i]->isVisible())
        return;
    MultiFrameMicaHandle& b = *_balloons[i];
    b.selectTrack(3);
    b.setTrackFrame(3, kBalloonFaces[i]);
    b.applyTrack(3);
    // Only starts the closing track. The balloon stays visible, and isBalloonShown() true, until
    // update() sees track 2 end; hideBalloon() removes it at once.
    b.selectTrack(2);
    b.playTrack(2);
}

void ObjectGameFrame::hideBalloon(std::uint32_t i)
{
    if (i >= 2 || !_balloons[i]->isVisible())
        return;
    _balloons[i]->stopCurrentTrack();
    _balloons[i]->setVisible(false);
}

bool ObjectGameFrame::isBalloonShown(std::uint32_t i) const { return i < 2 && _balloons[i]->isVisible(); }

void ObjectGameFrame::showBetRange(std::uint32_t minBet, std::uint32_t maxBet)
{
    _betRangePanel->setVisible(true);
    playAnim(*_betRangePanel, 0, true);
    _betRangeNumbers[0]->setVisible(true);
    _betRangeNumbers[1]->setVisible(true);
    _betRangeNumbers[0]->setValueImmediate(minBet);
    _betRangeNumbers[1]->setValueImmediate(maxBet);
}

void ObjectGameFrame::hideBetRange()
{
    _betRangePanel->stop();
    _betRangePanel->setVisible(false);
    _betRangeNumbers[0]->setVisible(false);
    _betRangeNumbers[1]->setVisible(false);
}

void ObjectGameFrame::openInfoBalloon()
{
    _infoBalloon->setVisible(true);
    playAnim(*_infoBalloon, 0, false);
}
// Starts the closing animation; update() hides the balloon when it ends.
void ObjectGameFrame::closeInfoBalloon() { playAnim(*_infoBalloon, 2, false); }
void ObjectGameFrame::hideInfoBalloon()
{
    _infoBalloon->stop();
    _infoBalloon->setVisible(false);
}

void ObjectGameFrame::showLookUpMark(std::uint32_t kind)
{
    if (kind >= 2)
        return;
    // Asking again for the kind already on show only renews the countdown, so repeated calls don't
    // replay the opening. A different kind, or a window that is already closing, starts again from
    // track 0.
    if (!(_warningFrames != 0 && _warningKind == kind)) {
        _warningWindow->stopCurrentTrack();
        _warningWindow->setVisible(true);
        _warningWindow->selectTrack(0);
        _warningWindow->playTrack(0);
    }
    _warningKind = kind;
    _warningFrames = kWarningFrames;
}

void ObjectGameFrame::hideLookUpMark()
{
    _warningWindow->stopCurrentTrack();
    _warningWindow->setVisible(false);
    // Without this the countdown in update() would run out later and make the window visible again
    // to play its closing track.
    _warningFrames = 0;
}

void ObjectGameFrame::update()
{
    for (auto& row : _buttonValues)
        for (auto& v : row)
            v->setValueImmediate(kTitleValues[_titleId]);
    // The upper part is set first because the buttons and the credits number take their places
    // from its casts below. Frame 1 is used for exactly one credit per medal, frame 0 for any
    // other value.
    _upperPart->setAnime(1);
    _upperPart->setFrame(_creditsPerMedal == 1 ? 1.0f : 0.0f);
    for (std::uint32_t s = 0; s < kButtons; ++s) {
        // The row follows the button's frame: 0 disabled, 1 enabled, 2 pressed. Only the first two
        // buttons carry a number, and of its three versions just the one for the current row is
        // visible.
        std::uint32_t row = 0;
        if (_pressCounters[s] != 0) {
            _buttons[s]->setFrame(2.0f);
            --_pressCounters[s];
            row = 2;
        } else {
            _buttons[s]->setFrame(_enabled[s] != 0 ? 1.0f : 0.0f);
            row = _enabled[s] != 0 ? 1 : 0;
        }
        if (s < 2)
            for (std::uint32_t r = 0; r < 3; ++r)
                _buttonValues[r][s]->setVisible(r == row);
    }

    copyMatrix(*_creditsPerMedalNumber, *_upperPart, kCreditsPerMedalCast);
    for (std::uint32_t s = 0; s < kButtons; ++s) {
        float m[12];
        // Casts 9 to 13 belong to soft buttons 0 to 4. The effect and the numbers get the same
        // matrix, so they stay on their button while the layout moves.
        _upperPart->getCastMatrix(m, 0, kButtonCast + std::int32_t(s));
        _buttons[s]->setMatrix(m);
        _buttonEffects[s]->setMatrix(m);
        if (s < 2)
            for (auto& row : _buttonValues)
                row[s]->setMatrix(m);
    }
    copyMatrix(*_balloons[0], *_lowerPart, kBalloonCasts[0]);
    copyMatrix(*_balloons[1], *_lowerPart, kBalloonCasts[1]);
    float panel[12];
    _lowerPart->getCastMatrix(panel, 0, kBetRangeCast);
    _betRangePanel->setMatrix(panel);
    for (std::uint32_t j = 0; j < 2; ++j) {
        const std::uint32_t shown = _betRangeNumbers[j]->shownValue();
        // Values of 0 and 1 use another pair of casts than larger ones. For a range of 1 to 10 the
        // lower number sits on cast 7 and the upper one on cast 6.
        const std::int32_t cast = std::int32_t(shown <= 1 ? 7 + j : 5 + j);
        float local[12], world[12];
        _betRangePanel->getCastMatrix(local, 0, cast);
        // The result goes to the middle argument: world is the panel's matrix combined with the
        // cast's place inside the panel.
        multiplyAffineMatrix(panel, world, local);
        _betRangeNumbers[j]->setMatrix(world);
        ore::Color32 c;
        // The number also takes the cast's colour, so it follows what the panel's animation does
        // to that cast.
        _betRangePanel->getCastColor(c, 0, cast);
        _betRangeNumbers[j]->setColor(c);
    }

    for (auto& c : _effectControls)
        c->update();

    for (std::uint32_t s = 0; s < kButtons; ++s) {
        _buttons[s]->update();
        _buttonEffects[s]->update();
    }
    for (auto& row : _buttonValues)
        for (auto& v : row)
            v->update();
    _upperPart->update();
    _creditsPerMedalNumber->applyTrack(kCreditsPerMedalTrack);
    _creditsPerMedalNumber->update();
    _betBase->update();
    _netIcon->setFrame(float(_netState));
    _netIcon->update();
    _lowerPart->update();
    _betRangePanel->update();
    for (auto& n : _betRangeNumbers)
        n->update();
    _infoBalloon->update();
    _pickLabels->update();

    // Track 0 opens the balloon, track 1 loops while it is up and track 2 closes it. The end of
    // track 0 leads to the loop, and the end of track 2 hides the balloon.
    for (auto& b : _balloons) {
        if (b->isTrackEnded(0)) {
            b->stopTrack(0);
            b->selectTrack(1);
            b->setTrackLoop(1, true);
            b->playTrack(1);
        } else if (b->isTrackEnded(2)) {
            b->stopTrack(2);
            b->setVisible(false);
        }
        b->applyCurrentTrack();
        b->update();
    }

    // The countdown runs inside the condition. The update that takes it from 1 to 0 starts the
    // closing track, and later updates reach the second branch, which waits for that track to end.
    if (_warningFrames != 0 && --_warningFrames == 0) {
        _warningWindow->setVisible(true);
        _warningWindow->selectTrack(2);
        _warningWindow->playTrack(2);
    } else if (_warningFrames == 0 && _warningWindow->isTrackEnded(2)) {
        // Closed: the window goes away like the balloons, whatever its last frame shows.
        _warningWindow->stopTrack(2);
        _warningWindow->setVisible(false);
    }
    _warningWindow->applyCurrentTrack();
    _warningWindow->update();

    // Animation 0 opens, 1 loops and 2 closes, as with the other balloons, but on a handle with a
    // single animation at a time.
    if (_infoBalloon->getAnime() == 0 && _infoBalloon->isEnd())
        playAnim(*_infoBalloon, 1, true);
    else if (_infoBalloon->getAnime() == 2 && _infoBalloon->isEnd())
        _infoBalloon->setVisible(false);
}

void ObjectGameFrame::draw(glb::SceneHandle* scene)
{
    if (!_upperPart)
        return;
    // Help faces replace the bet buttons, so the bet base and the values on the first two buttons
    // are left out while help is on.
    if (_helpMode == 0)
        _betBase->draw(scene);
    if (_netIconShown != 0)
        _netIcon->draw(scene);
    _upperPart->draw(scene);
    for (std::uint32_t s = 0; s < kButtons; ++s) {
        _buttons[s]->draw(scene);
        _buttonEffects[s]->draw(scene);
    }
    for (auto& row : _buttonValues)
        for (std::uint32_t c = 0; c < 2; ++c)
            if (_buttons[c]->isVisible() && _helpMode == 0)
                row[c]->draw(scene);
    _creditsPerMedalNumber->draw(scene);
    _balloons[0]->draw(scene);
    _balloons[1]->draw(scene);
    _betRangePanel->draw(scene);
    _betRangeNumbers[0]->draw(scene);
    _betRangeNumbers[1]->draw(scene);
    _warningWindow->draw(scene);
    _infoBalloon->draw(scene);
    if (_pickLabels->isVisible())
        _pickLabels->draw(scene);
}

bool ObjectGameFrame::release()
{
    for (std::uint32_t s = 0; s < kButtons; ++s) {
        // Detached before the effect is destroyed, because the control outlives it and would keep
        // a dangling pointer.
        _effectControls[s]->setHandle(nullptr);
        _buttons[s].reset();
        _buttonEffects[s].reset();
    }
    for (auto& row : _buttonValues)
        for (auto& v : row)
            v.reset();
    _upperPart.reset();
    _creditsPerMedalNumber.reset();
    _betBase.reset();
    _netIcon.reset();
    _lowerPart.reset();
    _balloons[0].reset();
    _balloons[1].reset();
    _betRangePanel.reset();
    _betRangeNumbers[0].reset();
    _betRangeNumbers[1].reset();
    _warningWindow.reset();
    _infoBalloon.reset();
    _pickLabels.reset();
    return true;
}

} // namespace app
