// The bet-reception and advertise services on a screen without the cabinet frames: nothing moves, nothing is paid.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "cabinet/BetReceptionServices.h"
#include "cabinet/CoinExchangeManager.h"
#include "cabinet/GameSettingManager.h"
#include "cabinet/HelpManager.h"

namespace {

// A frame update of the services that must leave everything alone without the frames.
TEST(BetReceptionServicesTest, WithoutTheFramesNothingIsTakenOrPaid)
{
    app::CoinExchangeManager exchange;
    exchange.init();
    app::GameSettingManager setting;
    setting.init(0);
    app::HelpManager help;
    std::vector<std::uint32_t> paid;
    app::BetReceptionParts parts;
    parts.coinExchange = &exchange;
    parts.gameSetting = &setting;
    parts.help = &help;
    int lampsOff = 0;
    parts.allLampsOff = [&] { ++lampsOff; };
    parts.isTriggered = [](std::int32_t input) { return input == 160; }; // an operator credit clear waits

    struct Case {
        const char* name;
        std::function<bool(std::uint32_t&)> run;
    };
    app::BetReceptionOptions options;
    options.payout = [&](std::uint32_t code, std::uint32_t) { paid.push_back(code); };
    const Case cases[] = {
        {"bet reception", [&](std::uint32_t& state) { return app::updateBetReceptionServices(state, options); }},
        {"bet reception busy",
         [&](std::uint32_t& state) {
             app::BetReceptionOptions busy = options;
             busy.busy = 1;
             return app::updateBetReceptionServices(state, busy);
         }},
        {"advertise", [&](std::uint32_t&) { return app::updateAdvertiseServices(false); }},
        {"advertise busy", [&](std::uint32_t&) { return app::updateAdvertiseServices(true); }},
        {"balloon 0 shown", [&](std::uint32_t&) { return app::isBalloon0Shown(); }},
        {"balloon 1 shown", [&](std::uint32_t&) { return app::isBalloon1Shown(); }},
        {"shortcuts",
         [&](std::uint32_t&) {
             app::openBetRangeBalloon(1, 50);
             app::closeBalloon0();
             app::openInfoBalloons();
             app::closeInfoBalloons();
             app::hideInfoBalloons();
             app::closeBetRangeBalloon();
             app::setBankSquareButtonOff();
             app::applyTitleSettings();
             app::applyCreditRateSetting();
             app::setBetButtonTexts(10);
             app::completeAttendantPay();
             app::updateBankButton(false);
             app::updateNetIcon();
             return false;
         }},
    };
    for (const bool installed : {false, true}) {
        app::setBetReceptionParts(installed ? &parts : nullptr);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            std::uint32_t state = 7;
            EXPECT_FALSE(c.run(state));
            EXPECT_EQ(state, 7u);
        }
    }
    app::setBetReceptionParts(nullptr);
    EXPECT_TRUE(paid.empty());
    EXPECT_EQ(lampsOff, 0);
    EXPECT_EQ(exchange.getState(), 0u);
    EXPECT_FALSE(setting.isOpen());
    EXPECT_FALSE(help.isOpen());
}

} // namespace

namespace {

// The setting window's rate slots: each title's allowed rates of a choice, from one credit a medal up.
TEST(GameSettingManagerTest, RateSlotsCountFromOneCreditAMedalUpwards)
{
    struct Case {
        std::uint32_t title, choice;
        std::int32_t slots[6];
    };
    const Case cases[] = {
        {0, 0, {7, 6, 4, 3, 2, -1}},   // Zephyr: 1, 2, 5, 10 and 20 credits a medal
        {1, 0, {7, 6, 4, 3, 1, -1}},   // Nocturne offers 25 in place of 20
        {2, 1, {7, 6, 5, -1, -1, -1}}, // MosaicDePico's second choice
        {3, 0, {7, -1, -1, -1, -1, -1}},
        {4, 3, {7, -1, -1, -1, -1, -1}},
        {3, 1, {-1, -1, -1, -1, -1, -1}}, // a choice the title does not have offers nothing
    };
    for (const Case& c : cases)
        for (std::uint32_t k = 0; k < 6; ++k) {
            SCOPED_TRACE(testing::Message() << "title " << c.title << " choice " << c.choice << " slot " << k);
            EXPECT_EQ(app::GameSettingManager::rateOfSlot(c.title, c.choice, k), c.slots[k]);
        }
}

} // namespace
