// MosaicDePico's nine single-cell reels: each reel's symbols through its own square window.
#include "mosaicdepico/ObjectMSC_SlotSymbol.h"

#include <algorithm>

#include "GameLib/MicaHandle.h"
#include "GameLib/PrimitiveHandle.h"
#include "framework/SlotLogic.h"
#include "framework/screen/ReelWindow.h"
#include "framework/screen/SlotReelObj.h"
#include "mosaicdepico/GameLogicMSC.h"
#include "mosaicdepico/MosaicDePicoSlotTitle.h"
#include "mosaicdepico/MscArt.h"

namespace app {

namespace {

// Shows nine reels, one per cell of a three by three board, each clipped to its own square window,
// and plays win animations on the resting symbols. setupReels() gives the reels their strips and
// stops from the slot logic, the start, place and stop calls move them, and update() advances
// them. draw() writes the stencil mask first, then asks the reels for their symbols and offsets,
// and lays a white overlay of variable strength on top. A reel can be missing until setupReels()
// has run, so code that uses one tests for it.
constexpr const char* kSymbolScenes[ObjectMSC_SlotSymbol::kSymbols] = {
    "symbol_blank", "symbol_l05", "symbol_l04", "symbol_l03", "symbol_l02",
    "symbol_l01",   "symbol_h02", "symbol_h01", "symbol_wild", "symbol_mara"};
// Windows of 200 at a pitch of 236 leave 36 between neighbours.
constexpr std::int32_t kCellPitch = 236, kWindow = 200;
// Window r is drawn r + 1 times into the one mask, each pass adding 1, so it holds stencil value r + 1
// and reel r tests for that value alone: a symbol leaving its window does not show in its neighbour's.
constexpr std::int32_t kMaskQuads = ObjectMSC_SlotSymbol::kCells * (ObjectMSC_SlotSymbol::kCells + 1) / 2;
constexpr float kStopDeceleration = 4.0f, kFramesPerSecond = 30.0f;
// The double-up shows only the dealer's centre cell and the three cells of the players' row.
constexpr std::uint8_t kDoubleUpCells[ObjectMSC_SlotSymbol::kCells] = {0, 0, 0, 0, 1, 0, 1, 1, 1};

bool isCellIndex(std::int32_t i) { return i >= 0 && i < ObjectMSC_SlotSymbol::kCells; }
std::int32_t column(std::int32_t i) { return i % 3; }
std::int32_t row(std::int32_t i) { return i / 3; }
// Cell 7 is column 1, row 2, so its centre is x 231 + 236 = 467, y 242 + 472 = 714. draw() puts
// the window's corner 100 left of and above that, at 367 and 614.
std::int32_t centreX(std::int32_t i) { return 231 + kCellPitch * column(i); }
std::int32_t centreY(std::int32_t i) { return 242 + kCellPitch * row(i); }

void rest(glb::MicaHandle& h)
{
    h.setAnime(0);
    h.setLoop(false);
    h.stop();
    h.setFrame(0.0f);
}

} // namespace

// A number outside the table falls back to symbol 0.
const char* ObjectMSC_SlotSymbol::symbolScene(std::int32_t s) { return kSymbolScenes[s >= 0 && s < kSymbols ? s : 0]; }

ObjectMSC_SlotSymbol::ObjectMSC_SlotSymbol() = default;
ObjectMSC_SlotSymbol::~ObjectMSC_SlotSymbol() = default;

bool ObjectMSC_SlotSymbol::load()
{
    // Handles are made per reel and per set, since a symbol can show on several reels at once and
    // twice in a row on one reel, each time at its own position.
    for (auto& reel : symbols_)
        for (auto& set : reel)
            for (std::int32_t s = 0; s < kSymbols; ++s) {
                set[s] = std::make_unique<glb::MicaHandle>();
                loadMscMica(*set[s], MscSet::Main, kSymbolScenes[s]);
            }
    mask_ = std::make_unique<glb::SpriteHandle>(false, std::uint32_t(kMaskQuads));
    // Two squares per reel, as a moving reel draws two symbols.
    overlay_ = std::make_unique<glb::SpriteHandle>(false, std::uint32_t(2 * kCells));
    overlay_->setBlendEnable(true);
    fade_ = MoveCalc{};
    std::fill(shown_, shown_ + kCells, std::uint8_t(1));
    // Without a core the reels stay null until setupReels() is called, and draw() skips them.
    if (GameLogicMSC* core = MosaicDePicoSlotTitle::core())
        setupReels(core->mainEngine());
    return true;
}

bool ObjectMSC_SlotSymbol::isReady()
{
    for (auto& reel : symbols_)
        for (auto& set : reel)
            for (auto& h : set)
                if (!h || !h->isReady())
                    return false;
    return true;
}

void ObjectMSC_SlotSymbol::onStart()
{
    // Each reel's symbols draw only inside its own window.
    setupReelWindowMask(*mask_);
    for (std::int32_t r = 0; r < kCells; ++r)
        for (auto& set : symbols_[r])
            for (auto& h : set) {
                rest(*h);
                stencilInsideReelWindow(*h);
                // Must equal the number of mask passes draw() makes for this window: 1 for reel 0,
                // 9 for reel 8.
                h->setStencilRef(std::uint32_t(r + 1));
            }
}

bool ObjectMSC_SlotSymbol::release()
{
    for (auto& reel : symbols_)
        for (auto& set : reel)
            for (auto& h : set)
                h.reset();
    for (auto& r : reels_)
        r.reset();
    mask_.reset();
    overlay_.reset();
    return true;
}

// Reels beyond the logic's reel count are left as they were.
void ObjectMSC_SlotSymbol::setupReels(const SlotLogic& logic)
{
    for (std::int32_t r = 0; r < kCells && r < logic.reelCount(); ++r) {
        // Set up again on every grid shown: the reels keep their storage.
        reelStripSymbols(logic, r, stripScratch_);
        renewReel(reels_[r]);
        reels_[r]->setStrip(stripScratch_.data(), std::int32_t(stripScratch_.size()));
        reels_[r]->setPitch(kPitch);
        reels_[r]->setStopIndex(logic.getStop(r));
    }
}

void ObjectMSC_SlotSymbol::startAllReels()
{
    for (auto& r : reels_)
        if (r)
            r->startSpin();
}

// Sets the stop directly, where stopReel() passes a deceleration and placeReelStopped() adds a
// bounce. All three ignore a bad index, a missing reel and a reel the logic does not have.
void ObjectMSC_SlotSymbol::placeReel(const SlotLogic& logic, std::int32_t reel)
{
    if (isCellIndex(reel) && reels_[reel] && reel < logic.reelCount())
        reels_[reel]->setStopIndex(logic.getStop(reel));
}

void ObjectMSC_SlotSymbol::stopReel(const SlotLogic& logic, std::int32_t reel)
{
    if (isCellIndex(reel) && reels_[reel] && reel < logic.reelCount())
        reels_[reel]->stopAt(logic.getStop(reel), kStopDeceleration);
}

void ObjectMSC_SlotSymbol::placeReelStopped(const SlotLogic& logic, std::int32_t reel)
{
    if (isCellIndex(reel) && reels_[reel] && reel < logic.reelCount())
        reels_[reel]->placeAndBounce(logic.getStop(reel));
}

// Sounds are indexed by reel number, so a missing reel skips its entry without shifting the
// others.
void ObjectMSC_SlotSymbol::setStopSounds(const std::int32_t ids[kCells])
{
    for (std::int32_t r = 0; r < kCells; ++r)
        if (reels_[r])
            reels_[r]->setStopSound(ids[r]);
}

void ObjectMSC_SlotSymbol::setSlowStart(std::int32_t reel)
{
    if (isCellIndex(reel) && reels_[reel])
        reels_[reel]->setGradualStart();
}

void ObjectMSC_SlotSymbol::clearSlowStarts()
{
    for (auto& r : reels_)
        if (r)
            r->clearGradualStart();
}

// A missing reel counts as idle, so areAllReelsIdle() does not wait for it.
bool ObjectMSC_SlotSymbol::isReelIdle(std::int32_t reel) const
{
    return !isCellIndex(reel) || !reels_[reel] || reels_[reel]->isIdle();
}

bool ObjectMSC_SlotSymbol::isReelStopped(std::int32_t reel) const
{
    return !isCellIndex(reel) || !reels_[reel] || reels_[reel]->isStopped();
}

bool ObjectMSC_SlotSymbol::areAllReelsIdle() const
{
    for (std::int32_t r = 0; r < kCells; ++r)
        if (!isReelIdle(r))
            return false;
    return true;
}

// Here a missing reel gives false, unlike in the idle and stopped tests.
bool ObjectMSC_SlotSymbol::isReelAtFullSpeed(std::int32_t reel) const
{
    return isCellIndex(reel) && reels_[reel] && !reels_[reel]->isStopped() && reels_[reel]->isAtSpinSpeed();
}

// Null for a bad index or a missing reel. This object keeps ownership, so the pointer must not be
// used after release().
const SlotReelObj* ObjectMSC_SlotSymbol::reel(std::int32_t reel) const
{
    return isCellIndex(reel) ? reels_[reel].get() : nullptr;
}

void ObjectMSC_SlotSymbol::playSymbolWin(std::int32_t cell)
{
    if (!isCellIndex(cell))
        return;
    // All symbols of set 0 switch, so there is no need to ask the reel which one is showing. A
    // reel at rest draws from set 0.
    for (auto& h : symbols_[cell][0]) {
        h->setAnime(1);
        h->setLoop(true);
        h->play();
    }
}

void ObjectMSC_SlotSymbol::stopSymbolWin(std::int32_t cell)
{
    if (!isCellIndex(cell))
        return;
    for (auto& h : symbols_[cell][0])
        rest(*h);
}

void ObjectMSC_SlotSymbol::stopAllSymbolWins()
{
    for (std::int32_t c = 0; c < kCells; ++c)
        stopSymbolWin(c);
}

bool ObjectMSC_SlotSymbol::isSymbolWinPlaying(std::int32_t cell) const
{
    // One handle can speak for the set, as playing and stopping a win change all of its symbols
    // together.
    return isCellIndex(cell) && symbols_[cell][0][0] && symbols_[cell][0][0]->getAnime() == 1;
}

// Marks the cells of paying lines, if lines is set, and of paying scatter groups. A negative group
// takes them all, a valid one only itself, and one past the last none: with two groups, 2 matches
// neither 0 nor 1.
void ObjectMSC_SlotSymbol::markWins(const SlotLogic& logic, bool lines, std::int32_t group,
                                    std::uint8_t marks[kCells]) const
{
    std::fill(marks, marks + kCells, std::uint8_t(0));
    // Each win is written to a zeroed scratch array and merged with OR, so earlier marks survive
    // whatever the logic writes.
    std::uint8_t part[kCells];
    const auto merge = [&] {
        for (std::int32_t c = 0; c < kCells; ++c)
            marks[c] = std::uint8_t(marks[c] | part[c]);
    };
    if (lines)
        for (std::int32_t l = 0; l < logic.lineCount(); ++l)
            if (logic.lineWin(l, 1) != 0) {
                std::fill(part, part + kCells, std::uint8_t(0));
                logic.markLineCells(l, part);
                merge();
            }
    for (std::int32_t g = 0; g < logic.scatterGroupCount(); ++g)
        if ((group < 0 || g == group) && logic.scatterWin(g, 1) != 0) {
            std::fill(part, part + kCells, std::uint8_t(0));
            logic.markScatterGroupCells(g, part);
            merge();
        }
}

void ObjectMSC_SlotSymbol::playWinSymbols(const SlotLogic& logic)
{
    std::uint8_t marks[kCells];
    markWins(logic, true, -1, marks);
    for (std::int32_t c = 0; c < kCells; ++c)
        if (marks[c] != 0)
            playSymbolWin(c);
}

void ObjectMSC_SlotSymbol::playLineWinSymbols(const SlotLogic& logic)
{
    std::uint8_t marks[kCells];
    markWins(logic, true, logic.scatterGroupCount(), marks); // a group past the last: lines alone
    for (std::int32_t c = 0; c < kCells; ++c)
        if (marks[c] != 0)
            playSymbolWin(c);
}

void ObjectMSC_SlotSymbol::playScatterGroupSymbols(const SlotLogic& logic, std::int32_t group)
{
    // A negative group must stop here, since markWins() would read it as all groups.
    if (group < 0 || group >= logic.scatterGroupCount())
        return;
    std::uint8_t marks[kCells];
    markWins(logic, false, group, marks);
    for (std::int32_t c = 0; c < kCells; ++c)
        if (marks[c] != 0)
            playSymbolWin(c);
}

// Changes the drawing only; hidden reels are still updated. The double-up leaves cells 4, 6, 7 and
// 8.
void ObjectMSC_SlotSymbol::setDoubleUpLayout(bool on)
{
    for (std::int32_t c = 0; c < kCells; ++c)
        shown_[c] = on ? kDoubleUpCells[c] : 1;
}

void ObjectMSC_SlotSymbol::startFade(float from, float to, float seconds)
{
    // The second argument is the change, not the target: 1 to 0 in 0.5 seconds gives a change of
    // -1 over 15 frames. Part frames are cut off.
    fade_.startLinear(from, to - from, std::int32_t(seconds * kFramesPerSecond));
}

void ObjectMSC_SlotSymbol::update()
{
    for (auto& r : reels_)
        if (r)
            r->update();
    for (auto& reel : symbols_)
        for (auto& set : reel)
            for (auto& h : set)
                h->update();
    fade_.step();
}

void ObjectMSC_SlotSymbol::drawSymbol(glb::SceneHandle* scene, std::int32_t reel, std::int32_t row,
                                      std::uint32_t symbol, std::int32_t y)
{
    const std::int32_t x = centreX(reel);
    // symbol is unsigned, so one comparison catches any number outside the table. A symbol that is
    // skipped is not recorded in drawn_ either.
    if (shown_[reel] != 0 && symbol < std::uint32_t(kSymbols)) {
        glb::MicaHandle& h = *symbols_[reel][row][symbol];
        // Without the reset the translation would add to the one from the last draw.
        h.resetMatrix();
        h.translate(float(x), float(y));
        h.draw(scene);
        drawn_.push_back({reel, std::int32_t(symbol), x, y});
    }
    // The square moves with the symbol and is added for a hidden cell too.
    overlay_->putRect(float(x - kWindow / 2), float(y - kWindow / 2), float(kWindow), float(kWindow),
                      ore::Color32(255, 255, 255, overlayAlpha_));
}

void ObjectMSC_SlotSymbol::draw(glb::SceneHandle* scene)
{
    drawn_.clear();
    for (std::int32_t r = 0; r < kCells; ++r)
        for (std::int32_t pass = 0; pass <= r; ++pass)
            mask_->putRect(float(131 + kCellPitch * column(r)), float(142 + kCellPitch * row(r)), float(kWindow),
                           float(kWindow), ore::Color32(255, 255, 255, 255));
    // The mask has to be in the stencil before the first symbol is tested against it.
    mask_->flush(scene);
    float fade = 0.0f;
    fade_.getValue(fade);
    // Clamped before the conversion, as a value outside 0 to 1 would not fit the byte; 0.5 gives
    // 127. It is set before the loop because drawSymbol() reads it.
    overlayAlpha_ = std::uint8_t(std::clamp(fade, 0.0f, 1.0f) * 255.0f);
    for (std::int32_t r = 0; r < kCells; ++r) {
        if (!reels_[r] || reels_[r]->length() == 0)
            continue;
        const SlotReelObj& reel = *reels_[r];
        const std::int32_t offset = reel.cellOffset();
        // A reel exactly on a symbol draws that one alone, from set 0, which playSymbolWin()
        // animates. Otherwise y falls as the offset grows: reel 4 at offset 100 draws at 236 + 236
        // - 100 = 372 and, one pitch lower, at 608.
        if (offset == 0) {
            drawSymbol(scene, r, 0, reel.getSymbolAt(0), centreY(r));
            continue;
        }
        // Between two symbols: the one at the top index leaving upwards, the next one coming in.
        for (std::int32_t k = 0; k < 2; ++k)
            drawSymbol(scene, r, k, reel.getSymbolAt(k), kCellPitch * row(r) + kCellPitch * k + kCellPitch - offset);
    }
    // Flushed last, so the overlay lies over the symbols.
    overlay_->flush(scene);
}

} // namespace app
