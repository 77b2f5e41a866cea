// Nocturne's Machinegun game: three monitors shot one by one, the hundreds opened by the ones' unlock.
#include "nocturne/NocturneModes.h"

#include "cabinet/TitleBackupBlocks.h"
#include "nocturne/NocturneOperations.h"
#include "nocturne/ObjectNCT_BonusMachinegun.h"
#include "nocturne/ObjectNCT_BonusSelect.h"

namespace app {

namespace {
constexpr const char* kTexts[5] = {"        ", "        ", "MIDDLE  ", "RIGHT   ", "        "};
constexpr const char kLeft[] = "LEFT    ";
// Frames at 30 a second: a shot's digit shows after 150, the next aim after 180, the end holds 60.
constexpr std::uint32_t kRevealAt = 150, kAimAt = 180, kHold = 60;
constexpr std::uint8_t kHundreds = 4, kTens = 2, kOnes = 1;
constexpr std::uint8_t kBit[3] = {kHundreds, kTens, kOnes}; // by monitor: 0 hundreds, 1 tens, 2 ones
constexpr std::uint32_t kDieSound[3] = {nct_sound::LeftDie, nct_sound::MiddleDie, nct_sound::RightDie};
constexpr std::int32_t kOnesMonitor = 2;
constexpr std::uint8_t kLastGame = 2; // the third game cannot award an extra card
} // namespace

ModeNCT_BonusMachinegun::ModeNCT_BonusMachinegun() : NocturneBonusMode(6) { texts_ = kTexts; }

void ModeNCT_BonusMachinegun::onStart()
{
    NocturneBonusMode::onStart();
    heldPress_ = -1;
    showBonusView();
    hideGameDisplays();
    if (ObjectNCT_BonusSelect* doors = objects().bonusSelect())
        doors->setVisible(false);
    const std::uint8_t* c = common();
    if (ObjectNCT_BonusMachinegun* gun = objects().machinegun()) {
        gun->reset();
        gun->setVisible(true);
        gun->setExtraCardAllowed(c != nullptr && c[nct_common::BonusIndex] != kLastGame);
    }
}

void ModeNCT_BonusMachinegun::showDigit(std::int32_t m, bool resumed)
{
    const std::uint8_t* c = common();
    ObjectNCT_BonusMachinegun* gun = objects().machinegun();
    if (c == nullptr || gun == nullptr)
        return;
    const std::uint32_t digit = c[nct_common::MachinegunDigits + m];
    const bool extra = c[nct_common::MachinegunExtra + m] != 0;
    // The unlock is the ones monitor's.
    const bool unlock = m == kOnesMonitor && c[nct_common::MachinegunUnlock] != 0;
    if (resumed)
        gun->restore(m, digit, extra, unlock);
    else
        gun->reveal(m, digit, extra, unlock);
}

bool ModeNCT_BonusMachinegun::leftOpen() const
{
    const std::uint8_t* c = const_cast<ModeNCT_BonusMachinegun*>(this)->common();
    return c && (c[nct_common::MachinegunMask] & kOnes) && c[nct_common::MachinegunUnlock];
}

bool ModeNCT_BonusMachinegun::finished() const
{
    const std::uint8_t* c = const_cast<ModeNCT_BonusMachinegun*>(this)->common();
    if (c == nullptr)
        return true;
    const std::uint8_t mask = c[nct_common::MachinegunMask];
    return mask == 7 || (mask == 3 && !c[nct_common::MachinegunUnlock]);
}

void ModeNCT_BonusMachinegun::steps()
{
    std::uint8_t* c = common();
    if (c == nullptr)
        return;
    std::uint8_t& mask = c[nct_common::MachinegunMask];
    switch (step()) {
    case 1:
        monitor_ = 0;
        title().playSound(nct_sound::MachinegunMusic);
        for (std::int32_t m = 0; m < 3; ++m) {
            if (!(mask & kBit[m]))
                continue;
            blankText(std::uint32_t(m + 1));
            showDigit(m, true);
            // A shot revealed before a power cut keeps its extra card: the reveal may not have
            // come before the cut, and the card is the player's once the monitor is shot.
            if (c[nct_common::MachinegunExtra + m])
                c[nct_common::ExtraCard] = 1;
        }
        if (leftOpen() && !(mask & kHundreds)) {
            if (ObjectNCT_BonusMachinegun* gun = objects().machinegun())
                gun->showLeftZombie();
            cab().setButtonText(1, kLeft);
            title().playSound(nct_sound::LeftAppear);
        }
        setStep(finished() ? 5 : 2);
        break;
    case 2: {
        const bool open = leftOpen() && !(mask & kHundreds);
        cab().setLamp(2, open ? 1 : 0);
        cab().setLamp(3, mask & kTens ? 0 : 1);
        cab().setLamp(4, mask & kOnes ? 0 : 1);
        for (std::int32_t m = 0; m < 3; ++m) {
            const bool pressed = chose(m); // a held press is handed over only where it acts
            if ((mask & kBit[m]) || (m == 0 && !open) || !(pressed || held(m)))
                continue;
            mask = std::uint8_t(mask | kBit[m]); // stored before it is revealed
            monitor_ = m;
            if (ObjectNCT_BonusMachinegun* gun = objects().machinegun())
                gun->shoot(m);
            title().playSound(kDieSound[m]);
            blankText(std::uint32_t(m + 1));
            setStep(3);
            break;
        }
        break;
    }
    case 3:
        // A monitor still to shoot, pressed while this shot plays out, is shot at the next aim.
        for (std::int32_t m = 0; m < 3; ++m)
            if (!(mask & kBit[m]) && (m != 0 || leftOpen()) && chose(m))
                holdPress(m);
        if (frames() == kRevealAt) {
            showDigit(monitor_, false);
            title().playSound(nct_sound::Monitor);
            if (monitor_ == 2 && c[nct_common::MachinegunUnlock]) {
                if (ObjectNCT_BonusMachinegun* gun = objects().machinegun())
                    gun->showLeftZombie();
                title().playSound(nct_sound::LeftAppear);
                cab().setButtonText(1, kLeft);
            }
            if (c[nct_common::MachinegunExtra + monitor_]) {
                c[nct_common::ExtraCard] = 1;
                title().playSound(nct_sound::Ticket);
            }
        }
        if (frames() == kAimAt) {
            if (finished()) {
                setStep(4);
            } else {
                monitor_ = 0;
                if (ObjectNCT_BonusMachinegun* gun = objects().machinegun())
                    gun->aimAgain();
                setStep(2);
            }
        }
        break;
    case 4:
        setStep(5);
        break;
    case 5:
        if (frames() > kHold)
            endShootingGame(nocturne_ops::addMachinegunTotal, nct_sound::MachinegunMusic);
        break;
    default:
        break;
    }
}

} // namespace app
