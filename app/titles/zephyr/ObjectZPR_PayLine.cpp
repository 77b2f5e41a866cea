// Zephyr's pay lines over the reels: the bet lines, their indicators, one winning line with its win, the bonus cell frames.
#include "zephyr/ObjectZPR_PayLine.h"

#include "GameLib/MicaHandle.h"
#include "cabinet/BackupCommon.h"
#include "framework/GameObjectManager.h"
#include "framework/Screen.h"
#include "framework/screen/MultiFrameMicaHandle.h"
#include "framework/screen/ObjNumberMicaHandle.h"
#include "zephyr/GameLogicZPR.h"
#include "zephyr/ObjectZPR_ReelFrame.h"
#include "zephyr/ZephyrArt.h"
#include "zephyr/ZephyrOperations.h"
#include "zephyr/ZephyrSlotTitle.h"

namespace app {

namespace {
// Shows either the lines being bet or one winning line, with an indicator per line, a win number
// and frames around bonus symbols. The show calls set track frames and flags, update() pins the
// indicators to the lines' casts and the win number to the reel frame, and draw() paints the
// groups whose flags are set. Indicator state is kept in lineCount_ and bet_ and turned into
// frames in one place, refreshIndicators(). load() must come first, and onStart() sets up the bet
// view.
constexpr std::uint32_t kAllLinesTrack = 0;
constexpr float kLit = 1.0f, kDark = 0.0f;
// The reel frame's win-number row (0 top .. 2 bottom) that keeps each line's win clear of the line.
constexpr std::int32_t kWinRowOfLine[ObjectZPR_PayLine::kLines] = {1, 0, 2, 0, 2, 1, 1, 0, 2, 1,
                                                                   1, 0, 2, 1, 1, 0, 2, 0, 2, 1};
// Cells count left to right, five to a row: cell 7 is column 2, row 1, at x = 204 + 436 = 640 and
// y = 312 + 204 = 516.
std::int32_t cellX(std::int32_t cell) { return 204 + 218 * (cell % 5); }
std::int32_t cellY(std::int32_t cell) { return 312 + 204 * (cell / 5); }
} // namespace

ObjectZPR_PayLine::ObjectZPR_PayLine() = default;
ObjectZPR_PayLine::~ObjectZPR_PayLine() = default;

bool ObjectZPR_PayLine::load()
{
    for (auto& f : frames_) {
        f = std::make_unique<glb::MicaHandle>();
        loadZephyrMica(*f, ZephyrSet::Main, "SymbolFrame");
    }
    lines_ = std::make_unique<MultiFrameMicaHandle>();
    loadZephyrMica(*lines_, ZephyrSet::Main, "Paylines");
    for (auto& i : indicators_) {
        i = std::make_unique<glb::MicaHandle>();
        loadZephyrMica(*i, ZephyrSet::Main, "PaylineIndicator");
    }
    win_ = std::make_unique<ObjNumberMicaHandle>();
    loadZephyrMica(*win_, ZephyrSet::Main, "WinDigit");
    return true;
}

bool ObjectZPR_PayLine::isReady()
{
    // A null lines_ means load() has not run or release() has; the other handles come and go with
    // it.
    if (!lines_ || !lines_->isReady() || !win_->isReady())
        return false;
    for (auto& f : frames_)
        if (!f->isReady())
            return false;
    for (auto& i : indicators_)
        if (!i->isReady())
            return false;
    return true;
}

void ObjectZPR_PayLine::onStart()
{
    for (std::int32_t c = 0; c < kCells; ++c) {
        frames_[c]->setLoop(false);
        frames_[c]->setFrame(0.0f);
        // The cells never move, so they are placed once here; the matrix is reset first so the
        // offset is not added to an earlier one.
        frames_[c]->resetMatrix();
        frames_[c]->translate(float(cellX(c)), float(cellY(c)));
    }
    lines_->setCurrentTrackLoop(false);
    lines_->setCurrentTrackFrame(kLit);
    for (auto& i : indicators_) {
        i->setLoop(false);
        i->setFrame(1.0f);
    }
    win_->setupFromScene();
    win_->setCurrentTrackLoop(false);
    win_->setCurrentTrackFrame(0.0f);
    // Without the stored blocks the view falls back to all 20 lines at a bet of 1.
    std::int32_t lines = kLines, bet = 1;
    if (auto b = ZephyrSlotTitle::blocks()) {
        lines = std::int32_t(b->common.getLines());
        bet = std::int32_t(b->common.getBet());
    }
    showBetLines(lines, bet);
}

bool ObjectZPR_PayLine::release()
{
    for (auto& f : frames_)
        f.reset();
    lines_.reset();
    for (auto& i : indicators_)
        i.reset();
    win_.reset();
    return true;
}

void ObjectZPR_PayLine::showLineCount(std::int32_t lastLine)
{
    selected_ = lastLine;
    if (lastLine == kLines - 1) {
        // All lines at once on their own track; the single-line tracks keep their frames.
        lines_->setTrackFrame(kAllLinesTrack, kLit);
        return;
    }
    lines_->setTrackFrame(kAllLinesTrack, kDark);
    for (std::int32_t l = 0; l < kLines; ++l)
        lines_->setTrackFrame(std::uint32_t(l + 1), l <= lastLine ? kLit : kDark);
}

// The all-lines track must go dark too, or it would cover the choice of a single line. A line
// outside 0 to 19 leaves every line dark.
void ObjectZPR_PayLine::showSingleLine(std::int32_t line)
{
    selected_ = line;
    lines_->setTrackFrame(kAllLinesTrack, kDark);
    for (std::int32_t l = 0; l < kLines; ++l)
        lines_->setTrackFrame(std::uint32_t(l + 1), l == line ? kLit : kDark);
}

void ObjectZPR_PayLine::setIndicatorLineCount(std::int32_t n)
{
    lineCount_ = n;
    refreshIndicators();
}

void ObjectZPR_PayLine::setIndicatorBet(std::int32_t bet)
{
    bet_ = bet;
    refreshIndicators();
}

// The bet is the frame number. With 5 lines at a bet of 3, indicators 0 to 4 show frame 3 and the
// rest frame 0.
void ObjectZPR_PayLine::refreshIndicators()
{
    for (std::int32_t l = 0; l < kLines; ++l)
        indicators_[l]->setFrame(l < lineCount_ ? float(bet_) : 0.0f);
}

// Prepares the bet lines but leaves them undrawn until setLinesShown(true); only the indicators
// appear at once. Cell frames are left alone, since clearCellFrames() ends them.
void ObjectZPR_PayLine::showBetLines(std::int32_t lineCount, std::int32_t betPerLine)
{
    showLineCount(lineCount - 1);
    linesShown_ = 0;
    bet_ = betPerLine;
    lineCount_ = lineCount;
    refreshIndicators();
    indicatorsShown_ = 1;
    winShown_ = 0;
    winRow_ = 0;
}

void ObjectZPR_PayLine::showLineWin(std::int32_t line, std::uint32_t win)
{
    linesShown_ = 1;
    winShown_ = 1;
    showSingleLine(line);
    winRow_ = line >= 0 && line < kLines ? kWinRowOfLine[line] : 0;
    win_->setValueImmediate(win);
    // Frames from the previous win are dropped before the early return, so a win without a bonus
    // shows none.
    clearCellFrames();
    GameLogicZPR* core = ZephyrSlotTitle::core();
    if (core == nullptr || !core->isBonusTriggered())
        return;
    for (std::int32_t c = 0; c < kCells; ++c)
        if (core->isBonusSymbolCell(c))
            cellFlags_[c] = 1;
    // Flagged frames restart together at frame 0, which keeps their loops in step.
    for (std::int32_t c = 0; c < kCells; ++c)
        if (cellFlags_[c] != 0) {
            frames_[c]->setLoop(true);
            frames_[c]->setFrame(0.0f);
            frames_[c]->play();
        }
}

void ObjectZPR_PayLine::clearCellFrames()
{
    for (std::int32_t c = 0; c < kCells; ++c) {
        cellFlags_[c] = 0;
        // stop() does not hide a frame; the cleared flag does, through draw().
        frames_[c]->stop();
    }
}

glb::MicaHandle* ObjectZPR_PayLine::indicator(std::int32_t line) const
{
    return line >= 0 && line < kLines ? indicators_[line].get() : nullptr;
}

glb::MicaHandle* ObjectZPR_PayLine::frameOf(std::int32_t cell) const
{
    return cell >= 0 && cell < kCells ? frames_[cell].get() : nullptr;
}

void ObjectZPR_PayLine::update()
{
    // Line l's indicator follows cast 256 + l of the lines' scene, casts 256 to 275.
    for (std::int32_t l = 0; l < kLines; ++l)
        attachToCast(*indicators_[l], *lines_, kIndicatorCast + l, false);
    lines_->applyAllTracks();
    GameObjectManager* objects = objectManager();
    auto* frame = objects ? dynamic_cast<ObjectZPR_ReelFrame*>(objects->find("ObjectZPR_ReelFrame")) : nullptr;
    // The reel frame is looked up anew on each update and may be absent or not loaded yet; the win
    // number is then not repositioned.
    if (frame != nullptr && frame->frame() != nullptr)
        attachToCast(*win_, *frame->frame(), ObjectZPR_ReelFrame::kWinRowCast + winRow_, false);
    for (auto& f : frames_)
        f->update();
    lines_->update();
    for (auto& i : indicators_)
        i->update();
    win_->update();
}

void ObjectZPR_PayLine::draw(glb::SceneHandle* scene)
{
    for (std::int32_t c = 0; c < kCells; ++c)
        if (cellFlags_[c] != 0)
            frames_[c]->draw(scene);
    if (linesShown_ != 0)
        lines_->draw(scene);
    if (indicatorsShown_ != 0)
        for (auto& i : indicators_)
            i->draw(scene);
    if (winShown_ != 0)
        win_->draw(scene);
}

} // namespace app
