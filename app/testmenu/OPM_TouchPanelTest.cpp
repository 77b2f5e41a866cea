// The touch pages: calibration reaches the panel and backup block 1 only from a complete, accepted run.
#include "testmenu/OPM_TouchPanelTest.h"

#include "cabinet/BackupSettingVersion.h"
#include "cabinet/BackupUserAppli.h"
#include "cabinet/PanelManager.h"
#include "cabinet/TouchPanelManager.h"
#include "framework/ErrorManager.h"
#include "testmenu/OPM_Cabinet.h"
#include "testmenu/OPM_Devices.h"
#include "testmenu/OPM_Draw.h"
#include "testmenu/OPM_TextConverter.h"

#include <cstdio>

namespace app {

namespace {
// Drives the touch screen pages: a free cross that follows a touch, a calibration over five
// targets, and a return to the built-in points after a question and a countdown. The first two
// share a step machine that moves by one update() per page tick; they differ in the step set on
// entry. Samples gather in the machine until finish() offers them to the panel and then writes the
// backup. The default page fills the same backup fields without the machine. Pages outlive a
// visit, so onEnter has to put back the step, texts and cursor. A parent menu creates, links and
// deletes them.
constexpr std::uint32_t kDecideEdge = 1u << 13, kLeaving = 1u << 27;
constexpr std::int32_t kPauseTicks = 15;
// Built at the first call and shared by both pages: these rows feed the rotating error lines, and
// an active one also ends a running adjustment.
const std::vector<std::uint32_t>& touchErrors()
{
    static const std::vector<std::uint32_t> rows = {34, 35};
    return rows;
}
} // namespace

// Targets follow the screen size. For 1280 x 1024 they are (640, 512), (320, 256), (960, 64),
// (1216, 768) and (64, 960), so they spread from the centre towards every edge.
ControlTouchPanelTest::ControlTouchPanelTest(std::int32_t initialStep, std::uint32_t w, std::uint32_t h)
    : width_(w), height_(h)
{
    const std::int32_t W = std::int32_t(w), H = std::int32_t(h);
    const std::int32_t t[5][2] = {{W >> 1, H >> 1}, {W >> 2, H >> 2}, {(3 * W) >> 2, 64}, {W - 64, (3 * H) >> 2},
                                  {64, H - 64}};
    for (int k = 0; k < 5; ++k) {
        targets_[k][0] = t[k][0];
        targets_[k][1] = t[k][1];
    }
    // The highest step is 12; a larger start value falls back to the free cross of step 0.
    step_ = initialStep < 13 ? initialStep : 0;
}

// The cast gives null for a null pointer or an object that is not an OPM_Draw. drawCross then does
// nothing, while the steps go on as usual.
void ControlTouchPanelTest::setDraw(OpmDraw* draw) { draw_ = dynamic_cast<OPM_Draw*>(draw); }

void ControlTouchPanelTest::setStep(std::int32_t step)
{
    step_ = step;
    if (step == 1)
        touched_ = 0; // a new run: no sample of an earlier run counts
}

void ControlTouchPanelTest::drawCross(std::int32_t x, std::int32_t y, std::uint32_t color)
{
    if (!draw_)
        return;
    draw_->drawLine(x - 9, y + 1, x + 10, y, color);
    draw_->drawLine(x + 1, y - 9, x, y + 10, color);
}

// Ends a run in step 11 when the panel accepts it and in step 12 otherwise. update() calls it from
// step 10, after the last target.
void ControlTouchPanelTest::finish(OPM_Devices& devices, BackupUserAppli* backup)
{
    wait_ = 0;
    TouchCalibrationPoints points{};
    for (int k = 0; k < 5; ++k) {
        points.x[k] = samples_[k][0];
        points.y[k] = samples_[k][1];
    }
    // Every target touched in this run and the panel took them: only then are they the new points.
    if (touched_ != 0x1F || !devices.calibrateTouch(points)) {
        // 0x1F is target bits 0 to 4 together. A missing bit decides the test before
        // calibrateTouch is called, so an incomplete run leaves both the panel and the backup as
        // they were.
        step_ = 12;
        return;
    }
    // Without a backup or its settings block nothing is stored, yet the run still ends as
    // accepted, because the panel has taken the points.
    if (BackupSettingVersion* v = backup ? backup->settingVersion() : nullptr)
        for (std::uint32_t k = 0; k < 5; ++k) {
            // The setter gets an unsigned 16-bit value, so a negative coordinate travels as its
            // two's complement pattern: -5 becomes 65531.
            v->setCalibrationPoint(k, 0, std::uint16_t(std::int16_t(samples_[k][0])));
            v->setCalibrationPoint(k, 1, std::uint16_t(std::int16_t(samples_[k][1])));
        }
    step_ = 11;
}

// One call is one tick. Even steps 2 to 10 wait at a target, the odd steps between them pause, and
// step 12 falls to the default, where nothing happens until setStep is called.
void ControlTouchPanelTest::update(OPM_Devices& devices, BackupUserAppli* backup)
{
    const OPM_Devices::Touch t = devices.touch();
    switch (step_) {
    case 0:
    case 11:
        if (t.touching)
            drawCross(t.x, t.y, 0xFFFFFFFF);
        break;
    case 1:
        touched_ = 0;
        step_ = 2;
        drawCross(targets_[0][0], targets_[0][1], 0xFFFFFFFF);
        break;
    case 2:
    case 4:
    case 6:
    case 8:
    case 10: {
        // Turns the even steps into target indexes: step 2 gives 0, step 6 gives 2, step 10 gives
        // 4.
        const int k = (step_ - 2) / 2;
        drawCross(targets_[k][0], targets_[k][1], 0xFFFFFFFF);
        if (t.started) {
            // The sample is the raw panel coordinate, not the screen position that the free cross
            // uses.
            samples_[k][0] = t.rawX;
            samples_[k][1] = t.rawY;
            // Step 6 has k = 2 and sets 0x04; finish() needs all five bits.
            touched_ |= std::uint8_t(1u << k);
        } else if (!t.mouseClicked) {
            // With neither a touch nor a click the step stays. A click alone moves on but leaves
            // the target's bit clear, so such a run ends in step 12.
            break;
        }
        if (step_ == 10) {
            finish(devices, backup);
        } else {
            ++step_;
            // Each pause counts from 0, whatever the one before it left behind.
            wait_ = 0;
        }
        break;
    }
    case 3:
    case 5:
    case 7:
    case 9:
        // The fifteenth call in a pause moves on. No target is drawn meanwhile, which separates
        // one target from the next.
        if (++wait_ >= kPauseTicks)
            ++step_;
        break;
    default:
        break;
    }
}

OPM_TouchPanelTest::OPM_TouchPanelTest(OPM_Cabinet& cabinet) : OPM_Menu(cabinet)
{
    title().setLabel(std::uint32_t(2200));
    exitItem().setLabel(std::uint32_t(103));
    for (const char* name : {"ERROR1-01", "ERROR1-02", "ERROR1-03"})
        addStringItem(name, std::wstring(), std::wstring());
    addGuideItem("GUIDE ITEM", 102, 2107, 0);
}

void OPM_TouchPanelTest::onEnter()
{
    OPM_Menu::onEnter();
    cabinet().setGuidePattern(1);
    exitItem().setVisible(0);
    if (ErrorManager* e = cabinet().errors())
        e->clearAllTest();
    // The draw object is fetched again at each entry; a page without an owner gets null and shows
    // no cross.
    control_.setDraw(getOwner() ? getOwner()->getDraw() : nullptr);
    control_.setStep(0);
}

void OPM_TouchPanelTest::onTick(std::uint32_t word)
{
    OpmMenu::onTick(word);
    // The exit item stays hidden on this page, so it is taken away again if it has been shown
    // since the last tick.
    if (exitItem().isVisible())
        exitItem().setVisible(0);
    control_.update(cabinet().devices(), cabinet().backup());
    rotateErrors(*this, "ERROR1", touchErrors(), rotation_, cabinet().errors());
}

OPM_TouchPanelAdjustment::OPM_TouchPanelAdjustment(OPM_Cabinet& cabinet) : OPM_Menu(cabinet)
{
    title().setLabel(std::uint32_t(2300));
    exitItem().setLabel(std::uint32_t(103));
    for (const char* name : {"ERROR1-01", "ERROR1-02", "ERROR1-03", "BLANK", "RESULT"})
        addStringItem(name, std::wstring(), std::wstring());
    addGuideItem("GUIDE ITEM", 102, 1502, 0);
}

// The last run leaves its result and guide text on the page, so both are set back here. Step 1
// makes the next update() begin a new run.
void OPM_TouchPanelAdjustment::onEnter()
{
    OPM_Menu::onEnter();
    cabinet().setGuidePattern(4);
    exitItem().setVisible(0);
    if (ErrorManager* e = cabinet().errors())
        e->clearAllTest();
    control_.setDraw(getOwner() ? getOwner()->getDraw() : nullptr);
    control_.setStep(1);
    static_cast<OpmGuideItem*>(itemNamed("GUIDE ITEM"))->setSecondText(std::uint32_t(1502));
    static_cast<OpmStringItem*>(itemNamed("RESULT"))->setValue(std::uint32_t(102));
    running_ = 1;
}

// While a run is on, the decide edge is under this page's control: it is added for an abort and
// removed otherwise, before the base tick sees the word. After the result it passes unchanged.
void OPM_TouchPanelAdjustment::onTick(std::uint32_t word)
{
    if (running_ && !(word & kLeaving)) {
        // An abort needs both buttons of one pair held together. Without a panel there is no
        // abort, and the decide edge is still removed.
        const PanelManager* p = cabinet().devices().panel();
        const bool abort = p && ((p->isOn(PanelManager::kTest) && p->isOn(PanelManager::kService)) ||
                                 (p->isOn(6) && p->isOn(5)));
        if (abort) {
            // Visible for the base tick that receives the decide edge, and hidden again right
            // after it.
            exitItem().setVisible(1);
            word |= kDecideEdge;
        } else {
            word &= ~kDecideEdge;
        }
    }
    OpmMenu::onTick(word);
    if (exitItem().isVisible())
        exitItem().setVisible(0);
    control_.update(cabinet().devices(), cabinet().backup());
    const std::int32_t step = control_.getStep();
    // running_ makes this happen once per run: step 11 shows text 2303, step 12 shows 2304.
    if (running_ && (step == 11 || step == 12)) {
        static_cast<OpmStringItem*>(itemNamed("RESULT"))->setValue(std::uint32_t(step == 11 ? 2303 : 2304));
        static_cast<OpmGuideItem*>(itemNamed("GUIDE ITEM"))->setSecondText(std::uint32_t(2107));
        running_ = 0;
    }
    rotateErrors(*this, "ERROR1", touchErrors(), rotation_, cabinet().errors());
    // Comes after the result check, so an error found here is shown as a failed result on the next
    // tick. A run that has just finished has running_ at 0 and keeps its result.
    if (const ErrorManager* e = cabinet().errors())
        for (std::uint32_t row : touchErrors())
            if (e->isTestActive(row) && running_)
                control_.setStep(12);
}

namespace {
constexpr std::uint32_t kDecidePress = 1u << 5, kAnyPress = (1u << 3) | (1u << 4) | (1u << 5);
// Used both to build the rows and to restore their labels on entry, so the two cannot drift apart.
const struct {
    const char* name;
    std::uint32_t id;
} kDefaultLines[] = {{"BLANK-0", 102}, {"ARE YOU SURE?", 2003}, {"BLANK-1", 102}, {"BLANK-2", 102}};
} // namespace

OPM_TouchPanelDefaultSetting::OPM_TouchPanelDefaultSetting(OPM_Cabinet& cabinet) : OPM_Menu(cabinet)
{
    title().setLabel(std::uint32_t(2306));
    exitItem().setLabel(std::uint32_t(103));
    for (const auto& l : kDefaultLines) {
        addStringItemById(l.name, l.id, std::wstring());
        itemNamed(l.name)->setAlign(1);
    }
    addCursorStringItemById("YES", 2005, std::wstring());
    addCursorStringItemById("NO", 2004, std::wstring());
    addGuideItem("GUIDE ITEM", 104, 105, 0);
}

// Undoes what a countdown or writeDefaults() left in the labels, the guide and the disabled flags.
void OPM_TouchPanelDefaultSetting::onEnter()
{
    OPM_Menu::onEnter();
    exitItem().setDisabledColor(opm_color::kBlack);
    exitItem().setDisabled(1);
    // The cursor starts on NO, so writing the defaults takes a deliberate move to YES.
    setCursorAt(findItem("NO"));
    state_ = countdown_ = 0;
    for (const auto& l : kDefaultLines)
        itemNamed(l.name)->setLabel(l.id);
    itemNamed("YES")->setLabel(std::uint32_t(2005));
    itemNamed("NO")->setLabel(std::uint32_t(2004));
    itemNamed("YES")->setDisabled(0);
    itemNamed("NO")->setDisabled(0);
    auto* guide = static_cast<OpmGuideItem*>(itemNamed("GUIDE ITEM"));
    guide->setLabel(std::uint32_t(104));
    guide->setSecondText(std::uint32_t(105));
}

// Turns ticks into the displayed number by dividing by 30: 150 gives 5.0 and 135 gives 4.5.
// snprintf cuts a long text to fit the buffer.
void OPM_TouchPanelDefaultSetting::showCountdown()
{
    char text[65];
    std::string begin, sec;
    OPM_TextConverter().toMultiByte(begin, getText(2022));
    OPM_TextConverter().toMultiByte(sec, getText(2023));
    std::snprintf(text, sizeof text, "%s %4.1f %s", begin.c_str(), countdown_ / 30.0, sec.c_str());
    itemNamed("BLANK-1")->setLabel(std::wstring(text, text + std::char_traits<char>::length(text)));
}

// Runs when the countdown reaches 0. It disables both answers and sets state 2, for which onTick
// has no branch, so the points are written once per visit.
void OPM_TouchPanelDefaultSetting::writeDefaults()
{
    const TouchCalibrationPoints points = TouchCalibrationPoints::defaults();
    cabinet().devices().calibrateTouch(points);
    // The built-in points are known good: stored whatever the panel answered, as they are what it starts with.
    if (BackupSettingVersion* v = cabinet().backup() ? cabinet().backup()->settingVersion() : nullptr)
        for (std::uint32_t k = 0; k < 5; ++k) {
            v->setCalibrationPoint(k, 0, std::uint16_t(std::int16_t(points.x[k])));
            v->setCalibrationPoint(k, 1, std::uint16_t(std::int16_t(points.y[k])));
        }
    cabinet().setGuidePattern(1);
    itemNamed("BLANK-0")->setLabel(std::uint32_t(1253));
    itemNamed("ARE YOU SURE?")->setLabel(std::uint32_t(2009));
    itemNamed("BLANK-1")->setLabel(std::wstring());
    itemNamed("BLANK-2")->setLabel(std::wstring());
    itemNamed("YES")->setLabel(std::uint32_t(2005));
    itemNamed("YES")->setDisabled(1);
    itemNamed("NO")->setDisabled(1);
    auto* guide = static_cast<OpmGuideItem*>(itemNamed("GUIDE ITEM"));
    guide->setLabel(std::uint32_t(2107));
    guide->setSecondText(std::uint32_t(102));
    setCursorAt(findItem("EXIT"));
    state_ = 2;
}

void OPM_TouchPanelDefaultSetting::onTick(std::uint32_t word)
{
    // A negative cursor index means no selection and must not match any name.
    auto on = [&](const char* name) { return getCursorIndex() >= 0 && getCursorIndex() == findItem(name); };
    if ((word & kDecidePress) && on("NO")) {
        // NO becomes a decision on EXIT: the cursor moves first, then the edge is added, and the
        // base tick below receives both.
        setCursorAt(findItem("EXIT"));
        word |= kDecideEdge;
    }
    OpmMenu::onTick(word);
    if (state_ == 0) {
        // Checked after the base tick, so it is the cursor position left by that tick that counts.
        if ((word & kDecidePress) && on("YES")) {
            countdown_ = kCountdownTicks;
            showCountdown();
            itemNamed("YES")->setLabel(std::uint32_t(2012));
            state_ = 1;
        }
    } else if (state_ == 1) {
        // Any of the three press bits cancels and returns to the question; a new YES starts again
        // from the full 150 ticks. The press that starts the countdown cannot cancel it in the
        // same tick, since only one state branch runs.
        if (word & kAnyPress) {
            itemNamed("BLANK-1")->setLabel(std::uint32_t(2011));
            itemNamed("YES")->setLabel(std::uint32_t(2005));
            state_ = 0;
        } else if (--countdown_ != 0) {
            showCountdown();
        } else {
            // Reached on the 150th tick after YES if no press came in between.
            writeDefaults();
        }
    }
}

OPM_MenuTouchPanelTest::OPM_MenuTouchPanelTest(OPM_Cabinet& cabinet) : OPM_Menu(cabinet)
{
    title().setLabel(std::uint32_t(2200));
    exitItem().setLabel(std::uint32_t(103));
    // The link items below are given these same pointers, so the pages have to exist first.
    pages_ = {new OPM_TouchPanelTest(cabinet), new OPM_TouchPanelAdjustment(cabinet),
              new OPM_TouchPanelDefaultSetting(cabinet)};
    addLinkItem("TOUCH PANEL TEST", 2200, pages_[0]);
    addLinkItem("TOUCH PANEL ADJUSTMENT", 2300, pages_[1]);
    addLinkItem("TOUCH PANEL DEFAULT SETTING", 2306, pages_[2]);
    addGuideItem("GUIDE ITEM", 104, 105, 0);
}

OPM_MenuTouchPanelTest::~OPM_MenuTouchPanelTest()
{
    // The pages belong to this menu; the virtual destructor of OPM_Menu lets each be deleted
    // through the base pointer.
    for (OPM_Menu* p : pages_)
        delete p;
}

} // namespace app
