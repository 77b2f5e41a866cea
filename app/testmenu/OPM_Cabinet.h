// What the game's test pages reach of the cabinet: backup, errors, panel, I/O board, clears, clock and run flags.
#pragma once

#include <cstdint>

class OpmMenu;

namespace app {

class BackupUserAppli;
class ErrorManager;
class OPM_Cabinet;
class OPM_Devices;

// The titles' LAST GAME pages live with the titles (they replay a game on the title's own
// core); the program gives the test pages their makers by title id.
using OPM_LastGameMaker = OpmMenu* (*)(OPM_Cabinet& cabinet, std::uint32_t gameIndex);
struct OPM_TitlePageCatalog {
    OPM_LastGameMaker lastGame[5] = {};
};

// The host gives the pages one; the program's is over its device registry, system context,
// coin routine and run flags, tests give their own.
class OPM_Cabinet {
public:
    virtual ~OPM_Cabinet() = default;
    virtual BackupUserAppli* backup() = 0;
    virtual ErrorManager* errors() = 0;
    virtual void setGuidePattern(std::uint32_t pattern) = 0;
    virtual void resetSelectorInhibit() = 0;
    virtual void clearPulseErrorCounts() = 0;
    // The selected title's meters and last games, the credit, the waiting coins, the clear time.
    virtual void clearTitleMeters() = 0;
    // Block 1's system settings and the selected title's setting block to their defaults.
    virtual void clearSettings() = 0;
    virtual std::int64_t now() = 0; // local seconds since 1970
    virtual bool isDebugTestMode() = 0;
    virtual bool isOperationMode(); // the run flags' operation flag; set unless a game is in play
    virtual OPM_Devices& devices(); // the program's clock and sound unless a test gives its own

    // The selected title (block 1); a value above 4, or no backup, is Zephyr.
    std::uint32_t selectedTitle();

    void setTitlePages(const OPM_TitlePageCatalog& pages) { titlePages_ = pages; }
    // A new LAST GAME page of the selected title; null when the program linked none.
    OpmMenu* createLastGamePage(std::uint32_t gameIndex);

private:
    OPM_TitlePageCatalog titlePages_;
};

// The cabinet of the running program (null parts are skipped).
class OPM_LiveCabinet final : public OPM_Cabinet {
public:
    BackupUserAppli* backup() override;
    ErrorManager* errors() override;
    void setGuidePattern(std::uint32_t pattern) override;
    void resetSelectorInhibit() override;
    void clearPulseErrorCounts() override;
    void clearTitleMeters() override;
    void clearSettings() override;
    std::int64_t now() override;
    bool isDebugTestMode() override;
};

} // namespace app
