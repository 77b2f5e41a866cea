// The slot flow's game result: the whole booking of a game in one frame.
#include "framework/GameModeManager.h"
#include "framework/ModeBackupLink.h"
#include "framework/Screen.h"
#include "framework/slot/SlotDisplayWait.h"
#include "framework/slot/SlotFlowMode.h"

namespace app {

// ---- Result ---------------------------------------------------------------------------------

bool SlotModeGameResult::load()
{
    setOperationMode(false);
    lampsOff();
    betTexts();
    return true;
}

// Also the screen of a game resumed here after a power cut: its reels at the stored stops.
void SlotModeGameResult::onStart()
{
    cab().clearBottomExtraDisplays();
    title().showReelsAtStops();
    title().showBetCounters();
    stopCue(row().winTuneCue);
}

void SlotModeGameResult::update()
{
    if (step() == 1 && frames() == 0 && step_.requested() < 0) {
        // The whole booking in one frame, with the next mode's request: after a power cut
        // it is either all done or not begun.
        updateLockouts();
        lampsOff();
        if (cab().lastWin() != 0)
            cab().setLastWin(0);
        const std::uint32_t win = cab().gameWin();
        const bool toAttendant = cab().exceedsCreditLimit(win);
        if (toAttendant)
            title().recordAttendantPay(1, win * cab().rate());
        title().recordFeatureMeters();
        title().recordDoubleUpMeters();
        title().recordGameMeters(toAttendant);
        if (toAttendant)
            request(SlotMode::AttendantPay);
        else if (!cab().hasPlayableCredit() && cab().exchangeCoins() == 0)
            request(SlotMode::AdvertiseWait);
        else
            request(SlotMode::BetStartRecept);
        setStep(2);
    }
    finishFrame();
}

} // namespace app
