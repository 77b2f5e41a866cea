// Start-up check list, one step per frame.
#include "cabinet/StartupChecks.h"

#include "cabinet/BackupSettingVersion.h"
#include "cabinet/BackupUserAppli.h"
#include "cabinet/CabinetPort.h"

namespace app {

namespace {
// Walks the start-up checks as a state machine that acts only while the init message exists. run()
// executes the current step once per call and writes its result to the message lines; enter()
// picks the next step, which runs on the following call. The network time limits and the closing
// delay share frames_, so the steps leading to the closing delay set it themselves.
constexpr std::int32_t kResetKey = 153, kService = 162;
}

void StartupChecks::enter(std::uint32_t next)
{
    step_ = next;
    firstFrame_ = true;
    // Steps 6 to 9 keep the count, because step 9 depends on the value set just before it is
    // entered.
    if (next >= 1 && next <= 5)
        frames_ = 0;
}

bool StartupChecks::run()
{
    CabinetPort& p = port_;
    if (!p.hasInitMessage())
        return false;
    // Taken and cleared before the switch, since enter() sets the flag again for the next step.
    const bool first = firstFrame_;
    firstFrame_ = false;
    switch (step_) {
    case 0:
        p.setInitLine(1, backup_.settingVersion()->getStartupMode() == 1 ? Server : Client);
        enter(1);
        break;
    case 1:
        if (!p.usesIOBoard()) {
            p.setInitLine(2, Good);
            enter(2);
        } else {
            p.setInitLine(2, p.isIOBoardConnected() ? Good : Check);
            if (p.isIOBoardSettled())
                enter(2);
        }
        break;
    case 2:
        p.setInitLine(3, p.isCardReaderReady() ? Good : Bad);
        // Without the medal bank, steps 3 to 6 are skipped.
        enter(backup_.settingVersion()->isMedalBankEnabled() ? 3 : 7);
        break;
    case 3:
        p.setInitSubLine(3, p.cardServerDnsStatus() == 1 ? Good : Bad);
        enter(4);
        break;
    case 4:
        // The query starts once, and that call already counts, so the limit falls on the 60th call
        // without an answer.
        if (first)
            p.startMedalBankDnsQuery();
        p.setInitLine(4, Check);
        p.setInitSubLine(4, Check);
        if (p.medalBankDnsStatus() == 1) {
            p.setInitSubLine(4, Good);
            enter(5);
        } else if (++frames_ >= kNetworkFrames) {
            p.setInitSubLine(4, Bad);
            p.setInitSubLine(5, NotApplicable);
            p.setInitSubLine(6, NotApplicable);
            p.setInitLine(4, Bad);
            enter(7);
        }
        break;
    case 5:
        if (first)
            p.startMedalBankConnectCheck();
        if (p.medalBankConnectStatus() == 1) {
            p.setInitSubLine(5, Good);
            p.startMedalBankFrontEnd();
            enter(6);
        } else if (++frames_ >= kNetworkFrames) {
            p.setInitSubLine(5, Bad);
            p.setInitSubLine(6, NotApplicable);
            p.setInitLine(4, Bad);
            enter(7);
        }
        break;
    case 6: {
        p.setInitLine(4, Check);
        p.setInitSubLine(6, Check);
        const std::uint32_t status = p.medalBankFrontEndStatus();
        if (status == 2) {
            p.setInitSubLine(6, Good);
            p.setInitLine(4, Good);
            enter(7);
        } else if (status != 1) {
            p.setInitSubLine(6, Bad);
            p.setInitLine(4, Bad);
            enter(7);
        }
        break;
    }
    case 7:
        if (p.cardReaderNeedsFirmware()) {
            p.setFirmwareWarning(true);
            enter(8);
        } else {
            frames_ = 0;
            enter(9);
        }
        break;
    case 8:
        if (p.isTriggered(kResetKey) || p.isTriggered(kService) || !p.cardReaderNeedsFirmware()) {
            p.setFirmwareWarning(false);
            // Counting on from 90, step 9 ends on its first call (91 > 90); from 0 it ends on the
            // 91st.
            frames_ = kEndFrames;
            enter(9);
        }
        break;
    case 9:
        return ++frames_ > kEndFrames;
    default:
        return true;
    }
    return false;
}

} // namespace app
