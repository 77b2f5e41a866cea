// The relay core: link set-up with the game, the running link and channel-0 system commands.
#include "Core.h"

#include "CmdPacket.h"
#include "Console.h"
#include "Settings.h"
#include "ShmSys.h"
#include "com/Mode.h"
#include "shm/MedalBankShm.h"
#include "shm/Server.h"

#include <cstdio>
#include <cstring>

namespace mb::com {

namespace medalbank = mb::shm::medalbank;

class Core::Impl : public RefBase {
public:
    explicit Impl(shm::Sys& sys) : sys(sys), packet(sys, makeConsolePrinter()) {}

    shm::Sys& sys;
    Mode link;
    uint32_t serverAddress = 0;
    uint32_t offlineWord = 0;
    CmdPacket packet;
};

// The shared memory must exist first, because Impl keeps a reference to it and its CmdPacket takes
// the slot addresses; m_sys is declared before m_impl for that reason.
Core::Core() : m_sys(new shm::Sys), m_impl(new Impl(*m_sys)) {}

Core::~Core()
{
    // Dropped before the shared memory goes, since the packet relay inside still points into its
    // slots.
    m_impl = nullptr;
    delete m_sys;
}

shm::Sys& Core::getSys()
{
    return *m_sys;
}

uint32_t Core::getLinkState() const
{
    return m_impl->link.getState();
}

void Core::initialize()
{
    m_impl->link.reset();
    std::printf("\n");
    std::printf("==================================================\n");
    std::printf("MEDAL BANK COMMUNICATION CONTROL(version %X.%02X)\n", VersionMajor, VersionMinor);
    std::printf("==================================================\n");
    std::printf("\n");
    const Settings& s = settings();
    if (s.log) {
        std::printf("[Create Log File]\n");
        std::printf("     File     : %svaultlink.log\n", s.folder);
        std::printf("     Max Size : %d\n", static_cast<int>(s.maxSize));
        std::printf("     Max Num  : %d\n", static_cast<int>(s.maxNum));
    }
    std::printf("\n");
    std::fflush(stdout);
}

bool Core::execute()
{
    Impl& m = *m_impl;
    Mode& link = m.link;
    shm::Sys& sys = *m_sys;
    // At most one state or substate is handled per call, so a link set-up is spread over several
    // loop steps.
    switch (link.getState()) {
    case LinkIdle:
        break;  // until the game's "CmdSys_Init"
    case LinkSetup:
        switch (link.getSubState()) {
        case 0:
            std::memset(sys.relayArea(), 0, medalbank::RelayArea::Size);
            link.nextSubState();
            break;
        case 1:
            // The ready bit stays off from here until the last set-up step turns it on again.
            sys.statusFlagsWord() &= ~medalbank::ReadyBit;
            link.setTimeout(SetupWait);
            link.nextSubState();
            break;
        case 2:
            if (link.remaining() == 0)
                link.nextSubState();
            break;
        case 3:
            // No time limit here: set-up stays at this step until the game reports ready.
            if (sys.isGameReady())
                link.nextSubState();
            break;
        case 4:
            m.serverAddress = sys.serverAddress();
            m.offlineWord = sys.offlineWord();
            link.nextSubState();
            break;
        case 5:
            // Cuts off a running exchange and makes the relay align its slots again, so a request
            // from before this set-up is not served.
            m.packet.reset();
            link.nextSubState();
            break;
        default:
            sys.statusFlagsWord() |= medalbank::ReadyBit;
            link.setState(LinkGrace);
            break;
        }
        break;
    case LinkGrace:
        link.setState(LinkRunning);
        break;
    case LinkRunning:
        // Counts only while the link runs, so it stands still during idle and set-up.
        ++sys.heartbeatWord();
        sys.statusFlagsWord() |= medalbank::ReadyBit;
        m.packet.step();
        break;
    default:
        break;
    }

    mb::shm::Server& server = *sys.getServer();
    // Looked at in every link state, after the state's own step, so a command can restart set-up
    // even in the middle of a running link. The new state is acted on at the next call.
    if (server.isCommandRequest(medalbank::ClientId, medalbank::SystemChannel)) {
        const uint32_t value = server.getCommandRequest(medalbank::ClientId, medalbank::SystemChannel);
        if (value == medalbank::CmdSys_Init) {
            Console::getInstance()->print("CmdSys_Init\n");
            link.setState(LinkSetup);
        } else if (value == medalbank::CmdSys_Reset) {
            Console::getInstance()->print("CmdSys_Reset\n");
            // Unlike CmdSys_Init, a reset also clears the link mode and prints the banner again
            // before set-up begins.
            initialize();
            link.setState(LinkSetup);
        }
        // Unknown values are answered as well; they change nothing in the link.
        server.setCommandResponse(medalbank::ClientId, medalbank::SystemChannel);
    }

    sys.sync();
    return true;
}

}  // namespace mb::com
