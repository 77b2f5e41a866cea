// The delivery server, catcher, installer and fetcher clients against the simulated services.
#include "ServerFixture.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/PfDelivery.h"
#include "platform/PfFetcher.h"
#include "platform/PfInstall.h"
#include "win32/Time.h"

using pfsim::Reply;
using pfsim::Request;
using pfsim::Service;

namespace {

class DeliveryTest : public pftest::ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        pfGdeliverExitSelf();
        pfGcatcherExit();
        pfInstallExit();
        ASSERT_EQ(pfGdeliverInitSelf(), PF_OK);
        ASSERT_EQ(pfGcatcherInit(), PF_OK);
        ASSERT_EQ(pfInstallInit(), PF_OK);
    }
    void TearDown() override
    {
        pfGdeliverExitSelf();
        pfGcatcherExit();
        pfInstallExit();
        ServerTest::TearDown();
    }
    void answer(Service s, const std::string& text, unsigned times = 1) { server->addRule(s, "request", Reply::text(text), times); }
};

} // namespace

TEST_F(DeliveryTest, DeliveryServerRequestsAndResults)
{
    const PfGdeliverBeacon beacon = {-5, 30};
    answer(Service::Delivery, "response=startbeacon&result=busy"); // busy counts as success here
    EXPECT_EQ(pfGdeliverSelfStartBeacon(&beacon, 0), PF_OK);
    EXPECT_EQ(server->requests(Service::Delivery).back(), "request=startbeacon&period=-5&interval=30");
    const PfGdeliverCache cache = {1, 4096};
    answer(Service::Delivery, "response=setcache&result=busy");
    EXPECT_EQ(pfGdeliverSelfSetCache(&cache, 0), PF_DELIVERY_ERR_NO_DATA);
    EXPECT_EQ(server->requests(Service::Delivery).back(), "request=setcache&size=4096&auto=1");
    answer(Service::Delivery, "response=terminatebeacon&result=error&code=0x3");
    EXPECT_EQ(pfGdeliverSelfTerminateBeacon(0), -103);

    PfGdeliverProgress progress{};
    progress.clientNumber = -1;
    answer(Service::Delivery, "response=getclientprogress&result=success&clientno=3");
    ASSERT_EQ(pfGdeliverSelfGetClientProgress(&progress, 0), PF_OK);
    EXPECT_EQ(server->requests(Service::Delivery).back(), "request=getclientprogress");
    EXPECT_EQ(progress.clientNumber, 3);
    progress.clientNumber = 0;
    answer(Service::Delivery, "response=getclientprogress&result=success&serial=ABC123&ip=10.0.0.9&slot=patchf&segoffset=0x20");
    ASSERT_EQ(pfGdeliverSelfGetClientProgress(&progress, 0), PF_OK);
    EXPECT_STREQ(progress.serial, "ABC123");
    EXPECT_STREQ(progress.address, "10.0.0.9");
    EXPECT_EQ(progress.segmentOffset, 32u);
    answer(Service::Delivery, "response=getclientprogress&result=success&serial=ABC&ip=1234567890123456&slot=x&segoffset=1");
    EXPECT_EQ(pfGdeliverSelfGetClientProgress(&progress, 0), PF_DELIVERY_ERR_NO_DATA); // the address does not fit
    std::uint32_t threads = 33;
    EXPECT_EQ(pfGdeliverSelfSetThread(&threads, 0), PF_ERR_PARAM);
}

TEST_F(DeliveryTest, SetThreadBusyIsRetriedAWhileThenGivenUp)
{
    std::uint32_t threads = 4;
    answer(Service::Delivery, "response=setthread&result=busy", 2);
    answer(Service::Delivery, "response=setthread&result=success");
    ASSERT_EQ(pfGdeliverSelfSetThread(&threads, 0), PF_OK);
    EXPECT_EQ(server->requests(Service::Delivery),
              (std::vector<std::string>(3, "request=setthread&number=4")));
    EXPECT_EQ(server->connections(Service::Delivery), 3u);

    server->clearLog();
    answer(Service::Delivery, "response=setthread&result=busy", 0); // for ever
    EXPECT_EQ(pfGdeliverSelfSetThread(&threads, 0), PF_DELIVERY_ERR_EXCHANGE);
    EXPECT_EQ(server->requests(Service::Delivery).size(), PF_GDELIVER_SETTHREAD_RETRIES + 1);
}

// Stepped, a busy reply is retried while the result word keeps saying "running":
// it turns to done only when the retried request has been answered.
TEST_F(DeliveryTest, SteppedSetThreadStaysRunningThroughTheRetry)
{
    std::uint32_t threads = 4;
    answer(Service::Delivery, "response=setthread&result=busy");
    answer(Service::Delivery, "response=setthread&result=success");
    ASSERT_EQ(pfGdeliverSelfSetThread(&threads, 1), PF_OK);
    for (int i = 0; i < 5000 && pfGdeliverGetResultSelf() == PF_BUSY; ++i) {
        pfGdeliverUpdateSelf();
        Sleep(1);
    }
    EXPECT_EQ(pfGdeliverGetResultSelf(), PF_OK);
    EXPECT_EQ(server->requests(Service::Delivery), (std::vector<std::string>(2, "request=setthread&number=4")));
}

TEST_F(DeliveryTest, DeliveryServerSteppedRequest)
{
    PfGdeliverBeacon beacon = {1, 2};
    ASSERT_EQ(pfGdeliverSelfStartBeacon(&beacon, 1), PF_OK);
    EXPECT_EQ(pfGdeliverSelfStartBeacon(&beacon, 1), PF_BUSY);
    PfResult seen = PF_BUSY;
    for (int i = 0; i < 3000 && pfGdeliverGetResultSelf() == PF_BUSY; ++i) {
        pfGdeliverUpdateSelf();
        seen = pfGdeliverGetResultSelf();
        Sleep(1);
    }
    EXPECT_EQ(seen, -5); // the service knows nothing: "?" has no response keyword
    pfGdeliverUpdateSelf();
    EXPECT_EQ(pfGdeliverGetResultSelf(), 0);
}

TEST_F(DeliveryTest, CatcherRepliesAndUpdateInfo)
{
    answer(Service::Catcher, "response=startcatcher&result=success");
    EXPECT_EQ(pfGcatcherStartCatcher(0), PF_OK);
    EXPECT_EQ(pfGcatcherStartCatcher(2), PF_ERR_PARAM);
    answer(Service::Catcher, "response=stopcatcher&result=error&code=2");
    EXPECT_EQ(pfGcatcherStopCatcher(0), -101);
    answer(Service::Catcher, "response=stopcatcher&result=busy");
    EXPECT_EQ(pfGcatcherStopCatcher(0), PF_DELIVERY_ERR_NO_DATA);

    PfGcatcherUpdateInfo info = {7, 7, 7, 7, 7, 7};
    answer(Service::Catcher, "response=isupdate&result=success&incompatible=0&server=10.1.2.3&originalf=needed&originalb=available&patchf=bogus&patchb=instant");
    EXPECT_EQ(pfGcatcherIsUpdate(&info, 0), PF_DELIVERY_ERR_NO_DATA);
    EXPECT_EQ(info.originalf, 7u); // untouched
    answer(Service::Catcher, "response=isupdate&result=success&incompatible=0x10&server=10.1.2.3&originalf=needed&originalb=available&patchf=erasable&patchb=instant");
    ASSERT_EQ(pfGcatcherIsUpdate(&info, 0), PF_OK);
    EXPECT_EQ(info.incompatible, 16u); // the number's own base
    answer(Service::Catcher, "response=isupdate&result=success&incompatible=1&server=10.1.2.3&originalf=needed&originalb=available&patchf=erasable&patchb=instant");
    ASSERT_EQ(pfGcatcherIsUpdate(&info, 0), PF_OK);
    EXPECT_EQ(info.incompatible, 1u);
    EXPECT_EQ(info.server, inet_addr("10.1.2.3"));
    EXPECT_EQ(info.originalf, PF_IMAGE_NEEDED);
    EXPECT_EQ(info.patchf, PF_IMAGE_ERASABLE);
    EXPECT_EQ(pfGcatcherIsUpdateNeeded(&info), 1);
    const PfGcatcherUpdateInfo onlyB = {0, 0, 0, 3, 0, 0};
    const PfGcatcherUpdateInfo none = {0, 0, 1, 2, 1, 0};
    EXPECT_EQ(pfGcatcherIsUpdateNeeded(&onlyB), 1);
    EXPECT_EQ(pfGcatcherIsUpdateNeeded(&none), 0);
    EXPECT_EQ(pfGcatcherIsUpdateNeeded(nullptr), 0);

    // Stepped: the outcome stays readable until the update after the one that ended it.
    answer(Service::Catcher, "response=startcatcher&result=invalid_parameter");
    ASSERT_EQ(pfGcatcherStartCatcher(1), PF_OK);
    for (int i = 0; i < 3000 && pfGcatcherGetResult() == PF_BUSY; ++i) {
        pfGcatcherUpdate();
        Sleep(1);
    }
    EXPECT_EQ(pfGcatcherGetResult(), PF_CATCHER_ERR_INVALID_PARAMETER);
    pfGcatcherUpdate();
    EXPECT_EQ(pfGcatcherGetResult(), 0);
}

TEST_F(DeliveryTest, InstallerSlotStatusAndTimes)
{
    PfInstallSlotStatus s;
    answer(Service::Installer,
           "response=query_slot_status&result=success&status=complete&id=ZEN&version=0x10&time=20110518195747"
           "&orgtime=2011051819574&segcount=12a&hw=ABCD&orgversion=7");
    ASSERT_EQ(pfInstallGetSlotStatus(PF_SLOT_PATCHF, &s, 0), PF_OK);
    EXPECT_EQ(server->requests(Service::Installer).back(), "request=query_slot_status&slot=patchf");
    EXPECT_EQ(s.status, 3);
    EXPECT_STREQ(s.id, "ZEN");
    EXPECT_EQ(s.version, 16u);
    EXPECT_EQ(s.time.year, 2011);
    EXPECT_EQ(s.time.month, 5);
    EXPECT_EQ(s.time.day, 18);
    EXPECT_EQ(s.time.hour, 19);
    EXPECT_EQ(s.time.minute, 57);
    EXPECT_EQ(s.time.second, 47);
    EXPECT_EQ(s.originalTime.year, 0); // 13 digits: not a time, nothing read past its end
    EXPECT_EQ(s.segmentCount, 0u);     // "12a" is not a number
    EXPECT_EQ(s.hw[0], '\0');          // longer than its field
    EXPECT_EQ(s.originalVersion, 7u);

    answer(Service::Installer, "response=query_slot_status&result=error&code=3");
    EXPECT_EQ(pfInstallGetSlotStatus(10, &s, 0), PF_INSTALL_ERR_EXCHANGE); // judged by the word alone
    EXPECT_EQ(server->requests(Service::Installer).back(), "request=query_slot_status");
    answer(Service::Installer, "response=query_slot_status&result=error&code=22");
    EXPECT_EQ(pfInstallGetSlotStatus(0, &s, 0), -25);
    answer(Service::Installer, "response=query_slot_status&result=whatever&code=0");
    EXPECT_EQ(pfInstallGetSlotStatus(0, &s, 0), PF_OK);
    answer(Service::Installer, "response=query_other&result=success");
    EXPECT_EQ(pfInstallGetSlotStatus(0, &s, 0), PF_INSTALL_ERR_EXCHANGE); // through the result word

    std::int32_t app = 5;
    std::uint32_t busy = 9;
    answer(Service::Installer, "response=query_application_status&result=success&status=active&busyslot=0x3");
    ASSERT_EQ(pfInstallGetApplicationStatus(&app, &busy, 0), PF_OK);
    EXPECT_EQ(app, 1);
    EXPECT_EQ(busy, 3u);
    EXPECT_EQ(pfInstallGetApplicationStatus(nullptr, &busy, 0), PF_ERR_PARAM);

    // Stepped with a service failure: the code for one update, then 0.
    answer(Service::Installer, "response=query_slot_status&result=error&code=1");
    ASSERT_EQ(pfInstallGetSlotStatus(1, &s, 1), PF_OK);
    PfResult seen = PF_BUSY;
    for (int i = 0; i < 3000 && seen == PF_BUSY; ++i) {
        pfInstallUpdate();
        seen = pfInstallGetResult();
        Sleep(1);
    }
    EXPECT_EQ(seen, -8);
    pfInstallUpdate();
    EXPECT_EQ(pfInstallGetResult(), 0);
}

TEST_F(DeliveryTest, InstallerStorageAreasForTheHardwareTool)
{
    PfInstallSpd spd;
    ASSERT_EQ(pfInstallGetSpd(&spd, 0), PF_OK); // the simulated installer's own answer
    EXPECT_EQ(spd.appData, 0x20000000u);
    EXPECT_EQ(spd.order[0], 0);
    EXPECT_EQ(spd.order[2], 4);
    EXPECT_EQ(spd.order[4], 8);
    EXPECT_EQ(spd.order[5], -1);
    answer(Service::Installer, "response=query_spd&result=success&original0=1000&original1=400h&patch0=010"
                               "&patch1=-5&os=123456789012345678901&order=99403");
    ASSERT_EQ(pfInstallGetSpd(&spd, 0), PF_OK);
    EXPECT_EQ(spd.original0, 1000u);
    EXPECT_EQ(spd.original1, 0x400u);
    EXPECT_EQ(spd.patch0, 8u);
    EXPECT_EQ(spd.patch1, 0u);  // a sign rejects the value
    EXPECT_EQ(spd.os, 0u);      // more than 20 characters
    EXPECT_EQ(spd.appData, 0u); // absent
    EXPECT_EQ(spd.order[0], -1);
    EXPECT_EQ(spd.order[1], 9);
    EXPECT_EQ(spd.order[2], -1); // a lone digit is no pair
    EXPECT_EQ(pfInstallGetSpd(nullptr, 0), PF_ERR_PARAM);
    EXPECT_EQ(server->requests(Service::Installer).back(), "request=query_spd");
}

TEST(FetcherClient, NeverInitialisedInThisSystem)
{
    std::uint32_t release = 0;
    EXPECT_EQ(pfGfetcherReqResume(nullptr, 0), PF_ERR_PARAM);
    EXPECT_EQ(pfGfetcherReqIsRelease(&release, 0), PF_ERR_NOT_INIT);
    EXPECT_EQ(release, 2u);
    PfGfetcherStatus status;
    std::memset(&status, 0xAB, sizeof(status));
    EXPECT_EQ(pfGfetcherReqGetStatus(&status, 1), PF_ERR_NOT_INIT);
    EXPECT_EQ(status.status, 0);
    EXPECT_EQ(pfGfetcherReqPause(0), PF_ERR_NOT_INIT);
    EXPECT_EQ(pfGfetcherUpdate(), PF_ERR_NOT_INIT);
    EXPECT_EQ(pfGfetcherGetResult(), PF_ERR_NOT_INIT);
    EXPECT_EQ(pfInstallGetResult(), PF_ERR_NOT_INIT);
}
