// The game's client core of the medal-bank link.
#include "medalbank/Core.h"

#include "com/Debug.h"
#include "com/Endian.h"
#include "medalbank/Usr.h"
#include "shm/Client.h"
#include "shm/MedalBankShm.h"

namespace mb::com {

namespace bank = mb::shm::medalbank;

Core::Core() : m_usr(new shm::Usr) {}

Core::~Core() = default;

void Core::initialize(const uint32_t words[2])
{
    if (++m_count != 1)
        return;
    m_words[0] = words[0];
    m_words[1] = words[1];
    m_state = SettingUp;
    m_step = 0;
}

void Core::finalize()
{
    if (m_count <= 0)
        return;
    if (--m_count == 0)
        m_state = Finalized;
}

void Core::beat()
{
    uint8_t* game = m_usr->gameArea();
    storeLe32(game + bank::GameArea::Heartbeat, loadLe32(game + bank::GameArea::Heartbeat) + 1);
    m_usr->sync();
}

// One sub-step per frame. The relay clears its ready bit on CmdSys_Init and clears
// its response slot before it sets it again, so no packet goes out before step 4.
void Core::setupStep()
{
    uint8_t* game = m_usr->gameArea();
    const bool relayReady = (loadLe32(m_usr->relayArea() + bank::RelayArea::StatusFlags) & bank::ReadyBit) != 0;
    switch (m_step) {
    case 0:
        m_usr->client().postCommandRequest(bank::SystemChannel, bank::CmdSys_Init);  // CmdSystem::init
        m_step = 1;
        break;
    case 1:
        if (!relayReady)
            m_step = 2;
        break;
    case 2:
        storeLe32(game + bank::GameArea::ServerAddress, m_words[0]);
        storeLe32(game + bank::GameArea::OfflineWord, m_words[1]);
        m_step = 3;
        break;
    case 3:
        storeLe32(game + bank::GameArea::Flags, loadLe32(game + bank::GameArea::Flags) | bank::ReadyBit);
        m_step = 4;
        break;
    default:
        if (relayReady)
            m_state = Running;
        break;
    }
}

void Core::execute()
{
    switch (m_state) {
    case Idle:
        debugPrint("\nVAULTLINK::execute() has been called before VAULTLINK::initialize() was called.\n");
        beat();
        break;
    case SettingUp:
        setupStep();
        beat();
        break;
    case Running:
        beat();
        break;
    case Finalized:
        break;
    }
}

}  // namespace mb::com
