// The simulated server's accounts: card check, permission, deposit and pay, lock and options.
#include "mbsim/Bank.h"

#include <cstring>

namespace sim::medalbank {

namespace {

// Turns one request packet into one answer packet and keeps the balances that the answers report.
// The setters arm faults and limits, and handle() picks the account, applies a transfer and uses
// the armed counts up. One mutex covers accounts, counters and the hold flag, since the console
// and the server thread both come here. A word read beyond the end of a request counts as 0, so
// short requests need no check of their own.
uint32_t get32(const std::vector<uint8_t>& p, size_t at)
{
    if (at + 4 > p.size())
        return 0;
    return uint32_t(p[at]) | (uint32_t(p[at + 1]) << 8) | (uint32_t(p[at + 2]) << 16) | (uint32_t(p[at + 3]) << 24);
}

// Writes the low byte first. The vector must already reach at + 4, as nothing is grown here.
void put32(std::vector<uint8_t>& p, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// The size covers the 48-byte header too and must be at least 48. The word at 44 holds what
// follows the header: 116 gives 68.
std::vector<uint8_t> answer(uint32_t cmdNo, size_t size, uint32_t resCode = 0, uint32_t ngCode = 0)
{
    std::vector<uint8_t> p(size, 0);
    put32(p, 0, cmdNo);
    // A placeholder: the server writes its script's sequence number over this word before sending.
    put32(p, 4, 4660);
    put32(p, 8, resCode);
    put32(p, 12, ngCode);
    put32(p, 44, static_cast<uint32_t>(size - 48));
    return p;
}

constexpr uint32_t kLimit = 100000;

}  // namespace

Bank::Bank() = default;

void Bank::setAccount(uint32_t usrId, const std::string& pin, int64_t total)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Setting an existing user again replaces both PIN and balance. The first user set becomes the
    // default while none is chosen.
    m_accounts[usrId] = {pin, total};
    if (m_defaultUser == 0)
        m_defaultUser = usrId;
}

int64_t Bank::total(uint32_t usrId)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_accounts.find(usrId);
    // The -1 tells an unknown user from one with an empty balance.
    return it == m_accounts.end() ? -1 : it->second.total;
}

uint32_t Bank::transfers()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_transfers;
}

// The new count replaces what is left of an earlier one; it is not added.
void Bank::loseTransferAnswers(uint32_t n)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lose = n;
}

void Bank::setPayCounts(uint32_t left, uint32_t most)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_payCountLeft = left;
    m_payCountMost = most;
}

void Bank::refuseTransfers(uint32_t n, uint32_t resCode)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_refuse = n;
    m_refuseCode = resCode;
}

void Bank::setDefaultUser(uint32_t usrId)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_defaultUser = usrId;
}

void Bank::setPinRetryCount(uint32_t n)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pinRetries = n;
}

// Switching this off does not free an answer already waiting; that takes release().
void Bank::holdTransferAnswers(bool on)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_holdTransfers = on;
}

void Bank::release()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_held = false;
}

bool Bank::isHeld()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_held;
}

// Never waits for a held answer itself. It returns with the lock freed and the server does the
// waiting, otherwise release() could not get in.
Bank::Answer Bank::handle(const std::vector<uint8_t>& request)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const uint32_t cmdNo = get32(request, 0);
    uint32_t usrId = get32(request, 52);
    // Command 400 has a second place for the user: 0 at 52 and 5 at 60 selects user 5. With both 0
    // the default user is taken.
    if (usrId == 0)
        usrId = cmdNo == 400 ? get32(request, 60) : 0;
    if (usrId == 0)
        usrId = m_defaultUser;
    auto account = m_accounts.find(usrId);
    Answer a;
    switch (cmdNo) {
    case 100:
        a.packet = answer(100, 144);
        put32(a.packet, 48, 4);  // hour
        put32(a.packet, 60, m_pinRetries);  // pinCodeRetryCount
        break;
    case 400: {
        a.packet = answer(400, 56);
        if (account == m_accounts.end()) {
            a.packet = answer(400, 56, 2, 20002);
            break;
        }
        put32(a.packet, 48, 1);
        put32(a.packet, 52, 1);
        std::vector<uint8_t> record(116, 0);
        put32(record, 0, usrId);
        // A PIN longer than 32 bytes is cut; a shorter one is followed by the zeros of the fresh
        // record.
        std::memcpy(&record[8], account->second.pin.data(), std::min<size_t>(32, account->second.pin.size()));
        put32(record, 48, 1);
        put32(record, 52, 30);  // effective for 30 days
        a.packet.insert(a.packet.end(), record.begin(), record.end());
        break;
    }
    case 1000:
        a.packet = answer(1000, 96);
        put32(a.packet, 48, kLimit);  // once.regNum
        put32(a.packet, 60, account == m_accounts.end() ? 0 : static_cast<uint32_t>(account->second.total));
        put32(a.packet, 64, kLimit);  // day.regNum
        put32(a.packet, 72, m_payCountLeft);  // day.count
        put32(a.packet, 76, 10 * kLimit);  // max.regNum
        put32(a.packet, 84, m_payCountMost);  // max.count
        break;
    case 1001: {
        const uint32_t type = get32(request, 68);
        // The amount is signed, and its sign, not the type, decides the direction: FFFFFF9C is
        // -100 and turns 500 into 400. With a balance of 50 the sum is -50 and the transfer is
        // refused.
        const int32_t realNum = static_cast<int32_t>(get32(request, 72));
        // Checked first, so an armed refusal changes no balance and uses up no lost answer.
        if (m_refuse > 0) {
            --m_refuse;
            a.packet = answer(1001, 116, m_refuseCode, 20999);
            break;
        }
        if (account == m_accounts.end() || (type != 1 && type != 2) || account->second.total + realNum < 0) {
            a.packet = answer(1001, 116, 2, 20999);
            break;
        }
        account->second.total += realNum;
        ++m_transfers;
        a.packet = answer(1001, 116);
        put32(a.packet, 48, static_cast<uint32_t>(account->second.total));
        put32(a.packet, 52, 30);
        // The balance has already changed here, so total() shows the transfer even if its answer
        // is lost. Losing goes before holding: a lost answer is not held as well.
        if (m_lose > 0) {
            --m_lose;
            a.lost = true;
        } else if (m_holdTransfers) {
            a.held = m_held = true;
        }
        break;
    }
    case 1111:
    case 1600:
    case 40010:
        a.packet = answer(cmdNo, 48);
        break;
    default:
        // Still a full 48-byte header, which the server needs when it cuts the header off the
        // answer.
        a.packet = answer(cmdNo, 48, 2, 20004);
        break;
    }
    return a;
}

}  // namespace sim::medalbank
