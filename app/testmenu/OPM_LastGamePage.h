// The frame every title's LAST GAME page shares: 28 text rows, sub-pages turned by SERVICE, the guide and the stored entry.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cabinet/TitleBackupBlocks.h"
#include "testmenu/OPM_Menu.h"

namespace app {

class BackupTitleLastGame;

// One page per kept game: game index 0 is LAST GAME (history entry 1 of the title's LastGame
// block; entry 0 is the game in play), k is PREVIOUS GAME k. A title's page reads its entry
// when entered (prepare) and fills one sub-page at a time (fillSubPage); what it shows is
// computed from the stored entry alone, never from the game in play.
class OPM_LastGamePage : public OPM_Menu {
public:
    static constexpr std::uint32_t kRows = 28, kGames = 10, kValueColumn = 20;

    // An index of 10 or more is taken as 0. The slot titles' pages have 28 rows, the card titles' 29.
    OPM_LastGamePage(OPM_Cabinet& cabinet, TitleId title, std::uint32_t gameIndex, std::uint32_t rows = kRows);

    void onEnter() override;
    void onTick(std::uint32_t word) override;
    void onExit() override;
    void onCoExit() override;

    std::uint32_t gameIndex() const { return gameIndex_; }
    std::uint32_t subPage() const { return subPage_; }
    std::uint32_t subPageCount() const { return subPages_; }
    std::uint32_t rowCount() const { return std::uint32_t(labels_.size()); }
    // Row r's name, label and value as multibyte text, and its colour. The title line likewise.
    std::string rowName(std::uint32_t r) const;
    std::string rowLabel(std::uint32_t r) const;
    std::string rowValue(std::uint32_t r) const;
    std::uint32_t rowColour(std::uint32_t r) const;
    const std::string& titleText() const { return titleText_; }
    // The value of the first row with a name, for checks of a page.
    std::string valueOf(const std::string& name) const;

protected:
    // Reads the stored entry; returns the number of sub-pages (at least 1).
    virtual std::uint32_t prepare() = 0;
    virtual void fillSubPage(std::uint32_t page) = 0;
    // The title's symbol or card display off (the page is left).
    virtual void switchDisplayOff() = 0;
    // Whether the guide shows NEXT only while another sub-page follows.
    virtual bool guideFollowsPage() const { return false; }

    TitleId titleId() const { return title_; }
    // The shown game's stored entry; null without the title's block.
    const std::uint8_t* entry() const;
    const BackupTitleLastGame* lastGameBlock() const;
    std::uint32_t rateIndexOf(std::uint32_t offset) const;

    // Every row empty, labelled from the layout: name, label text, value empty, white.
    void setRow(std::uint32_t r, const std::string& name, const std::string& label);
    void setValue(std::uint32_t r, const std::string& value);
    void setColour(std::uint32_t first, std::uint32_t last, std::uint32_t colour);
    void clearRows();
    // The RESULT section every title shows, from its RESULT row on: CREDIT RATE, TOTAL BET, WIN,
    // PAID, AT. PAID and CREDIT (hundredths, in credits and medals), DATE & TIME.
    struct Booking {
        std::uint64_t totalBet = 0, win = 0, paid = 0;
        std::uint32_t handPay = 0, credit = 0, rateIndex = 0;
        std::int64_t time = 0;
    };
    void fillBooking(std::uint32_t resultRow, const Booking& b);
    // The title line "LAST GAME 1/3" of the shown sub-page.
    void setPageTitle();
    // A stored number that indexes a table or a window lies outside it: the backup fault is
    // raised, as the other bookkeeping pages do, and the block shows NO DATA.
    void reportBadBackup();

private:
    void updateGuide();

    TitleId title_;
    std::uint32_t gameIndex_;
    std::uint32_t subPages_ = 1;
    std::uint32_t subPage_ = 0;
    // The rows' texts as written, before the locale's conversion.
    std::vector<std::string> labels_, values_;
    std::string titleText_;
};

// Test-menu texts as multibyte strings; the empty text for an id the table lacks.
std::string opmText(std::uint32_t id);
// printf into a string (at most 127 characters).
std::string opmFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The row forms every LAST GAME page shares.
std::string lastGameNumber(std::uint64_t v); // "%10llu"
std::string lastGameCreditRate(std::uint32_t rateIndex);
std::string lastGameMedals(std::uint32_t hundredths, std::uint32_t rateIndex);
std::string lastGameDateTime(std::int64_t time);
// A double-up try's BET row (the word PLAYER above the picked card, pick 1 to 3) and its WIN row
// (result 2 win, 1 push, else lose).
std::string lastGameTryBet(std::uint32_t stake, std::uint8_t pick);
std::string lastGameTryResult(std::uint32_t result, std::uint32_t newStake, std::uint32_t lineBonus);

} // namespace app
