// The medal bank's window: panels, number displays, the number entry, the time and the buttons the front end switches.
#include "framework/screen/ObjectMedalBank.h"

#include <array>
#include <cassert>
#include <cstdio>
#include <string>
#include <vector>

#include "framework/screen/MicaAnimeControl.h"
#include "framework/screen/ObjNumberMicaHandle.h"
#include "framework/screen/ObjPasswordMicaHandle.h"
#include "framework/screen/ObjTimeMicaHandle.h"
#include "framework/screen/ObjectAdvertise.h"
#include "framework/screen/PushDrawControl.h"
#include "framework/screen/ScreenServices.h"
#include "glyphs/CodeUtils.h"

namespace app {

namespace {

// Runs a window built from thirteen panel scenes, with numbers, a text entry, a time and buttons
// pinned to casts of those panels. load() creates the handles, isReady() is polled until they are
// in, and onStart() then gives them their first state. Each show method clears the previous page
// with hideAll(), then starts tracks through chain() or plays() and turns on that page's parts.
// update() moves the parts to their casts and advances the tracks, and draw() paints a part only
// while its panel is visible.
constexpr const char* kSet = "medalbank";
constexpr const char* kPanelScenes[ObjectMedalBank::kPanels] = {
    "scr_base", "scr_01", "scr_02", "scr_03_D", "scr_03_P", "scr_04_D", "scr_04_P",
    "scr_05_D", "scr_05_P", "scr_06",   "scr_07",   "scr_08", "scr_09"};

struct NumberPlace {
    const char* scene;
    std::uint32_t panel;
    std::int32_t cast;
};
// The row is the number's index in setNumber. Rows 0-1 belong to the confirm page, 2-5 and 6-9 to
// the two input pages, 10-15 and 16-21 to the two result pages, and 22 to the base panel. The show
// methods turn on runs of rows by their first index, so reordering rows changes which numbers a
// page shows.
constexpr NumberPlace kNumberPlaces[ObjectMedalBank::kNumbers] = {
    {"num_07", 3, 54}, {"num_08", 4, 71},
    {"num_02", 5, 33}, {"num_03", 5, 34}, {"num_06", 5, 59}, {"num_07", 5, 60},
    {"num_04", 6, 31}, {"num_05", 6, 32}, {"num_06", 6, 57}, {"num_08", 6, 58},
    {"num_02", 7, 56}, {"num_01", 7, 57}, {"num_10", 7, 77}, {"num_10", 7, 76}, {"num_10", 7, 75}, {"num_03", 7, 58},
    {"num_04", 8, 56}, {"num_01", 8, 57}, {"num_10", 8, 77}, {"num_10", 8, 76}, {"num_10", 8, 75}, {"num_05", 8, 58},
    {"num_01", 0, 65}};
constexpr std::uint32_t kShiftedNumber = 22; // moved 680 along its cast's own x axis
constexpr float kShift = 680.0f;

// The last three values are frames of the given track for the three states a push control switches
// between.
struct ButtonPlace {
    const char* scene;
    std::uint32_t panel;
    std::int32_t cast;
    std::uint32_t track;
    float normal, pressed, disabled;
};
// One row per key: normal, pressed, disabled. The disabled frame equals the normal one, so a
// disabled key looks the same as an enabled one. Row 9 has a single frame for all three and so
// shows no press.
constexpr float kKeypadFrames[12][3] = {{2, 3, 2},    {4, 5, 4},    {6, 7, 6},    {8, 9, 8},
                                        {10, 11, 10}, {12, 13, 12}, {14, 15, 14}, {16, 17, 16},
                                        {18, 19, 18}, {22, 22, 22}, {0, 1, 0},    {20, 21, 20}};

// Built on the stack: the draw walks it every frame.
std::array<ButtonPlace, ObjectMedalBank::kButtons> buttonTable()
{
    // The order fixes the button indices used throughout: 0-4 along the top, 5-19, 20-34 and 35-49
    // for the three keypads, and 50 for the warning. That is 5 + 3 * 15 + 1 = 51 rows, which
    // kButtons must match.
    std::array<ButtonPlace, ObjectMedalBank::kButtons> t{};
    std::uint32_t n = 0;
    t[n++] = {"scr_button_01", 0, 79, 3, 0, 1, 2};
    // Buttons 1 and 3 share cast 80, and 2 and 4 share cast 81, so they sit in the same place.
    // Show at most one of each pair at a time.
    t[n++] = {"scr_button_01", 0, 80, 3, 9, 10, 11};
    t[n++] = {"scr_button_01", 0, 81, 3, 3, 4, 5};
    t[n++] = {"scr_button_01", 0, 80, 3, 6, 7, 8};
    t[n++] = {"scr_button_01", 0, 81, 3, 6, 7, 8};
    struct Keypad {
        std::uint32_t panel;
        std::int32_t firstKey, firstAction;
        float actionFrames[3][3];
    };
    // Each keypad uses fifteen casts in a row: the twelve keys, then the three actions. On panel 2
    // the keys are 26 to 37 and the actions 38 to 40.
    const Keypad keypads[3] = {{2, 26, 38, {{0, 1, 0}, {4, 5, 4}, {6, 7, 6}}},
                               {5, 35, 47, {{8, 9, 8}, {4, 5, 4}, {6, 7, 6}}},
                               {6, 33, 45, {{10, 11, 10}, {4, 5, 4}, {6, 7, 6}}}};
    for (const Keypad& k : keypads) {
        for (std::int32_t key = 0; key < 12; ++key)
            t[n++] = {"scr_button_02", k.panel, k.firstKey + key, 0, kKeypadFrames[key][0], kKeypadFrames[key][1],
                      kKeypadFrames[key][2]};
        for (std::int32_t a = 0; a < 3; ++a)
            t[n++] = {"scr_button_03", k.panel, k.firstAction + a, 0, k.actionFrames[a][0], k.actionFrames[a][1],
                      k.actionFrames[a][2]};
    }
    t[n++] = {"scr_button_01", 12, 14, 3, 6, 7, 8};
    assert(n == t.size());
    return t;
}

bool isKeypadKey(std::uint32_t i, float& keypad)
{
    // The ranges are the first twelve of each block of fifteen, so the three action buttons, such
    // as 17 to 19, return false. keypad is written only when the result is true.
    if (i >= 5 && i <= 16) {
        keypad = 0.0f;
        return true;
    }
    if (i >= 20 && i <= 31) {
        keypad = 1.0f;
        return true;
    }
    if (i >= 35 && i <= 46) {
        keypad = 2.0f;
        return true;
    }
    return false;
}

void place(glb::MicaHandle& handle, const MultiFrameMicaHandle& panel, std::int32_t cast, bool shifted)
{
    float m[12];
    panel.getPartTransformAtCurrentTrack(m, 0, cast);
    if (shifted) {
        // The matrix is three rows of four: m[0], m[4], m[8] are the x axis and m[3], m[7], m[11]
        // the position. Moving along the axis makes the shift follow the panel's scale and
        // rotation: with an x axis of length 0.5, the 680 becomes 340.
        m[3] += kShift * m[0];
        m[7] += kShift * m[4];
        m[11] += kShift * m[8];
    }
    handle.setMatrix(m);
    ore::Color32 c;
    // The cast's colour is copied as well, so a part takes on colour changes of the panel it sits
    // on.
    panel.getPartColorAtCurrentTrack(c, 0, cast);
    handle.setColor(c);
}

} // namespace

std::string shiftJisOf(const char* utf8)
{
    namespace cu = garnet::CodeUtils;
    const std::string in = utf8 != nullptr ? utf8 : "";
    // A UTF-8 sequence gives no more UTF-16 units than it has bytes, so one unit per byte plus a
    // terminator is enough. A three-byte kanji becomes one unit here and two bytes in the result.
    std::vector<cu::u16> wide(in.size() + 1, 0);
    const cu::u32 bytes = cu::utf8ToUtf16(wide.data(), reinterpret_cast<const cu::u8*>(in.data()),
                                          cu::u32(in.size()), cu::u32((wide.size() - 1) * 2));
    // The conversion returns bytes, not units, hence the halving.
    wide[bytes / 2] = 0;
    std::string out(in.size() * 2 + 1, '\0');
    cu::utf16ToSjis(reinterpret_cast<cu::u8*>(out.data()), wide.data(), cu::i32(out.size()));
    // The buffer was sized for the longest result; this cuts it at the first zero byte. A null or
    // empty input gives an empty string.
    out.resize(std::char_traits<char>::length(out.c_str()));
    return out;
}

ObjectMedalBank::ObjectMedalBank()
{
    // Controls and push controls live as long as the object. load() and release() only attach and
    // detach the handles they work on.
    for (auto& c : _controls)
        c = std::make_unique<MultiMicaAnimeControl>();
    for (auto& p : _pushes)
        p = std::make_unique<PushDrawControl>();
}

ObjectMedalBank::~ObjectMedalBank() = default;

bool ObjectMedalBank::load()
{
    for (std::uint32_t i = 0; i < kPanels; ++i) {
        _panels[i] = std::make_unique<MultiFrameMicaHandle>();
        loadCommonMica(*_panels[i], kSet, kPanelScenes[i]);
    }
    for (std::uint32_t i = 0; i < kNumbers; ++i) {
        _numbers[i] = std::make_unique<ObjNumberMicaHandle>();
        loadCommonMica(*_numbers[i], kSet, kNumberPlaces[i].scene);
    }
    _password = std::make_unique<ObjPasswordMicaHandle>();
    loadCommonMica(*_password, kSet, "num_01");
    _time = std::make_unique<ObjTimeMicaHandle>();
    loadCommonMica(*_time, kSet, "num_09");
    const auto buttons = buttonTable();
    for (std::uint32_t i = 0; i < kButtons; ++i) {
        _buttons[i] = std::make_unique<MultiFrameMicaHandle>();
        loadCommonMica(*_buttons[i], kSet, buttons[i].scene);
    }
    // Controls and push controls hold plain pointers to handles owned by the arrays here, so
    // release() detaches them before the handles go.
    for (std::uint32_t i = 0; i < kPanels; ++i)
        _controls[i]->setHandle(_panels[i].get());
    for (std::uint32_t i = 0; i < kButtons; ++i)
        _pushes[i]->handle = _buttons[i].get();
    return true;
}

bool ObjectMedalBank::isReady()
{
    // _password is null before load() and after release(). The other handles are made and dropped
    // in the same two calls, so this one test covers them all.
    if (!_password || !_password->isReady() || !_time->isReady())
        return false;
    for (auto& p : _panels)
        if (!p->isReady())
            return false;
    for (auto& n : _numbers)
        if (!n->isReady())
            return false;
    for (auto& b : _buttons)
        if (!b->isReady())
            return false;
    return true;
}

void ObjectMedalBank::onStart()
{
    for (auto& p : _panels)
        p->setVisible(false);
    for (auto& n : _numbers) {
        // This setup reads the loaded scene, so onStart() must wait until isReady() is true.
        n->setupFromScene();
        n->setVisible(false);
    }
    _password->setupFromScene();
    _password->setVisible(false);
    _password->setDigitsVisible(false);
    _time->setupFromScene();
    _time->setVisible(false);
    const auto buttons = buttonTable();
    for (std::uint32_t i = 0; i < kButtons; ++i) {
        const ButtonPlace& b = buttons[i];
        MultiFrameMicaHandle& h = *_buttons[i];
        h.setTrackFrame(b.track, b.normal);
        float keypad = 0.0f;
        // A keypad key also has its keypad's number, 0 to 2, set as the frame of track 1, because
        // the three keypads share one scene. The other buttons just select their state track.
        if (isKeypadKey(i, keypad)) {
            h.setTrackFrame(1, keypad);
            h.applyTrack(1);
        } else {
            h.selectTrack(b.track);
        }
        // The push control gets the same frames as the table, so later presses and enable changes
        // need only the button index.
        PushDrawControl& push = *_pushes[i];
        push.track = b.track;
        push.normalFrame = b.normal;
        push.pressedFrame = b.pressed;
        push.disabledFrame = b.disabled;
    }
}

void ObjectMedalBank::pressButton(std::uint32_t i, std::uint32_t hold)
{
    if (i < kButtons)
        _pushes[i]->press(hold);
}

void ObjectMedalBank::setButtonState(std::uint32_t i, std::uint32_t state)
{
    if (i >= kButtons)
        return;
    MultiFrameMicaHandle& h = *_buttons[i];
    // 0 hides the button, 1 shows it enabled, and any other value shows it disabled; the pages
    // here use 2. Hiding leaves the enabled state alone, since the next nonzero state sets it
    // again.
    if (state == 0) {
        h.setVisible(false);
        return;
    }
    h.setVisible(true);
    // closeWindow() can leave a top button on track 2, so track 1 is selected again each time the
    // button is shown.
    h.selectTrack(1);
    _pushes[i]->setEnabled(state == 1);
}

void ObjectMedalBank::setTopButtons(std::uint32_t s0, std::uint32_t s1, std::uint32_t s2, std::uint32_t s3,
                                    std::uint32_t s4)
{
    const std::uint32_t states[5] = {s0, s1, s2, s3, s4};
    for (std::uint32_t i = 0; i < 5; ++i)
        setButtonState(i, states[i]);
}

void ObjectMedalBank::setNumber(std::uint32_t i, std::uint32_t v)
{
    if (i >= kNumbers)
        return;
    // Limited twice: first to the bank's own maximum, then to what this display's digits can hold.
    const std::uint32_t limited = v > kNumberLimit ? kNumberLimit : v;
    _numbers[i]->setValueImmediate(_numbers[i]->limitToDigits(limited));
}

void ObjectMedalBank::setNumberVisible(std::uint32_t i, bool shown)
{
    // Each page change hides all the numbers. The show methods turn on 0 to 21 only, so number 22
    // on the base panel has to be shown again through here after a page change.
    if (i < kNumbers)
        _numbers[i]->setVisible(shown);
}

void ObjectMedalBank::setPassword(const char* text, bool digitsShown)
{
    // This sets the text and its digits but not the display's own visibility, which
    // setPasswordVisible controls. hideAll() leaves that flag alone, so it survives page changes;
    // draw() still skips the display unless panel 2 is visible.
    _password->setText(text);
    _password->setDigitsVisible(digitsShown);
}

void ObjectMedalBank::setPasswordVisible(bool shown) { _password->setVisible(shown); }

void ObjectMedalBank::setTime(std::uint32_t index, std::uint32_t seconds)
{
    if (index == 0)
        _time->setSeconds(seconds);
}

bool ObjectMedalBank::isShown() const { return _panels[0]->isVisible(); }

bool ObjectMedalBank::isPanelAnimationEnded(std::uint32_t kind) const
{
    // Kinds come in pairs for the base, panel 9 and panel 10; 6 and 7 stand for panels 1 and 2. An
    // unknown kind is never reported as ended, so a caller waiting on one would not get past it.
    switch (kind) {
    case 0:
    case 1:
        return _panels[0]->isCurrentTrackEnded();
    case 2:
    case 3:
        return _panels[9]->isCurrentTrackEnded();
    case 4:
    case 5:
        return _panels[10]->isCurrentTrackEnded();
    case 6:
        // While a notice is pending, the end of the lead-in track is not the end of the notice:
        // update() still has to start the track that follows.
        return _noticePending == 0 && _panels[1]->isCurrentTrackEnded();
    case 7:
        return _panels[2]->isCurrentTrackEnded();
    default:
        return false;
    }
}

void ObjectMedalBank::showConfirmFrame(std::uint32_t which)
{
    // Zero picks panel 3 and anything else panel 4. Frame 1 of track 4 replaces the frame 0 that
    // showConfirm() sets for a side that is ready.
    MultiFrameMicaHandle& p = *_panels[which != 0 ? 4 : 3];
    p.setVisible(true);
    p.setTrackFrame(4, 1.0f);
    p.applyTrack(4);
    p.selectTrack(4);
}

void ObjectMedalBank::base(float frame)
{
    // The frame of track 3 depends on the page, from 0 for the menu to 6 for status and timed
    // steps. The track is applied without being selected, so the base panel's running track goes
    // on.
    _panels[0]->setTrackFrame(3, frame);
    _panels[0]->applyTrack(3);
}

void ObjectMedalBank::chain(std::uint32_t control, std::uint32_t track, std::uint32_t next)
{
    // Starts the first track from frame 0 and queues the second behind it. openWindow(), for
    // example, runs track 0 and then settles on track 1.
    _controls[control]->play(track, 0.0f, false, false);
    _controls[control]->playNext(next, true, false);
}

void ObjectMedalBank::plays(std::uint32_t control, std::uint32_t track, bool loop, bool once)
{
    // With once set, the panel hides when the track ends; closing steps use this to remove
    // themselves.
    _controls[control]->play(track, 0.0f, loop, once);
}

void ObjectMedalBank::hideEverything()
{
    // Unlike hideAll(), this also hides the base panel and the text entry, so the window starts
    // from nothing.
    for (auto& p : _panels)
        p->setVisible(false);
    for (auto& n : _numbers)
        n->setVisible(false);
    _password->setVisible(false);
    _time->setVisible(false);
    for (auto& b : _buttons)
        b->setVisible(false);
}

void ObjectMedalBank::openWindow()
{
    hideEverything();
    chain(0, 0, 1);
    base(6.0f);
}

void ObjectMedalBank::closeWindow()
{
    // The base hides only when this track ends, so isShown() stays true while the window is
    // closing.
    plays(0, 2, false, true);
    for (std::uint32_t i = 0; i < 4; ++i) {
        MultiFrameMicaHandle& b = *_buttons[i];
        if (!b.isVisible())
            continue;
        // Buttons have no anime control, so their closing track is started on the handle itself,
        // with looping off so that it comes to an end.
        b.selectTrack(2);
        b.setTrackLoop(2, false);
        b.playTrack(2);
    }
    // The closing track of each panel and whether the panel hides when it ends.
    static constexpr std::uint32_t kClosing[kPanels][2] = {{0, 0}, {2, 1}, {4, 0}, {8, 0}, {8, 0}, {4, 0}, {4, 0},
                                                           {4, 0}, {4, 0}, {17, 0}, {6, 1}, {6, 1}, {2, 1}};
    // Starts at 1 because the base is already closing. A visible panel 10 plays track 6 and then
    // hides, while panel 9 plays track 17 and stays visible at its end.
    for (std::uint32_t i = 1; i < kPanels; ++i)
        if (_panels[i]->isVisible())
            plays(i, kClosing[i][0], false, kClosing[i][1] != 0);
}

void ObjectMedalBank::hideAll()
{
    for (std::uint32_t i = 1; i < kPanels; ++i)
        _panels[i]->setVisible(false);
    for (auto& n : _numbers)
        n->setVisible(false);
    _time->setVisible(false);
    for (auto& b : _buttons)
        b->setVisible(false);
    // Track 1 is the base's resting track. It is left running if already up, so changing pages
    // does not jump it back to frame 0. It is restarted after a timed step, which uses other
    // tracks and may have hidden the base. A page shown right after openWindow() cuts the opening
    // track short.
    if (_controls[0]->currentTrack() != 1 || !_panels[0]->isVisible())
        plays(0, 1, true);
}

void ObjectMedalBank::showMenu(std::uint32_t kind)
{
    hideAll();
    if (kind == 0) {
        base(0.0f);
        setTopButtons(0, 1, 0, 0, 0);
        chain(1, 0, 1);
    } else if (kind == 1) {
        // Kind 1 has no buttons and settles on track 9, the same track showPasswordInput() runs
        // behind its own kind 1. Other kinds leave only the base.
        setTopButtons(0, 0, 0, 0, 0);
        chain(1, 3, 9);
    }
}

void ObjectMedalBank::showPasswordInput(std::uint32_t kind)
{
    hideAll();
    // Buttons 1 and 4 come up disabled; setButtonState() enables them.
    setTopButtons(0, 2, 0, 0, 2);
    if (kind == 0) {
        base(1.0f);
        chain(2, 0, 1);
    } else if (kind == 1) {
        base(0.0f);
        // Panel 2 plays this track once and hides, with panel 1 looping behind it. Kind 9 does the
        // same without panel 1.
        plays(2, 3, false, true);
        plays(1, 9, true);
    } else if (kind == 9) {
        base(0.0f);
        plays(2, 2, false, true);
    }
    // The keypad is turned on for the leaving kinds too. It is drawn only while panel 2 is
    // visible, so it disappears together with the panel.
    for (std::uint32_t i = 5; i <= 19; ++i)
        _buttons[i]->setVisible(true);
}

void ObjectMedalBank::showWarning(std::uint32_t message)
{
    // Checked before hideAll(), so an unknown message leaves the current page as it is.
    if (message >= 14)
        return;
    hideAll();
    MultiFrameMicaHandle& p = *_panels[12];
    p.setVisible(true);
    // Each message is one frame of track 3: message 5 shows frame 5.
    p.setTrackFrame(3, float(message));
    p.applyTrack(3);
    chain(12, 0, 1);
    _buttons[50]->setVisible(true);
    _buttons[50]->selectTrack(1);
    _pushes[50]->setEnabled(true);
}

void ObjectMedalBank::showNotice(std::uint32_t kind, std::uint32_t value)
{
    hideAll();
    setTopButtons(0, 0, 0, 1, 0);
    if (kind == 0) {
        chain(1, 11, 12);
        return;
    }
    // An unknown kind still clears the page and shows button 3, since both were done above.
    if (kind > 7)
        return;
    // Track 17 is where update() leaves a finished notice. If one is already up, track 18 leads
    // into the next instead of track 13.
    plays(1, _controls[1]->currentTrack() == 17 ? 18 : 13);
    // Kinds count from 1 and frames from 0: kind 3 shows frame 2 of track 15 once update() applies
    // it.
    _noticeKind = kind - 1;
    struct NoticeText {
        std::uint32_t kind;
        std::int32_t cast;
        const char* text;
    };
    static constexpr NoticeText kTexts[] = {
        // The window shows the notice of its condition i as kind i + 1 (condition 1: no pays left
        // today, 3: no medals left to pay today, 6: the bank's deposit limit); each sentence goes with
        // the notice of the condition it states.
        {2, 53, "本日の払い出し回数が残り%u回で上限回数に達します。"},
        {4, 59, "本日の払い出しメダル枚数が後%u枚で上限枚数に達します。"},
        {7, 67, "預かりメダル枚数が後%u枚で上限枚数に達します。"},
    };
    for (const NoticeText& t : kTexts) {
        if (t.kind != kind)
            continue;
        char buffer[256];
        // Converted first and formatted afterwards. This works because second bytes in Shift-JIS
        // start at 0x40, so none can be mistaken for the percent sign. Each text must keep exactly
        // one %u for the value.
        std::snprintf(buffer, sizeof buffer, shiftJisOf(t.text).c_str(), value);
        _panels[1]->setCastText(0, t.cast, buffer);
    }
    // Tells update() to bring in the notice when the lead-in track has ended.
    _noticePending = 1;
}

void ObjectMedalBank::showConfirm(std::uint32_t kind, bool dReady, std::uint32_t dIndex, bool pReady,
                                  std::uint32_t pIndex)
{
    hideAll();
    setTopButtons(0, 1, 0, 0, 0);
    if (kind == 0)
        base(2.0f);
    struct Side {
        std::uint32_t panel;
        bool ready;
        std::uint32_t index, limit;
    };
    // The two sides are set up alike but have different limits. A side that is not ready shows its
    // index as a frame of track 7, and an index at or past the limit falls back to 0: index 3
    // gives frame 0 on panel 3 but frame 3 on panel 4.
    for (const Side& s : {Side{3, dReady, dIndex, 3}, Side{4, pReady, pIndex, 7}}) {
        MultiFrameMicaHandle& p = *_panels[s.panel];
        p.setVisible(true);
        if (s.ready) {
            p.setTrackFrame(4, 0.0f);
            chain(s.panel, 0, 2);
        } else {
            p.setTrackFrame(7, float(s.index >= s.limit ? 0 : s.index));
            chain(s.panel, 1, 3);
        }
    }
    _numbers[0]->setVisible(true);
    _numbers[1]->setVisible(true);
}

void ObjectMedalBank::showInputOf(std::uint32_t panel, std::uint32_t firstNumber, std::uint32_t firstButton,
                                  std::uint32_t kind)
{
    hideAll();
    setTopButtons(1, 0, 0, 0, 2);
    if (kind == 0)
        base(3.0f);
    _panels[panel]->setVisible(true);
    _panels[panel]->setTrackFrame(3, 0.0f);
    chain(panel, 0, 1);
    // Each input page owns four numbers and fifteen buttons in a row, so the first index is
    // enough: 2-5 with 20-34 for panel 5, and 6-9 with 35-49 for panel 6.
    for (std::uint32_t i = firstNumber; i < firstNumber + 4; ++i)
        _numbers[i]->setVisible(true);
    for (std::uint32_t i = firstButton; i < firstButton + 15; ++i)
        _buttons[i]->setVisible(true);
}

void ObjectMedalBank::showInputD(std::uint32_t kind) { showInputOf(5, 2, 20, kind); }
void ObjectMedalBank::showInputP(std::uint32_t kind) { showInputOf(6, 6, 35, kind); }

void ObjectMedalBank::showResultOf(std::uint32_t panel, std::uint32_t firstNumber, std::uint32_t kind)
{
    hideAll();
    setTopButtons(0, 0, 0, 2, 0);
    switch (kind) {
    case 0:
        base(4.0f);
        chain(panel, 0, 1);
        break;
    case 1:
        base(5.0f);
        chain(panel, 2, 3);
        break;
    case 2:
        base(5.0f);
        chain(panel, 5, 3);
        break;
    case 3:
        // Straight to the end of the counting track.
        base(5.0f);
        chain(panel, 2, 3);
        // Must come after chain(), which starts the track at frame 0 and would undo the jump.
        // Track 3 is already queued to follow.
        _panels[panel]->setTrackFrame(2, _panels[panel]->trackEndFrame(2));
        break;
    default:
        break;
    }
    // Six numbers in a row: 10-15 on panel 7 or 16-21 on panel 8.
    for (std::uint32_t i = firstNumber; i < firstNumber + 6; ++i)
        _numbers[i]->setVisible(true);
}

void ObjectMedalBank::showResult(std::uint32_t kind) { showResultOf(7, 10, kind); }
void ObjectMedalBank::showResultP(std::uint32_t kind) { showResultOf(8, 16, kind); }

void ObjectMedalBank::showStatus(std::uint32_t kind)
{
    hideAll();
    setTopButtons(0, 1, 0, 0, 0);
    base(6.0f);
    // Indexed by kind. Kinds 3 and 4 share track 8, and kind 0 is chained separately below because
    // a second track follows it. A kind of 10 or more starts nothing on panel 9.
    static constexpr std::uint32_t kTracks[10] = {0, 5, 6, 8, 8, 13, 14, 15, 16, 17};
    if (kind == 0)
        chain(9, 0, 1);
    else if (kind < 10) {
        // setTopButtons() has just shown button 1, and this kind takes it away again.
        if (kind == 2)
            _buttons[1]->setVisible(false);
        plays(9, kTracks[kind]);
    }
}

void ObjectMedalBank::showStatusLoop(std::uint32_t kind)
{
    hideAll();
    setTopButtons(0, 1, 0, 0, 0);
    base(6.0f);
    if (kind == 0)
        plays(9, 12, true);
}

void ObjectMedalBank::showTimedStep(std::uint32_t kind)
{
    hideAll();
    base(6.0f);
    switch (kind) {
    case 0:
        // The base has tracks of its own for these steps: 4 leads in, 5 runs during the steps and
        // 6 leaves. They replace the resting track that hideAll() may just have started.
        chain(0, 4, 5);
        chain(10, 0, 1);
        break;
    case 1:
        plays(0, 5, true);
        plays(10, 2);
        break;
    case 2:
        plays(0, 5, true);
        plays(10, 3, false, true);
        break;
    case 3:
        setTopButtons(0, 0, 0, 1, 0);
        plays(0, 5, true);
        plays(10, 4);
        break;
    case 9:
        // The base hides along with panel 10 here; the next page's hideAll() sees that and brings
        // the base back.
        plays(0, 6, false, true);
        plays(10, 6, false, true);
        break;
    default:
        break;
    }
    _time->setVisible(true);
}

void ObjectMedalBank::setOperationStep(std::uint32_t kind)
{
    // No base() call follows, so the base keeps the frame the previous page gave it.
    hideAll();
    switch (kind) {
    case 0:
        plays(11, 8);
        // The same result as setTopButtons(0, 1, 0, 0, 0), because hideAll() has already hidden
        // the other buttons.
        _buttons[1]->setVisible(true);
        _buttons[1]->selectTrack(1);
        _pushes[1]->setEnabled(true);
        break;
    case 1:
        plays(11, 5);
        break;
    case 2:
        plays(11, 0, true);
        break;
    case 3:
        setTopButtons(0, 0, 0, 1, 0);
        plays(11, 4, true);
        break;
    case 4:
        setTopButtons(0, 0, 0, 1, 0);
        plays(11, 3);
        break;
    case 9:
        plays(11, 7, false, true);
        break;
    default:
        break;
    }
}

void ObjectMedalBank::update()
{
    if (_panels[9]->isVisible()) {
        // Only the minutes within the hour are written: 7500 seconds leaves 300 after the hours,
        // shown as 05. From 360000 seconds, a hundred hours, the minutes stay at 59.
        const std::uint32_t minutes = _remainingSeconds / 3600 <= 99 ? (_remainingSeconds % 3600) / 60 : 59;
        char text[64];
        std::snprintf(text, sizeof text, shiftJisOf("        %02d分").c_str(), int(minutes));
        _panels[9]->setCastText(0, 55, text);
    }
    // Numbers, text, time and buttons are placed each frame because their casts move with the
    // panels' tracks. The pose is read before the controls and panels advance below.
    for (std::uint32_t i = 0; i < kNumbers; ++i)
        place(*_numbers[i], *_panels[kNumberPlaces[i].panel], kNumberPlaces[i].cast, i == kShiftedNumber);
    place(*_password, *_panels[2], 25, false);
    place(*_time, *_panels[10], 19, false);
    const auto buttons = buttonTable();
    for (std::uint32_t i = 0; i < kButtons; ++i)
        place(*_buttons[i], *_panels[buttons[i].panel], buttons[i].cast, false);

    for (auto& p : _pushes)
        p->update();
    // The lead-in has ended: the notice's frame is applied, track 16 runs and 17 follows. Clearing
    // the flag makes this happen once per notice.
    if (_noticePending != 0 && _panels[1]->isCurrentTrackEnded()) {
        _panels[1]->setVisible(true);
        _panels[1]->setTrackFrame(15, float(_noticeKind));
        _panels[1]->applyTrack(15);
        chain(1, 16, 17);
        _noticePending = 0;
    }
    // The order matters: controls first settle which track each panel is on, then the current
    // tracks are applied, and only then do the handles update.
    for (auto& c : _controls)
        c->update();
    for (auto& p : _panels)
        p->applyCurrentTrack();
    for (auto& b : _buttons)
        b->applyCurrentTrack();
    for (auto& p : _panels)
        p->update();
    for (auto& n : _numbers)
        n->update();
    _password->update();
    _time->update();
    for (auto& b : _buttons)
        b->update();
}

void ObjectMedalBank::draw(glb::SceneHandle* scene)
{
    // Nothing is loaded yet, or release() has run.
    if (!_password)
        return;
    for (std::uint32_t i = 0; i < 12; ++i)
        _panels[i]->draw(scene);
    const auto buttons = buttonTable();
    // Stops one short so that button 50 is left for the warning below. The panel is tested because
    // a button's own flag can stay on after its panel has hidden.
    for (std::uint32_t i = 0; i + 1 < kButtons; ++i)
        if (_panels[buttons[i].panel]->isVisible())
            _buttons[i]->draw(scene);
    for (std::uint32_t i = 0; i < kNumbers; ++i)
        if (_panels[kNumberPlaces[i].panel]->isVisible())
            _numbers[i]->draw(scene);
    if (_panels[2]->isVisible())
        _password->draw(scene);
    if (_panels[10]->isVisible())
        _time->draw(scene);
    // Drawn last, so the warning and its button cover everything else.
    _panels[12]->draw(scene);
    if (_panels[12]->isVisible())
        _buttons[50]->draw(scene);
}

bool ObjectMedalBank::release()
{
    // Detached before the handles are destroyed, so no control keeps a dangling pointer. The page
    // methods and update() use the handles without a null test, so call them only between load()
    // and release().
    for (auto& c : _controls)
        c->setHandle(nullptr);
    for (auto& p : _pushes)
        p->handle = nullptr;
    for (auto& p : _panels)
        p.reset();
    for (auto& n : _numbers)
        n.reset();
    _password.reset();
    _time.reset();
    for (auto& b : _buttons)
        b.reset();
    return true;
}

} // namespace app
