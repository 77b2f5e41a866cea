// Deca poker's answers to the family's modes and its game operations, over the program's core and blocks 0 and 24 to 28.
#include "decapoker/DecaPokerTitle.h"

#include <cstdio>
#include <iterator>
#include <string>

#include "cabinet/BackupCommon.h"
#include "cabinet/BackupUserAppli.h"
#include "cabinet/BetReceptionServices.h"
#include "cabinet/ForcedOutcome.h"
#include "cabinet/LittleEndian.h"
#include "cabinet/SystemClock.h"
#include "cabinet/SystemContext.h"
#include "cabinet/TitleBackupBlocks.h"
#include "decapoker/DecaHandSet.h"
#include "decapoker/DecaPokerOperations.h"
#include "decapoker/DecaPokerRecords.h"
#include "decapoker/DoubleUpHand.h"
#include "decapoker/GameLogicDCP.h"
#include "decapoker/ObjectDCP_Background.h"
#include "decapoker/ObjectDCP_BetBox.h"
#include "decapoker/ObjectDCP_Card.h"
#include "decapoker/ObjectDCP_HighLayerCard.h"
#include "decapoker/ObjectDCP_HitEffect.h"
#include "decapoker/ObjectDCP_HitList.h"
#include "decapoker/ObjectDCP_Logo.h"
#include "decapoker/ObjectDCP_SelectSubGame.h"
#include "decapoker/ObjectDCP_StdDupBackground.h"
#include "decapoker/ObjectDCP_UpBackground.h"
#include "framework/GameLogicHolder.h"
#include "framework/ModeCabinet.h"
#include "framework/Screen.h"
#include "framework/slot/BottomMessage.h"
#include "media/GameSound.h"

namespace app {

namespace {

// ORDER SlotMode
constexpr const char* kModeNames[] = {
    "ModeDCP_Loading",     "ModeDCP_Warning",    "ModeDCP_Logo",       "ModeDCP_AdvertiseWait",
    "ModeDCP_Demo",        "ModeDCP_BetStartRecept", "ModeDCP_GamePlaying", "ModeDCP_GameJudge",
    "ModeDCP_AdvertiseWait", "ModeDCP_GameResult", "ModeDCP_Payout",     "ModeDCP_AttendantPay",
    "ModeDCP_DupSelect",   "ModeDCP_DupPlayerSelect", "ModeDCP_DupGamePlaying",
};
// A mode added to SlotMode without a name here stops the build. This compares the count only; the
// order has to be kept by hand.
static_assert(std::size(kModeNames) == std::size_t(SlotMode::Count));

// The list ends with null, as it carries no count.
constexpr const char* kPlayScenes[] = {"SceneDCP_Main", "SceneButtomFrame", "SceneDCP_UpMain",
                                       "SceneDCP_HighLayerMain", "SceneBigWin", nullptr};
constexpr const char* kAdvertScenes[] = {"SceneDCP_Advertise", "SceneDCP_UpAdvertise", nullptr};

// The three message numbers are rows of kMessages: 1 has the credit range with the call for
// medals, 2 calls the attendant and 13 gives thanks. If rows move there, these numbers move with
// them.
constexpr FamilyRow kRow = {.betText = 10, .msgPlayTo = 1, .msgAttendant = 2, .msgThankYou = 13};

// Bottom-frame messages by id; "%d" lines take the message's two values. Ids past the table
// show nothing.
struct MessageRow {
    const char* lines[3];
    // How many lines showMessage formats. Each line below this count must be set, as it serves as
    // a format string; the rest stay null.
    std::uint32_t count;
};
// The row index is the message id, so the empty rows 0 and 4 hold the later ids in place. A line
// can take two values at most, first a and then b; the bonus line uses only a.
constexpr MessageRow kMessages[] = {
    {{}, 0},
    {{"GAME OVER", "PLAY %d TO %d CREDITS", "INSERT MEDALS"}, 3},
    {{"PLEASE CALL ATTENDANT"}, 1},
    {{"GAME OVER", "PLAY %d TO %d CREDITS"}, 2},
    {{}, 0},
    {{"HOLD AND DRAW"}, 1},
    {{"GOOD LUCK!"}, 1},
    {{"CONGRATULATIONS!"}, 1},
    {{"SELECT PLAYERS CARD"}, 1},
    {{"DOUBLE UP, HALF DOUBLE OR COLLECT"}, 1},
    {{"WINNER!"}, 1},
    {{"PUSH"}, 1},
    {{"GAME OVER"}, 1},
    {{"THANK YOU FOR PLAYING"}, 1},
    {{"BONUS PAYS %u"}, 1},
    {{"DEMONSTRATION"}, 1},
};

// Null as long as there is no system context; blocks() turns that into an empty result.
BackupUserAppli* backup()
{
    SystemContext* s = SystemContext::instance();
    return s ? s->backup() : nullptr;
}

} // namespace

DecaPokerTitle::DecaPokerTitle() : cabinet_(TitleDCP) {}
DecaPokerTitle::~DecaPokerTitle() = default;

const char* DecaPokerTitle::modeName(SlotMode mode) const
{
    const auto i = std::size_t(mode);
    // A value past the table, such as SlotMode::Count, gives the advertise-wait mode instead of a
    // read past the end.
    return i < std::size(kModeNames) ? kModeNames[i] : kModeNames[std::size_t(SlotMode::AdvertiseWait)];
}

const char* const* DecaPokerTitle::playScenes() const { return kPlayScenes; }
const char* const* DecaPokerTitle::advertScenes() const { return kAdvertScenes; }
const FamilyRow& DecaPokerTitle::familyRow() const { return kRow; }

// Looks the core up on each call and gives null when the current screen has no holder or the
// holder has another title. Callers have to test for null, and here they then skip the part that
// needs the core.
GameLogicDCP* DecaPokerTitle::core()
{
    GameLogicHolder* holder = GameLogicHolder::ofScreen(currentScreen());
    // The title is compared before the static_cast below, which does no check of its own at run
    // time.
    if (holder == nullptr || holder->title() != TitleDCP)
        return nullptr;
    return static_cast<GameLogicDCP*>(holder->getTitleCore());
}

// The result holds references to the program's own blocks, so a write through it needs no copying
// back. It is empty unless the current screen is 0 and the common block and all four title blocks
// are there; once it has a value, only sysMeter may still be null.
std::optional<DecaPokerBlocks> DecaPokerTitle::blocks()
{
    BackupUserAppli* b = backup();
    if (b == nullptr || currentScreen() != 0 || b->common() == nullptr)
        return std::nullopt;
    const auto block = [b](std::uint32_t kind) { return b->getBlock(titleBlockIndex(TitleDCP, kind)); };
    // dynamic_cast gives null both for a missing block and for one of another class, so the single
    // test below covers the two cases.
    auto* title = dynamic_cast<BackupDCP_Common*>(block(TitleBlockCommon));
    auto* meter = dynamic_cast<BackupDCP_Meter*>(block(TitleBlockMeter));
    auto* lastGame = dynamic_cast<BackupDCP_LastGame*>(block(TitleBlockLastGame));
    auto* setting = dynamic_cast<BackupDCP_Setting*>(block(TitleBlockSetting));
    if (!title || !meter || !lastGame || !setting)
        return std::nullopt;
    return DecaPokerBlocks{*b->common(), *title, *meter, *lastGame, *setting, b->sysMeter()};
}

void DecaPokerTitle::prepareBetValues()
{
    if (auto b = blocks())
        deca_ops::prepareBetValues(b->common, b->title.data());
    cabinet_.setMinBet(cabinet_.minBet());
}

void DecaPokerTitle::setupDemoPresets()
{
    if (DemoSikomiManager* menu = demoPresetMenu())
        deca_ops::setupDemoPresets(*menu);
}

// Fills the core from the saved record and draws nothing; the table shows the game once showTable
// runs.
void DecaPokerTitle::restoreLastGame()
{
    GameLogicDCP* c = core();
    auto b = blocks();
    if (c && b)
        resumeTitleState(*c, b->title);
}

void DecaPokerTitle::recordAttendantPay(std::uint8_t cause, std::uint32_t amountHundredths)
{
    // The app:: in the call is needed: inside this member the plain name would find the member
    // itself and not the function that works on the blocks.
    if (auto b = blocks())
        app::recordAttendantPay(*b, cause, amountHundredths, getCurrentTime());
}

void DecaPokerTitle::completeAttendantPay()
{
    if (ModeCabinet* c = modeCabinet())
        c->completeAttendantPay();
}

// An id past the table returns before the bottom frame is touched, while rows 0 and 4 do reach
// showBottomLines, with a count of 0. Message 3 with a = 10 and b = 50 reads "PLAY 10 TO 50
// CREDITS" under "GAME OVER".
void DecaPokerTitle::showMessage(std::uint32_t id, std::uint32_t a, std::uint32_t b)
{
    if (id >= std::size(kMessages))
        return;
    const MessageRow& row = kMessages[id];
    char text[3][64]; // the texts are formatted into 64 characters
    const char* lines[3] = {};
    for (std::uint32_t i = 0; i < row.count; ++i) {
        // Both values go to every line; a line without placeholders ignores them, which the printf
        // family allows. A longer text is cut to 63 characters and its end mark.
        std::snprintf(text[i], sizeof text[i], row.lines[i], a, b);
        // These pointers lead into the local buffers and end with this call.
        lines[i] = text[i];
    }
    showBottomLines(objects_.buttomFrame(), familyRow(), lines, row.count);
}

// False means that nothing was started because the logo is missing or not ready, so the caller can
// ask again.
bool DecaPokerTitle::playLogo()
{
    ObjectDCP_Logo* logo = objects_.logo();
    if (logo == nullptr || !logo->isReady())
        return false;
    logo->playLogo();
    return true;
}

DisplayState DecaPokerTitle::logoState()
{
    ObjectDCP_Logo* logo = objects_.logo();
    // A missing logo is told apart from a running one, so a mode that waits for the end can see
    // that none will come.
    if (logo == nullptr)
        return DisplayState::Absent;
    return logo->isLogoEnded() ? DisplayState::Ended : DisplayState::Running;
}

void DecaPokerTitle::stopLogo()
{
    if (ObjectDCP_Logo* logo = objects_.logo())
        logo->stopLogo();
}

// False leaves the table as it was, until the card object is ready. The speed and the reset come
// before the start, so the deal runs on an empty table at the new speed.
bool DecaPokerTitle::dealTable(std::uint32_t speed)
{
    ObjectDCP_Card* cards = objects_.card();
    if (cards == nullptr || !cards->isReady())
        return false;
    cards->setDealSpeed(speed);
    cards->resetTable();
    GameLogicDCP* c = core();
    // With the hint flag set and a position of 0 or more, that card is handed over as the last one
    // of the deal; otherwise the plain deal runs. The sign is tested before the cast, which would
    // turn -1 into 4294967295.
    if (c != nullptr && c->currentSet().hintFlag() && c->currentSet().hintPosition() >= 0)
        cards->startDealWithLastCard(std::uint32_t(c->currentSet().hintPosition()));
    else
        cards->startDeal();
    return true;
}

bool DecaPokerTitle::isHandDealt(std::uint32_t hand)
{
    ObjectDCP_Card* cards = objects_.card();
    // Without a card object a hand counts as dealt, so a wait for the deal does not hang.
    return cards == nullptr || cards->isHandDealt(hand);
}

void DecaPokerTitle::showDealtCards(const std::uint32_t marks[5])
{
    if (ObjectDCP_Card* cards = objects_.card()) {
        cards->showDealEffects(marks);
        // Stays on while the player holds and releases cards; commitDraw switches it off.
        cards->setRaiseHeld(true);
    }
}

// Prepares the table between the holds and the draw: the unheld cards go face down and the held
// ones get their marks, after which drawHand brings up one hand per call.
void DecaPokerTitle::showDrawTable(std::uint32_t speed)
{
    if (ObjectDCP_Card* cards = objects_.card()) {
        cards->setDealSpeed(speed);
        cards->hideDealEffects();
        cards->turnUnheldDown();
        cards->showHoldMarks();
    }
}

// False means this hand was not started and has to be asked for again. With now set it appears at
// once, otherwise its draw is started.
bool DecaPokerTitle::drawHand(std::uint32_t hand, bool now)
{
    ObjectDCP_Card* cards = objects_.card();
    if (cards == nullptr || !cards->isReady())
        return false;
    now ? cards->revealHandNow(hand) : cards->startHandDraw(hand);
    return true;
}

// Spreads one drawn hand's result over the displays: the cards and banner on the table for any
// class, the high layer from tier 2 up, the hit list and pay table for any class but 0. A display
// object that is missing is skipped and the others still get their call.
void DecaPokerTitle::announceHand(std::uint32_t hand)
{
    GameLogicDCP* c = core();
    if (c == nullptr)
        return;
    const std::uint32_t s = c->schedule();
    DecaHandSet& set = c->currentSet();
    const std::uint32_t cls = set.handClass(hand);
    const std::uint32_t tier = set.winTier(cls);
    if (ObjectDCP_Card* cards = objects_.card())
        cards->showHandResult(hand, tier);
    if (BaseObj_HitEffect* banners = objects_.banners(s))
        banners->showHandClass(hand, cls);
    // Only these bigger wins rise to the high layer; dropHand takes them down again.
    if (tier >= 2) {
        if (ObjectDCP_HighLayerCard* high = objects_.highLayerCard())
            high->showWinningHand(hand, tier);
        if (BaseObj_HitEffect* banners = objects_.highBanners(s)) {
            banners->setBetPerHand(cabinet_.betPerLine());
            banners->showHandClass(hand, cls);
        }
        // The bet box goes with hand 0 alone, so the other nine hands leave it as it is.
        if (ObjectDCP_PlayerHandBetBox* box = objects_.playerHandBetBox(); box != nullptr && hand == 0)
            box->setHandBetVisible(true);
    }
    // Class 0 has no pay table row, as the rows in showAtBet start at 1. The card and banner calls
    // above have already run for it.
    if (cls == 0)
        return;
    if (BaseObj_HitList* hits = objects_.hits(s))
        hits->addHit(cls);
    // The blinking goes on past the last hand, until clearJudged or showJudged ends it.
    if (DecaUpPayTable* table = objects_.payTable(s)) {
        table->showHit(cls);
        table->setBlink(true);
    }
}

// Takes back what announceHand put on the high layer for this hand, whatever its tier was. The
// table's own banner, the hit list and the pay table keep the result.
void DecaPokerTitle::dropHand(std::uint32_t hand)
{
    GameLogicDCP* c = core();
    if (c == nullptr)
        return;
    if (ObjectDCP_HighLayerCard* high = objects_.highLayerCard())
        high->hideHand(hand, 0);
    if (BaseObj_HitEffect* banners = objects_.highBanners(c->schedule())) {
        banners->clearHandClass(hand);
        banners->setHandVisible(false, hand);
    }
    if (ObjectDCP_PlayerHandBetBox* box = objects_.playerHandBetBox(); box != nullptr && hand == 0)
        box->setHandBetVisible(false);
}

void DecaPokerTitle::showCardAction(std::uint32_t level)
{
    GameLogicDCP* c = core();
    // Level 0 means no card action. It has to stop here, because level - 1 would wrap to
    // 4294967295; level 1 uses effect 0.
    if (c == nullptr || level == 0)
        return;
    const std::uint32_t s = c->schedule();
    DecaHandSet& set = c->currentSet();
    if (ObjectDCP_Card* cards = objects_.card())
        cards->playCardActionEffect(level - 1);
    if (ObjectDCP_HighLayerCard* high = objects_.highLayerCard())
        high->showCardActionHand(level - 1);
    if (BaseObj_HitEffect* banners = objects_.highBanners(s)) {
        banners->setBetPerHand(cabinet_.betPerLine());
        banners->setHandVisible(true, 0);
        banners->showHandClassStatic(0, set.handClass(0));
    }
    // All ten classes go into the list at once, unlike announceHand, which adds them hand by hand.
    if (BaseObj_HitList* hits = objects_.highHits(s)) {
        hits->setListVisible(true);
        for (std::uint32_t h = 0; h < DecaHandSet::kHands; ++h)
            hits->addHitStatic(set.handClass(h));
    }
    if (ObjectDCP_PlayerHandBetBox* box = objects_.playerHandBetBox())
        box->setHandBetVisible(true);
}

// Clears from the high layer what showCardAction put there: the main hand, hand 0's banner, the
// hit list and the bet box.
void DecaPokerTitle::endCardAction()
{
    GameLogicDCP* c = core();
    if (c == nullptr)
        return;
    if (ObjectDCP_HighLayerCard* high = objects_.highLayerCard())
        high->hideMainHand();
    if (BaseObj_HitEffect* banners = objects_.highBanners(c->schedule()))
        banners->clearHandClassNow(0);
    if (BaseObj_HitList* hits = objects_.highHits(c->schedule()))
        hits->clearHits();
    if (ObjectDCP_PlayerHandBetBox* box = objects_.playerHandBetBox())
        box->setHandBetVisible(false);
}

void DecaPokerTitle::showDealtClass()
{
    GameLogicDCP* c = core();
    if (c == nullptr)
        return;
    std::uint32_t marks[5];
    // handResult fills the marks as well, but only the class of hand 0 is used here.
    const std::uint32_t cls = c->currentSet().handResult(0, marks);
    if (BaseObj_HitEffect* banners = objects_.banners(c->schedule()))
        banners->showDealtClass(cls);
}

// Runs on each hold change, at the draw and for holds brought back by a resume.
void DecaPokerTitle::hideDealtClass()
{
    GameLogicDCP* c = core();
    if (c == nullptr)
        return;
    if (BaseObj_HitEffect* banners = objects_.banners(c->schedule()))
        banners->hideDealtClass();
}

// Clears the last game's results from the displays of the schedule in play, so that announceHand
// starts from an empty list and table. showJudged is the wider reset, which covers both schedules.
void DecaPokerTitle::clearJudged()
{
    GameLogicDCP* c = core();
    if (c == nullptr)
        return;
    const std::uint32_t s = c->schedule();
    if (BaseObj_HitEffect* banners = objects_.banners(s)) {
        banners->setBetPerHand(cabinet_.betPerLine());
        for (std::uint32_t h = 0; h < DecaHandSet::kHands; ++h)
            banners->clearHandClass(h);
    }
    if (BaseObj_HitList* hits = objects_.hits(s))
        hits->clearHits();
    if (DecaUpPayTable* table = objects_.payTable(s)) {
        table->clearHits();
        table->setBlink(false);
    }
}

void DecaPokerTitle::showAtBet(std::uint32_t bet)
{
    GameLogicDCP* c = core();
    if (c == nullptr)
        return;
    // The maximum bet is passed to getPay as a case of its own, so its rows need not be five times
    // those of a bet of 1. With a pay of 25 at bet 3 the row shows 75.
    const bool atMax = bet == deca_ops::kMaxBetPerHand;
    // Both schedules get the new bet, whichever is in play.
    for (std::uint32_t s = 0; s < kScheduleCount; ++s) {
        if (BaseObj_HitEffect* banners = objects_.banners(s))
            banners->setBetPerHand(bet);
        // The rows run over classes 1 to 14 for kDeucesWild and 1 to 12 for the other schedule.
        if (DecaUpPayTable* table = objects_.payTable(s))
            for (std::uint32_t cls = 1; cls <= (s == kDeucesWild ? 14u : 12u); ++cls)
                table->setRowValue(cls, c->getPay(s, cls, atMax) * bet);
    }
}

void DecaPokerTitle::showJudged(bool judged)
{
    GameLogicDCP* c = core();
    if (c == nullptr)
        return;
    // Banner numbers read their bet when shown: the bet comes first.
    showAtBet(cabinet_.betPerLine());
    const std::uint32_t schedule = c->schedule();
    DecaHandSet& set = c->currentSet();
    // Only the schedule in play shows its banners, list and table; a judged game shows its classes again.
    for (std::uint32_t s = 0; s < kScheduleCount; ++s) {
        const bool current = s == schedule;
        if (BaseObj_HitEffect* banners = objects_.banners(s)) {
            // The old banners go first, in both schedules, so the call gives the same picture
            // however often it is repeated.
            for (std::uint32_t h = 0; h < DecaHandSet::kHands; ++h)
                banners->clearHandClassNow(h);
            banners->hideDealtClass();
            banners->setAllVisible(false);
            // The test stands in the loop condition, so the loop does not run at all for the other
            // schedule or for a game without a result.
            for (std::uint32_t h = 0; current && judged && h < DecaHandSet::kHands; ++h)
                banners->showHandClassStatic(h, set.handClass(h));
        }
        if (BaseObj_HitList* hits = objects_.hits(s)) {
            hits->setListVisible(false);
            // Without this reset before the ten classes are added, a second call would count the
            // same hits twice.
            hits->resetCounts();
            for (std::uint32_t h = 0; current && judged && h < DecaHandSet::kHands; ++h)
                hits->addHitStatic(set.handClass(h));
        }
        if (DecaUpPayTable* table = objects_.payTable(s)) {
            table->clearHits();
            table->setBlink(false);
            table->setTableVisible(current);
            // showBackdrop uses the same band for the table's background, so the two screens
            // match.
            table->setBackgroundBank(c->payoutBand());
            for (std::uint32_t h = 0; current && judged && h < DecaHandSet::kHands; ++h)
                table->showHitStatic(set.handClass(h));
        }
    }
}

// Redraws the table from the core and the stored game rather than from what was on display, so it
// serves after a bet and after a double-up alike.
void DecaPokerTitle::showTable(bool revealed)
{
    GameLogicDCP* c = core();
    // Results need both cards shown face up and a stored draw. A game that is only dealt, or a
    // table shown with revealed false, gets no win frames, banners or hits.
    const bool judged = revealed && isDrawn();
    if (ObjectDCP_Card* cards = objects_.card()) {
        // A deal still under way is stopped before the hands are set to their resting state.
        cards->stopDeal();
        cards->hideDealEffects();
        cards->showAllHands(revealed);
        // A judged game shows its big wins' frames at rest.
        for (std::uint32_t h = 0; h < DecaHandSet::kHands && c != nullptr; ++h) {
            DecaHandSet& set = c->currentSet();
            cards->restoreHandResult(h, judged ? set.winTier(set.handClass(h)) : 0);
        }
    }
    showBackdrop();
    const std::uint32_t bet = cabinet_.betPerLine();
    if (ObjectDCP_BetBox* box = objects_.betBox()) {
        box->setBetBoxVisible(true);
        box->setBetValues(bet);
    }
    if (ObjectDCP_PlayerHandBetBox* box = objects_.playerHandBetBox())
        box->setBetValue(bet);
    showJudged(judged);
    clearHighLayer();
}

// Goes through both schedules without asking which is in play, so it works without a core too.
void DecaPokerTitle::clearHighLayer()
{
    if (ObjectDCP_HighLayerCard* high = objects_.highLayerCard()) {
        for (std::uint32_t h = 0; h < DecaHandSet::kHands; ++h)
            high->hideHand(h, 0);
        high->hideMainHand();
    }
    for (std::uint32_t s = 0; s < kScheduleCount; ++s) {
        if (BaseObj_HitEffect* banners = objects_.highBanners(s)) {
            for (std::uint32_t h = 0; h < DecaHandSet::kHands; ++h)
                banners->clearHandClassNow(h);
            banners->setAllVisible(false);
        }
        if (BaseObj_HitList* hits = objects_.highHits(s))
            hits->resetCounts();
    }
    if (ObjectDCP_PlayerHandBetBox* box = objects_.playerHandBetBox())
        box->setHandBetVisible(false);
}

void DecaPokerTitle::openDoubleUpPanel(bool first)
{
    // The stage stands on the table's backdrop, which a restart has not shown yet.
    showBackdrop();
    if (ObjectDCP_StdDupBackground* panel = objects_.stdDupBackground()) {
        // The first opening runs a transition, which isDoubleUpPanelSettled reports on. Later
        // offers and a resume set the panel in place directly.
        first ? panel->openPanel(1) : panel->setPanelShown(true);
        // Read once for both fields: a stake of 40 shows 40 and 80.
        const std::uint32_t stake = dupStake();
        panel->setPanelValue(ObjectDCP_StdDupBackground::kStake, stake);
        panel->setPanelValue(ObjectDCP_StdDupBackground::kDouble, 2 * stake);
        // The win that entered, as the double-up keeps it: a try clears the game win.
        panel->setPanelValue(ObjectDCP_StdDupBackground::kEntered, dupEnteredWin());
        panel->setPanelValue(ObjectDCP_StdDupBackground::kKept, dupBanked());
        panel->clearChoiceHighlight();
        panel->showMessage(ObjectDCP_StdDupBackground::kPrompt);
    }
    // The double-up has the table to itself: the hands' banners, the list and the bet boxes give way.
    if (GameLogicDCP* c = core()) {
        if (BaseObj_HitEffect* banners = objects_.banners(c->schedule()))
            banners->setAllVisible(false);
        if (BaseObj_HitList* hits = objects_.hits(c->schedule()))
            hits->setListVisible(false);
    }
    if (ObjectDCP_BetBox* box = objects_.betBox())
        box->setBetBoxVisible(false);
    // After a try its cards stay on the table until the next is dealt.
    if (dupTries() > 0)
        showLastDoubleUpDeal();
}

// Opening the panel also shows the prompt and the dealer's face, so the static calls for the
// dealer and the result have to follow it.
void DecaPokerTitle::showLaterDoubleUpOffer()
{
    openDoubleUpPanel(false);
    GameLogicDCP* c = core();
    ObjectDCP_StdDupBackground* panel = objects_.stdDupBackground();
    if (c == nullptr || panel == nullptr)
        return;
    // The try was won or pushed (a lost one ends the double-up): its result and the dealer stay as they were.
    panel->showDealerFaceStatic(c->doubleUp().getDealerFace());
    // Worked out again from the cards and the pick in the live hand. A resume puts both back, so
    // this also holds after a restart.
    const std::uint32_t judged = c->doubleUp().judge();
    if (judged != DoubleUpHand::kLose)
        panel->showMessageStatic(judged == DoubleUpHand::kWin ? ObjectDCP_StdDupBackground::kWinMessage
                                                              : ObjectDCP_StdDupBackground::kPushMessage);
}

// The first offer stands over the judged game, with the panel hidden and the ten hands in view.
void DecaPokerTitle::showFirstDoubleUpOffer()
{
    if (ObjectDCP_StdDupBackground* panel = objects_.stdDupBackground())
        panel->setPanelShown(false);
    showTable(true);
    // This has to come after showTable, which ends the blinking through showJudged.
    if (GameLogicDCP* c = core())
        if (DecaUpPayTable* table = objects_.payTable(c->schedule()))
            table->setBlink(true);
}

// Without a core the background is still made visible and keeps the bank it has.
void DecaPokerTitle::showBackdrop()
{
    if (ObjectDCP_Background* bg = objects_.background()) {
        bg->setBackgroundVisible(true);
        if (GameLogicDCP* c = core())
            bg->setBackgroundBank(c->payoutBand());
    }
}

void DecaPokerTitle::resumeDoubleUpPanel()
{
    ObjectDCP_StdDupBackground* panel = objects_.stdDupBackground();
    // A panel already on show is left alone. After a restart it is set in place without the
    // opening transition.
    if (panel != nullptr && !panel->isShown())
        openDoubleUpPanel(false);
}

void DecaPokerTitle::highlightDoubleUpChoice(bool half)
{
    if (ObjectDCP_StdDupBackground* panel = objects_.stdDupBackground())
        panel->highlightChoice(half ? 1 : 0);
}

void DecaPokerTitle::showDoubleUpChoiceLit()
{
    if (ObjectDCP_StdDupBackground* panel = objects_.stdDupBackground()) {
        panel->clearChoiceHighlight();
        panel->highlightChoice(1);
    }
}

void DecaPokerTitle::showDoubleUpDeal()
{
    GameLogicDCP* c = core();
    if (c == nullptr)
        return;
    if (ObjectDCP_Card* cards = objects_.card()) {
        // Entered at the first try; for later ones the view is normally still up from the try
        // before.
        if (!cards->isDoubleUpView())
            cards->enterDoubleUpView();
        // Clears the cards of the last try, which showLastDoubleUpDeal may have left on the table.
        cards->resetTable();
        // False marks a try whose pick is still to be turned up; showLastDoubleUpDeal passes true
        // for a finished one.
        cards->showDoubleUpDeal(false);
        cards->showDealerCard();
    }
    if (ObjectDCP_StdDupBackground* panel = objects_.stdDupBackground()) {
        panel->showDealerFace(c->doubleUp().getDealerFace());
        panel->clearChoiceHighlight();
    }
}

void DecaPokerTitle::showDoubleUpChoices()
{
    if (ObjectDCP_Card* cards = objects_.card())
        cards->showDoubleUpChoices();
}

// Puts a finished try back on the table for the next offer. The view is set directly here, where a
// new deal goes through enterDoubleUpView.
void DecaPokerTitle::showLastDoubleUpDeal()
{
    GameLogicDCP* c = core();
    if (c == nullptr)
        return;
    if (ObjectDCP_Card* cards = objects_.card()) {
        cards->setDoubleUpView(true);
        cards->showDoubleUpDeal(true);
    }
    if (ObjectDCP_StdDupBackground* panel = objects_.stdDupBackground())
        panel->showDealerFace(c->doubleUp().getDealerFace());
}

void DecaPokerTitle::revealDoubleUpPick()
{
    GameLogicDCP* c = core();
    ObjectDCP_Card* cards = objects_.card();
    if (c == nullptr || cards == nullptr)
        return;
    if (!cards->isDoubleUpView()) {
        // A reveal resumed after a power cut: the dealer's card and the pick as they stood.
        cards->enterDoubleUpView();
        cards->showDoubleUpDeal(false);
    }
    // The pick comes from the live hand, where chooseDoubleUpCard put it, or the saved one after a
    // restart.
    cards->revealChosenCard(c->doubleUp().chosen());
}

// Does not bring up the double-up view itself, so revealDoubleUpPick has to come first.
void DecaPokerTitle::revealDoubleUpOthers()
{
    GameLogicDCP* c = core();
    if (ObjectDCP_Card* cards = objects_.card(); c != nullptr && cards != nullptr)
        cards->revealOtherCards(c->doubleUp().chosen());
}

void DecaPokerTitle::showDoubleUpResult(std::uint32_t judged)
{
    ObjectDCP_StdDupBackground* panel = objects_.stdDupBackground();
    // A lost try shows no message. Any result other than a win or a loss takes the push message.
    if (panel != nullptr && judged != DoubleUpHand::kLose)
        panel->showMessage(judged == DoubleUpHand::kWin ? ObjectDCP_StdDupBackground::kWinMessage
                                                        : ObjectDCP_StdDupBackground::kPushMessage);
}

void DecaPokerTitle::closeDoubleUpPanel()
{
    // A panel that is hidden or already closing gets no second closing, so this can be called
    // again while the transition runs.
    if (ObjectDCP_StdDupBackground* panel = objects_.stdDupBackground())
        if (panel->isShown() && !panel->isClosing())
            panel->openPanel(0);
    // The view is left before showTable, which lays out the ten hands again and brings back the
    // bet box and banners that openDoubleUpPanel hid.
    if (ObjectDCP_Card* cards = objects_.card(); cards != nullptr && cards->isDoubleUpView())
        cards->leaveDoubleUpView();
    showTable();
}

bool DecaPokerTitle::isDoubleUpPanelSettled() const
{
    const ObjectDCP_StdDupBackground* panel = objects_.stdDupBackground();
    // No panel, or one that is neither opening nor closing, counts as settled, so a wait on this
    // ends.
    if (panel == nullptr || (!panel->isOpening() && !panel->isClosing()))
        return true;
    return panel->isPanelTransitionDone();
}

void DecaPokerTitle::openChoicePanel()
{
    if (ObjectDCP_SelectSubGame* choice = objects_.selectSubGame())
        choice->openChoice();
}

// Changes the panel's choice only; the core's schedule is not set here.
void DecaPokerTitle::chooseOnPanel(std::uint32_t schedule)
{
    if (ObjectDCP_SelectSubGame* choice = objects_.selectSubGame())
        choice->chooseSchedule(schedule);
}

void DecaPokerTitle::closeChoicePanel()
{
    if (ObjectDCP_SelectSubGame* choice = objects_.selectSubGame())
        choice->closeChoice();
}

// The bet is checked and stored before anything is shown, so a refused bet leaves message, table
// and sound as they were. A bet of 3 per hand needs 30 credits, for ten hands.
bool DecaPokerTitle::placeBet(std::uint32_t betPerHand)
{
    auto b = blocks();
    if (!b || !deca_ops::placeBet(b->common, betPerHand, deca_ops::kHands))
        return false;
    showMessage(3, cabinet_.minBet(), cabinet_.maxBet());
    // Follows the stored bet, since showTable asks cabinet_ for the bet to put in its boxes and
    // pay rows.
    showTable();
    // Sound 2 goes with the full five per hand, sound 1 with any lower bet.
    playSound(betPerHand == deca_ops::kMaxBetPerHand ? 2 : 1);
    return true;
}

void DecaPokerTitle::startGame()
{
    GameLogicDCP* c = core();
    auto b = blocks();
    if (!c || !b)
        return;
    std::uint8_t forced[5];
    const ForcedOutcomeText text = takeForcedOutcomeText("deal");
    // The codes count only if all five parse; otherwise null is passed on and the cards are dealt
    // as usual.
    const bool isForced = !text.empty() && deca_ops::parseCodes(text.text, forced, 5);
    DecaHandSet& set = c->currentSet();
    set.setRateClass(b->common.getRate());
    // The level counts from 0: a bet of 1 gives level 0 and a bet of 5 gives 4. A bet therefore
    // has to be placed before the game starts. Rate and level are both in the set before the deal
    // below.
    set.setBetLevel(b->common.getBet() - 1);
    // Takes down the last game's banners and hits before the set gets new cards.
    clearJudged();
    deca_ops::startGame(*c, *b, demoPresetMenu(), cabinet_.freePlay(), isForced ? forced : nullptr);
}

// Settles the draw in the set and the record. The table shows the new cards only afterwards,
// through showDrawTable and drawHand.
void DecaPokerTitle::commitDraw()
{
    GameLogicDCP* c = core();
    auto b = blocks();
    if (!c || !b)
        return;
    std::uint8_t forced[10][5];
    const ForcedOutcomeText text = takeForcedOutcomeText("draw");
    // The ten hands lie one after another in memory, so the 50 codes are read in one run: code 5
    // is the first card of hand 1, counted from 0.
    const bool isForced = !text.empty() && deca_ops::parseCodes(text.text, &forced[0][0], 50);
    hideDealtClass();
    if (ObjectDCP_Card* cards = objects_.card()) {
        cards->hideDealEffects();
        cards->setRaiseHeld(false);
    }
    deca_ops::commitDraw(*c, *b, isForced ? forced : nullptr);
}

// Reads the stored state, so the answer is the same after a restart. Without a core or blocks it
// is false.
bool DecaPokerTitle::isDrawn()
{
    GameLogicDCP* c = core();
    auto b = blocks();
    return c && b && deca_ops::isDrawn(*c, *b);
}

std::uint32_t DecaPokerTitle::judgeGame()
{
    GameLogicDCP* c = core();
    auto b = blocks();
    // Without a core or blocks the game counts as one without a win.
    return c && b ? deca_ops::judgeGame(*c, *b) : 0;
}

void DecaPokerTitle::toggleHold(std::uint32_t position)
{
    GameLogicDCP* c = core();
    auto b = blocks();
    if (!c || !b)
        return;
    // The hold is changed and stored first, and the display follows the state that came back.
    showHoldChange(position, deca_ops::toggleHold(*c, *b, position));
}

void DecaPokerTitle::showHoldChange(std::uint32_t position, bool held)
{
    // Sound 31 goes with a hold, 16 with a release.
    playSound(held ? 31 : 16);
    hideDealtClass();
    if (ObjectDCP_Card* cards = objects_.card())
        held ? cards->holdCard(position) : cards->releaseCard(position);
}

// Lays restored holds on the table. It does not go through toggleHold, which would release them,
// nor through showHoldChange, which would play a sound for each.
void DecaPokerTitle::showStoredHolds()
{
    GameLogicDCP* c = core();
    if (!c)
        return;
    bool any = false;
    for (std::uint32_t p = 0; p < 5; ++p) {
        if (!c->currentSet().isHeld(p))
            continue;
        any = true;
        if (ObjectDCP_Card* cards = objects_.card())
            cards->holdCard(p);
    }
    // A hold took the dealt class's banner down before the cut.
    if (any)
        hideDealtClass();
}

// True only when this call did the booking. A game already in record 0 gives false and leaves the
// meters alone, so a result mode that starts again after a restart does not count it twice.
bool DecaPokerTitle::recordGameEnd(bool attendant, std::uint32_t win)
{
    GameLogicDCP* c = core();
    auto b = blocks();
    if (!c || !b || deca_ops::isGameBooked(*b))
        return false;
    const std::uint32_t bet = b->common.getTotalBet();
    // The schedule's meters take the win that judging stored in the title's record. The win
    // parameter goes only to recordGameMeters, so the two can differ after a double-up.
    recordScheduleMeters(*c, *b, bet, le::get32(b->title.data() + dcp_common::Win));
    recordGameMeters(*c, *b, bet, win, attendant, getCurrentTime());
    return true;
}

// Books the double-up in the blocks only; the display is closed by closeDoubleUpPanel.
void DecaPokerTitle::closeDoubleUp()
{
    if (auto b = blocks())
        recordDoubleUpMeters(*b);
}

// When the offer is made, chooseAfterWinMode also begins the double-up in the ledger, so this is
// to be asked once per game. Without blocks the answer is the result mode.
const char* DecaPokerTitle::afterWinMode(bool exceedsCreditLimit)
{
    auto b = blocks();
    return b ? chooseAfterWinMode(*b, exceedsCreditLimit) : "ModeDCP_GameResult";
}

namespace {
std::uint32_t titleU32(std::uint32_t offset)
{
    auto b = DecaPokerTitle::blocks();
    // Missing blocks read as 0, the same as a stored 0; openDoubleUpPanel then shows a stake of 0
    // and no earlier try.
    return b ? le::get32(b->title.data() + offset) : 0;
}
} // namespace

// These four getters read the record on each call and keep no copy, so they need no refresh after
// a try.
std::uint32_t DecaPokerTitle::dupStake() { return titleU32(dcp_common::DupStake); }
std::uint32_t DecaPokerTitle::dupBanked() { return titleU32(dcp_common::DupKept); }
std::uint32_t DecaPokerTitle::dupEnteredWin() { return titleU32(dcp_common::DupEntryWin); }
std::uint32_t DecaPokerTitle::dupTries() { return titleU32(dcp_common::DupTries); }

void DecaPokerTitle::startDoubleUpTry(bool half)
{
    GameLogicDCP* c = core();
    auto b = blocks();
    if (!c || !b)
        return;
    std::uint8_t forced[5];
    const ForcedOutcomeText text = takeForcedOutcomeText("dup");
    // Text that does not parse gives null, and codes the hand refuses are dropped further down; in
    // both cases the try gets a fresh deal.
    const bool isForced = !text.empty() && deca_ops::parseCodes(text.text, forced, 5);
    app::startDoubleUpTry(*c, *b, half, isForced ? forced : nullptr);
}

bool DecaPokerTitle::chooseDoubleUpCard(std::uint32_t position)
{
    GameLogicDCP* c = core();
    auto b = blocks();
    // False when there is no core or block, or when the hand refuses the position; nothing is
    // stored then.
    return c && b && app::chooseDoubleUpCard(*c, *b, position);
}

std::uint32_t DecaPokerTitle::judgeDoubleUp()
{
    GameLogicDCP* c = core();
    auto b = blocks();
    if (!c || !b)
        return 0;
    // The pick is taken from the record, so a try judged after a restart gives the same result as
    // before it.
    c->doubleUp().setChosen(b->title.data()[dcp_common::DupChosen]);
    return c->doubleUp().judge();
}

// The try is judged once more inside, from the pick in the live hand, so the pick has to be set
// before this call.
void DecaPokerTitle::settleDoubleUpTry()
{
    GameLogicDCP* c = core();
    auto b = blocks();
    if (c && b)
        app::settleDoubleUpTry(*c, *b);
}

// The app:: keeps these three from calling themselves: the plain name would find the member, which
// also accepts the converted id.
void DecaPokerTitle::playSound(std::uint32_t id) { app::playSound(std::int32_t(id)); }
void DecaPokerTitle::stopSound(std::uint32_t id) { app::stopSound(std::int32_t(id)); }
bool DecaPokerTitle::isSoundPlaying(std::uint32_t id) { return app::isSoundPlaying(std::int32_t(id)); }

} // namespace app
