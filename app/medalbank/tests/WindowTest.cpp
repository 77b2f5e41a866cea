// The medal-bank window on the screen objects: the button, the bindings, the card read's cancel and the close,
// the messages it picks and the parameter it fills from a kept card.
#include "../../framework/tests/ScreenFixture.h"
#include "../../framework/tests/ScreenRecording.h"

#include "GameLib/SceneHandle.h"
#include "cabinet/BackupCommon.h"
#include "cabinet/BackupSettingVersion.h"
#include "cabinet/BackupSysMeter.h"
#include "cabinet/BackupUserAppli.h"
#include "cabinet/FileAccess.h"
#include "cabinet/NamedMemory.h"
#include "cabinet/PanelManager.h"
#include "cabinet/PlumaManager.h"
#include "framework/screen/ObjectButtomFrame.h"
#include "framework/screen/ObjectGameFrame.h"
#include "framework/screen/ObjectMedalBank.h"
#include "medalbank/FrontEnd.h"
#include "medalbank/MbWindow.h"
#include "testing/OwnIpcScope.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/mman.h>
#include <unistd.h>

namespace {

using app::MbWindow;

TEST(MbWindowMessages, ReaderErrorsAndFrontEndCodes)
{
    struct Case {
        uint32_t error;
        bool inUse;
        int32_t message;
    };
    // The flag matters for error 17, which gives 0 or 7. Errors past the 31 listed here, such as
    // 32 and 200, fall back to message 0.
    for (const Case c : {Case{0, false, -1}, Case{3, false, 8}, Case{8, false, 2}, Case{16, false, 2},
                         Case{17, false, 0}, Case{17, true, 7}, Case{18, true, 0}, Case{23, false, 0},
                         Case{24, false, 2}, Case{30, false, 2}, Case{31, false, 10}, Case{12, false, 10},
                         Case{32, false, 0}, Case{200, false, 0}})
        EXPECT_EQ(c.message, MbWindow::readerErrorMessage(c.error, c.inUse)) << c.error;
    const int32_t codes[][2] = {{0, -1}, {1, 4},   {2, 0},   {3, 0},   {4, 1},   {5, 7},   {6, 10},
                                {15, 10}, {16, 2}, {17, 4},  {18, 5},  {19, 4},  {20, 5},  {21, 3},
                                {22, 12}, {23, 11}, {24, 6}, {25, 13}, {26, 8},  {27, 10}, {30, 10}, {31, 10}};
    for (const auto& c : codes)
        EXPECT_EQ(c[1], MbWindow::warningMessage(static_cast<uint32_t>(c[0]))) << c[0];
}

// A front end whose mode the test chooses; everything else is the real one's.
class ScriptedFrontEnd : public mbAppliBase::FrontEnd {
public:
    // The id is the same one the fixture gives to the window.
    ScriptedFrontEnd() : FrontEnd(4050700, 0, 0) {}
    // Ignores both arguments, so the mode changes only when a test writes scripted.
    uint32_t update(int32_t, uint64_t) override { return scripted; }
    // Counts the calls without running the base class's close, so a test can check that the window
    // closes a session exactly once.
    uint32_t close() override
    {
        ++closed;
        return 0;
    }
    uint32_t scripted = 0;
    int closed = 0;
};

// Drives a real window and its three screen objects frame by frame. Sounds, errors and panel input
// are replaced by things a test can set or inspect, and the settings live in a temporary
// directory.
class MbWindowTest : public screen_test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The base class may skip the test. TearDown still runs then, with the pointers null and
        // dir empty.
        if (IsSkipped())
            return;
        char tmpl[] = "/tmp/mbwindowXXXXXX";
        dir = mkdtemp(tmpl);
        app::BackupConfig config;
        config.saveFilePath = dir + "/";
        config.gameId = "MSLT0001";
        config.durableWrites = false;
        backup = std::make_unique<app::BackupUserAppli>(std::move(config));
        backup->initialize();
        context.backup = backup.get();
        context.panel = &panel;
        context.errors = &services.errorManager;
        // Records the name instead of playing it; played() searches this list.
        context.playSound = [this](const char* name) { sounds.push_back(name); };
        window = std::make_unique<MbWindow>(context, 4050700);
        scene = std::make_unique<glb::SceneHandle>(16, 64, 16, 16);
        // Each object has to be loaded, then reported ready, then started, before frame() may
        // update and draw it.
        for (app::GameObject* o : objects()) {
            ASSERT_TRUE(o->load());
            ASSERT_TRUE(loadUntil([&] { return o->isReady(); }));
            o->onStart();
        }
    }
    void TearDown() override
    {
        // Undoes SetUp from the inside out: the window goes before the backup its context points
        // to, and the base class is torn down last, after everything that was built on it.
        for (app::GameObject* o : objects())
            o->release();
        scene.reset();
        window.reset();
        backup.reset();
        if (!dir.empty())
            std::filesystem::remove_all(dir);
        ScreenTest::TearDown();
    }
    std::vector<app::GameObject*> objects() { return {&bank, &bottom, &game}; }
    // Byte 108 of the settings is the switch that lets the bank button work.
    void enable(bool on) { backup->settingVersion()->data()[108] = on ? 1 : 0; }
    // Plays one frame. The input is injected first so that the window sees it in this same frame,
    // the front end's mode is passed on before the window acts on it, and the objects come last so
    // that they draw what the window has just set. An input of -1 means no press.
    void frame(int32_t input = -1)
    {
        if (input >= 0)
            panel.injectTrigger(input);
        if (frontEnd)
            window->updateFrontEnd(frontEnd, false);
        window->update(frontEnd, {&bank, &bottom, &game});
        for (app::GameObject* o : objects()) {
            o->update();
            o->draw(scene.get());
        }
    }
    // Runs frames without input until the condition holds, giving up after 600 so that a stuck
    // window fails the test instead of hanging it. A condition that already holds costs no frame,
    // and the check after the loop still counts the last frame's effect.
    template <class Done> bool framesUntil(Done done)
    {
        for (int i = 0; i < 600; ++i) {
            if (done())
                return true;
            frame();
        }
        return done();
    }
    // The list is not emptied between frames, so this tells that a sound was played at some point
    // in the test, not in the latest frame.
    bool played(const char* name) const { return std::find(sounds.begin(), sounds.end(), name) != sounds.end(); }

    std::string dir;
    screen_test::RecordingServices services;
    std::unique_ptr<app::BackupUserAppli> backup;
    app::PanelManager panel{app::PanelDevices{}, 0};
    app::MbGameContext context;
    std::vector<std::string> sounds;
    std::unique_ptr<MbWindow> window;
    // Borrowed from the test, which keeps the object on its own stack and sets this back to null
    // before returning. While null, frame() skips the front-end update.
    ScriptedFrontEnd* frontEnd = nullptr;
    app::ObjectMedalBank bank;
    app::ObjectButtomFrame bottom;
    app::ObjectGameFrame game;
    std::unique_ptr<glb::SceneHandle> scene;
};

TEST_F(MbWindowTest, SwitchedOffTheButtonIsIgnoredThenOpensAndACancelledReadCloses)
{
    const size_t own = panel.getMouseBindingCount();  // the title's rows
    window->setAvailable(true);
    enable(false);
    frame();
    // The button press has to leave no trace while switched off: no mode change, no added
    // bindings, no panel and no sound.
    frame(47);
    frame();
    EXPECT_EQ(MbWindow::Idle, window->mode());
    EXPECT_FALSE(window->isBusy());
    EXPECT_EQ(own, panel.getMouseBindingCount());
    EXPECT_FALSE(bank.isShown());
    EXPECT_TRUE(sounds.empty());

    enable(true);
    // The same press now opens the window, which adds its 25 mouse rows on top of the title's.
    frame(47);
    EXPECT_TRUE(played("BUTTON"));
    EXPECT_TRUE(bank.isShown());
    frame();
    EXPECT_EQ(own + 25, panel.getMouseBindingCount());  // the window's rows, once
    // The cancel is pressed only at step 1 of the card read, when the screen is up.
    ASSERT_TRUE(framesUntil([&] { return window->mode() == MbWindow::CardRead && window->step() == 1; }));
    frame(49);  // no card yet: back
    EXPECT_TRUE(played("SE_MB_BACK"));
    EXPECT_EQ(MbWindow::Close, window->mode());
    // Reaching Idle is not quite the end: one more frame follows before the panel must be hidden
    // and the title's rows must be the only ones left.
    ASSERT_TRUE(framesUntil([&] { return window->mode() == MbWindow::Idle && window->step() == 1; }));
    frame();
    EXPECT_FALSE(bank.isShown());
    EXPECT_EQ(own, panel.getMouseBindingCount());
}

TEST_F(MbWindowTest, AKeptCardFillsTheParameter)
{
    uint8_t* c = backup->common()->data();
    struct Case {
        uint8_t device;
        uint32_t account, kind;
    };
    // An account of 0 or 0xFFFFFFFF counts as none, and the kind then follows the device: 64 for
    // device 1, 66 for device 2. With a real account, such as 77 or 5, the kind is 65 for either
    // device.
    for (const Case k : {Case{1, 0, 64}, Case{1, 0xFFFFFFFFu, 64}, Case{2, 0, 66}, Case{2, 77, 65}, Case{1, 5, 65}}) {
        c[app::common_offset::CardType] = k.device;
        std::memcpy(c + app::common_offset::AccountId, &k.account, 4);  // the test host is little-endian
        // Low byte first, so 0x34 and 0x12 are read back as 0x1234.
        c[app::common_offset::CardValue3] = 0x34, c[app::common_offset::CardValue3 + 1] = 0x12;
        for (int i = 0; i < 16; ++i) {
            c[app::common_offset::AccessCode + i] = static_cast<uint8_t>(0xA0 + i);
            c[app::common_offset::CardIdentity + i] = static_cast<uint8_t>(i);
        }
        const auto p = window->parameterFromStoredCard();
        EXPECT_EQ(k.kind, p.cardKind);
        EXPECT_EQ(k.account, p.cardAccountId);
        EXPECT_EQ(k.device, p.cardDeviceType);
        EXPECT_EQ(0x1234u, p.cardStatusWord);
        // The 16 stored bytes become 32 upper-case hex characters, two for each byte. The length
        // is given explicitly so that the check does not depend on a terminator.
        EXPECT_EQ("A0A1A2A3A4A5A6A7A8A9AAABACADAEAF", std::string(p.cardCode, 32));
        EXPECT_EQ(15, p.cardChipId[15]);
        EXPECT_EQ(1u, p.creditPerMedal);
        // Half of the maximum, rounded up: a maximum of 999 would give 500.
        EXPECT_EQ((backup->settingVersion()->getMaxMedals() + 1) / 2, p.creditLimitMedals);
    }
}

// A kept card with credit: the select screen refuses a refused deposit, the deposit starts at once with the
// front end's maximum (no entry panel) and the ended session closes the front end once.
// With a card kept (as after a restart), the bank button opens the in-use menu, and the menu takes its
// choices once it is up, also in a program whose window has shown nothing before.
TEST_F(MbWindowTest, TheInUseMenuTakesItsChoicesInAFreshWindow)
{
    enable(true);
    // The in-use mark is what leads the button to the menu instead of straight to the card read.
    backup->common()->setMedalBankInUse(true);
    window->setAvailable(true);
    frame();
    frame(47);
    ASSERT_TRUE(framesUntil([&] { return window->mode() == MbWindow::InUseMenu; }));
    // Being in the menu's mode is not enough; it takes a choice only from step 2 on, so a press
    // sent earlier would be lost.
    ASSERT_TRUE(framesUntil([&] { return window->mode() == MbWindow::InUseMenu && window->step() == 2; }))
        << window->step();
    frame(69);  // read a card
    EXPECT_TRUE(played("SE_MB_SELECT"));
    ASSERT_TRUE(framesUntil([&] { return window->mode() == MbWindow::CardRead; }));
}

// Walks one session through its screens by changing the scripted mode: 4 is the select screen, 6
// the deposit and 15 the end.
TEST_F(MbWindowTest, StoredCardSessionScreens)
{
    ScriptedFrontEnd fe;
    frontEnd = &fe;
    enable(true);
    backup->common()->setMedalBankInUse(true);
    // Tops the credit up to exactly 500, whatever the backup started with.
    backup->common()->addMedals(500 - backup->common()->getCreditMedals());
    window->setAvailable(true);
    frame();
    // Opens the session directly, without the button or the menu, and needs the in-use mark set
    // above.
    ASSERT_TRUE(window->openStoredCardSession());
    frame();
    ASSERT_EQ(MbWindow::Session, window->mode());
    EXPECT_EQ(500u, fe.parameter()->creditMedals);  // filled from the kept card
    EXPECT_TRUE(fe.directDeposit);

    // The refusal blocks the deposit choice, input 51, which sends no key. Payment, input 52,
    // still goes through as KeyPay.
    fe.parameter()->depositRefusal = 8;
    fe.scripted = 4;
    frame();
    frame();
    frame(51);  // refused for reason 1
    EXPECT_EQ(uint32_t{mbAppliBase::FrontEnd::KeyNone}, fe.fetchKey());
    frame(52);
    EXPECT_EQ(uint32_t{mbAppliBase::FrontEnd::KeyPay}, fe.fetchKey());
    EXPECT_TRUE(played("SE_MB_SELECT"));

    fe.parameter()->depositRefusal = 0;
    // No input is sent in this part: KeyOk comes from the window itself, with the amount set to
    // the front end's maximum of 300 although the credit is 500.
    fe.setMaxDeposit(300);
    fe.scripted = 6;
    frame();
    frame();
    EXPECT_EQ(uint32_t{mbAppliBase::FrontEnd::KeyOk}, fe.fetchKey());
    EXPECT_EQ(300u, window->depositAmount());
    EXPECT_TRUE(window->creditShown());
    // The credit is shown in hundredths, so 500 medals read 50000; the 300 are not taken off at
    // this point.
    EXPECT_EQ(50000u, window->creditHundredthsShown());

    // The ended session goes back to Idle, and the count shows that the extra frames did not close
    // the front end again.
    fe.scripted = 15;
    ASSERT_TRUE(framesUntil([&] { return window->mode() != MbWindow::Session; }));
    EXPECT_EQ(1, fe.closed);
    EXPECT_EQ(MbWindow::Idle, window->mode());
    frontEnd = nullptr;
}

// A refusal reached while a deposit request is still pending: the warning raises error 36 at once and its
// OK goes to the front end.
TEST_F(MbWindowTest, WarningReportsAPendingTransfer)
{
    ScriptedFrontEnd fe;
    frontEnd = &fe;
    enable(true);
    backup->common()->addMedals(20);
    window->setAvailable(true);
    frame();
    backup->common()->setMedalBankInUse(true);
    ASSERT_TRUE(window->openStoredCardSession());
    frame();
    ASSERT_EQ(MbWindow::Session, window->mode());
    app::MedalBankRecord pending;
    // A time other than 0 marks the record as pending, and kind 0 is the one a mode 7 transaction
    // leaves behind.
    pending.time = 1300000000;
    pending.kind = 0;
    pending.medalBankId = 4050700;
    backup->sysMeter()->setPendingMedalBankRecord(pending);
    // Code 5 selects warning message 7, and mode 8 brings up the warning screen.
    fe.setCode(5);
    fe.scripted = 8;
    frame();
    frame();
    // The error is raised before the warning is confirmed; the front end has no key yet and gets
    // KeyWarningOk only after input 71.
    EXPECT_TRUE(services.errorManager.isActive(36));
    EXPECT_FALSE(services.errorManager.isActive(37));
    EXPECT_TRUE(played("SE_MB_NG"));
    EXPECT_EQ(uint32_t{mbAppliBase::FrontEnd::KeyNone}, fe.fetchKey());
    frame(71);
    EXPECT_EQ(uint32_t{mbAppliBase::FrontEnd::KeyWarningOk}, fe.fetchKey());
    frontEnd = nullptr;
}

// A card delivered through "4096" by a scripted service: the read is logged with its access code masked and a
// session starts with the reader's card.
TEST_F(MbWindowTest, ACardReadIsLoggedMaskedAndStartsASession)
{
    // The process id in the scope keeps test runs at the same time from sharing shared-memory
    // blocks.
    const std::string scope = ms_test::ownIpcScope("mbwindow" + std::to_string(::getpid()) + "_");
    // The process's own scope comes back afterwards: the test run removes its blocks by it.
    const char* processScope = std::getenv("MB_IPC_SCOPE");
    // Copied because setenv below may invalidate the pointer that getenv returned.
    const std::string saved = processScope != nullptr ? processScope : "";
    ::setenv("MB_IPC_SCOPE", scope.c_str(), 1);
    app::PlumaManager pluma{backup->common()};
    ASSERT_TRUE(pluma.open(app::CardReaderIdentity{}));
    // The test maps the same block as the reader's client and plays the service's side of it. The
    // reader's fields start 40 bytes in.
    app::NamedMemory service;
    ASSERT_EQ(service.open(4096, 472), app::NamedMemory::Result::Mapped);
    uint8_t* reader = service.view() + 40;
    app::FileAccess files(dir + "/");
    context.cardReader = &pluma;
    context.logFiles = &files;
    // Built again because the window from SetUp was made before the context had a card reader and
    // log files.
    window = std::make_unique<MbWindow>(context, 4050700);
    ScriptedFrontEnd fe;
    frontEnd = &fe;
    enable(true);
    window->setAvailable(true);
    frame();
    frame(47);
    ASSERT_TRUE(framesUntil([&] { return window->mode() == MbWindow::CardRead && window->step() == 1; }));
    pluma.update();
    pluma.update();  // the request is issued
    auto put32 = [](uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); };  // the test host is little-endian
    uint32_t requested = 0;
    std::memcpy(&requested, reader + 16, 4);
    // Echoes the request number the client wrote at offset 16 into offset 12, so that the card
    // counts as the answer to this request.
    put32(reader + 12, requested);
    put32(reader + 44, 1);
    put32(reader + 52, 99);
    for (int i = 0; i < 16; ++i)
        reader[76 + i] = static_cast<uint8_t>(0xC0 + i);
    // The state is written last, when the account, 99, and the access code bytes are already in
    // place.
    put32(reader + 40, 3);  // card read
    pluma.update();
    ASSERT_EQ(app::PlumaManager::ResultCard, pluma.result());
    frame();
    EXPECT_EQ(MbWindow::Session, window->mode());
    EXPECT_EQ(99u, fe.parameter()->cardAccountId);
    // Account 99 is a real one, so the kind is 65, by the same rule as for a kept card.
    EXPECT_EQ(65u, fe.parameter()->cardKind);
    EXPECT_EQ("C0C1C2C3C4C5C6C7C8C9CACBCCCDCECF", std::string(fe.parameter()->cardCode, 32));
    std::string log;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
        // Takes only files that lie directly in a log_medalbank directory, as the backup keeps its
        // own files under the same root.
        if (e.is_regular_file() && e.path().parent_path().filename() == "log_medalbank") {
            std::ifstream in(e.path());
            std::stringstream ss;
            ss << in.rdbuf();
            log += ss.str();
        }
    }
    EXPECT_NE(std::string::npos, log.find("[Pluma]")) << log;
    // The mask has six characters for the two-digit account 99, so it does not give away the
    // length either.
    EXPECT_NE(std::string::npos, log.find(",CT:1,EC:0,AI:xxxxxx,AC:1,")) << log;  // nor the account id
    EXPECT_EQ(std::string::npos, log.find("AI:99")) << log;
    EXPECT_NE(std::string::npos, log.find(",AC:1,xxxx-xxxx-xxxx-xxxx-xxxx\n")) << log;  // never the code itself
    frontEnd = nullptr;
    // The window goes first, since its context points to pluma and files, which are locals and end
    // with this test. TearDown's reset then finds it already null.
    window.reset();
    pluma.close();
    service.close();
    ::shm_unlink(app::NamedMemory::nameOf(4096).c_str());
    // A scope that was not set before is removed again rather than left as an empty string.
    if (processScope != nullptr)
        ::setenv("MB_IPC_SCOPE", saved.c_str(), 1);
    else
        ::unsetenv("MB_IPC_SCOPE");
}

}  // namespace
