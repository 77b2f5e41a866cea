// The card-reader pages against the shared memory "4096", with the test playing the card-reader service.
#include "PageFixture.h"

#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

#include "cabinet/BackupCommon.h"
#include "cabinet/NamedMemory.h"
#include "cabinet/PlumaManager.h"
#include "testmenu/OPM_Devices.h"
#include "testmenu/OPM_MenuPlumaCardReaderTest.h"

namespace {

using Fx = HostFixture;
using Update = app::OPM_PlumaCardReaderFirmwareUpdate;

std::uint32_t get32(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }
void put32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = std::uint8_t(v >> (8 * i));
}

struct ReaderCabinet : TestCabinet, app::OPM_Devices {
    explicit ReaderCabinet(const std::string& name) : TestCabinet(name) {}
    app::OPM_Devices& devices() override { return *this; }
    void readClock(SYSTEMTIME&) override {}
    bool writeClock(const SYSTEMTIME&) override { return false; }
    std::uint16_t soundCueCount() override { return 0; }
    void playSound(std::int32_t, std::uint8_t) override {}
    void stopSounds() override {}
    app::IOBoardManager* ioBoard() override { return nullptr; }
    app::CPBoardManager* cpBoard() override { return nullptr; }
    app::PanelManager* panel() override { return nullptr; }
    app::PlumaManager* cardReader() override { return &pluma; }
    app::PlumaManager pluma{nullptr};
};

// The reader block of the service's own mapping.
struct Service {
    std::string scope = "opmreader" + std::to_string(::getpid()) + "_";
    app::NamedMemory memory;
    std::uint8_t* reader = nullptr;
    explicit Service(app::PlumaManager& pluma)
    {
        ::setenv("MB_IPC_SCOPE", scope.c_str(), 1);
        app::CardReaderIdentity id;
        std::memcpy(id.gameId, "MSLT01", 6);
        id.machineSerial = "ABCD-12345678901";
        EXPECT_TRUE(pluma.open(id));
        EXPECT_EQ(memory.open(4096, 472), app::NamedMemory::Result::Mapped);
        reader = memory.view() + 40;
    }
    ~Service()
    {
        memory.close();
        ::shm_unlink(app::NamedMemory::nameOf(4096).c_str());
        ::unsetenv("MB_IPC_SCOPE");
    }
    void progress(float percent) { std::memcpy(reader + 32, &percent, 4); }
};

std::wstring row2(app::OPM_Menu& page)
{
    int seen = 0;
    for (std::int32_t i = 0; i < page.getItemCount(); ++i)
        if (page.getItem(i)->getName() == "BLANK" && ++seen == 2)
            return static_cast<OpmStringItem*>(page.getItem(i))->getValue();
    return L"?";
}

TEST(CardReaderPages, WithoutSharedMemoryNothingStartsAndTheCheckFails)
{
    ReaderCabinet cab("reader-none");
    Fx fx(cab);
    Update update(cab);
    update.setOwner(&fx.host.root());
    update.onEnter();
    EXPECT_EQ(row2(update), L"FIRMWARE VERSION UNKNOWN");
    EXPECT_TRUE(update.itemNamed("UPDATE")->isDisabled());

    app::OPM_PlumaCardReaderTest check(cab);
    check.setOwner(&fx.host.root());
    check.onEnter();
    check.setCursorAt(check.findItem("READ CHECK"));
    check.onTick(0x20);
    check.onTick(0);
    EXPECT_EQ(check.result(), 2u);
    EXPECT_FALSE(check.itemNamed("READ CHECK")->isDisabled());
}

TEST(CardReaderPages, FirmwareUpdateProgressCompletionAndTimeOut)
{
    ReaderCabinet cab("reader-update");
    Service service(cab.pluma);
    Fx fx(cab);
    put32(service.reader + 0, 1); // ready
    put32(service.reader + 28, 0);
    Update update(cab);
    update.setOwner(&fx.host.root());
    update.onEnter();
    EXPECT_EQ(row2(update), L"FIRMWARE VERSION OK");
    EXPECT_TRUE(update.itemNamed("UPDATE")->isDisabled());

    put32(service.reader + 28, 1); // needs an update
    update.onEnter();
    EXPECT_EQ(row2(update), L"FIRMWARE VERSION MISMATCH");
    ASSERT_FALSE(update.itemNamed("UPDATE")->isDisabled());
    update.setCursorAt(update.findItem("UPDATE"));
    update.onTick(0x20);
    EXPECT_EQ(get32(service.reader + 28), 2u); // the request as the service reads it
    service.progress(99.9f);
    update.onTick(0);
    EXPECT_EQ(row2(update), L"UPDATE...  99%");
    EXPECT_TRUE(update.exitItem().isDisabled());
    // No answer in 1,800 frames: not reported as failed, and UPDATE stays locked.
    for (std::uint32_t i = 0; i < Update::kUpdateFrames + 1; ++i)
        update.onTick(0);
    EXPECT_EQ(update.state(), Update::MayStillRun);
    EXPECT_EQ(row2(update), L"UPDATE MAY STILL BE RUNNING");
    EXPECT_TRUE(update.itemNamed("UPDATE")->isDisabled());
    EXPECT_FALSE(update.exitItem().isDisabled());

    for (auto [word, state, updateEnabled] : {std::tuple{6u, Update::Fail, true}, std::tuple{4u, Update::Complete, false}}) {
        put32(service.reader + 28, 1);
        update.onEnter();
        update.setCursorAt(update.findItem("UPDATE"));
        update.onTick(0x20);
        put32(service.reader + 28, word);
        update.onTick(0);
        EXPECT_EQ(update.state(), state);
        EXPECT_EQ(!update.itemNamed("UPDATE")->isDisabled(), updateEnabled);
    }
    EXPECT_EQ(update.getCursorIndex(), update.findItem("EXIT"));
}

TEST(CardReaderPages, ReadCheckEndings)
{
    struct Case {
        std::uint32_t readState, error, result; // readState 0: the service never answers
    };
    const Case cases[] = {{3, 0, 1}, {4, 0, 1}, {5, 8, 1}, {5, 9, 1}, {5, 3, 2}, {0, 0, 2}};
    ReaderCabinet cab("reader-read");
    Service service(cab.pluma);
    Fx fx(cab);
    app::OPM_PlumaCardReaderTest check(cab);
    check.setOwner(&fx.host.root());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.readState << "/" << c.error);
        check.onEnter();
        check.setCursorAt(check.findItem("READ CHECK"));
        check.onTick(0x20);
        put32(service.reader + 40, 0);
        for (int i = 0; i < 400 && check.itemNamed("READ CHECK")->isDisabled(); ++i) {
            cab.pluma.update();
            if (c.readState != 0 && get32(service.reader + 16) != get32(service.reader + 12)) {
                put32(service.reader + 12, get32(service.reader + 16));
                put32(service.reader + 48, c.error);
                put32(service.reader + 52, 0x1234);
                put32(service.reader + 40, c.readState);
            }
            check.onTick(0);
        }
        EXPECT_EQ(check.result(), c.result);
        put32(service.reader + 12, get32(service.reader + 16));
        cab.pluma.update();
    }
}

} // namespace
