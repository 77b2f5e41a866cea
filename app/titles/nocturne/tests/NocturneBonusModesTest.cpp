// Nocturne's bonus modes over a live backup: an addition to a bonus total comes with the next mode's request, a resumed hit keeps its extra card.
#include "../../zephyr/tests/ZephyrTempBackup.h"
#include "NocturneSoundFixture.h"

#include <cstring>
#include <set>

#include <gtest/gtest.h>

#include "cabinet/BackupUserAppli.h"
#include "cabinet/LittleEndian.h"
#include "cabinet/SystemContext.h"
#include "cabinet/TitleBackupBlocks.h"
#include "framework/ModeCabinet.h"
#include "framework/Screen.h"
#include "framework/SystemFlags.h"
#include "framework/tests/KeyPanel.h"
#include "nocturne/NocturneModes.h"

namespace {

namespace c = app::nct_common;

class NocturneBonusModesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(backup.open());
        app::setCurrentScreen(0);
        app::setModeCabinet(&panel);
    }
    void TearDown() override { app::setModeCabinet(nullptr); }

    std::uint8_t* common()
    {
        return app::SystemContext::instance()->backup()->getBlock(app::titleBlockIndex(app::TitleNCT, app::TitleBlockCommon))
            ->data();
    }
    std::uint32_t total(std::uint32_t at) { return app::le::get16(common() + at); }

    // Updates the mode until it asks for the next one; returns the frames it took. Every frame
    // that changed the total must be the frame of the request.
    int runToRequest(app::NocturneBonusMode& mode, std::uint32_t totalAt)
    {
        mode.load();
        mode.onStart();
        for (int frame = 0; frame < 3000; ++frame) {
            const std::uint32_t before = total(totalAt);
            mode.update();
            if (total(totalAt) != before) {
                EXPECT_NE(mode.requestedMode(), nullptr) << "the total moved at frame " << frame << " without the request";
            }
            if (mode.requestedMode() != nullptr) {
                // A mode that has asked to leave books nothing more while the request waits.
                const std::uint32_t booked = total(totalAt);
                mode.update();
                EXPECT_EQ(total(totalAt), booked);
                return frame;
            }
        }
        ADD_FAILURE() << "no request";
        return -1;
    }

    zephyr_test::TempBackup backup{"nocturne_bonus_modes_"};
    fwtest::KeyPanel panel;
};

TEST_F(NocturneBonusModesTest, ResumedShotgunAddsItsPickOnceWithTheRequest)
{
    std::uint8_t* t = common();
    t[c::ShotgunTables] = 0;
    t[c::ShotgunEntries] = 3; // 600
    t[c::ShotgunExtra] = 1;
    t[c::ShotgunPick] = 1; // stored before the cut: the mode resumes on the reveal
    app::ModeNCT_BonusShotgun mode;
    ASSERT_GT(runToRequest(mode, c::ShotgunTotal), 0);
    EXPECT_EQ(total(c::ShotgunTotal), 600u);
    EXPECT_EQ(t[c::ExtraCard], 1u);
    EXPECT_EQ(t[c::BonusIndex], 1u);
    EXPECT_STREQ(mode.requestedMode(), "ModeNCT_BonusSelect");
}

TEST_F(NocturneBonusModesTest, MachinegunShotBeforeTheCutKeepsItsExtraCard)
{
    std::uint8_t* t = common();
    const std::uint8_t digits[3] = {3, 7, 5};
    std::memcpy(t + c::MachinegunDigits, digits, 3);
    t[c::MachinegunExtra + 2] = 1;
    t[c::MachinegunMask] = 1; // the ones were shot, the cut came before their reveal
    t[c::ExtraCard] = 0;
    app::ModeNCT_BonusMachinegun mode;
    mode.load();
    mode.onStart();
    mode.update();
    EXPECT_EQ(t[c::ExtraCard], 1u) << "the shot monitor's extra card is the player's";
    // The tens, then the end: 75 with the request.
    panel.triggered = {app::slot_input::Select3};
    mode.update();
    mode.update();
    panel.triggered.clear();
    EXPECT_EQ(t[c::MachinegunMask], 3u);
    ASSERT_GT(runToRequest(mode, c::MachinegunTotal), 0);
    EXPECT_EQ(total(c::MachinegunTotal), 75u);
    EXPECT_STREQ(mode.requestedMode(), "ModeNCT_BonusSelect");
}

TEST_F(NocturneBonusModesTest, BaletteEndsOnItsEndTargetWithTheTotal)
{
    std::uint8_t* t = common();
    for (int i = 0; i < 12; ++i)
        t[c::BaletteEntries + i] = 7; // 100 each
    t[c::BaletteEntries + 4] = 9;   // END, 50
    t[c::BaletteExtraTarget] = 3;   // target 2
    t[c::BonusIndex] = 2;           // the last game: the result follows whatever the card
    app::le::put16(t + c::BaletteMask, 1u << 2); // the extra target was hit before the cut
    app::ModeNCT_Bonus12Balette mode;
    mode.load();
    mode.onStart();
    mode.update(); // step 1 restores the hit
    EXPECT_EQ(t[c::ExtraCard], 1u);
    panel.triggered = {app::nct_input::ZoneTarget0 + 4};
    mode.update();
    mode.update();
    panel.triggered.clear();
    ASSERT_GT(runToRequest(mode, c::BaletteTotal), 0);
    EXPECT_EQ(total(c::BaletteTotal), 150u);
    EXPECT_STREQ(mode.requestedMode(), "ModeNCT_BonusResult");
}

// The result says PRESS START: it stands until START comes, so the press meant for it never lands
// on the next screen, where START collects and starts a game. A START that hurries the count-up
// is not also the one that ends the result.
TEST_F(NocturneBonusModesTest, BonusResultStandsUntilItsOwnStart)
{
    app::ModeNCT_BonusResult mode;
    mode.load();
    mode.onStart();
    mode.update(); // step 1: the count-up starts
    panel.triggered = {app::slot_input::Start};
    mode.update(); // the count finishes at once
    panel.triggered.clear();
    for (int frame = 0; frame < 900; ++frame)
        mode.update();
    EXPECT_EQ(mode.lastRequest(), app::SlotMode::Count) << "the result went on without START";
    panel.triggered = {app::slot_input::Start};
    mode.update();
    panel.triggered.clear();
    EXPECT_NE(mode.lastRequest(), app::SlotMode::Count);
}

// A shot is revealed for two to six seconds; a second target or monitor chosen meanwhile is the
// next shot, not a press dropped without a sign. The hundreds stay shut without the unlock.
TEST_F(NocturneBonusModesTest, AChoiceMadeDuringARevealIsTheNextShot)
{
    std::uint8_t* t = common();
    // Frames of the mode with keys pressed on the first.
    const auto press = [&](app::NocturneBonusMode& mode, std::set<std::int32_t> keys, int frames) {
        panel.triggered = std::move(keys);
        mode.update();
        panel.triggered.clear();
        for (int i = 1; i < frames; ++i)
            mode.update();
    };
    for (int i = 0; i < 12; ++i)
        t[c::BaletteEntries + i] = 7;
    t[c::BaletteEntries + 11] = 9; // END
    t[c::BonusIndex] = 2;
    {
        app::ModeNCT_Bonus12Balette balette;
        balette.load();
        balette.onStart();
        balette.update();
        const std::int32_t zone = app::nct_input::ZoneTarget0;
        press(balette, {zone + 3}, 30);
        press(balette, {zone + 5}, 300); // during the first hit's reveal
        EXPECT_EQ(app::le::get16(t + c::BaletteMask), (1u << 3) | (1u << 5));
    }
    const std::uint8_t digits[3] = {1, 2, 3};
    std::memcpy(t + c::MachinegunDigits, digits, 3);
    t[c::MachinegunUnlock] = 0;
    for (const std::set<std::int32_t>& second :
         {std::set<std::int32_t>{app::slot_input::Select3}, {app::slot_input::Select2, app::nct_input::ZoneMiddle}}) {
        t[c::MachinegunMask] = 0;
        app::ModeNCT_BonusMachinegun gun;
        gun.load();
        gun.onStart();
        gun.update();
        press(gun, {app::slot_input::Select4}, 100); // the ones
        press(gun, second, 400);                      // during their reveal: the tens
        EXPECT_EQ(t[c::MachinegunMask], 3u);
    }
}

TEST_F(NocturneBonusModesTest, DoorsEndAnAutoPlayAndClearItsStopDisplay)
{
    const bool created = app::SystemFlags::getInstance() == nullptr;
    app::SystemFlags* flags = app::SystemFlags::create();
    ASSERT_NE(flags, nullptr);
    flags->_autoPlay = 1;
    flags->_startRequest = 1;
    flags->_stopShown = 1;
    app::ModeNCT_BonusSelect mode;
    mode.load();
    EXPECT_EQ(flags->_autoPlay, 0u);
    EXPECT_EQ(flags->_startRequest, 0u);
    EXPECT_EQ(flags->_stopShown, 0u) << "STOP stays on the panel at the doors";
    if (created)
        app::SystemFlags::destroy();
}

// The same modes with the title's cues reaching a sound player.
class NocturneBonusCuesTest : public nocturne_test::NocturneSoundTest {
protected:
    void SetUp() override
    {
        NocturneSoundTest::SetUp();
        ASSERT_TRUE(backup.open());
        app::setCurrentScreen(0);
        app::setModeCabinet(&panel);
    }
    void TearDown() override
    {
        app::setModeCabinet(nullptr);
        NocturneSoundTest::TearDown();
    }
    // Frames of the mode with one key pressed on the first.
    void press(app::GameMode& mode, std::int32_t key, int frames)
    {
        panel.triggered = {key};
        mode.update();
        panel.triggered.clear();
        for (int i = 1; i < frames; ++i)
            mode.update();
    }

    zephyr_test::TempBackup backup{"nocturne_bonus_cues_"};
    fwtest::KeyPanel panel;
};

TEST_F(NocturneBonusCuesTest, MachinegunPlaysItsMusicShotsMonitorsUnlockAndCardInOrder)
{
    std::uint8_t* t = app::SystemContext::instance()->backup()->getBlock(
        app::titleBlockIndex(app::TitleNCT, app::TitleBlockCommon))->data();
    const std::uint8_t digits[3] = {1, 7, 5};
    std::memcpy(t + c::MachinegunDigits, digits, 3);
    t[c::MachinegunExtra + 1] = 1; // the tens carry the extra card
    t[c::MachinegunUnlock] = 1;   // the ones open the hundreds
    app::ModeNCT_BonusMachinegun mode;
    mode.load();
    mode.onStart();
    mode.update(); // step 1: the music
    press(mode, app::slot_input::Select4, 200); // the ones: shot, monitor, the left zombie
    press(mode, app::slot_input::Select3, 200); // the tens: shot, monitor, the card
    press(mode, app::slot_input::Select2, 200); // the hundreds: shot, monitor
    for (int i = 0; i < 100 && mode.requestedMode() == nullptr; ++i)
        mode.update();
    ASSERT_STREQ(mode.requestedMode(), "ModeNCT_BonusSelect");
    namespace s = app::nct_sound;
    EXPECT_EQ(startedCues(), cuesOf({s::MachinegunMusic, s::RightDie, s::Monitor, s::LeftAppear, s::MiddleDie,
                                     s::Monitor, s::Ticket, s::LeftDie, s::Monitor}));
    EXPECT_EQ(cuesOf({s::MachinegunMusic, s::Monitor}), (std::vector<std::string>{"b2_bgm", "bs2_monitor"}));
    for (int i = 0; i < 10; ++i)
        frame(); // past the music's release
    EXPECT_FALSE(isPlaying(s::MachinegunMusic)) << "the music stops with the game";
}

} // namespace

// A press made while a shot still plays out (1.5 s after the last) is not lost: the monitor or target
// it names is shot at the next aim, without a second press.
TEST_F(NocturneBonusModesTest, APressDuringAShotIsTakenAtTheNextAim)
{
    std::uint8_t* t = common();
    const std::uint8_t digits[3] = {3, 7, 5};
    std::memcpy(t + c::MachinegunDigits, digits, 3);
    for (int i = 0; i < 12; ++i)
        t[c::BaletteEntries + i] = 7; // 100 each, no END among the first two
    struct Case {
        const char* name;
        app::NocturneBonusMode* mode;
        std::int32_t first, second;
        std::uint32_t maskAt;
        bool wide; // the mask is 16 bits
        std::uint32_t both;
    };
    app::ModeNCT_BonusMachinegun gun;
    app::ModeNCT_Bonus12Balette balette;
    const Case cases[] = {
        {"machinegun", &gun, app::slot_input::Select4, app::slot_input::Select3, c::MachinegunMask, false, 3},
        {"12 balette", &balette, app::nct_input::ZoneTarget0 + 0, app::nct_input::ZoneTarget0 + 1, c::BaletteMask,
         true, 3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const auto mask = [&] { return k.wide ? std::uint32_t(app::le::get16(t + k.maskAt)) : t[k.maskAt]; };
        k.mode->load();
        k.mode->onStart();
        k.mode->update();
        panel.triggered = {k.first};
        k.mode->update();
        panel.triggered.clear();
        ASSERT_NE(mask(), 0u);
        for (int f = 0; f < 45; ++f) // 1.5 s into the shot
            k.mode->update();
        panel.triggered = {k.second};
        k.mode->update();
        panel.triggered.clear();
        for (int f = 0; f < 400 && mask() != k.both; ++f)
            k.mode->update();
        EXPECT_EQ(mask(), k.both) << "the second press was dropped";
    }
}
