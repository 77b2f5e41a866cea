// A medal bank with accounts for the simulated server: answers that follow the balances.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace sim::medalbank {

class Bank {
public:
    struct Account {
        std::string pin;  // the PIN the card check returns
        int64_t total = 0;  // medals held
    };
    struct Answer {
        std::vector<uint8_t> packet;  // the whole answer: header, body and data part
        bool lost = false;  // applied, but the answer never reaches the relay
        bool held = false;  // applied; the server waits for release() before answering
    };

    Bank();
    void setAccount(uint32_t usrId, const std::string& pin, int64_t total);
    int64_t total(uint32_t usrId);
    // Transfers applied so far (deposits and pays).
    uint32_t transfers();
    // The next n transfers are applied and their answers lost.
    void loseTransferAnswers(uint32_t n);
    // The next n transfer requests are refused, with resCode 2 or the code given.
    void refuseTransfers(uint32_t n, uint32_t resCode = 2);
    // The card check's answer when the request names no account (opeUsrId 0).
    void setDefaultUser(uint32_t usrId);
    void setPinRetryCount(uint32_t n);
    // The permission answer's pays left today (day.count) and the day's most (max.count).
    void setPayCounts(uint32_t left, uint32_t most);
    // While on, each transfer is applied and its answer waits until release().
    void holdTransferAnswers(bool on);
    void release();
    bool isHeld();

    // The answer of one request packet (header and body as the relay sends them).
    Answer handle(const std::vector<uint8_t>& request);

private:
    std::mutex m_mutex;
    std::map<uint32_t, Account> m_accounts;
    uint32_t m_defaultUser = 0;
    uint32_t m_transfers = 0;
    uint32_t m_lose = 0;
    uint32_t m_refuse = 0;
    uint32_t m_refuseCode = 2;
    uint32_t m_pinRetries = 2;
    uint32_t m_payCountLeft = 1;
    uint32_t m_payCountMost = 0;
    bool m_holdTransfers = false;
    bool m_held = false;
};

}  // namespace sim::medalbank
