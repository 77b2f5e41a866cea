// The five-reel slot titles' reel window, instantiated for the reel motions the titles use.
#include "framework/screen/SlotSymbolWindow.h"

#include "GameLib/MicaHandle.h"
#include "GameLib/PrimitiveHandle.h"
#include "framework/SlotLogic.h"
#include "framework/screen/ObjBonusReelMicaHandle.h"
#include "framework/screen/ObjNumberMicaHandle.h"
#include "framework/screen/ReelWindow.h"

namespace app {

namespace {
// Runs the picture side of the reel window: reel objects supply positions and symbols, and a
// separate handle for every symbol in every cell draws them. loadWindow creates the handles,
// isWindowReady is polled until they are loaded, and startWindow prepares them before updateWindow
// and the draw methods run. Within a frame drawMask comes first, since it resets the draw records
// and sets the overlay's alpha; drawReels then collects overlay quads that flushOverlay draws.
// Reels are made separately by buildReels and may be absent, which the reel loops and queries
// allow for.
constexpr float kFramesPerSecond = 30.0f;
} // namespace

template <class Reel>
SlotSymbolWindow<Reel>::SlotSymbolWindow(const SlotSymbolLayout& layout) : layout_(layout)
{
}

// Defined here because the header only forward-declares the handle classes, and unique_ptr needs
// their full types to delete them.
template <class Reel>
SlotSymbolWindow<Reel>::~SlotSymbolWindow() = default;

template <class Reel>
void SlotSymbolWindow<Reel>::placeAt(glb::MicaHandle& handle, std::int32_t x, std::int32_t y)
{
    handle.resetMatrix();
    handle.translate(float(x), float(y));
}

template <class Reel>
void SlotSymbolWindow<Reel>::loadWindow(const char* const* symbolScenes, const char* const* bonusScenes,
                                        const char* oddsScene)
{
    // Twenty cells are three resting rows and the partly shown fourth, five reels wide. Each has
    // its own handle for all 13 symbols, 260 in total, so equal symbols in different cells keep
    // separate state.
    for (auto& cell : symbols_)
        for (std::int32_t s = 0; s < kSymbols; ++s) {
            cell[s] = std::make_unique<glb::MicaHandle>();
            loadSetScene(*cell[s], symbolScenes[s]);
        }
    for (std::int32_t r = 0; r < kReels; ++r) {
        bonusReels_[r] = std::make_unique<ObjBonusReelMicaHandle>();
        loadSetScene(*bonusReels_[r], bonusScenes[r]);
        bonusMeters_[r] = std::make_unique<ObjNumberMicaHandle>();
        loadSetScene(*bonusMeters_[r], oddsScene);
    }
    mask_ = std::make_unique<glb::SpriteHandle>(false, 1);
    // Room for the most quads drawReels puts in a frame: five reels of four rows.
    overlay_ = std::make_unique<glb::SpriteHandle>(false, std::uint32_t(kCells));
    overlay_->setBlendEnable(true);
    fade_ = MoveCalc{};
    // A reload goes back to hiding symbol 0, so setHiddenSymbol has to be called after loadWindow.
    hidden_ = 0;
}

template <class Reel>
bool SlotSymbolWindow<Reel>::isWindowReady() const
{
    // A null handle counts as not ready, which makes the answer false before loadWindow and after
    // releaseWindow.
    for (auto& cell : symbols_)
        for (auto& h : cell)
            if (!h || !h->isReady())
                return false;
    for (std::int32_t r = 0; r < kReels; ++r)
        if (!bonusReels_[r] || !bonusReels_[r]->isReady() || !bonusMeters_[r] || !bonusMeters_[r]->isReady())
            return false;
    return true;
}

// Dereferences the handles unchecked, so loadWindow must have run. Bonus reels and odds stay
// hidden until their visibility setters turn them on.
template <class Reel>
void SlotSymbolWindow<Reel>::startWindow()
{
    setupReelWindowMask(*mask_);
    for (auto& cell : symbols_)
        for (auto& h : cell) {
            h->setLoop(false);
            stencilInsideReelWindow(*h);
        }
    for (std::int32_t r = 0; r < kReels; ++r) {
        bonusReels_[r]->setVisible(false);
        bonusMeters_[r]->setVisible(false);
    }
}

// Also drops the reels, which then report idle. updateWindow and the draw methods must not run
// again before the next loadWindow.
template <class Reel>
void SlotSymbolWindow<Reel>::releaseWindow()
{
    for (auto& cell : symbols_)
        for (auto& h : cell)
            h.reset();
    for (std::int32_t r = 0; r < kReels; ++r) {
        bonusReels_[r].reset();
        bonusMeters_[r].reset();
        reels_[r].reset();
    }
    mask_.reset();
    overlay_.reset();
}

template <class Reel>
void SlotSymbolWindow<Reel>::buildReels(const SlotLogic& slot)
{
    // The double-up rebuilds the window for its strips and back on every view.
    for (std::int32_t r = 0; r < kReels && r < slot.reelCount(); ++r) {
        reelStripSymbols(slot, r, stripScratch_);
        // Renewing resets the pitch, the strip length and the stop sound. Pitch and strip
        // therefore have to be set before setReelResult, which works out a position from both, and
        // the reel takes its place silently.
        renewReel(reels_[r]);
        reels_[r]->setPitch(layout_.pitch);
        reels_[r]->setStrip(stripScratch_.data(), std::int32_t(stripScratch_.size()));
        setReelResult(slot, r);
    }
}

template <class Reel>
void SlotSymbolWindow<Reel>::setReelResult(const SlotLogic& slot, std::int32_t reel)
{
    if (validReel(reel) && reels_[reel] && reel < slot.reelCount())
        reels_[reel]->setStopIndex(slot.getStop(reel));
}

template <class Reel>
void SlotSymbolWindow<Reel>::startAllReels()
{
    for (auto& r : reels_)
        if (r)
            r->startSpin();
}

template <class Reel>
bool SlotSymbolWindow<Reel>::isReelIdle(std::int32_t reel) const
{
    return !validReel(reel) || !reels_[reel] || reels_[reel]->isIdle();
}

// True already during the bounce, so it comes before isReelIdle in a normal landing.
template <class Reel>
bool SlotSymbolWindow<Reel>::isReelStopped(std::int32_t reel) const
{
    return !validReel(reel) || !reels_[reel] || reels_[reel]->isStopped();
}

template <class Reel>
bool SlotSymbolWindow<Reel>::areAllReelsIdle() const
{
    for (std::int32_t r = 0; r < kReels; ++r)
        if (!isReelIdle(r))
            return false;
    return true;
}

template <class Reel>
void SlotSymbolWindow<Reel>::startOverlayFade(float from, float to, float seconds)
{
    // Takes the change rather than the end value, and a whole number of frames: 0.5 seconds gives
    // 15, while anything under a thirtieth of a second gives 0.
    fade_.startLinear(from, to - from, std::int32_t(seconds * kFramesPerSecond));
}

template <class Reel>
void SlotSymbolWindow<Reel>::setBonusReelVisible(std::int32_t reel, bool on)
{
    if (validReel(reel) && bonusReels_[reel])
        bonusReels_[reel]->setVisible(on);
}

template <class Reel>
void SlotSymbolWindow<Reel>::setBonusOddsVisible(std::int32_t reel, bool on)
{
    if (validReel(reel) && bonusMeters_[reel])
        bonusMeters_[reel]->setVisible(on);
}

template <class Reel>
void SlotSymbolWindow<Reel>::updateWindow()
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
    // One step per call, so the fade lasts its stated seconds only when this runs 30 times a
    // second.
    fade_.step();
}

template <class Reel>
void SlotSymbolWindow<Reel>::drawMask(glb::SceneHandle* scene)
{
    drawn_.clear();
    overlayQuads_ = 0;
    mask_->putRect(layout_.windowX, layout_.windowY, layout_.windowW, layout_.windowH,
                   ore::Color32(255, 255, 255, 255));
    mask_->flush(scene);
    float fade = 0.0f;
    fade_.getValue(fade);
    // Clamped before the conversion, as a float outside the byte's range has no defined result. A
    // fade of 0.5 gives 127, and 1.5 gives 255.
    overlayAlpha_ = std::uint8_t((fade < 0.0f ? 0.0f : (fade > 1.0f ? 1.0f : fade)) * 255.0f);
}

template <class Reel>
void SlotSymbolWindow<Reel>::drawSymbol(glb::SceneHandle* scene, std::int32_t cell, std::int32_t symbol,
                                        std::int32_t x, std::int32_t y)
{
    // The range check guards the array index below; the cell is the caller's responsibility. An
    // empty strip yields symbol 0, which is skipped while hidden_ is 0. Skipped symbols are not
    // recorded in drawn_.
    if (symbol == hidden_ || symbol < 0 || symbol >= kSymbols)
        return;
    glb::MicaHandle& h = *symbols_[cell][symbol];
    placeAt(h, x, y);
    h.draw(scene);
    drawn_.push_back({cell, symbol, x, y});
}

template <class Reel>
void SlotSymbolWindow<Reel>::putOverlayQuad(std::int32_t x, std::int32_t y)
{
    const std::int32_t size = layout_.pitch;
    // x and y are the cell's centre, and the quad is a square with the pitch as its side.
    overlay_->putRect(float(x - size / 2), float(y - size / 2), float(size), float(size),
                      ore::Color32(255, 255, 255, overlayAlpha_));
    ++overlayQuads_;
}

template <class Reel>
void SlotSymbolWindow<Reel>::drawReels(glb::SceneHandle* scene)
{
    for (std::int32_t i = 0; i < kReels; ++i) {
        if (!reels_[i])
            continue;
        const Reel& reel = *reels_[i];
        const std::int32_t offset = reel.cellOffset();
        // Between cells a fourth row fills the gap at the bottom. At pitch 100 and position 250
        // the top index is 2 and the offset 50, so indexes 2 to 5 are drawn 50 pixels higher than
        // at rest. Row 3 of reel 4 uses cell 19, the last one.
        const std::int32_t rows = offset != 0 ? kRows + 1 : kRows;
        for (std::int32_t r = 0; r < rows; ++r) {
            const std::int32_t y = rowY(r) - offset;
            const auto symbol = std::int32_t(reel.getSymbolAt(r));
            if (offset != 0 || !hidesSymbolAtRest(i, symbol))
                drawSymbol(scene, r * kReels + i, symbol, reelX(i), y);
            // Put even where the symbol was skipped, so the overlay covers the whole window
            // evenly.
            putOverlayQuad(reelX(i), y);
        }
    }
}

template <class Reel>
void SlotSymbolWindow<Reel>::drawBonusReels(glb::SceneHandle* scene, const std::int32_t rowOfReel[kReels])
{
    for (std::int32_t i = 0; i < kReels; ++i) {
        // Rows are taken at their resting height, without the reel's scroll offset.
        const std::int32_t y = rowY(rowOfReel[i]);
        if (bonusReels_[i]->isVisible()) {
            placeAt(*bonusReels_[i], reelX(i), y);
            bonusReels_[i]->draw(scene);
        }
        if (bonusMeters_[i]->isVisible()) {
            placeAt(*bonusMeters_[i], reelX(i), y);
            bonusMeters_[i]->draw(scene);
        }
    }
}

// Separate from drawReels so that a title can choose where the overlay falls in its draw order.
template <class Reel>
void SlotSymbolWindow<Reel>::flushOverlay(glb::SceneHandle* scene)
{
    overlay_->flush(scene);
}

// Accepts all 20 cells, including 15 to 19 of the partly shown row, and returns null after
// releaseWindow. The window keeps ownership.
template <class Reel>
glb::MicaHandle* SlotSymbolWindow<Reel>::symbolHandle(std::int32_t cell, std::int32_t symbol) const
{
    return cell >= 0 && cell < kCells && symbol >= 0 && symbol < kSymbols ? symbols_[cell][symbol].get() : nullptr;
}

template <class Reel>
ObjBonusReelMicaHandle* SlotSymbolWindow<Reel>::bonusReel(std::int32_t reel) const
{
    return validReel(reel) ? bonusReels_[reel].get() : nullptr;
}

template <class Reel>
ObjNumberMicaHandle* SlotSymbolWindow<Reel>::bonusMeter(std::int32_t reel) const
{
    return validReel(reel) ? bonusMeters_[reel].get() : nullptr;
}

// Null until buildReels has made the reel. A rebuild assigns into the same object, so the pointer
// stays valid until releaseWindow.
template <class Reel>
Reel* SlotSymbolWindow<Reel>::reel(std::int32_t reel) const
{
    return validReel(reel) ? reels_[reel].get() : nullptr;
}

// The member definitions are in this file and the header declares these instantiations extern, so
// a further reel type needs a line in both places or it will not link.
template class SlotSymbolWindow<SlotReelObj>;
template class SlotSymbolWindow<ObjectNCT_SlotReelObj>;

} // namespace app
