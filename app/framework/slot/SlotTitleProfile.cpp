// The three slot titles' rows of the shared slot flow, and the bet and count-up rules they feed.
#include "framework/slot/SlotTitleProfile.h"

#include <algorithm>

#include "framework/slot/SlotTitle.h"

namespace app {

std::uint32_t slotTotalBet(std::uint32_t betMode, std::uint32_t lines, std::uint32_t bet)
{
    static constexpr std::uint32_t kLineFactors[6] = {0, 1, 3, 9, 15, 25};
    switch (betMode) {
    case 0:
        return bet * lines;
    case 2:
        return lines >= 1 && lines <= 5 ? bet * kLineFactors[lines] : bet;
    default:
        return bet;
    }
}

std::uint32_t countStep(const SlotCountPace& pace, std::uint32_t target, std::uint32_t tryLimit)
{
    if (pace.smallStep != 0 && target <= tryLimit)
        return pace.smallStep;
    return std::max<std::uint32_t>(target / std::max<std::uint32_t>(pace.divisor, 1), 1);
}

bool isCountFrame(const SlotCountPace& pace, std::uint32_t target, std::uint32_t tryLimit, std::uint32_t frame)
{
    const std::uint32_t interval = pace.smallStep != 0 && target <= tryLimit ? pace.smallInterval : pace.interval;
    return interval <= 1 || frame % interval == interval - 1;
}

void SlotTitle::prepareBetValues()
{
    const SlotTitleProfile& p = profile();
    SlotCabinet& cab = cabinet();
    cab.setBetValues(p.betMode, p.fieldA, p.fieldB);
    cab.setMinBet(cab.minBet());
    if (p.loadingLines == 0 && p.loadingBetMultiple == 0)
        return;
    std::uint32_t bet = cab.betPerLine();
    if (p.loadingBetMultiple != 0 && bet % p.loadingBetMultiple != 0)
        bet = p.loadingBetMultiple;
    cab.setLinesAndBet(p.loadingLines != 0 ? p.loadingLines : cab.lines(), bet);
}

// ORDER SLOTROWS: the message and cue ids are the titles' own tables (their showBottomMessage
// and cue lists); a renumbered table changes its row here.

const SlotTitleProfile kZephyrProfile = {
    .family = {.betText = 20, .msgPlayTo = 1, .msgAttendant = 2, .msgThankYou = 16},
    .betMode = 0, .fieldA = 5, .fieldB = 20, .loadingLines = 0, .loadingBetMultiple = 0,
    .betStepIsMinBet = false,
    .maxBetCue = 16, .betCue = 14, .betCueAddsBet = false, .lineCue = kNoCue, .maxTotalCue = 17,
    .spinSteps = 7, .spinMusicFirst = 0, .spinMusicCount = 6, .winCountCue = 32, .winCountEndCue = 33,
    .spinWinDelay = 5,
    .spinCount = {.divisor = 15, .interval = 1},
    .demoCountDelay = 5, .demoCount = {.divisor = 15, .interval = 2},
    .msgGameOverPlayTo = 3, .msgGoodLuck = 7, .msgCongratulations = 8, .msgDemonstration = 18, .msgSelectReel = 9,
    .msgChoice = 10, .msgWinner = 12, .msgPush = 13, .msgBonusWin = 14, .msgGameOver = 15,
    .dupCollectCue = 18, .dupStageCue = 36, .dupPickMusicFirst = 8, .dupPickMusicCount = 6, .dupPickCue = 37,
    .dupWinCue = 39, .dupPushCue = 41, .dupLoseCue = 40, .dupCountCue = 32, .dupCountEndCue = 33,
    .dupRetryCue = kNoCue, .pickLampMode = 2,
    .dupLayout = {.dealer = 0, .picks = {1, 2, 3}, .fillers = {4}, .fillerCount = 1},
    // The dealer's and the players' reels sound their stop; the filler (reel 4) lands quietly.
    .dupStopSounds = {26, 26, 26, 26, -1},
};

// Nine single-cell reels, 3 x 3: the dealer in the centre, the picks on the bottom row.
const SlotTitleProfile kMosaicDePicoProfile = {
    .family = {.betText = 8, .msgPlayTo = 1, .msgAttendant = 2, .msgThankYou = 16},
    .betMode = 1, .fieldA = 80, .fieldB = 8, .loadingLines = 8, .loadingBetMultiple = 8,
    .betStepIsMinBet = true,
    .maxBetCue = 4, .betCue = 3, .betCueAddsBet = false, .lineCue = kNoCue, .maxTotalCue = kNoCue,
    .spinSteps = 7, .spinMusicFirst = 0, .spinMusicCount = 1, .winCountCue = 6, .winCountEndCue = 7,
    .spinWinDelay = 20,
    .spinCount = {.divisor = 50, .interval = 3},
    .demoCountDelay = 20, .demoCount = {.divisor = 50, .interval = 3},
    .msgGameOverPlayTo = 3, .msgGoodLuck = 7, .msgCongratulations = 8, .msgDemonstration = 18, .msgSelectReel = 9,
    .msgChoice = 10, .msgWinner = 12, .msgPush = 13, .msgBonusWin = 14, .msgGameOver = 15,
    .dupCollectCue = 9, .dupStageCue = 40, .dupPickMusicFirst = 2, .dupPickMusicCount = 1, .dupPickCue = 41,
    .dupWinCue = 43, .dupPushCue = 45, .dupLoseCue = 44, .dupCountCue = 6, .dupCountEndCue = 7,
    .dupRetryCue = kNoCue, .pickLampMode = 1,
    .dupLayout = {.dealer = 4, .picks = {6, 7, 8}, .fillers = {0, 1, 2, 3, 5}, .fillerCount = 5},
    .spinWinShowFrame = 10, .demoGames = 3, .demoRestFrames = 90,
};

// The bet is per level of five: lines 1 to 5 weigh 1, 3, 9, 15 and 25. The count-up's cue
// runs with "rollup_tune" and has no end cue of its own; the double-up has no pick music of its
// own: "bs_select_bgm", started as the double-up reels appear, goes on under the pick. The
// counter and the ways panel fill the top of the screen: the message line prints in the dark
// band between the backdrop (down to y 790) and the bottom frame's lower part (from y 824).
const SlotTitleProfile kNocturneProfile = {
    .family = {.betText = 25, .msgPlayTo = 1, .msgAttendant = 2, .msgThankYou = 17,
               .messagePlace = {.x = 160.0f, .y = 816.0f}},
    .betMode = 2, .fieldA = 5, .fieldB = 5, .loadingLines = 5, .loadingBetMultiple = 0,
    .betStepIsMinBet = false,
    .maxBetCue = 115, .betCue = 25, .betCueAddsBet = true, .lineCue = 45, .maxTotalCue = kNoCue,
    .spinSteps = 8, .spinMusicFirst = 17, .spinMusicCount = 1, .winCountCue = 16, .winCountEndCue = kNoCue,
    .spinWinDelay = 5,
    .spinCount = {.divisor = 15, .interval = 1, .smallStep = 4, .smallInterval = 3},
    .demoCountDelay = 20, .demoCount = {.divisor = 15, .interval = 1},
    .msgGameOverPlayTo = 3, .msgGoodLuck = 8, .msgCongratulations = 9, .msgDemonstration = 19, .msgSelectReel = 10,
    .msgChoice = 11, .msgWinner = 13, .msgPush = 14, .msgBonusWin = 15, .msgGameOver = 16,
    .dupCollectCue = 112, .dupStageCue = 13, .dupPickMusicFirst = kNoCue, .dupPickMusicCount = 0, .dupPickCue = 15,
    .dupWinCue = 120, .dupPushCue = 14, .dupLoseCue = 121, .dupCountCue = 16, .dupCountEndCue = 112,
    .dupRetryCue = 17, .pickLampMode = 1,
    .dupLayout = {.dealer = 0, .picks = {1, 2, 3}, .fillers = {4}, .fillerCount = 1},
    .featureLeadFrames = 20,
    .dupStopSounds = {122, 122, 122, 122, -1},
    .winTuneCue = 111, .dupEnterCue = 112, .dupSelectMusic = 55,
};

} // namespace app
