// SETUP's sub-pages: the clock page writes the cabinet clock, the volume page block 1's SOUND VOLUME byte.
#include "testmenu/OPM_SettingPages.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <cwchar>

#include "cabinet/BackupCommon.h"
#include "cabinet/BackupSettingVersion.h"
#include "cabinet/BackupUserAppli.h"
#include "cabinet/SystemClock.h"
#include "testmenu/OPM_Cabinet.h"
#include "testmenu/OPM_Devices.h"
#include "testmenu/OPM_SetValueItem.h"

namespace app {

namespace {
constexpr std::uint32_t kDecide = 1u << 5;

// Turns each byte into one wide character, so it suits plain ASCII only. The cast through unsigned
// char keeps bytes from 0x80 up from turning into negative values.
std::wstring widen(const char* text)
{
    std::wstring out;
    for (const char* p = text; *p; ++p)
        out.push_back(wchar_t(static_cast<unsigned char>(*p)));
    return out;
}

// Both ends are included; a start above the end gives an empty list.
std::vector<std::wstring> numbers(int from, int to)
{
    std::vector<std::wstring> out;
    for (int v = from; v <= to; ++v)
        out.push_back(std::to_wstring(v));
    return out;
}

bool cursorOn(const OPM_Menu& m, const char* name)
{
    // The first test keeps a cursor of -1, which onEnter sets, from matching whatever findItem
    // returns for a name it does not have.
    return m.getCursorIndex() >= 0 && m.getCursorIndex() == m.findItem(name);
}

// Input 5's repeat, press and trigger bits and the menu stack's bits: a locked page can only be left.
constexpr std::uint32_t kLockedMask = 0x1C202020;

// In these lists the position is what gets stored: OFF is byte 0 and ON is byte 1. Reordering or
// inserting entries would change the meaning of settings already saved.
const std::vector<std::wstring> kOffOn = {L"OFF", L"ON"};
const std::vector<std::wstring> kPayoutRatios = {L"80.0%%", L"85.0%%", L"88.0%%", L"90.0%%", L"92.0%%",
                                                 L"96.0%%", L"100.0%%", L"105.0%%", L"110.0%%"};
const std::vector<std::wstring> kTryLimits = {L"5000 CREDITS", L"10000 CREDITS", L"25000 CREDITS", L"50000 CREDITS"};

// The six setting rows of a title's GAME SETTING page over its bytes of the working copy.
struct TitleChoices {
    // The order is that of the six bytes in the record, and the title pages fill the lists by
    // position.
    std::vector<std::wstring> payout, maxBet, minBet, doubleUp, tryLimit, creditRate;
};

std::vector<OPM_SettingBinding> titleBindings(std::uint32_t title, const TitleChoices& c)
{
    // Each title owns six bytes in a row, so title 2 has bytes 12 to 17 of the game block.
    const auto at = std::uint32_t(offsetof(SetupSettingRecord, game) + 6 * title);
    return {{"PAYOUT RATIO SETTING", 1201, at + 0, c.payout},  {"MAX BET CREDITS", 1203, at + 1, c.maxBet},
            {"MIN BET CREDITS", 1204, at + 2, c.minBet},        {"DOUBLE UP GAME", 1207, at + 3, c.doubleUp},
            {"DOUBLE UP TRY LIMIT CREDITS", 1208, at + 4, c.tryLimit}, {"CREDIT RATE SETTING", 1214, at + 5, c.creditRate}};
}

// Binds the shared page to one title. The copy range given to the base is the same six bytes as
// the rows, so UNDO and DEFAULT here leave the other titles alone.
class OPM_GameSetting : public OPM_WorkingCopyPage {
public:
    OPM_GameSetting(OPM_Cabinet& c, std::uint32_t title, const TitleChoices& choices)
        : OPM_WorkingCopyPage(c, 2500, titleBindings(title, choices),
                              std::uint32_t(offsetof(SetupSettingRecord, game) + 6 * title), 6)
    {
    }
};
} // namespace

// Title 0. Both bet rows have a single choice, so the base constructor disables them.
class OPM_ZPR_GameSetting : public OPM_GameSetting {
public:
    explicit OPM_ZPR_GameSetting(OPM_Cabinet& c)
        : OPM_GameSetting(c, 0,
                          {kPayoutRatios, {L"100"}, {L"20"}, kOffOn, kTryLimits,
                           {L"SELECTABLE 1:20,1:10,1:5,1:2,1:1", L"SELECTABLE 1:10,1:5,1:2,1:1",
                            L"SELECTABLE 1:5,1:2,1:1", L"SELECTABLE 1:2,1:1", L"ONLY 1:1"}})
    {
    }
};
// Title 1, with the same shape as title 0 but its own bet sizes and first credit rate.
class OPM_NCT_GameSetting : public OPM_GameSetting {
public:
    explicit OPM_NCT_GameSetting(OPM_Cabinet& c)
        : OPM_GameSetting(c, 1,
                          {kPayoutRatios, {L"125"}, {L"25"}, kOffOn, kTryLimits,
                           {L"SELECTABLE 1:25,1:10,1:5,1:2,1:1", L"SELECTABLE 1:10,1:5,1:2,1:1",
                            L"SELECTABLE 1:5,1:2,1:1", L"SELECTABLE 1:2,1:1", L"ONLY 1:1"}})
    {
    }
};
// Title 2. It has four credit rates where titles 0 and 1 have five, so the same stored index names
// a different rate here.
class OPM_MSC_GameSetting : public OPM_GameSetting {
public:
    explicit OPM_MSC_GameSetting(OPM_Cabinet& c)
        : OPM_GameSetting(c, 2,
                          {kPayoutRatios, {L"80"}, {L"8"}, kOffOn, kTryLimits,
                           {L"SELECTABLE 1:10,1:4,1:2,1:1", L"SELECTABLE 1:4,1:2,1:1", L"SELECTABLE 1:2,1:1",
                            L"ONLY 1:1"}})
    {
    }
};
// Title 3. Only the payout ratio and the minimum bet can be changed; the other four rows have one
// choice each and are disabled.
class OPM_RGN_GameSetting : public OPM_GameSetting {
public:
    explicit OPM_RGN_GameSetting(OPM_Cabinet& c)
        : OPM_GameSetting(c, 3, {kPayoutRatios, {L"100"}, {L"5", L"10"}, {L"OFF"}, {L"50000 CREDITS"}, {L"ONLY 1:1"}})
    {
    }
};
// Title 4. The payout byte picks one of twelve levels here, so it runs 0 to 11 instead of the 0 to
// 8 of the other titles.
class OPM_DCP_GameSetting : public OPM_GameSetting {
public:
    explicit OPM_DCP_GameSetting(OPM_Cabinet& c)
        : OPM_GameSetting(c, 4,
                          {{L"LEVEL1 (BEST88%%)", L"LEVEL2 (BEST90%%)", L"LEVEL3 (BEST92%%)", L"LEVEL4 (BEST94%%)",
                            L"LEVEL5 (BEST96%%)", L"LEVEL6 (BEST98%%)", L"LEVEL7 (BEST99%%)", L"LEVEL8 (BEST100%%)",
                            L"LEVEL9 (BEST102%%)", L"LEVEL10 (BEST105%%)", L"LEVEL11 (BEST110%%)",
                            L"LEVEL12 (BEST115%%)"},
                           {L"50"},
                           {L"10"},
                           kOffOn,
                           kTryLimits,
                           {L"SELECTABLE 1:10,1:5,1:2,1:1", L"SELECTABLE 1:5,1:2,1:1", L"SELECTABLE 1:2,1:1",
                            L"ONLY 1:1"}})
    {
    }
};

// Builds the rows from the bindings without reading any setting: they all start at index 0, and
// refresh fills them when the page is entered. Later code finds rows by name, so the names here
// must match those used in onEnter, onTick and refresh.
OPM_WorkingCopyPage::OPM_WorkingCopyPage(OPM_Cabinet& cabinet, std::uint32_t titleId,
                                         std::vector<OPM_SettingBinding> bindings, std::uint32_t from,
                                         std::uint32_t size, OPM_SettingLock lock)
    : OPM_Menu(cabinet), bindings_(std::move(bindings)), from_(from), size_(size), lock_(lock)
{
    title().setLabel(titleId);
    exitItem().setLabel(std::uint32_t(103));
    for (const auto& b : bindings_) {
        // An empty choice list marks a numeric row from minimum to maximum. refresh and onTick
        // make the same test before casting the item, so the three places must agree.
        if (b.choices.empty()) {
            addToggleValueItem(b.name, b.labelId, 0, numbers(b.minimum, b.maximum));
        } else {
            addToggleItem(b.name, b.labelId, 0, b.choices);
            if (b.choices.size() == 1) // nothing to choose: drawn grey and passed over by the cursor
                itemNamed(b.name)->setDisabled(1);
        }
    }
    addStringItem("BLANK-1", std::wstring(), std::wstring());
    addCursorStringItemById("UNDO", 1302, std::wstring());
    addCursorStringItemById("DEFAULT", 1257, std::wstring());
    addStringItem("BLANK-2", std::wstring(), std::wstring());
    // A page without a lock gets the warning rows in place of the guide item; onEnter returns
    // early for it, before it would look the guide up.
    if (lock_ == OPM_SettingLock::None) {
        // The role is read at the next start only.
        addStringItem("BLANK-3", std::wstring(), std::wstring());
        addStringItem("BLANK-4", std::wstring(), std::wstring());
        addStringItem("WARNING-1", std::wstring(),
                      L"    \u5909\u66f4\u3057\u305f\u8a2d\u5b9a\u5024\u3092\u6709\u52b9\u306b\u3059\u308b\u305f"
                      L"\u3081\u306b\u306f\u30de\u30b7\u30f3\u306e\u518d\u8d77\u52d5\u304c\u5fc5\u8981\u3067"
                      L"\u3059\u3002");
        addStringItem("WARNING-2", std::wstring(), std::wstring());
        addStringItem("BLANK-5", std::wstring(), std::wstring());
        return;
    }
    addStringItem("BLANK-3", std::wstring(), std::wstring());
    // On a page with a lock BLANK-3, right above the guide, doubles as the line that tells why the
    // page is locked.
    addGuideItem("GUIDE ITEM", 104, 105, 0);
    // Red only when the page is built locked: a lock that begins later shows in the normal colour.
    const std::uint32_t text = lockText();
    if (text != 0) {
        OpmItem* line = itemNamed("BLANK-3");
        line->setLabel(text);
        line->setColor(opm_color::kRed);
        if (text == 1310)
            line->setAlign(opm_align::kCentre);
    }
}

// Free play overrides the credits, as does a missing backup or block: a remainder of 50 hundredths
// gives true, and the same remainder in free play gives false.
bool creditsInTheMachine(OPM_Cabinet& cabinet)
{
    BackupUserAppli* b = cabinet.backup();
    // Hundredths count: a part credit left after pay-outs is still money in the machine.
    const bool credits = b && b->common() && b->common()->getCreditHundredths() != 0;
    const bool freePlay = b && b->settingVersion() && b->settingVersion()->getFreePlayMode() != 0;
    return credits && !freePlay;
}

// Returns the text number of the reason the page is locked, or 0 when it may be edited. It is
// worked out afresh on each call, so a lock can begin or end while the page is open.
std::uint32_t OPM_WorkingCopyPage::lockText()
{
    if (lock_ == OPM_SettingLock::None)
        return 0;
    // Being outside operation mode comes first and locks every page that has a lock, whatever its
    // own condition says.
    if (!cabinet().isOperationMode())
        return 1310;
    if (lock_ == OPM_SettingLock::Credits)
        return creditsInTheMachine(cabinet()) ? 1311 : 0;
    if (lock_ == OPM_SettingLock::MedalBank)
        return cabinet().devices().isMedalBankBusy() ? 1312 : 0;
    // A lock kind not handled above, such as GameInPlay, depends on operation mode alone.
    return 0;
}

// Picks the working or the stored record from the owner's common data. It is null while the page
// has no owner or the owner has no such data, so callers test it before use.
SetupSettingRecord* OPM_WorkingCopyPage::copy(bool working) const
{
    auto* d = getOwner() ? static_cast<OPM_CommonData*>(getOwner()->getData(OPM_CommonData::kName)) : nullptr;
    return d ? (working ? &d->working : &d->stored) : nullptr;
}

// Sets every row from the working copy and colours it cyan where its byte differs from the stored
// one. It has to run after each change to the working bytes, or rows and colours go stale.
void OPM_WorkingCopyPage::refresh()
{
    SetupSettingRecord* w = copy(true);
    SetupSettingRecord* s = copy(false);
    if (!w || !s)
        return;
    const auto* wb = reinterpret_cast<const std::uint8_t*>(w);
    const auto* sb = reinterpret_cast<const std::uint8_t*>(s);
    for (const auto& b : bindings_) {
        OpmItem* item = itemNamed(b.name);
        if (b.choices.empty()) {
            auto* v = static_cast<OPM_ToggleValueItem*>(item);
            // The range goes first because setValue checks against it and subtracts its minimum:
            // byte 50 in 1..100 selects index 49. A byte outside the range is refused and does not
            // select a row.
            v->setRange(b.minimum, b.maximum);
            v->setValue(wb[b.offset]);
        } else {
            static_cast<OpmToggleItem*>(item)->setIndex(wb[b.offset]);
        }
        item->setColor(wb[b.offset] != sb[b.offset] ? opm_color::kCyan : opm_color::kWhite);
    }
}

void OPM_WorkingCopyPage::onEnter()
{
    OPM_Menu::onEnter();
    // The working copy belongs to the owner and not to the page, so it may have changed since the
    // last visit.
    refresh();
    setCursorIndex(-1);
    if (lock_ == OPM_SettingLock::None)
        return;
    // The texts and the guide pattern are chosen once per entry; onTick tests the lock again but
    // does not redraw them.
    const std::uint32_t text = lockText();
    auto* line = static_cast<OpmStringItem*>(itemNamed("BLANK-3"));
    auto* guide = static_cast<OpmGuideItem*>(itemNamed("GUIDE ITEM"));
    if (text != 0) {
        line->setLabel(text);
        // The two guide texts trade places: outside operation mode 102 comes first and 2107
        // second, for the other locks the reverse.
        guide->setLabel(std::uint32_t(text == 1310 ? 102 : 2107));
        guide->setSecondText(std::uint32_t(text == 1310 ? 2107 : 102));
    } else {
        line->setLabel(lock_ == OPM_SettingLock::GameInPlay ? std::wstring() : getText(102));
        guide->setLabel(std::uint32_t(104));
        guide->setSecondText(std::uint32_t(105));
    }
    cabinet().setGuidePattern(text != 0 ? 1 : 2);
}

void OPM_WorkingCopyPage::onTick(std::uint32_t word)
{
    // The word is cut before the base tick, so the rows never see the input that would change
    // them. The decide test further down uses the same cut word.
    if (lockText() != 0)
        word &= kLockedMask;
    // The base tick lets the items handle the input and raise their change flags, which the loop
    // at the end collects. Edits reach the working copy only; nothing here writes the backup.
    OpmMenu::onTick(word);
    SetupSettingRecord* w = copy(true);
    if (!w || bindings_.empty())
        return;
    auto* wb = reinterpret_cast<std::uint8_t*>(w);
    if (word & kDecide) {
        // Kept in a local because source may point to it until the copy below is done.
        const SetupSettingRecord defaults = OPM_CommonData::defaultSettings();
        const SetupSettingRecord* source = cursorOn(*this, "UNDO") ? copy(false)
                                           : cursorOn(*this, "DEFAULT") ? &defaults
                                                                        : nullptr;
        if (source) {
            // Only the page's own byte range is copied, so edits waiting on other pages survive an
            // UNDO or DEFAULT here.
            std::memcpy(wb + from_, reinterpret_cast<const std::uint8_t*>(source) + from_, size_);
            refresh();
        }
    }
    for (const auto& b : bindings_) {
        auto* item = static_cast<OpmCursorItem*>(itemNamed(b.name));
        if (!item->isChanged())
            continue;
        // A numeric row stores its number and a choice row its index: SATELLITE ID 12 is stored as
        // 12, but HOPPER SIZE 300 is stored as 2.
        wb[b.offset] = std::uint8_t(b.choices.empty() ? static_cast<OPM_ToggleValueItem*>(item)->getValue()
                                                      : static_cast<OpmToggleItem*>(item)->getIndex());
        // Without clearing the flag the row would be written again on every tick.
        item->setChanged(0);
        refresh();
    }
}

namespace {
constexpr std::uint32_t kSystem = offsetof(SetupSettingRecord, system);
constexpr std::uint32_t kExtra = offsetof(SetupSettingRecord, extra);
// Index n stands for n * 10000 + 9999 medals, so index 2 is 29999.
const std::vector<std::wstring> kMedals = {L"9999",  L"19999", L"29999", L"39999", L"49999",
                                           L"59999", L"69999", L"79999", L"89999", L"99999"};

// Pulse times: byte n means 2n ms.
std::vector<std::wstring> pulseTimes()
{
    std::vector<std::wstring> out;
    wchar_t text[8];
    for (unsigned long i = 0; i < 50; ++i) {
        // The width of 2 lines up the one-digit times: the list runs from " 0" to "98".
        std::swprintf(text, 8, L"%2lu", 2 * i);
        out.push_back(text);
    }
    return out;
}
} // namespace

// Eight rows over nine bytes: byte 7 has no row, yet UNDO and DEFAULT copy it with the rest.
// MEDAL/@ has no choice list, so its byte holds the number itself, 1 to 100.
OPM_SystemSetting::OPM_SystemSetting(OPM_Cabinet& c)
    : OPM_WorkingCopyPage(
          c, 1200,
          {{"MAX PAY MEDALS", 1210, kSystem + 0, kMedals},
           {"MAX MEDALS", 1211, kSystem + 1, kMedals},
           {"HOPPER SIZE", 1212, kSystem + 2, {L"100", L"200", L"300", L"400", L"500", L"600", L"700", L"800", L"900", L"1000"}},
           {"HOPPER SIZE SETTING", 1202, kSystem + 3, {L"OVER LIMIT ATTENDANT PAY", L"ALL ATTENDANT PAY"}},
           {"HOPPER LIMIT", 1205, kSystem + 4, {L"50", L"100", L"NO LIMIT"}},
           {"PAYOUT INTERRUPT", 1206, kSystem + 5, kOffOn},
           {"MEDAL/@", 1217, kSystem + 6, {}, 1, 100},
           {"FREE PLAY MODE", 1209, kSystem + 8, kOffOn}},
          kSystem, 9)
{
}

// One byte holds the index of the chosen title. The Credits lock keeps it from being changed while
// credit is left in the machine, unless free play is on.
OPM_SelectGameSetting::OPM_SelectGameSetting(OPM_Cabinet& c)
    : OPM_WorkingCopyPage(c, 3100,
                          {{"SELECT GAME", 3110, offsetof(SetupSettingRecord, selectedTitle),
                            {getText(3101), getText(3102), getText(3103), getText(3104), getText(3105)}}},
                          offsetof(SetupSettingRecord, selectedTitle), 1, OPM_SettingLock::Credits)
{
}

// The first byte is the OFF/ON index, the second the satellite number itself. Both are locked
// while the medal bank is busy.
OPM_MedalBankSetting::OPM_MedalBankSetting(OPM_Cabinet& c)
    : OPM_WorkingCopyPage(c, 4300,
                          {{"MEDAL BANK SETTING", 4300, offsetof(SetupSettingRecord, medalBank), kOffOn},
                           {"SATELLITE ID", 4301, offsetof(SetupSettingRecord, medalBank) + 1, {}, 1, 99}},
                          offsetof(SetupSettingRecord, medalBank), 2, OPM_SettingLock::MedalBank)
{
}

// One row, but eight bytes are copied, so UNDO and DEFAULT also restore the seven bytes after the
// mode.
OPM_StartupModeSetting::OPM_StartupModeSetting(OPM_Cabinet& c)
    : OPM_WorkingCopyPage(c, 4400,
                          {{"STARTUP MODE SETTING", 4400, offsetof(SetupSettingRecord, startupMode), {L"CLIENT", L"SERVER"}}},
                          offsetof(SetupSettingRecord, startupMode), 8, OPM_SettingLock::None)
{
}

// The minimum is shown first although it is stored second, at byte 1. The 22 bytes are the two
// pulse times and five points of 4 bytes, so UNDO and DEFAULT carry the points along.
OPM_ExtraSetting::OPM_ExtraSetting(OPM_Cabinet& c)
    : OPM_WorkingCopyPage(c, 1400,
                          {{"HOPPER MIN PULSE TIME", 1401, kExtra + 1, pulseTimes()},
                           {"HOPPER MAX PULSE TIME", 1402, kExtra + 0, pulseTimes()}},
                          kExtra, 22)
{
    // The points are the touch pages' to write; here they are only shown, after the pulse times.
    for (std::uint32_t i = 0; i < 5; ++i) {
        const std::string name = "TOUCH PANEL CALIB POINT" + std::to_string(i + 1);
        // The new row is taken out and put back in at BLANK-1. The same pointer is used again, so
        // this relies on removeItem not destroying the item. As BLANK-1 moves down with each
        // insertion, the points stay in the order 1 to 5.
        OpmItem* line = getItem(addStringItemById(name, 1403 + i, std::wstring()));
        removeItem(findItem(name));
        insertItem(findItem("BLANK-1"), line);
        removeBlankBeforeGuide("GUIDE ITEM");
    }
}

void OPM_ExtraSetting::showPoints()
{
    const SetupSettingRecord* w = copy(true);
    if (!w)
        return;
    char text[32];
    for (std::uint32_t i = 0; i < 5; ++i) {
        // Point i takes four bytes after the two pulse times; the last one, i = 4, fills bytes 18
        // to 21.
        const std::uint8_t* p = w->extra + 2 + 4 * i;
        // Each coordinate is stored low byte first and is signed: 0x2C 0x01 gives 300, and 0xFF
        // 0xFF gives -1 through the 16-bit cast.
        const auto x = std::int16_t(p[0] | p[1] << 8), y = std::int16_t(p[2] | p[3] << 8);
        std::snprintf(text, sizeof text, "(%5d,%5d)", int(x), int(y));
        static_cast<OpmStringItem*>(itemNamed("TOUCH PANEL CALIB POINT" + std::to_string(i + 1)))
            ->setValue(std::string(text));
    }
}

void OPM_ExtraSetting::onTick(std::uint32_t word)
{
    // The base goes first so that an UNDO or DEFAULT of this tick already shows in the points.
    OPM_WorkingCopyPage::onTick(word);
    showPoints();
}

// The caller receives a newly allocated page. Title 0 and any number above 4 give the page of
// title 0.
OPM_Menu* makeGameSettingPage(OPM_Cabinet& cabinet, std::uint32_t title)
{
    switch (title) {
    case 1:
        return new OPM_NCT_GameSetting(cabinet);
    case 2:
        return new OPM_MSC_GameSetting(cabinet);
    case 3:
        return new OPM_RGN_GameSetting(cabinet);
    case 4:
        return new OPM_DCP_GameSetting(cabinet);
    default:
        return new OPM_ZPR_GameSetting(cabinet);
    }
}

// ---- DATE & TIME SETTING -------------------------------------------------------------------

namespace {
// One table drives building the rows, reading the clock and taking over edits. The member pointer
// ties a row to its SYSTEMTIME field, so a row needs no code of its own, save for the day limits
// that hang on year and month.
const struct {
    const char* name;
    std::uint32_t label;
    int from, to;
    WORD SYSTEMTIME::*field;
} kClockItems[] = {{"YEAR", 1304, 2000, 2099, &SYSTEMTIME::wYear},      {"MONTH", 1305, 1, 12, &SYSTEMTIME::wMonth},
                   {"DAY", 1306, 1, 31, &SYSTEMTIME::wDay},             {"HOUR", 1307, 0, 23, &SYSTEMTIME::wHour},
                   {"MINUTE", 1308, 0, 59, &SYSTEMTIME::wMinute},       {"SECOND", 1309, 0, 59, &SYSTEMTIME::wSecond}};
} // namespace

OPM_DateTimeSetting::OPM_DateTimeSetting(OPM_Cabinet& cabinet) : OPM_Menu(cabinet)
{
    title().setLabel(std::uint32_t(1300));
    exitItem().setLabel(std::uint32_t(103));
    // DAY starts with all 31 days; readClock narrows it to the month.
    for (const auto& it : kClockItems)
        addToggleValueItem(it.name, it.label, 0, numbers(it.from, it.to));
    addStringItemById("SETTING DATE & TIME", 1301, std::wstring());
    addCursorStringItemById("UNDO", 1302, std::wstring());
    addCursorStringItemById("WRITE BACKUP RAM", 1303, std::wstring());
    // A refused clock write says so here; the clock then keeps its time.
    addStringItem("WRITE RESULT", std::wstring(), std::wstring());
    addGuideItem("GUIDE ITEM", 104, 105, 0);
}

void OPM_DateTimeSetting::readClock()
{
    cabinet().devices().readClock(read_);
    // The YEAR row offers 2000 to 2099 only, so a clock outside is moved to the nearest end as a
    // whole: 31 December 1999 becomes 1 January 2000, 0:00:00. Changing the year alone would keep
    // an unrelated month and day.
    if (read_.wYear < 2000)
        read_ = SYSTEMTIME{2000, 1, read_.wDayOfWeek, 1, 0, 0, 0, read_.wMilliseconds};
    else if (read_.wYear > 2099)
        read_ = SYSTEMTIME{2099, 12, read_.wDayOfWeek, 31, 23, 59, 59, read_.wMilliseconds};
    for (const auto& it : kClockItems) {
        auto* item = static_cast<OPM_ToggleValueItem*>(itemNamed(it.name));
        // DAY ends with the month that was read, so February 2024 offers 1 to 29. The range is set
        // before the value, which is checked against it.
        item->setRange(it.from, std::string(it.name) == "DAY" ? daysInMonth(read_) : it.to);
        item->setValue(read_.*it.field);
    }
    // Edits go to working_ and reach the clock only through the write row.
    working_ = read_;
}

void OPM_DateTimeSetting::onEnter()
{
    OPM_Menu::onEnter();
    itemNamed("WRITE RESULT")->setLabel(std::wstring());
    // Each entry reads the clock anew, so edits left unwritten on the last visit are gone.
    readClock();
    showWorking();
}

void OPM_DateTimeSetting::showWorking()
{
    // The weekday of the date being set, not of the clock it was read from.
    SYSTEMTIME shown = working_;
    // Going to a time value and back works out the weekday from the date; the one held in working_
    // goes stale once the date is edited.
    shown.wDayOfWeek = timeToSystemTime(systemTimeToTime(working_)).wDayOfWeek;
    char date[32], time[16], text[65];
    formatDateOf(date, sizeof date, shown);
    formatTimeOf(time, sizeof time, working_);
    std::snprintf(text, sizeof text, "%s  %s", date, time);
    static_cast<OpmStringItem*>(itemNamed("SETTING DATE & TIME"))->setValue(widen(text));
}

void OPM_DateTimeSetting::onTick(std::uint32_t word)
{
    // The base tick comes first, as it raises the change flags read below.
    OpmMenu::onTick(word);
    auto* day = static_cast<OPM_ToggleValueItem*>(itemNamed("DAY"));
    for (const auto& it : kClockItems) {
        auto* item = static_cast<OPM_ToggleValueItem*>(itemNamed(it.name));
        if (!item->isChanged())
            continue;
        const std::string name = it.name;
        if (name == "YEAR" || name == "MONTH") {
            // The probe takes the new year or month with day 1, so it is a real date when its days
            // are counted; 31 January with the month set to 2 would not be.
            SYSTEMTIME probe = working_;
            probe.*it.field = WORD(item->getValue());
            probe.wDay = 1;
            const int days = daysInMonth(probe);
            // Turning 29 February 2024 into 2025 gives 28 days, so the day drops to 1 before the
            // DAY row gets its new range and value.
            if (working_.wDay > days)
                working_.wDay = 1; // the first of the month, as the page has always done
            working_.*it.field = WORD(item->getValue());
            day->setRange(1, days);
            day->setValue(working_.wDay);
        } else {
            working_.*it.field = WORD(item->getValue());
        }
        item->setChanged(0);
    }
    // Handled after the edits, so a write includes a change made in the same tick.
    if (word & kDecide) {
        if (cursorOn(*this, "UNDO")) {
            itemNamed("WRITE RESULT")->setLabel(std::wstring());
            // UNDO takes the clock's present time, not the time at which the page was entered.
            readClock();
        } else if (cursorOn(*this, "WRITE BACKUP RAM")) {
            // The copy starts the clock on a whole second and leaves working_ as it is. The time
            // shown does not run on: it is the time read or edited, however long ago.
            SYSTEMTIME t = working_;
            t.wMilliseconds = 0;
            OpmItem* result = itemNamed("WRITE RESULT");
            if (cabinet().devices().writeClock(t)) {
                result->setLabel(std::wstring());
            } else {
                result->setLabel(std::wstring(L"CLOCK WRITE FAILED"));
                result->setColor(opm_color::kRed);
            }
        }
    }
    // Runs on every tick, so edits and an UNDO both show at once.
    showWorking();
}

// ---- SOUND VOLUME SETTING ------------------------------------------------------------------

OPM_SoundVolumeSetting::OPM_SoundVolumeSetting(OPM_Cabinet& cabinet, std::uint32_t titleId, bool storing)
    : OPM_Menu(cabinet), storing_(storing)
{
    title().setLabel(titleId);
    exitItem().setLabel(std::uint32_t(103));
    // Taken once when the page is built; stepping, playing and the "n / count" text all rely on
    // it.
    count_ = cabinet.devices().soundCueCount();
    const struct {
        const char* name;
        std::uint32_t label;
    } rows[] = {{"SOUND No.", 1901}, {"PLAY", 1902},      {"NEXT SOUND No.", 1903}, {"PREV SOUND No.", 1904},
                {"STOP", 1905},      {"VOLUME[+]", 1906}, {"VOLUME[-]", 1907},      {"UNDO", 1302},
                {"WRITE BACKUP RAM", 1303}};
    for (const auto& r : rows)
        if (storing || r.label > 1900) // the sound rows; UNDO and WRITE only where the volume is stored
            addCursorStringItemById(r.name, r.label, std::wstring());
    addGuideItem("GUIDE ITEM", 104, 105, 0);
}

std::uint8_t OPM_SoundVolumeSetting::storedVolume() const
{
    BackupUserAppli* b = cabinet().backup();
    // Without a backup or its setting block the page works with a volume of 50.
    return b && b->settingVersion() ? std::uint8_t(b->settingVersion()->getSoundVolume()) : 50;
}

void OPM_SoundVolumeSetting::onEnter()
{
    OPM_Menu::onEnter();
    // trial_ is the volume being tried and entry_ the one UNDO returns to. A write does not move
    // entry_, so UNDO after a write still goes back to the volume found on entry.
    trial_ = entry_ = storedVolume();
    number_ = 0;
}

void OPM_SoundVolumeSetting::onExit() { cabinet().devices().stopSounds(); }

void OPM_SoundVolumeSetting::play()
{
    OPM_Devices& d = cabinet().devices();
    // The running sound is stopped first so that two cues do not overlap. The range test covers an
    // empty cue list, where number_ is 0 and nothing is played.
    d.stopSounds();
    if (number_ < count_)
        d.playSound(number_, trial_);
}

void OPM_SoundVolumeSetting::onTick(std::uint32_t word)
{
    OpmMenu::onTick(word);
    OPM_Devices& d = cabinet().devices();
    // With no cues the number stays 0: stepping must not wrap below the empty list.
    auto step = [&](int by) {
        // Adding count_ keeps the sum from going below zero: with 10 cues, stepping back from 0
        // gives (0 + 10 - 1) % 10 = 9, and stepping on from 9 gives 0.
        if (count_ == 0)
            number_ = 0;
        else
            number_ = std::uint16_t((number_ + count_ + by) % count_);
    };
    if (word & kDecide) {
        if (cursorOn(*this, "SOUND No.")) {
            // This row only moves the number; NEXT and PREV move it and play.
            step(1);
        } else if (cursorOn(*this, "PLAY")) {
            play();
        } else if (cursorOn(*this, "NEXT SOUND No.")) {
            d.stopSounds();
            step(1);
            play();
        } else if (cursorOn(*this, "PREV SOUND No.")) {
            d.stopSounds();
            step(-1);
            play();
        } else if (cursorOn(*this, "STOP")) {
            d.stopSounds();
        } else if (cursorOn(*this, "VOLUME[+]")) {
            // Steps of 5 that stop at 100: 95 and 97 both give 100. The new level is played at
            // once so that it can be heard.
            trial_ = std::uint8_t(trial_ > 95 ? 100 : trial_ + 5);
            play();
        } else if (cursorOn(*this, "VOLUME[-]")) {
            // The test comes before the subtraction, so 3 gives 0 and does not wrap round in the
            // byte.
            trial_ = std::uint8_t(trial_ < 5 ? 0 : trial_ - 5);
            play();
        } else if (storing_ && cursorOn(*this, "UNDO")) {
            // Only the trial level goes back; a volume already written stays in the backup until
            // the write row is used again.
            trial_ = entry_;
        } else if (storing_ && cursorOn(*this, "WRITE BACKUP RAM")) {
            if (BackupUserAppli* b = cabinet().backup(); b && b->settingVersion())
                b->settingVersion()->setSoundVolume(trial_);
        }
    }
    char text[64];
    // Number 1 of 0 would be nonsense: an empty list shows 0 / 0.
    std::snprintf(text, sizeof text, "%4u / %4u", count_ == 0 ? 0u : unsigned(number_) + 1, unsigned(count_));
    static_cast<OpmCursorStringItem*>(itemNamed("SOUND No."))->setValue(widen(text));
    std::snprintf(text, sizeof text, "%4lu", static_cast<unsigned long>(trial_));
    auto* volume = static_cast<OpmCursorStringItem*>(itemNamed("VOLUME[+]"));
    volume->setValue(widen(text));
    // The stored volume is read again each tick, so the row turns cyan as soon as the trial level
    // differs from it and goes white again after a write.
    if (storing_)
        volume->setColor(trial_ == storedVolume() ? opm_color::kWhite : opm_color::kCyan);
}

void OPM_SoundTest::onExit()
{
    OPM_SoundVolumeSetting::onExit();
    // The trial levels of the test must not outlast the page, so all volumes go back to the stored
    // one once the base has stopped the sounds.
    cabinet().devices().setAllVolume(storedVolume());
}

} // namespace app
