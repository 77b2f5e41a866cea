// The family's title over the program's backup: the mode names of its row and the shared hand-pay booking.
#include "cabinet/FamilyTitleLive.h"

#include <iterator>

#include "cabinet/BackupCommon.h"
#include "cabinet/BackupUserAppli.h"
#include "cabinet/SystemClock.h"
#include "cabinet/SystemContext.h"
#include "cabinet/TitleBackupBlocks.h"
#include "framework/ModeCabinet.h"
#include "framework/Screen.h"

namespace app {

// Answers the shared family modes on behalf of one title, from that title's row. The constructor
// builds the mode names once from the row's prefix and a table in SlotMode order, and modeName
// later looks them up by index. The booking of a hand-pay looks up the title's blocks in the
// running program's backup at each call, while its completion is passed to the current mode
// cabinet. Both do nothing when the object they need is absent.
const char* const kFamilySceneNames[] = {"SceneWarning", "SceneButtomFrame", "SceneErrorMessage", nullptr};

namespace {
constexpr const char* kPlayScenes[] = {"SceneButtomFrame", nullptr};
// The entries of the family's modes in SlotMode order (nullptr: not a family mode).
constexpr const char* kFamilyEntries[] = {"Loading", "Warning", nullptr, "AdvertiseWait", nullptr, nullptr,
                                          nullptr,   nullptr,   nullptr, nullptr,         "Payout", "AttendantPay",
                                          nullptr,   nullptr,   nullptr};
// The table is read by position, so a change in the number of modes stops the build here. A
// reordering of SlotMode passes this check, so keep both in step by hand.
static_assert(std::size(kFamilyEntries) == std::size_t(SlotMode::Count));
} // namespace

// The row is kept by reference and must outlive this object.
FamilyTitleLive::FamilyTitleLive(const FamilyTitleRow& row) : row_(row), cabinet_(row.title)
{
    // With prefix "RGN", entry 10 becomes "ModeRGN_Payout". A null entry leaves its string empty,
    // which modeName takes as the sign to fall back.
    for (std::size_t m = 0; m < std::size(kFamilyEntries); ++m)
        if (kFamilyEntries[m] != nullptr)
            names_[m] = std::string("Mode") + row.prefix + "_" + kFamilyEntries[m];
}

const char* const* FamilyTitleLive::playScenes() const { return kPlayScenes; }

// The pointer returned refers to names_, so it is valid only as long as this object.
const char* FamilyTitleLive::modeName(SlotMode mode) const
{
    const std::size_t m = std::size_t(mode);
    // A mode the title lacks falls back to its wait, which every title has.
    return m < std::size(names_) && !names_[m].empty() ? names_[m].c_str()
                                                       : names_[std::size_t(SlotMode::AdvertiseWait)].c_str();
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
    // The title is checked before it is used to compute a block index.
    if (b == nullptr || currentScreen() != 0 || title >= TitleCount)
        return;
    // A block that is missing or of another class gives null. Everything is looked up before the
    // booking starts, so a missing block means no booking rather than half of one.
    auto* meter = dynamic_cast<BackupTitleMeter*>(b->getBlock(titleBlockIndex(title, TitleBlockMeter)));
    auto* lastGame = dynamic_cast<BackupTitleLastGame*>(b->getBlock(titleBlockIndex(title, TitleBlockLastGame)));
    if (meter == nullptr || lastGame == nullptr || b->common() == nullptr)
        return;
    recordTitleAttendantPay(*meter, *lastGame, *b->common(), cause, amountHundredths, getCurrentTime());
}

} // namespace app
