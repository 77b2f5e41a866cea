// The relay's side of the medal-bank block for tests: set-up handshake and scripted answers.
#pragma once

#include "com/Endian.h"
#include "shm/MedalBankShm.h"
#include "shm/Server.h"
#include "shm/Shm.h"
#include "testing/OwnIpcScope.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace mbtest {

namespace bank = mb::shm::medalbank;

// One scripted answer; hold keeps the request unanswered (the relay still busy).
struct Reply {
    std::vector<uint8_t> packet;  // header and body
    uint32_t errorFlag = 0;
    bool hold = false;
};

inline std::vector<uint8_t> replyPacket(uint32_t cmdNo, uint32_t size, uint32_t resCode = 0, uint32_t ngCode = 0)
{
    std::vector<uint8_t> p(size, 0);
    mb::storeLe32(p.data(), cmdNo);
    mb::storeLe32(p.data() + 8, resCode);
    mb::storeLe32(p.data() + 12, ngCode);
    return p;
}

class FakeRelay {
public:
    using Script = std::function<Reply(const std::vector<uint8_t>& request)>;

    FakeRelay() : m_server(bank::makeSetting()), m_area(bank::RelayArea::Size, 0), m_game(bank::GameArea::Size, 0)
    {
        flags() = bank::ReadyBit;  // still ready from an earlier link
    }

    void setScript(Script s) { m_script = std::move(s); }
    // Replaces the answer of the request in progress (releases a held one).
    void answerWith(Reply r) { m_pending = std::move(r); }

    // One relay pass: the channel-0 command, the ready bit, one request slot step, publish.
    void step()
    {
        m_server.update();
        m_server.getClientData(bank::ClientId, m_game.data());
        if (m_server.isCommandRequest(bank::ClientId, bank::SystemChannel)) {
            if (m_server.getCommandRequest(bank::ClientId, bank::SystemChannel) == bank::CmdSys_Init) {
                flags() &= ~bank::ReadyBit;
                m_settingUp = true;
                // As the relay waits before it looks at the game: the game's ready bit and address
                // are still the last link's until the game has seen the relay's ready bit clear.
                m_setupPasses = 3;
            }
            m_server.setCommandResponse(bank::ClientId, bank::SystemChannel);
        } else if (m_settingUp && m_setupPasses > 0) {
            --m_setupPasses;
        } else if (m_settingUp && (mb::loadLe32(m_game.data() + bank::GameArea::Flags) & bank::ReadyBit)) {
            const uint8_t* rq = m_game.data() + bank::GameArea::RequestSlot;
            uint8_t* rs = m_area.data() + bank::RelayArea::ResponseSlot;
            mb::storeLe32(rs + bank::Slot::Answered, mb::loadLe32(rq + bank::Slot::Sequence));
            serverAddress = mb::loadLe32(m_game.data() + bank::GameArea::ServerAddress);
            flags() |= bank::ReadyBit;
            m_settingUp = false;
        } else if (flags() & bank::ReadyBit) {
            serve();
        }
        m_server.setServerData(m_area.data());
        m_server.update();  // publishes what this pass wrote
    }

    std::vector<std::vector<uint8_t>> requests;  // every request taken, in order
    uint32_t serverAddress = 0;

private:
    uint32_t& flags() { return *reinterpret_cast<uint32_t*>(m_area.data() + bank::RelayArea::StatusFlags); }

    void serve()
    {
        const uint8_t* rq = m_game.data() + bank::GameArea::RequestSlot;
        uint8_t* rs = m_area.data() + bank::RelayArea::ResponseSlot;
        const uint32_t seq = mb::loadLe32(rq + bank::Slot::Sequence);
        if (seq == mb::loadLe32(rs + bank::Slot::Answered))
            return;
        if (seq != m_seen) {
            m_seen = seq;
            const uint32_t cmdNo = mb::loadLe32(rq + bank::Slot::Packet);
            const uint32_t size = 48 + mb::loadLe32(rq + bank::Slot::Packet + 44);
            requests.emplace_back(rq + bank::Slot::Packet, rq + bank::Slot::Packet + std::min<uint32_t>(size, 4096));
            (void)cmdNo;
            m_pending = m_script ? m_script(requests.back()) : Reply{replyPacket(cmdNo, 48)};
        }
        if (m_pending.hold)
            return;
        std::copy(m_pending.packet.begin(), m_pending.packet.end(), rs + bank::Slot::Packet);
        const uint32_t answeredCmd =
            m_pending.packet.size() >= 4 ? mb::loadLe32(m_pending.packet.data()) : mb::loadLe32(rq + bank::Slot::CmdNo);
        mb::storeLe32(rs + bank::Slot::CmdNo, answeredCmd);
        mb::storeLe32(rs + bank::Slot::Sequence, seq);
        mb::storeLe32(rs + bank::Slot::Extra, m_pending.errorFlag);
        mb::storeLe32(rs + bank::Slot::Answered, seq);
    }

    mb::shm::Server m_server;
    std::vector<uint8_t> m_area;
    std::vector<uint8_t> m_game;
    Script m_script;
    Reply m_pending;
    uint32_t m_seen = 0xFFFFFFFF;
    bool m_settingUp = false;
    int m_setupPasses = 0;  // passes left before the set-up looks at the game's area
};

// Removes the test process's block when the tests are over.
class ScopeCleanup : public ::testing::Environment {
public:
    explicit ScopeCleanup(pid_t owner) : m_owner(owner) {}
    void TearDown() override
    {
        if (getpid() == m_owner)
            mb::Shm::unlink(bank::Key);
    }

private:
    pid_t m_owner;
};

// Every test process gets its own block name before the link's singletons are built.
inline void privateScope()
{
    static const bool done = [] {
        // A test process started by another (a power cut's child) keeps the scope its parent
        // made, to meet the parent's relay; any other makes its own beneath the one it is given,
        // so that two test processes under one given scope never share a block.
        const char* made = std::getenv("MB_TEST_OWN_SCOPE");
        if (made != nullptr && ms_test::givenIpcScope() == made)
            return true;
        const std::string scope = ms_test::ownIpcScope("mbgametest" + std::to_string(getpid()) + "_");
        setenv("MB_IPC_SCOPE", scope.c_str(), 1);
        setenv("MB_TEST_OWN_SCOPE", scope.c_str(), 1);
        ::testing::AddGlobalTestEnvironment(new ScopeCleanup(getpid()));
        return true;
    }();
    (void)done;
}

}  // namespace mbtest
