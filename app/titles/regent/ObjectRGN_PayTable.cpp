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
// Positions in kScenes. showHighBet() in the header writes kTable and kTop as plain 0 and 1, so a
// new scene order must be carried over there too.
constexpr std::size_t kTable = 0, kTop = 1, kBar = 2, kArrow = 3;
// The host casts of amounts 0 to 28 on the table; amount 29 sits on cast 8 of the top row.
constexpr std::int32_t kAmountCast[29] = {42,  35,  29,  23,  17,  73,  67,  61,  55,  49,  104, 98,  92,  86, 80,
                                          135, 129, 123, 117, 111, 166, 160, 154, 148, 142, 191, 185, 179, 173};
constexpr std::int32_t kTopCast = 8;
// The first game of each five has its own colour of digits, the top row its own size.
const char* amountScene(std::uint32_t i) { return i == 29 ? "Num_10" : i % 5 == 0 ? "Num_11" : "Num_12"; }
} // namespace

ObjectRGN_PayTable::ObjectRGN_PayTable() = default;
ObjectRGN_PayTable::~ObjectRGN_PayTable() = default;

bool ObjectRGN_PayTable::load()
{
    h_.load(RegentSet::UeGamen, kScenes, std::size(kScenes));
    const char* numbers[kLevels];
    for (std::uint32_t i = 0; i < kLevels; ++i)
        numbers[i] = amountScene(i);
    numbers_.load(RegentSet::UeGamen, numbers, kLevels);
    // Runs after numbers_.load() because setAmounts() writes to the numbers. A missing context,
    // backup or common block counts as bet 0, which makes all thirty amounts 0.
    SystemContext* s = SystemContext::instance();
    BackupUserAppli* b = s ? s->backup() : nullptr;
    setAmounts(b && b->common() ? b->common()->getBet() : 0);
    return true;
}

bool ObjectRGN_PayTable::isReady() { return h_.ready() && numbers_.ready(); }

void ObjectRGN_PayTable::onStart()
{
    resetHighlight();
    // The amounts worked out in load() are set again once the numbers have started.
    numbers_.start();
    for (std::uint32_t i = 0; i < kLevels; ++i)
        numbers_.set(i, amounts_[i]);
}

void ObjectRGN_PayTable::update()
{
    // The first 29 amounts follow casts of the table scene and the last follows the top row.
    // Positions are read before h_.update() moves the hosts on.
    for (std::uint32_t i = 0; i + 1 < kLevels; ++i)
        numbers_.place(i, h_[kTable], kAmountCast[i]);
    numbers_.place(kLevels - 1, h_[kTop], kTopCast);
    h_.update();
    numbers_.update();
}

void ObjectRGN_PayTable::draw(glb::SceneHandle* scene)
{
    // The order is the layering: amounts 0 to 28 go over the table and bar, the top row and its
    // amount over those, and the arrow comes last.
    h_[kTable].draw(scene);
    h_[kBar].draw(scene);
    for (std::uint32_t i = 0; i + 1 < kLevels; ++i)
        numbers_.draw(i, scene);
    h_[kTop].draw(scene);
    numbers_.draw(kLevels - 1, scene);
    h_[kArrow].draw(scene);
}

bool ObjectRGN_PayTable::release()
{
    h_.release();
    numbers_.release();
    return true;
}

void ObjectRGN_PayTable::setAmounts(std::uint32_t bet)
{
    GameLogicHolder* holder = GameLogicHolder::ofScreen(0);
    // The cast gives null when screen 0 runs another title's core, and each amount then becomes 0.
    auto* core = holder ? dynamic_cast<GameLogicRGN*>(holder->getTitleCore()) : nullptr;
    for (std::uint32_t i = 0; i < kLevels; ++i) {
        // The whole-number division comes first: bet 12 gives a factor of 2, and a bet below 5
        // gives 0 at each level.
        amounts_[i] = core ? bet / 5 * core->getLevelPay(bet, i) : 0;
        numbers_.set(i, amounts_[i]);
    }
}

void ObjectRGN_PayTable::resetHighlight()
{
    // Table banks go in threes, with the highlight of level n at 3n + 1 and its ending at 3n + 2.
    // From bank 13 (level 4) this plays 14 and then rests at 0. Bank 90, set by showHighBet(),
    // lies outside the range and is left alone, as is bank 0.
    const std::uint32_t b = h_.bank(kTable);
    if (b != 0 && b <= 89)
        h_.playThen(kTable, 3 * (b / 3) + 2, 0);
    for (std::size_t i : {kBar, kArrow}) {
        h_[i].setAnime(0);
        h_[i].stop();
        h_[i].setFrame(0.0f);
    }
}

// Marks the level reached. Levels 1 to 28 use the table, level 29 the top row, and higher values
// change nothing.
void ObjectRGN_PayTable::highlightLevel(std::uint32_t level)
{
    if (level == 0) {
        h_.play(kTable, 1);
        h_.play(kBar, 1);
    } else if (level <= 28) {
        h_.play(kTable, 3 * level + 1);
        // The arrow repeats over each five levels: level 1 gives bank 3, level 5 gives 15 and
        // level 6 gives 3 again.
        h_.play(kArrow, ((level - 1) % 5 + 1) * 3);
    } else if (level == 29) {
        h_.play(kTop, 3);
        h_.play(kArrow, 19);
        h_.play(kBar, 31);
    }
}

// Moves the display on after a level, leaving the arrow in a bank that waits for the next one.
// Level 29 is the last, so it and anything above change nothing.
void ObjectRGN_PayTable::advanceToLevel(std::uint32_t level)
{
    if (level == 0) {
        h_.play(kTable, 3);
        h_.playThen(kArrow, 1, 2);
        h_.play(kBar, 2, true);
        return;
    }
    if (level <= 27) {
        h_.play(kTable, 3 * level + 3);
        const std::uint32_t step = level % 5;
        // Level 7 is step 2, so the arrow plays 7 and then 8. At a multiple of five it plays 16
        // and goes to 2, the waiting bank that level 0 also leads to.
        step != 0 ? h_.playThen(kArrow, 3 * step + 1, 3 * step + 2) : h_.playThen(kArrow, 16, 2);
    } else if (level == 28) {
        h_.playThen(kTop, 1, 2);
        h_.play(kTable, 87);
        h_.playThen(kArrow, 17, 18);
    } else {
        return;
    }
    // Same rule as the level 0 case: the bar's bank is the level plus 2, up to 30 for level 28.
    h_.play(kBar, level + 2, true);
}

void ObjectRGN_PayTable::resetToStart()
{
    // The table's own bank is not touched here; resetHighlight() takes care of that.
    h_.play(kArrow, 0);
    h_.play(kTop, 0);
    h_.play(kBar, 0, true);
}

} // namespace app
