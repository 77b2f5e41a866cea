// The panel manager: binding tables of the common screen and of each title, lamp blinking, stop display, guides.
#include "cabinet/PanelManager.h"

#include <algorithm>
#include <cstring>

#include "cabinet/CPBoardManager.h"
#include "cabinet/IOBoardManager.h"
#include "cabinet/InputDevices.h"
#include "cabinet/TouchPanelManager.h"

namespace app {

namespace {

// Turns keyboard, mouse, touch, board switches and injected events into numbered logical inputs,
// and drives lamps and button texts the other way. The constructor copies the static tables into
// row lists, which isOn and isTriggered search by id, so several rows can feed one input. Lamp
// setters only store a mode in a slot; update, run once per frame, advances the blink counters and
// sends the levels to the boards. Button texts go to the board at once. While the stop display is
// on, a shared lock makes the lamp mode and text setters do nothing.
const KeyBinding kKeys[] = {
    {0, 25}, {1, 13}, {1, 1}, {2, 17}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 28},
    {153, 57}, {154, 58}, {155, 58}, {156, 21}, {157, 21}, {161, 59}, {162, 60},
    {164, 61}, {165, 62}, {166, 63}, {167, 64},
    {168, 66}, {169, 67}, {170, 68}, {171, 69}, {172, 70}, {173, 71}, {174, 72}, {175, 73}, {176, 74}, {177, 75},
    {-1, 0},
};
// Rows are id, input, edge, where edge 1 means pressed and 0 released. Inputs 154 and 155 share
// switch 4: a press triggers the first, a release the second. isOn ignores the edge, so both read
// as on while the switch is held.
const SwitchBinding kIoRows[] = {
    {41, 3, 1}, {153, 2, 0}, {154, 4, 1}, {155, 4, 0}, {158, 5, 1}, {159, 5, 0}, {-1, 0, 0},
};
const SwitchBinding kCpRows[] = {
    {0, 0, 1}, {1, 1, 1}, {2, 2, 1}, {3, 3, 1}, {4, 4, 1}, {5, 5, 1}, {6, 6, 1}, {156, 7, 1}, {157, 7, 0},
    {-1, 0, 0},
};

// Left and top belong to the area, right and bottom do not, so areas that share a border never
// both claim a point on it.
struct Rect { std::int32_t id, left, top, right, bottom; };

// Areas may overlap. Input 46 covers the full 1280 by 1024 screen, so a click on button 31 also
// triggers 46 when a caller asks for it.
const Rect kCommon[] = {
    {31, 509, 860, 637, 940},   {32, 647, 860, 775, 940},   {33, 835, 860, 963, 940},   {34, 983, 860, 1111, 940},
    {35, 1131, 860, 1259, 940}, {36, 60, 4, 148, 56},       {37, 113, 187, 615, 387},   {38, 669, 187, 1171, 387},
    {39, 669, 407, 1171, 607},  {40, 669, 613, 1171, 813},  {41, 640, 496, 800, 544},   {42, 0, 0, 64, 64},
    {43, 0, 100, 200, 150},     {44, 0, 200, 200, 250},     {45, 0, 300, 200, 350},     {46, 0, 0, 1280, 1024},
    {47, 1126, 0, 1226, 64},    {73, 1012, 0, 1120, 60},    {-1, 0, 0, 0, 0},
};
const Rect kZephyr[] = {
    {181, 320, 257, 524, 648}, {182, 538, 257, 742, 648}, {183, 756, 257, 960, 648}, {-1, 0, 0, 0, 0},
};
const Rect kNocturne[] = {
    {181, 320, 257, 524, 648},  {182, 538, 257, 742, 648},  {183, 756, 257, 960, 648},  {184, 100, 207, 400, 757},
    {185, 500, 207, 800, 757},  {186, 850, 207, 1150, 757}, {187, 32, 208, 216, 456},   {188, 240, 208, 424, 456},
    {189, 448, 208, 624, 456},  {190, 656, 208, 832, 456},  {191, 856, 208, 1040, 456}, {192, 1064, 208, 1248, 456},
    {193, 32, 528, 216, 776},   {194, 240, 528, 424, 776},  {195, 448, 528, 624, 776},  {196, 656, 528, 832, 776},
    {197, 856, 528, 1040, 776}, {198, 1064, 528, 1248, 776}, {-1, 0, 0, 0, 0},
};
// Some cells carry two ids: 181 and 190 are the same rectangle, as are 182 and 189, and 183 and
// 188. The caller's choice of id decides which meaning counts.
const Rect kMosaic[] = {
    {181, 111, 594, 347, 830}, {182, 347, 594, 583, 830}, {183, 583, 594, 819, 830}, {184, 111, 122, 347, 358},
    {185, 347, 122, 583, 358}, {186, 583, 122, 819, 358}, {187, 583, 358, 819, 594}, {188, 583, 594, 819, 830},
    {189, 347, 594, 583, 830}, {190, 111, 594, 347, 830}, {191, 111, 358, 347, 594}, {192, 347, 358, 583, 594},
    {-1, 0, 0, 0, 0},
};
// Areas 181 to 190 are 148 wide but only 64 apart, so neighbours overlap: x = 400 lies in both 181
// and 182. No winner is picked here, so the order in which a caller asks matters.
const Rect kRegent[] = {
    {181, 292, 606, 440, 842}, {182, 356, 606, 504, 842}, {183, 420, 606, 568, 842}, {184, 484, 606, 632, 842},
    {185, 548, 606, 696, 842}, {186, 612, 606, 760, 842}, {187, 676, 606, 824, 842}, {188, 740, 606, 888, 842},
    {189, 804, 606, 952, 842}, {190, 868, 606, 1016, 842}, {191, 356, 310, 924, 578}, {192, 934, 462, 1270, 582},
    {-1, 0, 0, 0, 0},
};
const Rect kDeca[] = {
    {181, 78, 565, 288, 860}, {182, 306, 565, 516, 860}, {183, 534, 565, 744, 860}, {184, 762, 565, 972, 860},
    {185, 990, 565, 1200, 860}, {186, 405, 580, 605, 690}, {187, 655, 580, 855, 690}, {188, 90, 260, 590, 860},
    {189, 700, 260, 1200, 860}, {-1, 0, 0, 0, 0},
};

const char kBlank[] = "        ";

} // namespace

// The device pointers are kept but not owned, so the devices must outlive the manager. The
// selector outputs start as inhibited and reach the board with the first update.
PanelManager::PanelManager(PanelDevices devices, std::uint32_t title) : dev(std::move(devices))
{
    loadCommon();
    loadTitle(title);
    resetSelectorInhibit();
}

void PanelManager::loadCommon()
{
    for (const KeyBinding* k = kKeys; k->id != -1; ++k)
        keyRows.push_back(*k);
    for (const SwitchBinding* s = kIoRows; s->id != -1; ++s)
        ioRows.push_back(*s);
    for (const SwitchBinding* s = kCpRows; s->id != -1; ++s)
        cpRows.push_back(*s);
    for (const Rect* r = kCommon; r->id != -1; ++r) {
        mouseRows.push_back(MouseBinding{r->id, 0, 1, r->left, r->top, r->right, r->bottom});
        touchRows.push_back(TouchBinding{r->id, 1, r->left, r->top, r->right, r->bottom});
    }
}

// Title 0 and any number above 4 use the kZephyr areas. Rows are appended without clearing, so a
// second call would bind a second set beside the first.
void PanelManager::loadTitle(std::uint32_t title)
{
    const Rect* set = title == 1 ? kNocturne : title == 2 ? kMosaic : title == 3 ? kRegent : title == 4 ? kDeca : kZephyr;
    for (const Rect* r = set; r->id != -1; ++r) {
        mouseRows.push_back(MouseBinding{r->id, 0, 1, r->left, r->top, r->right, r->bottom});
        touchRows.push_back(TouchBinding{r->id, 1, r->left, r->top, r->right, r->bottom});
    }
}

bool PanelManager::mouseInside(const MouseBinding& r) const
{
    const std::int32_t x = dev.mouse->getX(), y = dev.mouse->getY();
    return r.left <= x && x < r.right && r.top <= y && y < r.bottom;
}

bool PanelManager::touchInside(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) const
{
    const std::int32_t x = dev.touch->getTouchX(), y = dev.touch->getTouchY();
    return left <= x && x < right && top <= y && y < bottom;
}

bool PanelManager::isKeyOn(PanelInputId id) const
{
    if (dev.keyboard != nullptr)
        for (const KeyBinding& k : keyRows)
            if (k.id == id && dev.keyboard->isOn(k.key))
                return true;
    return false;
}

// Reports a held state from any source. It ignores the edge column and does not look at injected
// triggers, which exist only for isTriggered.
bool PanelManager::isOn(PanelInputId id) const
{
    if (dev.keyboard != nullptr)
        for (const KeyBinding& k : keyRows)
            if (k.id == id && dev.keyboard->isOn(k.key))
                return true;
    // Mouse and touch areas are skipped where a face covers the point, so the face drawn there can
    // answer through faceOn instead.
    if (dev.mouse != nullptr)
        for (const MouseBinding& m : mouseRows)
            if (m.id == id && dev.mouse->isButtonOn(m.button) && mouseInside(m) &&
                !yieldsToFace(id, dev.mouse->getX(), dev.mouse->getY()))
                return true;
    if (dev.touch != nullptr)
        for (const TouchBinding& t : touchRows)
            if (t.id == id && dev.touch->isTouching() && touchInside(t.left, t.top, t.right, t.bottom) &&
                !yieldsToFace(id, dev.touch->getTouchX(), dev.touch->getTouchY()))
                return true;
    if (faceOn(id, false))
        return true;
    if (dev.ioBoard != nullptr)
        for (const SwitchBinding& s : ioRows)
            if (s.id == id && dev.ioBoard->isSwitchOn(unsigned(s.input)))
                return true;
    if (dev.cpBoard != nullptr)
        for (const SwitchBinding& s : cpRows)
            if (s.id == id && dev.cpBoard->isButtonOn(unsigned(s.input)))
                return true;
    // These two inputs have one more source, the platform switch bits taken at the last update.
    if (id == kTest)
        return platformSwitches.isOn(0);
    if (id == kService)
        return platformSwitches.isOn(1);
    return false;
}

// Tries the devices in turn and falls back to the injected list only when none of them fired. It
// is not const because a hit in that list is consumed.
bool PanelManager::isTriggered(PanelInputId id)
{
    bool hit = false;
    if (dev.keyboard != nullptr)
        for (const KeyBinding& k : keyRows)
            hit = hit || (k.id == id && dev.keyboard->isTriggered(k.key));
    if (!hit && dev.mouse != nullptr)
        for (const MouseBinding& m : mouseRows) {
            if (m.id != id)
                continue;
            // An edge value other than 0 or 1 never fires, though isOn still honours such a row.
            const bool edge = m.edge == 1 ? dev.mouse->isButtonTriggered(m.button)
                              : m.edge == 0 ? dev.mouse->isButtonReleased(m.button)
                                            : false;
            if (edge && mouseInside(m) && !yieldsToFace(id, dev.mouse->getX(), dev.mouse->getY())) {
                hit = true;
                break;
            }
        }
    if (!hit && dev.touch != nullptr)
        for (const TouchBinding& t : touchRows) {
            if (t.id != id)
                continue;
            const bool edge = t.edge == 1 ? dev.touch->isTouchStarted() : t.edge == 0 ? dev.touch->isTouchEnded() : false;
            if (edge && touchInside(t.left, t.top, t.right, t.bottom) &&
                !yieldsToFace(id, dev.touch->getTouchX(), dev.touch->getTouchY())) {
                hit = true;
                break;
            }
        }
    if (!hit)
        hit = faceOn(id, true);
    if (!hit && dev.ioBoard != nullptr)
        for (const SwitchBinding& s : ioRows)
            if (s.id == id && ((s.edge == 1 && dev.ioBoard->isSwitchPressed(unsigned(s.input))) ||
                               (s.edge == 0 && dev.ioBoard->isSwitchReleased(unsigned(s.input))))) {
                hit = true;
                break;
            }
    if (!hit && dev.cpBoard != nullptr)
        for (const SwitchBinding& s : cpRows)
            if (s.id == id && ((s.edge == 1 && dev.cpBoard->isButtonPressed(unsigned(s.input))) ||
                               (s.edge == 0 && dev.cpBoard->isButtonReleased(unsigned(s.input))))) {
                hit = true;
                break;
            }
    if (!hit && id == kTest)
        hit = platformSwitches.isPressed(0);
    if (!hit && id == kService)
        hit = platformSwitches.isPressed(1);
    if (hit)
        return true;
    // Removes every copy of the id, so injecting it twice before a query yields one trigger.
    // Unclaimed ids stay queued until somebody asks for them.
    auto it = std::remove(injected.begin(), injected.end(), id);
    if (it == injected.end())
        return false;
    injected.erase(it, injected.end());
    return true;
}

void PanelManager::addMouseBindings(const MouseBinding* table)
{
    for (; table != nullptr && table->id != -1; ++table)
        mouseRows.push_back(*table);
}

void PanelManager::addTouchBindings(const TouchBinding* table)
{
    for (; table != nullptr && table->id != -1; ++table)
        touchRows.push_back(*table);
}

void PanelManager::setFaceAreas(const TouchBinding* table)
{
    // Clearing comes first, so a null or empty table leaves no faces and the fixed soft-button
    // areas work everywhere again.
    faceRows.clear();
    for (; table != nullptr && table->id != -1; ++table)
        faceRows.push_back(*table);
}

bool PanelManager::getFaceAreaRect(std::size_t i, std::int32_t& left, std::int32_t& top, std::int32_t& width,
                                   std::int32_t& height) const
{
    if (i >= faceRows.size())
        return false;
    const TouchBinding& f = faceRows[i];
    left = f.left;
    top = f.top;
    width = f.right - f.left;
    height = f.bottom - f.top;
    return true;
}

// Only ids 31 to 35 give way. Other areas under a face, such as the full-screen input 46, still
// fire together with it.
bool PanelManager::yieldsToFace(PanelInputId id, std::int32_t x, std::int32_t y) const
{
    if (id < kSoftButton0 || id >= kSoftButton0 + kSoftButtons)
        return false;
    return std::any_of(faceRows.begin(), faceRows.end(), [&](const TouchBinding& f) {
        return f.left <= x && x < f.right && f.top <= y && y < f.bottom;
    });
}

// A face takes the left mouse button and the touch panel, each on the edge its row names when triggered.
bool PanelManager::faceOn(PanelInputId id, bool triggered) const
{
    // The same id may own several faces, so the search goes on after a miss. Faces do not pass
    // through yieldsToFace, so one that stands for input 31 still reports it.
    for (const TouchBinding& f : faceRows) {
        if (f.id != id)
            continue;
        if (dev.mouse != nullptr) {
            const bool down = !triggered    ? dev.mouse->isButtonOn(0)
                              : f.edge == 1 ? dev.mouse->isButtonTriggered(0)
                              : f.edge == 0 ? dev.mouse->isButtonReleased(0)
                                            : false;
            const std::int32_t x = dev.mouse->getX(), y = dev.mouse->getY();
            if (down && f.left <= x && x < f.right && f.top <= y && y < f.bottom)
                return true;
        }
        if (dev.touch != nullptr) {
            const bool down = !triggered    ? dev.touch->isTouching()
                              : f.edge == 1 ? dev.touch->isTouchStarted()
                              : f.edge == 0 ? dev.touch->isTouchEnded()
                                            : false;
            if (down && touchInside(f.left, f.top, f.right, f.bottom))
                return true;
        }
    }
    return false;
}

// Erases only the first row with the id and returns whether there was one, so a caller can repeat
// it until it returns false. Erasing shifts the later rows, so indexes used with
// getMouseBindingRect change.
bool PanelManager::removeMouseBinding(PanelInputId id)
{
    auto it = std::find_if(mouseRows.begin(), mouseRows.end(), [&](const MouseBinding& m) { return m.id == id; });
    if (it == mouseRows.end())
        return false;
    mouseRows.erase(it);
    return true;
}

bool PanelManager::removeTouchBinding(PanelInputId id)
{
    auto it = std::find_if(touchRows.begin(), touchRows.end(), [&](const TouchBinding& t) { return t.id == id; });
    if (it == touchRows.end())
        return false;
    touchRows.erase(it);
    return true;
}

void PanelManager::bindGameScreenPointer()
{
    for (PanelInputId id = 20; id <= 30; ++id) {
        // The work is in the condition: each pass removes one row, and the loop ends when none
        // with this id is left.
        while (removeMouseBinding(id)) {
        }
        while (removeTouchBinding(id)) {
        }
    }
    // Title starts come again every attract cycle: a row already bound is
    // not added twice, so the lists keep their size.
    for (const Rect* r = kCommon; r->id != -1; ++r) {
        const MouseBinding mouse{r->id, 0, 1, r->left, r->top, r->right, r->bottom};
        const TouchBinding touch{r->id, 1, r->left, r->top, r->right, r->bottom};
        // All fields have to match. A row with the same id but another rectangle does not count,
        // so the common one is added beside it.
        if (std::none_of(mouseRows.begin(), mouseRows.end(), [&](const MouseBinding& m) {
                return m.id == mouse.id && m.button == mouse.button && m.edge == mouse.edge &&
                       m.left == mouse.left && m.top == mouse.top && m.right == mouse.right &&
                       m.bottom == mouse.bottom;
            }))
            mouseRows.push_back(mouse);
        if (std::none_of(touchRows.begin(), touchRows.end(), [&](const TouchBinding& t) {
                return t.id == touch.id && t.edge == touch.edge && t.left == touch.left && t.top == touch.top &&
                       t.right == touch.right && t.bottom == touch.bottom;
            }))
            touchRows.push_back(touch);
    }
}

bool PanelManager::getMouseBindingRect(std::size_t i, std::int32_t& left, std::int32_t& top, std::int32_t& width,
                                       std::int32_t& height) const
{
    if (i >= mouseRows.size())
        return false;
    const MouseBinding& m = mouseRows[i];
    left = m.left;
    top = m.top;
    width = m.right - m.left;
    height = m.bottom - m.top;
    return true;
}

// Requests made while locked are dropped, not remembered. The counter is left alone, so a lamp set
// to blink joins the running phase.
void PanelManager::setPanelLampMode(PanelLampId lamp, std::int32_t mode)
{
    if (!locked && lamp >= 0 && lamp < 7)
        panelLamps[lamp].mode = mode;
}

void PanelManager::setBoardLampMode(PanelLampId output, std::int32_t mode)
{
    if (!locked && output >= 0 && output < 4)
        boardLamps[output].mode = mode;
}

// Leaves board outputs 0 to 2 as they are. Outputs 0 and 1 carry the selector inhibit, which a
// lamp reset must not change.
void PanelManager::allLampsOff()
{
    if (locked)
        return;
    if (dev.cpBoard != nullptr)
        for (LampSlot& s : panelLamps)
            s.mode = PanelLampOff;
    if (dev.ioBoard != nullptr)
        boardLamps[3].mode = PanelLampOff;
}

void PanelManager::allLampsOn()
{
    if (locked)
        return;
    if (dev.cpBoard != nullptr)
        for (LampSlot& s : panelLamps)
            s.mode = PanelLampOn;
    if (dev.ioBoard != nullptr)
        boardLamps[3].mode = PanelLampOn;
}

// Works even while locked, unlike the lamp setters.
void PanelManager::setSelectorInhibit(std::uint32_t selector, bool inhibit)
{
    if (selector > 1)
        return;
    // The two outputs have opposite polarity: inhibiting selector 0 switches output 0 on, while
    // inhibiting selector 1 switches output 1 off.
    const bool activeHigh = selector == 0;
    boardLamps[selector].mode = (inhibit == activeHigh) ? PanelLampOn : PanelLampOff;
}

void PanelManager::resetSelectorInhibit()
{
    setSelectorInhibit(0, true);
    setSelectorInhibit(1, true);
}

void PanelManager::setButtonText(std::uint32_t display, const char* text)
{
    if (!locked && dev.cpBoard != nullptr)
        dev.cpBoard->setText(display, text);
}

void PanelManager::setButtonTextBytes(std::uint32_t display, std::size_t length, const std::uint8_t* bytes)
{
    if (!locked && dev.cpBoard != nullptr)
        dev.cpBoard->setTextBytes(display, length, bytes);
}

// Returns 1 when the lock refused the text and 0 otherwise, even if there is no board to show it.
int PanelManager::setButtonPresetText(std::uint32_t display, int flag)
{
    if (locked)
        return 1;
    std::uint8_t bytes[8];
    std::memset(bytes, flag == 1 ? 0x94 : ' ', sizeof bytes);
    setButtonTextBytes(display, sizeof bytes, bytes);
    return 0;
}

// Reading works while locked. Without a board the caller gets an empty string, provided the buffer
// has room for the terminator.
void PanelManager::getButtonText(std::uint32_t display, std::size_t capacity, std::uint8_t* out) const
{
    if (dev.cpBoard != nullptr)
        dev.cpBoard->getText(display, capacity, out);
    else if (out != nullptr && capacity != 0)
        out[0] = 0;
}

void PanelManager::setStopDisplay(bool on)
{
    if (on) {
        // Repeating the call while already locked changes nothing, so the blink is not restarted.
        if (!locked) {
            // Zeroing the counters starts the blink from its lit part. The board output modes stay
            // as they were.
            for (LampSlot& s : boardLamps)
                s.counter = 0;
            for (LampSlot& s : panelLamps) {
                s.counter = 0;
                s.mode = PanelLampBlink;
            }
            for (std::uint32_t d = 0; d < 5; ++d)
                setButtonText(d, "STOP    ");
        }
        // The lock has to come after the texts, because setButtonText refuses to write once it is
        // set.
        locked = 1;
        return;
    }
    // Unlocking has to come first, or the calls below would do nothing. The earlier modes and
    // texts are not restored: lamps go off and the displays blank.
    locked = 0;
    allLampsOff();
    for (std::uint32_t d = 0; d < 5; ++d)
        setButtonText(d, kBlank);
}

void PanelManager::restartBlinkPhases()
{
    for (LampSlot& s : boardLamps)
        s.counter = 0;
    for (LampSlot& s : panelLamps)
        s.counter = 0;
}

// Applies the same test as update, so a page can draw the lamp in step with the real one. An
// unknown lamp counts as dark.
bool PanelManager::isPanelLampLit(PanelLampId lamp) const
{
    if (lamp < 0 || lamp >= 7)
        return false;
    const LampSlot& s = panelLamps[lamp];
    return s.mode == PanelLampOn || (s.mode == PanelLampBlink && s.counter < s.duty);
}

// Pattern 0 leaves everything dark and blank, and 1 lights lamp 6. Pattern 2 lights 4, 5 and 6
// with BACK and NEXT; 3, 4 and 5 light 5 and 6 with NEXT, no text and EXIT. Larger numbers are
// ignored. While locked, each helper refuses, so nothing changes.
void PanelManager::setGuidePattern(std::uint32_t pattern)
{
    if (pattern > 5)
        return;
    // The steps below only switch lamps on, so those of the previous pattern have to go off first.
    allLampsOff();
    const char* d3 = pattern == 2 ? "BACK    " : kBlank;
    const char* d4 = pattern == 2 || pattern == 3 ? "NEXT    " : pattern == 5 ? "EXIT    " : kBlank;
    if (pattern == 1)
        setPanelLampMode(6, PanelLampOn);
    if (pattern == 2)
        setPanelLampMode(4, PanelLampOn);
    if (pattern >= 2) {
        setPanelLampMode(5, PanelLampOn);
        setPanelLampMode(6, PanelLampOn);
    }
    for (std::uint32_t d = 0; d < 3; ++d)
        setButtonText(d, kBlank);
    setButtonText(3, d3);
    setButtonText(4, d4);
}

void PanelManager::update()
{
    // Only the two lowest bits are used, and with no source set both switches read as released.
    platformSwitches.update(dev.platformSwitches ? std::uint8_t(dev.platformSwitches() & 3) : 0);
    auto step = [](LampSlot& s, bool& on) {
        // The counter runs in every mode, so all lamps share one phase whenever they start to
        // blink. With period 15 and duty 8 it goes from 0 to 14, lit at 0 to 7 and dark at 8 to
        // 14.
        if (++s.counter >= s.period)
            s.counter = 0;
        if (s.mode == PanelLampOn)
            on = true;
        else if (s.mode == PanelLampOff)
            on = false;
        else if (s.mode == PanelLampBlink)
            on = s.counter < s.duty;
        else
            return false;
        // False, returned above for an unknown mode, makes the caller skip the write, so the
        // output keeps its last level.
        return true;
    };
    // The blink runs with the frames whether or not a board is there to show it.
    for (unsigned i = 0; i < 4; ++i) {
        bool on = false;
        // step has to stand first in the condition; after a failed board check it would be skipped
        // and the counters would stop.
        if (step(boardLamps[i], on) && dev.ioBoard != nullptr)
            dev.ioBoard->setLampOutput(i, on);
    }
    for (unsigned i = 0; i < 7; ++i) {
        bool on = false;
        if (step(panelLamps[i], on) && dev.cpBoard != nullptr)
            dev.cpBoard->setLamp(i, on);
    }
}

} // namespace app
