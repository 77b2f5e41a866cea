// The installer client's image, semaphore, application-data and self-uninstall requests against the simulated installer.
#include "ServerFixture.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/PfInstall.h"
#include "win32/Time.h"

using pfsim::Reply;
using pfsim::Request;
using pfsim::Service;

namespace {

class InstallTest : public pftest::ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        pfInstallExit();
        ASSERT_EQ(pfInstallInit(), PF_OK);
    }
    void TearDown() override
    {
        pfInstallExit();
        ServerTest::TearDown();
    }
    // Replies are taken in the order they were added, one request each.
    void answer(const std::string& text) { server->addRule(Service::Installer, "request", Reply::text(text), 1); }
    void answer(const Reply& reply) { server->addRule(Service::Installer, "request", reply, 1); }
    std::vector<std::string> lines() const { return server->requests(Service::Installer); }
    std::string lastLine() const
    {
        const std::vector<std::string> all = lines();
        return all.empty() ? std::string() : all.back();
    }
    // Updates until the request started with a non-zero mode has ended: its
    // failure code for the one update that shows it, else 0.
    static PfResult runStepped()
    {
        PfResult seen = PF_BUSY;
        for (int i = 0; i < 60000 && seen == PF_BUSY; ++i) {
            pfInstallUpdate();
            seen = pfInstallGetResult();
            Sleep(1);
        }
        return seen;
    }
};

std::vector<std::uint8_t> pattern(std::size_t size)
{
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = std::uint8_t((i * 131u + i / 256u) & 0xFF);
    return bytes;
}

} // namespace

TEST_F(InstallTest, RequestLinesAndTheirReplies)
{
    const PfInstallNumber semaphore[] = {{PF_INSTALL_PARAM_SEMID, 42}};
    const PfInstallNumber segments[] = {{PF_INSTALL_PARAM_SEGOFFSET, 3}, {PF_INSTALL_PARAM_SEGCOUNT, 0xFFFFFFFFu},
                                        {PF_INSTALL_PARAM_OSSEGCOUNT, 0}};
    const PfInstallNumber lock[] = {{PF_INSTALL_PARAM_LOCKID, 7}, {PF_INSTALL_PARAM_BUSYSLOT, 2}};
    std::uint32_t lockId = 99, bootSlot = 99, semaphoreId = 99;
    std::int32_t semaphoreStatus = 99;

    struct Case {
        std::function<PfResult()> call;
        std::string reply;
        std::string line;
        std::function<void()> expect;
    };
    const Case cases[] = {
        {[&] { return pfInstallUninstall(PF_SLOT_PATCH0, semaphore, 1, 0); }, "response=uninstall&result=success",
         "request=uninstall&slot=patch0&semid=42", nullptr},
        {[&] { return pfInstallCheck(PF_SLOT_APP_DATA, segments, 3, 0); }, "response=check&result=success",
         "request=check&slot=app_data&segoffset=3&segcount=4294967295&ossegcount=0", nullptr},
        {[&] { return pfInstallSetApplicationStatus(PF_APPLICATION_INACTIVE, lock, 2, &lockId, 0); },
         "response=set_application_status&result=success&lockid=0x11",
         "request=set_application_status&status=inactive&lockid=7&busyslot=2", [&] { EXPECT_EQ(lockId, 17u); }},
        {[&] { return pfInstallSetApplicationStatus(PF_APPLICATION_ACTIVE, nullptr, 0, &lockId, 0); },
         "response=set_application_status&result=success&lockid=12a", "request=set_application_status&status=active",
         [&] { EXPECT_EQ(lockId, 17u); }}, // not a number: kept
        {[&] { return pfInstallGetSbrBootSlot(&bootSlot, 0); }, "response=query_sbr_bootslot&result=success&bootslot=5",
         "request=query_sbr_bootslot", [&] { EXPECT_EQ(bootSlot, 5u); }},
        {[&] { return pfInstallGetSbrBootSlot(&bootSlot, 0); }, "response=query_sbr_bootslot&result=success",
         "request=query_sbr_bootslot", [&] { EXPECT_EQ(bootSlot, 0u); }},
        {[&] { return pfInstallSetSbrBootSlot(PF_SLOT_OS, 0); }, "response=set_sbr_bootslot&result=success",
         "request=set_sbr_bootslot&slot=os", nullptr},
        {[&] { return pfInstallGetSemaphoreStatus(semaphore, 1, &semaphoreStatus, 0); },
         "response=query_semaphore_status&result=success&semaphore=1", "request=query_semaphore_status&semid=42",
         [&] { EXPECT_EQ(semaphoreStatus, 1); }},
        {[&] { return pfInstallGetSemaphoreStatus(nullptr, 0, &semaphoreStatus, 0); },
         "response=query_semaphore_status&result=success&semaphore=0", "request=query_semaphore_status",
         [&] { EXPECT_EQ(semaphoreStatus, 0); }},
        {[&] { return pfInstallGetSemaphoreStatus(nullptr, 0, &semaphoreStatus, 0); },
         "response=query_semaphore_status&result=success&semaphore=01", "request=query_semaphore_status",
         [&] { EXPECT_EQ(semaphoreStatus, -1); }},
        {[&] { return pfInstallGetSemaphore(&semaphoreId, 0); }, "response=get_semaphore&result=success&semid=012",
         "request=get_semaphore", [&] { EXPECT_EQ(semaphoreId, 10u); }}, // octal
        {[&] { return pfInstallGetSemaphore(&semaphoreId, 0); }, "response=get_semaphore&result=success",
         "request=get_semaphore", [&] { EXPECT_EQ(semaphoreId, 0u); }},
        {[&] { return pfInstallReleaseSemaphore(semaphore, 1, 0); }, "response=release_semaphore&result=success",
         "request=release_semaphore&semid=42", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        answer(c.reply);
        EXPECT_EQ(c.call(), PF_OK);
        EXPECT_EQ(lastLine(), c.line);
        if (c.expect)
            c.expect();
        EXPECT_EQ(pfInstallGetResult(), 0);
    }

    // A reply that names another command, and the service not knowing the request.
    answer("response=uninstall&result=success");
    EXPECT_EQ(pfInstallReleaseSemaphore(nullptr, 0, 0), PF_INSTALL_ERR_EXCHANGE);
    answer("response=check&result=success");
    semaphoreId = 5;
    EXPECT_EQ(pfInstallGetSemaphore(&semaphoreId, 0), PF_INSTALL_ERR_EXCHANGE);
    EXPECT_EQ(semaphoreId, 5u);
    answer(Reply::unknown());
    EXPECT_EQ(pfInstallGetSbrBootSlot(&bootSlot, 0), PF_INSTALL_ERR_UNKNOWN);
    answer("result=success");
    EXPECT_EQ(pfInstallUninstall(0, nullptr, 0, 0), PF_INSTALL_ERR_EXCHANGE); // no "response"
    answer("response=uninstall");
    EXPECT_EQ(pfInstallUninstall(0, nullptr, 0, 0), PF_INSTALL_ERR_EXCHANGE); // no "result"
}

TEST_F(InstallTest, ServiceCodesAndResultWords)
{
    struct Case {
        const char* tail;
        PfResult result;
    };
    static const Case cases[] = {
        {"result=success", 0},          {"result=error&code=0", 0},     {"result=error&code=1", -8},
        {"result=error&code=2", -9},    {"result=success&code=3", 0},   {"result=error&code=3", -6},
        {"result=error&code=4", -10},   {"result=error&code=5", -11},   {"result=error&code=6", -12},
        {"result=error&code=7", -13},   {"result=error&code=8", -14},   {"result=error&code=20", -15},
        {"result=error&code=21", -16},  {"result=error&code=22", -25},  {"result=error&code=40", -17},
        {"result=error&code=41", -18},  {"result=error&code=42", -19},  {"result=error&code=60", -20},
        {"result=error&code=61", -21},  {"result=error&code=62", -22},  {"result=error&code=63", -23},
        {"result=error&code=64", -24},  {"result=success&code=65", 0},  {"result=invalid_parameter", -5},
        {"result=invalid_request", -5}, {"result=busy", -6},            {"result=invalid_parameter&code=0x8", -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tail);
        answer(std::string("response=uninstall&") + c.tail);
        EXPECT_EQ(pfInstallUninstall(PF_SLOT_PATCH1, nullptr, 0, 0), c.result);
    }
}

TEST_F(InstallTest, ArgumentsAreCheckedBeforeAnythingIsSent)
{
    const std::uint8_t image[4] = {1, 2, 3, 4};
    const PfInstallNumber unknownParam[] = {{PF_INSTALL_PARAM_COUNT, 1}};
    const PfInstallNumber tooMany[PF_INSTALL_PARAM_COUNT + 1] = {};
    std::uint32_t u = 0;
    std::int32_t i = 0;
    char text[PF_INSTALL_VOLUME_NAME_SIZE];
    const std::function<PfResult()> calls[] = {
        [&] { return pfInstallInstall(10, nullptr, 0, image, 4, 0); },
        [&] { return pfInstallInstall(0, nullptr, 0, nullptr, 4, 0); },
        [&] { return pfInstallInstall(0, nullptr, 0, image, 0, 0); },
        [&] { return pfInstallInstall(0, unknownParam, 1, image, 4, 0); },
        [&] { return pfInstallUninstall(10, nullptr, 0, 0); },
        [&] { return pfInstallUninstall(0, nullptr, 1, 0); },
        [&] { return pfInstallCheck(0, tooMany, PF_INSTALL_PARAM_COUNT + 1, 0); },
        [&] { return pfInstallSetApplicationStatus(2, nullptr, 0, &u, 0); },
        [&] { return pfInstallSetApplicationStatus(0, nullptr, 0, nullptr, 0); },
        [&] { return pfInstallGetSbrBootSlot(nullptr, 0); },
        [&] { return pfInstallSetSbrBootSlot(10, 0); },
        [&] { return pfInstallGetSemaphoreStatus(nullptr, 0, nullptr, 0); },
        [&] { return pfInstallGetSemaphoreStatus(unknownParam, 1, &i, 0); },
        [&] { return pfInstallGetSemaphore(nullptr, 0); },
        [&] { return pfInstallReleaseSemaphore(unknownParam, 1, 0); },
        [&] { return pfInstallGetBr(nullptr, 0); },
        [&] { return pfInstallGetAppDataStatus(&i, nullptr, 0); },
        [&] { return pfInstallCheckAppData(nullptr, text, 0); },
        [&] { return pfInstallFormatAppData(&i, nullptr, 0); },
        [&] { return pfInstallGetVolumeName(nullptr, 0); },
        [&] { return pfInstallSelfUninstall(nullptr, 0); },
    };
    for (std::size_t k = 0; k < std::size(calls); ++k)
        EXPECT_EQ(calls[k](), PF_ERR_PARAM) << "call " << k;
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(server->connections(Service::Installer), 0u);

    // While one request runs every other gives 1; before init, -3.
    std::int32_t busySlot = 0;
    ASSERT_EQ(pfInstallGetSemaphore(&u, 1), PF_OK);
    EXPECT_EQ(pfInstallSelfUninstall(&busySlot, 0), PF_BUSY);
    EXPECT_EQ(pfInstallGetVolumeName(text, 1), PF_BUSY);
    EXPECT_EQ(runStepped(), PF_INSTALL_ERR_UNKNOWN); // the simulated installer does not know it
    pfInstallUpdate();
    EXPECT_EQ(pfInstallGetResult(), 0);
    pfInstallExit();
    EXPECT_EQ(pfInstallUninstall(0, nullptr, 0, 0), PF_ERR_NOT_INIT);
    EXPECT_EQ(pfInstallSelfUninstall(&busySlot, 1), PF_ERR_NOT_INIT);
    EXPECT_EQ(pfInstallCheckAppData(&i, text, 0), PF_ERR_NOT_INIT);
    EXPECT_EQ(pfInstallUpdate(), PF_ERR_NOT_INIT);
}

TEST_F(InstallTest, InstallSendsTheImageOnTheDataConnection)
{
    const std::vector<std::uint8_t> image = pattern(300000);
    const PfInstallNumber numbers[] = {{PF_INSTALL_PARAM_SEGOFFSET, 0}, {PF_INSTALL_PARAM_SEGCOUNT, 2},
                                       {PF_INSTALL_PARAM_SEGSIZE, 150000}};
    Reply reply = Reply::text("response=install&result=success&port={port}");
    reply.binary = Reply::Binary::Receive;
    reply.receiveSize = std::uint32_t(image.size());
    answer(reply);
    ASSERT_EQ(pfInstallInstall(PF_SLOT_PATCH0, numbers, 3, image.data(), std::uint32_t(image.size()), 0), PF_OK);
    EXPECT_EQ(lastLine(), "request=install&slot=patch0&segoffset=0&segcount=2&segsize=150000");
    EXPECT_EQ(server->lastBinary(Service::Installer), image);

    // No "port": the installer's own data port.
    const std::vector<std::uint8_t> small = pattern(1000);
    Reply ownPort = Reply::text("response=install&result=success");
    ownPort.binary = Reply::Binary::Receive;
    ownPort.receiveSize = 1000;
    ownPort.dataPort = PF_INSTALL_DATA_PORT;
    answer(ownPort);
    ASSERT_EQ(pfInstallInstall(PF_SLOT_OS, nullptr, 0, small.data(), 1000, 0), PF_OK);
    EXPECT_EQ(server->lastBinary(Service::Installer), small);

    // Stepped, through the open and send states.
    const std::vector<std::uint8_t> stepped = pattern(70000);
    reply.receiveSize = 70000;
    answer(reply);
    ASSERT_EQ(pfInstallInstall(PF_SLOT_PATCHF, nullptr, 0, stepped.data(), 70000, 1), PF_OK);
    EXPECT_EQ(runStepped(), PF_OK);
    EXPECT_EQ(server->lastBinary(Service::Installer), stepped);
    EXPECT_EQ(lastLine(), "request=install&slot=patchf");

    // Failures: a port that is none, a service that refuses the image, one that does not acknowledge it.
    answer("response=install&result=success&port=70000");
    EXPECT_EQ(pfInstallInstall(PF_SLOT_PATCH1, nullptr, 0, small.data(), 1000, 0), PF_INSTALL_ERR_EXCHANGE);
    answer("response=install&result=error&code=20");
    EXPECT_EQ(pfInstallInstall(PF_SLOT_PATCH1, nullptr, 0, small.data(), 1000, 0), -15);
    Reply noAck = reply;
    noAck.receiveSize = 1000;
    noAck.ackWithoutDollar = true;
    answer(noAck);
    EXPECT_EQ(pfInstallInstall(PF_SLOT_PATCH1, nullptr, 0, small.data(), 1000, 0), PF_INSTALL_ERR_EXCHANGE);
    answer(noAck);
    ASSERT_EQ(pfInstallInstall(PF_SLOT_PATCH1, nullptr, 0, small.data(), 1000, 1), PF_OK);
    EXPECT_EQ(runStepped(), PF_INSTALL_ERR_EXCHANGE);
    pfInstallUpdate();
    EXPECT_EQ(pfInstallGetResult(), 0);
}

TEST_F(InstallTest, StorageAreasOfTheBrReply)
{
    PfInstallBr br;
    answer("response=query_br&result=success&original0=0x-5&original1=10H&patch0=077&patch1=18446744073709551615"
           "&os=18446744073709551616&app_data=0x&order=1:2140a0301011121314");
    ASSERT_EQ(pfInstallGetBr(&br, 0), PF_OK);
    EXPECT_EQ(lastLine(), "request=query_br");
    EXPECT_EQ(br.original0, 0u); // no digits after the prefix
    EXPECT_EQ(br.original1, 16u);
    EXPECT_EQ(br.patch0, 63u);
    EXPECT_EQ(br.patch1, 0xFFFFFFFFFFFFFFFFull);
    EXPECT_EQ(br.os, 0u); // overflows
    EXPECT_EQ(br.appData, 0u);
    const std::int32_t order[8] = {-1, 5, 9, -1, 8, 0, 1, -1}; // "1:" is no pair of digits; eight pairs at most
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(br.order[k], order[k]) << k;
    answer("response=query_spd&result=success");
    EXPECT_EQ(pfInstallGetBr(&br, 0), PF_INSTALL_ERR_EXCHANGE);
}

TEST_F(InstallTest, ApplicationDataStatusAndVolumeName)
{
    std::int32_t status = 99;
    char id[PF_INSTALL_APPDATA_ID_SIZE + 3];
    std::memset(id, 'z', sizeof(id));
    answer("response=query_appdata_status&result=success&status=available&id=ABCDEFG");
    ASSERT_EQ(pfInstallGetAppDataStatus(&status, id, 0), PF_OK);
    EXPECT_EQ(lastLine(), "request=query_appdata_status");
    EXPECT_EQ(status, PF_APPDATA_AVAILABLE);
    EXPECT_STREQ(id, "ABCD"); // four characters and the end
    EXPECT_EQ(id[PF_INSTALL_APPDATA_ID_SIZE], 'z');
    answer("response=query_appdata_status&result=success&status=restored&id=XY");
    ASSERT_EQ(pfInstallGetAppDataStatus(&status, id, 0), PF_OK);
    EXPECT_EQ(status, PF_APPDATA_RESTORED);
    EXPECT_STREQ(id, "XY");
    struct Word {
        const char* word;
        std::int32_t status;
    };
    static const Word words[] = {{"unknown", 0}, {"error", -1}, {"needed", 3}, {"checking", 1}, {"formatting", 2}};
    for (const Word& w : words) {
        answer(std::string("response=query_appdata_status&result=success&id=QQ&status=") + w.word);
        ASSERT_EQ(pfInstallGetAppDataStatus(&status, id, 0), PF_OK) << w.word;
        EXPECT_EQ(status, w.status) << w.word;
        EXPECT_STREQ(id, "XY"); // only an area in use has an id
    }
    answer("response=query_appdata_status&result=success&status=ready");
    EXPECT_EQ(pfInstallGetAppDataStatus(&status, id, 0), PF_INSTALL_ERR_EXCHANGE);
    EXPECT_EQ(status, PF_INSTALL_ERR_EXCHANGE);

    char name[PF_INSTALL_VOLUME_NAME_SIZE];
    answer("response=query_volume_name&result=success&name=4d45444c41_53");
    EXPECT_EQ(pfInstallGetVolumeName(name, 0), PF_INSTALL_ERR_EXCHANGE);
    answer("response=query_volume_name&result=success&name=4d45444C41");
    ASSERT_EQ(pfInstallGetVolumeName(name, 0), PF_OK);
    EXPECT_EQ(lastLine(), "request=query_volume_name");
    EXPECT_STREQ(name, "MEDLA");
    const std::string longest(200, 'A'); // 100 bytes of 0xAA, as long as a reply line allows
    answer("response=query_volume_name&result=success&name=" + longest);
    ASSERT_EQ(pfInstallGetVolumeName(name, 0), PF_OK);
    EXPECT_EQ(std::strlen(name), 100u);
    EXPECT_EQ(std::uint8_t(name[99]), 0xAA);
    const char* bad[] = {"name=4d4", "name=4g", "result=success"};
    for (const char* tail : bad) {
        answer(std::string("response=query_volume_name&result=success&") + tail);
        EXPECT_EQ(pfInstallGetVolumeName(name, 0), PF_INSTALL_ERR_EXCHANGE) << tail;
        EXPECT_STREQ(name, "") << tail;
    }
}

TEST_F(InstallTest, ApplicationDataTaskFollowsTheAreaOnOneConnection)
{
    std::int32_t status = 99;
    char id[PF_INSTALL_APPDATA_ID_SIZE] = {};
    for (const char* reply : {"response=check_appdata&result=success",
                              "response=query_appdata_status&result=success&status=unknown",
                              "response=check_appdata&result=success",
                              "response=query_appdata_status&result=success&status=checking",
                              "response=query_appdata_status&result=success&status=available&id=APP1"})
        answer(reply);
    ASSERT_EQ(pfInstallCheckAppData(&status, id, 0), PF_OK);
    EXPECT_EQ(lines(), (std::vector<std::string>{"request=check_appdata", "request=query_appdata_status",
                                                 "request=check_appdata&execute=1", "request=query_appdata_status",
                                                 "request=query_appdata_status"}));
    EXPECT_EQ(server->connections(Service::Installer), 1u);
    EXPECT_EQ(status, PF_APPDATA_AVAILABLE);
    EXPECT_STREQ(id, "APP1");

    // Stepped format that ends with the area needing a restore.
    server->clearLog();
    for (const char* reply : {"response=format_appdata&result=success",
                              "response=query_appdata_status&result=success&status=formatting",
                              "response=query_appdata_status&result=success&status=needed"})
        answer(reply);
    ASSERT_EQ(pfInstallFormatAppData(&status, id, 1), PF_OK);
    EXPECT_EQ(runStepped(), PF_OK);
    EXPECT_EQ(lines(), (std::vector<std::string>{"request=format_appdata", "request=query_appdata_status",
                                                 "request=query_appdata_status"}));
    EXPECT_EQ(status, PF_APPDATA_NEEDED);

    // A step of the chain that fails ends it with the step's code.
    server->clearLog();
    answer("response=check_appdata&result=success");
    answer("response=query_appdata_status&result=error&code=40");
    EXPECT_EQ(pfInstallCheckAppData(&status, id, 0), -17);
    EXPECT_EQ(lines().size(), 2u);
    answer("response=check_appdata&result=success");
    answer("response=check_appdata&result=success"); // not the status asked for
    EXPECT_EQ(pfInstallCheckAppData(&status, id, 0), PF_INSTALL_ERR_EXCHANGE);
}

namespace {

std::atomic<std::uint64_t> s_skewNs{0};

std::uint64_t skewedClock()
{
    return std::uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(
                             std::chrono::steady_clock::now().time_since_epoch())
                             .count()) +
           s_skewNs.load();
}

} // namespace

TEST_F(InstallTest, ApplicationDataTaskThatNeverSettlesIsGivenUp)
{
    // Each status answer comes 50 s later on the client's clock (within the
    // response limit), so the task's overall limit runs out after a dozen queries.
    s_skewNs = 0;
    pfiTimerSetSource(skewedClock, 1000000000ull);
    server->setHandler([](Service s, const Request& q) -> std::optional<Reply> {
        const std::string* request = q.value("request");
        if (s != Service::Installer || request == nullptr)
            return std::nullopt;
        if (*request == "format_appdata")
            return Reply::text("response=format_appdata&result=success");
        s_skewNs += 50000000000ull;
        return Reply::text("response=query_appdata_status&result=success&status=formatting");
    });
    std::int32_t status = 99;
    char id[PF_INSTALL_APPDATA_ID_SIZE] = {};
    ASSERT_EQ(pfInstallFormatAppData(&status, id, 1), PF_OK);
    EXPECT_EQ(runStepped(), PF_INSTALL_ERR_EXCHANGE);
    pfInstallUpdate();
    EXPECT_EQ(pfInstallGetResult(), 0);
    pfiTimerSetSource(nullptr, 0);
    const std::vector<std::string> sent = lines();
    const std::uint64_t queries = PF_INSTALL_TASK_TOTAL_MS / 50000; // the last at 550 s
    ASSERT_EQ(sent.size(), 1 + queries);
    EXPECT_EQ(sent.back(), "request=query_appdata_status");
    EXPECT_EQ(status, PF_APPDATA_FORMATTING);
}

TEST_F(InstallTest, SelfUninstallChainPicksTheBusySlot)
{
    struct Case {
        const char* semaphore; // the get_semaphore reply's tail
        const char* application;
        std::int32_t busySlot;
        std::vector<std::string> lines;
        PfResult result;
    };
    const std::vector<std::string> head = {"request=get_semaphore", "request=query_application_status"};
    auto with = [&head](std::vector<std::string> tail) {
        std::vector<std::string> all = head;
        all.insert(all.end(), tail.begin(), tail.end());
        return all;
    };
    const Case cases[] = {
        {"&semid=42", "status=active&busyslot=0xC", PF_SLOT_PATCH1,
         with({"request=set_application_status&status=inactive", "request=uninstall&slot=patch1&semid=42"}), PF_OK},
        {"&semid=42", "status=inactive&busyslot=6", PF_SLOT_ORIGINAL1, with({"request=uninstall&slot=original1&semid=42"}),
         PF_OK},
        {"", "status=inactive&busyslot=3", PF_SLOT_ORIGINAL0, with({"request=uninstall&slot=original0&semid=0"}), PF_OK},
        {"&semid=7", "status=active&busyslot=4", PF_SLOT_PATCH0,
         with({"request=set_application_status&status=inactive", "request=uninstall&slot=patch0&semid=7"}), PF_OK},
        {"&semid=7", "status=active&busyslot=0", -1, head, PF_OK},
        {"&semid=7", "status=active", -1, head, PF_OK},
        {"&semid=7", "status=paused&busyslot=1", PF_SLOT_ORIGINAL0, head, PF_INSTALL_ERR_EXCHANGE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.application);
        server->clearLog();
        const unsigned before = server->connections(Service::Installer);
        const std::map<std::string, std::string> replies = {
            {"get_semaphore", std::string("response=get_semaphore&result=success") + c.semaphore},
            {"query_application_status", std::string("response=query_application_status&result=success&") + c.application},
            {"set_application_status", "response=set_application_status&result=success"},
            {"uninstall", "response=uninstall&result=success"}};
        server->setHandler([replies](Service, const Request& q) -> std::optional<Reply> {
            const std::string* request = q.value("request");
            if (request == nullptr || replies.count(*request) == 0)
                return std::nullopt;
            return Reply::text(replies.at(*request));
        });
        std::int32_t busySlot = 99;
        EXPECT_EQ(pfInstallSelfUninstall(&busySlot, 0), c.result);
        EXPECT_EQ(busySlot, c.busySlot);
        EXPECT_EQ(lines(), c.lines);
        EXPECT_EQ(server->connections(Service::Installer) - before, 1u);
    }

    // Stepped, with the service refusing the uninstall.
    server->clearLog();
    server->setHandler([](Service, const Request& q) -> std::optional<Reply> {
        const std::string request = q.value("request") != nullptr ? *q.value("request") : "";
        if (request == "get_semaphore")
            return Reply::text("response=get_semaphore&result=success&semid=9");
        if (request == "query_application_status")
            return Reply::text("response=query_application_status&result=success&status=inactive&busyslot=8");
        if (request == "uninstall")
            return Reply::text("response=uninstall&result=error&code=61");
        return std::nullopt;
    });
    std::int32_t busySlot = 99;
    ASSERT_EQ(pfInstallSelfUninstall(&busySlot, 1), PF_OK);
    EXPECT_EQ(runStepped(), -21);
    EXPECT_EQ(busySlot, PF_SLOT_PATCH1);
    EXPECT_EQ(lastLine(), "request=uninstall&slot=patch1&semid=9");
    pfInstallUpdate();
    EXPECT_EQ(pfInstallGetResult(), 0);
}
