// What the game's test pages reach of the cabinet: backup, errors, panel, I/O board, clears, clock and run flags.
#pragma once

#include <cstdint>

namespace app {

class BackupUserAppli;
class ErrorManager;
class OPM_Devices;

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
