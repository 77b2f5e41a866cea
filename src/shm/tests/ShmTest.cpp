// The medal-bank block's name, size, layout and access mode, and the channel protocol.
#include "com/Assert.h"
#include "com/Endian.h"
#include "shm/Client.h"
#include "shm/MedalBankShm.h"
#include "shm/Server.h"
#include "shm/Shm.h"
#include "testing/OwnIpcScope.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace bank = mb::shm::medalbank;
using mb::shm::ChannelBlock;

namespace {

// Each test names its own block.
class ShmTest : public ::testing::Test {
protected:
    ShmTest()
    {
        static int counter = 0;
        // The process id separates runs and the counter separates tests within one process. The
        // variable must be set before a block is opened, because the name is built from it then.
        scope = ms_test::ownIpcScope("shmtest" + std::to_string(getpid()) + "_" + std::to_string(++counter) + "_");
        setenv("MB_IPC_SCOPE", scope.c_str(), 1);
    }
    // The result is ignored, since the name may already have gone with its last holder.
    ~ShmTest() override { mb::Shm::unlink(bank::Key); }

    // The raw shared bytes, as another process would see them.
    uint8_t* raw(const mb::shm::ComBase& c) { return c.getSharedAddress(); }

    std::string scope;
};

// Steps both sides as the two programs would, once each.
void exchange(mb::shm::Client& client, mb::shm::Server& server)
{
    // The client goes first, so the server reads in the same round what was just posted. An answer
    // set after this round goes out in the next round's server step, and the client can read it in
    // the round after that.
    client.update();
    server.update();
}

}  // namespace

TEST_F(ShmTest, NameSizeLayoutAndOwnerOnlyAccess)
{
    EXPECT_EQ(bank::Key, 1296188208u);
    EXPECT_EQ(mb::Shm::nameOf(bank::Key), "/" + scope + "1296188208");
    const mb::shm::ComBase::Setting setting = bank::makeSetting();
    // 256 for the two channel blocks, 7220 for the relay's area and 4140 for the game's make
    // 11616.
    EXPECT_EQ(mb::shm::ComBase::blockSize(setting), 11616u);
    mb::RefPtr<mb::shm::Server> server(new mb::shm::Server(setting));
    const auto& view = server->sharedView();
    uint8_t* base = raw(*server);
    EXPECT_EQ(view.clients[0].serverBlock - base, 0);
    EXPECT_EQ(view.clients[0].clientBlock - base, 128);
    EXPECT_EQ(view.serverArea - base, 256);
    EXPECT_EQ(view.clients[0].clientArea - base, 7476);
    EXPECT_EQ(view.clients[0].clientAreaSize, 4140u);
    // Linux shows shared memory as files in this folder, under the name without its leading slash.
    struct stat st{};
    ASSERT_EQ(stat(("/dev/shm/" + scope + "1296188208").c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 11616);
}

TEST_F(ShmTest, ServerStartsFromAZeroBlockAndClientKeepsIt)
{
    {
        mb::RefPtr<mb::shm::Client> early(new mb::shm::Client(0, bank::makeSetting()));
        std::memset(raw(*early), 0x5A, 11616);
        mb::RefPtr<mb::shm::Client> second(new mb::shm::Client(0, bank::makeSetting()));
        // Byte 100 lies within the server's channel block, which takes up the first 128 bytes.
        EXPECT_EQ(raw(*second)[100], 0x5A);  // a client does not clear
    }
    mb::RefPtr<mb::shm::Server> server(new mb::shm::Server(bank::makeSetting()));
    for (int i = 0; i < 11616; ++i)
        ASSERT_EQ(raw(*server)[i], 0) << i;
}

TEST_F(ShmTest, CommandRoundTripOnOneChannel)
{
    // The server must come first, because its constructor wipes the block and whatever a client
    // had put there.
    mb::RefPtr<mb::shm::Server> server(new mb::shm::Server(bank::makeSetting()));
    mb::RefPtr<mb::shm::Client> client(new mb::shm::Client(0, bank::makeSetting()));
    client->postCommandRequest(3, 0xCAFE);
    client->postCommandRequest(3, 0xBEEF);
    client->update();  // posts the first value
    EXPECT_EQ(client->getChannelState(3), mb::shm::Client::ChannelPosted);
    // Counter and value in the client's published block, little-endian.
    const uint8_t* clientBlock = raw(*client) + 128;
    EXPECT_EQ(clientBlock[ChannelBlock::RequestCounter + 3], 1);
    // Channel 3 has its value at 48 + 4 * 3 = 60 within the block.
    EXPECT_EQ(mb::loadLe32(clientBlock + ChannelBlock::Value + 12), 0xCAFEu);
    EXPECT_EQ(mb::loadLe16(clientBlock + ChannelBlock::WriteId), 1);
    EXPECT_EQ(clientBlock[ChannelBlock::WriteBusy], 0);

    // The value is already in shared memory, but the server's image still holds zeros.
    EXPECT_FALSE(server->isCommandRequest(0, 3));  // not yet read
    server->update();
    ASSERT_TRUE(server->isCommandRequest(0, 3));
    EXPECT_EQ(server->getCommandRequest(0, 3), 0xCAFEu);
    EXPECT_FALSE(server->isCommandRequest(0, 4));
    server->setCommandResponse(0, 3);
    // The answer has changed only the server's own image, which is enough to end the request on
    // this side.
    EXPECT_FALSE(server->isCommandRequest(0, 3));
    server->update();  // publishes the answer
    client->update();  // sees it, and the queue moves on next step
    client->update();  // the answer is taken and the second value posted
    // A posted value stays in its queue until it is answered, so the one entry left is 0xBEEF,
    // already posted.
    EXPECT_EQ(client->getQueueSize(3), 1u);
    server->update();
    ASSERT_TRUE(server->isCommandRequest(0, 3));
    EXPECT_EQ(server->getCommandRequest(0, 3), 0xBEEFu);
}

TEST_F(ShmTest, CountersWrapWithoutLosingRequests)
{
    mb::RefPtr<mb::shm::Server> server(new mb::shm::Server(bank::makeSetting()));
    mb::RefPtr<mb::shm::Client> client(new mb::shm::Client(0, bank::makeSetting()));
    std::vector<uint32_t> seen;
    uint32_t next = 1;
    // 300 requests take the one-byte counter past 255 and round to 0. The step limit ends the test
    // if the exchange stalls.
    for (int step = 0; step < 3000 && seen.size() < 300; ++step) {
        // The queue stays far below its limit of 100, so no value is dropped for lack of room.
        if (next <= 300 && client->getQueueSize(0) < 10)
            client->postCommandRequest(0, next++);
        exchange(*client, *server);
        if (server->isCommandRequest(0, 0)) {
            seen.push_back(server->getCommandRequest(0, 0));
            server->setCommandResponse(0, 0);
        }
    }
    ASSERT_EQ(seen.size(), 300u);
    // The values must come back as 1 to 300 in order, so a lost or repeated request shifts the
    // list and shows up here.
    for (uint32_t v = 1; v <= 300; ++v)
        ASSERT_EQ(seen[v - 1], v);
}

TEST_F(ShmTest, QueueFullDropsTheOldestOnce)
{
    mb::RefPtr<mb::shm::Client> client(new mb::shm::Client(0, bank::makeSetting()));
    testing::internal::CaptureStdout();
    // One more than QueueMax, so just the last post meets a full queue.
    for (uint32_t v = 1; v <= 101; ++v)
        client->postCommandRequest(5, v);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "\nmbgm::shm::Client::command queue is full\n");
    EXPECT_EQ(client->getQueueSize(5), 100u);
    client->update();
    // Channel 5 has its value at 48 + 4 * 5 = 68, and the oldest value left in the queue is 2.
    EXPECT_EQ(mb::loadLe32(raw(*client) + 128 + ChannelBlock::Value + 20), 2u);  // 1 was dropped
}

TEST_F(ShmTest, WriteIdSkipsZero)
{
    mb::RefPtr<mb::shm::Server> server(new mb::shm::Server(bank::makeSetting()));
    // Written after the server's wipe and before the client exists, so that the client's
    // constructor loads 65535 into its image. The next publish then steps past 0 to 1.
    mb::storeLe16(raw(*server) + 128 + ChannelBlock::WriteId, 65535);
    mb::RefPtr<mb::shm::Client> client(new mb::shm::Client(0, bank::makeSetting()));  // takes the block as it is
    client->update();
    EXPECT_EQ(mb::loadLe16(raw(*client) + 128 + ChannelBlock::WriteId), 1);
}

TEST_F(ShmTest, ServerAdoptsAnAcknowledgedCounter)
{
    mb::RefPtr<mb::shm::Server> server(new mb::shm::Server(bank::makeSetting()));
    uint8_t* clientBlock = raw(*server) + 128;
    // Plays a client whose request 7 is already acknowledged, against a server counter that is
    // still 0.
    clientBlock[ChannelBlock::RequestCounter + 2] = 7;
    clientBlock[ChannelBlock::AcknowledgeCounter + 2] = 7;
    mb::storeLe16(clientBlock + ChannelBlock::WriteId, 9);
    server->update();
    // The call itself adopts the 7 into the server's image; the update after it brings both
    // counters into the shared block.
    EXPECT_FALSE(server->isCommandRequest(0, 2));
    server->update();
    EXPECT_EQ(raw(*server)[ChannelBlock::RequestCounter + 2], 7);
    EXPECT_EQ(raw(*server)[ChannelBlock::AcknowledgeCounter + 2], 7);
}

TEST_F(ShmTest, TornReadIsCountedAndNotHandedOut)
{
    mb::RefPtr<mb::shm::Server> server(new mb::shm::Server(bank::makeSetting()));
    mb::RefPtr<mb::shm::Client> client(new mb::shm::Client(0, bank::makeSetting()));
    std::vector<uint8_t> area(4140, 0x11);
    client->setClientData(area.data());
    client->update();
    server->update();
    std::vector<uint8_t> out(4140, 0);
    ASSERT_TRUE(server->getClientData(0, out.data()));
    EXPECT_EQ(out, area);
    // The client is caught in the middle of a publish.
    raw(*server)[128 + ChannelBlock::WriteBusy] = 1;
    // The read stops at the busy mark before copying anything, so this step counts as failed.
    server->update();
    std::vector<uint8_t> untouched(4140, 0x77);
    // The image still holds the earlier area, but valid speaks for the last read alone, so nothing
    // is handed out.
    EXPECT_FALSE(server->getClientData(0, untouched.data()));
    EXPECT_EQ(untouched, std::vector<uint8_t>(4140, 0x77));
    EXPECT_EQ(server->getFailedReadCount(0), 1u);
    EXPECT_EQ(server->getReadCount(0), 2u);
    // There is one client, so id 1 is out of range and is refused without an assertion.
    EXPECT_FALSE(server->getClientData(1, untouched.data()));
}

TEST_F(ShmTest, ReadsAcrossProcessesAreNeverTorn)
{
    // Created before the fork, so the wipe is over before the child can publish. The child
    // inherits the scope variable and so opens the same block by name.
    mb::RefPtr<mb::shm::Server> server(new mb::shm::Server(bank::makeSetting()));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The writer: a client that fills its whole area with one changing value.
        mb::shm::Client client(0, bank::makeSetting());
        std::vector<uint8_t> area(4140);
        for (uint32_t n = 1; n <= 20000; ++n) {
            // Every byte of one publish is equal and the next publish uses another value, so a
            // mixture of two neighbours shows as unequal bytes.
            std::memset(area.data(), static_cast<int>(n & 0xFF), area.size());
            client.setClientData(area.data());
            client.update();
        }
        // Leaves at once, without returning into the test framework or running the fixture's
        // destructor, which would unlink the parent's block.
        _exit(0);
    }
    std::vector<uint8_t> out(4140);
    int consistent = 0;
    for (;;) {
        server->update();
        if (server->getClientData(0, out.data())) {
            ++consistent;
            // Bytes are compared with the first one and not with an expected number, since any
            // publish may be the one read. The zeros from before the first publish pass too.
            for (uint8_t b : out)
                ASSERT_EQ(b, out[0]) << "a consistent read mixed two publishes";
        }
        int status = 0;
        // WNOHANG returns 0 while the child still runs, so the reads go on until it has ended.
        if (waitpid(child, &status, WNOHANG) == child)
            break;
    }
    EXPECT_GT(consistent, 0);
    EXPECT_GT(server->getReadCount(0), 0u);
}

TEST_F(ShmTest, RangeChecksAreAssertions)
{
    mb::RefPtr<mb::shm::Server> server(new mb::shm::Server(bank::makeSetting()));
    // EXPECT_EXIT runs the statement in a child process, so the assertion ends that child with
    // code 3 and the test goes on. With one client, id 1 is the first bad id.
    EXPECT_EXIT(server->isCommandRequest(1, 0), ::testing::ExitedWithCode(3), "");
    // Channels run from 0 to 19, so 20 is the first one out of range.
    EXPECT_EXIT(server->isCommandRequest(0, 20), ::testing::ExitedWithCode(3), "");
    mb::shm::ComBase::Setting none = bank::makeSetting();
    // An empty list means no clients, which the base constructor rejects before it opens a block.
    none.clientDataSizeList.clear();
    EXPECT_EXIT({ mb::shm::Server s(none); }, ::testing::ExitedWithCode(3), "");
    EXPECT_EXIT({ mb::shm::Client c(1, bank::makeSetting()); }, ::testing::ExitedWithCode(3), "");
}
