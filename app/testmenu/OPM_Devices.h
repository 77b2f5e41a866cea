// The clock and sound the setting pages drive: the program's own, or a test's stand-in.
#pragma once

#include <cstdint>

struct SYSTEMTIME;

namespace app {

struct TouchCalibrationPoints;
class CPBoardManager;
class IOBoardManager;
class PanelManager;
class PlumaManager;

class OPM_Devices {
public:
    virtual ~OPM_Devices() = default;
    virtual void readClock(SYSTEMTIME& out) = 0;
    virtual bool writeClock(const SYSTEMTIME& time) = 0; // false when the clock refused it
    virtual std::uint16_t soundCueCount() = 0;
    virtual void playSound(std::int32_t cue, std::uint8_t volumePercent) = 0;
    virtual void stopSounds() = 0;
    virtual void setAllVolume(std::uint8_t percent); // every channel of the screen's player
    // The boards the hardware tests drive directly (null when the board is not in use).
    virtual IOBoardManager* ioBoard() = 0;
    virtual CPBoardManager* cpBoard() = 0;
    virtual PanelManager* panel() = 0;
    virtual PlumaManager* cardReader() = 0; // null, or without its shared memory, when the service is not there

    // The touch panel as one tick sees it, and its calibration (false when the panel refused it).
    struct Touch {
        bool touching = false, started = false, mouseClicked = false;
        std::int32_t x = 0, y = 0;       // calibrated, screen pixels
        std::int32_t rawX = 0, rawY = 0; // panel units
    };
    virtual Touch touch();
    virtual bool calibrateTouch(const TouchCalibrationPoints& samples);

    // The network test's checks, polled once a frame. Statuses: 1 success, 2 failure (also while
    // still running); the link check's result: 0 none yet, 1 pending, 2 succeeded, 3 failed.
    virtual bool isCardServerCheckPassed();
    virtual bool startMedalBankDnsQuery();
    virtual int medalBankDnsStatus();
    virtual bool startMedalBankConnectCheck();
    virtual int medalBankConnectStatus();
    virtual void requestMedalBankLinkCheck();
    virtual int medalBankLinkCheckResult();
    // The medal bank serves a player now (its settings are locked meanwhile).
    virtual bool isMedalBankBusy();

    // The program's: the system clock (the cabinet's clock, never the host's) and the game sound.
    static OPM_Devices& live();
};

} // namespace app
