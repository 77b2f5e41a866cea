// The common slot core's bonus-reel loading and rounds.
#include "framework/GameLogicCommon.h"

#include "framework/GameLogicContext.h"
#include "framework/Random.h"
#include "framework/SlotData100Bonus.h"
#include "framework/SlotLogic.h"

namespace app {

// Runs the bonus reel on an engine and a generator of its own, the generator seeded from the
// context's clock. The constructor loads the record of the current setting; playRound does not
// look at the setting, so a changed one counts only after reloadBonusRecord.
GameLogicCommon::GameLogicCommon(const GameLogicContext& context)
    : context_(context),
      random_(std::make_unique<Random>(timeSeed(context))),
      bonusData_(std::make_unique<SlotData100Bonus>()),
      engine_(std::make_unique<SlotLogic>())
{
    // Forced because loadedSetting_ starts at 0: a setting of 0 would otherwise pass as already
    // loaded.
    reloadBonusRecord(true);
}

GameLogicCommon::~GameLogicCommon()
{
    engine_.reset();
    random_.reset();
    bonusData_.reset();
}

void GameLogicCommon::reloadBonusRecord(bool force)
{
    const uint32_t setting = context_.coinBonusSlotSetting();
    if (setting != loadedSetting_ || force) {
        // Settings outside 1..9 play the all-ones table of setting 0.
        const uint32_t index = (setting >= 1 && setting <= 9) ? setting : 0;
        SlotDataRecord record;
        engine_->setSlotData(bonusData_->getRecord(record, index));
    }
    // The raw setting is kept, not the index, so a change from 12 to 15 loads table 0 again.
    loadedSetting_ = setting;
}

void GameLogicCommon::playRound()
{
    engine_->spin(*random_);
    engine_->updateWindow();
    engine_->evaluateLines();
    engine_->evaluateScatters();
}

}  // namespace app
