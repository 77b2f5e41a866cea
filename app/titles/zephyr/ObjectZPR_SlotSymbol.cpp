// Zephyr's reel window: five spinning reels of symbols, hit effects, the bonus mini-slots on their cells and a white fade.
#include "zephyr/ObjectZPR_SlotSymbol.h"

#include "GameLib/MicaHandle.h"
#include "GameLib/PrimitiveHandle.h"
#include "framework/SlotLogic.h"
#include "framework/screen/ObjBonusReelMicaHandle.h"
#include "framework/screen/ObjNumberMicaHandle.h"
#include "framework/screen/ReelWindow.h"
#include "framework/screen/SlotReelObj.h"
#include "zephyr/GameLogicZPR.h"
#include "zephyr/ZephyrArt.h"
#include "zephyr/ZephyrSlotTitle.h"

namespace app {

namespace {

// A bonus symbol is a cell like the others on the reels and on LAST GAME; its mini-slot box (the
// three mini reels) stands in the cell only while the feature plays.
// Symbol 0 is the double-up's lowest card: a face of its own, so that a dealer's or a player's 0
// is never taken for a 1BAR.
constexpr const char* kSymbolScenes[ObjectZPR_SlotSymbol::kSymbols] = {
    "Symbol_Blank",      "Symbol_1Bar",       "Symbol_2Bar",       "Symbol_3Bar",       "Symbol_Doller",
    "Symbol_Bell",       "Symbol_R7",         "Symbol_B7",         "Symbol_BonusSign1", "Symbol_BonusSign2",
    "Symbol_BonusSign3", "Symbol_BonusSign4", "Symbol_BonusSign5"};
constexpr std::int32_t kFirstBonusSymbol = 8;
constexpr const char* kMiniSlotScenes[ObjectZPR_SlotSymbol::kReels] = {"Symbol_Bonus1", "Symbol_Bonus2", "Symbol_Bonus3",
                                                                       "Symbol_Bonus4", "Symbol_Bonus5"};
constexpr std::uint32_t kHighlightTrack = 4;
// Braking from the spin speed of 102 pixels a frame: 17 frames, about two and a half cells.
constexpr float kBrakeRate = 6.0f;
constexpr SlotSymbolLayout kWindowLayout{204, 218, 312, ObjectZPR_SlotSymbol::kCellSize, 91, 210, 1098, 611};

} // namespace

ObjectZPR_SlotSymbol::ObjectZPR_SlotSymbol() : SlotSymbolWindow(kWindowLayout) {}

const char* ObjectZPR_SlotSymbol::symbolScene(std::int32_t s) { return kSymbolScenes[s >= 0 && s < kSymbols ? s : 0]; }
ObjectZPR_SlotSymbol::~ObjectZPR_SlotSymbol() = default;

void ObjectZPR_SlotSymbol::loadSetScene(glb::MicaHandle& handle, const char* scene)
{
    loadZephyrMica(handle, ZephyrSet::Main, scene);
}

bool ObjectZPR_SlotSymbol::load()
{
    loadWindow(kSymbolScenes, kMiniSlotScenes, "BonusWinMeter");
    for (auto& hit : hits_) {
        hit = std::make_unique<glb::MicaHandle>();
        loadZephyrMica(*hit, ZephyrSet::Main, "HitEffect");
    }
    for (auto& flag : hitFlags_)
        flag = 0;
    if (GameLogicZPR* core = ZephyrSlotTitle::core())
        buildReels(core->mainSlot());
    return true;
}

bool ObjectZPR_SlotSymbol::isReady()
{
    if (!isWindowReady())
        return false;
    for (auto& hit : hits_)
        if (!hit->isReady())
            return false;
    return true;
}

void ObjectZPR_SlotSymbol::onStart()
{
    startWindow();
    for (std::int32_t r = 0; r < kReels; ++r) {
        bonusReels_[r]->setupFromScene();
        bonusReels_[r]->setVisible(false);
        bonusReels_[r]->setHighlight(true);
        bonusReels_[r]->applyTrack(kHighlightTrack);
        stencilInsideReelWindow(*bonusReels_[r]);
        bonusMeters_[r]->setupFromScene();
        bonusMeters_[r]->setVisible(false);
        stencilInsideReelWindow(*bonusMeters_[r]);
    }
    for (std::int32_t c = 0; c < kWindowCells; ++c) {
        hits_[c]->setLoop(false);
        hits_[c]->setFrame(0.0f);
        placeAt(*hits_[c], reelX(c % kReels), rowY(c / kReels));
        hitFlags_[c] = 0;
    }
}

bool ObjectZPR_SlotSymbol::release()
{
    releaseWindow();
    for (auto& hit : hits_)
        hit.reset();
    return true;
}

void ObjectZPR_SlotSymbol::buildReels(const SlotLogic& slot)
{
    SlotSymbolWindow::buildReels(slot);
    // The main strips never hold symbol 0 (it only fills the mini-slots' tables); on the double-up's
    // it is a card like the others, and the dealer's cell must show what the player played against.
    GameLogicZPR* core = ZephyrSlotTitle::core();
    setHiddenSymbol(core != nullptr && &slot == &core->doubleUpSlot() ? kNoHiddenSymbol : 0);
}

void ObjectZPR_SlotSymbol::requestReelStop(const SlotLogic& slot, std::int32_t reel)
{
    if (!validReel(reel) || !reels_[reel] || reel >= slot.reelCount())
        return;
    SlotReelObj& r = *reels_[reel];
    const std::int32_t stop = slot.getStop(reel);
    std::uint32_t targets[5];
    reelLandingSymbols(slot, reel, targets);
    for (std::int32_t k = 0; k < 5 && r.length() > 0; ++k)
        r.setPendingSymbol(((stop - 1 + k) % r.length() + r.length()) % r.length(), targets[k]);
    r.applyPendingSymbols();
    r.setStopSound(stopSounds_[reel]);
    r.stopAt(stop, kBrakeRate);
}

void ObjectZPR_SlotSymbol::setReelStopSound(std::uint32_t reel, std::int32_t sound)
{
    if (reel < std::uint32_t(kReels))
        stopSounds_[reel] = sound;
}

void ObjectZPR_SlotSymbol::requestReelStop(std::uint32_t reel)
{
    if (GameLogicZPR* core = ZephyrSlotTitle::core())
        requestReelStop(core->mainSlot(), std::int32_t(reel));
}

void ObjectZPR_SlotSymbol::setReelAtRest(std::uint32_t reel)
{
    if (GameLogicZPR* core = ZephyrSlotTitle::core())
        setReelResult(core->mainSlot(), std::int32_t(reel));
}

void ObjectZPR_SlotSymbol::setReelStopSounds(const std::int32_t ids[5])
{
    for (std::int32_t r = 0; r < kReels; ++r)
        stopSounds_[r] = ids[r];
}

bool ObjectZPR_SlotSymbol::isReelShowingResult(const SlotLogic& slot, std::int32_t reel) const
{
    if (!validReel(reel) || !reels_[reel])
        return true;
    for (std::int32_t row = 0; row < kRows; ++row)
        if (reels_[reel]->getSymbolAt(row) != slot.cellSymbol(row * kReels + reel))
            return false;
    return true;
}

void ObjectZPR_SlotSymbol::resetSymbolAnimations()
{
    for (std::int32_t c = 0; c < kWindowCells; ++c)
        for (auto& h : symbols_[c]) {
            h->setAnime(0);
            h->setLoop(false);
            h->stop();
            h->setFrame(0.0f);
        }
}

void ObjectZPR_SlotSymbol::animateWinningCells(const SlotLogic& slot, std::int32_t lineCount)
{
    std::uint8_t marked[kWindowCells] = {};
    for (std::int32_t line = 0; line < lineCount && line < slot.lineCount(); ++line)
        if (slot.lineWin(line, 1) != 0)
            slot.markLineCells(line, marked);
    for (std::int32_t c = 0; c < kWindowCells; ++c)
        if (marked[c] != 0)
            for (auto& h : symbols_[c]) {
                h->setAnime(1);
                h->setLoop(true);
                h->play();
            }
}

void ObjectZPR_SlotSymbol::showLineHitEffect(const SlotLogic& slot, std::int32_t line)
{
    if (line < 0 || line >= 20 || line >= slot.lineCount())
        return;
    std::uint8_t marked[kWindowCells] = {};
    slot.markLineCells(line, marked);
    for (std::int32_t c = 0; c < kWindowCells; ++c)
        if (marked[c] != 0) {
            hitFlags_[c] = 1;
            // Never played: each frame is one line's picture.
            hits_[c]->setFrame(float(line + 1));
        }
}

void ObjectZPR_SlotSymbol::clearHitEffects()
{
    for (auto& flag : hitFlags_)
        flag = 0;
}

void ObjectZPR_SlotSymbol::setBonusReelResult(const SlotLogic& mini, std::int32_t reel)
{
    if (!validReel(reel) || !bonusReels_[reel])
        return;
    for (std::int32_t k = 0; k < 3 && k < mini.reelCount(); ++k) {
        const std::int32_t length = mini.reelLength(k);
        const std::int32_t stop = mini.getStop(k);
        // The mini strip runs downwards on the art, the reel engine's upwards.
        const std::int32_t position = length != 0 ? ((length - stop) % length + length) % length : stop;
        bonusReels_[reel]->setReelPosition(std::uint32_t(k), std::uint32_t(position));
    }
}

void ObjectZPR_SlotSymbol::setBonusCell(std::int32_t reel, std::int32_t cell)
{
    if (validReel(reel) && cell >= 0 && cell < kWindowCells)
        bonusCell_[reel] = cell;
}

void ObjectZPR_SlotSymbol::setBonusSymbolsShown(std::int32_t reel, bool on)
{
    if (validReel(reel))
        bonusShown_[reel] = on ? 1 : 0;
}

void ObjectZPR_SlotSymbol::setBonusWinValue(std::int32_t reel, std::uint32_t value)
{
    if (validReel(reel) && bonusMeters_[reel])
        bonusMeters_[reel]->setValueImmediate(value);
}

void ObjectZPR_SlotSymbol::update()
{
    updateWindow();
    for (auto& hit : hits_)
        hit->update();
}

bool ObjectZPR_SlotSymbol::hidesSymbolAtRest(std::int32_t reel, std::int32_t symbol) const
{
    // A reel hides its bonus symbol while the bonus reel stands on its cell.
    return symbol >= kFirstBonusSymbol && bonusShown_[reel] == 0;
}

void ObjectZPR_SlotSymbol::draw(glb::SceneHandle* scene)
{
    drawMask(scene);
    for (std::int32_t c = 0; c < kWindowCells; ++c)
        if (hitFlags_[c] != 0)
            hits_[c]->draw(scene);
    drawReels(scene);
    std::int32_t rows[kReels];
    for (std::int32_t i = 0; i < kReels; ++i)
        rows[i] = bonusCell_[i] / kReels;
    drawBonusReels(scene, rows);
    flushOverlay(scene);
}

glb::MicaHandle* ObjectZPR_SlotSymbol::hitEffect(std::int32_t cell) const
{
    return cell >= 0 && cell < kWindowCells ? hits_[cell].get() : nullptr;
}

} // namespace app
