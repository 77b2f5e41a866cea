// The board of Pico's pose game: the panel with a pose and a pair of cells, a mark and a touch over each cell.
#include "mosaicdepico/ObjectMSC_PosePanel.h"

#include "GameLib/MicaHandle.h"
#include "cabinet/SystemClock.h"
#include "framework/Random.h"
#include "framework/screen/MultiFrameMicaHandle.h"
#include "mosaicdepico/MscArt.h"

namespace app {

namespace {
// The unordered pairs of the eight outer cells, smaller cell first, in the panel's track order.
constexpr std::uint8_t kPairCells[ObjectMSC_PosePanel::kPairs][2] = {
    {0, 3}, {0, 6}, {0, 1}, {0, 7}, {0, 2}, {0, 5}, {0, 8}, {3, 6}, {1, 3}, {3, 7}, {2, 3}, {3, 5}, {3, 8}, {1, 6},
    {6, 7}, {2, 6}, {5, 6}, {6, 8}, {1, 7}, {1, 2}, {1, 5}, {1, 8}, {2, 7}, {5, 7}, {7, 8}, {2, 5}, {2, 8}, {5, 8}};
// Marks and touches share banks 0 and 1; bank 2 is used for a touch that ends.
constexpr std::int32_t kMarkUp = 0, kMarkShown = 1, kTouchEnd = 2;

// The openings are the even tracks 0 to 8, each followed by its still track: kind 3 opens on 6 and
// rests on 7. Kinds outside 1 to 4 share track 0.
std::uint32_t openingTrack(std::uint32_t kind) { return kind >= 1 && kind <= 4 ? 2 * kind : 0; }
} // namespace

ObjectMSC_PosePanel::ObjectMSC_PosePanel() = default;
ObjectMSC_PosePanel::~ObjectMSC_PosePanel() = default;

// The order of the cells does not matter: (6, 3) is looked up as {3, 6}, entry 7. A pair missing
// from the table, such as two equal cells or one with cell 4, gives the same track as {0, 3}.
std::uint32_t ObjectMSC_PosePanel::pairTrack(std::uint32_t a, std::uint32_t b)
{
    const std::uint32_t lo = a < b ? a : b, hi = a < b ? b : a;
    for (std::uint32_t p = 0; p < kPairs; ++p)
        if (kPairCells[p][0] == lo && kPairCells[p][1] == hi)
            return kFirstPairTrack + p;
    return kFirstPairTrack;
}

bool ObjectMSC_PosePanel::load()
{
    panel_ = std::make_unique<MultiFrameMicaHandle>();
    loadMscMica(*panel_, MscSet::Main, "pose_panel");
    for (std::int32_t i = 0; i < kCells; ++i) {
        marks_[i].anim = std::make_unique<glb::MicaHandle>();
        loadMscMica(*marks_[i].anim, MscSet::Main, "pose_maru");
        touches_[i].anim = std::make_unique<glb::MicaHandle>();
        loadMscMica(*touches_[i].anim, MscSet::Main, "pose_touch");
    }
    // Its own generator: the shuffle of the shown pair never touches a game's draws.
    random_ = std::make_unique<Random>(std::uint32_t(getCurrentTime()));
    return true;
}

// Marks and touches are not tested for null: load() creates them along with panel_ and release()
// drops them along with it, so the panel test covers them.
bool ObjectMSC_PosePanel::isReady()
{
    if (!panel_ || !panel_->isReady())
        return false;
    for (std::int32_t i = 0; i < kCells; ++i)
        if (!marks_[i].anim->isReady() || !touches_[i].anim->isReady())
            return false;
    return true;
}

bool ObjectMSC_PosePanel::release()
{
    panel_.reset();
    for (std::int32_t i = 0; i < kCells; ++i) {
        marks_[i].anim.reset();
        touches_[i].anim.reset();
    }
    random_.reset();
    return true;
}

void ObjectMSC_PosePanel::onStart()
{
    hideAll();
    for (std::int32_t i = 0; i < kCells; ++i)
        for (Queued* q : {&marks_[i], &touches_[i]}) {
            // Starting from a reset matrix, a second onStart() gives the same places. Cell 5 lands
            // at x = 231 + 472 = 703 and y = 242 + 236 = 478.
            q->anim->resetMatrix();
            q->anim->translate(float(231 + 236 * (i % 3)), float(242 + 236 * (i / 3)));
        }
    frames_ = 0;
}

bool ObjectMSC_PosePanel::isTouchVisible(std::int32_t i) const { return valid(i) && touches_[i].anim->isVisible(); }

// Plays the opening once, queues its still track and starts the shuffle. The given pair is stored,
// but update() does not apply it while the shuffle runs; showPoseStill() ends that.
void ObjectMSC_PosePanel::showPose(std::uint32_t kind, std::uint32_t a, std::uint32_t b)
{
    panel_->setVisible(true);
    panel_->stopTrack(current_);
    current_ = openingTrack(kind);
    panel_->selectTrack(current_);
    panel_->setTrackFrame(current_, 0.0f);
    panel_->setTrackLoop(current_, false);
    panel_->playTrack(current_);
    panelPending_ = true;
    panelNext_ = current_ + 1;
    panelNextLoop_ = false;
    pairTrack_ = pairTrack(a, b);
    const std::uint32_t lo = a < b ? a : b, hi = a < b ? b : a;
    // Unknown pairs also get the first pair's track, so the cells are compared to tell a real {0,
    // 3} from that fallback. An unknown pair leaves shuffle_ as it was.
    if (pairTrack_ != kFirstPairTrack || (lo == kPairCells[0][0] && hi == kPairCells[0][1]))
        shuffle_ = true;
}

// Goes to the still track without playing it, drops the queued step and ends the shuffle, so
// update() applies the true pair.
void ObjectMSC_PosePanel::showPoseStill(std::uint32_t kind, std::uint32_t a, std::uint32_t b)
{
    panel_->setVisible(true);
    panel_->stopTrack(current_);
    current_ = openingTrack(kind) + 1;
    panel_->selectTrack(current_);
    panel_->setTrackFrame(current_, 0.0f);
    panelPending_ = false;
    pairTrack_ = pairTrack(a, b);
    shuffle_ = false;
}

// Plays a bank once and leaves the follow-up to runQueue(), which sets the next bank when this one
// has ended and, with hideAfter, hides the handle at that moment.
void ObjectMSC_PosePanel::playOnce(Queued& q, std::int32_t bank, std::int32_t then, bool hideAfter)
{
    q.anim->setVisible(true);
    q.anim->setAnime(bank);
    q.anim->setLoop(false);
    q.anim->play();
    q.pending = true;
    q.next = then;
    q.loop = false;
    q.hideInstead = hideAfter;
}

void ObjectMSC_PosePanel::showMark(std::int32_t i)
{
    if (valid(i))
        playOnce(marks_[i], kMarkUp, kMarkShown, false);
}

void ObjectMSC_PosePanel::showTouch(std::int32_t i)
{
    if (valid(i))
        playOnce(touches_[i], kMarkUp, kMarkShown, false);
}

// Makes the touch visible even if it was hidden, plays its ending and then hides it.
void ObjectMSC_PosePanel::endTouch(std::int32_t i)
{
    if (valid(i))
        playOnce(touches_[i], kTouchEnd, kMarkShown, true);
}

// Clearing pending matters as much as stopping: a step left queued could have runQueue() start the
// next bank on a hidden handle.
void ObjectMSC_PosePanel::hideAll()
{
    panel_->stopTrack(current_);
    panel_->setVisible(false);
    panelPending_ = false;
    for (std::int32_t i = 0; i < kCells; ++i)
        for (Queued* q : {&marks_[i], &touches_[i]}) {
            q->anim->stop();
            q->anim->setVisible(false);
            q->pending = false;
        }
}

// The next bank is set even when the handle is then hidden, so it does not stay on the finished
// one.
void ObjectMSC_PosePanel::runQueue(Queued& q)
{
    if (!q.pending || !q.anim->isEnd())
        return;
    q.anim->stop();
    q.anim->setAnime(q.next);
    q.anim->setLoop(q.loop);
    q.anim->play();
    if (q.hideInstead)
        q.anim->setVisible(false);
    q.pending = false;
}

void ObjectMSC_PosePanel::update()
{
    // Drawn on each update, shuffling or not, so the generator advances with the updates alone.
    const std::uint32_t drawn = random_->next();
    ++frames_;
    // Nothing is queued after the still track, so the panel stays on it until the next call.
    if (panelPending_ && panel_->isTrackEnded(current_)) {
        panel_->stopTrack(current_);
        current_ = panelNext_;
        panel_->selectTrack(current_);
        panel_->setTrackFrame(current_, 0.0f);
        panel_->setTrackLoop(current_, panelNextLoop_);
        panel_->playTrack(current_);
        panelPending_ = false;
    }
    for (std::int32_t i = 0; i < kCells; ++i) {
        runQueue(marks_[i]);
        runQueue(touches_[i]);
    }
    // While shuffling the shown pair changes every third frame.
    std::uint32_t pair = pairTrack_;
    // Frames 1, 4, 7 and so on pick a new pair: a draw of 30 over 28 pairs gives entry 2. On the
    // frames between, no pair track is applied.
    if (shuffle_ && frames_ % 3 == 1)
        pair = kFirstPairTrack + drawn % kPairs;
    if (!shuffle_ || frames_ % 3 == 1) {
        panel_->setTrackFrame(pair, 0.0f);
        panel_->applyTrack(pair);
    }
    panel_->applyTrack(current_);
    panel_->update();
    for (std::int32_t i = 0; i < kCells; ++i) {
        marks_[i].anim->update();
        touches_[i].anim->update();
    }
}

// The touches are drawn last, after the marks of all cells.
void ObjectMSC_PosePanel::draw(glb::SceneHandle* scene)
{
    panel_->draw(scene);
    for (auto& m : marks_)
        m.anim->draw(scene);
    for (auto& t : touches_)
        t.anim->draw(scene);
}

} // namespace app
