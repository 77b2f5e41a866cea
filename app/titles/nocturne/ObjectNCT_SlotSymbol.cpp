// Nocturne's reel window: five reels behind a stencil mask, win frames, bonus sparkles and overlays.
#include "nocturne/ObjectNCT_SlotSymbol.h"

#include "GameLib/MicaHandle.h"
#include "GameLib/PrimitiveHandle.h"
#include "framework/SlotLogic.h"
#include "framework/screen/ObjBonusReelMicaHandle.h"
#include "framework/screen/ObjNumberMicaHandle.h"
#include "framework/screen/ReelWindow.h"
#include "framework/screen/SlotReelObj.h"
#include "nocturne/GameLogicNCT.h"
#include "nocturne/NocturneArt.h"
#include "nocturne/NocturneSlotTitle.h"

namespace app {

namespace {

// One file per symbol id; 0 is never drawn and 12 only fills the table.
constexpr const char* kSymbolScenes[ObjectNCT_SlotSymbol::kSymbols] = {
    "Symbol_wild", "Symbol_l4", "Symbol_l3",   "Symbol_l2",      "Symbol_l1",      "Symbol_h3",       "Symbol_h2",
    "Symbol_h1",   "Symbol_topaward", "Symbol_wild", "Symbol_Bonus", "Symbol_scatter", "win_frame_red"};
constexpr const char* kFrameScenes[ObjectNCT_SlotSymbol::kColours] = {"win_frame_red", "win_frame_blue",
                                                                      "win_frame_green", "win_frame_white"};
constexpr std::int32_t kCellWidth = 224, kPitch = 216;
constexpr float kWindowX = 84, kWindowY = 140, kWindowW = 1112, kWindowH = 648;
constexpr float kFramesPerSecond = 30.0f;
constexpr float kHeldFrame = 7.0f;
constexpr std::int32_t kAllLevelsBank = 4;

std::int32_t reelX(std::int32_t reel) { return 192 + kCellWidth * reel; }
std::int32_t rowY(std::int32_t row) { return 248 + kPitch * row; }
bool validReel(std::int32_t reel) { return reel >= 0 && reel < ObjectNCT_SlotSymbol::kReels; }
bool validCell(std::int32_t cell) { return cell >= 0 && cell < ObjectNCT_SlotSymbol::kWindowCells; }

void placeAt(glb::MicaHandle& h, std::int32_t x, std::int32_t y)
{
    h.resetMatrix();
    h.translate(float(x), float(y));
}

void rewind(glb::MicaHandle& h)
{
    h.setLoop(false);
    h.stop();
    h.setFrame(0.0f);
}

std::unique_ptr<glb::MicaHandle> loadMain(const char* scene)
{
    auto h = std::make_unique<glb::MicaHandle>();
    loadNocturneMica(*h, NocturneSet::Main, scene);
    return h;
}

} // namespace

ObjectNCT_SlotSymbol::ObjectNCT_SlotSymbol() = default;
ObjectNCT_SlotSymbol::~ObjectNCT_SlotSymbol() = default;

bool ObjectNCT_SlotSymbol::load()
{
    for (auto& cell : symbols_)
        for (std::int32_t s = 0; s < kSymbols; ++s)
            cell[s] = loadMain(kSymbolScenes[s]);
    // Loaded like the other title's bonus reels, but this title never shows them.
    for (std::int32_t r = 0; r < kReels; ++r) {
        bonusReels_[r] = std::make_unique<ObjBonusReelMicaHandle>();
        loadNocturneMica(*bonusReels_[r], NocturneSet::Main, "Symbol_Bonus");
        bonusOdds_[r] = std::make_unique<ObjNumberMicaHandle>();
        loadNocturneMica(*bonusOdds_[r], NocturneSet::Main, "Symbol_Bonus");
    }
    for (auto& s : sparkles_)
        s = loadMain("Symbol_Bonus_kira");
    for (auto& f : frames_)
        for (std::int32_t k = 0; k < kColours; ++k) {
            f.handle[k] = loadMain(kFrameScenes[k]);
            f.on[k] = 0;
        }
    invalid_ = loadMain("syubol_invalid_zoon");
    mask_ = std::make_unique<glb::SpriteHandle>(false, 1);
    overlay_ = std::make_unique<glb::SpriteHandle>(false, std::uint32_t(kCells));
    overlay_->setBlendEnable(true);
    fade_ = MoveCalc{};
    if (GameLogicNCT* core = NocturneSlotTitle::core())
        buildReels(core->mainSlot());
    hidden_ = 0;
    return true;
}

bool ObjectNCT_SlotSymbol::isReady()
{
    for (auto& cell : symbols_)
        for (auto& h : cell)
            if (!h || !h->isReady())
                return false;
    for (std::int32_t r = 0; r < kReels; ++r)
        if (!bonusReels_[r] || !bonusReels_[r]->isReady() || !bonusOdds_[r]->isReady())
            return false;
    for (std::int32_t c = 0; c < kWindowCells; ++c) {
        if (!sparkles_[c] || !sparkles_[c]->isReady())
            return false;
        for (auto& h : frames_[c].handle)
            if (!h || !h->isReady())
                return false;
    }
    return invalid_ && invalid_->isReady();
}

void ObjectNCT_SlotSymbol::onStart()
{
    setupReelWindowMask(*mask_);
    for (auto& cell : symbols_)
        for (auto& h : cell) {
            h->setLoop(false);
            stencilInsideReelWindow(*h);
        }
    for (std::int32_t r = 0; r < kReels; ++r) {
        bonusReels_[r]->setVisible(false);
        bonusOdds_[r]->setVisible(false);
    }
    for (std::int32_t c = 0; c < kWindowCells; ++c) {
        const std::int32_t x = reelX(c % kReels), y = rowY(c / kReels);
        for (std::int32_t k = 0; k < kColours; ++k) {
            rewind(*frames_[c].handle[k]);
            placeAt(*frames_[c].handle[k], x, y);
            frames_[c].on[k] = 0;
        }
        placeAt(*sparkles_[c], x, y);
        sparkles_[c]->setVisible(false);
    }
    setInvalidZone(kAllLevelsBank + 1);
}

bool ObjectNCT_SlotSymbol::release()
{
    for (auto& cell : symbols_)
        for (auto& h : cell)
            h.reset();
    for (std::int32_t r = 0; r < kReels; ++r) {
        bonusReels_[r].reset();
        bonusOdds_[r].reset();
        reels_[r].reset();
    }
    for (std::int32_t c = 0; c < kWindowCells; ++c) {
        sparkles_[c].reset();
        for (auto& h : frames_[c].handle)
            h.reset();
    }
    invalid_.reset();
    mask_.reset();
    overlay_.reset();
    return true;
}

void ObjectNCT_SlotSymbol::buildReels(const SlotLogic& logic)
{
    for (std::int32_t r = 0; r < kReels && r < logic.reelCount(); ++r) {
        const std::vector<std::uint32_t> strip = reelStripSymbols(logic, r);
        reels_[r] = std::make_unique<ObjectNCT_SlotReelObj>();
        reels_[r]->setStrip(strip.data(), std::int32_t(strip.size()));
        reels_[r]->setPitch(kPitch);
        setReelResult(logic, r);
    }
}

void ObjectNCT_SlotSymbol::setReelResult(const SlotLogic& logic, std::int32_t reel)
{
    if (validReel(reel) && reels_[reel] && reel < logic.reelCount())
        reels_[reel]->setStopIndex(logic.getStop(reel));
}

void ObjectNCT_SlotSymbol::requestReelStop(const SlotLogic& logic, std::int32_t reel)
{
    if (!validReel(reel) || !reels_[reel] || reel >= logic.reelCount())
        return;
    std::uint32_t targets[5];
    reelLandingSymbols(logic, reel, targets);
    reels_[reel]->setStopTarget(targets, 5, logic.getStop(reel));
}

void ObjectNCT_SlotSymbol::startAllReels()
{
    for (auto& r : reels_)
        if (r)
            r->startSpin();
}

void ObjectNCT_SlotSymbol::setReelStopSounds(const std::int32_t ids[5])
{
    for (std::int32_t r = 0; r < kReels; ++r)
        if (reels_[r])
            reels_[r]->setStopSound(ids[r]);
}

bool ObjectNCT_SlotSymbol::isReelIdle(std::int32_t reel) const
{
    return !validReel(reel) || !reels_[reel] || reels_[reel]->isIdle();
}

bool ObjectNCT_SlotSymbol::isReelStopped(std::int32_t reel) const
{
    return !validReel(reel) || !reels_[reel] || reels_[reel]->isStopped();
}

bool ObjectNCT_SlotSymbol::areAllReelsIdle() const
{
    for (std::int32_t r = 0; r < kReels; ++r)
        if (!isReelIdle(r))
            return false;
    return true;
}

void ObjectNCT_SlotSymbol::resetCell(std::int32_t cell)
{
    if (!validCell(cell))
        return;
    for (auto& h : symbols_[cell])
        rewind(*h);
    sparkles_[cell]->setVisible(false);
    for (std::int32_t k = 0; k < kColours; ++k) {
        rewind(*frames_[cell].handle[k]);
        frames_[cell].on[k] = 0;
    }
}

void ObjectNCT_SlotSymbol::resetAllCells()
{
    for (std::int32_t c = 0; c < kWindowCells; ++c)
        resetCell(c);
}

void ObjectNCT_SlotSymbol::playCellSymbol(std::int32_t cell)
{
    if (!validCell(cell))
        return;
    // A handle already past its first frame keeps its own animation running.
    for (auto& h : symbols_[cell])
        if (h->getFrame() == 0.0f) {
            h->setLoop(true);
            h->play();
        }
}

void ObjectNCT_SlotSymbol::playCellSparkle(std::int32_t cell)
{
    if (!validCell(cell))
        return;
    glb::MicaHandle& s = *sparkles_[cell];
    s.setVisible(true);
    s.setLoop(false);
    s.play();
}

void ObjectNCT_SlotSymbol::setCellFrame(std::int32_t cell, std::int32_t colour)
{
    if (validCell(cell) && colour >= 0 && colour < kColours)
        frames_[cell].on[colour] = 1;
}

void ObjectNCT_SlotSymbol::clearCellFrames(std::int32_t cell)
{
    if (validCell(cell))
        for (auto& on : frames_[cell].on)
            on = 0;
}

void ObjectNCT_SlotSymbol::showFrameColour(std::int32_t colour)
{
    for (auto& f : frames_)
        for (auto& h : f.handle) {
            h->stop();
            h->setFrame(0.0f);
        }
    colour_ = colour;
    if (colour < 0 || colour >= kColours)
        return;
    for (auto& f : frames_)
        if (f.on[colour] != 0) {
            f.handle[colour]->setLoop(true);
            f.handle[colour]->play();
        }
}

void ObjectNCT_SlotSymbol::holdFrames()
{
    for (auto& f : frames_)
        for (std::int32_t k = 0; k < kColours; ++k)
            if (f.on[k] != 0) {
                f.handle[k]->stop();
                f.handle[k]->setFrame(kHeldFrame);
            }
}

void ObjectNCT_SlotSymbol::setInvalidZone(std::int32_t level)
{
    if (invalid_ && level >= 1 && level <= kReels)
        invalid_->setAnime(level - 1);
}

void ObjectNCT_SlotSymbol::startOverlayFade(float from, float to, float seconds)
{
    fade_.startLinear(from, to - from, std::int32_t(seconds * kFramesPerSecond));
}

void ObjectNCT_SlotSymbol::setBonusReelVisible(std::int32_t reel, bool on)
{
    if (validReel(reel) && bonusReels_[reel])
        bonusReels_[reel]->setVisible(on);
}

void ObjectNCT_SlotSymbol::setBonusOddsVisible(std::int32_t reel, bool on)
{
    if (validReel(reel) && bonusOdds_[reel])
        bonusOdds_[reel]->setVisible(on);
}

void ObjectNCT_SlotSymbol::update()
{
    ++frameCounter_;
    for (auto& r : reels_)
        if (r)
            r->update();
    for (auto& cell : symbols_)
        for (auto& h : cell)
            h->update();
    for (std::int32_t r = 0; r < kReels; ++r) {
        bonusReels_[r]->update();
        bonusOdds_[r]->update();
    }
    for (std::int32_t c = 0; c < kWindowCells; ++c) {
        for (auto& h : frames_[c].handle)
            h->update();
        sparkles_[c]->update();
    }
    fade_.step();
    invalid_->update();
}

void ObjectNCT_SlotSymbol::drawSymbol(glb::SceneHandle* scene, std::int32_t cell, std::int32_t symbol, std::int32_t x,
                                      std::int32_t y)
{
    if (symbol == hidden_ || symbol < 0 || symbol >= kSymbols)
        return;
    glb::MicaHandle& h = *symbols_[cell][symbol];
    placeAt(h, x, y);
    h.draw(scene);
    drawn_.push_back({cell, symbol, x, y});
}

void ObjectNCT_SlotSymbol::putOverlayQuad(std::int32_t x, std::int32_t y)
{
    overlay_->putRect(float(x - kPitch / 2), float(y - kPitch / 2), float(kPitch), float(kPitch),
                      ore::Color32(255, 255, 255, overlayAlpha_));
    ++overlayQuads_;
}

void ObjectNCT_SlotSymbol::draw(glb::SceneHandle* scene)
{
    drawn_.clear();
    overlayQuads_ = 0;
    mask_->putRect(kWindowX, kWindowY, kWindowW, kWindowH, ore::Color32(255, 255, 255, 255));
    mask_->flush(scene);
    float fade = 0.0f;
    fade_.getValue(fade);
    overlayAlpha_ = std::uint8_t((fade < 0.0f ? 0.0f : (fade > 1.0f ? 1.0f : fade)) * 255.0f);
    for (std::int32_t r = 0; r < kReels; ++r) {
        if (!reels_[r])
            continue;
        const ObjectNCT_SlotReelObj& reel = *reels_[r];
        const std::int32_t offset = reel.cellOffset();
        const std::int32_t rows = offset != 0 ? kRows + 1 : kRows;
        for (std::int32_t k = 0; k < rows; ++k) {
            const std::int32_t y = rowY(k) - offset;
            drawSymbol(scene, k * kReels + r, std::int32_t(reel.getSymbolAt(k)), reelX(r), y);
            putOverlayQuad(reelX(r), y);
        }
    }
    invalid_->draw(scene);
    // Scatters stand above their neighbours' overhanging art.
    for (std::int32_t r = 0; r < kReels; ++r) {
        if (!reels_[r] || reels_[r]->cellOffset() != 0)
            continue;
        for (std::int32_t k = 0; k < kRows; ++k)
            if (reels_[r]->getSymbolAt(k) == std::uint32_t(kScatter)) {
                drawSymbol(scene, k * kReels + r, kScatter, reelX(r), rowY(k));
                putOverlayQuad(reelX(r), rowY(k));
            }
    }
    for (auto& f : frames_)
        for (std::int32_t k = 0; k < kColours; ++k)
            if (f.on[k] != 0)
                f.handle[k]->draw(scene);
    for (auto& s : sparkles_)
        if (s->isVisible())
            s->draw(scene);
    overlay_->flush(scene);
}

bool ObjectNCT_SlotSymbol::cellFrame(std::int32_t cell, std::int32_t colour) const
{
    return validCell(cell) && colour >= 0 && colour < kColours && frames_[cell].on[colour] != 0;
}

glb::MicaHandle* ObjectNCT_SlotSymbol::symbolHandle(std::int32_t cell, std::int32_t symbol) const
{
    return cell >= 0 && cell < kCells && symbol >= 0 && symbol < kSymbols ? symbols_[cell][symbol].get() : nullptr;
}

glb::MicaHandle* ObjectNCT_SlotSymbol::frameHandle(std::int32_t cell, std::int32_t colour) const
{
    return validCell(cell) && colour >= 0 && colour < kColours ? frames_[cell].handle[colour].get() : nullptr;
}

glb::MicaHandle* ObjectNCT_SlotSymbol::sparkle(std::int32_t cell) const
{
    return validCell(cell) ? sparkles_[cell].get() : nullptr;
}

ObjectNCT_SlotReelObj* ObjectNCT_SlotSymbol::reel(std::int32_t reel) const
{
    return validReel(reel) ? reels_[reel].get() : nullptr;
}

} // namespace app
