// The coin, medal and credit routine over real backup blocks and a scripted cabinet.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "cabinet/BackupCommon.h"
#include "cabinet/BackupSettingVersion.h"
#include "cabinet/BackupSysMeter.h"
#include "cabinet/BackupUserAppli.h"
#include "cabinet/CabinetPort.h"
#include "cabinet/CoinMedalRoutine.h"
#include "cabinet/DailyLog.h"
#include "cabinet/StartupChecks.h"
#include "cabinet/LittleEndian.h"
#include "cabinet/SystemClock.h"
#include "win32/SystemTime.h"
#include "framework/ErrorManager.h"
#include "framework/SystemFlags.h"
#include "cabinet/ErrorBackupView.h"

namespace {

using namespace app::coin_input;
namespace tm_ = app::title_meter;

// A cabinet whose counts, inputs and mode the test sets frame by frame.
struct FakePort final : app::CabinetPort {
    // Medals, coins and paid are counts still waiting at the fake board. A test sets them before a
    // frame and the take methods drain them, while paidClears records how often the routine reset
    // the payout count.
    std::uint32_t medals = 0, coins = 0, paid = 0, paidClears = 0;
    bool hopperRunning = false;
    // Levels and edges are separate sets that the fake never clears. A trigger left in place is
    // seen again on the next frame, so a test that wants a single press has to empty the set
    // itself.
    std::set<std::int32_t> on, triggered;
    std::vector<std::int32_t> injected;
    std::string mode = "ModeZPR_BetStartRecept";
    bool errorRequested = false, systemMenuRequested = false;
    int errorRequests = 0, systemMenuRequests = 0;
    std::vector<std::string> cues; // "restart X", "play X", "stop X"
    bool serviceMenuShown = false, serviceCoinLit = false, creditClearLit = false;
    bool netIconShown = false;
    std::int32_t netIconState = -1, bankButton = -1;
    std::map<std::uint32_t, bool> inhibit;
    bool stopDisplay = false, deliveryPending = false;
    int cardReaderUpdates = 0, linkUpdates = 0;

    // The exchange hands the count over and zeroes it in one step, so medals are reported once and
    // a later frame reads 0 unless the test adds more.
    std::uint32_t takeMedalInCount() override { return std::exchange(medals, 0); }
    std::uint32_t takeCoinInCount(std::uint32_t most) override
    {
        // The caller states how many coins it has room for. With 300 coins and room for 255, this
        // returns 255 and leaves 45 for a later frame.
        const std::uint32_t n = std::min(coins, most);
        coins -= n; // the rest stays counted at the board
        return n;
    }
    std::uint32_t takePaidOutCount() override { return std::exchange(paid, 0); }
    void clearPaidCount() override { ++paidClears; }
    bool isHopperRunning() const override { return hopperRunning; }
    bool usesIOBoard() const override { return true; }
    bool isIOBoardConnected() const override { return true; }
    bool isIOBoardSettled() const override { return settled; }
    bool isOn(std::int32_t i) override { return on.count(i) != 0; }
    bool isTriggered(std::int32_t i) override { return triggered.count(i) != 0; }
    // An injected trigger is recorded but not added to the triggered set, so the routine does not
    // see it come back as input on the next frame.
    void injectTrigger(std::int32_t i) override { injected.push_back(i); }
    void setSelectorInhibit(std::uint32_t s, bool v) override { inhibit[s] = v; }
    void setStopDisplay(bool v) override { stopDisplay = v; }
    std::map<std::uint32_t, std::string> texts;
    void setButtonTextBytes(std::uint32_t d, std::uint32_t n, const std::uint8_t* b) override
    {
        // The text is built from pointer and length, not as a C string, because button texts carry
        // a zero byte inside their eight characters and would otherwise be cut there.
        texts[d] = std::string(reinterpret_cast<const char*>(b), n);
    }
    int timeoutResets = 0;
    void resetMedalBankTimeout() override { ++timeoutResets; }
    const char* currentModeName() const override { return mode.c_str(); }
    bool isErrorRequested() const override { return errorRequested; }
    bool isSystemMenuRequested() const override { return systemMenuRequested; }
    void requestErrorOverlay() override { ++errorRequests; }
    void requestSystemMenu() override { ++systemMenuRequests; }
    void restartCue(const char* n) override { cues.push_back(std::string("restart ") + n); }
    void playCue(const char* n) override { cues.push_back(std::string("play ") + n); }
    void stopCue(const char* n) override { cues.push_back(std::string("stop ") + n); }
    void showServiceMenu(bool s, bool coin, bool clear) override
    {
        serviceMenuShown = s;
        serviceCoinLit = coin;
        creditClearLit = clear;
    }
    void setNetIcon(bool s, std::int32_t st) override
    {
        netIconShown = s;
        netIconState = st;
    }
    void setBankButtonState(std::int32_t s) override { bankButton = s; }
    std::uint32_t coinExchangeState() const override { return 0; }
    bool isHelpOpen() const override { return false; }
    bool isGameSettingOpen() const override { return false; }
    bool isMedalBankBusy() const override { return false; }
    bool isMedalBankIdle() const override { return true; }
    bool isMedalBankLinkConnected() const override { return true; }
    void updateCardReader() override { ++cardReaderUpdates; }
    void updateMedalBankLink() override { ++linkUpdates; }
    bool isDeliveryUpdatePending() const override { return deliveryPending; }
    std::uint16_t networkErrorCode() const override { return 0; }

    // Start-up check list.
    bool initMessage = true, settled = true, readerReady = true, firmware = false;
    // The defaults describe a start where everything works: 1 is the good answer of the name and
    // connection checks, and 2 that of the front end. A test changes just the answer it wants to
    // fail.
    int cardDns = 1, bankDns = 1, bankConnect = 1;
    std::uint32_t frontEnd = 2;
    std::map<std::uint32_t, std::uint32_t> lines, subLines;
    bool firmwareWarning = false;
    int dnsStarts = 0, connectStarts = 0, frontEndStarts = 0;
    bool hasInitMessage() const override { return initMessage; }
    void setInitLine(std::uint32_t l, std::uint32_t s) override { lines[l] = s; }
    void setInitSubLine(std::uint32_t l, std::uint32_t s) override { subLines[l] = s; }
    void setFirmwareWarning(bool on) override { firmwareWarning = on; }
    bool isCardReaderReady() const override { return readerReady; }
    bool cardReaderNeedsFirmware() const override { return firmware; }
    int cardServerDnsStatus() const override { return cardDns; }
    // The comma expression counts the call and then reports that the query was started, so tests
    // can check that polling does not start it again.
    bool startMedalBankDnsQuery() override { return ++dnsStarts, true; }
    int medalBankDnsStatus() const override { return bankDns; }
    bool startMedalBankConnectCheck() override { return ++connectStarts, true; }
    int medalBankConnectStatus() const override { return bankConnect; }
    void startMedalBankFrontEnd() override { ++frontEndStarts; }
    std::uint32_t medalBankFrontEndStatus() const override { return frontEnd; }
};

std::int64_t at(int y, int mo, int d, int h, int mi, int s)
{
    // Value initialisation zeroes the fields not set below, such as the milliseconds, so equal
    // arguments give equal times.
    SYSTEMTIME t{};
    t.wYear = WORD(y);
    t.wMonth = WORD(mo);
    t.wDay = WORD(d);
    t.wHour = WORD(h);
    t.wMinute = WORD(mi);
    t.wSecond = WORD(s);
    return app::systemTimeToTime(t);
}

class CoinMedalRoutineTest : public ::testing::Test {
protected:
    // Table tests also call this by hand to get a fresh cabinet for each row, on top of the
    // framework's own call. Everything set up here therefore has to bear being set up twice in a
    // row. The clock and the bonus are not reset.
    void SetUp() override
    {
        // Assigning a new value resets the counts, inputs and recorded calls while the object
        // keeps its address, which is the one handed to the routine below.
        port = FakePort();
        app::BackupConfig config;
        config.saveFilePath = dir.savePath();
        config.gameId = "MRLW0001";
        backup = std::make_unique<app::BackupUserAppli>(std::move(config));
        ASSERT_TRUE(backup->initialize());
        // The scratch directory outlives a single SetUp, so the defaults are written explicitly to
        // start each row from the same stored values.
        backup->setDefaultAll();
        // The error manager works on a view of the backup blocks, so the backup has to be built
        // first.
        errors.init(app::makeErrorBackupView(*backup), nullptr);
        flags.init();
        // The clock and the bonus are passed as callbacks that read the fixture's members. A test
        // can change either between two frames without building a new routine.
        routine = std::make_unique<app::CoinMedalRoutine>(app::CoinMedalConfig{
            backup.get(), &errors, &flags, &port, [this] { return clock; }, [this] { return bonus; }});
    }
    void TearDown() override { errors.release(); }

    // Frames with nothing happening, past the start delay.
    void settle(int frames = 10)
    {
        // Ten frames are enough, since the tenth is the first on which the start delay lets the
        // routine act on the Test switch.
        for (int i = 0; i < frames; ++i)
            routine->process();
    }
    // Credit is kept in hundredths of a medal: 100 is one medal, and 750 is seven medals and a
    // fraction of 50.
    std::uint32_t credit() const { return backup->common()->getCreditHundredths(); }
    // Writes the stored field directly in little-endian order, so a test can choose a starting
    // credit without medals passing through the routine and its meters.
    void setCredit(std::uint32_t v) { app::le::put32(backup->common()->data() + app::common_offset::Credit, v); }
    std::uint64_t meter64(std::uint32_t off) const { return app::le::get64(routine->titleMeter() + off); }
    std::uint32_t meter32(std::uint32_t off) const { return app::le::get32(routine->titleMeter() + off); }
    // Raw bytes of the setting block. The tests below address single settings by their offset, so
    // a change of the block's layout has to be followed here by hand.
    std::uint8_t* setting() { return backup->settingVersion()->data(); }

    cabinet_test::ScratchDir dir{"coin_medal_routine"};
    std::unique_ptr<app::BackupUserAppli> backup;
    app::ErrorManager errors;
    app::SystemFlags flags;
    FakePort port;
    std::int64_t clock = at(2026, 12, 17, 12, 0, 0);
    std::uint32_t bonus = 1;
    // Declared last so that it is destroyed first, while the backup, errors, flags and port it
    // points to still exist.
    std::unique_ptr<app::CoinMedalRoutine> routine;
};

TEST_F(CoinMedalRoutineTest, MedalsCoinsAndHopperMoveCreditAndMeters)
{
    struct Case {
        std::uint32_t credit, medals, coins, paid;
        std::uint32_t creditAfter, exchangeAfter;
        std::uint64_t medalIn, medalOut;
        std::uint32_t coinIn;
        std::vector<std::string> cues;
    };
    // Coins go to the waiting count and leave the credit alone. In the third row ten medals are
    // paid against a credit of 750: seven whole medals leave, 50 stays, and the meter still counts
    // all ten. In the last row 250 + 300 - 100 gives 450.
    const Case cases[] = {
        {0, 1, 0, 0, 100, 0, 1, 0, 0, {"restart COININ"}},
        {0, 0, 2, 0, 0, 2, 0, 0, 2, {"restart SE_100YEN_IN"}},
        {750, 0, 0, 10, 50, 0, 0, 10, 0, {"play COINOUT"}}, // only whole medals leave the credit
        {250, 3, 0, 1, 450, 0, 3, 1, 0, {"restart COININ", "play COINOUT"}},
    };
    for (const Case& c : cases) {
        SetUp();
        settle();
        // Drops the cues of the settling frames, so the comparison below sees those of the one
        // frame under test.
        port.cues.clear();
        // A starting value that the coin path must change and the others must leave alone: the row
        // with two coins turns 4 into 9, the rest keep 4.
        flags._serviceCoins = 4;
        setCredit(c.credit);
        port.medals = c.medals;
        port.coins = c.coins;
        port.paid = c.paid;
        routine->process();
        EXPECT_EQ(credit(), c.creditAfter) << c.medals << c.coins << c.paid;
        EXPECT_EQ(backup->common()->getExchangeCoinCount(), c.exchangeAfter);
        EXPECT_EQ(meter64(tm_::MedalIn), c.medalIn);
        EXPECT_EQ(meter64(tm_::MedalOut), c.medalOut);
        EXPECT_EQ(meter32(tm_::CoinIn), c.coinIn);
        EXPECT_EQ(port.cues, c.cues);
        // The payout count is cleared once for a take of medals and once for a take of coins, not
        // per piece: three medals in one frame give one clear.
        EXPECT_EQ(port.paidClears, int(c.medals != 0) + int(c.coins != 0));
        EXPECT_EQ(flags._serviceCoins, c.coins ? 9u : 4u);
        TearDown();
    }
}

TEST_F(CoinMedalRoutineTest, CountsWaitAtTheBoardWhileTheSystemMenuIsRequested)
{
    // No settling frames are run here. The five medals are credited on the second frame, which
    // shows that counting does not wait for the start delay.
    port.systemMenuRequested = true;
    port.medals = 5;
    routine->process();
    EXPECT_EQ(credit(), 0u);
    EXPECT_EQ(port.medals, 5u); // not taken
    port.systemMenuRequested = false;
    routine->process();
    EXPECT_EQ(credit(), 500u);
}

// 300 coins counted at the board while the program was down: the waiting count is one
// stored byte, so what it cannot hold waits at the board, with the coin selector shut, and
// comes in as exchanges make room. No coin is lost and COIN IN is always the coins
// exchanged plus the coins waiting.
TEST_F(CoinMedalRoutineTest, CoinsPastTheWaitingCountsByteWaitAtTheBoard)
{
    setting()[105] = 1; // one medal a coin
    settle();
    port.coins = 300;
    // The exchange returns medals, not coins. The sum can stand for coins here because both the
    // medals per coin and the bonus are 1.
    std::uint32_t exchanged = 0;
    // An exchange takes at most nine coins, so 300 coins need 34 frames. The limit of 200 leaves
    // room and still ends the loop if coins stop moving.
    for (int frame = 0; frame < 200 && (port.coins != 0 || backup->common()->getExchangeCoinCount() != 0); ++frame) {
        routine->process();
        const std::uint32_t waiting = backup->common()->getExchangeCoinCount();
        // On the first frame 255 coins come in and 45 stay at the board. After nine are exchanged,
        // the second frame takes nine more: the meter reads 264, which is 9 exchanged plus 255
        // waiting, and 36 remain at the board.
        ASSERT_EQ(meter32(tm_::CoinIn), exchanged + waiting) << "frame " << frame;
        ASSERT_EQ(meter32(tm_::CoinIn) + port.coins, 300u) << "frame " << frame;
        routine->updateSelectorLockouts(); // as the title's modes do each frame
        if (port.coins != 0) {
            EXPECT_EQ(waiting, 255u);
            EXPECT_TRUE(port.inhibit[1]) << "the coin selector stays shut";
        }
        // The exchange comes after the checks, so coins at the board are compared with a full
        // waiting count. Exchanging first would leave 246 waiting while 45 are still outside.
        exchanged += routine->exchangeCoins();
    }
    EXPECT_EQ(exchanged, 300u);
    EXPECT_EQ(meter32(tm_::CoinIn), 300u);
    EXPECT_EQ(meter32(tm_::CoinToMedal), 300u);
    EXPECT_EQ(credit(), 30000u);
}

TEST_F(CoinMedalRoutineTest, ExchangeTakesAtMostNineCoinsAndMultipliesByTheBonus)
{
    setting()[105] = 5; // MEDAL/\100
    // Twelve waiting coins are more than one exchange takes. Nine are used, 9 x 5 x 3 makes 135
    // medals or 13500 hundredths, and three coins stay for the next exchange.
    backup->common()->setExchangeCoinCount(12);
    bonus = 3;
    EXPECT_EQ(routine->exchangeCoins(), 135u); // what the window counts into the display
    EXPECT_EQ(credit(), 13500u);
    EXPECT_EQ(backup->common()->getExchangeCoinCount(), 3u);
    EXPECT_EQ(meter32(tm_::CoinToMedal), 135u);
}

TEST_F(CoinMedalRoutineTest, SecondsCountOnlyForwardAndOutsidePayout)
{
    setCredit(100);
    routine->process(); // first call: no second yet
    EXPECT_EQ(meter64(tm_::OperatingSeconds), 0u);
    // The meters count steps of the clock, not their length: the jump of 5 adds one second, the
    // step back of 60 adds none, and the 100 passed during payout add none.
    clock += 5; // any step forward is one second
    routine->process();
    clock -= 60;
    routine->process();
    EXPECT_EQ(meter64(tm_::OperatingSeconds), 1u);
    EXPECT_EQ(meter64(tm_::PlayableSeconds), 1u);
    port.mode = "ModeZPR_Payout";
    clock += 100;
    routine->process();
    EXPECT_EQ(meter64(tm_::OperatingSeconds), 1u);
    port.mode = "ModeZPR_BetStartRecept";
    // Without credit the machine still counts as operating but no longer as playable, so the two
    // meters part here, at 2 and 1.
    setCredit(0);
    clock += 1;
    routine->process();
    EXPECT_EQ(meter64(tm_::OperatingSeconds), 2u);
    EXPECT_EQ(meter64(tm_::PlayableSeconds), 1u);
    const std::uint8_t* area = routine->titleMeter() + app::daily_log::kAreaOffset;
    // The same seconds go into both daily logs, the business-day one and the calendar-day one.
    // Index 0 is the current day.
    for (std::uint32_t log = 0; log < 2; ++log) {
        EXPECT_EQ(app::le::get32(area + app::daily_log::dayOffset(log, 0) + app::daily_log::DayOperating), 2u);
        EXPECT_EQ(app::le::get32(area + app::daily_log::dayOffset(log, 0) + app::daily_log::DayPlayable), 1u);
    }
}

TEST_F(CoinMedalRoutineTest, BusinessDaysTurnAtFourAndCalendarDaysAtMidnight)
{
    using namespace app::daily_log;
    // An all-zero area has no days in either log, so the first check must open one in both,
    // whatever the hour.
    std::uint8_t area[kAreaSize] = {};
    struct Step {
        std::int64_t time;
        std::uint32_t daysA, daysB;
    };
    const Step steps[] = {
        {at(2026, 12, 16, 23, 59, 59), 1, 1}, // first check: both logs open a day
        {at(2026, 12, 17, 0, 0, 0), 1, 2},    // midnight: calendar day only
        {at(2026, 12, 17, 3, 59, 59), 1, 2},
        {at(2026, 12, 17, 4, 0, 0), 2, 2},    // 04:00: business day
    };
    for (const Step& s : steps) {
        app::rotateDailyLog(area, s.time);
        EXPECT_EQ(app::le::get32(area + DaysA), s.daysA) << s.time;
        EXPECT_EQ(app::le::get32(area + DaysB), s.daysB) << s.time;
        EXPECT_EQ(app::le::get64(area + LastCheck), std::uint64_t(s.time));
    }
    // A business day is stamped with its time moved back by the shift, while a calendar day keeps
    // the plain time. The stamp is that of the check that opened the day: the later checks on the
    // 17th leave the midnight stamp in place.
    EXPECT_EQ(app::le::get64(area + dayOffset(0, 0)), std::uint64_t(steps[3].time - kBusinessDayShift));
    EXPECT_EQ(app::le::get64(area + dayOffset(1, 0)), std::uint64_t(steps[1].time));
    // Fifteen more days: the count stops at 14 and the oldest day falls off.
    for (int d = 1; d <= 15; ++d)
        app::rotateDailyLog(area, steps[3].time + d * 86400);
    EXPECT_EQ(app::le::get32(area + DaysA), 14u);
    // Newest days come first. Day 15 of the loop is at index 0, so index 13, the last one kept,
    // holds day 15 - 13 = 2.
    EXPECT_EQ(app::le::get64(area + dayOffset(1, 13)), std::uint64_t(steps[3].time + 2 * 86400));
}

TEST_F(CoinMedalRoutineTest, TestOpensTheSystemMenuOnlyAfterTheStartDelay)
{
    // The trigger stays set through all frames, so the press is offered during the delay as well
    // and has to be ignored there.
    port.triggered = {app::coin_input::Test};
    // The delay counts down before the check, so the tenth frame is the first that acts.
    for (std::uint32_t i = 1; i < app::CoinMedalRoutine::kStartDelay; ++i)
        routine->process();
    EXPECT_EQ(port.systemMenuRequests, 0);
    routine->process();
    EXPECT_EQ(port.systemMenuRequests, 1);
}

TEST_F(CoinMedalRoutineTest, ResetKeyHeldNinetyFramesShowsTheServiceMenu)
{
    // The delay is run off with the key up, so the frames counted below are purely those of the
    // held key: nothing after 89, the menu on the 90th.
    settle();
    setCredit(300);
    port.on = {ResetKey};
    for (int i = 0; i < 89; ++i)
        routine->process();
    EXPECT_FALSE(port.serviceMenuShown);
    routine->process();
    EXPECT_TRUE(port.serviceMenuShown);
    EXPECT_TRUE(port.serviceCoinLit);
    EXPECT_TRUE(port.creditClearLit);
    // The key is still held, which keeps the service menu open for the next two inputs. A service
    // coin joins the waiting count like a paid one but is counted on its own meter.
    port.triggered = {ServiceCoin};
    routine->process();
    EXPECT_EQ(backup->common()->getExchangeCoinCount(), 1u);
    EXPECT_EQ(meter32(tm_::ServiceCoinIn), 1u);
    EXPECT_EQ(flags._serviceCoins, 8u);
    port.triggered = {ServiceCreditClear};
    routine->process();
    // The service menu's clear button is passed on as an ordinary CreditClear trigger, so whatever
    // handles that input does the clearing.
    EXPECT_EQ(port.injected, (std::vector<std::int32_t>{CreditClear}));
    // Letting go of the key closes the menu on the next frame, with no hold time as on opening.
    port.on.clear();
    port.triggered.clear();
    routine->process();
    EXPECT_FALSE(port.serviceMenuShown);
}

TEST_F(CoinMedalRoutineTest, FreePlayRefillsBelowAThousandMedals)
{
    setting()[107] = 1;
    // The two values sit on either side of the limit. At 999 medals a refill adds 1000 and gives
    // 1999, while exactly 1000 is left untouched.
    for (std::uint32_t medals : {999u, 1000u}) {
        setCredit(medals * 100);
        routine->process();
        EXPECT_EQ(credit(), medals < 1000 ? 1999u * 100 : 1000u * 100) << medals;
    }
}

TEST_F(CoinMedalRoutineTest, ErrorsAndDoorsRequestTheOverlayOutsideStartUp)
{
    // The error stays raised across the mode change, so the same error is held back in
    // ModeInitialize and asks for the overlay one frame later. This happens within the start
    // delay, which does not hold errors back.
    errors.raise(8); // level 0 (I/O board time-out)
    port.mode = "ModeInitialize";
    routine->process();
    EXPECT_EQ(port.errorRequests, 0);
    port.mode = "ModeZPR_BetStartRecept";
    routine->process();
    EXPECT_EQ(port.errorRequests, 1);
    // With the error gone, the second request can come from the door alone.
    errors.clearAll();
    // An open door sets both the level and the edge. The opening is counted once and stamped with
    // the clock, which was moved on so that the stamp belongs to this frame.
    port.on = {MainDoor};
    port.triggered = {MainDoor};
    clock += 1;
    routine->process();
    EXPECT_EQ(port.errorRequests, 2);
    EXPECT_EQ(backup->sysMeter()->get32(app::sysmeter_offset::MainDoorOpenTimes), 1u);
    EXPECT_EQ(backup->sysMeter()->get64(app::sysmeter_offset::LastMainDoorOpen), std::uint64_t(clock));
}

TEST_F(CoinMedalRoutineTest, APendingUpdateQuitsOnlyWithoutCreditCoinsOrGame)
{
    port.deliveryPending = true;
    setCredit(100);
    routine->process();
    EXPECT_FALSE(flags.isQuitRequested());
    setCredit(0);
    // The credit is gone, so the operation mode is what still blocks the quit. Switching it back
    // on releases the update that has been pending since the start.
    flags.setOperationMode(false);
    routine->process();
    EXPECT_FALSE(flags.isQuitRequested());
    flags.setOperationMode(true);
    routine->process();
    EXPECT_TRUE(flags.isQuitRequested());
}

// A credit below the title's smallest bet and below one medal allows no game: bet reception
// leaves and a pending update may quit. Zephyr's setting counts 5 hundredths a credit.
TEST_F(CoinMedalRoutineTest, ACreditBelowTheTitlesMinBetIsNotPlayable)
{
    struct Case {
        std::uint32_t minBet, creditH;
        bool playable;
    };
    // The smallest bet is in credits of 5 hundredths: 20 credits need 100, so 95 fails and 100
    // passes, and 8 credits need 40, so 35 fails. The last row shows that a smallest bet of 0 does
    // not make an empty credit playable.
    const Case cases[] = {{1, 30, true}, {20, 30, false}, {20, 95, false}, {20, 100, true},
                          {8, 40, true}, {8, 35, false}, {0, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "min " << c.minBet << " credit " << c.creditH);
        backup->common()->setMinBet(c.minBet);
        setCredit(c.creditH);
        EXPECT_EQ(routine->hasPlayableCredit(), c.playable);
        flags.setOperationMode(true);
        port.deliveryPending = true;
        routine->process();
        EXPECT_EQ(flags.isQuitRequested(), !c.playable);
        // Clears the quit request, which would otherwise carry over into the next row. It is also
        // why the operation mode is set again on each pass.
        flags.init();
    }
}

TEST_F(CoinMedalRoutineTest, RatesPerTitleAndChoice)
{
    EXPECT_EQ(app::CoinMedalRoutine::firstAllowedRate(0, 0), 2);
    EXPECT_EQ(app::CoinMedalRoutine::firstAllowedRate(1, 0), 1);
    EXPECT_EQ(app::CoinMedalRoutine::firstAllowedRate(2, 0), 3);
    EXPECT_EQ(app::CoinMedalRoutine::firstAllowedRate(3, 0), 7);
    // The arguments are title and choice. A result of -1 means that the pair has no allowed rate,
    // so a caller has to test for it before using the value as an index.
    EXPECT_EQ(app::CoinMedalRoutine::firstAllowedRate(3, 1), -1);
    EXPECT_EQ(app::CoinMedalRoutine::firstAllowedRate(4, 4), -1);
    // Byte 5 of the title's setting block holds the choice. Choice 1 of title 0 leads to rate 3,
    // the same fallback the next test expects.
    backup->getBlock(app::titleBlockIndex(0, app::TitleBlockSetting))->data()[5] = 1;
    routine->applyCreditRateSetting();
    EXPECT_EQ(backup->common()->getRateIndex(), 3u);
}

// A title's start keeps the rate a game was bet at while the setting allows it; a rate it no
// longer allows (the operator changed the setting) gives way to the first allowed one.
TEST_F(CoinMedalRoutineTest, ATitlesStartKeepsAnAllowedRate)
{
    std::uint8_t* setting = backup->getBlock(app::titleBlockIndex(0, app::TitleBlockSetting))->data();
    struct Case {
        std::uint8_t choice;
        std::uint32_t rate, kept;
    };
    // Under choice 1 rate 7 is kept, but rate 2 is not allowed and gives way to 3. Under choice 4
    // rate 3 gives way to 7.
    const Case cases[] = {{0, 7, 7}, {0, 2, 2}, {1, 7, 7}, {4, 3, 7}, {1, 2, 3}};
    for (const Case& c : cases) {
        setting[5] = c.choice;
        // Checks the table itself: a rate expected to be kept must be one the setting allows, or
        // the comparison below would prove nothing.
        ASSERT_EQ(app::CoinMedalRoutine::isRateAllowed(0, c.choice, c.kept), true);
        backup->common()->setRateIndex(c.rate);
        routine->keepAllowedRate();
        EXPECT_EQ(backup->common()->getRateIndex(), c.kept) << int(c.choice) << " " << c.rate;
    }
}

TEST_F(CoinMedalRoutineTest, BetButtonTexts)
{
    struct Case {
        std::uint32_t bet;
        std::string text;
    };
    // The explicit length of 8 keeps the embedded zero byte and what follows it. A shorter number
    // leaves blanks after the terminator: BET 1 takes five characters, one zero and two blanks.
    const Case cases[] = {{20, std::string("BET 20\0 ", 8)}, {1, std::string("BET 1\0  ", 8)},
                          {125, std::string("BET 125\0", 8)}};
    for (const Case& c : cases) {
        routine->setBetButtonTexts(c.bet);
        // Reading a missing map entry yields an empty string, not eight blanks, so this also fails
        // if the display was not written at all.
        EXPECT_EQ(port.texts[0], "        ");
        EXPECT_EQ(port.texts[2], "        ");
        EXPECT_EQ(port.texts[3], c.text) << c.bet;
        EXPECT_EQ(port.texts[4], "MAX BET ");
    }
}

TEST_F(CoinMedalRoutineTest, AttendantPayCompletionKeepsTheFractionOfTheCauses)
{
    std::uint8_t* rec = backup->common()->data();
    for (std::uint8_t cause : {1, 2, 3, 4, 5}) {
        setCredit(0);
        rec[app::common_offset::HandPayCause] = cause;
        // The amount is 123 medals and 45 hundredths. The whole medals do not reach the credit and
        // the 45 does, except for cause 4, which adds nothing. The record is cleared for all five
        // causes.
        app::le::put32(rec + app::common_offset::HandPayAmount, 12345);
        routine->completeAttendantPay();
        EXPECT_EQ(credit(), cause == 4 ? 0u : 45u) << int(cause);
        EXPECT_EQ(rec[app::common_offset::HandPayCause], 0);
        EXPECT_EQ(app::le::get32(rec + app::common_offset::HandPayAmount), 0u);
    }
}

TEST_F(CoinMedalRoutineTest, StartupChecksWithTheMedalBank)
{
    struct Case {
        const char* what;
        int bankDns, bankConnect;
        std::uint32_t frontEnd;
        std::uint32_t line4, sub4, sub5, sub6;
        int frontEndStarts;
    };
    const Case cases[] = {
        {"all good", 1, 1, 2, 3, 3, 3, 3, 1},
        {"name not resolved", 2, 1, 2, 4, 4, 2, 2, 0},
        {"server unreachable", 1, 2, 2, 4, 3, 4, 2, 0},
        {"front end failed", 1, 1, 7, 4, 3, 3, 4, 1},
    };
    for (const Case& c : cases) {
        SetUp();
        setting()[108] = 1; // medal bank enabled
        setting()[110] = 1; // startup mode: delivery source
        port.bankDns = c.bankDns;
        port.bankConnect = c.bankConnect;
        port.frontEnd = c.frontEnd;
        app::StartupChecks checks(*backup, port);
        int frames = 1;
        // One call stands for one frame. A failed medal bank check must still let the list finish,
        // and the limit turns a list that hangs into a test failure.
        while (!checks.run() && frames < 1000)
            ++frames;
        EXPECT_LT(frames, 1000) << c.what;
        EXPECT_EQ(port.lines[1], 5u) << c.what; // SERVER
        EXPECT_EQ(port.lines[2], 3u) << c.what;
        EXPECT_EQ(port.lines[3], 3u) << c.what;
        EXPECT_EQ(port.lines[4], c.line4) << c.what;
        EXPECT_EQ(port.subLines[3], 3u) << c.what;
        EXPECT_EQ(port.subLines[4], c.sub4) << c.what;
        EXPECT_EQ(port.subLines[5], c.sub5) << c.what;
        EXPECT_EQ(port.subLines[6], c.sub6) << c.what;
        EXPECT_EQ(port.dnsStarts, 1) << c.what;
        EXPECT_EQ(port.frontEndStarts, c.frontEndStarts) << c.what;
        TearDown();
    }
}

TEST_F(CoinMedalRoutineTest, StartupChecksWaitForTheBoardAndTheFirmwareAnswer)
{
    port.settled = false;
    port.firmware = true;
    app::StartupChecks checks(*backup, port);
    for (int i = 0; i < 20; ++i)
        EXPECT_FALSE(checks.run());
    EXPECT_EQ(checks.step(), 1u); // the I/O board has not settled
    port.settled = true;
    for (int i = 0; i < 20; ++i)
        EXPECT_FALSE(checks.run());
    EXPECT_EQ(checks.step(), 8u); // the reader asks for its firmware update
    EXPECT_TRUE(port.firmwareWarning);
    EXPECT_EQ(port.lines[1], 6u); // CLIENT
    // One press answers the warning in two frames: the first call takes the warning down and still
    // reports unfinished, the second reports the end.
    port.triggered = {ResetKey};
    EXPECT_FALSE(checks.run());
    EXPECT_FALSE(port.firmwareWarning);
    EXPECT_TRUE(checks.run()); // the warning's answer ends the list at once
    // Without the message object the list stays at step 0, although the board has settled and the
    // key is still triggered.
    port.initMessage = false;
    app::StartupChecks without(*backup, port);
    EXPECT_FALSE(without.run());
    EXPECT_EQ(without.step(), 0u);
}

} // namespace
