// The shared block "4096": name, size and mode, the service's start state and every field at its byte offset.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "CardReaderShm.h"
#include "testing/OwnIpcScope.h"

using pluma::CardReaderShm;

namespace {

// Each test gets its own block name, as two programs of one test run would share it.
class Shm : public ::testing::Test {
protected:
    void SetUp() override
    {
        scope = ms_test::ownIpcScope("plumatest" + std::to_string(getpid()) + "_" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_");
        setenv("MB_IPC_SCOPE", scope.c_str(), 1);
        shm_unlink(CardReaderShm::name().c_str());
    }
    void TearDown() override
    {
        shm_unlink(CardReaderShm::name().c_str());
        unsetenv("MB_IPC_SCOPE");
    }
    // An independent view of the block, as the game maps it.
    unsigned char* peer()
    {
        int fd = shm_open(("/" + scope + "4096").c_str(), O_RDWR, 0);
        EXPECT_GE(fd, 0);
        void* p = mmap(nullptr, 472, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        close(fd);
        return static_cast<unsigned char*>(p);
    }
    std::string scope;
};

std::uint32_t le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }

} // namespace

TEST_F(Shm, IsCreatedForThisUserOnly)
{
    EXPECT_EQ(CardReaderShm::name(), "/" + scope + "4096");
    CardReaderShm block;
    ASSERT_TRUE(block.open());
    struct stat st{};
    int fd = shm_open(CardReaderShm::name().c_str(), O_RDONLY, 0);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(fstat(fd, &st), 0);
    close(fd);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 472);
}

TEST_F(Shm, ABlockLeftOpenToOthersIsClosedAgain)
{
    const mode_t old = umask(0);
    int fd = shm_open(CardReaderShm::name().c_str(), O_RDWR | O_CREAT, 0666);
    umask(old);
    ASSERT_GE(fd, 0);
    close(fd);
    CardReaderShm block;
    ASSERT_TRUE(block.open());
    struct stat st{};
    fd = shm_open(CardReaderShm::name().c_str(), O_RDONLY, 0);
    fstat(fd, &st);
    close(fd);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(Shm, ServiceStartClearsTheReaderBlockOnly)
{
    CardReaderShm block;
    ASSERT_TRUE(block.open());
    unsigned char* raw = peer();
    std::memset(raw, 0xAB, 472);
    block.startService();
    for (int i = 40; i < 148; ++i)
        ASSERT_EQ(raw[i], 0) << i;
    EXPECT_EQ(le32(raw + 36), 0xFFFFFFFFu);
    EXPECT_EQ(raw[39 - 4], 0xAB); // header before the check stage untouched
    EXPECT_EQ(raw[148], 0xAB);
    munmap(raw, 472);
}

TEST_F(Shm, FieldsSitAtTheirOffsets)
{
    CardReaderShm block;
    ASSERT_TRUE(block.open());
    unsigned char* raw = peer();
    std::memset(raw, 0, 472);
    struct Case {
        std::size_t field;
        std::size_t absolute;
        bool header;
    };
    const Case cases[] = {
        {CardReaderShm::StoreId, 24, true},        {CardReaderShm::CheckStage, 36, true},
        {CardReaderShm::Ready, 40, false},         {CardReaderShm::CancelRequest, 44, false},
        {CardReaderShm::Acknowledged, 52, false},  {CardReaderShm::RequestCount, 56, false},
        {CardReaderShm::FirmwareState, 68, false}, {CardReaderShm::Heartbeat, 76, false},
        {CardReaderShm::ReadState, 80, false},     {CardReaderShm::DeviceType, 84, false},
        {CardReaderShm::ErrorNumber, 88, false},   {CardReaderShm::AccountId, 92, false},
        {CardReaderShm::CardWord3, 112, false},
    };
    std::uint32_t value = 0x11223344;
    for (const Case& c : cases) {
        if (c.header)
            block.setHeader32(c.field, value);
        else
            block.setReader32(c.field, value);
        EXPECT_EQ(le32(raw + c.absolute), value) << c.absolute;
        value += 0x01010101;
    }
    block.setHeader16(CardReaderShm::ServiceStatus, 0x0102);
    EXPECT_EQ(raw[2], 0x02);
    EXPECT_EQ(raw[3], 0x01);
    raw[0] = 2;
    EXPECT_EQ(block.header16(CardReaderShm::GameState), 2);
    block.setReaderFloat(CardReaderShm::FirmwareProgress, 50.0f);
    EXPECT_EQ(le32(raw + 72), 0x42480000u); // 50.0 as IEEE single
    const std::uint8_t code[10] = {0x12, 0x34, 0x56, 0x78, 0x90, 0x12, 0x34, 0x56, 0x78, 0x90};
    block.writeBytes(CardReaderShm::kReaderBlock + CardReaderShm::AccessCode, code, 10);
    EXPECT_EQ(std::memcmp(raw + 116, code, 10), 0);
    munmap(raw, 472);
}
