// Regent's ranking: the board of the ten best REGAL streaks with their counts, then the logo.
#include "regent/RegentModes.h"

#include "cabinet/TitleBackupBlocks.h"
#include "regent/ObjectRGN_Ranking.h"

namespace app {

namespace {
// 60ths of the board's course: the first base leaves, the second comes, both leave, the end.
constexpr std::uint32_t kFirstBaseOut = 240, kSecondBaseIn = 275, kBoardOut = 635, kEnd = 670;
} // namespace

void ModeRGN_Ranking::onStart()
{
    rgn().refreshObjects();
    lockSoftButtons();
    cab().setBottomButtonDisplayShown(false);
    title().showMessage(rgn_message::PlayTo, rgn().minBet(), RegentTitle::kMaxBet);
    cab().clearBottomExtraDisplays();
}

bool ModeRGN_Ranking::unload()
{
    if (ObjectRGN_Ranking* board = rgn().objects().ranking())
        board->setShown(false);
    return RegentFlowMode::unload();
}

void ModeRGN_Ranking::update()
{
    if (step_.requested() >= 0 || lastRequest() != SlotMode::Count || requestedRegent()) {
        finishFrame();
        return;
    }
    updateLockouts();
    lampsOff();
    if (cab().hasPlayableCredit() || cab().exchangeCoins() > 0) {
        request(SlotMode::BetStartRecept);
        finishFrame();
        return;
    }
    ObjectRGN_Ranking* board = rgn().objects().ranking();
    if (board != nullptr) {
        if (frames() == 0) {
            board->setShown(true);
            if (auto b = rgn().blocks())
                for (std::uint32_t i = 0; i < rgn_common::kRanks; ++i) {
                    const std::uint32_t level = b->records.title.rankLevel(i);
                    // A stored level the board has no picture for shows as the lowest one.
                    board->setRow(i, level < 2 || level > rgn_common::kMaxLevel ? 2 : level,
                                  b->records.title.rankCount(i));
                }
            board->showBoard();
            board->showBase(0);
        } else if (atTick(kFirstBaseOut)) {
            board->hideBase(0);
        } else if (atTick(kSecondBaseIn)) {
            board->showBase(1);
        } else if (atTick(kBoardOut)) {
            board->hideBoard();
            board->hideBase(1);
        }
    }
    if (ticks() >= kEnd)
        request(SlotMode::Logo);
    finishFrame();
}

} // namespace app
