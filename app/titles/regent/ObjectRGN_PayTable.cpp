// Regent's upper pay table: the thirty streak amounts at the bet, the highlight of the level reached, the bar and arrow.
#include "regent/ObjectRGN_PayTable.h"

#include "GameLib/MicaHandle.h"
#include "cabinet/BackupCommon.h"
#include "cabinet/BackupUserAppli.h"
#include "cabinet/SystemContext.h"
#include "framework/GameLogicHolder.h"
#include "framework/Screen.h"
#include "regent/GameLogicRGN.h"

namespace app {

namespace {
constexpr const char* kScenes[] = {"top_regal_ods", "top_30ren_odds", "regal_odds_bar", "regal_odds_ya"};
constexpr std::size_t kTable = 0, kTop = 1, kBar = 2, kArrow = 3;
} // namespace

ObjectRGN_PayTable::ObjectRGN_PayTable() = default;
ObjectRGN_PayTable::~ObjectRGN_PayTable() = default;

bool ObjectRGN_PayTable::load()
{
    h_.load(RegentSet::UeGamen, kScenes, std::size(kScenes));
    SystemContext* s = SystemContext::instance();
    BackupUserAppli* b = s ? s->backup() : nullptr;
    setAmounts(b && b->common() ? b->common()->getBet() : 0);
    return true;
}

bool ObjectRGN_PayTable::isReady() { return h_.ready(); }
void ObjectRGN_PayTable::onStart() { resetHighlight(); }
void ObjectRGN_PayTable::update() { h_.update(); }

void ObjectRGN_PayTable::draw(glb::SceneHandle* scene)
{
    h_[kTable].draw(scene);
    h_[kBar].draw(scene);
    h_[kTop].draw(scene);
    h_[kArrow].draw(scene);
}

bool ObjectRGN_PayTable::release()
{
    h_.release();
    return true;
}

void ObjectRGN_PayTable::setAmounts(std::uint32_t bet)
{
    GameLogicHolder* holder = GameLogicHolder::ofScreen(0);
    auto* core = holder ? dynamic_cast<GameLogicRGN*>(holder->getTitleCore()) : nullptr;
    for (std::uint32_t i = 0; i < kLevels; ++i)
        amounts_[i] = core ? bet / 5 * core->getLevelPay(bet, i) : 0;
}

void ObjectRGN_PayTable::resetHighlight()
{
    const std::uint32_t b = h_.bank(kTable);
    if (b != 0 && b <= 89)
        h_.playThen(kTable, 3 * (b / 3) + 2, 0);
    for (std::size_t i : {kBar, kArrow}) {
        h_[i].setAnime(0);
        h_[i].stop();
        h_[i].setFrame(0.0f);
    }
}

void ObjectRGN_PayTable::highlightLevel(std::uint32_t level)
{
    if (level == 0) {
        h_.play(kTable, 1);
        h_.play(kBar, 1);
    } else if (level <= 28) {
        h_.play(kTable, 3 * level + 1);
        h_.play(kArrow, ((level - 1) % 5 + 1) * 3);
    } else if (level == 29) {
        h_.play(kTop, 3);
        h_.play(kArrow, 19);
        h_.play(kBar, 31);
    }
}

} // namespace app
