// Zephyr's bonus feature: the mini-slot of each reel showing its bonus symbol, its award and the pools.
#include <algorithm>

#include "cabinet/BackupCommon.h"
#include "cabinet/LittleEndian.h"
#include "cabinet/TitleBackupBlocks.h"
#include "framework/SlotLogic.h"
#include "framework/slot/SlotDisplayWait.h"
#include "zephyr/GameLogicZPR.h"
#include "zephyr/ZephyrModes.h"
#include "zephyr/ZephyrOperations.h"

namespace app {

namespace {

// Frames of the feature's presentations at 30 a second: the odds panels opening and closing,
// the mini reels' highlight, and the three mini reels stopping 45 frames apart.
constexpr std::uint32_t kPanelOpen = 30, kHighlight = 15, kMiniReels = 3 * 45 + 10, kPanelClose = 30,
                        kDemoEnd = 150;

} // namespace

ModeZPR_BonusFeature::ModeZPR_BonusFeature() : ModeZPR_BonusFeature(false) {}

ModeZPR_BonusFeature::ModeZPR_BonusFeature(bool demo)
    : SlotFlowMode(std::make_unique<ZephyrSlotTitle>(), 1, 11), demo_(demo)
{
}

bool ModeZPR_BonusFeature::load()
{
    lampsOff();
    cab().setLamp(slot_input::LampStart, 1);
    cab().setBetButtonTexts(20);
    GameLogicZPR* core = ZephyrSlotTitle::core();
    auto b = ZephyrSlotTitle::blocks();
    if (!core || !b)
        return true;
    maxTotalBet_ = 5 * 20;
    if (demo_) {
        totalBet_ = maxTotalBet_;
        startWin_ = core->mainLineWin(5, 20);
        for (std::uint32_t i = 0; i < 5; ++i)
            pool_[i] = BackupZPR_Common::getPoolSeed(i);
    } else {
        totalBet_ = b->common.getTotalBet();
        startWin_ = b->common.getValue13();
        rateIndex_ = b->common.getRateIndex();
        // Read, not yet written: a feature cut off before its end pays the same pools again.
        for (std::uint32_t i = 0; i < 5; ++i)
            pool_[i] = b->title.getPool(i, rateIndex_);
    }
    shown_ = target_ = startWin_;
    return true;
}

void ModeZPR_BonusFeature::buildBonusList()
{
    count_ = 0;
    GameLogicZPR* core = ZephyrSlotTitle::core();
    if (!core)
        return;
    for (std::int32_t reel = 0; reel < 5 && count_ < 5; ++reel)
        if (core->bonusSymbolsOnReel(reel) > 0)
            list_[count_++] = reel;
}

void ModeZPR_BonusFeature::onStart()
{
    title().showMessage(demo_ ? 18 : 0);
    index_ = 0;
    buildBonusList();
}

void ModeZPR_BonusFeature::update()
{
    if (demo_) {
        const bool leave = hit(slot_input::TouchAnywhere) || on(slot_input::ResetKey);
        const bool credit = cab().hasPlayableCredit() || cab().exchangeCoins() > 0;
        if (leave || credit) {
            title().restoreLastGame();
            request(leave ? SlotMode::AdvertiseWait : SlotMode::BetStartRecept);
            step_.advance();
            return;
        }
    }
    updateLockouts();
    lampsOff();
    GameLogicZPR* core = ZephyrSlotTitle::core();
    const std::int32_t m = index_ < count_ ? list_[index_] : -1;
    switch (step()) {
    case 1:
        title().playSound(6);
        setStep(count_ == 0 ? 8 : 2);
        break;
    case 2:
        if (frames() == 0)
            title().playSound(20);
        if (isDisplayWaitOver(DisplayState::Absent, frames(), kPanelOpen)) {
            title().stopSound(20);
            title().playSound(21);
            setStep(3);
        }
        break;
    case 3:
        if (isDisplayWaitOver(DisplayState::Absent, frames(), kHighlight))
            setStep(4);
        break;
    case 4:
        // START stops the mini reels at once on the result drawn at the game's start.
        cab().setLamp(slot_input::LampStart, 1);
        if (hit(slot_input::Start) || isDisplayWaitOver(DisplayState::Absent, frames(), kMiniReels))
            setStep(5);
        break;
    case 5:
        if (frames() >= 10 && core && m >= 0) {
            countBase_ = shown_ = target_;
            std::uint32_t divisor = 30;
            const std::uint32_t before = pool_[m];
            const std::uint32_t award = core->miniAward(m, totalBet_, maxTotalBet_, pool_[m]);
            jackpot_[m] = pool_[m] != before;
            if (jackpot_[m] && !demo_) {
                divisor = 150;
                title().playSound(24);
            }
            award_[m] = award;
            target_ += award;
            countUp_ = 0;
            countStep_ = std::max<std::uint32_t>(award / divisor, 1);
            if (award != 0) {
                title().playSound(32);
                setStep(6);
            } else {
                setStep(7);
            }
        }
        break;
    case 6:
        countUp_ = std::min(award_[m], countUp_ + countStep_);
        shown_ = countBase_ + countUp_;
        if (countUp_ >= award_[m]) {
            title().stopSound(32);
            title().playSound(33);
            setStep(7);
        }
        break;
    case 7:
        if (frames() >= 30) {
            title().stopSound(24);
            setStep(8);
        }
        break;
    case 8:
        if (isDisplayWaitOver(DisplayState::Absent, frames(), kPanelClose)) {
            ++index_;
            if (index_ < count_) {
                setStep(2);
            } else {
                title().stopSound(6);
                title().playSound(7);
                setStep(demo_ || shown_ > cab().doubleUpTryLimit() ? 9 : 10);
            }
        }
        break;
    case 9:
        if ((!demo_ && (hit(slot_input::Start) || hit(slot_input::Select1) || hit(slot_input::Select2))) ||
            isDisplayWaitOver(DisplayState::Absent, frames(), demo_ ? kDemoEnd : slot_timing::BigWinShow))
            setStep(10);
        break;
    case 10:
        if (frames() != 0 || step_.requested() >= 0)
            break;
        if (demo_) {
            title().restoreLastGame();
            request(SlotMode::Logo);
        } else if (auto b = ZephyrSlotTitle::blocks()) {
            // Pools, awards, the game's win and the next mode's row: one frame, one write-back.
            for (std::uint32_t i = 0; i < 5; ++i) {
                b->title.setPool(i, rateIndex_, pool_[i]);
                le::put32(b->title.data() + zpr_common::BonusAwards + 4 * i, award_[i]);
            }
            b->common.setValue13(shown_);
            request(title().chooseAfterWinMode());
        }
        setStep(0);
        break;
    default:
        break;
    }
    finishFrame();
}

} // namespace app
