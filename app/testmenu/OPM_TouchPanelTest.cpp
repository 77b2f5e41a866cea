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

namespace app {

namespace {
constexpr std::uint32_t kDecideEdge = 1u << 13, kLeaving = 1u << 27;
constexpr std::int32_t kPauseTicks = 15;
const std::vector<std::uint32_t>& touchErrors()
{
    static const std::vector<std::uint32_t> rows = {34, 35};
    return rows;
}
} // namespace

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
    step_ = initialStep < 13 ? initialStep : 0;
}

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
        step_ = 12;
        return;
    }
    if (BackupSettingVersion* v = backup ? backup->settingVersion() : nullptr)
        for (std::uint32_t k = 0; k < 5; ++k) {
            v->setCalibrationPoint(k, 0, std::uint16_t(std::int16_t(samples_[k][0])));
            v->setCalibrationPoint(k, 1, std::uint16_t(std::int16_t(samples_[k][1])));
        }
    step_ = 11;
}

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
        const int k = (step_ - 2) / 2;
        drawCross(targets_[k][0], targets_[k][1], 0xFFFFFFFF);
        if (t.started) {
            samples_[k][0] = t.rawX;
            samples_[k][1] = t.rawY;
            touched_ |= std::uint8_t(1u << k);
        } else if (!t.mouseClicked) {
            break;
        }
        if (step_ == 10) {
            finish(devices, backup);
        } else {
            ++step_;
            wait_ = 0;
        }
        break;
    }
    case 3:
    case 5:
    case 7:
    case 9:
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
    control_.setDraw(getOwner() ? getOwner()->getDraw() : nullptr);
    control_.setStep(0);
}

void OPM_TouchPanelTest::onTick(std::uint32_t word)
{
    OpmMenu::onTick(word);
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

void OPM_TouchPanelAdjustment::onTick(std::uint32_t word)
{
    if (running_ && !(word & kLeaving)) {
        const PanelManager* p = cabinet().devices().panel();
        const bool abort = p && ((p->isOn(PanelManager::kTest) && p->isOn(PanelManager::kService)) ||
                                 (p->isOn(6) && p->isOn(5)));
        if (abort) {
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
    if (running_ && (step == 11 || step == 12)) {
        static_cast<OpmStringItem*>(itemNamed("RESULT"))->setValue(std::uint32_t(step == 11 ? 2303 : 2304));
        static_cast<OpmGuideItem*>(itemNamed("GUIDE ITEM"))->setSecondText(std::uint32_t(2107));
        running_ = 0;
    }
    rotateErrors(*this, "ERROR1", touchErrors(), rotation_, cabinet().errors());
    if (const ErrorManager* e = cabinet().errors())
        for (std::uint32_t row : touchErrors())
            if (e->isTestActive(row) && running_)
                control_.setStep(12);
}

OPM_MenuTouchPanelTest::OPM_MenuTouchPanelTest(OPM_Cabinet& cabinet) : OPM_Menu(cabinet)
{
    title().setLabel(std::uint32_t(2200));
    exitItem().setLabel(std::uint32_t(103));
    auto* defaults = new OPM_Menu(cabinet);
    defaults->title().setLabel(std::uint32_t(2306));
    defaults->exitItem().setLabel(std::uint32_t(103));
    pages_ = {new OPM_TouchPanelTest(cabinet), new OPM_TouchPanelAdjustment(cabinet), defaults};
    addLinkItem("TOUCH PANEL TEST", 2200, pages_[0]);
    addLinkItem("TOUCH PANEL ADJUSTMENT", 2300, pages_[1]);
    addLinkItem("TOUCH PANEL DEFAULT SETTING", 2306, pages_[2]);
    addGuideItem("GUIDE ITEM", 104, 105, 0);
}

OPM_MenuTouchPanelTest::~OPM_MenuTouchPanelTest()
{
    for (OPM_Menu* p : pages_)
        delete p;
}

} // namespace app
