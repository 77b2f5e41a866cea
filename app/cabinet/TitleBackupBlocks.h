// The five titles' backup blocks: sizes, defaults and the setting bytes every title shares.
#pragma once

#include "cabinet/BackupMemory.h"

namespace app {

// Title ids as the selected-title byte of block 1 stores them; the block family of title t
// starts at block 4 + 5t.
enum TitleId : std::uint32_t { TitleZPR = 0, TitleNCT = 1, TitleMSC = 2, TitleRGN = 3, TitleDCP = 4, TitleCount = 5 };

// Meter and last-game blocks, and Common blocks without title defaults: all zero by default.
class BackupTitleZeroed : public BackupMemory {
public:
    explicit BackupTitleZeroed(std::uint32_t size) : BackupMemory(size) {}
    void setDefault() override { clear(); }
};

// The six TitleSettingRecord bytes: payout ratio, max bet, min bet, double-up on,
// double-up try limit and credit rate choices.
class BackupTitleSetting : public BackupMemory {
public:
    static constexpr std::uint32_t kSize = 6;
    BackupTitleSetting(const std::uint8_t (&defaults)[kSize], const float* payoutPercents, std::uint32_t payoutCount);
    void setDefault() override;

    std::uint32_t getPayoutRatioIndex() const { return work_[0]; }
    bool isDoubleUpOn() const { return work_[3] != 0; }
    std::uint32_t getCreditRateIndex() const { return work_[5]; }
    // The percentage of the payout choice; 0 for a choice outside the title's list.
    float getPayoutRatioPercent() const;

private:
    std::uint8_t defaults_[kSize];
    const float* payoutPercents_;
    std::uint32_t payoutCount_;
};

class BackupZPR_Common : public BackupMemory {
public:
    static constexpr std::uint32_t kSize = 226;
    BackupZPR_Common() : BackupMemory(kSize) {}
    void setDefault() override; // every progressive pool at its seed
};
class BackupZPR_Meter : public BackupTitleZeroed { public: BackupZPR_Meter() : BackupTitleZeroed(1060) {} };
class BackupZPR_LastGame : public BackupTitleZeroed { public: BackupZPR_LastGame() : BackupTitleZeroed(3188) {} };
class BackupZPR_Setting : public BackupTitleSetting { public: BackupZPR_Setting(); };
class BackupZPR_Reserved : public BackupSysReserved {};

class BackupNCT_Common : public BackupTitleZeroed { public: BackupNCT_Common() : BackupTitleZeroed(78) {} };
class BackupNCT_Meter : public BackupTitleZeroed { public: BackupNCT_Meter() : BackupTitleZeroed(1012) {} };
class BackupNCT_LastGame : public BackupTitleZeroed { public: BackupNCT_LastGame() : BackupTitleZeroed(2935) {} };
class BackupNCT_Setting : public BackupTitleSetting { public: BackupNCT_Setting(); };
class BackupNCT_Reserved : public BackupSysReserved {};

class BackupMSC_Common : public BackupTitleZeroed { public: BackupMSC_Common() : BackupTitleZeroed(103) {} };
class BackupMSC_Meter : public BackupTitleZeroed { public: BackupMSC_Meter() : BackupTitleZeroed(1140) {} };
class BackupMSC_LastGame : public BackupTitleZeroed { public: BackupMSC_LastGame() : BackupTitleZeroed(3540) {} };
class BackupMSC_Setting : public BackupTitleSetting { public: BackupMSC_Setting(); };
class BackupMSC_Reserved : public BackupSysReserved {};

class BackupRGN_Common : public BackupMemory {
public:
    static constexpr std::uint32_t kSize = 187;
    BackupRGN_Common() : BackupMemory(kSize) {}
    void setDefault() override; // play speed 1, ranking levels 15 down to 6
};
class BackupRGN_Meter : public BackupTitleZeroed { public: BackupRGN_Meter() : BackupTitleZeroed(1444) {} };
class BackupRGN_LastGame : public BackupTitleZeroed { public: BackupRGN_LastGame() : BackupTitleZeroed(3518) {} };
class BackupRGN_Setting : public BackupTitleSetting { public: BackupRGN_Setting(); };
class BackupRGN_Reserved : public BackupSysReserved {};

class BackupDCP_Common : public BackupTitleZeroed { public: BackupDCP_Common() : BackupTitleZeroed(1130) {} };
class BackupDCP_Meter : public BackupTitleZeroed { public: BackupDCP_Meter() : BackupTitleZeroed(964) {} };
class BackupDCP_LastGame : public BackupTitleZeroed { public: BackupDCP_LastGame() : BackupTitleZeroed(3298) {} };
class BackupDCP_Setting : public BackupTitleSetting { public: BackupDCP_Setting(); };
class BackupDCP_Reserved : public BackupSysReserved {};

} // namespace app
