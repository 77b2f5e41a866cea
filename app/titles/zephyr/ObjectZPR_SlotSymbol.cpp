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

constexpr const char* kSymbolScenes[ObjectZPR_SlotSymbol::kSymbols] = {
    "Symbol_1Bar", "Symbol_1Bar", "Symbol_2Bar",   "Symbol_3Bar",   "Symbol_Doller",  "Symbol_Bell",  "Symbol_R7",
    "Symbol_B7",   "Symbol_Bonus1", "Symbol_Bonus2", "Symbol_Bonus3", "Symbol_Bonus4", "Symbol_Bonus5"};
constexpr std::int32_t kFirstBonusSymbol = 8;
constexpr std::uint32_t kHighlightTrack = 4;
constexpr float kFramesPerSecond = 30.0f;
// Braking from the spin speed of 102 pixels a frame: 17 frames, about two and a half cells.
constexpr float kBrakeRate = 6.0f;
constexpr float kWindowX = 91, kWindowY = 210, kWindowW = 1098, kWindowH = 611;

std::int32_t reelX(std::int32_t reel) { return 204 + 218 * reel; }
std::int32_t rowY(std::int32_t row) { return 312 + 204 * row; }
bool validReel(std::int32_t reel) { return reel >= 0 && reel < ObjectZPR_SlotSymbol::kReels; }

void placeAt(glb::MicaHandle& h, std::int32_t x, std::int32_t y)
{
    h.resetMatrix();
    h.translate(float(x), float(y));
}

} // namespace

ObjectZPR_SlotSymbol::ObjectZPR_SlotSymbol() = default;

const char* ObjectZPR_SlotSymbol::symbolScene(std::int32_t s) { return kSymbolScenes[s >= 0 && s < kSymbols ? s : 0]; }
ObjectZPR_SlotSymbol::~ObjectZPR_SlotSymbol() = default;

bool ObjectZPR_SlotSymbol::load()
{
    mask_ = std::make_unique<glb::SpriteHandle>(false, 1);
    for (auto& cell : symbols_)
        for (std::int32_t s = 0; s < kSymbols; ++s) {
            cell[s] = std::make_unique<glb::MicaHandle>();
            loadZephyrMica(*cell[s], ZephyrSet::Main, kSymbolScenes[s]);
        }
    for (std::int32_t r = 0; r < kReels; ++r) {
        bonusReels_[r] = std::make_unique<ObjBonusReelMicaHandle>();
        loadZephyrMica(*bonusReels_[r], ZephyrSet::Main, kSymbolScenes[kFirstBonusSymbol + r]);
        bonusMeters_[r] = std::make_unique<ObjNumberMicaHandle>();
        loadZephyrMica(*bonusMeters_[r], ZephyrSet::Main, "BonusWinMeter");
    }
    for (auto& hit : hits_) {
        hit = std::make_unique<glb::MicaHandle>();
        loadZephyrMica(*hit, ZephyrSet::Main, "HitEffect");
    }
    for (auto& flag : hitFlags_)
        flag = 0;
    fade_ = MoveCalc{};
    overlay_ = std::make_unique<glb::SpriteHandle>(false, std::uint32_t(kCells));
    overlay_->setBlendEnable(true);
    if (GameLogicZPR* core = ZephyrSlotTitle::core())
        buildReels(core->mainSlot());
    hidden_ = 0;
    return true;
}

bool ObjectZPR_SlotSymbol::isReady()
{
    for (auto& cell : symbols_)
        for (auto& h : cell)
            if (!h || !h->isReady())
                return false;
    for (std::int32_t r = 0; r < kReels; ++r)
        if (!bonusReels_[r]->isReady() || !bonusMeters_[r]->isReady())
            return false;
    for (auto& hit : hits_)
        if (!hit->isReady())
            return false;
    return true;
}

void ObjectZPR_SlotSymbol::onStart()
{
    setupReelWindowMask(*mask_);
    for (auto& cell : symbols_)
        for (auto& h : cell) {
            h->setLoop(false);
            stencilInsideReelWindow(*h);
        }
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
    for (auto& cell : symbols_)
        for (auto& h : cell)
            h.reset();
    for (std::int32_t r = 0; r < kReels; ++r) {
        bonusReels_[r].reset();
        bonusMeters_[r].reset();
        reels_[r].reset();
    }
    for (auto& hit : hits_)
        hit.reset();
    mask_.reset();
    overlay_.reset();
    return true;
}

void ObjectZPR_SlotSymbol::buildReels(const SlotLogic& slot)
{
    for (std::int32_t r = 0; r < kReels && r < slot.reelCount(); ++r) {
        const std::vector<std::uint32_t> strip = reelStripSymbols(slot, r);
        reels_[r] = std::make_unique<SlotReelObj>();
        reels_[r]->setPitch(kCellSize);
        reels_[r]->setStrip(strip.data(), std::int32_t(strip.size()));
        setReelResult(slot, r);
    }
}

void ObjectZPR_SlotSymbol::setReelResult(const SlotLogic& slot, std::int32_t reel)
{
    if (!validReel(reel) || !reels_[reel] || reel >= slot.reelCount())
        return;
    reels_[reel]->setStopIndex(slot.getStop(reel));
}

void ObjectZPR_SlotSymbol::startAllReels()
{
    for (auto& r : reels_)
        if (r)
            r->startSpin();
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

bool ObjectZPR_SlotSymbol::isReelIdle(std::int32_t reel) const
{
    return !validReel(reel) || !reels_[reel] || reels_[reel]->state() == SlotReelObj::kIdle;
}

bool ObjectZPR_SlotSymbol::isReelStopped(std::int32_t reel) const
{
    return !validReel(reel) || !reels_[reel] || reels_[reel]->isStopped();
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

bool ObjectZPR_SlotSymbol::areAllReelsIdle() const
{
    for (std::int32_t r = 0; r < kReels; ++r)
        if (!isReelIdle(r))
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

void ObjectZPR_SlotSymbol::setBonusReelVisible(std::int32_t reel, bool on)
{
    if (validReel(reel) && bonusReels_[reel])
        bonusReels_[reel]->setVisible(on);
}

void ObjectZPR_SlotSymbol::setBonusOddsVisible(std::int32_t reel, bool on)
{
    if (validReel(reel) && bonusMeters_[reel])
        bonusMeters_[reel]->setVisible(on);
}

void ObjectZPR_SlotSymbol::startOverlayFade(float start, float end, float seconds)
{
    fade_.startLinear(start, end - start, std::int32_t(seconds * kFramesPerSecond));
}

void ObjectZPR_SlotSymbol::update()
{
    for (auto& r : reels_)
        if (r)
            r->update();
    for (auto& cell : symbols_)
        for (auto& h : cell)
            h->update();
    for (std::int32_t r = 0; r < kReels; ++r) {
        bonusReels_[r]->update();
        bonusMeters_[r]->update();
    }
    for (auto& hit : hits_)
        hit->update();
    fade_.step();
}

void ObjectZPR_SlotSymbol::draw(glb::SceneHandle* scene)
{
    drawn_.clear();
    mask_->putRect(kWindowX, kWindowY, kWindowW, kWindowH, ore::Color32(255, 255, 255, 255));
    mask_->flush(scene);
    for (std::int32_t c = 0; c < kWindowCells; ++c)
        if (hitFlags_[c] != 0)
            hits_[c]->draw(scene);
    float fade = 0.0f;
    fade_.getValue(fade);
    const float clamped = fade < 0.0f ? 0.0f : (fade > 1.0f ? 1.0f : fade);
    overlayAlpha_ = std::uint8_t(clamped * 255.0f);
    const ore::Color32 white(255, 255, 255, overlayAlpha_);
    for (std::int32_t i = 0; i < kReels; ++i) {
        if (!reels_[i])
            continue;
        const SlotReelObj& reel = *reels_[i];
        const std::int32_t offset = reel.cellOffset();
        const std::int32_t rows = offset != 0 ? kRows + 1 : kRows;
        for (std::int32_t r = 0; r < rows; ++r) {
            const std::int32_t y = rowY(r) - offset;
            const auto symbol = std::int32_t(reel.getSymbolAt(r));
            bool shown = symbol != hidden_ && symbol >= 0 && symbol < kSymbols;
            // At rest a reel may hide its bonus symbol while the bonus reel stands on its cell.
            if (offset == 0 && symbol >= kFirstBonusSymbol && bonusShown_[i] == 0)
                shown = false;
            if (shown) {
                glb::MicaHandle& h = *symbols_[r * kReels + i][symbol];
                placeAt(h, reelX(i), y);
                h.draw(scene);
                drawn_.push_back({r * kReels + i, symbol, reelX(i), y});
            }
            overlay_->putRect(float(reelX(i) - kCellSize / 2), float(y - kCellSize / 2), float(kCellSize),
                              float(kCellSize), white);
        }
    }
    for (std::int32_t i = 0; i < kReels; ++i) {
        const std::int32_t y = rowY(bonusCell_[i] / kReels);
        if (bonusReels_[i]->isVisible()) {
            placeAt(*bonusReels_[i], reelX(i), y);
            bonusReels_[i]->draw(scene);
        }
        if (bonusMeters_[i]->isVisible()) {
            placeAt(*bonusMeters_[i], reelX(i), y);
            bonusMeters_[i]->draw(scene);
        }
    }
    overlay_->flush(scene);
}

glb::MicaHandle* ObjectZPR_SlotSymbol::symbolHandle(std::int32_t cell, std::int32_t symbol) const
{
    return cell >= 0 && cell < kCells && symbol >= 0 && symbol < kSymbols ? symbols_[cell][symbol].get() : nullptr;
}

glb::MicaHandle* ObjectZPR_SlotSymbol::hitEffect(std::int32_t cell) const
{
    return cell >= 0 && cell < kWindowCells ? hits_[cell].get() : nullptr;
}

ObjBonusReelMicaHandle* ObjectZPR_SlotSymbol::bonusReel(std::int32_t reel) const
{
    return validReel(reel) ? bonusReels_[reel].get() : nullptr;
}

ObjNumberMicaHandle* ObjectZPR_SlotSymbol::bonusMeter(std::int32_t reel) const
{
    return validReel(reel) ? bonusMeters_[reel].get() : nullptr;
}

SlotReelObj* ObjectZPR_SlotSymbol::reel(std::int32_t reel) const
{
    return validReel(reel) ? reels_[reel].get() : nullptr;
}

} // namespace app
