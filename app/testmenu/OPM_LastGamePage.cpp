// The frame every title's LAST GAME page shares: 28 text rows, sub-pages turned by SERVICE, the guide and the stored entry.
#include "testmenu/OPM_LastGamePage.h"

#include <cstdarg>
#include <cstdio>

#include "cabinet/BackupCommon.h"
#include "cabinet/BackupUserAppli.h"
#include "cabinet/LittleEndian.h"
#include "cabinet/SystemClock.h"
#include "framework/ErrorManager.h"
#include "framework/ErrorTable.h"
#include "testmenu/OPM_Cabinet.h"
#include "testmenu/OPM_StringTable.h"
#include "testmenu/OpmLocale.h"

namespace app {

namespace {
// Lays out a fixed set of text rows and fills them from one stored game of a title. Entering the
// page goes back to the first sub-page, lets the derived page read its data through prepare, then
// fills that sub-page; a tick with the SERVICE bit moves on and wraps round. Derived pages write
// through setRow, setValue and fillBooking, which keep the plain text beside the converted text,
// so the row getters can return it. The free functions build the fixed-width strings for those
// rows.
constexpr std::uint32_t kServiceRepeat = 0x10; // SERVICE or SELECT 5
constexpr const char* kRowName = "LAST GAME STRING";
} // namespace

std::string opmText(std::uint32_t id)
{
    const char* text = opmStringTableText(id);
    return text ? text : "";
}

std::string opmFormat(const char* format, ...)
{
    char out[128];
    va_list args;
    va_start(args, format);
    // The size bound makes vsnprintf cut an overlong text and still terminate it, so the tail is
    // lost instead of running past the buffer.
    std::vsnprintf(out, sizeof out, format, args);
    va_end(args);
    return out;
}

std::string lastGameNumber(std::uint64_t v) { return opmFormat("%10llu", static_cast<unsigned long long>(v)); }

std::string lastGameCreditRate(std::uint32_t rateIndex)
{
    std::uint32_t medals = 0, credits = 0;
    BackupCommon::getDenomination(rateIndex, medals, credits);
    const auto m = static_cast<unsigned long>(medals), c = static_cast<unsigned long>(credits);
    // The lead loses one space for each further credit digit, so all three forms stay 10
    // characters wide: 1 medal to 5 credits gives five spaces and "  1:5", 1 to 25 gives four
    // spaces and "  1:25".
    if (credits < 10)
        return opmFormat("     %3lu:%1lu", m, c);
    if (credits < 100)
        return opmFormat("    %3lu:%2lu", m, c);
    return opmFormat("   %3lu:%3lu", m, c);
}

std::string lastGameMedals(std::uint32_t hundredths, std::uint32_t rateIndex)
{
    // Hundredths are split by division and remainder: 12305 prints as 123.05, the zero kept by
    // %02lu.
    return opmFormat("%10lu ,%10lu.%02lu MEDAL(S)", static_cast<unsigned long>(BackupCommon::toCredits(rateIndex, hundredths)),
                     static_cast<unsigned long>(hundredths / 100), static_cast<unsigned long>(hundredths % 100));
}

std::string lastGameDateTime(std::int64_t time)
{
    char date[32] = "", clock[32] = "";
    formatDate(date, sizeof date, time);
    formatTime(clock, sizeof clock, time);
    return opmFormat("          %s  %s", date, clock);
}

std::string lastGameTryBet(std::uint32_t stake, std::uint8_t pick)
{
    static constexpr const char* kForms[3] = {"%10llu    DEALER  PLAYER", "%10llu    DEALER          PLAYER",
                                              "%10llu    DEALER                  PLAYER"};
    // Each pick moves PLAYER 8 columns to the right, 2, 10 or 18 spaces behind DEALER. A pick
    // outside 1 to 3 takes the third form instead of indexing outside the table.
    return opmFormat(kForms[pick >= 1 && pick <= 3 ? pick - 1 : 2], static_cast<unsigned long long>(stake));
}

std::string lastGameTryResult(std::uint32_t result, std::uint32_t newStake, std::uint32_t lineBonus)
{
    static constexpr const char* kForms[3] = {"%10llu    RESULT= LOSE  SP BONUS=%10lu",
                                              "%10llu    RESULT= PUSH  SP BONUS=%10lu",
                                              "%10llu    RESULT= WIN   SP BONUS=%10lu"};
    return opmFormat(kForms[result <= 2 ? result : 0], static_cast<unsigned long long>(newStake),
                     static_cast<unsigned long>(lineBonus));
}

OPM_LastGamePage::OPM_LastGamePage(OPM_Cabinet& cabinet, TitleId title, std::uint32_t gameIndex, std::uint32_t rows)
    : OPM_Menu(cabinet), title_(title), gameIndex_(gameIndex < kGames ? gameIndex : 0), labels_(rows), values_(rows)
{
    // Row r must be string item r, because setRow and the getters use one index for the items and
    // for labels_ and values_.
    for (std::uint32_t r = 0; r < rows; ++r) {
        addStringItem(kRowName, std::wstring(), std::wstring());
        OpmStringItem* row = stringItems().back();
        row->setAlign(0);
        row->setValueColumn(kValueColumn);
        row->setValueAlign(0);
    }
    // Has to follow the rows: the blanks that pad the page down to the guide are string items too,
    // and added first they would take the indexes from 0 on. With 28 rows two blanks follow, with
    // 29 one.
    addGuideItem("GUIDE ITEM", 104, 105, 0);
}

const BackupTitleLastGame* OPM_LastGamePage::lastGameBlock() const
{
    BackupUserAppli* backup = cabinet().backup();
    if (backup == nullptr)
        return nullptr;
    // The cast turns a null or a block of another type into null, so callers test a single
    // pointer.
    return dynamic_cast<const BackupTitleLastGame*>(backup->getBlock(titleBlockIndex(title_, TitleBlockLastGame)));
}

const std::uint8_t* OPM_LastGamePage::entry() const
{
    const BackupTitleLastGame* block = lastGameBlock();
    // The shift skips the game in play: index 0 reads entry 1, index 9 reads entry 10.
    return block ? block->entry(gameIndex_ + 1) : nullptr;
}

std::uint32_t OPM_LastGamePage::rateIndexOf(std::uint32_t offset) const
{
    const std::uint8_t* e = entry();
    // The offset counts bytes from the entry's start and must leave four readable. Without an
    // entry the rate index is 0.
    return e ? le::get32(e + offset) : 0;
}

void OPM_LastGamePage::onEnter()
{
    OPM_Menu::onEnter();
    exitItem().setDisabledColor(opm_color::kBlack);
    setCursorIndex(-1);
    subPage_ = 0;
    const std::uint32_t pages = prepare();
    // At least one sub-page is kept, as onTick takes a remainder by this count. It must be set
    // before the guide and the title line, which both read it.
    subPages_ = pages == 0 ? 1 : pages;
    setCursorIndex(-1);
    updateGuide();
    fillSubPage(0);
}

void OPM_LastGamePage::updateGuide()
{
    auto* guide = static_cast<OpmGuideItem*>(itemNamed("GUIDE ITEM"));
    // On the last of 3 sub-pages a guide that follows the page drops NEXT, as 2 + 1 < 3 fails;
    // otherwise NEXT stays whenever there are several, since turning wraps.
    const bool next = guideFollowsPage() ? subPage_ + 1 < subPages_ : subPages_ > 1;
    if (guide != nullptr) {
        guide->setLabel(std::uint32_t(next ? 107 : 2107));
        guide->setSecondText(std::uint32_t(next ? 2107 : 102));
    }
    cabinet().setGuidePattern(next ? 3 : 1);
}

void OPM_LastGamePage::onTick(std::uint32_t word)
{
    OPM_Menu::onTick(word);
    if ((word & kServiceRepeat) == 0)
        return;
    // With 3 sub-pages the index runs 0, 1, 2, 0; with one it stays 0 and the same sub-page is
    // filled again.
    subPage_ = (subPage_ + 1) % subPages_;
    if (guideFollowsPage())
        updateGuide();
    fillSubPage(subPage_);
}

void OPM_LastGamePage::onExit()
{
    OPM_Menu::onExit();
    switchDisplayOff();
}

void OPM_LastGamePage::onCoExit() { cabinet().setGuidePattern(2); }

void OPM_LastGamePage::setPageTitle()
{
    titleText_ = opmFormat("%s %u/%u", opmText(700 + gameIndex_).c_str(), subPage_ + 1, subPages_);
    title().setLabel(OpmLocale::convert(titleText_));
    exitItem().setLabel(std::uint32_t(103));
}

void OPM_LastGamePage::clearRows()
{
    for (std::uint32_t r = 0; r < rowCount(); ++r)
        setRow(r, "", " ");
    // The title line is renewed here too, so a fill that starts by clearing also gets the current
    // sub-page number.
    setPageTitle();
}

// Value and colour are reset as well, so setValue and setColour for a row must come after this
// call.
void OPM_LastGamePage::setRow(std::uint32_t r, const std::string& name, const std::string& label)
{
    // The check is against the page's own rows, not the item list, which also holds the padding
    // blanks.
    if (r >= rowCount())
        return;
    OpmStringItem* row = stringItems()[r];
    row->setName(name);
    row->setLabel(OpmLocale::convert(label));
    row->setValue(std::wstring());
    labels_[r] = label;
    values_[r].clear();
    row->setValueColumn(kValueColumn);
    row->setColor(opm_color::kWhite);
}

void OPM_LastGamePage::setValue(std::uint32_t r, const std::string& value)
{
    if (r >= rowCount())
        return;
    stringItems()[r]->setValue(OpmLocale::convert(value));
    values_[r] = value;
}

void OPM_LastGamePage::setColour(std::uint32_t first, std::uint32_t last, std::uint32_t colour)
{
    // The last row is included, and a range running past the page is clipped.
    for (std::uint32_t r = first; r <= last && r < rowCount(); ++r)
        stringItems()[r]->setColor(colour);
}

void OPM_LastGamePage::fillBooking(std::uint32_t resultRow, const Booking& b)
{
    // The RESULT row itself is left alone and the seven rows below it are filled: from row 20 on,
    // that is rows 21 to 27, the end of a 28-row page.
    setValue(resultRow + 1, lastGameCreditRate(b.rateIndex));
    setValue(resultRow + 2, lastGameNumber(b.totalBet));
    setValue(resultRow + 3, lastGameNumber(b.win));
    setValue(resultRow + 4, lastGameNumber(b.paid));
    setValue(resultRow + 5, lastGameMedals(b.handPay, b.rateIndex));
    setValue(resultRow + 6, lastGameMedals(b.credit, b.rateIndex));
    setValue(resultRow + 7, lastGameDateTime(b.time));
}

void OPM_LastGamePage::reportBadBackup()
{
    if (ErrorManager* errors = cabinet().errors())
        errors->raise(ErrorBackupDataBad);
}

std::string OPM_LastGamePage::rowName(std::uint32_t r) const { return r < rowCount() ? stringItems()[r]->getName() : ""; }

std::string OPM_LastGamePage::rowLabel(std::uint32_t r) const { return r < rowCount() ? labels_[r] : ""; }

std::string OPM_LastGamePage::rowValue(std::uint32_t r) const { return r < rowCount() ? values_[r] : ""; }

std::uint32_t OPM_LastGamePage::rowColour(std::uint32_t r) const
{
    return r < rowCount() ? stringItems()[r]->getColor() : 0;
}

std::string OPM_LastGamePage::valueOf(const std::string& name) const
{
    for (std::uint32_t r = 0; r < rowCount(); ++r)
        if (stringItems()[r]->getName() == name)
            return rowValue(r);
    return "";
}

} // namespace app
