// Nocturne's 12 Balette game: targets touched one by one until the END target, then every value revealed.
#include "nocturne/NocturneModes.h"

#include "cabinet/LittleEndian.h"
#include "cabinet/TitleBackupBlocks.h"
#include "nocturne/NocturneBonusDraws.h"
#include "nocturne/NocturneOperations.h"
#include "nocturne/ObjectNCT_Bonus12Balette.h"
#include "nocturne/ObjectNCT_BonusSelect.h"

namespace app {

namespace {
// Frames at 30 a second: a hit's value shows at 60, the next aim at 70, the end holds 60.
constexpr std::uint32_t kRevealAt = 60, kAimAt = 70, kHold = 60;
constexpr std::uint32_t kTargets = BaletteDraw::kTargets;
constexpr std::uint8_t kFinalGame = 2; // the third game cannot award an extra card
} // namespace

ModeNCT_Bonus12Balette::ModeNCT_Bonus12Balette() : NocturneBonusMode(6) {}

void ModeNCT_Bonus12Balette::onStart()
{
    NocturneBonusMode::onStart();
    heldPress_ = -1;
    showBonusView();
    hideGameDisplays();
    if (ObjectNCT_BonusSelect* doors = objects().bonusSelect())
        doors->setVisible(false);
    const std::uint8_t* c = common();
    if (ObjectNCT_Bonus12Balette* targets = objects().balette()) {
        targets->reset();
        targets->setExtraCardAllowed(c != nullptr && c[nct_common::BonusIndex] != kFinalGame);
        targets->setVisible(true);
    }
}

void ModeNCT_Bonus12Balette::steps()
{
    std::uint8_t* c = common();
    if (c == nullptr)
        return;
    const std::uint32_t mask = le::get16(c + nct_common::BaletteMask);
    const auto isEnd = [c](std::uint32_t t) { return c[nct_common::BaletteEntries + t] == BaletteDraw::kEndEntry; };
    const auto isExtra = [c](std::uint32_t t) { return c[nct_common::BaletteExtraTarget] == t + 1; };
    ObjectNCT_Bonus12Balette* targets = objects().balette();
    // Target t's value on screen: revealed, or standing at once on a resumed game.
    const auto show = [&](std::uint32_t t, bool shot, bool resumed) {
        if (targets == nullptr)
            return;
        const std::uint32_t value = BaletteDraw::entryValue(c[nct_common::BaletteEntries + t]);
        if (resumed)
            targets->restore(std::int32_t(t), value, isExtra(t), isEnd(t), shot);
        else
            targets->reveal(std::int32_t(t), value, isExtra(t), isEnd(t), shot);
    };
    switch (step()) {
    case 1: {
        target_ = 255;
        title().playSound(nct_sound::BaletteMusic);
        bool ended = false;
        for (std::uint32_t t = 0; t < kTargets; ++t) {
            if (!(mask & (1u << t)))
                continue;
            ended = ended || isEnd(t);
            show(t, true, true);
            // A hit on the extra card is the player's card even when the cut came before its reveal.
            if (isExtra(t))
                c[nct_common::ExtraCard] = 1;
        }
        setStep(ended ? 4 : 2);
        break;
    }
    case 2:
        for (std::uint32_t t = 0; t < kTargets; ++t) {
            const bool pressed = hit(nct_input::ZoneTarget0 + std::int32_t(t));
            if ((mask & (1u << t)) || !(pressed || held(std::int32_t(t))))
                continue;
            le::put16(c + nct_common::BaletteMask, std::uint16_t(mask | (1u << t))); // stored before the reveal
            target_ = t;
            if (targets != nullptr)
                targets->shoot(std::int32_t(t));
            title().playSound(nct_sound::BaletteHit + t);
            setStep(3);
            break;
        }
        break;
    case 3:
        // A target still standing, touched while this shot plays out, is shot at the next aim.
        for (std::uint32_t t = 0; t < kTargets; ++t)
            if (!(mask & (1u << t)) && hit(nct_input::ZoneTarget0 + std::int32_t(t)))
                holdPress(std::int32_t(t));
        if (frames() == kRevealAt && target_ < kTargets) {
            show(target_, true, false);
            title().playSound(nct_sound::Value);
            if (isExtra(target_)) {
                c[nct_common::ExtraCard] = 1;
                title().playSound(nct_sound::Ticket);
            }
        }
        if (frames() == kAimAt && target_ < kTargets) {
            if (isEnd(target_)) {
                title().playSound(nct_sound::BaletteEnd);
                setStep(4);
            } else {
                target_ = 0;
                if (targets != nullptr)
                    targets->aimAgain();
                setStep(2);
            }
        }
        break;
    case 4:
        for (std::uint32_t t = 0; t < kTargets; ++t)
            if (!(mask & (1u << t)))
                show(t, false, false);
        title().playSound(nct_sound::Value);
        setStep(5);
        break;
    case 5:
        if (frames() > kHold)
            endShootingGame(nocturne_ops::addBaletteTotal, nct_sound::BaletteMusic);
        break;
    default:
        break;
    }
}

} // namespace app
