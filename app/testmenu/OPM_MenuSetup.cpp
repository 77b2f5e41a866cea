// SETUP: loads both setting copies on entry, marks edited pages, and commits the working copy after a countdown.
#include "testmenu/OPM_MenuSetup.h"

#include <cstdio>
#include <cstring>

#include "cabinet/BackupMemory.h"
#include "cabinet/BackupUserAppli.h"
#include "cabinet/TitleBackupBlocks.h"
#include "framework/ErrorManager.h"
#include "testmenu/OPM_Cabinet.h"
#include "testmenu/OPM_CommonData.h"
#include "testmenu/OPM_SettingPages.h"
#include "testmenu/OPM_TextConverter.h"

namespace app {

namespace {
constexpr std::uint32_t kDecide = 1u << 5, kNext = 1u << 4, kPrevious = 1u << 3;
constexpr std::uint32_t kRowSettingChanged = 6; // "Game Setting Changed."
// Block 1 offsets of the record's parts.
constexpr std::uint32_t kSelected = 98, kSystem = 99, kMedalBank = 108, kStartup = 110, kExtra = 119;
constexpr std::uint32_t kPayoutRatio = 0, kFreePlay = 8; // in a title's settings, in the system bytes

std::uint8_t* settingBlock(BackupUserAppli& backup, std::uint32_t title)
{
    BackupMemory* b = backup.getBlock(titleBlockIndex(title, TitleBlockSetting));
    return b ? b->data() : nullptr;
}

bool differs(const void* a, const void* b, std::size_t n) { return std::memcmp(a, b, n) != 0; }
} // namespace

SetupSettingRecord loadSetupSettings(BackupUserAppli& backup)
{
    SetupSettingRecord r = OPM_CommonData::factorySettings();
    if (BackupMemory* b1 = backup.getBlock(1)) {
        const std::uint8_t* p = b1->data();
        r.selectedTitle = p[kSelected];
        std::memcpy(r.system, p + kSystem, sizeof r.system);
        std::memcpy(r.medalBank, p + kMedalBank, sizeof r.medalBank);
        std::memcpy(r.startupMode, p + kStartup, sizeof r.startupMode);
        std::memcpy(r.extra, p + kExtra, sizeof r.extra);
    }
    for (std::uint32_t t = 0; t < TitleCount; ++t)
        if (const std::uint8_t* s = settingBlock(backup, t))
            std::memcpy(r.game[t], s, sizeof r.game[t]);
    return r;
}

void storeSetupSettings(BackupUserAppli& backup, const SetupSettingRecord& r)
{
    if (BackupMemory* b1 = backup.getBlock(1)) {
        std::uint8_t* p = b1->data();
        p[kSelected] = r.selectedTitle;
        std::memcpy(p + kSystem, r.system, sizeof r.system);
        std::memcpy(p + kMedalBank, r.medalBank, sizeof r.medalBank);
        std::memcpy(p + kStartup, r.startupMode, sizeof r.startupMode);
        std::memcpy(p + kExtra, r.extra, sizeof r.extra);
    }
    for (std::uint32_t t = 0; t < TitleCount; ++t)
        if (std::uint8_t* s = settingBlock(backup, t))
            std::memcpy(s, r.game[t], sizeof r.game[t]);
}

OPM_MenuSetup::OPM_MenuSetup(OPM_Cabinet& cabinet) : OPM_Menu(cabinet)
{
    title().setLabel(std::uint32_t(203));
    exitItem().setLabel(std::uint32_t(103));
    gameTitle_ = cabinet.selectedTitle();
    pages_ = {new OPM_SystemSetting(cabinet),       makeGameSettingPage(cabinet, gameTitle_),
              new OPM_SelectGameSetting(cabinet),   new OPM_MedalBankSetting(cabinet),
              new OPM_StartupModeSetting(cabinet),  new OPM_SoundVolumeSetting(cabinet),
              new OPM_DateTimeSetting(cabinet),     new OPM_ExtraSetting(cabinet)};
    const struct {
        const char* name;
        std::uint32_t label;
    } links[] = {{"SYSTEM SETTING", 1200},       {"GAME SETTING", 2500},   {"SELECT GAME SETTING", 3100},
                 {"MEDAL BANK SETTING", 4300},   {"STARTUP MODE SETTING", 4400}, {"VOLUME SETTING", 1213},
                 {"DATE & TIME SETTING", 1300}, {"EXTRA SETTING", 1400}};
    for (std::size_t i = 0; i < pages_.size(); ++i)
        addLinkItem(links[i].name, links[i].label, pages_[i]);
    addStringItem("BLANK-1", std::wstring(), std::wstring());
    for (int n = 1; n <= 5; ++n) {
        const std::string name = "MESSAGE-" + std::to_string(n);
        addStringItem(name, std::wstring(), std::wstring());
        itemNamed(name)->setAlign(1);
    }
    addCursorStringItemById("UNDO", 1302, std::wstring());
    addCursorStringItemById("DEFAULT", 1257, std::wstring());
    addCursorStringItemById("WRITE BACKUP RAM", 1303, std::wstring());
    addCursorStringItem(" NO", std::wstring(), std::wstring());
    addCursorStringItem(" YES", std::wstring(), std::wstring());
    itemNamed(" NO")->setDisabled(1);
    itemNamed(" YES")->setDisabled(1);
    addGuideItem("GUIDE ITEM", 104, 105, 0);
}

OPM_MenuSetup::~OPM_MenuSetup()
{
    for (OPM_Menu* p : pages_)
        delete p;
}

OPM_CommonData* OPM_MenuSetup::data() const
{
    return getOwner() ? static_cast<OPM_CommonData*>(getOwner()->getData(OPM_CommonData::kName)) : nullptr;
}

OpmStringItem* OPM_MenuSetup::message(int n) const
{
    return static_cast<OpmStringItem*>(itemNamed("MESSAGE-" + std::to_string(n)));
}

bool OPM_MenuSetup::cursorOn(const char* name) const
{
    return getCursorIndex() >= 0 && getCursorIndex() == findItem(name);
}

void OPM_MenuSetup::setMessages(const std::uint32_t (&ids)[5])
{
    for (int n = 1; n <= 5; ++n) {
        if (ids[n - 1] == 0)
            message(n)->setLabel(std::wstring());
        else
            message(n)->setLabel(ids[n - 1]);
        message(n)->setColor(opm_color::kWhite);
    }
}

void OPM_MenuSetup::onEnter()
{
    OPM_Menu::onEnter();
    const bool debug = cabinet().isDebugTestMode();
    const bool present = findLinkItem("EXTRA SETTING") >= 0;
    if (!debug && present) {
        removeLinkItem("EXTRA SETTING");
        insertBlankBeforeGuide("GUIDE ITEM");
    } else if (debug && !present) {
        removeBlankBeforeGuide("GUIDE ITEM");
        addLinkItem("EXTRA SETTING", 1400, pages_[7]);
    }
    if (OPM_CommonData* d = data(); d && cabinet().backup())
        d->stored = d->working = loadSetupSettings(*cabinet().backup());
    state_ = SetupState::Idle;
    powerOff_ = 0;
    meterClear_ = 0;
    markChangedPages();
}

void OPM_MenuSetup::onCoExit()
{
    OPM_Menu::onCoExit();
    markChangedPages();
}

void OPM_MenuSetup::markChangedPages()
{
    const OPM_CommonData* d = data();
    if (!d)
        return;
    const SetupSettingRecord& w = d->working;
    const SetupSettingRecord& s = d->stored;
    const std::uint32_t t = cabinet().selectedTitle();
    const struct {
        const char* name;
        bool changed;
    } parts[] = {{"SYSTEM SETTING", differs(w.system, s.system, sizeof w.system)},
                 {"GAME SETTING", differs(w.game[t], s.game[t], sizeof w.game[t])},
                 {"SELECT GAME SETTING", w.selectedTitle != s.selectedTitle},
                 {"MEDAL BANK SETTING", differs(w.medalBank, s.medalBank, sizeof w.medalBank)},
                 {"STARTUP MODE SETTING", differs(w.startupMode, s.startupMode, sizeof w.startupMode)},
                 {"VOLUME SETTING", false},
                 {"DATE & TIME SETTING", false},
                 {"EXTRA SETTING", differs(w.extra, s.extra, sizeof w.extra)}};
    for (const auto& p : parts)
        if (OpmItem* link = findLinkItem(p.name) >= 0 ? itemNamed(p.name) : nullptr)
            link->setColor(p.changed ? opm_color::kCyan : opm_color::kWhite);
}

void OPM_MenuSetup::beginConfirm(OPM_CommonData& d)
{
    const SetupSettingRecord& w = d.working;
    const SetupSettingRecord& s = d.stored;
    const bool titleChange = w.selectedTitle != s.selectedTitle;
    bool clearsMeters = w.system[kFreePlay] != s.system[kFreePlay];
    for (std::uint32_t t = 0; t < TitleCount; ++t)
        clearsMeters = clearsMeters || w.game[t][kPayoutRatio] != s.game[t][kPayoutRatio];
    if ((titleChange || clearsMeters) && creditsInTheMachine(cabinet())) {
        // Such a write empties the credit (the meter clear now, the title's play state at the restart):
        // the player's medals would go unbooked, so it waits until they are paid out.
        setMessages({1311, 0, 0, 0, 0});
        message(1)->setColor(opm_color::kRed);
        return;
    }
    state_ = SetupState::Confirm;
    if (titleChange || clearsMeters) {
        powerOff_ = 1;
        meterClear_ = clearsMeters ? 1 : 0;
        // The meter warning only when the meters really go: a title change alone keeps them.
        if (clearsMeters) {
            setMessages({1250, 2001, 1252, 2003, 0});
            message(2)->setColor(opm_color::kRed);
            message(3)->setColor(opm_color::kRed);
        } else {
            setMessages({1250, 1252, 2003, 0, 0});
            message(2)->setColor(opm_color::kRed);
        }
    } else {
        powerOff_ = 0;
        meterClear_ = 0;
        setMessages({1250, 2003, 0, 0, 0});
    }
    itemNamed(" NO")->setDisabled(0);
    itemNamed(" YES")->setDisabled(0);
    itemNamed(" NO")->setLabel(std::uint32_t(1256));
    itemNamed(" YES")->setLabel(std::uint32_t(1255));
    setCursorAt(findItem(" NO"));
}

void OPM_MenuSetup::backToIdle()
{
    state_ = SetupState::Idle;
    setCursorAt(findItem("WRITE BACKUP RAM"));
    setMessages({0, 0, 0, 0, 0});
    for (const char* name : {" NO", " YES"}) {
        itemNamed(name)->setDisabled(1);
        itemNamed(name)->setLabel(std::wstring());
    }
}

void OPM_MenuSetup::showCountdown()
{
    char text[65];
    std::string begin, sec;
    OPM_TextConverter().toMultiByte(begin, getText(2022));
    OPM_TextConverter().toMultiByte(sec, getText(2023));
    std::snprintf(text, sizeof text, "%s %4.1f %s", begin.c_str(), countdown_ / 30.0, sec.c_str());
    message(5)->setLabel(std::wstring(text, text + std::char_traits<char>::length(text)));
}

void OPM_MenuSetup::onTick(std::uint32_t word)
{
    if (state_ == SetupState::PowerOff)
        return; // only the power switch leaves SETUP now
    OpmMenu::onTick(word);
    OPM_CommonData* d = data();
    if (!d)
        return;
    const bool decide = (word & kDecide) != 0;
    switch (state_) {
    case SetupState::Idle:
        if (!decide)
            break;
        if (cursorOn("UNDO")) {
            d->working = d->stored;
            markChangedPages();
        } else if (cursorOn("DEFAULT")) {
            d->working = OPM_CommonData::defaultSettings();
            markChangedPages();
        } else if (cursorOn("WRITE BACKUP RAM")) {
            beginConfirm(*d);
        }
        break;
    case SetupState::Confirm:
        if (word & kNext && !cursorOn(" NO") && !cursorOn(" YES"))
            setCursorAt(findItem(" NO"));
        if (word & kPrevious && !cursorOn(" NO") && !cursorOn(" YES"))
            setCursorAt(findItem(" YES"));
        if (decide && cursorOn(" NO")) {
            backToIdle();
        } else if (decide && cursorOn(" YES")) {
            countdown_ = kCountdownTicks;
            showCountdown();
            itemNamed(" YES")->setLabel(std::uint32_t(2012));
            state_ = SetupState::Countdown;
        }
        break;
    case SetupState::Countdown:
        if (word & (kDecide | kNext | kPrevious)) {
            backToIdle();
            break;
        }
        countdown_ -= 1;
        if (countdown_ != 0)
            showCountdown();
        else
            commit();
        break;
    case SetupState::PowerOff:
        break;
    }
}

void OPM_MenuSetup::commit()
{
    OPM_CommonData* d = data();
    setCursorAt(findItem("WRITE BACKUP RAM"));
    state_ = SetupState::Idle;
    if (powerOff_) {
        setMessages({1253, 1254, 0, 0, 0});
        message(2)->setColor(opm_color::kRed);
        if (ErrorManager* e = cabinet().errors()) {
            e->setTestMode(false); // the persistent set, so the next start acts on it
            e->raise(kRowSettingChanged);
            e->setTestMode(true);
        }
        state_ = SetupState::PowerOff;
        setCursorIndex(-1);
        exitItem().setDisabled(1);
        auto* guide = static_cast<OpmGuideItem*>(itemNamed("GUIDE ITEM"));
        guide->setLabel(std::wstring());
        guide->setSecondText(std::wstring());
    } else {
        setMessages({1253, 0, 0, 0, 0});
    }
    for (const char* name : {" NO", " YES"}) {
        itemNamed(name)->setDisabled(1);
        itemNamed(name)->setLabel(std::wstring());
    }
    // From here no tick runs: the lines take the cursor's new place once, with no input, so that its
    // mark leaves the emptied YES line.
    if (state_ == SetupState::PowerOff)
        OpmMenu::onTick(0);
    // Before the store: the meters cleared are those of the title the backup still names.
    if (state_ == SetupState::PowerOff && meterClear_)
        cabinet().clearTitleMeters();
    d->stored = d->working;
    if (BackupUserAppli* b = cabinet().backup())
        storeSetupSettings(*b, d->working);
    markChangedPages();
}

} // namespace app
