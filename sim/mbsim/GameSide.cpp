// The test game side of the medal-bank link, and the relay run as a child process.
#include "mbsim/GameSide.h"

#include "com/Endian.h"
#include "shm/Client.h"
#include "shm/MedalBankShm.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Plays the game's half of a shared memory link and runs the relay program as a child process.
// GameSide works on two local buffers: step() publishes the game's buffer and then refreshes the
// copy of the relay's. post() and poll() touch just these buffers, so a request leaves with the
// next step() and an answer is found after a later one. The caller therefore keeps calling step()
// between post() and poll(). RelayProcess owns at most one child id and gives it up once the child
// has been reaped.
extern char** environ;

namespace sim::medalbank {

namespace bank = mb::shm::medalbank;
using mb::loadLe32;
using mb::storeLe32;

// Both buffers start zeroed, so the sequence words agree and a first request can be posted.
GameSide::GameSide()
    : m_client(new mb::shm::Client(bank::ClientId, bank::makeSetting())),
      m_relay(bank::RelayArea::Size, 0),
      m_game(bank::GameArea::Size, 0)
{
}

// Defined here because the header just forward-declares Client, and unique_ptr needs the full type
// to delete it.
GameSide::~GameSide() = default;

// Only arms the set-up; step() carries it out. The buffers keep their contents, sequence words
// included.
void GameSide::initialize(uint32_t serverAddress)
{
    m_address = serverAddress;
    m_setup = 0;
}

void GameSide::postSystem(uint32_t value)
{
    m_client->postCommandRequest(bank::SystemChannel, value);
}

// Makes at most one set-up move per call, so reaching the running state takes five calls or more.
// Each move is published before the next one is made.
void GameSide::step()
{
    // These flags come from the previous step's read.
    const uint32_t relayFlags = loadLe32(m_relay.data() + bank::RelayArea::StatusFlags);
    switch (m_setup) {
    case 0:
        postSystem(bank::CmdSys_Init);
        m_setup = 1;
        break;
    case 1:
        // Waits for the relay's ready bit to go away after the init command, so that a bit left
        // from before is not taken for the new link in state 4.
        if ((relayFlags & bank::ReadyBit) == 0)
            m_setup = 2;
        break;
    case 2:
        // The address goes out one step ahead of the game's ready bit, so it is in place when the
        // relay sees that bit.
        storeLe32(m_game.data() + bank::GameArea::ServerAddress, m_address);
        storeLe32(m_game.data() + bank::GameArea::OfflineWord, 0);
        m_setup = 3;
        break;
    case 3:
        storeLe32(m_game.data() + bank::GameArea::Flags,
                  loadLe32(m_game.data() + bank::GameArea::Flags) | bank::ReadyBit);
        m_setup = 4;
        break;
    case 4:
        if (relayFlags & bank::ReadyBit)
            m_setup = 5;
        break;
    default:
        break;
    }
    storeLe32(m_game.data() + bank::GameArea::Heartbeat, loadLe32(m_game.data() + bank::GameArea::Heartbeat) + 1);
    // Publishing comes before reading, so after step() the queries see the relay copy fetched in
    // this call.
    m_client->setClientData(m_game.data());
    m_client->update();
    m_client->getServerData(m_relay.data());
}

// The packet must hold at least its four-byte command word and fit the slot. With both sequence
// words at 7 the request becomes number 8, and further posts return false until the relay's
// answered word reads 8.
bool GameSide::post(const std::vector<uint8_t>& packet)
{
    uint8_t* rq = m_game.data() + bank::GameArea::RequestSlot;
    const uint8_t* rs = m_relay.data() + bank::RelayArea::ResponseSlot;
    if (loadLe32(rq + bank::Slot::Sequence) != loadLe32(rs + bank::Slot::Answered))
        return false;
    storeLe32(rq + bank::Slot::CmdNo, loadLe32(packet.data()));
    std::copy(packet.begin(), packet.end(), rq + bank::Slot::Packet);
    storeLe32(rq + bank::Slot::Sequence, loadLe32(rq + bank::Slot::Sequence) + 1);
    return true;
}

// Pending also covers the case that nothing is open. After post() the request is 8 and the taken
// word 7; once the relay shows 8 the answer is copied and the taken word becomes 8, so the next
// poll is Pending again.
GameSide::Poll GameSide::poll(uint32_t cmdNo, uint32_t answerSize, std::vector<uint8_t>& answer)
{
    uint8_t* rq = m_game.data() + bank::GameArea::RequestSlot;
    const uint8_t* rs = m_relay.data() + bank::RelayArea::ResponseSlot;
    const uint32_t sequence = loadLe32(rq + bank::Slot::Sequence);
    if (sequence == loadLe32(rq + bank::Slot::Answered) || sequence != loadLe32(rs + bank::Slot::Answered))
        return Pending;
    // Returns before the answer is marked as taken, so polling again gives Failed again. The Extra
    // failure further down comes after the marking and is reported once.
    if (loadLe32(rs + bank::Slot::CmdNo) != cmdNo)
        return Failed;
    answer.assign(rs + bank::Slot::Packet, rs + bank::Slot::Packet + answerSize);
    storeLe32(rq + bank::Slot::Answered, loadLe32(rs + bank::Slot::Answered));
    if (loadLe32(rs + bank::Slot::Extra) != 0)
        return Failed;
    // Reads the word at 8, so answerSize must be at least 12. Result codes other than 2 count as
    // Done.
    return loadLe32(answer.data() + 8) == 2 ? DoneResCode2 : Done;
}

uint32_t GameSide::relayHeartbeat() const
{
    return loadLe32(m_relay.data() + bank::RelayArea::Heartbeat);
}

bool GameSide::relayReady() const
{
    return (loadLe32(m_relay.data() + bank::RelayArea::StatusFlags) & bank::ReadyBit) != 0;
}

std::string GameSide::consoleText() const
{
    std::string text;
    for (uint32_t row = 0; row < bank::RelayArea::ConsoleRows; ++row) {
        const char* p =
            reinterpret_cast<const char*>(m_relay.data() + bank::RelayArea::ConsoleScreen + row * bank::RelayArea::ConsoleColumns);
        size_t n = 0;
        // A row filled to its last column has no terminating zero, hence the column limit.
        while (n < bank::RelayArea::ConsoleColumns && p[n])
            ++n;
        text.append(p, n);
        text += '\n';
    }
    return text;
}

// Sets up the state poll() and post() compare: 9 and 8 look like request 9 still open, and equal
// values like nothing to take.
void GameSide::setSequences(uint32_t requestSeq, uint32_t takenSeq)
{
    uint8_t* rq = m_game.data() + bank::GameArea::RequestSlot;
    storeLe32(rq + bank::Slot::Sequence, requestSeq);
    storeLe32(rq + bank::Slot::Answered, takenSeq);
}

// --- RelayProcess ------------------------------------------------------------

RelayProcess::~RelayProcess()
{
    kill();
}

std::string RelayProcess::binary()
{
#ifdef MS_BINARY_DIR
    return std::string(MS_BINARY_DIR) + "/vaultlink/vaultlink";
#else
    // posix_spawn does not search PATH, so this bare name is looked up in the current directory.
    return "vaultlink";
#endif
}

bool RelayProcess::start(const std::vector<std::string>& args, const std::string& outputPath)
{
    const std::string program = binary();
    // The pointers lead into program and args, which outlive the spawn call. The list must end
    // with a null pointer.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The order matters: standard output is opened on the file first, then standard error is made
    // a copy of it, so both write to one file at a shared position.
    posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return false;
    // Replaces the stored id, so an earlier child must have been reaped by wait() or kill()
    // before.
    m_pid = pid;
    return true;
}

// A child ended by a signal gives the negative signal number, such as -15 for SIGTERM. Without a
// child the result is -1000 too.
int RelayProcess::wait(int ms)
{
    if (m_pid < 0)
        return -1000;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        int status = 0;
        const pid_t r = ::waitpid(m_pid, &status, WNOHANG);
        if (r == m_pid) {
            // Forgotten once reaped, because the system may give the number to another process
            // that kill() would then hit.
            m_pid = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
        }
        if (std::chrono::steady_clock::now() >= end)
            return -1000;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Asks the child to end and then blocks until it has, so no zombie remains. Without a child it
// does nothing.
void RelayProcess::kill()
{
    if (m_pid < 0)
        return;
    ::kill(m_pid, SIGTERM);
    int status = 0;
    ::waitpid(m_pid, &status, 0);
    m_pid = -1;
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace sim::medalbank
