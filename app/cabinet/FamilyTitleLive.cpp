// The family's title over the program's backup: the mode names of its row and the shared hand-pay booking.
#include "cabinet/FamilyTitleLive.h"

#include "cabinet/BackupCommon.h"
#include "cabinet/BackupUserAppli.h"
#include "cabinet/SystemClock.h"
#include "cabinet/SystemContext.h"
#include "cabinet/TitleBackupBlocks.h"
#include "framework/ModeCabinet.h"
#include "framework/Screen.h"

namespace app {

const char* const kFamilySceneNames[] = {"SceneWarning", "SceneButtomFrame", "SceneErrorMessage", nullptr};
const char* const kFamilyPlayScenes[] = {"SceneButtomFrame", nullptr};

const char* FamilyTitleLive::modeName(SlotMode mode) const
{
    const char* name = mode < SlotMode::Count ? row_.modeNames[std::size_t(mode)] : nullptr;
    // A mode the title lacks falls back to its wait, which every title has.
    return name != nullptr ? name : row_.modeNames[std::size_t(SlotMode::AdvertiseWait)];
}

void FamilyTitleLive::recordAttendantPay(std::uint8_t cause, std::uint32_t amountHundredths)
{
    recordLiveAttendantPay(row_.title, cause, amountHundredths);
}

void FamilyTitleLive::completeAttendantPay()
{
    if (ModeCabinet* c = modeCabinet())
        c->completeAttendantPay();
}

void recordLiveAttendantPay(std::uint32_t title, std::uint8_t cause, std::uint32_t amountHundredths)
{
    SystemContext* s = SystemContext::instance();
    BackupUserAppli* b = s ? s->backup() : nullptr;
    if (b == nullptr || currentScreen() != 0 || title >= TitleCount)
        return;
    auto* meter = dynamic_cast<BackupTitleMeter*>(b->getBlock(titleBlockIndex(title, TitleBlockMeter)));
    auto* lastGame = dynamic_cast<BackupTitleLastGame*>(b->getBlock(titleBlockIndex(title, TitleBlockLastGame)));
    if (meter == nullptr || lastGame == nullptr || b->common() == nullptr)
        return;
    recordTitleAttendantPay(*meter, *lastGame, *b->common(), cause, amountHundredths, getCurrentTime());
}

} // namespace app
