// The player's game-setting window: the credit-rate choice, two choice groups and two action buttons.
#include "framework/screen/ObjectSettingFrame.h"

#include "GameLib/MicaHandle.h"
#include "framework/screen/MultiFrameMicaHandle.h"
#include "framework/screen/ObjNumberMicaHandle.h"
#include "framework/screen/ObjectAdvertise.h"
#include "framework/screen/ScreenServices.h"

namespace app {

namespace {
// Runs a settings window whose parts are separate animations pinned to casts of one window
// animation. setup() picks the offered credit rates from a table row and corrects the current rate
// if the row forbids it, and open() starts the animations. update() then copies the window's cast
// matrices to the parts on every frame, so they follow the window as it moves. Three groups run
// through the code in one order, 0 for the rate, 1 for group A and 2 for group B, which index the
// enabled flags, marks and dark covers. Closing is finished by update(), not by open(false).
constexpr const char* kSet = "Soft_ConPane";
// Stands in when setup() gets no table. It has a single row, so row 0 is the one that may be used
// with it.
constexpr ObjectSettingFrame::AllowedRow kEveryRate[1] = {{1, 1, 1, 1, 1, 1, 1, 1}};
// Rate and action casts are consecutive and reached by adding an index, so the second action
// button sits on 63. The group casts are listed because group A runs downwards.
constexpr std::int32_t kRateCast = 49, kGroupACasts[3] = {61, 60, 59}, kGroupBCasts[2] = {65, 66}, kActionCast = 62;
constexpr std::int32_t kDarkCasts[3] = {5, 20, 31};
// Track numbers of the rate number displays.
constexpr std::uint32_t kRateIdle = 5, kRateSelected = 4, kRateChange = 3;

void anim(glb::MicaHandle& h, std::int32_t a, bool loop)
{
    h.setAnime(a);
    h.setLoop(loop);
    h.play();
}

// Hands the part the current 3 by 4 matrix of a window cast. It is a snapshot, so it must be
// repeated each frame while the window moves.
void attach(glb::MicaHandle& h, const glb::MicaHandle& window, std::int32_t cast)
{
    float m[12];
    window.getCastMatrix(m, 0, cast);
    h.setMatrix(m);
}

// Selecting the track matters as much as playing it: update() applies the selected track of the
// texts and marks, so a track that was merely played would not be applied there.
void once(MultiFrameMicaHandle& h, std::uint32_t track)
{
    h.stopCurrentTrack();
    h.selectTrack(track);
    h.setTrackLoop(track, false);
    h.playTrack(track);
}

void looping(MultiFrameMicaHandle& h, std::uint32_t track)
{
    h.stopCurrentTrack();
    h.selectTrack(track);
    h.setTrackLoop(track, true);
    h.playTrack(track);
}
} // namespace

ObjectSettingFrame::ObjectSettingFrame() : _allowedRates(kEveryRate) {}
ObjectSettingFrame::~ObjectSettingFrame() = default;

bool ObjectSettingFrame::load()
{
    // The slot arrives as a reference to a unique_ptr; decay strips the reference so that
    // element_type names the class to build. One lambda thus serves the different handle types.
    auto make = [](auto& slot, const char* scene) {
        slot = std::make_unique<typename std::decay_t<decltype(slot)>::element_type>();
        loadCommonMica(*slot, kSet, scene);
    };
    make(_window, "Game_Settings_Window");
    for (std::uint32_t i = 0; i < kRates; ++i) {
        make(_rateButtons[i], "Buttons_Settings");
        make(_rateNumbers[i], "Num_C_03");
    }
    make(_currentRate, "Num_C_05");
    for (std::uint32_t i = 0; i < 3; ++i) {
        make(_groupAButtons[i], "Buttons_Settings");
        make(_groupATexts[i], "Bt_text");
        make(_nowMarks[i], "Now");
        make(_darkCovers[i], "Window_Dark");
    }
    for (std::uint32_t i = 0; i < 2; ++i) {
        make(_groupBButtons[i], "Buttons_Settings");
        make(_groupBTexts[i], "Bt_text");
        make(_actionButtons[i], "Buttons_Settings");
        make(_actionEffects[i], "Button_effect");
    }
    for (auto& g : _groupEnabled)
        g = 1;
    _rateSel = _titleRow = _rateCount = _groupASel = 0;
    // Group B starts on its second choice, the others on their first.
    _groupBSel = 1;
    _open = _closing = 0;
    for (auto& v : _rateValues)
        v = 0;
    _allowedRates = kEveryRate;
    return true;
}

bool ObjectSettingFrame::isReady()
{
    // The window stands for the rest in the null test, since load() creates the parts together.
    if (!_window || !_window->isReady() || !_currentRate->isReady())
        return false;
    for (std::uint32_t i = 0; i < kRates; ++i)
        if (!_rateButtons[i]->isReady() || !_rateNumbers[i]->isReady())
            return false;
    for (std::uint32_t i = 0; i < 3; ++i)
        if (!_groupAButtons[i]->isReady() || !_groupATexts[i]->isReady() || !_nowMarks[i]->isReady() ||
            !_darkCovers[i]->isReady())
            return false;
    for (std::uint32_t i = 0; i < 2; ++i)
        if (!_groupBButtons[i]->isReady() || !_groupBTexts[i]->isReady() || !_actionButtons[i]->isReady() ||
            !_actionEffects[i]->isReady())
            return false;
    return true;
}

void ObjectSettingFrame::onStart()
{
    _window->setAnime(0);
    for (auto& n : _rateNumbers) {
        n->setupFromScene();
        n->playCurrentTrack();
        n->setVisible(true);
    }
    _currentRate->setupFromScene();
    _currentRate->playCurrentTrack();
    _currentRate->setVisible(true);
}

// Call it after load(), because it writes to the number displays and buttons. The row must exist
// in the table, and the table must outlive this object's use of it, as only its pointer is kept.
void ObjectSettingFrame::setup(std::uint32_t row, const AllowedRow* table)
{
    _titleRow = row;
    _allowedRates = table != nullptr ? table : kEveryRate;
    ScreenServices* services = screenServices();
    const std::uint32_t* allowed = _allowedRates[_titleRow];
    // Offered in rising credits per medal: index 7 first.
    _rateCount = 0;
    std::uint32_t lowestAllowed = kRateIndexes;
    // Testing k before the decrement lets the unsigned counter reach 0 and stop. A row allowing 1,
    // 3 and 6 gives _rateIndexes 6, 3, 1 and a lowest allowed index of 1.
    for (std::uint32_t k = kRateIndexes; k-- > 0;) {
        if (allowed[k] != 1)
            continue;
        // Noted ahead of the button limit, so it ends as the lowest allowed index even when there
        // are more rates than buttons.
        lowestAllowed = k;
        if (_rateCount < kRates) {
            _rateIndexes[_rateCount] = k;
            _rateValues[_rateCount] = services != nullptr ? services->creditsPerMedalOf(k) : 0;
            ++_rateCount;
        }
    }
    // A single rate leaves nothing to choose, so the group is disabled and draw() puts the dark
    // cover in its place.
    _groupEnabled[0] = _rateCount > 1 ? 1 : 0;
    for (std::uint32_t i = 0; i < _rateCount; ++i)
        _rateNumbers[i]->setValueImmediate(_rateValues[i]);
    refreshRateButtons();
    const std::uint32_t current = services != nullptr ? services->rateIndex() : 0;
    // The range test must come first, as the current index is used to read the row.
    if (current < kRateIndexes && allowed[current] == 1) {
        selectRate(current);
    } else {
        // A forbidden current rate is replaced by the lowest allowed one, or by 0 if the row
        // allows none, and the services are told, so that window and game agree.
        const std::uint32_t replacement = lowestAllowed < kRateIndexes ? lowestAllowed : 0;
        if (services != nullptr)
            services->setRateIndex(replacement);
        selectRate(replacement);
    }
    playRateChange();
}

void ObjectSettingFrame::open(bool on)
{
    if (!on) {
        // _open stays set while the closing animation plays, so the window is still drawn;
        // update() clears both flags at its end.
        anim(*_window, 2, false);
        _closing = 1;
        return;
    }
    _window->setVisible(true);
    anim(*_window, 0, false);
    for (std::uint32_t i = 0; i < kRates; ++i) {
        ObjNumberMicaHandle& n = *_rateNumbers[i];
        looping(n, i == _rateSel ? kRateSelected : kRateIdle);
    }
    for (std::uint32_t j = 0; j < 2; ++j) {
        _actionButtons[j]->setVisible(true);
        // Button j shows animation 2 or 3, and its idle effect loops 9 or 10 until pressAction()
        // replaces it.
        _actionButtons[j]->setAnime(std::int32_t(2 + j));
        _actionButtons[j]->setFrame(0.0f);
        _actionEffects[j]->setVisible(true);
        anim(*_actionEffects[j], std::int32_t(9 + j), true);
    }
    for (std::uint32_t i = 0; i < 3; ++i) {
        _groupAButtons[i]->setVisible(true);
        _groupAButtons[i]->setAnime(1);
        _groupAButtons[i]->setFrame(0.0f);
        _groupATexts[i]->setVisible(true);
        // The frame of track 3 picks the label. Group A takes frames 0 to 2 and group B frames 3
        // and 4 of the same text scene.
        _groupATexts[i]->setTrackFrame(3, float(i));
        _groupATexts[i]->applyTrack(3);
    }
    for (std::uint32_t i = 0; i < 2; ++i) {
        _groupBButtons[i]->setVisible(true);
        _groupBButtons[i]->setAnime(1);
        _groupBButtons[i]->setFrame(0.0f);
        _groupBTexts[i]->setVisible(true);
        _groupBTexts[i]->setTrackFrame(3, float(3 + i));
        _groupBTexts[i]->applyTrack(3);
    }
    for (std::uint32_t g = 0; g < 3; ++g)
        playMark(g);
    _open = 1;
}

void ObjectSettingFrame::playMark(std::uint32_t g)
{
    MultiFrameMicaHandle& mark = *_nowMarks[g];
    mark.setVisible(true);
    // The frame of track 2 selects the mark's look: 1 when the first rate button is chosen, 0 for
    // another rate, 2 for groups A and B. It is applied by hand because once() then selects track
    // 0, the one that update() goes on applying.
    mark.setTrackFrame(2, g == 0 ? (_rateSel == 0 ? 1.0f : 0.0f) : 2.0f);
    mark.applyTrack(2);
    once(mark, 0);
}

void ObjectSettingFrame::pressAction(std::uint32_t j)
{
    if (j >= 2)
        return;
    _actionButtons[j]->setFrame(1.0f);
    // Replaces the looping idle effect with a one-shot, whose end isActionEffectEnded() reports.
    anim(*_actionEffects[j], j == 0 ? 11 : 12, false);
}

// True once the opening animation has run out. The closing flag is tested too, because _open is
// still set during closing.
bool ObjectSettingFrame::isWindowReady() const { return _window && _open != 0 && _closing == 0 && _window->isEnd(); }

bool ObjectSettingFrame::buttonCentre(std::uint32_t slot, float& x, float& y) const
{
    if (!_window || slot >= kButtonSlots)
        return false;
    // Slots run through the rate buttons, group A, group B and the action buttons: slot 8 gives
    // kGroupACasts[2], cast 59, and slot 12 gives 62 + 1 = 63.
    const std::int32_t cast = slot < 6    ? kRateCast + std::int32_t(slot)
                              : slot < 9  ? kGroupACasts[slot - 6]
                              : slot < 11 ? kGroupBCasts[slot - 9]
                                          : kActionCast + std::int32_t(slot - 11);
    float m[12];
    _window->getCastMatrix(m, 0, cast);
    // In this row-by-row 3 by 4 matrix the fourth element of a row is the translation, so 3 and 7
    // are x and y.
    x = m[3];
    y = m[7];
    return true;
}

// The caller need not know which button was pressed. Call it only between load() and release().
bool ObjectSettingFrame::isActionEffectEnded() const { return _actionEffects[0]->isEnd() || _actionEffects[1]->isEnd(); }

void ObjectSettingFrame::selectRate(std::uint32_t index)
{
    // An index that is not offered falls back to button 0. With 6, 3, 1 offered, index 3 selects
    // button 1.
    _rateSel = 0;
    for (std::uint32_t i = 0; i < _rateCount; ++i)
        if (_rateIndexes[i] == index)
            _rateSel = i;
    _currentRate->setValueImmediate(_rateValues[_rateSel]);
    refreshRateButtons();
}

void ObjectSettingFrame::refreshRateButtons()
{
    // Frame 2 marks a button without a rate, 1 the chosen one, 0 a free one. Three rates with the
    // second chosen give 0, 1, 0 and then 2 for the rest.
    for (std::uint32_t i = 0; i < kRates; ++i)
        _rateButtons[i]->setFrame(i >= _rateCount ? 2.0f : i == _rateSel ? 1.0f : 0.0f);
}

void ObjectSettingFrame::refreshGroup(std::uint32_t group)
{
    if (group == 0) {
        refreshRateButtons();
        return;
    }
    const std::uint32_t count = group == 1 ? 3 : 2;
    const std::uint32_t chosen = group == 1 ? _groupASel : _groupBSel;
    for (std::uint32_t i = 0; i < count; ++i) {
        glb::MicaHandle& button = group == 1 ? *_groupAButtons[i] : *_groupBButtons[i];
        MultiFrameMicaHandle& text = group == 1 ? *_groupATexts[i] : *_groupBTexts[i];
        button.setFrame(i == chosen ? 1.0f : 0.0f);
        // The chosen text loops track 2 and the others track 0; track 1 is the one-shot for a
        // change.
        looping(text, i == chosen ? 2 : 0);
    }
}

void ObjectSettingFrame::setGroupA(std::uint32_t v)
{
    // An invalid choice is ignored and the earlier one kept, since the value indexes arrays in
    // update().
    if (v >= 3)
        return;
    _groupASel = v;
    refreshGroup(1);
}

void ObjectSettingFrame::setGroupB(std::uint32_t v)
{
    if (v >= 2)
        return;
    _groupBSel = v;
    refreshGroup(2);
}

void ObjectSettingFrame::playRateChange()
{
    refreshGroup(0);
    _rateButtons[_rateSel]->setFrame(1.0f);
    playMark(0);
    for (std::uint32_t i = 0; i < kRates; ++i) {
        ObjNumberMicaHandle& n = *_rateNumbers[i];
        if (i == _rateSel) {
            // update() applies the idle and the change track to each offered number, and once()
            // stops just the current track. Stopping idle by name keeps it from running on beside
            // the change.
            n.stopTrack(kRateIdle);
            once(n, kRateChange);
        } else {
            looping(n, kRateIdle);
        }
    }
    once(*_currentRate, kRateChange);
}

void ObjectSettingFrame::playGroupAChange()
{
    // This sets the group's texts looping, so it has to come before the one-shot on the chosen
    // text, which it would otherwise replace.
    refreshGroup(1);
    _groupAButtons[_groupASel]->setFrame(1.0f);
    playMark(1);
    once(*_groupATexts[_groupASel], 1);
}

void ObjectSettingFrame::playGroupBChange()
{
    refreshGroup(2);
    _groupBButtons[_groupBSel]->setFrame(1.0f);
    playMark(2);
    once(*_groupBTexts[_groupBSel], 1);
}

void ObjectSettingFrame::update()
{
    if (!_window)
        return;
    // The closing flag is needed here because the opening animation ends as well, and that must
    // not shut the window.
    if (_closing != 0 && _window->isEnd())
        _open = _closing = 0;
    for (std::uint32_t i = 0; i < kRates; ++i) {
        attach(*_rateButtons[i], *_window, kRateCast + std::int32_t(i));
        attach(*_rateNumbers[i], *_window, kRateCast + std::int32_t(i));
    }
    // The current-rate number and the first mark sit on the chosen button, so a new choice moves
    // them at the next update.
    attach(*_currentRate, *_window, kRateCast + std::int32_t(_rateSel));
    attach(*_nowMarks[0], *_window, kRateCast + std::int32_t(_rateSel));
    for (std::uint32_t i = 0; i < 3; ++i) {
        attach(*_groupAButtons[i], *_window, kGroupACasts[i]);
        attach(*_groupATexts[i], *_window, kGroupACasts[i]);
        attach(*_darkCovers[i], *_window, kDarkCasts[i]);
    }
    attach(*_nowMarks[1], *_window, kGroupACasts[_groupASel]);
    for (std::uint32_t i = 0; i < 2; ++i) {
        attach(*_groupBButtons[i], *_window, kGroupBCasts[i]);
        attach(*_groupBTexts[i], *_window, kGroupBCasts[i]);
        attach(*_actionButtons[i], *_window, kActionCast + std::int32_t(i));
        attach(*_actionEffects[i], *_window, kActionCast + std::int32_t(i));
    }
    attach(*_nowMarks[2], *_window, kGroupBCasts[_groupBSel]);

    _window->update();
    for (std::uint32_t j = 0; j < 2; ++j) {
        _actionButtons[j]->update();
        _actionEffects[j]->update();
    }
    for (auto& b : _rateButtons)
        b->update();
    // Numbers beyond the offered count are neither updated nor drawn, as setup() gave them no
    // value.
    for (std::uint32_t i = 0; i < _rateCount; ++i) {
        _rateNumbers[i]->applyTrack(kRateIdle);
        _rateNumbers[i]->applyTrack(kRateChange);
        _rateNumbers[i]->update();
    }
    _currentRate->applyTrack(kRateChange);
    _currentRate->update();
    for (auto& b : _groupAButtons)
        b->update();
    for (auto& b : _groupBButtons)
        b->update();
    for (auto& t : _groupATexts) {
        t->applyCurrentTrack();
        t->update();
    }
    for (auto& t : _groupBTexts) {
        t->applyCurrentTrack();
        t->update();
    }
    for (std::uint32_t g = 0; g < 3; ++g) {
        _nowMarks[g]->applyCurrentTrack();
        _nowMarks[g]->update();
        _darkCovers[g]->update();
    }
}

void ObjectSettingFrame::draw(glb::SceneHandle* scene)
{
    // Still set while closing, so the closing animation is visible to its end.
    if (_open == 0)
        return;
    _window->draw(scene);
    if (_groupEnabled[0] != 0) {
        for (auto& b : _rateButtons)
            b->draw(scene);
        for (std::uint32_t i = 0; i < _rateCount; ++i)
            _rateNumbers[i]->draw(scene);
        _currentRate->draw(scene);
    }
    if (_groupEnabled[1] != 0) {
        for (std::uint32_t i = 0; i < 3; ++i) {
            _groupAButtons[i]->draw(scene);
            _groupATexts[i]->draw(scene);
        }
    }
    if (_groupEnabled[2] != 0) {
        for (std::uint32_t i = 0; i < 2; ++i) {
            _groupBButtons[i]->draw(scene);
            _groupBTexts[i]->draw(scene);
        }
    }
    for (std::uint32_t j = 0; j < 2; ++j) {
        _actionButtons[j]->draw(scene);
        _actionEffects[j]->draw(scene);
    }
    // Each group gets either its mark or its dark cover. They are drawn after the window and
    // buttons and so lie on top of them.
    for (std::uint32_t g = 0; g < 3; ++g) {
        if (_groupEnabled[g] != 0)
            _nowMarks[g]->draw(scene);
        else
            _darkCovers[g]->draw(scene);
    }
}

bool ObjectSettingFrame::release()
{
    // With the window gone, update() returns at once and isReady() is false.
    _window.reset();
    for (auto& p : _rateButtons)
        p.reset();
    for (auto& p : _rateNumbers)
        p.reset();
    _currentRate.reset();
    for (auto& p : _groupAButtons)
        p.reset();
    for (auto& p : _groupATexts)
        p.reset();
    for (auto& p : _groupBButtons)
        p.reset();
    for (auto& p : _groupBTexts)
        p.reset();
    for (auto& p : _actionButtons)
        p.reset();
    for (auto& p : _actionEffects)
        p.reset();
    for (auto& p : _nowMarks)
        p.reset();
    for (auto& p : _darkCovers)
        p.reset();
    return true;
}

} // namespace app
