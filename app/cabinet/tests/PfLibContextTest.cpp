// The platform-library context against the simulated platform services: the catcher's update check, the bounded installer wait, the log texts.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "PlatformServer.h"
#include "TestSupport.h"
#include "cabinet/PfLibContext.h"
#include "cabinet/PfLibLog.h"
#include "win32/Socket.h"

namespace {

using pfsim::Reply;
using pfsim::Service;

// Runs the library context against a platform server simulated in the test process. SetUp starts
// that server on free ports and passes its port offset through an environment variable, so both
// are in place before a test builds its context. A test scripts a service's answers or silences
// the service, then takes the context through init, frames of update where it needs them, and
// exit, which comes before TearDown stops the server. Log lines gather in one list, and the tests
// compare their texts there.
class PfLibContextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WSADATA data{};
        WSAStartup(2, &data);
        server = pfsim::PlatformServer::startOnFreePorts();
        ASSERT_NE(server, nullptr);
        setenv("MS_PCP_PORT_OFFSET", std::to_string(server->portOffset()).c_str(), 1);
        // Every line to the test's list.
        log.setRoute(0, app::PfLibLog::Route{3, 1, 8});
        log.setCallback(0, [this](const char* line) { lines.push_back(line); });
    }
    void TearDown() override
    {
        server->stop();
        unsetenv("MS_PCP_PORT_OFFSET");
        WSACleanup();
    }
    void answer(Service s, const std::string& text, unsigned times = 1)
    {
        server->addRule(s, "request", Reply::text(text), times);
    }
    bool seen(const std::string& line) const
    {
        for (const std::string& l : lines)
            if (l == line)
                return true;
        return false;
    }
    // Frames until the condition holds, within a generous deadline.
    template <class F>
    bool updateUntil(app::PfLibContext& context, F done)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < end) {
            context.update();
            // Checked after the update, so at least one frame runs even when the condition already
            // holds.
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    std::unique_ptr<pfsim::PlatformServer> server;
    app::PfLibLog log;
    std::vector<std::string> lines;
    cabinet_test::ScratchDir dir{"pflib_context"};
};

TEST_F(PfLibContextTest, TheCatcherCheckFollowsItsLastAnswer)
{
    answer(Service::Catcher, "response=startcatcher&result=success");
    answer(Service::Catcher, "response=isupdate&result=success&incompatible=0&server=10.1.2.3&originalf=needed"
                             "&originalb=available&patchf=available&patchb=available");
    // This answer differs from the one before it only in originalf, now available instead of
    // needed. That one field has to raise the flag and then drop it again.
    answer(Service::Catcher, "response=isupdate&result=success&incompatible=0&server=10.1.2.3&originalf=available"
                             "&originalb=available&patchf=available&patchb=available", 0);
    app::PfLibContextConfig config;
    config.startupMode = 0;
    app::PfLibContext context(log, config);
    ASSERT_EQ(context.init(), 0);
    EXPECT_FALSE(context.lanDeliveryRuns());
    // No frame has run yet, so the flag is still down; the first wait below therefore proves that
    // it rises.
    EXPECT_FALSE(context.isUpdateNeeded());
    EXPECT_TRUE(updateUntil(context, [&] { return context.isUpdateNeeded(); }));
    EXPECT_TRUE(updateUntil(context, [&] { return !context.isUpdateNeeded(); }));
    context.exit();
}

TEST_F(PfLibContextTest, ASilentInstallerDoesNotHoldTheStartUp)
{
    server->setSilent(Service::Installer, true);
    app::PfLibContextConfig config;
    config.startupMode = 1; // LAN delivery source
    config.installWaitSteps = 40;
    config.markerFile = (dir.path() / "vzgdeliver.log").string();
    int sleeps = 0;
    // Counts the naps without taking them: 40 installer steps of 16 ms would otherwise cost 640 ms
    // of real time.
    config.sleep = [&sleeps](std::uint32_t ms) {
        ++sleeps;
        EXPECT_EQ(ms, 16u);
    };
    app::PfLibContext context(log, config);
    ASSERT_EQ(context.init(), 0);
    EXPECT_TRUE(context.lanDeliveryRuns());
    EXPECT_TRUE(seen("Install::Init()"));
    // The start-up returned 0 although the installer sequence had not reached step 7: the wait ran
    // out and init went on.
    EXPECT_LT(context.install().step, 7);
    EXPECT_LE(sleeps, 40 + 40); // the installer wait and the catcher's stop, each bounded
    context.exit();
}

TEST_F(PfLibContextTest, LanAndBeaconRequestsLogTheirTexts)
{
    app::PfLibContextConfig config;
    config.startupMode = 1;
    // One step is enough, since this test looks only at the LAN and beacon requests that follow
    // init.
    config.installWaitSteps = 1;
    config.markerFile = (dir.path() / "vzgdeliver.log").string();
    config.sleep = [](std::uint32_t) {};
    app::PfLibContext context(log, config);
    ASSERT_EQ(context.init(), 0);
    // init writes lines of its own; without this the exact comparison below would fail.
    lines.clear();
    context.enableLan();
    context.enableLan();
    EXPECT_TRUE(context.startBeacon());
    EXPECT_FALSE(context.startBeacon());
    // The whole list is compared, so order and count matter: a repeated request adds its "already"
    // line and nothing else.
    EXPECT_EQ(lines, (std::vector<std::string>{"enabled LAN", "already enabled LAN", "next(start)->start_beacon",
                                               "already start beacon"}));
    context.exit();
}

} // namespace
