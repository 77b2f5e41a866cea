// Nocturne's double-up pay table beside the reels: eight line-bonus rows with their pays, and the double-up title.
#include "nocturne/ObjectNCT_DupPayTable.h"

#include "GameLib/MicaHandle.h"
#include "framework/screen/MultiFrameMicaHandle.h"
#include "framework/screen/ObjNumberMicaHandle.h"
#include "nocturne/NocturneArt.h"

namespace app {

namespace {
// Rows 0 to 7 use tracks 2 to 9 and the closing follows at 10, so a change of kRows must also move
// kTableClose.
constexpr std::uint32_t kTableOpen = 0, kTableStill = 1, kFirstRow = 2, kTableClose = 10;
constexpr std::uint32_t kRowBlink = 7, kRowDigits = 7;
// The number of row i sits on the locator's cast 2 + i.
constexpr std::int32_t kFirstRowCast = 2;
constexpr std::int32_t kTitleIn = 0, kTitleHold = 1, kTitleOut = 2;
constexpr std::int32_t kTitleHoldFrames = 30;
} // namespace

ObjectNCT_DupPayTable::ObjectNCT_DupPayTable() = default;
ObjectNCT_DupPayTable::~ObjectNCT_DupPayTable() = default;

bool ObjectNCT_DupPayTable::load()
{
    table_ = std::make_unique<MultiFrameMicaHandle>();
    loadNocturneMica(*table_, NocturneSet::DoubleUp, "paytable");
    for (auto& n : numbers_) {
        n = std::make_unique<ObjNumberMicaHandle>();
        loadNocturneMica(*n, NocturneSet::DoubleUp, "Num_02");
    }
    locator_ = std::make_unique<glb::MicaHandle>();
    loadNocturneMica(*locator_, NocturneSet::DoubleUp, "Num_02_pos");
    title_ = std::make_unique<glb::MicaHandle>();
    loadNocturneMica(*title_, NocturneSet::DoubleUp, "double_up_title");
    return true;
}

bool ObjectNCT_DupPayTable::isReady()
{
    // The handles are created and released together, so the null test on the table stands for the
    // rest.
    if (!table_ || !table_->isReady() || !locator_->isReady() || !title_->isReady())
        return false;
    for (auto& n : numbers_)
        if (!n->isReady())
            return false;
    return true;
}

void ObjectNCT_DupPayTable::onStart()
{
    table_->selectTrack(kTableStill);
    // A row's track loops so that its highlight lasts until clearPayHighlights(). The opening and
    // closing must run once, because update() waits for their end.
    for (std::uint32_t t = kFirstRow; t < kFirstRow + kRows; ++t)
        table_->setTrackLoop(t, true);
    table_->setTrackLoop(kTableOpen, false);
    table_->setTrackLoop(kTableClose, false);
    for (auto& n : numbers_) {
        n->setupFromScene();
        n->setDigitCount(kRowDigits);
        n->setValueImmediate(0);
    }
    title_->setAnime(kTitleIn);
    title_->stop();
    titleState_ = 0;
    visible_ = opening_ = closing_ = false;
}

bool ObjectNCT_DupPayTable::release()
{
    table_.reset();
    for (auto& n : numbers_)
        n.reset();
    locator_.reset();
    title_.reset();
    return true;
}

// Any flag but 0 opens, unlike showPayTableStill(), where only 1 shows the table. The table stays
// visible while it closes, and update() hides it at the end of the track.
void ObjectNCT_DupPayTable::openClosePayTable(std::int32_t flag)
{
    visible_ = true;
    table_->setVisible(true);
    if (flag != 0) {
        opening_ = true;
        closing_ = false;
        playTrackFrom(*table_, kTableOpen, false);
        locator_->setAnime(0);
        locator_->setFrame(0.0f);
    } else {
        closing_ = true;
        opening_ = false;
        playTrackFrom(*table_, kTableClose, false);
        // The locator is not played in step with the table; it is set to a bank and frame for the
        // closing, as the other calls do for the opening and the still.
        locator_->setAnime(2);
        locator_->setFrame(2.0f);
    }
}

void ObjectNCT_DupPayTable::showPayTableStill(std::int32_t flag)
{
    visible_ = flag == 1;
    table_->setVisible(visible_);
    // Both flags are dropped, or a closing that was under way could still make update() hide the
    // table just shown.
    opening_ = closing_ = false;
    table_->selectTrack(kTableStill);
    table_->setTrackFrame(kTableStill, 0.0f);
    locator_->setAnime(1);
    locator_->setFrame(1.0f);
}

// Row 3 plays table track 5 and blinks number 3. Rows lit earlier are left alone, so several can
// be lit together, and a hidden table is made visible.
void ObjectNCT_DupPayTable::highlightPayRow(std::int32_t row)
{
    if (row < 0 || row >= kRows)
        return;
    const std::uint32_t track = kFirstRow + std::uint32_t(row);
    table_->setTrackFrame(track, 0.0f);
    table_->playTrack(track);
    visible_ = true;
    table_->setVisible(true);
    ObjNumberMicaHandle& n = *numbers_[row];
    n.setTrackFrame(kRowBlink, 0.0f);
    n.setTrackLoop(kRowBlink, true);
    n.playTrack(kRowBlink);
}

// Each track is rewound as well as stopped, so no row or number is left partway through its
// highlight.
void ObjectNCT_DupPayTable::clearPayHighlights()
{
    for (std::uint32_t t = kFirstRow; t < kFirstRow + kRows; ++t) {
        table_->stopTrack(t);
        table_->setTrackFrame(t, 0.0f);
    }
    for (auto& n : numbers_) {
        n->stopTrack(kRowBlink);
        n->setTrackFrame(kRowBlink, 0.0f);
    }
}

void ObjectNCT_DupPayTable::setPayRowNumber(std::int32_t row, std::uint32_t value)
{
    if (row >= 0 && row < kRows)
        numbers_[row]->setValueImmediate(value);
}

// Starts the title from its entry, whatever state it was in; update() takes it through the hold
// and the exit. It is drawn only while the table is visible.
void ObjectNCT_DupPayTable::playTitle()
{
    playBank(*title_, kTitleIn, false);
    titleState_ = 1;
    titleFrames_ = 0;
}

ObjNumberMicaHandle* ObjectNCT_DupPayTable::number(std::int32_t row) const
{
    return row >= 0 && row < kRows ? numbers_[row].get() : nullptr;
}

void ObjectNCT_DupPayTable::update()
{
    // The end of the closing hides the table, while the end of the opening just clears the flag
    // and leaves it shown.
    if (closing_ && table_->isCurrentTrackEnded()) {
        visible_ = false;
        closing_ = false;
    }
    if (opening_ && table_->isCurrentTrackEnded())
        opening_ = false;
    table_->applyAllTracks();
    for (std::int32_t i = 0; i < kRows; ++i) {
        float m[12];
        // The locator updates further down, so the rows' numbers take the pose from before this
        // step.
        locator_->getCastMatrix(m, 0, kFirstRowCast + i);
        numbers_[i]->setMatrix(m);
    }
    // The title comes in, holds a second and leaves.
    ++titleFrames_;
    // The else chain allows one state change per call, so a bank just started gets its update
    // below before its end is tested.
    if (titleState_ == 1 && title_->isEnd()) {
        playBank(*title_, kTitleHold, true);
        titleState_ = 2;
        // The count runs in every state but is read only in the hold, so it must start from 0
        // here. The test is greater than 30, so the exit begins on the 31st update after this one.
        titleFrames_ = 0;
    } else if (titleState_ == 2 && titleFrames_ > kTitleHoldFrames) {
        playBank(*title_, kTitleOut, false);
        titleState_ = 3;
    } else if (titleState_ == 3 && title_->isEnd()) {
        title_->setAnime(kTitleIn);
        title_->stop();
        // State 0 stops draw() from drawing the title, which is already back on its entry bank for
        // the next playTitle().
        titleState_ = 0;
    }
    table_->update();
    locator_->update();
    title_->update();
    for (auto& n : numbers_) {
        // The blink track has to be applied to the number before its update.
        n->applyTrack(kRowBlink);
        n->update();
    }
}

void ObjectNCT_DupPayTable::draw(glb::SceneHandle* scene)
{
    if (!visible_)
        return;
    table_->draw(scene);
    for (auto& n : numbers_)
        n->draw(scene);
    if (titleState_ != 0)
        title_->draw(scene);
}

} // namespace app
