// CLEAR BACKUP DATA: the confirmation, the cancellable countdown and the clears with their error-log traces.
#include "testmenu/OPM_MenuClearBackupData.h"

#include <cstdio>

#include "framework/ErrorManager.h"
#include "testmenu/OPM_Cabinet.h"
#include "testmenu/OPM_TextConverter.h"

namespace app {

namespace {
constexpr std::uint32_t kTestButton = 1u << 5;
constexpr std::uint32_t kAnyButton = (1u << 3) | (1u << 4) | (1u << 5);
constexpr std::uint32_t kRowSettingChanged = 6, kRowManualClear = 7; // "Game Setting Changed.", "Backup RAM Manual Clear."
} // namespace

OPM_ClearPage::OPM_ClearPage(OPM_Cabinet& cabinet, Kind kind) : OPM_Menu(cabinet), kind_(kind)
{
    static constexpr std::uint32_t kTitles[] = {2000, 2006, 2020};
    title().setLabel(kTitles[kind]);
    exitItem().setLabel(std::uint32_t(103));
    switch (kind) {
    case MeterClear:
        lines_ = {{"SOFT METER DATA WILL BE CLEARED", 2001}, {"ARE YOU SURE?", 2003}, {"BLANK-1", 102}, {"BLANK-2", 102}};
        break;
    case MeterSettingClear:
        lines_ = {{"SOFT METER & SETTING DATA WILL BE CLEARED", 2007},
                  {"AND YOU WILL BE REQUIRED TO POWER OFF-ON", 1252},
                  {"ARE YOU SURE?", 2003},
                  {"BLANK-1", 102},
                  {"BLANK-2", 102}};
        break;
    case AllClear:
        lines_ = {{"ALL DATA WILL BE CLEARED", 2021},
                  {"AND YOU WILL BE REQUIRED TO POWER OFF-ON", 1252},
                  {"ARE YOU SURE?", 2003},
                  {"BLANK-1", 102},
                  {"BLANK-2", 102}};
        break;
    }
    for (const auto& [name, id] : lines_) {
        addStringItemById(name, id, std::wstring());
        itemNamed(name)->setAlign(1);
    }
    addCursorStringItemById("YES", 2005, std::wstring());
    addCursorStringItemById("NO", 2004, std::wstring());
    addGuideItem("GUIDE ITEM", 104, 105, 0);
}

OpmStringItem* OPM_ClearPage::line(std::size_t n) const
{
    return static_cast<OpmStringItem*>(itemNamed(lines_[n - 1].first));
}

void OPM_ClearPage::onEnter()
{
    OPM_Menu::onEnter();
    exitItem().setDisabledColor(opm_color::kBlack);
    exitItem().setDisabled(1);
    setCursorIndex(-1);
    state_ = 0;
    countdown_ = 0;
    for (std::size_t n = 1; n <= lines_.size(); ++n) {
        line(n)->setLabel(lines_[n - 1].second);
        line(n)->setColor(opm_color::kWhite);
    }
    line(1)->setColor(opm_color::kRed);
    if (kind_ != MeterClear)
        line(2)->setColor(opm_color::kRed);
    for (const char* name : {"YES", "NO"}) {
        itemNamed(name)->setLabel(std::uint32_t(std::string(name) == "YES" ? 2005 : 2004));
        itemNamed(name)->setDisabled(0);
    }
    auto* guide = static_cast<OpmGuideItem*>(itemNamed("GUIDE ITEM"));
    guide->setLabel(std::uint32_t(104));
    guide->setSecondText(std::uint32_t(105));
    setCursorIndex(1); // NO
}

void OPM_ClearPage::showCountdown()
{
    char text[65];
    std::string begin, sec;
    OPM_TextConverter().toMultiByte(begin, getText(2022));
    OPM_TextConverter().toMultiByte(sec, getText(2023));
    std::snprintf(text, sizeof text, "%s %4.1f %s", begin.c_str(), countdown_ / 30.0, sec.c_str());
    line(3)->setLabel(std::wstring(text, text + std::char_traits<char>::length(text)));
}

void OPM_ClearPage::onTick(std::uint32_t word)
{
    if (kind_ != MeterClear && state_ == 2)
        return; // only the power switch leaves these pages now
    const bool test = (word & kTestButton) != 0;
    auto cursorOn = [&](const char* name) { return getCursorIndex() >= 0 && getCursorIndex() == findItem(name); };
    if (test && cursorOn("NO")) {
        setCursorAt(findItem("EXIT")); // disabled, so only by its index
        word |= opm_bit::kDecide;
    }
    OpmMenu::onTick(word);
    if (state_ == 0) {
        if (test && cursorOn("YES")) {
            countdown_ = kCountdownTicks;
            showCountdown();
            itemNamed("YES")->setLabel(std::uint32_t(2012));
            state_ = 1;
        }
    } else if (state_ == 1) {
        if (word & kAnyButton) {
            line(3)->setLabel(std::uint32_t(2011));
            itemNamed("YES")->setLabel(std::uint32_t(2005));
            state_ = 0;
        } else {
            countdown_ -= 1;
            if (countdown_ != 0) {
                showCountdown();
            } else {
                runClear();
                state_ = 2;
            }
        }
    }
}

void OPM_ClearPage::runClear()
{
    ErrorManager* errors = cabinet().errors();
    auto raiseOutsideTest = [&](std::uint32_t row) {
        if (!errors)
            return;
        errors->setTestMode(false); // the persistent set, so the next start acts on it
        errors->raise(row);
        errors->setTestMode(true);
    };
    switch (kind_) {
    case MeterClear:
        cabinet().clearTitleMeters();
        cabinet().setGuidePattern(1);
        break;
    case MeterSettingClear:
        cabinet().clearTitleMeters();
        cabinet().clearSettings();
        raiseOutsideTest(kRowSettingChanged);
        break;
    case AllClear:
        raiseOutsideTest(kRowManualClear);
        break;
    }
    line(1)->setLabel(std::uint32_t(2008));
    line(1)->setColor(opm_color::kWhite);
    line(2)->setLabel(std::uint32_t(kind_ == MeterClear ? 2009 : 2024));
    line(3)->setLabel(std::wstring());
    line(4)->setLabel(std::wstring());
    itemNamed("YES")->setLabel(std::uint32_t(2005));
    itemNamed("YES")->setDisabled(1);
    itemNamed("NO")->setDisabled(1);
    auto* guide = static_cast<OpmGuideItem*>(itemNamed("GUIDE ITEM"));
    if (kind_ == MeterClear) {
        guide->setLabel(std::uint32_t(2107));
        guide->setSecondText(std::uint32_t(102));
        setCursorAt(findItem("EXIT"));
    } else {
        guide->setLabel(std::wstring());
        guide->setSecondText(std::wstring());
    }
}

OPM_MenuClearBackupData::OPM_MenuClearBackupData(OPM_Cabinet& cabinet) : OPM_Menu(cabinet)
{
    title().setLabel(std::uint32_t(205));
    exitItem().setLabel(std::uint32_t(103));
    pages_ = {new OPM_MeterClear(cabinet), new OPM_MeterSettingClear(cabinet), new OPM_AllClear(cabinet)};
    addLinkItem("METER CLEAR", 2000, pages_[0]);
    addLinkItem("METER & SETTING CLEAR", 2006, pages_[1]);
    addLinkItem("ALL CLEAR", 2020, pages_[2]);
    addGuideItem("GUIDE ITEM", 104, 105, 0);
}

OPM_MenuClearBackupData::~OPM_MenuClearBackupData()
{
    for (OPM_Menu* p : pages_)
        delete p;
}

} // namespace app
