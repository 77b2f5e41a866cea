// The relay core: owns the shared memory, runs the link with the game and serves its commands.
#pragma once

#include "com/Singleton.h"
#include "com/RefBase.h"

#include <cstdint>

namespace mb::com {

namespace shm {
class Sys;
}

class Core : public SingletonOf<Core> {
public:
    static constexpr uint32_t VersionMajor = 1;
    static constexpr uint32_t VersionMinor = 3;
    static constexpr uint32_t SetupWait = 100;  // ms

    enum LinkState : uint32_t { LinkIdle = 0, LinkSetup = 1, LinkGrace = 2, LinkRunning = 3 };

    Core();
    ~Core() override;

    // Back to idle and the banner on standard output.
    void initialize();
    // One loop step.
    bool execute();

    shm::Sys& getSys();
    uint32_t getLinkState() const;

private:
    class Impl;
    shm::Sys* m_sys;
    RefPtr<Impl> m_impl;
};

}  // namespace mb::com
