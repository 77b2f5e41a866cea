// The start-up check list shown by the start-up message: startup mode, I/O board, card reader, network and medal bank.
#pragma once

#include <cstdint>

namespace app {

class BackupUserAppli;
class CabinetPort;

// One step per frame; the step and frame counter persist between calls.
class StartupChecks {
public:
    static constexpr std::uint32_t kNetworkFrames = 60, kEndFrames = 90;
    // Line states of the message object.
    enum State : std::uint32_t { Check = 1, NotApplicable = 2, Good = 3, Bad = 4, Server = 5, Client = 6 };

    StartupChecks(BackupUserAppli& backup, CabinetPort& port) : backup_(backup), port_(port) {}

    // True when the last step has ended; false while running or without the message object.
    bool run();
    std::uint32_t step() const { return step_; }

private:
    void enter(std::uint32_t next);

    BackupUserAppli& backup_;
    CabinetPort& port_;
    std::uint32_t step_ = 0;
    std::uint32_t frames_ = 0;
    bool firstFrame_ = true;
};

} // namespace app
