// The slot titles' rows: every rule of the shared slot flow that differs between the three titles.
#pragma once

#include <cstdint>

#include "framework/slot/TitleFamily.h"

namespace app {

constexpr std::uint32_t kNoCue = 0xFFFFFFFFu; // a row's cue that the title does not play

// A count-up's pace: step = target / divisor (at least 1) every `interval` frames. A title
// with a small-win pace counts wins up to DOUBLE UP TRY LIMIT by smallStep instead.
struct SlotCountPace {
    std::uint32_t divisor = 15, interval = 1;
    std::uint32_t smallStep = 0, smallInterval = 1; // smallStep 0: no small-win pace
};

// Which cells of the double-up slot show what: the dealer's card, the cards of LEFT, MIDDLE
// and RIGHT, and the cells that stop with the dealer's.
struct SlotDupLayout {
    std::uint32_t dealer = 0;
    std::uint32_t picks[3] = {1, 2, 3};
    std::uint32_t fillers[5] = {4};
    std::uint32_t fillerCount = 1;
};

// One slot title's row. Credits throughout; "factor" is the total bet of one unit of bet at
// the row's line count under its bet mode (lines, 1, or 1, 3, 9, 15, 25 for 1 to 5 lines).
struct SlotTitleProfile {
    FamilyRow family;
    // Block 0's bet values that loading writes: bet mode, field A (the largest bet), field B
    // (the line count); the lines it also writes (0: none) and the multiple a stored bet is
    // corrected to (0: none).
    std::uint32_t betMode, fieldA, fieldB, loadingLines, loadingBetMultiple;
    // The bet keys step by MIN BET (else by 1); the smallest bet is that step.
    bool betStepIsMinBet;
    // Cues of an applied bet: the largest bet's, else betCue (plus the bet when betCueAddsBet);
    // lineCue + lines when a bet key changed the line value (kNoCue: none); the cue of a game
    // started at the largest total.
    std::uint32_t maxBetCue, betCue;
    bool betCueAddsBet;
    std::uint32_t lineCue, maxTotalCue;
    // The spin: its step count, the first of its music cues and how many there are (a title
    // with one plays it every spin), the count-up's cues and pace; the demo's delay before the
    // count-up and its pace.
    std::uint32_t spinSteps, spinMusicFirst, spinMusicCount, winCountCue, winCountEndCue;
    std::uint32_t spinWinDelay; // frames after the reels rest before the win is shown
    SlotCountPace spinCount;
    std::uint32_t demoCountDelay;
    SlotCountPace demoCount;
    // Bottom-frame message ids.
    std::uint32_t msgGameOverPlayTo, msgGoodLuck, msgCongratulations, msgDemonstration, msgSelectReel, msgChoice,
        msgWinner, msgPush, msgBonusWin, msgGameOver;
    // The double-up's cues: COLLECT, entering, the pick music (first cue and count; the tries
    // pick one), the pick, the reveal's win, push and lose, and the collected amount's count-up.
    std::uint32_t dupCollectCue, dupStageCue, dupPickMusicFirst, dupPickMusicCount, dupPickCue, dupWinCue,
        dupPushCue, dupLoseCue, dupCountCue, dupCountEndCue;
    // A further try started from the choice sounds this cue; the pick's SELECT 2 to 4 lamps
    // blink (2) or stay on (1).
    std::uint32_t dupRetryCue;
    std::int32_t pickLampMode;
    SlotDupLayout dupLayout;
    // Frames the spin stays on a win that triggered the feature before it books the win and asks
    // for the feature's mode (both in one frame, so a power cut meanwhile replays the spin).
    std::uint32_t featureLeadFrames = 0;
    // The double-up reels' stop sounds (-1: the reel lands quietly).
    std::int32_t dupStopSounds[5] = {-1, -1, -1, -1, -1};
    // The tune under a count-up: the spin's win (unless the feature follows; it plays on after
    // the count until the result or the double-up stops it) and the collected double-up amount
    // (stopped with the count-up's cue).
    std::uint32_t winTuneCue = kNoCue;
    // Entering the double-up screen sounds dupEnterCue before the stage cue, and the select music
    // from the frame the double-up reels appear until the screen is left. A title with select
    // music stops it at a later COLLECT in place of the COLLECT cue: the count-up's cues follow.
    std::uint32_t dupEnterCue = kNoCue, dupSelectMusic = kNoCue;
    // The frame after the reels rest at which a win is shown before its count-up begins (at
    // spinWinDelay), the spin's and the demo's alike; 0: shown as the count begins.
    std::uint32_t spinWinShowFrame = 0;
    // The demonstration games of one visit, and the frames each rests on its counted win.
    std::uint32_t demoGames = 1, demoRestFrames = 150;
};

// Block 0's total bet of `bet` at `lines` under bet mode `betMode` (any line value outside 1 to
// 5 counts as one unit under mode 2, as block 0's own total does).
std::uint32_t slotTotalBet(std::uint32_t betMode, std::uint32_t lines, std::uint32_t bet);
// The total of one unit of bet at the row's line count.
inline std::uint32_t betFactor(const SlotTitleProfile& p) { return slotTotalBet(p.betMode, p.fieldB, 1); }
// The largest total bet: the largest bet (field A) at the row's line count.
inline std::uint32_t largestTotalBet(const SlotTitleProfile& p) { return slotTotalBet(p.betMode, p.fieldB, p.fieldA); }
// The count-up step of a target under a pace (at least 1), and whether it moves this frame.
std::uint32_t countStep(const SlotCountPace& pace, std::uint32_t target, std::uint32_t tryLimit);
bool isCountFrame(const SlotCountPace& pace, std::uint32_t target, std::uint32_t tryLimit, std::uint32_t frame);

extern const SlotTitleProfile kZephyrProfile;
extern const SlotTitleProfile kMosaicDePicoProfile;
extern const SlotTitleProfile kNocturneProfile;

} // namespace app
