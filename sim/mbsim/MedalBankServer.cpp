// The simulated medal-bank server: one exchange per connection, answers by script.
#include "mbsim/MedalBankServer.h"

#include "mbsim/Bank.h"

#include <arpa/inet.h>
#include <cerrno>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace sim::medalbank {

namespace {

// Written from the protocol's tables, apart from the relay's own code.
struct Sizes {
    // Sizes in bytes with the 48-byte header counted. For command 400 the response size stops
    // before the records.
    uint32_t cmdNo, request, response;
};
constexpr Sizes kSizes[] = {
    {100, 56, 144}, {200, 56, 184}, {400, 176, 56}, {1000, 84, 96}, {1001, 108, 116},
    {1111, 1084, 48}, {1112, 1092, 48}, {1600, 68, 48}, {40010, 104, 48},
};

void put32(std::vector<uint8_t>& v, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        v[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t get32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

std::vector<uint8_t> header(uint32_t cmdNo, uint32_t seqNo, uint32_t resCode, uint32_t ngCode)
{
    std::vector<uint8_t> h(48, 0);
    put32(h, 0, cmdNo);
    put32(h, 4, seqNo);
    put32(h, 8, resCode);
    put32(h, 12, ngCode);
    return h;
}

}  // namespace

// An unlisted command gives 0, which makes serve() read nothing beyond its header.
uint32_t MedalBankServer::requestSize(uint32_t cmdNo)
{
    for (const Sizes& s : kSizes)
        if (s.cmdNo == cmdNo)
            return s.request;
    return 0;
}

uint32_t MedalBankServer::responseSize(uint32_t cmdNo)
{
    for (const Sizes& s : kSizes)
        if (s.cmdNo == cmdNo)
            return s.response;
    return 0;
}

bool MedalBankServer::hasData(uint32_t cmdNo, const std::vector<uint8_t>& request)
{
    if (cmdNo == 100 || cmdNo == 200 || cmdNo == 400 || cmdNo == 1000)
        return true;
    // The word at 68 ends at byte 72, hence the size check before it is read.
    if (cmdNo == 1001 && request.size() >= 72) {
        const uint32_t regType = get32(request.data() + 68);
        return regType == 1 || regType == 2;
    }
    return false;
}

// Depends on nothing but its arguments, so a caller can compute the expected bytes by itself.
std::vector<uint8_t> MedalBankServer::responseFor(uint32_t cmdNo, uint32_t seqNo, const Script& script,
                                                  const std::vector<uint8_t>& request)
{
    std::vector<uint8_t> r = header(cmdNo, seqNo, script.dataResCode, script.answerNgCode);
    r.resize(responseSize(cmdNo), 0);
    // Position and command both enter the pattern, so shifted or mixed-up data shows. For command
    // 1000, byte 48 is 1000 + 336 = 1336, which keeps 56 in eight bits.
    for (size_t i = 48; i < r.size(); ++i)
        r[i] = static_cast<uint8_t>(cmdNo + i * 7);
    if (cmdNo == 400) {
        // The word at 116 selects the longer record; a request too short to hold it gets the
        // 116-byte one.
        const bool vein = request.size() >= 120 && get32(request.data() + 116) != 0;
        const uint32_t recordSize = vein ? 728 : 116;
        put32(r, 48, 77);  // registNum
        // The count can be made to disagree with the data: records 2 and claimedRecords 3 announce
        // three but append two, 56 + 2 * 116 = 288 bytes in all.
        put32(r, 52, script.claimedRecords == 0xFFFFFFFF ? script.records : script.claimedRecords);
        for (uint32_t n = 0; n < script.records; ++n) {
            std::vector<uint8_t> rec(recordSize, 0);
            put32(rec, 0, 5000 + n);  // usrId
            put32(rec, 4, 3);  // groupId
            std::snprintf(reinterpret_cast<char*>(&rec[8]), 32, "PIN%04u", n);
            rec[41] = 30, rec[42] = 15, rec[43] = 9, rec[44] = 2, rec[45] = 3;  // 09:15:30 on 2 March
            rec[46] = 2011 & 0xFF, rec[47] = 2011 >> 8;
            put32(rec, 48, 1);
            put32(rec, 52, 20111231);
            // The year is stored low byte first: 2011 is 7 * 256 + 219, so 219 and then 7.
            put32(rec, 56, 0);
            std::snprintf(reinterpret_cast<char*>(&rec[60]), 32, "pw-secret-%u", n);
            r.insert(r.end(), rec.begin(), rec.end());
        }
    }
    return r;
}

// Opens no socket yet, so a script can be set before the first connection is possible.
MedalBankServer::MedalBankServer(uint32_t address, uint16_t port) : m_address(address), m_port(port) {}

MedalBankServer::~MedalBankServer()
{
    stop();
}

// On failure an opened socket stays in m_listener, and stop() closes it. The thread exists only in
// the mode that both listens and accepts.
bool MedalBankServer::start(bool listening, bool accepting)
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listener < 0)
        return false;
    const int on = 1;
    // Lets the address be bound again while closed connections of an earlier run still linger in
    // the system.
    setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(m_address);
    at.sin_port = htons(m_port);
    if (::bind(m_listener, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0)
        return false;
    // The bound socket is kept open, so the port stays taken while connects to it are turned away.
    if (!listening)
        return true;
    // The zero backlog keeps the accept queue short enough for the few connects below to fill it.
    if (::listen(m_listener, accepting ? 8 : 0) != 0)
        return false;
    if (!accepting) {
        // Fill the accept queue so that further connects hang unanswered.
        for (int i = 0; i < 8; ++i) {
            // Non-blocking, since a connect that finds the queue full would otherwise hang this
            // thread. The sockets stay open until stop(), as they are what occupies the queue.
            const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            ::connect(s, reinterpret_cast<sockaddr*>(&at), sizeof at);
            m_fillers.push_back(s);
        }
        return true;
    }
    m_thread = std::thread([this] { run(); });
    return true;
}

// The flag is set and the thread joined before the listener is closed, because the thread still
// polls that socket. A second call, as from the destructor after an explicit stop, finds nothing
// left to do. The flag stays set, so an object serves for one start only.
void MedalBankServer::stop()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    for (int s : m_fillers)
        ::close(s);
    m_fillers.clear();
    if (m_listener >= 0)
        ::close(m_listener);
    m_listener = -1;
}

// A connection already being served keeps the copy it took at its beginning; the new script counts
// from the next one.
void MedalBankServer::setScript(const Script& script)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_script = script;
}

// The last entry may belong to a connection still in progress and can grow after this copy.
std::vector<Exchange> MedalBankServer::exchanges()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_exchanges;
}

size_t MedalBankServer::exchangeCount()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_exchanges.size();
}

// Serves one connection at a time; others wait in the accept queue until serve() returns. The 20
// ms poll limit is what lets the thread notice m_stop while nobody connects.
void MedalBankServer::run()
{
    while (!m_stop) {
        pollfd p{m_listener, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0)
            continue;
        const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        serve(connection);
        ::close(connection);
    }
}

// TCP may deliver a packet in parts, so it collects until size bytes are there. It gives false
// when the peer closes, on an error or on a stop; a silent peer is otherwise waited for without
// limit.
bool MedalBankServer::readExact(int connection, uint8_t* buffer, size_t size)
{
    size_t done = 0;
    while (done < size) {
        if (m_stop)
            return false;
        // Polling first keeps recv() from blocking past a stop request.
        pollfd p{connection, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0)
            continue;
        const ssize_t n = ::recv(connection, buffer + done, size - done, 0);
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool MedalBankServer::sendAll(int connection, const std::vector<uint8_t>& data, uint32_t chunk)
{
    size_t done = 0;
    while (done < data.size()) {
        // With chunk 100 a 144-byte packet goes out as 100 and 44 bytes. The pause after each
        // piece makes it likely that the reader meets a partial packet.
        const size_t piece = chunk ? std::min<size_t>(chunk, data.size() - done) : data.size() - done;
        // With MSG_NOSIGNAL a closed peer shows as an error here instead of a SIGPIPE that would
        // end the process.
        const ssize_t n = ::send(connection, data.data() + done, piece, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
        if (chunk)
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    return true;
}

// Answers one connection until the peer closes, a send fails or the server stops. The usual path
// is command 1 for a sequence number, then the real request, which gets a bare header, then
// command 2, which fetches the full response. The request is remembered in between, because
// command 2 does not say what it asks for.
void MedalBankServer::serve(int connection)
{
    Script script;
    size_t index;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        script = m_script;
        m_exchanges.emplace_back();
        // An index stays valid when the vector grows, where a reference would not.
        index = m_exchanges.size() - 1;
    }
    auto record = [&](bool received, const std::vector<uint8_t>& packet) {
        std::lock_guard<std::mutex> lock(m_mutex);
        (received ? m_exchanges[index].packets : m_exchanges[index].sent).push_back(packet);
    };
    auto answer = [&](const std::vector<uint8_t>& packet) {
        // Recorded before sending, so a client that has its answer can rely on finding it in the
        // record. An answer whose sending fails is listed too.
        record(false, packet);
        return sendAll(connection, packet, script.chunk);
    };

    // Copies for this connection, so the busy counts start afresh with the next one. The bank's
    // own counters, in contrast, run on across connections.
    uint32_t zeroLeft = script.seqZeroReplies, seqBusyLeft = script.seqBusy;
    uint32_t answerBusyLeft = script.answerBusy, dataBusyLeft = script.dataBusy;
    std::vector<uint8_t> request;
    std::vector<uint8_t> bankAnswer;
    for (;;) {
        std::vector<uint8_t> packet(48);
        if (!readExact(connection, packet.data(), 48))
            return;
        const uint32_t cmdNo = get32(packet.data());
        // Commands 1 and 2 consist of the header alone and must not replace the remembered
        // request.
        if (cmdNo != 1 && cmdNo != 2) {
            const uint32_t size = requestSize(cmdNo);
            if (size > 48) {
                packet.resize(size);
                if (!readExact(connection, packet.data() + 48, size - 48))
                    return;
            }
            request = packet;
        }
        record(true, packet);
        // The packet is recorded and reading goes on, so the client sees an open connection
        // without answers.
        if (script.silent)
            continue;
        if (cmdNo == 1) {
            // Zero replies come before busy ones. With one of each, the first reply has number 0
            // and code 0, the second number 0 and code 1, and the third the script's number and
            // seqResCode.
            if (zeroLeft > 0) {
                --zeroLeft;
                if (!answer(header(1, 0, 0, 0)))
                    return;
            } else if (seqBusyLeft > 0) {
                --seqBusyLeft;
                if (!answer(header(1, 0, 1, 0)))
                    return;
            } else if (!answer(header(1, script.seqNo, script.seqResCode, 0))) {
                return;
            }
        } else if (script.bank && cmdNo == 2) {
            // Sends the stored answer again from a copy, so repeating command 2 does not apply a
            // transfer twice.
            std::vector<uint8_t> response = bankAnswer;
            put32(response, 4, script.seqNo);
            if (!answer(response))
                return;
        } else if (script.bank) {
            // A transfer takes effect here, when the request arrives, and not when its data is
            // fetched.
            const Bank::Answer a = script.bank->handle(request);
            if (a.lost)
                return;  // applied, then the connection drops before the answer
            // Waits with no lock held, so the console can call release() meanwhile. Checking
            // m_stop keeps stop() from hanging on the join.
            while (a.held && script.bank->isHeld() && !m_stop)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            bankAnswer = a.packet;
            // The header goes out alone now; the whole packet, header included, follows on command
            // 2.
            std::vector<uint8_t> head(a.packet.begin(), a.packet.begin() + 48);
            put32(head, 4, script.seqNo);
            if (!answer(head))
                return;
        } else if (cmdNo == 2) {
            const uint32_t original = request.empty() ? 0 : get32(request.data());
            std::vector<uint8_t> response;
            if (dataBusyLeft > 0) {
                --dataBusyLeft;
                response = header(original, script.seqNo, 1, 0);
                response.resize(responseSize(original), 0);  // num 0: no records behind a busy answer
            } else {
                response = responseFor(original, script.seqNo, script, request);
            }
            if (!answer(response))
                return;
        } else {
            // With answerBusy 2 the request is answered with code 1 twice, and a third try on the
            // same connection gets the script's own code.
            uint32_t resCode = script.answerResCode;
            if (answerBusyLeft > 0) {
                --answerBusyLeft;
                resCode = 1;
            }
            if (!answer(header(cmdNo, script.seqNo, resCode, script.answerNgCode)))
                return;
        }
    }
}

}  // namespace sim::medalbank
