// The hand view of the card displays: faces by code, the wild deuces, backs by schedule.
#include "decapoker/DecaCardView.h"

#include "GameLib/MicaHandle.h"
#include "framework/screen/MultiFrameMicaHandle.h"
#include "decapoker/DecaHandSet.h"
#include "decapoker/DoubleUpHand.h"
#include "decapoker/GameLogicDCP.h"

namespace app {

using namespace deca_card;

// The deuces are codes 1, 14, 27 and 40, one per suit, and map to patterns 54 to 57 in suit order:
// 27 gives 54 + 27 / 13 = 56. Codes from 52 up pass through unchanged in either schedule.
std::int32_t wildFacePattern(std::uint32_t schedule, std::uint8_t code)
{
    if (schedule == kDeucesWild && code < 52 && code % 13 == 1)
        return 54 + code / 13;
    return code;
}

DecaHandView readHandView(GameLogicDCP* core, std::uint32_t hand, bool doubleUp)
{
    DecaHandView v{};
    if (core == nullptr)
        return v;
    if (doubleUp) {
        // The double-up deals from a plain deck: no card is wild.
        core->doubleUp().getCards(v.cards);
        // Position 0 is the dealer's card and is marked even before a pick. A chosen value of 5 or
        // more marks nothing further, and the bound also keeps the write inside held.
        v.held[0] = 1;
        const std::uint32_t chosen = core->doubleUp().chosen();
        if (chosen < kCards)
            v.held[chosen] = 1;
        return v;
    }
    const std::uint32_t s = core->schedule();
    // Checked before handSet() is asked for a set, so an unknown schedule ends here with the
    // zeroed view.
    if (s >= kScheduleCount)
        return v;
    DecaHandSet& set = core->handSet(s);
    set.getHandCards(hand, v.cards);
    for (std::uint32_t p = 0; p < kCards; ++p) {
        v.cards[p] = std::uint8_t(wildFacePattern(s, v.cards[p]));
        // isHeld() takes no hand number: the holds belong to the set, so whichever hand is asked
        // for shows the same ones.
        v.held[p] = set.isHeld(p) ? 1 : 0;
    }
    return v;
}

// Without a core the answer is pattern 1, the same as for DEUCES WILD.
std::int32_t backPattern(GameLogicDCP* core) { return core != nullptr && core->schedule() == kFourKindSpecial ? 0 : 1; }

void playBankOnce(glb::MicaHandle& h, std::int32_t bank)
{
    h.setVisible(true);
    h.setAnime(bank);
    h.setLoop(false);
    h.setLoopCount(1);
    h.play();
}

void showCardStill(glb::MicaHandle& card, std::int32_t bank, bool atLastFrame)
{
    card.setAnime(bank);
    card.setLoop(false);
    card.play();
    // The frame count is read after setAnime(), when the wanted bank has already been chosen.
    card.setFrame(atLastFrame ? card.getFrameCount() : 0.0f);
}

void showCardFaceUp(glb::MicaHandle& card, std::int32_t bank, std::int32_t face)
{
    card.setVisible(true);
    card.setCastPattern(0, kFaceCast, face);
    showCardStill(card, bank, true);
}

void setMarkLook(MultiFrameMicaHandle& mark, float look)
{
    // A hidden handle keeps a changed track for later: the look reaches the casts only when shown.
    mark.setTrackFrame(kMarkLook, look);
    mark.applyTrack(kMarkLook);
    mark.stopTrack(kMarkLook);
}

void settleMark(MultiFrameMicaHandle& mark)
{
    constexpr float kAppearEnd = 5.0f;
    mark.setTrackFrame(kMarkAppear, kAppearEnd);
    mark.applyTrack(kMarkAppear);
    mark.stopTrack(kMarkAppear);
}

// The track is rewound before it plays, so a mark shown again starts from the beginning of its
// track.
void playMark(MultiFrameMicaHandle& mark, std::uint32_t track, bool loop)
{
    mark.selectTrack(track);
    mark.setTrackLoop(track, loop);
    mark.setTrackFrame(track, 0.0f);
    mark.playTrack(track);
}

} // namespace app
