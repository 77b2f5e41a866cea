// MosaicDePico's upper-screen pay table: every ANY and line pay times the bet, lit by what the game pays.
#include "mosaicdepico/ObjectMSC_PayTable.h"

#include "GameLib/MicaHandle.h"
#include "framework/SlotLogic.h"
#include "framework/screen/MultiFrameMicaHandle.h"
#include "framework/screen/ObjNumberMicaHandle.h"
#include "mosaicdepico/MscArt.h"

namespace app {

namespace {
// Rows are addressed in blocks of five tracks, one per RowState value, so the track is 5 * row +
// state: row 3 lit is track 16.
constexpr std::uint32_t kTableTracksPerRow = 5;
constexpr std::uint32_t kTableDimTrack = 6; // of a number scene
constexpr std::uint32_t kTableDigits = 6;   // the largest pay times MAX BET fits
// Casts of the Num_08_pos scene. ANY pay n sits on cast 2 + n (2 to 50) and fixed part i on 44 + i
// (44 to 48), so fixed part i shares its place with ANY pay 42 + i.
constexpr std::int32_t kTableFirstPlaceCast = 2, kTableFirstFixedCast = 44;
// Title banks: 0 at rest, 1 announcing, 2 announced (looped), 3 going back to rest.
constexpr std::int32_t kTableTitleRest = 0, kTableTitleHit = 1, kTableTitleHeld = 2, kTableTitleBack = 3;

// ANY pays are numbered in rows of seven: the count falls from 9 to 3 with n / 7, the group from 6
// to 0 with n % 7. Pay 10 is count 8 of group 3. showWins() computes the inverse, so both must
// change together.
std::uint32_t countOfPay(std::uint32_t n) { return 9 - n / 7; }
std::uint32_t groupOfPay(std::uint32_t n) { return 6 - n % 7; }
} // namespace

ObjectMSC_PayTable::ObjectMSC_PayTable() = default;
ObjectMSC_PayTable::~ObjectMSC_PayTable() = default;

// Returns true without looking at how the loads went; isReady() tells when the scenes can be used.
bool ObjectMSC_PayTable::load()
{
    const auto multi = [](std::unique_ptr<MultiFrameMicaHandle>& h, const char* scene) {
        h = std::make_unique<MultiFrameMicaHandle>();
        loadMscMica(*h, MscSet::UpperScreen, scene);
    };
    const auto single = [](std::unique_ptr<glb::MicaHandle>& h, const char* scene) {
        h = std::make_unique<glb::MicaHandle>();
        loadMscMica(*h, MscSet::UpperScreen, scene);
    };
    multi(background_, "BG_03_ue");
    multi(countRows_, "any_bonus_moji");
    multi(groupRows_, "any_bonus_symbol");
    multi(anyLines_, "any_bonus_line");
    multi(numberPlaces_, "Num_08_pos");
    multi(lineRows_, "line_bonus");
    single(anyTitle_, "any_bonus_title");
    single(lineTitle_, "line_bonus_title");
    for (auto& n : anyPays_) {
        n = std::make_unique<ObjNumberMicaHandle>();
        loadMscMica(*n, MscSet::UpperScreen, "Num_08");
    }
    for (auto& n : linePays_) {
        n = std::make_unique<ObjNumberMicaHandle>();
        loadMscMica(*n, MscSet::UpperScreen, "Num_09");
    }
    for (auto& p : fixedParts_)
        single(p, "Num_08_00");
    // The same scene as numberPlaces_, so cast 2 + n is the place of pay n in both and update()
    // can switch a number from one to the other. Separate copies let several numbers pop on
    // different banks at once.
    for (auto& p : pops_)
        single(p, "Num_08_pos");
    // One copy per line pay, because the rows that hit play banks of their own.
    for (auto& m : lineMarkers_)
        single(m, "Num_09_pos");
    return true;
}

// A null handle counts as not ready, so this can be polled before load() and after release().
bool ObjectMSC_PayTable::isReady()
{
    for (auto* h : {background_.get(), countRows_.get(), groupRows_.get(), anyLines_.get(), numberPlaces_.get(),
                    lineRows_.get()})
        if (h == nullptr || !h->isReady())
            return false;
    if (!anyTitle_ || !anyTitle_->isReady() || !lineTitle_ || !lineTitle_->isReady())
        return false;
    const auto allReady = [](const auto& handles) {
        for (const auto& h : handles)
            if (!h || !h->isReady())
                return false;
        return true;
    };
    return allReady(anyPays_) && allReady(linePays_) && allReady(fixedParts_) && allReady(pops_) &&
           allReady(lineMarkers_);
}

bool ObjectMSC_PayTable::release()
{
    for (auto* h : {&background_, &countRows_, &groupRows_, &anyLines_, &numberPlaces_, &lineRows_})
        h->reset();
    anyTitle_.reset();
    lineTitle_.reset();
    for (auto& n : anyPays_)
        n.reset();
    for (auto& n : linePays_)
        n.reset();
    for (auto& p : fixedParts_)
        p.reset();
    for (auto& p : pops_)
        p.reset();
    for (auto& m : lineMarkers_)
        m.reset();
    return true;
}

// Needs isReady() to have returned true, since the handles are used without a null check. The
// digit setup is done here and is not repeated by later calls of resetDisplay().
void ObjectMSC_PayTable::onStart()
{
    resetDisplay();
    background_->selectTrack(0);
    background_->setTrackLoop(0, true);
    background_->playTrack(0);
    for (auto& n : anyPays_) {
        n->setupFromScene();
        n->setDigitCount(kTableDigits);
    }
    for (auto& n : linePays_) {
        n->setupFromScene();
        n->setDigitCount(kTableDigits);
    }
    // The line markers are parked at frame 0 until showWins() or endWinDisplay() starts them;
    // resetDisplay() leaves them alone.
    for (auto& m : lineMarkers_) {
        m->setAnime(1);
        m->setFrame(0.0f);
        m->stop();
    }
}

// Changes values and visibility and leaves row states and dimming alone, so a new bet does not
// disturb a win on display. A bet of 0 hides the ANY numbers.
void ObjectMSC_PayTable::setPayValues(const SlotLogic& logic, std::uint32_t bet)
{
    for (std::uint32_t n = 0; n < kAnyPays; ++n) {
        const std::uint32_t v = logic.scatterPay(std::int32_t(groupOfPay(n)), std::int32_t(countOfPay(n))) * bet;
        // A count the group does not pay shows no number at all, not a 0.
        anyPays_[n]->setVisible(v != 0);
        anyPays_[n]->setValueImmediate(v);
    }
    // Unlike an ANY pay without a value, a row past the game's pay rows is not hidden but set to
    // 0. The test also keeps payRowValue() from being asked for such a row.
    for (std::uint32_t j = 0; j < kLinePays; ++j)
        linePays_[j]->setValueImmediate(std::int32_t(j) < logic.payRowCount() ? logic.payRowValue(std::int32_t(j)) * bet
                                                                              : 0);
}

// Stores the state and rewinds its track, so setting the same state again restarts it. The former
// state's track is not stopped; update() applies just the stored state's track, which is enough to
// drop the old one. states must be the array that belongs to rows, or update() would apply a track
// not prepared here.
void ObjectMSC_PayTable::setRowState(MultiFrameMicaHandle& rows, std::uint8_t* states, std::uint32_t row, RowState s,
                                     bool play, bool loop)
{
    states[row] = s;
    const std::uint32_t track = kTableTracksPerRow * row + s;
    rows.setTrackFrame(track, 0.0f);
    rows.setTrackLoop(track, loop);
    if (play)
        rows.playTrack(track);
    else
        rows.stopTrack(track);
}

// Restarts a handle on a bank from frame 0. The fixed parts use it too, with bank 1.
void ObjectMSC_PayTable::playTitle(glb::MicaHandle& title, std::int32_t bank, bool loop)
{
    title.setAnime(bank);
    title.setFrame(0.0f);
    title.setLoop(loop);
    title.play();
}

// Lights what paid and dims the rest. Call it on a display cleared by resetDisplay(): markers, hit
// flags and dimmed flags are set here but not cleared, so an earlier win would still hold its
// markers.
void ObjectMSC_PayTable::showWins(const SlotLogic& logic, std::uint32_t bet)
{
    bool anyHit = false, linePaid = false, groupPaid = false;
    bool rowHit[kLinePays] = {};
    // Several lines can win with the same pay row; the flags merge them, so a row is started once.
    // A negative row or one past 7 is skipped.
    for (std::int32_t l = 0; l < logic.lineCount(); ++l) {
        const std::int32_t r = logic.lineWinRow(l);
        if (r >= 0 && r < std::int32_t(kLinePays))
            rowHit[r] = true;
    }
    for (std::uint32_t r = 0; r < kLinePays; ++r) {
        if (rowHit[r]) {
            setRowState(*lineRows_, lineState_, r, Lit, true, false);
            // A marker has two banks per row: 2 * r for the hit, played once, and 2 * r + 1 for
            // the loop that endWinDisplay() starts. Row 3 uses 6 and 7.
            lineMarkers_[r]->setAnime(std::int32_t(2 * r));
            lineMarkers_[r]->setFrame(0.0f);
            lineMarkers_[r]->setLoop(false);
            lineMarkers_[r]->play();
            lineHit_[r] = 1;
            anyHit = linePaid = true;
        } else {
            // Rows without a win take NotHit even when nothing paid at all, while the dimming
            // further down waits for anyHit.
            setRowState(*lineRows_, lineState_, r, NotHit, true, false);
        }
    }
    bool countMarked[kRows] = {};
    for (std::uint32_t g = 0; g < kRows && std::int32_t(g) < logic.scatterGroupCount(); ++g) {
        if (logic.scatterWin(std::int32_t(g), bet) == 0) {
            setRowState(*groupRows_, groupState_, g, NotHit, false, false);
            continue;
        }
        anyHit = groupPaid = true;
        setRowState(*groupRows_, groupState_, g, Lit, true, true);
        // anyLines_ has the groups on tracks 0 to 6 and the counts on 7 to 13.
        anyLines_->setTrackFrame(g, 0.0f);
        anyLines_->setTrackLoop(g, false);
        anyLines_->playTrack(g);
        // Count 9 gives row 0 and count 3 gives row 6. A paid count outside that range has no row,
        // so its group stays lit but no number pops.
        const std::int32_t k = 9 - logic.scatterCount(std::int32_t(g));
        if (k < 0 || k >= std::int32_t(kRows))
            continue;
        countMarked[k] = true;
        // Takes the first free marker. A group takes at most one, so seven are enough if they were
        // free on entry.
        for (std::uint32_t p = 0; p < kPops; ++p) {
            if (popOf_[p] >= 0)
                continue;
            // The inverse of countOfPay() and groupOfPay(): count 8 of group 3 gives 7 * 1 + 6 - 3
            // = 10, which plays bank 20.
            popOf_[p] = 7 * k + 6 - std::int32_t(g);
            pops_[p]->setAnime(2 * popOf_[p]);
            pops_[p]->setFrame(0.0f);
            pops_[p]->setLoop(false);
            pops_[p]->play();
            break;
        }
    }
    // Two groups may win with the same count, so the count rows wait for the end of the group loop
    // and are set once.
    for (std::uint32_t k = 0; k < kRows; ++k) {
        if (countMarked[k]) {
            setRowState(*countRows_, countState_, k, Lit, true, true);
            anyLines_->setTrackFrame(7 + k, 0.0f);
            anyLines_->setTrackLoop(7 + k, false);
            anyLines_->playTrack(7 + k);
        } else {
            setRowState(*countRows_, countState_, k, NotHit, false, false);
        }
    }
    if (anyHit) {
        // A number without a marker is dimmed, even when its row or column is lit.
        for (std::uint32_t n = 0; n < kAnyPays; ++n) {
            bool popped = false;
            for (std::int32_t p : popOf_)
                popped = popped || p == std::int32_t(n);
            if (popped)
                continue;
            anyPays_[n]->setTrackLoop(0, false);
            anyPays_[n]->setTrackFrame(kTableDimTrack, 0.0f);
            anyPays_[n]->playTrack(kTableDimTrack);
            anyDimmed_[n] = 1;
        }
        for (auto& p : fixedParts_)
            playTitle(*p, 1, false);
        // lineHit_ is filled by the row loop at the top, which therefore has to run first.
        for (std::uint32_t j = 0; j < kLinePays; ++j)
            if (lineHit_[j] == 0) {
                linePays_[j]->setTrackFrame(kTableDimTrack, 0.0f);
                linePays_[j]->playTrack(kTableDimTrack);
                lineDimmed_[j] = 1;
            }
        // update() applies all background tracks, not just the selected one, so the track left
        // behind is stopped.
        background_->stopTrack(0);
        background_->selectTrack(1);
        background_->setTrackFrame(1, 0.0f);
        background_->setTrackLoop(1, true);
        background_->playTrack(1);
    }
    if (groupPaid)
        playTitle(*anyTitle_, kTableTitleHit, false);
    if (linePaid)
        playTitle(*lineTitle_, kTableTitleHit, false);
}

// Ends the moving part of a win. NotHit rows, dimmed numbers, pop markers and titles stay as they
// are until resetDisplay().
void ObjectMSC_PayTable::endWinDisplay()
{
    background_->stopTrack(1);
    background_->selectTrack(0);
    background_->setTrackLoop(0, true);
    background_->playTrack(0);
    for (std::uint32_t k = 0; k < kRows; ++k) {
        if (countState_[k] == Lit)
            setRowState(*countRows_, countState_, k, Rest, false, false);
        if (groupState_[k] == Lit)
            setRowState(*groupRows_, groupState_, k, Rest, false, false);
    }
    // Lit line rows leave through a played closing track, while the count and group rows above
    // drop straight to Rest.
    for (std::uint32_t r = 0; r < kLinePays; ++r)
        if (lineState_[r] == Lit || lineState_[r] == 2)
            setRowState(*lineRows_, lineState_, r, Closing, true, false);
    for (std::uint32_t j = 0; j < kLinePays; ++j) {
        lineMarkers_[j]->setAnime(std::int32_t(2 * j + 1));
        lineMarkers_[j]->setFrame(0.0f);
        lineMarkers_[j]->setLoop(true);
        lineMarkers_[j]->play();
        lineHit_[j] = 0;
    }
}

// Returns the table to rest, freeing the pop markers and clearing the dimmed flags. Pay values,
// number visibility and line markers are not touched.
void ObjectMSC_PayTable::resetDisplay()
{
    background_->stopTrack(1);
    background_->selectTrack(0);
    background_->setTrackLoop(0, true);
    background_->playTrack(0);
    for (std::uint32_t k = 0; k < kRows; ++k) {
        setRowState(*countRows_, countState_, k, Rest, false, false);
        setRowState(*groupRows_, groupState_, k, Rest, false, false);
    }
    for (std::uint32_t r = 0; r < kLinePays; ++r)
        setRowState(*lineRows_, lineState_, r, Rest, false, false);
    // With popOf_ at -1 the marker is free, and from the next update() its number takes its place
    // from numberPlaces_ again.
    for (std::uint32_t p = 0; p < kPops; ++p) {
        pops_[p]->setFrame(0.0f);
        pops_[p]->stop();
        pops_[p]->setLoop(true);
        popOf_[p] = -1;
    }
    for (std::uint32_t j = 0; j < kLinePays; ++j)
        lineHit_[j] = 0;
    // update() applies the dim track even when it is stopped, so it has to be put back to frame 0
    // and not merely stopped.
    for (std::uint32_t n = 0; n < kAnyPays; ++n) {
        anyPays_[n]->stopTrack(kTableDimTrack);
        anyPays_[n]->setTrackFrame(kTableDimTrack, 0.0f);
        anyDimmed_[n] = 0;
    }
    for (std::uint32_t j = 0; j < kLinePays; ++j) {
        linePays_[j]->stopTrack(kTableDimTrack);
        linePays_[j]->setTrackFrame(kTableDimTrack, 0.0f);
        lineDimmed_[j] = 0;
    }
    for (auto& p : fixedParts_) {
        p->setAnime(0);
        p->setFrame(0.0f);
        p->stop();
    }
    // Titles are not cut off: one away from rest plays its way back, and stepTitle() then puts it
    // on the rest bank. One already at rest is not restarted.
    for (glb::MicaHandle* t : {anyTitle_.get(), lineTitle_.get()})
        if (t->getAnime() != kTableTitleRest)
            playTitle(*t, kTableTitleBack, false);
}

// Moves a title on once its bank has ended: 1 goes to 2 and 3 goes to 0. Banks 1 and 3 are started
// by showWins() and resetDisplay().
void ObjectMSC_PayTable::stepTitle(glb::MicaHandle& title)
{
    if (!title.isEnd())
        return;
    if (title.getAnime() == kTableTitleHit)
        playTitle(title, kTableTitleHeld, true);
    else if (title.getAnime() != kTableTitleRest)
        playTitle(title, kTableTitleRest, true);
}

// Places the numbers, applies the tracks of the current states, steps the titles, then updates the
// handles. A handle's tracks are applied before its own update().
void ObjectMSC_PayTable::update()
{
    for (std::uint32_t n = 0; n < kAnyPays; ++n) {
        float m[12];
        std::int32_t popped = -1;
        // At most one marker holds a given pay, since a group takes one marker and a pay belongs
        // to one group.
        for (std::uint32_t p = 0; p < kPops; ++p)
            if (popOf_[p] == std::int32_t(n))
                popped = std::int32_t(p);
        if (popped >= 0)
            pops_[popped]->getCastMatrix(m, 0, kTableFirstPlaceCast + std::int32_t(n));
        else
            numberPlaces_->getCastMatrix(m, 0, kTableFirstPlaceCast + std::int32_t(n));
        anyPays_[n]->setMatrix(m);
    }
    for (std::uint32_t i = 0; i < kFixedParts; ++i) {
        float m[12];
        numberPlaces_->getCastMatrix(m, 0, kTableFirstFixedCast + std::int32_t(i));
        fixedParts_[i]->setMatrix(m);
    }
    for (std::uint32_t j = 0; j < kLinePays; ++j) {
        float m[12];
        // The line casts run backwards: pay 0 is on cast 9 and pay 7 on cast 2.
        lineMarkers_[j]->getCastMatrix(m, 0, std::int32_t(9 - j));
        linePays_[j]->setMatrix(m);
    }
    // Applying whole row scenes would bring in tracks of states a row has left, because
    // setRowState() does not stop them.
    for (std::uint32_t k = 0; k < kRows; ++k) {
        countRows_->applyTrack(kTableTracksPerRow * k + countState_[k]);
        groupRows_->applyTrack(kTableTracksPerRow * k + groupState_[k]);
    }
    for (std::uint32_t r = 0; r < kLinePays; ++r)
        lineRows_->applyTrack(kTableTracksPerRow * r + lineState_[r]);
    background_->applyAllTracks();
    anyLines_->applyAllTracks();
    // Every other track of the places repeats track 0's places: one is enough.
    numberPlaces_->applyTrack(0);
    stepTitle(*anyTitle_);
    stepTitle(*lineTitle_);
    for (auto* h : {background_.get(), countRows_.get(), groupRows_.get(), anyLines_.get(), numberPlaces_.get(),
                    lineRows_.get()})
        h->update();
    anyTitle_->update();
    lineTitle_->update();
    for (auto& p : fixedParts_)
        p->update();
    // A free pop marker stands still and nothing rides on it.
    for (std::uint32_t p = 0; p < kPops; ++p)
        if (popOf_[p] >= 0)
            pops_[p]->update();
    for (auto& m : lineMarkers_)
        m->update();
    for (auto& n : anyPays_) {
        n->applyTrack(kTableDimTrack);
        n->update();
    }
    for (auto& n : linePays_) {
        n->applyTrack(kTableDimTrack);
        n->update();
    }
}

// pops_ and lineMarkers_ are not drawn: they lend their cast matrices to the numbers.
void ObjectMSC_PayTable::draw(glb::SceneHandle* scene)
{
    background_->draw(scene);
    countRows_->draw(scene);
    groupRows_->draw(scene);
    numberPlaces_->draw(scene);
    lineRows_->draw(scene);
    anyTitle_->draw(scene);
    lineTitle_->draw(scene);
    for (auto& p : fixedParts_)
        p->draw(scene);
    for (auto& n : anyPays_)
        n->draw(scene);
    anyLines_->draw(scene);
    // Runs from 7 down to 0, testing before the decrement because j is unsigned; pay 0 is drawn
    // last.
    for (std::uint32_t j = kLinePays; j-- > 0;)
        linePays_[j]->draw(scene);
}

// Null for an index out of range and also before load().
const ObjNumberMicaHandle* ObjectMSC_PayTable::anyPay(std::uint32_t n) const
{
    return n < kAnyPays ? anyPays_[n].get() : nullptr;
}
const ObjNumberMicaHandle* ObjectMSC_PayTable::linePay(std::uint32_t j) const
{
    return j < kLinePays ? linePays_[j].get() : nullptr;
}
bool ObjectMSC_PayTable::isAnyPayDimmed(std::uint32_t n) const { return n < kAnyPays && anyDimmed_[n] != 0; }
bool ObjectMSC_PayTable::isLinePayDimmed(std::uint32_t j) const { return j < kLinePays && lineDimmed_[j] != 0; }
std::uint32_t ObjectMSC_PayTable::backgroundTrack() const { return background_ ? background_->currentTrack() : 0; }

} // namespace app
