// The port holder, send queue and port worker over a pty: retries, routing, LED commands, full queue, shutdown.
#include "ReaderRig.h"

#include "PlumaComport.h"

namespace {

class Ports : public rig::PortRig {
protected:
    void SetUp() override
    {
        PortRig::SetUp();
        makeDriver();
    }
};

class Holder : public rig::PortRig {};

} // namespace

TEST_F(Holder, InitialiseOnceShutDownOnce)
{
    pluma::PlumaPortHolder* holder = pluma::PlumaPortHolder::getInstance();
    EXPECT_EQ(holder->shutdown(), 99);
    const int units[] = {2, 12, 22};
    ASSERT_EQ(holder->initialize(units, 3, false), 0);
    EXPECT_EQ(holder->portCount(), 1);
    EXPECT_EQ(holder->openMask(), 1u << 2);
    EXPECT_EQ(holder->initialize(units, 3, false), 4);
    EXPECT_EQ(holder->portCount(), 1);
    EXPECT_EQ(holder->shutdown(), 0);
    EXPECT_EQ(holder->shutdown(), 99);
}

TEST_F(Holder, APortThatDoesNotOpenKeepsItsBitClear)
{
    const int units[] = {2, 5};
    ASSERT_EQ(pluma::PlumaPortHolder::getInstance()->initialize(units, 2, false), 0);
    EXPECT_EQ(pluma::PlumaPortHolder::getInstance()->openMask(), 1u << 2);
    EXPECT_NE(pluma::PlumaPortHolder::getInstance()->findBuffer(5), nullptr);
}

TEST_F(Holder, ServerAddressCache)
{
    pluma::PlumaPortHolder* holder = pluma::PlumaPortHolder::getInstance();
    EXPECT_FALSE(holder->serverAddress().has_value());
    std::uint8_t address[16] = {2, 0, 0x57, 0x49, 127, 0, 0, 1};
    holder->storeServerAddress(address);
    ASSERT_TRUE(holder->serverAddress().has_value());
    EXPECT_EQ((*holder->serverAddress())[2], 0x57);
    holder->clearServerAddress();
    EXPECT_FALSE(holder->serverAddress().has_value());
}

TEST_F(Ports, ARequestNeverAnsweredIsWrittenSixTimesThenDropped)
{
    reader->silence(1000);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(driver->buildAndQueue(0x30, 0, nullptr), 0);
    ASSERT_TRUE(rig::waitFor([&] { return queue()->length() == 0; }, 15000));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(6000));
    EXPECT_EQ(reader->count(0x30), 6u);
    EXPECT_NE(log().find("!XX! Send Buffer Retry MAX Timeout Port:2 UNIT:0 COM:30 \n"), std::string::npos);
}

TEST_F(Ports, AReplyWithABadSumIsDroppedAndTheRequestRetried)
{
    reader->badSum(1);
    ASSERT_EQ(driver->buildAndQueue(0x30, 0, nullptr), 0);
    ASSERT_TRUE(rig::waitFor([&] { return !driver->unitFirmwareVersion().empty(); }));
    EXPECT_EQ(reader->count(0x30), 2u);
    EXPECT_NE(log().find("SUMCHECK ERROR"), std::string::npos);
}

TEST_F(Ports, AReplyForAnotherUnitIsNotTaken)
{
    reader->silence(1);
    ASSERT_EQ(driver->buildAndQueue(0x30, 0, nullptr), 0);
    ASSERT_TRUE(rig::waitFor([&] { return reader->count(0x30) == 1; }));
    // Unit 1 answers 0x30 with "X".
    reader->writeRaw({0xE0, 0x07, 0x01, 0x01, 0x30, 0x00, 0x01, 'X', 0x92});
    ASSERT_TRUE(rig::waitFor([&] { return log().find("!! DIFFICULT COMMAND RCV:30 SND:30 UNIT:1 0") != std::string::npos; }));
    ASSERT_TRUE(rig::waitFor([&] { return !driver->unitFirmwareVersion().empty(); }));
    EXPECT_EQ(driver->unitFirmwareVersion(), "NFC-SIM FW 1.00");
    EXPECT_EQ(reader->count(0x30), 2u);
}

TEST_F(Ports, LedCommandsWithoutReplyLeaveTheQueueAtOnce)
{
    const std::uint8_t selector = 0;
    const std::uint8_t colour[4] = {0, 255, 200, 0};
    ASSERT_EQ(driver->buildAndQueue(0x80, 1, &selector), 0);
    ASSERT_EQ(driver->buildAndQueue(0x80, 1, &selector), 0);
    ASSERT_EQ(driver->buildAndQueue(0x81, 4, colour), 0);
    ASSERT_EQ(driver->buildAndQueue(0x30, 0, nullptr), 0);
    ASSERT_TRUE(rig::waitFor([&] { return !driver->unitFirmwareVersion().empty() && queue()->length() == 0; }));
    EXPECT_EQ(reader->count(0x80), 2u);
    EXPECT_EQ(reader->count(0x81), 1u);
    EXPECT_EQ(reader->seen().ledColour, (std::array<std::uint8_t, 3>{255, 200, 0}));
    EXPECT_EQ(log().find("Send Buffer Retry"), std::string::npos);

    // Held: colours are kept back, "all off" still goes out.
    queue()->setLedHold(true);
    const std::uint8_t red[4] = {0, 255, 0, 0}, off[4] = {0, 0, 0, 0};
    ASSERT_EQ(driver->buildAndQueue(0x81, 4, red), 0);
    ASSERT_EQ(driver->buildAndQueue(0x81, 4, off), 0);
    ASSERT_EQ(driver->buildAndQueue(0x30, 0, nullptr), 0);
    ASSERT_TRUE(rig::waitFor([&] { return reader->count(0x30) == 2 && queue()->length() == 0; }));
    EXPECT_EQ(reader->count(0x81), 2u);
    EXPECT_EQ(reader->seen().ledColour, (std::array<std::uint8_t, 3>{0, 0, 0}));
}

TEST_F(Ports, AFullQueueRefusesTheRequest)
{
    reader->silence(1000);
    for (int i = 0; i < 30; ++i)
        ASSERT_EQ(driver->buildAndQueue(0x30, 0, nullptr), 0) << i;
    EXPECT_EQ(driver->buildAndQueue(0x30, 0, nullptr), -5);
    const std::uint8_t off[4] = {0, 0, 0, 0};
    EXPECT_EQ(driver->buildAndQueue(0x81, 4, off), -4);
    EXPECT_NE(log().find("SEND COMMAND FAULT!\n"), std::string::npos);
    EXPECT_NE(log().find("SEND LED COMMAND FAULT!\n"), std::string::npos);
}

TEST_F(Ports, ShutdownSendsWhatIsStillQueued)
{
    reader->hold(true);
    ASSERT_EQ(driver->buildAndQueue(0x30, 0, nullptr), 0);
    ASSERT_EQ(driver->buildAndQueue(0x32, 0, nullptr), 0);
    ASSERT_EQ(driver->buildAndQueue(0x62, 0, nullptr), 0);
    reader->hold(false);
    driver.reset();
    EXPECT_EQ(pluma::PlumaPortHolder::getInstance()->shutdown(), 0);
    ASSERT_TRUE(rig::waitFor([&] { return reader->seen().frames.size() >= 3; }, 2000));
    EXPECT_EQ(reader->count(0x30), 1u);
    EXPECT_EQ(reader->count(0x32), 1u);
    EXPECT_EQ(reader->count(0x62), 1u);
}

TEST_F(Ports, SequenceNumbersCountPerPort)
{
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(driver->buildAndQueue(0x30, 0, nullptr), 0);
    ASSERT_TRUE(rig::waitFor([&] { return reader->count(0x30) == 3; }));
    const auto frames = reader->seen().frames;
    EXPECT_EQ(frames[1][3], std::uint8_t(frames[0][3] + 1));
    EXPECT_EQ(frames[2][3], std::uint8_t(frames[0][3] + 2));
}
