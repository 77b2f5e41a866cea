// The card-reader pages against the shared memory "4096", with the test playing the card-reader service.
#include "PageFixture.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/mman.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "cabinet/BackupCommon.h"
#include "cabinet/NamedMemory.h"
#include "cabinet/PlumaManager.h"
#include "testing/OwnIpcScope.h"
#include "testing/Scratch.h"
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
    std::string scope = ms_test::ownIpcScope("opmreader" + std::to_string(::getpid()) + "_");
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

// The card-reader service program itself, on the simulated reader over a pty, started in a folder of
// its own as the service test starts it; the pages talk to it through the shared memory only.
class ServiceRig {
public:
    explicit ServiceRig(const std::string& name)
        : dir_(ms_test::scratchFolder() / "testmenu" / name),
          scope_(ms_test::ownIpcScope("opmservice" + std::to_string(::getpid()) + "_"))
    {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "Data" / "firm");
        std::filesystem::copy_file(MS_PLUMA_FIRMWARE, dir_ / "Data" / "firm" / "QX47LRWN082D_V12.hex");
        // Keys of this run only; the service refuses keys others may read.
        const std::string keys = "[PlumaKeys]\nSectorKeyA=0a1b2c3d4e5f\nSectorKeyB=" + std::string(kKeyB) +
                                 "\nLiteMasterKey=00112233445566778899aabbccddeeff0011223344556677\n"
                                 "ServerKey=0f1e2d3c4b5a69788796a5b4c3d2e1f0\nIssuer1Tag=a1b2c3d4e5f6\n"
                                 "Issuer1Key=" + std::string(112, '7') + "\nIssuer1Prefix=501\n"
                                 "Issuer1Permutation=" + permutation() + "\nIssuer1Addend=12345\n";
        const int fd = ::open((dir_ / "PlumaReaderKeys.ini").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(::write(fd, keys.data(), keys.size()), ssize_t(keys.size()));
        ::close(fd);
        // No card server listens on the discard port: the reads here are test reads, which need none.
        std::ofstream(dir_ / "PlumaReader.ini") << "[PlumaReader]\nKeyChipID=ABCD-1234567\nComPortNo=12\nDummyMode=2\n"
                                                   "CardServer=127.0.0.1\nCardServerPort=9\nStepScale=100\n";
        const std::string link = (dir_ / "com2.tty").string();
        // A unit with other firmware than the service expects, so the update page has work.
        reader_ = spawn({MS_CARDREADER_SIM, "--link", link, "--firmware", "NFC-SIM FW 1.00"}, "reader.log",
                        &readerInput_);
        for (int i = 0; i < 4000 && !std::filesystem::exists(link); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ::setenv("MB_IPC_SCOPE", scope_.c_str(), 1);
        ::setenv("MS_COM2", link.c_str(), 1);
        service_ = spawn({MS_PLUMA_READER}, "service.log", &serviceInput_);
        ::unsetenv("MS_COM2");
    }
    ~ServiceRig()
    {
        for (pid_t pid : {service_, reader_})
            if (pid > 0) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, nullptr, 0);
            }
        for (int fd : {serviceInput_, readerInput_})
            if (fd >= 0)
                ::close(fd);
        ::shm_unlink(app::NamedMemory::nameOf(4096).c_str());
        ::unsetenv("MB_IPC_SCOPE");
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string log(const char* file) const
    {
        std::ifstream in(dir_ / file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool started()
    {
        for (int i = 0; i < 8000; ++i) {
            if (log("service.log").find("Init Success") != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    void readerCommand(const std::string& line)
    {
        const std::string text = line + "\n";
        EXPECT_EQ(::write(readerInput_, text.data(), text.size()), ssize_t(text.size()));
    }
    static constexpr const char* kKeyB = "4b4559423031";

private:
    static std::string permutation()
    {
        std::string out;
        for (int i = 0; i < 56; ++i)
            out += (i ? "," : "") + std::to_string(i);
        return out;
    }
    // The child runs in the rig's folder with its output in a log file and its input on a pipe.
    pid_t spawn(std::vector<std::string> argv, const char* logName, int* input)
    {
        int pipeFds[2];
        if (::pipe(pipeFds) != 0)
            return -1;
        const std::string logPath = (dir_ / logName).string();
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::dup2(pipeFds[0], 0);
            const int out = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(out, 1);
            ::dup2(out, 2);
            ::close(pipeFds[1]);
            if (::chdir(dir_.c_str()) != 0)
                ::_exit(127);
            std::vector<char*> args;
            for (auto& a : argv)
                args.push_back(a.data());
            args.push_back(nullptr);
            ::execv(args[0], args.data());
            ::_exit(127);
        }
        ::close(pipeFds[0]);
        *input = pipeFds[1];
        return pid;
    }

    std::filesystem::path dir_;
    std::string scope_;
    pid_t reader_ = -1, service_ = -1;
    int readerInput_ = -1, serviceInput_ = -1;
};

TEST(CardReaderPages, TestReadAndFirmwareUpdateThroughTheService)
{
    ServiceRig rig("reader-service");
    ASSERT_TRUE(rig.started()) << rig.log("service.log");
    ReaderCabinet cab("reader-service-cab");
    app::CardReaderIdentity id;
    std::memcpy(id.gameId, "MSLT01", 6);
    id.machineSerial = "ABCD-12345678901";
    ASSERT_TRUE(cab.pluma.open(id));
    Fx fx(cab);
    // A frame of the game: the reader's memory, then the page; a frame takes 5 ms here, so the
    // pages' frame limits stand for more time than the service needs.
    auto frame = [&](app::OPM_Menu& page, std::uint32_t word = 0) {
        cab.pluma.update();
        page.onTick(word);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    };
    for (int i = 0; i < 8000 && !cab.pluma.isReaderReady(); ++i) {
        cab.pluma.update();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(cab.pluma.isReaderReady()) << rig.log("service.log");

    // The unit's firmware is not the service's: FIRMWARE UPDATE writes it.
    Update update(cab);
    update.setOwner(&fx.host.root());
    update.onEnter();
    ASSERT_EQ(row2(update), L"FIRMWARE VERSION MISMATCH") << rig.log("service.log");
    update.setCursorAt(update.findItem("UPDATE"));
    frame(update, 0x20);
    bool progressShown = false;
    for (std::uint32_t i = 0; i < Update::kUpdateFrames && update.state() == Update::Updating; ++i) {
        frame(update);
        progressShown |= row2(update).rfind(L"UPDATE...", 0) == 0;
    }
    EXPECT_TRUE(progressShown);
    EXPECT_EQ(update.state(), Update::Complete) << rig.log("service.log");
    EXPECT_TRUE(update.itemNamed("UPDATE")->isDisabled());

    // READ CHECK with a card on the reader: a test read, answered by the service.
    for (int i = 0; i < 8000 && !cab.pluma.isReaderReady(); ++i) {
        cab.pluma.update();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    rig.readerCommand(std::string("card keyb ") + ServiceRig::kKeyB);
    app::OPM_PlumaCardReaderTest check(cab);
    check.setOwner(&fx.host.root());
    check.onEnter();
    check.setCursorAt(check.findItem("READ CHECK"));
    frame(check, 0x20);
    for (std::uint32_t i = 0; i < app::OPM_PlumaCardReaderTest::kReadFrames + 10 && check.result() == 0; ++i)
        frame(check);
    EXPECT_EQ(check.result(), 1u) << rig.log("service.log");
    EXPECT_FALSE(check.itemNamed("READ CHECK")->isDisabled());
}

} // namespace
