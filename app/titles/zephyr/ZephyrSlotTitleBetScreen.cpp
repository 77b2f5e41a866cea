// Zephyr's bet reception screen under the common slot flow: soft-button flashes,
// the displays of an applied bet and the progressive amounts that follow a changed credit rate.
#include "zephyr/ZephyrSlotTitle.h"

#include "cabinet/BackupCommon.h"
#include "cabinet/BetReceptionServices.h"
#include "cabinet/TitleBackupBlocks.h"
#include "framework/screen/ObjectButtomFrame.h"
#include "framework/screen/ObjectGameFrame.h"
#include "zephyr/ObjectZPR_BackSmoke.h"
#include "zephyr/ObjectZPR_PayLine.h"
#include "zephyr/ObjectZPR_PayTable.h"
#include "zephyr/ZephyrOperations.h"

namespace app {

void ZephyrSlotTitle::refreshChangedSettings()
{
    auto b = blocks();
    if (!b)
        return;
    // The pools are kept per credit rate: a rate chosen on the game-setting screen shows its own.
    const std::int64_t rate = b->common.getRateIndex();
    if (shownPoolRate_ >= 0 && rate != shownPoolRate_)
        showProgressiveAmounts();
    shownPoolRate_ = rate;
}

void ZephyrSlotTitle::showAppliedBet()
{
    showProgressiveState();
    const auto lines = std::int32_t(cabinet_.lines());
    if (ObjectZPR_PayLine* payLine = objects_.payLine()) {
        payLine->setIndicatorBet(std::int32_t(cabinet_.betPerLine()));
        payLine->setIndicatorLineCount(lines);
        payLine->showLineCount(lines - 1);
        payLine->setLinesShown(true);
    }
    if (ObjectZPR_PayTable* table = objects_.payTable())
        table->setPayTableValues(cabinet_.betPerLine());
}

void ZephyrSlotTitle::leaveBetReception()
{
    clearWinDisplays(); // the bet lines, their win and the cell frames with it
    showMessage(3, cabinet_.minBet(), cabinet_.maxBet());
    if (ObjectZPR_BackSmoke* smoke = objects_.backSmoke())
        smoke->stopAllSmoke();
}

} // namespace app
