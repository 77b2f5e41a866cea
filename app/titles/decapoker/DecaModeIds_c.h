// The title's sound and message ids and the inputs its modes read, shared by its mode files.
#pragma once

#include <cstdint>

namespace app::deca_ids {

// Title sound ids (the cue-name table of the title).
enum Sound : std::uint32_t {
    kCancel = 3, kDoublePush = 5, kCountUp = 10, kCountUpEnd = 11, kCardOpen = 12, kCardDecide = 13, kCardDeal = 14, kButton = 18,
    kBgmNormal = 17, kFix = 20, kDoubleStage = 22, kDoubleLose = 23, kDoubleWin = 24, kBgmDoubleUp = 25, kCardActionShort = 26, kCardActionLong = 27,
    kDealtWait = 28, kDealtWinLow = 29, kDealtWinHigh = 30, kHold = 31, kWinFirst = 32, kWinHighFirst = 42, kFanfareTier3 = 53,
    kFanfareTier4 = 54, kCardExchange = 55, kMelodyFirst = 56
};
// Messages of the title's table.
enum Message : std::uint32_t {
    kEmpty = 0, kPlayToInsert = 1, kPlayTo = 3, kHoldAndDraw = 5, kGoodLuck = 6, kCongratulations = 7,
    kSelectCard = 8, kDupOffer = 9, kWinner = 10, kPush = 11, kGameOver = 12, kDemonstration = 15
};

} // namespace app::deca_ids
