// Zephyr's pay table on the upper screen: every pay times the bet per line, the rows the game hits lit.
#include "zephyr/ObjectZPR_PayTable.h"

#include "GameLib/MicaHandle.h"
#include "cabinet/BackupCommon.h"
#include "framework/SlotLogic.h"
#include "framework/screen/MultiFrameMicaHandle.h"
#include "framework/screen/ObjNumberMicaHandle.h"
#include "zephyr/GameLogicZPR.h"
#include "zephyr/ZephyrArt.h"
#include "zephyr/ZephyrOperations.h"
#include "zephyr/ZephyrSlotTitle.h"

namespace app {

namespace {
// Shows 27 pays as number displays pinned to a sliding table, over two backdrops. Pays come from
// the main game's logic times the bet, set first by load() and again whenever setPayTableValues()
// is called. Highlights run on table tracks of their own beside the slide tracks, and update()
// applies both kinds, moves the numbers with the table and ends slides. The flag shown_ gates the
// table and numbers, not the backdrops.
enum TableTrack : std::uint32_t { kSlideIn = 0, kShownTrack = 1, kSlideOut = 2, kFirstHighlight = 3 };
constexpr std::uint32_t kLastHighlight = 29;
constexpr std::uint32_t kValueDigits = 5;
// Blink tracks of the value numbers; column 0 uses the large digits of its own file.
std::uint32_t blinkTrack(std::int32_t row) { return row / 9 == 0 ? 5 : 6; }
} // namespace

ObjectZPR_PayTable::ObjectZPR_PayTable() = default;
ObjectZPR_PayTable::~ObjectZPR_PayTable() = default;

bool ObjectZPR_PayTable::load()
{
    const char* backdrops[2] = {"Background_01", "Background_02"};
    for (int i = 0; i < 2; ++i) {
        backdrops_[i] = std::make_unique<glb::MicaHandle>();
        loadZephyrMica(*backdrops_[i], ZephyrSet::Sub, backdrops[i]);
    }
    for (std::int32_t r = 0; r < kCells; ++r) {
        // Rows 0 to 8 form column 0 and take one digit file; rows 9 to 26 take the other, so their
        // blink tracks differ.
        values_[r] = std::make_unique<ObjNumberMicaHandle>();
        loadZephyrMica(*values_[r], ZephyrSet::Sub, r / 9 == 0 ? "Num_03" : "Num_04");
    }
    table_ = std::make_unique<MultiFrameMicaHandle>();
    loadZephyrMica(*table_, ZephyrSet::Sub, "Paytable");
    shown_ = 1;
    slidingIn_ = slidingOut_ = 0;
    std::uint32_t bet = 1;
    if (auto b = ZephyrSlotTitle::blocks())
        bet = b->common.getBet();
    // Runs before onStart(), which therefore has to carry these values across its own setup.
    setPayTableValues(bet);
    return true;
}

bool ObjectZPR_PayTable::isReady()
{
    if (!table_ || !table_->isReady() || !backdrops_[0]->isReady() || !backdrops_[1]->isReady())
        return false;
    for (auto& v : values_)
        if (!v->isReady())
            return false;
    return true;
}

void ObjectZPR_PayTable::onStart()
{
    for (auto& b : backdrops_) {
        b->setLoop(false);
        b->play();
    }
    table_->selectTrack(kShownTrack);
    for (std::uint32_t t = kFirstHighlight; t <= kLastHighlight; ++t)
        table_->setTrackLoop(t, true);
    for (std::int32_t r = 0; r < kCells; ++r) {
        ObjNumberMicaHandle& v = *values_[r];
        // The scene's digit count would take the blink tracks for digits.
        const std::uint32_t shown = v.shownValue();
        v.setupFromScene();
        v.setDigitCount(kValueDigits);
        v.setValueImmediate(shown);
        if (r / 9 != 0) {
            // In the shared digit file, track 5 is not the blink but a fixed frame per column: 1
            // for rows 9 to 17, 0 for rows 18 to 26.
            v.setTrackFrame(5, r / 9 == 1 ? 1.0f : 0.0f);
            v.applyTrack(5);
        }
    }
}

bool ObjectZPR_PayTable::release()
{
    for (auto& b : backdrops_)
        b.reset();
    table_.reset();
    for (auto& v : values_)
        v.reset();
    return true;
}

void ObjectZPR_PayTable::slidePayTable(bool in)
{
    table_->selectTrack(in ? kSlideIn : kSlideOut);
    // Each slide starts at frame 0 of its own track, and update() watches that current track for
    // its end.
    table_->setCurrentTrackFrame(0.0f);
    table_->playCurrentTrack();
    shown_ = 1;
    (in ? slidingIn_ : slidingOut_) = 1;
}

void ObjectZPR_PayTable::setPayTableShown(bool on)
{
    // Drops a slide in progress, so update() cannot change shown_ after this call.
    slidingIn_ = slidingOut_ = 0;
    shown_ = on ? 1 : 0;
    // Shown: the slide-out's first frame is the table fully in; hidden: ready to slide in.
    table_->selectTrack(on ? kSlideOut : kSlideIn);
    table_->stopCurrentTrack();
    table_->setCurrentTrackFrame(0.0f);
}

void ObjectZPR_PayTable::highlightPayCell(std::int32_t row)
{
    if (row < 0 || row >= kCells)
        return;
    const std::uint32_t track = highlightTrack(row);
    table_->setTrackLoop(track, true);
    table_->setTrackFrame(track, 0.0f);
    table_->playTrack(track);
    shown_ = 1;
    ObjNumberMicaHandle& v = *values_[row];
    v.setTrackLoop(blinkTrack(row), true);
    v.playTrack(blinkTrack(row));
}

// Stops and rewinds every highlight and blink, lit or not, so callers need not remember which rows
// were hit.
void ObjectZPR_PayTable::clearPayHighlights()
{
    for (std::uint32_t t = kFirstHighlight; t <= kLastHighlight; ++t) {
        table_->stopTrack(t);
        table_->setTrackFrame(t, 0.0f);
    }
    for (std::int32_t r = 0; r < kCells; ++r) {
        values_[r]->stopTrack(blinkTrack(r));
        values_[r]->setTrackFrame(blinkTrack(r), 0.0f);
    }
}

void ObjectZPR_PayTable::setPayValue(std::int32_t row, std::uint32_t value)
{
    if (row >= 0 && row < kCells)
        values_[row]->setValueImmediate(value); // pays are never rolled
}

void ObjectZPR_PayTable::setPayTableValues(std::uint32_t bet)
{
    // With no game logic the numbers keep what they show.
    GameLogicZPR* core = ZephyrSlotTitle::core();
    if (core == nullptr)
        return;
    const SlotLogic& slot = core->mainSlot();
    // Stops at the shorter of the table and the logic's pay rows. A pay of 50 at a bet of 3 shows
    // 150.
    for (std::int32_t r = 0; r < kCells && r < slot.payRowCount(); ++r)
        setPayValue(r, slot.payRowValue(r) * bet);
}

ObjNumberMicaHandle* ObjectZPR_PayTable::value(std::int32_t row) const
{
    return row >= 0 && row < kCells ? values_[row].get() : nullptr;
}

void ObjectZPR_PayTable::update()
{
    // The table stays drawn until its slide-out ends; a finished slide-in leaves shown_ set.
    if (slidingOut_ != 0 && table_->isCurrentTrackEnded()) {
        shown_ = 0;
        slidingOut_ = 0;
    }
    if (slidingIn_ != 0 && table_->isCurrentTrackEnded())
        slidingIn_ = 0;
    for (auto& b : backdrops_)
        b->update();
    for (std::uint32_t t = kFirstHighlight; t <= kLastHighlight; ++t)
        table_->applyTrack(t);
    table_->applyTrack(kSlideIn);
    table_->applyTrack(kShownTrack);
    table_->applyTrack(kSlideOut);
    // Attached on every update, so the numbers follow the table as it slides; row 13 uses cast 62
    // + 12 + 1 = 75.
    for (std::int32_t r = 0; r < kCells; ++r)
        attachToCast(*values_[r], *table_, valueCast(r), false);
    table_->update();
    for (std::int32_t r = 0; r < kCells; ++r) {
        // Column 0 applies track 5 and the others track 6, which leaves the fixed track 5 of the
        // latter as onStart() set it.
        values_[r]->applyTrack(blinkTrack(r));
        values_[r]->update();
    }
}

void ObjectZPR_PayTable::draw(glb::SceneHandle* scene)
{
    // The backdrops are drawn first, beneath the table, and stay when the table has slid out.
    for (auto& b : backdrops_)
        if (b->isVisible())
            b->draw(scene);
    if (shown_ == 0)
        return;
    table_->draw(scene);
    for (auto& v : values_)
        v->draw(scene);
}

} // namespace app
