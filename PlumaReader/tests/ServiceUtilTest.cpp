// Small service pieces: key settings, time values, the bounded copy, the leveled print, results, sockets, the trace.
#include "ReaderRig.h"

#include <cstring>

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "PlumaReader.h"
#include "ReaderResult.h"
#include "TCPSocket.h"
#include "TimeValue.h"
#include "com/Assert.h"

namespace {

class TempDir : public ::testing::Test {
protected:
    void SetUp() override
    {
        char d[] = "/tmp/pluma_util_XXXXXX";
        dir = mkdtemp(d);
    }
    void TearDown() override { std::system(("rm -rf " + dir).c_str()); }
    std::string write(const std::string& name, const std::string& text, mode_t mode)
    {
        const std::string path = dir + "/" + name;
        std::ofstream(path) << text;
        chmod(path.c_str(), mode);
        return path;
    }
    std::string dir;
};

std::string keyFile(const pluma::PlumaKeySet& k, bool dropServerKey = false)
{
    std::ostringstream s;
    s << "[PlumaKeys]\n";
    s << "SectorKeyA=" << rig::hex(k.sectorKeyA.data(), 6) << "\n";
    s << "SectorKeyB=" << rig::hex(k.sectorKeyB.data(), 6) << "\n";
    s << "LiteMasterKey=" << rig::hex(k.liteMasterKey.data(), 24) << "\n";
    if (!dropServerKey)
        s << "ServerKey=" << rig::hex(k.serverKey.data(), 16) << "\n";
    const auto& e = k.issuers[0];
    s << "Issuer1Tag=" << rig::hex(e.tag.data(), 6) << "\nIssuer1Key=" << rig::hex(e.key.data(), 56) << "\n";
    s << "Issuer1Prefix=" << std::string(e.prefix.data(), 3) << "\nIssuer1Permutation=";
    for (int i = 0; i < 56; ++i)
        s << (i ? "," : "") << int(e.permutation[std::size_t(i)]);
    s << "\nIssuer1Addend=" << e.addend << "\n";
    return s.str();
}

using KeyFile = TempDir;
using DebugLog = TempDir;

} // namespace

TEST_F(KeyFile, LoadsOnlyFromAFileNoOneElseCanRead)
{
    const pluma::PlumaKeySet k = rig::generatedKeys();
    struct Case {
        mode_t mode;
        pluma::PlumaKeys::Status status;
    };
    const Case cases[] = {{0600, pluma::PlumaKeys::Status::Ok},
                          {0400, pluma::PlumaKeys::Status::Ok},
                          {0640, pluma::PlumaKeys::Status::Unsafe},
                          {0604, pluma::PlumaKeys::Status::Unsafe},
                          {0620, pluma::PlumaKeys::Status::Unsafe}};
    for (const Case& c : cases) {
        const std::string path = write("keys.ini", keyFile(k), c.mode);
        pluma::PlumaKeySet got;
        std::string problem;
        EXPECT_EQ(pluma::PlumaKeys::load(path, got, problem), c.status) << std::oct << c.mode;
        if (c.status == pluma::PlumaKeys::Status::Ok) {
            EXPECT_EQ(got.sectorKeyA, k.sectorKeyA);
            EXPECT_EQ(got.liteMasterKey, k.liteMasterKey);
            EXPECT_EQ(got.issuers[0].permutation, k.issuers[0].permutation);
            EXPECT_EQ(got.issuers[0].addend, k.issuers[0].addend);
            EXPECT_TRUE(got.issuers[0].present);
            EXPECT_FALSE(got.issuers[1].present);
        }
    }
}

// A FIFO in the key file's place is refused at once, not waited on for a writer.
TEST_F(KeyFile, AFifoIsRefusedWithoutWaiting)
{
    const std::string path = dir + "/keys.ini";
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    pluma::PlumaKeySet got;
    std::string problem;
    EXPECT_EQ(pluma::PlumaKeys::load(path, got, problem), pluma::PlumaKeys::Status::Unsafe);
}

// A key file far larger than any set of keys is refused by its size before it is read whole.
TEST_F(KeyFile, AFileLargerThanAnyKeySetIsRefusedWithItsSize)
{
    const std::string path = dir + "/keys.ini";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, off_t(1) << 30), 0);
    ::close(fd);
    pluma::PlumaKeySet got;
    std::string problem;
    EXPECT_EQ(pluma::PlumaKeys::load(path, got, problem), pluma::PlumaKeys::Status::Unsafe);
    EXPECT_EQ(problem, "is 1073741824 bytes, more than the 1 MiB a key file may have");
}

TEST_F(KeyFile, NamesAMissingKeyWithoutShowingValues)
{
    const pluma::PlumaKeySet k = rig::generatedKeys();
    pluma::PlumaKeySet got;
    std::string problem;
    const std::string path = write("keys.ini", keyFile(k, true), 0600);
    EXPECT_EQ(pluma::PlumaKeys::load(path, got, problem), pluma::PlumaKeys::Status::Malformed);
    EXPECT_EQ(problem, "ServerKey is missing");
    // A value of the wrong form: the key is named with what it must be, its value never shown.
    const std::string shortKey = "0123456789abcdef0123456789abcd";
    std::string text = keyFile(k, true) + "ServerKey=" + shortKey + "\n";
    EXPECT_EQ(pluma::PlumaKeys::load(write("short.ini", text, 0600), got, problem), pluma::PlumaKeys::Status::Malformed);
    EXPECT_EQ(problem, "ServerKey must be 32 hex digits (16 bytes)");
    text = keyFile(k);
    text.replace(text.find("Issuer1Prefix="), 17, "Issuer1Prefix=5x1");
    EXPECT_EQ(pluma::PlumaKeys::load(write("prefix.ini", text, 0600), got, problem), pluma::PlumaKeys::Status::Malformed);
    EXPECT_EQ(problem, "Issuer1Prefix must be 3 decimal digits");
    EXPECT_EQ(pluma::PlumaKeys::load(dir + "/none.ini", got, problem), pluma::PlumaKeys::Status::Missing);
    EXPECT_EQ(problem, "cannot be opened: No such file or directory");
    symlink(path.c_str(), (dir + "/link.ini").c_str());
    EXPECT_EQ(pluma::PlumaKeys::load(dir + "/link.ini", got, problem), pluma::PlumaKeys::Status::Unsafe);
}

TEST(TimeValue, SaturatesAndFormats)
{
    EXPECT_EQ(mb::TimeValue(0).addDays(-1).seconds(), 0u);
    EXPECT_EQ(mb::TimeValue(0xFFFFFFFFu).addSeconds(1).seconds(), 0xFFFFFFFFu);
    const mb::TimeValue a = mb::TimeValue::fromFields(2011, 3, 2, 10, 0, 0);
    const mb::TimeValue b = mb::TimeValue::fromFields(2011, 3, 2, 9, 59, 30);
    EXPECT_EQ(a.secondsTo(b), 30u);
    EXPECT_EQ(a.minutesTo(b), 0u);
    EXPECT_TRUE(b < a);
    EXPECT_EQ(mb::TimeValue::fromFields(2011, 3, 2, 9, 5, 7).format(), "2011-03-02 09:05:07");
    EXPECT_EQ(mb::TimeValue::fromFields(2011, 2, 30, 0, 0, 0).seconds(), 0u);
    const mb::TimeValue::Date d = mb::TimeValue::fromFields(2011, 3, 2, 9, 5, 7).date();
    EXPECT_EQ(d.year, 2011);
    EXPECT_EQ(d.minute, 5);
}

namespace {

struct Recorder : mb::AssertHandler {
    std::string text;
    void report(const char*, int, const char*, const char* t) override { text = t; }
};

void collect(const char* text, void* context) { static_cast<std::string*>(context)->append(text); }

} // namespace

TEST(SafeCopy, CutsAndReports)
{
    Recorder* r = new Recorder;
    mb::Assert::getInstance().setHandler(mb::RefPtr<mb::AssertHandler>(r));
    char buf[4];
    mb::safe_strncpy(buf, "ab", sizeof buf);
    EXPECT_STREQ(buf, "ab");
    EXPECT_TRUE(r->text.empty());
    mb::safe_strncpy(buf, "abcdef", sizeof buf);
    EXPECT_STREQ(buf, "abc");
    EXPECT_EQ(r->text, "dest[count - 1] == '\\0'");
    mb::Assert::getInstance().setHandler(mb::RefPtr<mb::AssertHandler>());
}

TEST(DebugPrint, LevelsAndHook)
{
    std::string got;
    mb::DebugPrint::setHook(collect, &got);
    mb::DebugPrint::printLevel(5, "hidden %d", 5);
    mb::DebugPrint::printLevel(4, "shown %d", 4);
    mb::DebugPrint::setThreshold(5);
    mb::DebugPrint::printLevel(5, "|now %d", 5);
    mb::DebugPrint::setThreshold(4);
    mb::DebugPrint::setHook(nullptr, nullptr);
    EXPECT_EQ(got, "shown 4|now 5");
}

TEST(ReaderResult, AnswersFromTheCardRecord)
{
    pluma::CardRecord felica;
    felica.flags = 1;
    felica.feliCa.idm = {1, 2, 3, 4, 5, 6, 7, 8};
    felica.accessCode.bytes = {0x12, 0x34, 0x56, 0x78, 0x9A, 0, 0, 0, 0, 0}; // a nibble above 9
    pluma::ReaderResultImpl r(felica);
    EXPECT_TRUE(r.isFeliCa());
    EXPECT_FALSE(r.hasFeliCaAccessCode());
    EXPECT_FALSE(r.hasAccount());
    EXPECT_EQ(r.getCardId().kind, pluma::PlumaCardId::FeliCaId);
    EXPECT_EQ(r.getAccessCode(), pluma::PlumaAccessCode::invalid());

    pluma::CardRecord sector;
    sector.accessCode.bytes = {0x01, 0x23, 0x45, 0x67, 0x89, 0x01, 0x23, 0x45, 0x67, 0x89};
    sector.accountId = 77;
    pluma::ReaderResultImpl s(sector);
    EXPECT_FALSE(s.isFeliCa());
    EXPECT_TRUE(s.hasAccount());
    EXPECT_EQ(s.getAccountId(), 77);
    EXPECT_TRUE(s.getCardId().isValid());
    EXPECT_EQ(s.getAccessCode().text(true), "0123 4567 8901 2345 6789");
    EXPECT_EQ(s.getAccessCode().digit(19), 9);
    EXPECT_EQ(s.getAccessCode().digit(20), -1);
}

TEST(TCPSocket, APeerThatClosesGivesMinusOne)
{
    int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0; // the system picks a free port
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    socklen_t len = sizeof a;
    getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
    listen(listener, 1);

    pluma::cTCPSocket s(true);
    ASSERT_EQ(s.create(), 0);
    std::uint8_t address[16] = {};
    std::memcpy(address, &a, sizeof a);
    const int c = s.connect(address);
    EXPECT_TRUE(c == 0 || c == 2);
    int peer = accept(listener, nullptr, nullptr);
    ASSERT_GE(peer, 0);
    ASSERT_TRUE(rig::waitFor([&] { return s.writable(); }));
    char buf[16];
    EXPECT_EQ(s.receive(buf, sizeof buf), 0); // nothing yet
    ASSERT_EQ(::send(peer, "hello", 5, 0), 5);
    ASSERT_TRUE(rig::waitFor([&] { return s.readable(); }));
    EXPECT_EQ(s.receive(buf, sizeof buf), 5);
    EXPECT_STREQ(buf, "hello");
    close(peer);
    ASSERT_TRUE(rig::waitFor([&] { return s.readable(); }));
    EXPECT_EQ(s.receive(buf, sizeof buf), -1);
    s.close();
    close(listener);
}

TEST_F(DebugLog, TwoThreadsWriteWholeLines)
{
    pluma::PlumaDebugLog::release();
    pluma::PlumaDebugLog::setFileName(dir + "/outputa.log");
    pluma::PlumaDebugLog* log = pluma::PlumaDebugLog::getInstance();
    const std::string a(300, 'a'), b(300, 'b');
    auto writer = [&](const std::string& text) {
        for (int i = 0; i < 200; ++i)
            log->print("%s\n", text.c_str());
    };
    std::thread t1(writer, a), t2(writer, b);
    t1.join();
    t2.join();
    log->printStamped("end\n");
    pluma::PlumaDebugLog::release();
    pluma::PlumaDebugLog::setFileName(rig::defaultLog());
    std::istringstream in(rig::readFile(dir + "/outputa.log"));
    std::string line;
    int count = 0;
    while (std::getline(in, line)) {
        if (count++ < 400)
            EXPECT_TRUE(line == a || line == b);
        else
            EXPECT_EQ(line.size(), std::string("00/00/00 00:00:00 end").size());
    }
    EXPECT_EQ(count, 401);
}

TEST_F(DebugLog, AFullFileRotatesAndTheLatestLinesAreKept)
{
    pluma::PlumaDebugLog::release();
    pluma::PlumaDebugLog::setFileName(dir + "/outputa.log");
    pluma::PlumaDebugLog::setRotateBytes(1000);
    pluma::PlumaDebugLog* log = pluma::PlumaDebugLog::getInstance();
    const std::string line(99, 'x'); // 100 bytes with its newline
    for (int i = 0; i < 35; ++i)
        log->print("%02d%s\n", i, line.substr(2).c_str());
    pluma::PlumaDebugLog::release();
    pluma::PlumaDebugLog::setRotateBytes(pluma::PlumaDebugLog::kRotateBytes);
    pluma::PlumaDebugLog::setFileName(rig::defaultLog());
    // Lines 0-9 fill a file, 10-19 the next, 20-29 a third; only the last full one is kept.
    const std::string current = rig::readFile(dir + "/outputa.log");
    const std::string older = rig::readFile(dir + "/outputa.log.1");
    EXPECT_EQ(current.size(), 500u);
    EXPECT_EQ(current.substr(0, 2), "30");
    EXPECT_EQ(older.size(), 1000u);
    EXPECT_EQ(older.substr(0, 2), "20");
    struct stat st{};
    EXPECT_NE(::stat((dir + "/outputa.log.2").c_str(), &st), 0);
}

// The trace names card reads and server exchanges: this user's only, under the usual umask too,
// also when an older version left the file readable by others.
TEST_F(DebugLog, TheTraceFilesAreThisUsersOnly)
{
    const mode_t mask = ::umask(022);
    const std::string path = dir + "/outputa.log";
    std::fclose(std::fopen(path.c_str(), "w"));
    ::chmod(path.c_str(), 0644);
    pluma::PlumaDebugLog::release();
    pluma::PlumaDebugLog::setFileName(path);
    pluma::PlumaDebugLog::setRotateBytes(100);
    pluma::PlumaDebugLog* log = pluma::PlumaDebugLog::getInstance();
    for (int i = 0; i < 3; ++i)
        log->print("%s\n", std::string(60, 'x').c_str());
    pluma::PlumaDebugLog::release();
    pluma::PlumaDebugLog::setRotateBytes(pluma::PlumaDebugLog::kRotateBytes);
    pluma::PlumaDebugLog::setFileName(rig::defaultLog());
    ::umask(mask);
    for (const std::string& name : {path, path + ".1"}) {
        struct stat st{};
        ASSERT_EQ(::stat(name.c_str(), &st), 0) << name;
        EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
    }
}

TEST(MaskedDump, DataBytesNeverAppear)
{
    const std::uint8_t frame[] = {0xE0, 0x0A, 0x00, 0x01, 0x52, 0x00, 0x04, 0x12, 0x34, 0x56, 0x78, 0x99};
    EXPECT_EQ(pluma::maskedFrameDump(frame, sizeof frame, 7), "e0 0a 00 01 52 00 04 xx xx xx xx xx \n");
}

namespace {

using IniBanner = TempDir;

// The banner says what the service uses and why: a settings file that is missing or no regular
// file is named (a FIFO is not waited on), and the reader's port is COM2 whatever "ComPortNo" says.
TEST_F(IniBanner, NamesAMissingOrUnreadableFileAndThePortInUse)
{
    const std::string fifo = dir + "/fifo.ini";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Held open for writing with a setting in it: a reader that took the FIFO would find it.
    const int writer = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    const char text[] = "[PlumaReader]\nComPortNo=5\n";
    ASSERT_EQ(::write(writer, text, sizeof text - 1), ssize_t(sizeof text - 1));
    const struct {
        std::string path;
        const char* says; // nullptr: nothing about the file
        int comPortNo;
    } cases[] = {
        {dir + "/missing.ini", "cannot be read (No such file or directory): every setting below is its default\n", 1},
        {fifo, "is not a regular file: every setting below is its default\n", 1},
        {dir, "is not a regular file: every setting below is its default\n", 1},
        {write("PlumaReader.ini", "[PlumaReader]\nComPortNo=5\n", 0600), nullptr, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        ::testing::internal::CaptureStdout();
        const pluma::PlumaReader::Settings s = pluma::PlumaReader::loadIni(c.path);
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(s.comPortNo, c.comPortNo);
        if (c.says) {
            EXPECT_NE(out.find(" Settings      : " + c.path + " " + c.says), std::string::npos) << out;
        } else {
            EXPECT_EQ(out.find(" Settings      :"), std::string::npos) << out;
        }
        EXPECT_NE(out.find(" Com Port No   : " + std::to_string(c.comPortNo) + "\n"
                           " Reader Port   : COM2 (always; \"ComPortNo\" does not change it)\n"),
                  std::string::npos)
            << out;
    }
    ::close(writer);
}

}  // namespace
