// The DIP-switch module over the simulated expander: switch bits, the two-frame push-switch read, the mutex.
#include "SimFixture.h"

#include <thread>

#include "win32/Handle.h"
#include "win32/Mutex.h"
#include "win32/Sync.h"
#include "win32/Time.h"

using pftest::SimTest;

TEST_F(SimTest, DipswInitClearsPolarityAndOutputsAndExitRestoresThem)
{
    sim->smbus.setExpanderRegister(4, 0x0F);
    sim->smbus.setExpanderRegister(5, 0x03);
    sim->smbus.setExpanderRegister(3, 0xFF);
    ASSERT_EQ(pfDipswInit(), PF_OK);
    EXPECT_EQ(pfDipswInit(), PF_ERR_ALREADY_INIT);
    EXPECT_EQ(sim->smbus.expanderRegister(4), 0);
    EXPECT_EQ(sim->smbus.expanderRegister(5), 0);
    EXPECT_EQ(sim->smbus.expanderRegister(3), 0xCC);
    ASSERT_EQ(pfDipswExit(), PF_OK);
    EXPECT_EQ(sim->smbus.expanderRegister(4), 0x0F);
    EXPECT_EQ(sim->smbus.expanderRegister(5), 0x03);
    EXPECT_EQ(pfDipswExit(), PF_ERR_NOT_INIT);
}

TEST_F(SimTest, DipswReadsSwitchesClosedAsOne)
{
    ASSERT_EQ(pfDipswInit(), PF_OK);
    struct Case {
        std::uint8_t port0, port1, dip, push;
    };
    for (const Case c : {Case{0x00, 0xFF, 0xFF, 0}, Case{0xFE, 0xF3, 0x01, 3}, Case{0xFF, 0xFB, 0x00, 1},
                         Case{0x5A, 0xF7, 0xA5, 2}}) {
        sim->smbus.setPins(c.port0, c.port1);
        std::uint8_t dip = 0xEE;
        std::uint8_t push = 0xEE;
        ASSERT_EQ(pfDipswGetDipsw(&dip), PF_OK);
        ASSERT_EQ(pfDipswGetPushsw(&push), PF_OK);
        EXPECT_EQ(dip, c.dip);
        EXPECT_EQ(push, c.push);
    }
    EXPECT_EQ(pfDipswGetDipsw(nullptr), PF_ERR_PARAM);
}

TEST_F(SimTest, DipswPushSwitchRequestSpansFrames)
{
    ASSERT_EQ(pfDipswInit(), PF_OK);
    std::uint8_t push = 0;
    EXPECT_EQ(pfDipswResponseGetPushsw(&push, 0), PF_DIPSW_ERR_NO_REQUEST);

    sim->smbus.setPins(0xFF, 0xF3);
    sim->smbus.setDeferOverlapped(true);
    ASSERT_EQ(pfDipswRequestGetPushsw(), PF_OK);
    EXPECT_EQ(pfDipswRequestGetPushsw(), PF_DIPSW_ERR_OUTSTANDING);
    std::uint8_t dip;
    EXPECT_EQ(pfDipswGetDipsw(&dip), PF_DIPSW_ERR_OUTSTANDING);
    EXPECT_EQ(pfDipswResponseGetPushsw(&push, 0), PF_BUSY); // the driver has not answered yet
    EXPECT_EQ(sim->smbus.completeQueued(), 1u);
    ASSERT_EQ(pfDipswResponseGetPushsw(&push, 0), PF_OK);
    EXPECT_EQ(push, 3);

    // Completed at once by the driver: collected at the next frame's start.
    sim->smbus.setDeferOverlapped(false);
    sim->smbus.setPins(0xFF, 0xFF);
    ASSERT_EQ(pfDipswRequestGetPushsw(), PF_OK);
    ASSERT_EQ(pfDipswResponseGetPushsw(&push, 0), PF_OK);
    EXPECT_EQ(push, 0);

}

TEST_F(SimTest, DipswNeverWaitsForAnotherProcess)
{
    ASSERT_EQ(pfDipswInit(), PF_OK);
    std::atomic<bool> held{false};
    std::atomic<bool> stop{false};
    std::thread other([&] {
        HANDLE m = CreateMutexA(nullptr, FALSE, "Global\\PF_PCA9535_MUTEX");
        WaitForSingleObject(m, INFINITE);
        held = true;
        while (!stop)
            Sleep(1);
        ReleaseMutex(m);
        CloseHandle(m);
    });
    while (!held)
        Sleep(1);
    EXPECT_EQ(pfDipswRequestGetPushsw(), PF_DIPSW_ERR_LOCKED);
    std::uint8_t v;
    EXPECT_EQ(pfDipswGetDipsw(&v), PF_DIPSW_ERR_LOCKED);
    stop = true;
    other.join();
    EXPECT_EQ(pfDipswRequestGetPushsw(), PF_OK);
    // Exit with the request outstanding gives the mutex back.
    EXPECT_EQ(pfDipswExit(), PF_OK);
}

TEST_F(SimTest, DipswStatusErrorsFailTheRead)
{
    ASSERT_EQ(pfDipswInit(), PF_OK);
    sim->smbus.setDeferOverlapped(true);
    ASSERT_EQ(pfDipswRequestGetPushsw(), PF_OK);
    sim->smbus.eepromFaults().losePower(); // the bus answers every request with an error status
    sim->smbus.completeQueued();
    std::uint8_t push = 0x55;
    EXPECT_EQ(pfDipswResponseGetPushsw(&push, 0), PF_DIPSW_ERR_DEVICE);
    EXPECT_EQ(push, 0x55);
    sim->smbus.eepromFaults().restorePower();
    sim->smbus.setDeferOverlapped(false);
    EXPECT_EQ(pfDipswRequestGetPushsw(), PF_OK); // the module is ready for the next frame
    EXPECT_EQ(pfDipswResponseGetPushsw(&push, 0), PF_OK);
}
