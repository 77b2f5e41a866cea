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
// Frame on which holdFrames parks the lit win frames.
constexpr float kHeldFrame = 7.0f;
constexpr std::int32_t kAllLevelsBank = 4;
constexpr const char* kBonusScenes[ObjectNCT_SlotSymbol::kReels] = {"Symbol_Bonus", "Symbol_Bonus", "Symbol_Bonus",
                                                                   "Symbol_Bonus", "Symbol_Bonus"};
constexpr SlotSymbolLayout kWindowLayout{192, 224, 248, 216, 84, 140, 1112, 648};

// Puts a handle to rest on frame 0. playCellSymbol only starts handles that stand exactly on that
// frame, so a reset that merely stopped them would leave a symbol unable to play again.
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

ObjectNCT_SlotSymbol::ObjectNCT_SlotSymbol() : SlotSymbolWindow(kWindowLayout) {}
ObjectNCT_SlotSymbol::~ObjectNCT_SlotSymbol() = default;

// An id outside 0 to kSymbols - 1 takes entry 0, so the table is never indexed past its ends.
const char* ObjectNCT_SlotSymbol::symbolScene(std::int32_t s) { return kSymbolScenes[s >= 0 && s < kSymbols ? s : 0]; }

void ObjectNCT_SlotSymbol::loadSetScene(glb::MicaHandle& handle, const char* scene)
{
    loadNocturneMica(handle, NocturneSet::Main, scene);
}

bool ObjectNCT_SlotSymbol::load()
{
    // The bonus reels are loaded like the other title's, but this title never shows them.
    loadWindow(kSymbolScenes, kBonusScenes, "Symbol_Bonus");
    for (auto& s : sparkles_)
        s = loadMain("Symbol_Bonus_kira");
    // Every cell owns one handle per colour, 60 for the five by three window, so a colour change
    // only picks another handle and loads nothing.
    for (auto& f : frames_)
        for (std::int32_t k = 0; k < kColours; ++k) {
            f.handle[k] = loadMain(kFrameScenes[k]);
            f.on[k] = 0;
        }
    invalid_ = loadMain("syubol_invalid_zoon");
    // Without a core no reels are built here and load still returns true. That is why
    // requestReelStop, setReelStopSounds and draw test reels_[r] before using it.
    if (GameLogicNCT* core = NocturneSlotTitle::core())
        buildReels(core->mainSlot());
    return true;
}

// A null handle counts as not ready, so the answer is false before load and after release.
// onStart, update and draw use sparkles, frames and the invalid zone without a null test and rely
// on this having returned true.
bool ObjectNCT_SlotSymbol::isReady()
{
    if (!isWindowReady())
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
    startWindow();
    for (std::int32_t c = 0; c < kWindowCells; ++c) {
        // Cells run along the rows: cell 7 is reel 7 % 5 = 2, row 7 / 5 = 1.
        const std::int32_t x = reelX(c % kReels), y = rowY(c / kReels);
        for (std::int32_t k = 0; k < kColours; ++k) {
            rewind(*frames_[c].handle[k]);
            placeAt(*frames_[c].handle[k], x, y);
            frames_[c].on[k] = 0;
        }
        placeAt(*sparkles_[c], x, y);
        sparkles_[c]->setVisible(false);
    }
    // Level 5, which setInvalidZone turns into bank 4.
    setInvalidZone(kAllLevelsBank + 1);
}

bool ObjectNCT_SlotSymbol::release()
{
    releaseWindow();
    for (std::int32_t c = 0; c < kWindowCells; ++c) {
        sparkles_[c].reset();
        for (auto& h : frames_[c].handle)
            h.reset();
    }
    invalid_.reset();
    return true;
}

// Hands the reel the five symbols it lands on along with its stop index, both taken from the
// logic. Nothing happens if the reel is outside the window, was not built, or is not one of the
// logic's reels.
void ObjectNCT_SlotSymbol::requestReelStop(const SlotLogic& logic, std::int32_t reel)
{
    if (!validReel(reel) || !reels_[reel] || reel >= logic.reelCount())
        return;
    std::uint32_t targets[5];
    reelLandingSymbols(logic, reel, targets);
    reels_[reel]->setStopTarget(targets, 5, logic.getStop(reel));
}

void ObjectNCT_SlotSymbol::setReelStopSounds(const std::int32_t ids[5])
{
    for (std::int32_t r = 0; r < kReels; ++r)
        if (reels_[r])
            reels_[r]->setStopSound(ids[r]);
}

// Stills the cell's symbols, hides its sparkle and drops its frames in all colours. colour_ stays
// as showFrameColour left it.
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

// Runs through all symbol handles of the cell, so the caller need not know which symbol is showing
// there.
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

// Plays once. Nothing here hides the sparkle at its end: it stays visible until resetCell or
// onStart.
void ObjectNCT_SlotSymbol::playCellSparkle(std::int32_t cell)
{
    if (!validCell(cell))
        return;
    glb::MicaHandle& s = *sparkles_[cell];
    s.setVisible(true);
    s.setLoop(false);
    s.play();
}

// Only sets the flag that makes draw show this colour; the animation is started by
// showFrameColour, so flags have to be set before that call. A cell may carry several colours at
// once.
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

// Stops and rewinds all colours in all cells first, then loops the chosen one where its flag is
// set, so the running frames start together from frame 0. With colour 2 just the cells with on[2]
// set play; an out-of-range colour such as -1 is still stored in colour_ and leaves everything at
// rest.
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

// Works on each flagged colour, not just colour_. A later showFrameColour rewinds the frames and
// so ends the hold.
void ObjectNCT_SlotSymbol::holdFrames()
{
    for (auto& f : frames_)
        for (std::int32_t k = 0; k < kColours; ++k)
            if (f.on[k] != 0) {
                f.handle[k]->stop();
                f.handle[k]->setFrame(kHeldFrame);
            }
}

// Levels 1 to 5 select banks 0 to 4, so level 3 gives bank 2. Any other level keeps the current
// bank.
void ObjectNCT_SlotSymbol::setInvalidZone(std::int32_t level)
{
    if (invalid_ && level >= 1 && level <= kReels)
        invalid_->setAnime(level - 1);
}

void ObjectNCT_SlotSymbol::update()
{
    ++frameCounter_;
    updateWindow();
    for (std::int32_t c = 0; c < kWindowCells; ++c) {
        for (auto& h : frames_[c].handle)
            h->update();
        sparkles_[c]->update();
    }
    invalid_->update();
}

// The call order is the stacking order. The mask comes before the reels it clips, and frames and
// sparkles come after the scatters so that they stay on top of them.
void ObjectNCT_SlotSymbol::draw(glb::SceneHandle* scene)
{
    drawMask(scene);
    drawReels(scene);
    invalid_->draw(scene);
    // Scatters stand above their neighbours' overhanging art.
    for (std::int32_t r = 0; r < kReels; ++r) {
        // A reel with a non-zero offset is between two cells, where the fixed reelX and rowY
        // positions would not match its symbols.
        if (!reels_[r] || reels_[r]->cellOffset() != 0)
            continue;
        for (std::int32_t k = 0; k < kRows; ++k)
            if (reels_[r]->getSymbolAt(k) == std::uint32_t(kScatter)) {
                // Draws the scatter again over the reels. Row 2 of reel 3 is cell 2 * 5 + 3 = 13.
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
    flushOverlay(scene);
}

bool ObjectNCT_SlotSymbol::cellFrame(std::int32_t cell, std::int32_t colour) const
{
    return validCell(cell) && colour >= 0 && colour < kColours && frames_[cell].on[colour] != 0;
}

// Returns the handle whether or not the colour is lit; cellFrame tells that. The window keeps
// ownership, and release destroys the handle.
glb::MicaHandle* ObjectNCT_SlotSymbol::frameHandle(std::int32_t cell, std::int32_t colour) const
{
    return validCell(cell) && colour >= 0 && colour < kColours ? frames_[cell].handle[colour].get() : nullptr;
}

glb::MicaHandle* ObjectNCT_SlotSymbol::sparkle(std::int32_t cell) const
{
    return validCell(cell) ? sparkles_[cell].get() : nullptr;
}

} // namespace app
