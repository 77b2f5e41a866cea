// Everything around and over MosaicDePico's cells: frames, win lines, darkening, cell layers, double-up frame.
#include "mosaicdepico/ObjectMSC_ReelFrame.h"

#include <algorithm>

#include "GameLib/MicaHandle.h"
#include "GameLib/PrimitiveHandle.h"
#include "framework/SlotLogic.h"
#include "framework/screen/MultiFrameMicaHandle.h"
#include "mosaicdepico/MscArt.h"

namespace app {

namespace {

// Runs the animated decoration over a board of three by three cells and draws it in layers around
// a darkening pass. Callers start animations through the public methods, which change track or
// bank state at once; update() then carries out the queued follow-ups, works out the darkening and
// applies the tracks, and draw() paints the result. The frame animation plays a board track and a
// track per cell side by side, so a base number is kept per cell to know which track to apply.
// Wins are shown in two steps: marks are gathered over the cells first, then the marked cells are
// highlighted.
constexpr const char* kCellLayerScenes[] = {"rainbow_waku",   "rainbow_waku_02", "free_spin_moji",
                                        "symbol_mara_02", "stop_effect",     "free_spin_dodai"};
// Six updates take the darkening from nothing to alpha 128, about half black.
constexpr std::int32_t kDarkFrames = 6, kDarkAlpha = 128;
// Tracks of the double-up frame: picks 0 to 2 use tracks 4 to 6, so closing comes at 7.
constexpr std::uint32_t kDupChoice = 2, kDupChoiceLoop = 3, kDupPick = 4, kDupClosing = 7;

// Restarts a bank from frame 0 whatever the handle was doing. With loop false, updateLayers() can
// wait for its end.
void showBank(glb::MicaHandle& h, std::int32_t bank, bool loop)
{
    h.setVisible(true);
    h.setAnime(bank);
    h.setFrame(0.0f);
    h.setLoop(loop);
    h.play();
}

// Neither bank nor frame is set here; updateLayers() sets them first where it wants a given rest
// pose.
void hideStopped(glb::MicaHandle& h)
{
    h.setLoop(false);
    h.stop();
    h.setVisible(false);
}

} // namespace

ObjectMSC_ReelFrame::ObjectMSC_ReelFrame() = default;
ObjectMSC_ReelFrame::~ObjectMSC_ReelFrame() = default;

bool ObjectMSC_ReelFrame::load()
{
    frame_.anim = std::make_unique<MultiFrameMicaHandle>();
    loadMscMica(*frame_.anim, MscSet::Main, "symbol_waku");
    lines_.anim = std::make_unique<MultiFrameMicaHandle>();
    loadMscMica(*lines_.anim, MscSet::Main, "win_line");
    dupFrame_.anim = std::make_unique<MultiFrameMicaHandle>();
    loadMscMica(*dupFrame_.anim, MscSet::DoubleUp, "d_up_symbol_waku");
    // Each cell owns its handles, since the cells run their effects independently of each other.
    for (Cell& c : cells_)
        for (std::int32_t k = 0; k < kLayers; ++k) {
            c.layers[k] = std::make_unique<glb::MicaHandle>();
            loadMscMica(*c.layers[k], MscSet::Main, kCellLayerScenes[k]);
        }
    // Room for nine rectangles, as one update adds at most one per cell.
    dark_ = std::make_unique<glb::SpriteHandle>(false, std::uint32_t(kCells));
    dark_->setBlendEnable(true);
    return true;
}

// Null handles are tested first, so this is also false before load() and after release().
bool ObjectMSC_ReelFrame::isReady()
{
    for (const Tracked* t : {&frame_, &lines_, &dupFrame_})
        if (!t->anim || !t->anim->isReady())
            return false;
    for (Cell& c : cells_)
        for (auto& h : c.layers)
            if (!h || !h->isReady())
                return false;
    return true;
}

bool ObjectMSC_ReelFrame::release()
{
    frame_.anim.reset();
    lines_.anim.reset();
    dupFrame_.anim.reset();
    for (Cell& c : cells_)
        for (auto& h : c.layers)
            h.reset();
    dark_.reset();
    return true;
}

// The old track is stopped before current is overwritten, as its number is lost afterwards. A
// queued follow-up is left alone, so callers that must not have it run clear pending themselves.
void ObjectMSC_ReelFrame::play(Tracked& t, std::uint32_t track, bool loop)
{
    t.anim->setVisible(true);
    t.anim->stopTrack(t.current);
    t.current = track;
    t.anim->selectTrack(track);
    t.anim->setTrackFrame(track, 0.0f);
    t.anim->setTrackLoop(track, loop);
    t.anim->playTrack(track);
}

// Holds a single follow-up: a second call before it runs replaces the first.
void ObjectMSC_ReelFrame::queue(Tracked& t, std::uint32_t track, bool loop, bool hideInstead)
{
    t.pending = true;
    t.next = track;
    t.nextLoop = loop;
    t.hideInstead = hideInstead;
}

void ObjectMSC_ReelFrame::runQueue(Tracked& t)
{
    if (!t.pending || !t.anim->isTrackEnded(t.current))
        return;
    if (t.hideInstead) {
        // Hiding also moves current to next, so later calls stop and apply the track that is
        // selected.
        t.anim->stopTrack(t.current);
        t.current = t.next;
        t.anim->selectTrack(t.next);
        t.anim->setVisible(false);
    } else {
        play(t, t.next, t.nextLoop);
    }
    // Cleared after either branch, so a follow-up runs once.
    t.pending = false;
}

void ObjectMSC_ReelFrame::onStart()
{
    resetAnimations();
    // A line shows only with a win: at rest the eight lines hide on their last frames.
    stopWinLines();
    // The letters and the base keep their state over later resets; they start hidden.
    for (Cell& c : cells_)
        for (Layer k : {Letters, FreeSpinBase})
            hideStopped(*c.layers[k]);
}

// Works on the current tracks and four cell layers: cell bases, lit flags and the darkening stay
// as they are.
void ObjectMSC_ReelFrame::resetAnimations()
{
    for (Tracked* t : {&frame_, &lines_}) {
        t->anim->setTrackFrame(t->current, 0.0f);
        t->anim->setTrackLoop(t->current, false);
        t->anim->stopTrack(t->current);
        t->pending = false;
    }
    dupFrame_.anim->stopTrack(dupFrame_.current);
    dupFrame_.anim->setVisible(false);
    dupFrame_.pending = false;
    for (Cell& c : cells_)
        for (Layer k : {Rainbow, Rainbow2, MaracasGlow, StopEffect})
            hideStopped(*c.layers[k]);
}

// Starts the cell's own track beside the board track, without touching frame_.current. Base Stop
// with cell 4 gives track 39 + 4 = 43. The cell's former track is not stopped here; it only drops
// out of the tracks that update() applies by base.
void ObjectMSC_ReelFrame::playCellTrack(std::int32_t i, std::int32_t base, bool loop)
{
    cells_[i].base = base;
    const auto track = std::uint32_t(base + i);
    frame_.anim->setVisible(true);
    frame_.anim->setTrackFrame(track, 0.0f);
    frame_.anim->setTrackLoop(track, loop);
    frame_.anim->playTrack(track);
}

// The base is recorded although the track stops, so update() applies the stopped track from now
// on.
void ObjectMSC_ReelFrame::stopCellTrack(std::int32_t i, std::int32_t base)
{
    cells_[i].base = base;
    frame_.anim->setTrackLoop(std::uint32_t(base + i), false);
    frame_.anim->stopTrack(std::uint32_t(base + i));
}

void ObjectMSC_ReelFrame::showIdleFrames()
{
    for (std::int32_t i = 0; i < kCells; ++i)
        playCellTrack(i, Rest, false);
}

void ObjectMSC_ReelFrame::showSpinFrames()
{
    for (std::int32_t i = 0; i < kCells; ++i) {
        // playCellTrack() does not stop the cell's former track, so the rest track is stopped by
        // hand first.
        frame_.anim->stopTrack(std::uint32_t(Rest + i));
        playCellTrack(i, Spin, false);
    }
}

// Loops the lit track and restarts the six-update fade. Several cells lit in one go still share
// one fade, and cells lit before stay lit.
void ObjectMSC_ReelFrame::highlightCell(std::int32_t i)
{
    if (!valid(i))
        return;
    playCellTrack(i, Lit, true);
    // Over the double-up frame a lit cell darkens nothing.
    if (frame_.current == kDupRest)
        return;
    cells_[i].lit = 1;
    darkening_ = true;
    countdown_ = kDarkFrames;
}

// Ends the darkening of the whole board, not of this cell alone, so code that also lights cells
// has to call this before highlightCell().
void ObjectMSC_ReelFrame::unlight(std::int32_t i)
{
    stopCellTrack(i, Lit);
    cells_[i].lit = 0;
    darkening_ = false;
    countdown_ = 0;
}

void ObjectMSC_ReelFrame::clearCellHighlight(std::int32_t i)
{
    if (valid(i))
        unlight(i);
}

void ObjectMSC_ReelFrame::clearAllHighlights()
{
    for (std::int32_t i = 0; i < kCells; ++i) {
        // A cell at rest keeps its rest track; the others change to a stopped lit track.
        if (cells_[i].base != Rest)
            stopCellTrack(i, Lit);
        hideStopped(*cells_[i].layers[MaracasGlow]);
        hideStopped(*cells_[i].layers[StopEffect]);
        cells_[i].lit = 0;
    }
    darkening_ = false;
}

// Starts the tracks of the paying lines and adds their cells to marks. Entries are only ever set
// to 1, so the caller passes a zeroed array.
void ObjectMSC_ReelFrame::markLines(const SlotLogic& logic, std::uint8_t marks[kCells])
{
    for (std::int32_t l = 0; l < logic.lineCount() && l < kLines; ++l) {
        if (logic.lineWin(l, 1) == 0) {
            if (l < kCells)
                unlight(l);
            continue;
        }
        const std::int32_t r = logic.lineWinRow(l);
        const std::uint32_t* cells = logic.line(l);
        // Three cells are marked unless the pay row is of kind 1 with a smaller count: a count of
        // 2 marks the line's first two cells, a count of 5 is cut to 3. A row index out of range
        // leaves the three.
        std::uint32_t n = 3;
        if (r >= 0 && r < logic.payRowCount() && logic.payRow(r).kind == 1)
            n = std::min<std::uint32_t>(logic.payRow(r).count, 3);
        for (std::uint32_t k = 0; k < n; ++k)
            if (cells[k] < std::uint32_t(kCells))
                marks[cells[k]] = 1;
        lines_.anim->setVisible(true);
        lines_.anim->selectTrack(std::uint32_t(l));
        // Several lines can loop together; current ends up as the last paying one.
        lines_.current = std::uint32_t(l);
        lines_.anim->setTrackFrame(std::uint32_t(l), 0.0f);
        lines_.anim->setTrackLoop(std::uint32_t(l), true);
        lines_.anim->playTrack(std::uint32_t(l));
    }
}

void ObjectMSC_ReelFrame::light(const std::uint8_t marks[kCells])
{
    for (std::int32_t i = 0; i < kCells; ++i)
        if (marks[i] != 0)
            highlightCell(i);
}

void ObjectMSC_ReelFrame::showLineWins(const SlotLogic& logic)
{
    std::uint8_t marks[kCells] = {};
    markLines(logic, marks);
    // This has to follow markLines(), whose unlight() calls switch the darkening off.
    light(marks);
    // With the countdown at 0 the next update() gets t = 1, so the full alpha of 128 comes at once
    // instead of fading in.
    countdown_ = 0;
}

// Line and scatter marks share one array, so a cell that is in both is highlighted once. The
// countdown is left at the value highlightCell() sets, so here the darkening fades in.
void ObjectMSC_ReelFrame::showWins(const SlotLogic& logic)
{
    std::uint8_t marks[kCells] = {};
    markLines(logic, marks);
    for (std::int32_t g = 0; g < logic.scatterGroupCount(); ++g)
        if (logic.scatterWin(g, 1) != 0)
            logic.markScatterGroupCells(g, marks);
    light(marks);
}

// A group that is out of range or has no win changes nothing, not even the cells already lit.
void ObjectMSC_ReelFrame::showScatterGroupWin(const SlotLogic& logic, std::int32_t group)
{
    if (group < 0 || group >= logic.scatterGroupCount() || logic.scatterWin(group, 1) == 0)
        return;
    std::uint8_t marks[kCells] = {};
    logic.markScatterGroupCells(group, marks);
    light(marks);
    countdown_ = 0;
}

void ObjectMSC_ReelFrame::stopWinLines()
{
    // A stopped line is put on its last frame, where it hides.
    for (std::uint32_t l = 0; l < std::uint32_t(kLines); ++l) {
        lines_.anim->setTrackLoop(l, false);
        lines_.anim->stopTrack(l);
        lines_.anim->setTrackFrame(l, lines_.anim->trackEndFrame(l));
    }
}

bool ObjectMSC_ReelFrame::isWinLinePlaying(std::int32_t line) const
{
    return line >= 0 && line < kLines && lines_.anim && lines_.anim->isTrackPlaying(std::uint32_t(line));
}

bool ObjectMSC_ReelFrame::isCellRainbowShown(std::int32_t i) const
{
    return valid(i) && cells_[i].layers[Rainbow] && cells_[i].layers[Rainbow]->isVisible();
}

// Relies on stopWinLines() putting lines on their end frame: a line stopped short of it still
// counts as shown.
bool ObjectMSC_ReelFrame::isWinLineShown(std::int32_t line) const
{
    if (line < 0 || line >= kLines || !lines_.anim || !lines_.anim->isVisible())
        return false;
    const auto l = std::uint32_t(line);
    return lines_.anim->isTrackPlaying(l) || lines_.anim->trackFrame(l) < lines_.anim->trackEndFrame(l);
}

std::uint32_t ObjectMSC_ReelFrame::cellFrameTrack() const { return frame_.current; }
std::uint32_t ObjectMSC_ReelFrame::doubleUpFrameTrack() const { return dupFrame_.current; }

void ObjectMSC_ReelFrame::playCellAnticipation(std::int32_t i)
{
    if (valid(i))
        playCellTrack(i, Anticipation, false);
}

// Uses the same track as playCellStop() with the effect layer on top; updateLayers() hides that
// layer when its bank ends.
void ObjectMSC_ReelFrame::playCellStopEffect(std::int32_t i)
{
    if (!valid(i))
        return;
    playCellTrack(i, Stop, false);
    showBank(*cells_[i].layers[StopEffect], 0, false);
}

void ObjectMSC_ReelFrame::playCellStop(std::int32_t i)
{
    if (!valid(i))
        return;
    playCellTrack(i, Stop, false);
    // An effect left over from an earlier stop on this cell would otherwise play on.
    hideStopped(*cells_[i].layers[StopEffect]);
}

void ObjectMSC_ReelFrame::loopCellScatter(std::int32_t i)
{
    if (!valid(i))
        return;
    playCellTrack(i, Maracas, true);
    hideStopped(*cells_[i].layers[StopEffect]);
}

// Adds the glow alone and leaves the cell's track as it is. It loops until clearAllHighlights() or
// resetAnimations() hides it.
void ObjectMSC_ReelFrame::loopCellMaracas(std::int32_t i)
{
    if (valid(i))
        showBank(*cells_[i].layers[MaracasGlow], 0, true);
}

// Bank 0 opens the rainbow, 1 loops and 2 ends it. The start flag lets updateLayers() go on to
// bank 1; clearing the end flag keeps an ending still under way from hiding the new rainbow.
void ObjectMSC_ReelFrame::startCellRainbow(std::int32_t i)
{
    if (!valid(i))
        return;
    showBank(*cells_[i].layers[Rainbow], 0, false);
    showBank(*cells_[i].layers[Rainbow2], 0, false);
    cells_[i].rainbowStart = true;
    cells_[i].rainbowEnd = false;
}

// Goes straight to the loop, so the automatic change after the opening is called off.
void ObjectMSC_ReelFrame::loopCellRainbow(std::int32_t i)
{
    if (!valid(i))
        return;
    showBank(*cells_[i].layers[Rainbow], 1, true);
    showBank(*cells_[i].layers[Rainbow2], 1, true);
    cells_[i].rainbowStart = false;
}

void ObjectMSC_ReelFrame::endCellRainbow(std::int32_t i)
{
    if (!valid(i))
        return;
    showBank(*cells_[i].layers[Rainbow], 2, false);
    showBank(*cells_[i].layers[Rainbow2], 2, false);
    // Left set, this flag would make updateLayers() take the end of bank 2 for the end of the
    // opening and loop bank 1 again.
    cells_[i].rainbowStart = false;
    cells_[i].rainbowEnd = true;
}

void ObjectMSC_ReelFrame::endAllRainbows()
{
    for (std::int32_t i = 0; i < kCells; ++i)
        endCellRainbow(i);
}

// Bank 0 opens the text, and lettersNext names the bank that loops after it, here 1.
void ObjectMSC_ReelFrame::showCellFreeSpinText(std::int32_t i)
{
    if (!valid(i))
        return;
    showBank(*cells_[i].layers[Letters], 0, false);
    cells_[i].lettersLoop = true;
    cells_[i].lettersHide = false;
    cells_[i].lettersNext = 1;
}

// Bank 2 closes the text. When it ends the layer hides, parked on bank 0, where the next showing
// begins.
void ObjectMSC_ReelFrame::hideCellFreeSpinText(std::int32_t i)
{
    if (!valid(i))
        return;
    showBank(*cells_[i].layers[Letters], 2, false);
    cells_[i].lettersLoop = false;
    cells_[i].lettersHide = true;
    cells_[i].lettersNext = 0;
}

// Shares the Letters layer with the free spin text and so replaces it; banks 3, 4 and 5 take the
// parts of 0, 1 and 2.
void ObjectMSC_ReelFrame::showCellFreeSpinAddText(std::int32_t i)
{
    if (!valid(i))
        return;
    showBank(*cells_[i].layers[Letters], 3, false);
    cells_[i].lettersLoop = true;
    cells_[i].lettersHide = false;
    cells_[i].lettersNext = 4;
}

void ObjectMSC_ReelFrame::hideCellFreeSpinAddText(std::int32_t i)
{
    if (!valid(i))
        return;
    showBank(*cells_[i].layers[Letters], 5, false);
    cells_[i].lettersLoop = false;
    cells_[i].lettersHide = true;
    cells_[i].lettersNext = 3;
}

void ObjectMSC_ReelFrame::showCellFreeSpinBase(std::int32_t i)
{
    if (valid(i))
        showBank(*cells_[i].layers[FreeSpinBase], 0, false);
}

// Acts on the looping bank 1 only: a call during the opening bank 0 is dropped, and a second call
// finds bank 2 and does not restart it.
void ObjectMSC_ReelFrame::endCellFreeSpinBase(std::int32_t i)
{
    if (valid(i) && cells_[i].layers[FreeSpinBase]->getAnime() == 1)
        showBank(*cells_[i].layers[FreeSpinBase], 2, false);
}

// Shows the open state without the opening: frame_ loops kDupRest while dupFrame_ stands on frame
// 0 of track 1, selected but not played.
void ObjectMSC_ReelFrame::showDoubleUpFrame()
{
    play(frame_, kDupRest, true);
    dupFrame_.anim->setVisible(true);
    dupFrame_.anim->stopTrack(dupFrame_.current);
    dupFrame_.current = 1;
    dupFrame_.anim->selectTrack(1);
    dupFrame_.anim->setTrackFrame(1, 0.0f);
    dupFrame_.pending = false;
}

void ObjectMSC_ReelFrame::openDoubleUpFrame()
{
    play(frame_, kDupOpen, false);
    play(dupFrame_, 0, false);
}

void ObjectMSC_ReelFrame::closeDoubleUpFrame()
{
    play(frame_, kDupClose, false);
    play(dupFrame_, kDupClosing, false);
    // play() keeps a queued step, and the choice loop must not start after the closing.
    dupFrame_.pending = false;
}

// Track 2 runs once, then runQueue() starts track 3 as a loop.
void ObjectMSC_ReelFrame::showDoubleUpChoice()
{
    play(dupFrame_, kDupChoice, false);
    queue(dupFrame_, kDupChoiceLoop, true);
}

// Values 0 to 2 play track 4, 5 or 6 and others are ignored. The queued choice loop is dropped, or
// it would replace the pick when that ends.
void ObjectMSC_ReelFrame::showDoubleUpPick(std::int32_t k)
{
    if (k < 0 || k > 2)
        return;
    play(dupFrame_, kDupPick + std::uint32_t(k), false);
    dupFrame_.pending = false;
}

// Moves each layer on when its one-shot bank has ended. It runs before the handles' own update(),
// so an end reached there is acted on in the next update.
void ObjectMSC_ReelFrame::updateLayers(Cell& c)
{
    glb::MicaHandle& r1 = *c.layers[Rainbow];
    glb::MicaHandle& r2 = *c.layers[Rainbow2];
    // Rainbow's end clears the flag for both layers, so the opening bank of Rainbow2 must not
    // outlast Rainbow's.
    if (c.rainbowStart) {
        if (r2.isEnd())
            showBank(r2, 1, true);
        if (r1.isEnd()) {
            showBank(r1, 1, true);
            c.rainbowStart = false;
        }
    }
    if (c.rainbowEnd) {
        for (glb::MicaHandle* h : {&r2, &r1})
            if (h->isEnd()) {
                h->setAnime(1);
                h->setFrame(0.0f);
                hideStopped(*h);
            }
        // Rainbow's visibility alone decides that the ending is over.
        if (!r1.isVisible())
            c.rainbowEnd = false;
    }
    glb::MicaHandle& base = *c.layers[FreeSpinBase];
    // The base needs no flag: bank 0, visible and ended, means the loop is due. Without the
    // visibility test a hidden base could show itself.
    if (base.getAnime() == 0 && base.isVisible() && base.isEnd())
        showBank(base, 1, true);
    glb::MicaHandle& letters = *c.layers[Letters];
    // The two letters flags are set as a pair by the show and hide methods, so at most one of
    // these branches is waiting.
    if (c.lettersLoop && letters.isEnd()) {
        showBank(letters, c.lettersNext, true);
        c.lettersLoop = false;
    }
    if (c.lettersHide && letters.isEnd()) {
        letters.setAnime(c.lettersNext);
        letters.setFrame(0.0f);
        hideStopped(letters);
        c.lettersHide = false;
    }
    glb::MicaHandle& effect = *c.layers[StopEffect];
    if (effect.isVisible() && effect.isEnd()) {
        if (effect.getAnime() != 0)
            showBank(effect, 0, false);
        else
            hideStopped(effect);
    }
}

void ObjectMSC_ReelFrame::update()
{
    if (darkening_) {
        if (countdown_ > 0)
            --countdown_;
        // t rises from 1/6 to 1 and is squared for a soft start: alpha goes 3, 14, 32, 56, 88,
        // 128.
        const float t = float(kDarkFrames - countdown_) / float(kDarkFrames);
        alpha_ = std::uint8_t(std::min(kDarkAlpha, std::int32_t(float(kDarkAlpha) * t * t)));
        // Cells that are not lit get a rectangle. Cell 5 is column 2, row 1, so its rectangle
        // starts at x 118 + 470 = 588, y 127 + 235 = 362.
        for (std::int32_t i = 0; i < kCells; ++i)
            if (cells_[i].lit == 0)
                dark_->putRect(float(118 + 235 * (i % 3)), float(127 + 235 * (i / 3)), 224.0f, 224.0f,
                               ore::Color32(0, 0, 0, alpha_));
    }
    // The queues run before the colours are read below, so those come from the track that is
    // current now.
    runQueue(frame_);
    runQueue(lines_);
    runQueue(dupFrame_);
    for (std::int32_t i = 0; i < kCells; ++i) {
        Cell& c = cells_[i];
        updateLayers(c);
        float m[12];
        // The layers follow the cell's part on its lit track, whichever track the cell is playing:
        // cell 4 reads part 6 on track 22.
        frame_.anim->getPartTransformAtTrack(m, std::uint32_t(Lit + i), 0, 2 + i);
        for (auto& h : c.layers)
            h->setMatrix(m);
        ore::Color32 colour;
        frame_.anim->getPartColorAtCurrentTrack(colour, 0, 2 + i);
        c.layers[Rainbow]->setColor(colour);
    }
    // The board track is applied first, then the track of each cell.
    frame_.anim->applyTrack(frame_.current);
    for (std::int32_t i = 0; i < kCells; ++i)
        frame_.anim->applyTrack(std::uint32_t(cells_[i].base + i));
    // Several win lines may play together, so applying current alone would not do.
    lines_.anim->applyAllTracks();
    dupFrame_.anim->applyTrack(dupFrame_.current);
    frame_.anim->update();
    lines_.anim->update();
    dupFrame_.anim->update();
    for (Cell& c : cells_)
        for (auto& h : c.layers)
            h->update();
}

// Painted back to front, with a separate pass over the cells for each depth, so a later layer lies
// over the earlier ones of neighbouring cells too.
void ObjectMSC_ReelFrame::draw(glb::SceneHandle* scene)
{
    for (Cell& c : cells_) {
        c.layers[FreeSpinBase]->draw(scene);
        c.layers[Rainbow2]->draw(scene);
    }
    frame_.anim->draw(scene);
    dupFrame_.anim->draw(scene);
    // Covers the bases, Rainbow2 and both frames; what is drawn after it stays bright.
    if (darkening_)
        dark_->flush(scene);
    for (Cell& c : cells_)
        c.layers[Rainbow]->draw(scene);
    lines_.anim->draw(scene);
    for (Cell& c : cells_) {
        c.layers[MaracasGlow]->draw(scene);
        c.layers[StopEffect]->draw(scene);
    }
    for (Cell& c : cells_)
        c.layers[Letters]->draw(scene);
}

} // namespace app
