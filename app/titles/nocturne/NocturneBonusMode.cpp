// What Nocturne's bonus modes share, and the two that lead into the games: the transition and the doors.
#include "nocturne/NocturneModes.h"

#include <cstring>

#include "cabinet/TitleBackupBlocks.h"
#include "framework/GameModeManager.h"
#include "framework/Screen.h"
#include "framework/slot/SlotDisplayWait.h"
#include "nocturne/NocturneOperations.h"
#include "nocturne/ObjectNCT_Bonus12Balette.h"
#include "nocturne/ObjectNCT_BonusIntro.h"
#include "nocturne/ObjectNCT_BonusMachinegun.h"
#include "nocturne/ObjectNCT_BonusSelect.h"
#include "nocturne/ObjectNCT_BonusShotgun.h"
#include "nocturne/ObjectNCT_BonusShotgunIntro.h"
#include "nocturne/ObjectNCT_Counter.h"
#include "nocturne/ObjectNCT_PayTable.h"

namespace app {

namespace {
// Runs the frame shared by the bonus modes and the steps of the transition and the doors. load()
// sets lamps and texts, onStart() the scene objects, and update() calls the mode's steps() until a
// next mode is requested. What must outlast a mode, such as the play index, the used doors and the
// extra card, is kept in the bytes common() returns. The transition leads to the doors, a door to
// a game, and endShootingGame() back to the doors or on to the result.
constexpr const char* kChoiceTexts[5] = {"        ", "LEFT    ", "MIDDLE  ", "RIGHT   ", "        "};
// Indexed by the stored kind, so the order has to match nocturne::BonusKind.
constexpr const char* kGameModes[3] = {"ModeNCT_BonusShotgun", "ModeNCT_BonusMachinegun", "ModeNCT_Bonus12Balette"};
// The transition movie's length where the intro object is not there to report its end.
constexpr std::uint32_t kTransitionFrames = 90;
constexpr std::uint32_t kGetReadyAt = 45;
constexpr std::uint32_t kBonusSymbol = 10;
} // namespace

// TitleHeld comes before SlotFlowMode in the base list, so the title is already held when
// heldTitle() is passed on.
NocturneBonusMode::NocturneBonusMode(std::uint32_t steps)
    : SlotFlowMode(heldTitle(), 1, steps)
{
}

bool NocturneBonusMode::load()
{
    title().refreshObjects();
    setOperationMode(false);
    lampsOff();
    // Done here and not in the constructor because a derived mode sets texts_ only after this base
    // is built.
    writeTexts();
    return true;
}

void NocturneBonusMode::onStart()
{
    startSceneObjects();
    title().refreshObjects();
    // The last win stands on the bottom panel while the bonus plays.
    cab().setBottomPanelOpen(cab().lastWin() != 0);
}

void NocturneBonusMode::update()
{
    updateLockouts();
    // Lamps are cleared every frame, so steps() has to light again each lamp that should stay on.
    lampsOff();
    // The mode keeps being updated after its request. Without this test a step could request again
    // or add the same total twice.
    if (!leaving_)
        steps();
    finishFrame();
}

std::uint8_t* NocturneBonusMode::common()
{
    auto b = NocturneSlotTitle::blocks();
    return b ? b->title.data() : nullptr; // the block outlives the view of it
}

// Keeps the pointer and not a copy, so the name has to outlive the mode; the callers pass
// literals. The request is recorded even without a mode manager.
void NocturneBonusMode::requestMode(const char* name)
{
    leaving_ = true;
    requested_ = name;
    if (GameModeManager* m = modeManager())
        m->requestMode(name);
}

bool NocturneBonusMode::chose(std::int32_t d) const
{
    static constexpr std::int32_t kKeys[3] = {slot_input::Select2, slot_input::Select3, slot_input::Select4};
    // The range test comes first because d indexes kKeys. The three touch zones are consecutive,
    // so door 2 is key Select4 or zone 186.
    return d >= 0 && d < 3 && (hit(kKeys[d]) || hit(nct_input::ZoneLeft + d));
}

void NocturneBonusMode::writeTexts()
{
    if (texts_ == nullptr) {
        betTexts();
        return;
    }
    // The texts are copied so that blankText() can clear one display while the constant table
    // stays whole. Nine bytes are eight characters and the terminator.
    for (std::uint32_t i = 0; i < 5; ++i)
        std::memcpy(blanked_[i], texts_[i], 9);
    for (std::uint32_t i = 0; i < 5; ++i)
        cab().setButtonText(i, blanked_[i]);
}

void NocturneBonusMode::blankText(std::uint32_t display)
{
    if (display >= 5)
        return;
    std::memcpy(blanked_[display], "        ", 9);
    cab().setButtonText(display, blanked_[display]);
}

void NocturneBonusMode::showBonusView()
{
    if (ObjectNCT_Counter* counter = objects().counter())
        counter->showBonus();
    if (ObjectNCT_PayTable* table = objects().payTable())
        table->highlightRow(kBonusSymbol, 0);
}

void NocturneBonusMode::hideGameDisplays()
{
    if (ObjectNCT_BonusShotgun* s = objects().shotgun())
        s->hide();
    if (ObjectNCT_BonusMachinegun* m = objects().machinegun())
        m->setVisible(false);
    if (ObjectNCT_Bonus12Balette* b = objects().balette())
        b->setVisible(false);
}

void NocturneBonusMode::endShootingGame(void (*addTotal)(const NocturneBlocks&), std::uint32_t music)
{
    if (auto b = NocturneSlotTitle::blocks())
        addTotal(*b);
    title().stopSound(music);
    std::uint8_t* c = common();
    // The index stops at 2, which limits a bonus to three games: a card won at index 1 leads to
    // the doors with index 2, while one at index 2 goes to the result. Without the blocks the
    // result follows as well.
    if (c != nullptr && c[nct_common::ExtraCard] != 0 && c[nct_common::BonusIndex] < 2) {
        ++c[nct_common::BonusIndex];
        requestMode("ModeNCT_BonusSelect");
    } else {
        requestMode("ModeNCT_BonusResult");
    }
}

// ---- The transition into the bonus -----------------------------------------------------------

ModeNCT_BonusIntro::ModeNCT_BonusIntro() : NocturneBonusMode(5) {}

void ModeNCT_BonusIntro::onStart()
{
    NocturneBonusMode::onStart();
    showBonusView();
    ObjectNCT_BonusIntro* intro = objects().bonusIntro();
    if (intro != nullptr)
        intro->startTransition();
    // Decided once, right after the start. A movie that is not ready now counts as absent for the
    // whole wait, even if it opens later.
    waitsOnMovie_ = intro != nullptr && intro->transitionState() != DisplayState::NotReady;
    title().playSound(nct_sound::Brake);
    title().playSound(nct_sound::Transition);
}

void ModeNCT_BonusIntro::steps()
{
    switch (step()) {
    case 1:
        setStep(2);
        break;
    case 2: {
        ObjectNCT_BonusIntro* intro = objects().bonusIntro();
        // Tested for equality so that the call is made at one frame count and not repeated on each
        // later frame.
        if (frames() == kGetReadyAt && intro != nullptr)
            intro->showGetReady();
        const DisplayState movie = waitsOnMovie_ && intro != nullptr ? intro->transitionState() : DisplayState::Absent;
        if (isDisplayWaitOver(movie, frames(), kTransitionFrames))
            setStep(3);
        break;
    }
    case 3:
        if (frames() > 30)
            requestMode("ModeNCT_BonusSelect");
        break;
    default:
        break;
    }
}

// ---- The doors -------------------------------------------------------------------------------

ModeNCT_BonusSelect::ModeNCT_BonusSelect() : NocturneBonusMode(5) { texts_ = kChoiceTexts; }

bool ModeNCT_BonusSelect::load()
{
    // An auto-play switched on in the game-setting window ends at the doors: the player chooses.
    stopAutoPlay();
    return NocturneBonusMode::load();
}

void ModeNCT_BonusSelect::onStart()
{
    NocturneBonusMode::onStart();
    showBonusView();
    // The doors are also entered after a game that won an extra card, when that game's display may
    // still be up.
    hideGameDisplays();
    if (ObjectNCT_BonusIntro* intro = objects().bonusIntro())
        intro->hide();
    if (ObjectNCT_BonusSelect* doors = objects().bonusSelect())
        doors->setVisible(true);
}

void ModeNCT_BonusSelect::steps()
{
    std::uint8_t* c = common();
    if (c == nullptr)
        return;
    std::uint8_t* used = c + nct_common::DoorsUsed;
    switch (step()) {
    case 1:
        // The card that led here is used up; left set, it would still be there when the next game
        // ends.
        c[nct_common::ExtraCard] = 0;
        for (std::uint32_t d = 0; d < 3; ++d) {
            ObjectNCT_BonusSelect* doors = objects().bonusSelect();
            // Door d belongs to text d + 1 and lamp d + 2, since the first text is blank: door 0
            // is LEFT, on text 1 and lamp 2.
            if (used[d])
                blankText(d + 1);
            if (doors != nullptr && used[d])
                doors->setDoorUsed(std::int32_t(d));
            else if (doors != nullptr)
                doors->setDoorAvailable(std::int32_t(d));
        }
        title().playSound(nct_sound::SelectMusic);
        setStep(2);
        break;
    case 2:
        for (std::int32_t d = 0; d < 3; ++d) {
            if (used[d])
                continue;
            cab().setLamp(d + 2, 1);
            // The first choice stands, and if two doors are hit in the same frame the lower number
            // wins.
            if (door_ < 0 && chose(d))
                door_ = d;
        }
        if (door_ >= 0) {
            if (ObjectNCT_BonusSelect* doors = objects().bonusSelect())
                doors->chooseDoor(door_);
            title().playSound(nct_sound::DoorOpen);
            setStep(3);
        }
        break;
    case 3:
        if (frames() > 25) {
            title().stopSound(nct_sound::SelectMusic);
            // The door is marked used only now, together with the request, so a bonus interrupted
            // while it opens still has it free.
            used[door_] = 1;
            // The play index picks the game and the door does not: with index 1 and a second
            // stored kind of 2, any door leads to ModeNCT_Bonus12Balette. The remainder and the
            // test on kind keep both lookups inside their three entries.
            const std::uint32_t kind = c[nct_common::BonusKinds + c[nct_common::BonusIndex] % 3];
            requestMode(kGameModes[kind < 3 ? kind : 0]);
        }
        break;
    default:
        break;
    }
}

} // namespace app
