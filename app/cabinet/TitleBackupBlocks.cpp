// Defaults of the titles' backup blocks.
#include "cabinet/TitleBackupBlocks.h"

#include "cabinet/LittleEndian.h"

#include <cstring>
#include <iterator>

namespace app {

namespace {

constexpr float kSlotPayouts[] = {80, 85, 88, 90, 92, 96, 100, 105, 110};
constexpr float kDecaPayouts[] = {88, 90, 92, 94, 96, 98, 99, 100, 102, 105, 110, 115};

constexpr std::uint8_t kZprDefaults[6] = {3, 0, 0, 1, 3, 0};
constexpr std::uint8_t kNctDefaults[6] = {3, 0, 0, 1, 3, 0};
constexpr std::uint8_t kMscDefaults[6] = {3, 0, 0, 1, 3, 0};
constexpr std::uint8_t kRgnDefaults[6] = {3, 0, 0, 0, 0, 0};
constexpr std::uint8_t kDcpDefaults[6] = {5, 0, 0, 1, 3, 0};

// Zephyr's five progressive pool seeds in credits; stored in thousandths of a credit.
constexpr std::uint32_t kZprPoolSeeds[5] = {1000, 5000, 10000, 50000, 100000};
constexpr std::uint32_t kZprRateRows = 8;

} // namespace

BackupTitleSetting::BackupTitleSetting(const std::uint8_t (&defaults)[kSize], const float* payoutPercents,
                                       std::uint32_t payoutCount)
    : BackupMemory(kSize), payoutPercents_(payoutPercents), payoutCount_(payoutCount)
{
    std::memcpy(defaults_, defaults, kSize);
}

void BackupTitleSetting::setDefault()
{
    clear();
    std::memcpy(work_, defaults_, kSize);
}

float BackupTitleSetting::getPayoutRatioPercent() const
{
    return work_[0] < payoutCount_ ? payoutPercents_[work_[0]] : 0.0f;
}

BackupZPR_Setting::BackupZPR_Setting() : BackupTitleSetting(kZprDefaults, kSlotPayouts, std::size(kSlotPayouts)) {}
BackupNCT_Setting::BackupNCT_Setting() : BackupTitleSetting(kNctDefaults, kSlotPayouts, std::size(kSlotPayouts)) {}
BackupMSC_Setting::BackupMSC_Setting() : BackupTitleSetting(kMscDefaults, kSlotPayouts, std::size(kSlotPayouts)) {}
BackupRGN_Setting::BackupRGN_Setting() : BackupTitleSetting(kRgnDefaults, kSlotPayouts, std::size(kSlotPayouts)) {}
BackupDCP_Setting::BackupDCP_Setting() : BackupTitleSetting(kDcpDefaults, kDecaPayouts, std::size(kDecaPayouts)) {}

void BackupZPR_Common::setDefault()
{
    clear();
    for (std::uint32_t row = 0; row < kZprRateRows; ++row)
        for (std::uint32_t pool = 0; pool < 5; ++pool)
            le::put32(work_ + 20 * row + 4 * pool, kZprPoolSeeds[pool] * 1000);
}

void BackupRGN_Common::setDefault()
{
    clear();
    work_[0] = 1;
    for (std::uint32_t i = 0; i < 10; ++i)
        work_[21 + i] = std::uint8_t(15 - i);
}

} // namespace app
