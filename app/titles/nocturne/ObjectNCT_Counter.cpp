// Nocturne's counter on the main screen: the bet level's multiplier, the bet per unit and the bonus total.
#include "nocturne/ObjectNCT_Counter.h"

#include "GameLib/MicaHandle.h"
#include "cabinet/BackupCommon.h"
#include "cabinet/BackupUserAppli.h"
#include "cabinet/SystemContext.h"
#include "cabinet/TitleBackupBlocks.h"
#include "framework/Screen.h"
#include "framework/screen/ObjNumberMicaHandle.h"
#include "nocturne/NocturneArt.h"
#include "nocturne/NocturneOperations.h"

namespace app {

namespace {
constexpr std::uint32_t kCounterDigits = 5;
constexpr std::int32_t kMainBank = 0, kBonusBank = 1;
constexpr std::int32_t kBonusTotal = 2;

// Sets the value only when the target or the shown value differs from it. update() calls this on
// every frame, so an unchanged number is not set again each time. Testing both also catches a
// number whose target is already v but which does not show it yet.
void showValue(ObjNumberMicaHandle& n, std::uint32_t v)
{
    if (n.targetValue() != v || n.shownValue() != v)
        n.setValueImmediate(v);
}
} // namespace

ObjectNCT_Counter::ObjectNCT_Counter() = default;
ObjectNCT_Counter::~ObjectNCT_Counter() = default;

// The square of the level, less one for even levels: levels 1 to 5 give 1, 3, 9, 15 and 25.
std::uint32_t ObjectNCT_Counter::levelMultiplier(std::uint32_t level)
{
    return level % 2 == 0 ? level * level - 1 : level * level;
}

bool ObjectNCT_Counter::load()
{
    background_ = std::make_unique<glb::MicaHandle>();
    loadNocturneMica(*background_, NocturneSet::BonusIn, "Total_Bonus_Win");
    for (auto& n : numbers_) {
        n = std::make_unique<ObjNumberMicaHandle>();
        loadNocturneMica(*n, NocturneSet::BonusIn, "Num_07");
    }
    locator_ = std::make_unique<glb::MicaHandle>();
    loadNocturneMica(*locator_, NocturneSet::BonusIn, "Pos_Num_02");
    return true;
}

// background_ stands for the whole set in the null test, since load() and release() handle all the
// parts together.
bool ObjectNCT_Counter::isReady()
{
    if (!background_ || !background_->isReady() || !locator_->isReady())
        return false;
    for (auto& n : numbers_)
        if (!n->isReady())
            return false;
    return true;
}

void ObjectNCT_Counter::onStart()
{
    background_->setAnime(kMainBank);
    background_->setLoop(true);
    background_->play();
    for (std::int32_t i = 0; i < kNumbers; ++i) {
        ObjNumberMicaHandle& n = *numbers_[i];
        n.setupFromScene();
        n.setDigitCount(kCounterDigits);
        n.setValueImmediate(0);
        float m[12];
        // The locator's casts 1 to 3 hold the places of numbers 0 to 2.
        locator_->getCastMatrix(m, 0, 1 + i);
        n.setMatrix(m);
        n.setVisible(true);
        n.setLoop(false);
        n.play();
    }
    // Has to follow the loop, which made every number visible; this hides the bonus total again.
    showMain();
}

bool ObjectNCT_Counter::release()
{
    background_.reset();
    for (auto& n : numbers_)
        n.reset();
    locator_.reset();
    return true;
}

// Shows the multiplier and the bet but not the bonus total. Only visibility and the background's
// bank change here, as the values come from update().
void ObjectNCT_Counter::showMain()
{
    background_->setVisible(true);
    background_->setAnime(kMainBank);
    for (std::int32_t i = 0; i < kNumbers; ++i)
        numbers_[i]->setVisible(i != kBonusTotal);
}

void ObjectNCT_Counter::showBonus()
{
    background_->setVisible(true);
    background_->setAnime(kBonusBank);
    // A number kept current while hidden draws its digits again once shown.
    for (auto& n : numbers_) {
        n->setVisible(true);
        n->setValueImmediate(n->targetValue());
    }
}

// Hides the counter without stopping it: update() goes on setting the values, so showMain() or
// showBonus() can bring it back at any time.
void ObjectNCT_Counter::hideCounter()
{
    background_->setVisible(false);
    for (auto& n : numbers_)
        n->setVisible(false);
}

// Index 0 is the multiplier, 1 the bet and 2 the bonus total; anything else gives null.
ObjNumberMicaHandle* ObjectNCT_Counter::number(std::int32_t i) const
{
    return i >= 0 && i < kNumbers ? numbers_[i].get() : nullptr;
}

void ObjectNCT_Counter::update()
{
    // Kept current while hidden: the bonus total is there the moment the bonus shows it.
    BackupUserAppli* b = SystemContext::instance() ? SystemContext::instance()->backup() : nullptr;
    // Without a backup, or on a screen other than 0, the numbers keep their last values, though
    // the handles below are still updated.
    if (b != nullptr && currentScreen() == 0) {
        const BackupCommon& common = *b->common();
        // The cast relies on the index: the block asked for must be the one that holds
        // BackupNCT_Common, so the index and the type have to change together.
        const auto& title = *static_cast<const BackupNCT_Common*>(b->getBlock(titleBlockIndex(TitleNCT, TitleBlockCommon)));
        // The value from getLines() is used as the bet level here, so 3 shows as 9.
        showValue(*numbers_[0], levelMultiplier(common.getLines()));
        showValue(*numbers_[1], common.getBet());
        showValue(*numbers_[kBonusTotal], nocturne_ops::bonusTotals(title));
    }
    background_->update();
    locator_->update();
    for (auto& n : numbers_)
        n->update();
}

void ObjectNCT_Counter::draw(glb::SceneHandle* scene)
{
    if (background_->isVisible())
        background_->draw(scene);
    locator_->draw(scene);
    for (auto& n : numbers_)
        if (n->isVisible())
            n->draw(scene);
}

} // namespace app
