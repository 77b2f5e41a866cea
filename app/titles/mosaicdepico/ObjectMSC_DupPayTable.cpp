// MosaicDePico's double-up odds table: the eight pays of the double-up line for the stake, and its title.
#include "mosaicdepico/ObjectMSC_DupPayTable.h"

#include "GameLib/MicaHandle.h"
#include "framework/screen/ObjNumberMicaHandle.h"
#include "mosaicdepico/MscArt.h"

namespace app {

namespace {
// Shows the double-up pays as a sliding table, a layer of places that carries eight numbers, and a
// title that runs its own course. The table and places are driven through animation controls,
// which queue the bank that follows an opening; the title is driven by hand, its steps taken in
// update. After load and isReady, onStart hides everything until showOdds or openOdds is called.
// The numbers follow the places layer in position and visibility, so they are never shown or
// hidden directly.
constexpr std::uint32_t kOddsTableOpening = 0, kOddsTableRest = 1, kOddsTableClosing = 10;
constexpr std::uint32_t kOddsPlacesOpening = 0, kOddsPlacesRest = 1, kOddsPlacesClosing = 2;
constexpr std::int32_t kOddsTitleOpening = 0, kOddsTitleLoop = 1, kOddsTitleClosing = 2;
constexpr std::int32_t kOddsFirstNumberCast = 3;
} // namespace

// Defined where the handle classes are complete, as the unique_ptr members require.
ObjectMSC_DupPayTable::ObjectMSC_DupPayTable() = default;
ObjectMSC_DupPayTable::~ObjectMSC_DupPayTable() = default;

bool ObjectMSC_DupPayTable::load()
{
    odds_ = std::make_unique<glb::MicaHandle>();
    loadMscMica(*odds_, MscSet::DoubleUp, "d_up_odds");
    places_ = std::make_unique<glb::MicaHandle>();
    loadMscMica(*places_, MscSet::DoubleUp, "d_up_odds_pos");
    title_ = std::make_unique<glb::MicaHandle>();
    loadMscMica(*title_, MscSet::DoubleUp, "d_up_title_02");
    oddsControl_.setHandle(odds_.get());
    placesControl_.setHandle(places_.get());
    for (auto& n : numbers_) {
        n = std::make_unique<ObjNumberMicaHandle>();
        loadMscMica(*n, MscSet::DoubleUp, "Num_06");
    }
    return true;
}

bool ObjectMSC_DupPayTable::isReady()
{
    if (!odds_ || !odds_->isReady() || !places_ || !places_->isReady() || !title_ || !title_->isReady())
        return false;
    for (auto& n : numbers_)
        if (!n || !n->isReady())
            return false;
    return true;
}

bool ObjectMSC_DupPayTable::release()
{
    // Detached first, since the controls point to handles destroyed just below.
    oddsControl_.setHandle(nullptr);
    placesControl_.setHandle(nullptr);
    odds_.reset();
    places_.reset();
    title_.reset();
    for (auto& n : numbers_)
        n.reset();
    return true;
}

void ObjectMSC_DupPayTable::onStart()
{
    oddsControl_.showStopped(kOddsTableOpening, 0.0f);
    placesControl_.showStopped(kOddsPlacesOpening, 0.0f);
    odds_->setVisible(false);
    places_->setVisible(false);
    title_->setVisible(false);
    title_->stop();
    for (auto& n : numbers_)
        n->setupFromScene();
}

// Goes straight to the resting table, with no slide and without starting the title.
void ObjectMSC_DupPayTable::showOdds()
{
    oddsControl_.play(kOddsTableRest, 0.0f, true, false);
    placesControl_.showStopped(kOddsPlacesRest, 0.0f);
    places_->setVisible(true);
}

void ObjectMSC_DupPayTable::openOdds()
{
    oddsControl_.play(kOddsTableOpening, 0.0f, false, false);
    oddsControl_.playNext(kOddsTableRest, true, false);
    placesControl_.play(kOddsPlacesOpening, 0.0f, false, false);
    // The places rest without looping, unlike the table, whose resting bank loops.
    placesControl_.playNext(kOddsPlacesRest, false, false);
    title_->setVisible(true);
    // Setting bank 0 from frame 0 restarts the title's whole sequence; update does the rest.
    title_->setAnime(kOddsTitleOpening);
    title_->setFrame(0.0f);
    title_->setLoop(false);
    title_->play();
}

void ObjectMSC_DupPayTable::closeOdds()
{
    oddsControl_.play(kOddsTableClosing, 0.0f, false, true);
    placesControl_.play(kOddsPlacesClosing, 0.0f, false, true);
}

void ObjectMSC_DupPayTable::showOddsHit(std::uint32_t row)
{
    // Each row has its own looped hit bank between rest and closing: row 0 plays bank 2 and row 7
    // plays bank 9, just below closing at 10. A row of 8 or more is ignored, as it would reach the
    // closing bank.
    if (row < kRows)
        oddsControl_.play(row + 2, 0.0f, true, false);
}

// Acts on the handle directly and leaves the control's chosen bank as it was.
void ObjectMSC_DupPayTable::stopOddsPositions()
{
    places_->setFrame(0.0f);
    places_->stop();
    places_->setLoop(false);
}

void ObjectMSC_DupPayTable::setOddsValue(std::uint32_t row, std::uint32_t value)
{
    // The value passes through limitToDigits before it is set; a row out of range changes nothing.
    if (row < kRows)
        numbers_[row]->setValueImmediate(numbers_[row]->limitToDigits(value));
}

bool ObjectMSC_DupPayTable::isOddsVisible() const { return odds_ && odds_->isVisible(); }
bool ObjectMSC_DupPayTable::isSliding() const
{
    // The visibility test matters because onStart leaves the table stopped in the opening bank
    // while hidden, which must not count as a slide. Rest and hit banks do not count either, so
    // the wait ends once the queued rest bank takes over.
    const std::uint32_t bank = oddsControl_.currentAnimation();
    return odds_ && odds_->isVisible() && (bank == kOddsTableOpening || bank == kOddsTableClosing) && !odds_->isEnd();
}

// -1 means there is no title yet, as 0 is a real bank.
std::int32_t ObjectMSC_DupPayTable::titleBank() const { return title_ ? title_->getAnime() : -1; }
bool ObjectMSC_DupPayTable::isTitleEnded() const { return title_ && title_->isEnd(); }

void ObjectMSC_DupPayTable::update()
{
    oddsControl_.update();
    placesControl_.update();
    for (std::uint32_t k = 0; k < kRows; ++k) {
        float m[12];
        places_->getCastMatrix(m, 0, kOddsFirstNumberCast + std::int32_t(k));
        numbers_[k]->setMatrix(m);
        // Copied every frame, so hiding the places layer hides all eight numbers at the next
        // update.
        numbers_[k]->setVisible(places_->isVisible());
    }
    odds_->update();
    places_->update();
    for (auto& n : numbers_)
        n->update();
    // The title loops for a second after its opening, then closes by itself.
    if (title_->getAnime() == kOddsTitleOpening && title_->isEnd() && title_->isVisible()) {
        title_->setAnime(kOddsTitleLoop);
        title_->setFrame(0.0f);
        title_->setLoop(true);
        title_->play();
        // The count starts at 0 in the update that begins the loop and rises by one in each later
        // update, so the 30th after it starts the closing.
        titleFrames_ = 0;
    } else if (title_->getAnime() == kOddsTitleLoop && ++titleFrames_ >= kTitleFrames) {
        // The closing runs once and has no successor here; isTitleEnded then reports its end.
        title_->setAnime(kOddsTitleClosing);
        title_->setFrame(0.0f);
        title_->setLoop(false);
        title_->play();
    }
    title_->update();
}

void ObjectMSC_DupPayTable::draw(glb::SceneHandle* scene)
{
    odds_->draw(scene);
    places_->draw(scene);
    for (auto& n : numbers_)
        n->draw(scene);
    title_->draw(scene);
}

} // namespace app
