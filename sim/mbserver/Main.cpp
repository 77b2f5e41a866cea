// mbserver_sim: the simulated medal-bank server as a process of its own, with accounts, scripted from the console.
#include "mbsim/Bank.h"
#include "mbsim/MedalBankServer.h"

#include <arpa/inet.h>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

namespace {

// Runs a simulated server in one process and steers it from standard input. The bank holds the
// accounts and fault settings, and the server's own thread asks it for answers while main() reads
// commands. Both threads reach the bank through its locking methods. The bank is connected through
// the script before the server starts, and stop() ends the thread before main() returns.
constexpr const char* kHelp =
    "commands: account USR PIN TOTAL | lose N | refuse N [CODE] | paycount LEFT MOST | hold 0|1 | release | show USR | quit\n";

// Every exchange's request commands in order (the sequence request 1 and data request 2 left out).
std::string requestList(sim::medalbank::MedalBankServer& server)
{
    // Each number brings its own leading space, so the caller prints it straight after the word
    // "requests" and an empty list adds nothing.
    std::string out;
    // exchanges() returns a copy made under the server's lock, so the loop is not disturbed by a
    // connection being served meanwhile.
    for (const auto& e : server.exchanges())
        for (const auto& p : e.packets) {
            if (p.size() < 4)
                continue;
            // Low byte first: E9 03 00 00 gives 233 + 3 * 256 = 1001.
            const uint32_t cmd = uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
            if (cmd != 1 && cmd != 2)
                out += " " + std::to_string(cmd);
        }
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string address = "127.0.0.1";
    unsigned long port = 7000;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--address") == 0 && i + 1 < argc) {
            address = argv[++i];
        } else if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc) {
            // Text that is no number gives 0, which the range check below refuses.
            port = std::strtoul(argv[++i], nullptr, 10);
        } else {
            std::fprintf(stderr, "usage: mbserver_sim [--address A.B.C.D] [--port N]\n");
            return 1;
        }
    }
    in_addr a{};
    if (inet_pton(AF_INET, address.c_str(), &a) != 1 || port == 0 || port > 65535) {
        std::fprintf(stderr, "mbserver_sim: bad address or port\n");
        return 1;
    }
    // Declared before the server so that it is destroyed after it; the script carries just a
    // pointer to it.
    sim::medalbank::Bank bank;
    sim::medalbank::MedalBankServer server(ntohl(a.s_addr), static_cast<uint16_t>(port));
    sim::medalbank::Script script;
    script.bank = &bank;
    server.setScript(script);
    // The address and port are held for the whole run: a second server on them is refused here.
    if (!server.start()) {
        std::fprintf(stderr, "mbserver_sim: cannot listen on %s:%lu\n", address.c_str(), port);
        return 2;
    }
    std::printf("medal-bank server on %s:%lu\n%s", address.c_str(), port, kHelp);
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream in(line);
        std::string cmd;
        in >> cmd;
        // The variable user also takes the MOST value of paycount.
        unsigned long n = 0, user = 0;
        long long total = 0;
        std::string pin;
        // A missing or malformed argument makes the extraction fail, so "account 5 1234" without a
        // total falls through to the help text.
        if (cmd == "account" && in >> user >> pin >> total) {
            bank.setAccount(static_cast<uint32_t>(user), pin, total);
        } else if (cmd == "lose" && in >> n) {
            bank.loseTransferAnswers(static_cast<uint32_t>(n));
        } else if (cmd == "refuse" && in >> n) {
            // If the line ends after N, the extraction stops before touching code and the 2 stays.
            unsigned long code = 2;
            in >> code;  // optional: the result code of the refusal
            bank.refuseTransfers(static_cast<uint32_t>(n), static_cast<uint32_t>(code));
        } else if (cmd == "paycount" && in >> n >> user) {
            bank.setPayCounts(static_cast<uint32_t>(n), static_cast<uint32_t>(user));
        } else if (cmd == "hold" && in >> n) {
            bank.holdTransferAnswers(n != 0);
        } else if (cmd == "release") {
            bank.release();
        } else if (cmd == "show" && in >> user) {
            std::printf("total %lld transfers %u held %d requests%s\n", static_cast<long long>(bank.total(
                                                                              static_cast<uint32_t>(user))),
                        bank.transfers(), bank.isHeld() ? 1 : 0, requestList(server).c_str());
        } else if (cmd == "quit") {
            break;
        } else if (!cmd.empty()) {
            std::printf("?\n%s", kHelp);
        }
        std::fflush(stdout);
    }
    // This also ends the wait of an answer still on hold, because that wait checks the server's
    // stop flag.
    server.stop();
    return 0;
}
