// Regent's answers to the family's modes over the program's Regent core and blocks 0 and 19 to 23.
#include "regent/RegentTitle.h"

#include <cstdio>
#include <iterator>
#include <string>

#include "cabinet/BackupCommon.h"
#include "cabinet/BackupUserAppli.h"
#include "cabinet/BetReceptionServices.h"
#include "cabinet/DemoSikomiManager.h"
#include "cabinet/ForcedOutcome.h"
#include "cabinet/SystemClock.h"
#include "cabinet/SystemContext.h"
#include "cabinet/TitleBackupBlocks.h"
#include "framework/GameLogicHolder.h"
#include "framework/GameObjectManager.h"
#include "framework/ModeCabinet.h"
#include "framework/Screen.h"
#include "framework/screen/ObjectButtomFrame.h"
#include "framework/slot/BottomMessage.h"
#include "regent/GameLogicRGN.h"
#include "regent/ObjectRGN_Logo.h"
#include "regent/RegentForcedDeal.h"

namespace app {

namespace {

// Connects the shared mode code to one card game: lookup tables give it names, scenes, cues and
// message lines, and the methods pass its requests on to the cabinet, the game core and the scene
// objects. Everything about money goes through blocks(), which yields references into the backup
// on screen 0 and nothing elsewhere. core() attaches those blocks before handing the core out, so
// dealing and restoring start from it. The logo methods work on what the last refreshObjects()
// found, so that has to run after the scenes change.
constexpr const char* kModeNames[] = {
    "ModeRGN_Loading",  "ModeRGN_Warning",        "ModeRGN_Logo",        "ModeRGN_AdvertiseWait",
    "ModeRGN_DemoGamePlaying", "ModeRGN_BetStartRecept", "ModeRGN_GamePlaying", "ModeRGN_GamePlaying",
    "ModeRGN_DemoGamePlaying", "ModeRGN_GameResult",  "ModeRGN_Payout",      "ModeRGN_AttendantPay",
    "ModeRGN_AdvertiseWait", "ModeRGN_AdvertiseWait", "ModeRGN_AdvertiseWait",
};
// The table is indexed by SlotMode, and modes may share a name, so a mode added to the enum stops
// the build here until it gets its row.
static_assert(std::size(kModeNames) == std::size_t(SlotMode::Count));

constexpr const char* kPlayScenes[] = {"SceneRGN_Main", "SceneButtomFrame", "SceneRGN_UpMain", nullptr};

constexpr FamilyRow kRow = {.betText = 5, .msgPlayTo = rgn_message::PlayTo, .msgAttendant = rgn_message::Attendant,
                            .msgThankYou = rgn_message::ThankYou, .logoTouchLeadsTo = SlotMode::BetStartRecept};
// The logo sits on the upper logo scene: the logo mode must update it to see its end.
constexpr const char* kAdvertScenes[] = {"SceneRGN_UpLogo", nullptr};

// The position is the cue id that callers pass as a plain number, for example 30 for SE_REVOLUTION
// and 35 for WIN_01. Inserting or removing a name in the middle shifts every later id. Repeated
// names are separate ids that sound alike, such as 12 and 26 for SE_CARD_CANCEL.
constexpr const char* kCues[] = {
    "BGM_NORMAL",        "BGM_CHANCE",        "BGM_JOKER_CHANCE",       "BUTTON",
    "BETBUTTON",         "SE_BET_LARGE",      "HELPBUTTON",             "SE_SPEED",
    "COUNTUP",           "COUNTUP_END",       "SE_100YEN_COUNT_END",    "SE_CARD_CHOICE",
    "SE_CARD_CANCEL",    "SE_CARD_DEAL",      "SE_PASS",                "SE_BET_OK",
    "SE_CHANCE_WIN",     "SE_CARD_DEAL",      "SE_CARD_OPEN",           "SE_STAIRWAY",
    "SE_JOKER",          "SE_START_PLAYER_ROULETTE", "SE_START_PLAYER_CHOSEN", "SE_START_PLAYER_CHOSEN_GOOD",
    "SE_EXCHANGE",       "SE_PLAYER_TURN",    "SE_CARD_CANCEL",         "SE_FORBIDDEN",
    "SE_FORBIDDEN",      "SE_EIGHT",          "SE_REVOLUTION",          "SE_ANTI_REVOLUTION",
    "SE_JOKER_INFO",     "SE_FINISH",         "SE_GAMEOVER",            "WIN_01",
    "WIN_02",            "WIN_03",            "SE_JOKER_CHANCE_LOGO_01", "SE_JOKER_FALL_01",
    "SE_JOKER_FREE_01",
};
static_assert(std::size(kCues) == 41);

// The bottom frame's lines per message: "%" lines take MIN and MAX BET CREDITS.
struct MessageRow {
    std::uint32_t count;
    // Each line is used as a printf format with two unsigned arguments, so a literal percent sign
    // must be doubled and no more than two %u may appear.
    const char* lines[3];
};
constexpr MessageRow kMessages[rgn_message::Count] = {
    {1, {""}},
    {3, {"GAME OVER", "PLAY %u TO %u CREDITS", "INSERT MEDALS"}},
    {1, {"PLEASE CALL ATTENDANT"}},
    {2, {"GAME OVER", "PLAY %u TO %u CREDITS"}},
    {1, {"THANK YOU FOR PLAYING"}},
    {1, {"GOOD LUCK!"}},
    {1, {"CONGRATULATIONS!"}},
    {1, {"DEMONSTRATION"}},
};

BackupUserAppli* backup()
{
    SystemContext* s = SystemContext::instance();
    return s ? s->backup() : nullptr;
}

} // namespace

const char* regentCueName(std::uint32_t id) { return id < std::size(kCues) ? kCues[id] : ""; }

RegentTitle::RegentTitle() : cabinet_(TitleRGN) {}
RegentTitle::~RegentTitle() = default;

const char* RegentTitle::modeName(SlotMode mode) const
{
    const auto i = std::size_t(mode);
    // A mode past the table falls back to the advertise wait name, so the caller gets a usable
    // string and never null.
    return i < std::size(kModeNames) ? kModeNames[i] : kModeNames[3];
}

const char* const* RegentTitle::playScenes() const { return kPlayScenes; }
const FamilyRow& RegentTitle::familyRow() const { return kRow; }

GameLogicRGN* RegentTitle::core()
{
    GameLogicHolder* holder = GameLogicHolder::ofScreen(currentScreen());
    // The title check is what makes the static_cast below valid: on a screen that holds another
    // title, the core is of another class.
    if (holder == nullptr || holder->title() != TitleRGN)
        return nullptr;
    auto* c = static_cast<GameLogicRGN*>(holder->getTitleCore());
    if (c == nullptr)
        return nullptr;
    // Attaches only when the core does not already point at the live common block, so repeated
    // calls cost one comparison. Off the main screen blocks() is empty and the core keeps whatever
    // it had.
    if (auto b = blocks(); b && c->blocks().common != &b->records.title)
        c->attachBlocks(RegentBlocks{&b->records.title, &b->records.meter, &b->records.lastGame});
    return c;
}

std::optional<RegentLiveBlocks> RegentTitle::blocks()
{
    BackupUserAppli* b = backup();
    // Callers must handle the empty result as a normal case, since it is also the answer on every
    // screen but 0.
    if (b == nullptr || b->common() == nullptr || currentScreen() != 0)
        return std::nullopt;
    const auto block = [b](std::uint32_t kind) { return b->getBlock(titleBlockIndex(TitleRGN, kind)); };
    return RegentLiveBlocks{
        RegentRecordBlocks{*b->common(), *static_cast<BackupRGN_Common*>(block(TitleBlockCommon)),
                           *static_cast<BackupRGN_Meter*>(block(TitleBlockMeter)),
                           *static_cast<BackupRGN_LastGame*>(block(TitleBlockLastGame)), b->sysMeter()},
        *static_cast<BackupRGN_Setting*>(block(TitleBlockSetting))};
}

std::uint32_t RegentTitle::minBet()
{
    auto b = blocks();
    return b ? b->setting.getMinBetCredits() : 5;
}

void RegentTitle::prepareBetValues()
{
    cabinet_.setBetValues(1, kMaxBet, 1);
    const std::uint32_t min = minBet();
    cabinet_.setMinBet(min);
    const std::uint32_t bet = cabinet_.betPerLine();
    // Keeps the current bet only if it is a multiple of 5 between the minimum and 100, otherwise
    // starts at the minimum. With a minimum of 10, a bet of 25 stays, while 5, 12 and 105 all
    // become 10.
    cabinet_.setLinesAndBet(1, bet % 5 != 0 || bet < min || bet > kMaxBet ? min : bet);
}

void RegentTitle::setupDemoPresets()
{
    if (DemoSikomiManager* menu = demoPresetMenu()) {
        // Clearing first keeps a second call from doubling the list. The leading entry takes index
        // 0, so the numbered labels sit at their own index.
        menu->clearEntries();
        for (const char* entry : {"", "1:DEAL SAME 4 CARDS", "2:START REGAL MODE", "3:START REGAL MODE WITH JOKER"})
            menu->addEntry(entry);
    }
}

void RegentTitle::restoreLastGame()
{
    GameLogicRGN* c = core();
    // A successful restoreScenario() ends the work here; only a failed one goes on to the new
    // deal.
    if (c == nullptr || c->restoreScenario())
        return;
    // A record that does not replay would leave a half-dealt table that reads as a game someone
    // won: the game in progress is dealt again, at its level and on its bet.
    deal();
    // Comes after deal() so that the scenario begins from the new table.
    c->beginScenario();
}

void RegentTitle::deal()
{
    GameLogicRGN* c = core();
    if (c == nullptr)
        return;
    // Taken only once a core is known to exist, so a waiting text is not used up by a call that
    // cannot deal. Text that does not parse gives a null forced deal, which leaves the deal to the
    // core.
    const ForcedOutcomeText text = takeForcedOutcomeText("deal");
    RegentForcedDeal forced;
    dealForcedRound(*c, !text.empty() && parseRegentForcedDeal(text.view(), forced) ? &forced : nullptr);
}

void RegentTitle::recordAttendantPay(std::uint8_t cause, std::uint32_t amountHundredths)
{
    if (auto b = blocks())
        recordRegentAttendantPay(b->records, cause, amountHundredths, getCurrentTime());
}

void RegentTitle::completeAttendantPay()
{
    if (ModeCabinet* c = modeCabinet())
        c->completeAttendantPay();
}

const char* const* RegentTitle::advertScenes() const { return kAdvertScenes; }

bool RegentTitle::playLogo()
{
    ObjectRGN_Logo* logo = objects_.logo();
    // False covers both a missing logo and one still loading; logoState() tells the two apart.
    if (logo == nullptr || !logo->isReady())
        return false;
    logo->play();
    return true;
}

DisplayState RegentTitle::logoState()
{
    ObjectRGN_Logo* logo = objects_.logo();
    if (logo == nullptr)
        return DisplayState::Absent;
    if (!logo->isReady())
        return DisplayState::NotReady;
    // A ready logo that was never started also reads as Ended, so playLogo() must have succeeded
    // before this answer means the animation has finished.
    return logo->playing() && !logo->ended() ? DisplayState::Running : DisplayState::Ended;
}

void RegentTitle::stopLogo()
{
    if (ObjectRGN_Logo* logo = objects_.logo())
        logo->stop();
}

void RegentTitle::playCue(std::uint32_t id)
{
    // An unknown id is silently dropped, whereas regentCueName() answers it with an empty string.
    if (id < std::size(kCues))
        cabinet_.playCueByName(kCues[id]);
}

void RegentTitle::showMessage(std::uint32_t id, std::uint32_t a, std::uint32_t b)
{
    // Guards the index into kMessages, which has exactly Count rows.
    if (id >= rgn_message::Count)
        return;
    // The title's two numbers are always MIN BET CREDITS and the maximum bet, whoever asks (the
    // family's logo passes the cabinet's fixed bet range).
    if (id == rgn_message::PlayTo || id == rgn_message::GameOverPlayTo) {
        a = minBet();
        b = kMaxBet;
    }
    const MessageRow& row = kMessages[id];
    char text[3][64];
    const char* lines[3] = {};
    for (std::uint32_t i = 0; i < row.count; ++i) {
        // Lines without %u ignore both numbers, and snprintf cuts anything over 63 characters.
        // With a minimum of 5, PlayTo's second line becomes "PLAY 5 TO 100 CREDITS".
        std::snprintf(text[i], sizeof text[i], row.lines[i], a, b);
        // These pointers refer to the local text buffers, so they are valid only until this method
        // returns.
        lines[i] = text[i];
    }
    GameObjectManager* objects = objectManager();
    // The frame pointer is null when there is no object manager, no such object, or one of another
    // type; the call is made all the same.
    showBottomLines(objects ? dynamic_cast<ObjectButtomFrame*>(objects->find("ObjectButtomFrame")) : nullptr, kRow,
                    lines, row.count);
}

} // namespace app
