// The bet boxes: the bet per hand in one digit on each of the ten hands and on hand 1 of the high layer.
#include "decapoker/ObjectDCP_BetBox.h"

#include "GameLib/MicaHandle.h"
#include "decapoker/DecaArt.h"
#include "framework/screen/ObjNumberMicaHandle.h"

namespace app {

// Draws a box and one-digit bet numbers, shared by two game objects that differ in scene, count
// and first visibility. load() creates the handles, isReady() tells when they can be used, and
// start() then places each number by a matrix read from the places animation. The bet comes from
// decaBetPerHand() at start and at each change of visibility.
DecaBetBoxes::DecaBetBoxes(const char* boxScene, std::uint32_t numbers) : boxScene_(boxScene), count_(numbers) {}
// Defaulted here, where the handle types are complete, because the unique_ptr members need that to
// delete them.
DecaBetBoxes::~DecaBetBoxes() = default;

void DecaBetBoxes::load()
{
    box_ = std::make_unique<glb::MicaHandle>();
    places_ = std::make_unique<glb::MicaHandle>();
    loadDecaMica(*box_, "po_botom", boxScene_);
    loadDecaMica(*places_, "po_botom", "pos_Num_02");
    // count_ must not exceed 10, the size of numbers_.
    for (std::uint32_t i = 0; i < count_; ++i) {
        numbers_[i] = std::make_unique<ObjNumberMicaHandle>();
        loadDecaMica(*numbers_[i], "po_botom", "Num_02");
    }
}

bool DecaBetBoxes::isReady() const
{
    // box_ stands for all the handles, since load() creates them together; a null one means not
    // loaded or already released.
    if (!box_ || !box_->isReady() || !places_->isReady())
        return false;
    for (std::uint32_t i = 0; i < count_; ++i)
        if (!numbers_[i]->isReady())
            return false;
    return true;
}

void DecaBetBoxes::start(bool shown)
{
    box_->setAnime(1);
    box_->setVisible(shown);
    // The animation is selected before the loop reads its cast matrices; it only supplies
    // positions and stays hidden.
    places_->setAnime(0);
    places_->setVisible(false);
    const std::uint32_t bet = decaBetPerHand();
    for (std::uint32_t i = 0; i < count_; ++i) {
        ObjNumberMicaHandle& n = *numbers_[i];
        n.selectTrack(0);
        n.setVisible(shown);
        n.setDigitCount(1);
        float m[12];
        // Hand i's number sits at cast i + 1 of the places.
        places_->getCastMatrix(m, 0, std::int32_t(i + 1));
        n.setMatrix(m);
        n.setValueImmediate(bet);
    }
}

void DecaBetBoxes::setValues(std::uint32_t v)
{
    for (std::uint32_t i = 0; i < count_; ++i)
        numbers_[i]->setValueImmediate(v);
}

void DecaBetBoxes::setVisible(bool on)
{
    box_->setVisible(on);
    for (std::uint32_t i = 0; i < count_; ++i)
        numbers_[i]->setVisible(on);
    // Showing or hiding also overwrites values given to setValues(), so a different value has to
    // be set after this call.
    setValues(decaBetPerHand());
}

void DecaBetBoxes::update()
{
    box_->update();
    for (std::uint32_t i = 0; i < count_; ++i)
        numbers_[i]->update();
    // Updated although draw() leaves it out, as it only carries positions.
    places_->update();
}

void DecaBetBoxes::draw(glb::SceneHandle* scene)
{
    box_->draw(scene);
    for (std::uint32_t i = 0; i < count_; ++i)
        numbers_[i]->draw(scene);
}

void DecaBetBoxes::release()
{
    box_.reset();
    places_.reset();
    // Runs over all ten places whatever count_ is; resetting an empty one does nothing.
    for (auto& n : numbers_)
        n.reset();
}

// Ten numbers use casts 1 to 10 of the places.
ObjectDCP_BetBox::ObjectDCP_BetBox() : boxes_("bet_box", 10) {}
ObjectDCP_BetBox::~ObjectDCP_BetBox() = default;
bool ObjectDCP_BetBox::load()
{
    boxes_.load();
    return true;
}
bool ObjectDCP_BetBox::isReady() { return boxes_.isReady(); }
void ObjectDCP_BetBox::onStart() { boxes_.start(true); }
void ObjectDCP_BetBox::update() { boxes_.update(); }
void ObjectDCP_BetBox::draw(glb::SceneHandle* scene) { boxes_.draw(scene); }
void ObjectDCP_BetBox::setBetBoxVisible(bool on) { boxes_.setVisible(on); }
bool ObjectDCP_BetBox::release()
{
    boxes_.release();
    return true;
}

// A single number, placed at cast 1.
ObjectDCP_PlayerHandBetBox::ObjectDCP_PlayerHandBetBox() : boxes_("bet_box_02", 1) {}
ObjectDCP_PlayerHandBetBox::~ObjectDCP_PlayerHandBetBox() = default;
bool ObjectDCP_PlayerHandBetBox::load()
{
    boxes_.load();
    return true;
}
bool ObjectDCP_PlayerHandBetBox::isReady() { return boxes_.isReady(); }
// Hidden at first, unlike the ten-hand boxes, until setHandBetVisible() shows it.
void ObjectDCP_PlayerHandBetBox::onStart() { boxes_.start(false); }
void ObjectDCP_PlayerHandBetBox::update() { boxes_.update(); }
void ObjectDCP_PlayerHandBetBox::draw(glb::SceneHandle* scene) { boxes_.draw(scene); }
void ObjectDCP_PlayerHandBetBox::setHandBetVisible(bool on) { boxes_.setVisible(on); }
bool ObjectDCP_PlayerHandBetBox::release()
{
    boxes_.release();
    return true;
}

} // namespace app
