// Game-setting window: state and idle counters; the window's steps come with the setting frame object.
#include "cabinet/GameSettingManager.h"

namespace app {

void GameSettingManager::init(std::uint32_t rateIndex)
{
    state_ = 0;
    openFrames_ = 0;
    idleFrames_ = 0;
    chosenRate_ = rateIndex;
}

void GameSettingManager::update(std::uint32_t /*creditRateChoice*/) {}

} // namespace app
