// The debug desk over the program's singletons, and the three slot titles' meter columns for its status.
#include "cabinet/DebugDeskLive.h"

#include <iterator>

#include "cabinet/BackupCommon.h"
#include "cabinet/BackupUserAppli.h"
#include "cabinet/DeviceRegistry.h"
#include "cabinet/IOBoardManager.h"
#include "cabinet/InputDevices.h"
#include "cabinet/PanelManager.h"
#include "cabinet/SystemContext.h"
#include "cabinet/TitleBackupBlocks.h"
#include "cabinet/TouchPanelManager.h"
#include "framework/ErrorManager.h"
#include "framework/GameModeManager.h"
#include "framework/Screen.h"
#include "framework/screen/ScreenServices.h"

namespace app {

namespace {

// A title's GAME METER and DUP METER columns: meter offsets by the overlay's labels.
struct MeterColumns {
    std::uint32_t game[6]; // bet, win, bet h, win h, (unused: the ratio), played
    std::uint32_t featureTimes, featureWin; // MosaicDePico's pair
    std::uint32_t bonusHits, bonusTimes, bonusWin, bonusWinMedals, bonusCount;
    std::uint32_t dup[9];
};

constexpr MeterColumns kColumns[] = {
    // Zephyr
    {{zpr_meter::MainBet, zpr_meter::MainLineWin, zpr_meter::MainBetMedals, zpr_meter::MainLineWinMedals, 0,
      zpr_meter::MainPlayed},
     0, 0, zpr_meter::FeatureTimes, zpr_meter::BonusTimes, zpr_meter::BonusWin, zpr_meter::BonusWinMedals, 5,
     {zpr_meter::DupBet, zpr_meter::DupWin, zpr_meter::DupBetMedals, zpr_meter::DupWinMedals, zpr_meter::DupPlayed,
      zpr_meter::DupTries, zpr_meter::DupWins, zpr_meter::DupLoses, zpr_meter::DupBonusHits}},
    // Nocturne
    {{nct_meter::MainBet, nct_meter::MainWin, nct_meter::MainBetMedals, nct_meter::MainWinMedals, 0,
      nct_meter::MainGames},
     0, 0, nct_meter::Bonuses, nct_meter::BonusPaid, nct_meter::BonusAward, nct_meter::BonusAwardMedals, 3,
     {nct_meter::DupBet, nct_meter::DupWin, nct_meter::DupBetMedals, nct_meter::DupWinMedals, nct_meter::DupGames,
      nct_meter::DupTurns, nct_meter::DupWins, nct_meter::DupLoses, nct_meter::DupLineBonuses}},
    // MosaicDePico
    {{msc_meter::TotalBet, msc_meter::MainWin, msc_meter::TotalBetMedals, msc_meter::MainWinMedals, 0,
      msc_meter::Games},
     msc_meter::FeatureGames, msc_meter::FeatureWin, 0, 0, 0, 0, 0,
     {msc_meter::DupBet, msc_meter::DupWin, msc_meter::DupBetMedals, msc_meter::DupWinMedals, msc_meter::DupGames,
      msc_meter::DupRounds, msc_meter::DupWins, msc_meter::DupLoses, msc_meter::DupBonusHits}},
};
static_assert(std::size(kColumns) == TitleMSC + 1);

BackupCommon* liveCommon()
{
    SystemContext* context = SystemContext::instance();
    BackupUserAppli* backup = context != nullptr ? context->backup() : nullptr;
    return backup != nullptr && currentScreen() == 0 ? backup->common() : nullptr;
}

double averageMs(const WriteBackStats& s)
{
    return s.count != 0 ? double(s.totalMicroseconds) / double(s.count) / 1000.0 : 0.0;
}

void readMeters(std::uint32_t title, SlotDebugStatus& out)
{
    SystemContext* context = SystemContext::instance();
    BackupUserAppli* backup = context != nullptr ? context->backup() : nullptr;
    if (backup == nullptr || title > TitleMSC)
        return;
    const auto* m = static_cast<const BackupTitleMeter*>(backup->getBlock(titleBlockIndex(title, TitleBlockMeter)));
    if (m == nullptr)
        return;
    out.medalIn = m->get64(meter_offset::MedalIn);
    out.medalOut = m->get64(meter_offset::MedalOut);
    out.bet = m->get64(meter_offset::BetCredits);
    out.win = m->get64(meter_offset::WinCredits);
    out.betH = m->get64(meter_offset::TotalBet);
    out.winH = m->get64(meter_offset::TotalWin);
    out.played = m->get64(meter_offset::PlayedGames);
    out.won = m->get64(meter_offset::WonGames);
    out.attendantTimes = m->get64(meter_offset::AttendantOutTimes);
    out.attendantOut = m->get64(meter_offset::AttendantOutMedals);
    const MeterColumns& c = kColumns[title];
    for (int i = 0; i < 6; ++i)
        if (i != 4)
            out.game[i] = m->get64(c.game[i]);
    if (c.bonusCount == 0) {
        out.game[6] = m->get64(c.featureTimes);
        out.game[7] = m->get64(c.featureWin);
    } else {
        out.game[6] = m->get64(c.bonusHits);
        for (std::uint32_t b = 0; b < c.bonusCount; ++b) {
            out.game[7 + 3 * b] = m->get64(c.bonusTimes + 8 * b);
            out.game[8 + 3 * b] = m->get64(c.bonusWin + 8 * b);
            out.game[9 + 3 * b] = m->get64(c.bonusWinMedals + 8 * b);
        }
    }
    for (int i = 0; i < 9; ++i)
        out.dup[i] = m->get64(c.dup[i]);
}

} // namespace

bool DebugDeskLive::keyTriggered(int key) const
{
    DeviceRegistry* devices = DeviceRegistry::instance();
    const IOKeyboard* keyboard = devices != nullptr ? devices->getKeyboard() : nullptr;
    return keyboard != nullptr && keyboard->isTriggered(key);
}

bool DebugDeskLive::keyOn(int key) const
{
    DeviceRegistry* devices = DeviceRegistry::instance();
    const IOKeyboard* keyboard = devices != nullptr ? devices->getKeyboard() : nullptr;
    return keyboard != nullptr && keyboard->isOn(key);
}

void DebugDeskLive::inject(std::int32_t input)
{
    DeviceRegistry* devices = DeviceRegistry::instance();
    if (PanelManager* panel = devices != nullptr ? devices->getPanel() : nullptr)
        panel->injectTrigger(input);
}

const char* DebugDeskLive::modeName() const
{
    GameModeManager* modes = modeManager();
    return modes != nullptr ? modes->currentModeName() : "dummy";
}

bool DebugDeskLive::systemMenuOpen() const
{
    GameModeManager* modes = modeManager();
    return modes != nullptr && (modes->isSystemMenuRequested() || modes->systemMenuOverlay() != nullptr);
}

std::uint32_t DebugDeskLive::credits() const
{
    BackupCommon* c = liveCommon();
    return c != nullptr ? c->getCredits() : 0;
}

std::uint32_t DebugDeskLive::totalBet() const
{
    BackupCommon* c = liveCommon();
    return c != nullptr ? c->getTotalBet() : 0;
}

void DebugDeskLive::addMedals(std::uint32_t medals)
{
    if (BackupCommon* c = liveCommon())
        c->addMedals(medals);
}

std::uint64_t DebugDeskLive::meter(std::uint32_t offset) const
{
    SystemContext* context = SystemContext::instance();
    BackupUserAppli* backup = context != nullptr ? context->backup() : nullptr;
    // The main screen's, as the money is: an upper screen books nothing.
    if (backup == nullptr || currentScreen() != 0 || title_ > TitleMSC)
        return 0;
    const auto* m = static_cast<const BackupTitleMeter*>(backup->getBlock(titleBlockIndex(title_, TitleBlockMeter)));
    return m != nullptr ? m->get64(offset) : 0;
}

void DebugDeskLive::status(SlotDebugStatus& out) const
{
    if (BackupCommon* c = liveCommon())
        out.inPlayMode = c->getResumeModeId();
    if (const SystemContext* context = SystemContext::instance()) {
        out.readMs = averageMs(context->restoreStats());
        out.readMaxMs = context->restoreStats().longestMicroseconds / 1000.0;
        out.writeMs = averageMs(context->writeBackStats());
        out.writeMaxMs = context->writeBackStats().longestMicroseconds / 1000.0;
    }
    DeviceRegistry* devices = DeviceRegistry::instance();
    if (const PanelManager* panel = devices != nullptr ? devices->getPanel() : nullptr) {
        for (std::size_t i = 0; i < panel->getMouseBindingCount() && out.buttonCount < 64; ++i) {
            std::int32_t* r = out.buttons[out.buttonCount];
            if (panel->getMouseBindingRect(i, r[0], r[1], r[2], r[3]))
                ++out.buttonCount;
        }
        // The soft-button faces shown now are buttons too.
        for (std::size_t i = 0; i < panel->getFaceAreaCount() && out.buttonCount < 64; ++i) {
            std::int32_t* r = out.buttons[out.buttonCount];
            if (panel->getFaceAreaRect(i, r[0], r[1], r[2], r[3]))
                ++out.buttonCount;
        }
    }
    if (const TouchPanelManager* touch = devices != nullptr ? devices->getTouchPanel() : nullptr) {
        out.touching = touch->isTouching();
        out.rawX = touch->getRawTouch().x;
        out.rawY = touch->getRawTouch().y;
        out.touchX = touch->getTouchX();
        out.touchY = touch->getTouchY();
    }
    if (const IOBoardManager* io = devices != nullptr ? devices->getIOBoard() : nullptr) {
        std::uint8_t info[40] = {};
        out.boardInfo = io->getBoardInfo(info);
        if (out.boardInfo) {
            // b2 as a 32-bit word, then b1, b3 and b4.
            out.boardNumber = std::uint32_t(info[0]) | std::uint32_t(info[1]) << 8 | std::uint32_t(info[2]) << 16 |
                              std::uint32_t(info[3]) << 24;
            out.dipId = info[4];
            out.boardSuffix = info[5];
            out.firmware = info[6];
        }
        for (unsigned i = 0; i < 6; ++i)
            out.inputs[i] = io->isSwitchOn(5 + i);
        for (unsigned i = 0; i < 4; ++i)
            out.outputs[i] = io->getLampOutput(i);
        out.ioMode = std::int32_t(io->currentStep());
        out.paidForLimit = io->getPaidCount();
        out.payoutRemaining = io->getPayoutRemaining();
    }
    if (ScreenServices* services = screenServices())
        if (const ErrorManager* errors = services->errors()) {
            out.errorCount = 38;
            for (std::uint32_t i = 0; i < 38; ++i) {
                SlotDebugStatus::Error& e = out.errors[i];
                e.code = std::uint32_t(ErrorManager::codeOf(i));
                e.count = errors->countOf(i);
                e.active = errors->isActive(i);
                const std::string* text = errors->text(0, i);
                e.text = text != nullptr && !text->empty() ? text->c_str() : ErrorManager::defaultTextOf(i);
            }
        }
    readMeters(title_, out);
}

} // namespace app
