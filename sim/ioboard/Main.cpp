// ioboard_sim: a simulated I/O board on a pty, fed medals and faults from the console.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

#include "ioboard/IOBoardSim.h"

namespace {

const char kHelp[] =
    "commands: medal N | coin N (refused while the game inhibits the selector) | input K 0|1\n"
    "          pay N (medals per poll) | stock N (-1 endless)\n"
    "          jam N (after N medals, -1 off) | clear | bits B (0x20 over-paid, 0x40 runaway)\n"
    "          status S [times] | report CODE R [times] | checksum N [CODE] | short N | nosync N\n"
    "          silence N [CODE] (requests lost) | drop N [CODE] (replies lost) | hangup | plug | power\n"
    "          show | quit\n";

} // namespace

int main(int argc, char** argv)
{
    std::string link = "ioboard.tty";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--link") == 0 && i + 1 < argc) {
            link = argv[++i];
        } else {
            std::fprintf(stderr, "usage: ioboard_sim [--link PATH]\n");
            return 2;
        }
    }
    sim::IOBoardSim board(link);
    board.keepHistory(false); // the console shows counts and state only
    std::printf("I/O board on %s; start the game with MS_COMn=%s\n%s", link.c_str(), link.c_str(), kHelp);
    std::fflush(stdout);
    std::string text;
    while (std::getline(std::cin, text)) {
        std::istringstream in(text);
        std::string cmd;
        long a = 0, b = 0, c = 1;
        in >> cmd;
        if (cmd.empty())
            continue;
        if ((cmd == "medal" || cmd == "coin") && in >> a) {
            using Insert = sim::IOBoardSim::Insert;
            const Insert r = cmd == "medal" ? board.insertMedals(a) : board.insertCoins(a);
            if (r == Insert::Inhibited)
                std::printf("%s refused: the %s selector is inhibited\n", cmd.c_str(), cmd.c_str());
            else if (r == Insert::OutOfRange)
                std::printf("%s refused: %ld does not fit the selector's 15-bit counter\n", cmd.c_str(), a);
            else
                std::printf("%s %ld in\n", cmd.c_str(), a);
        } else if (cmd == "input" && in >> a >> b) {
            board.setInput(unsigned(a), b != 0);
        } else if (cmd == "pay" && in >> a) {
            board.setPayPerPoll(unsigned(a));
        } else if (cmd == "stock" && in >> a) {
            board.setHopperStock(a);
        } else if (cmd == "jam" && in >> a) {
            board.jamAfter(a);
        } else if (cmd == "clear") {
            board.clearHopperFault();
        } else if (cmd == "bits" && in >> std::hex >> a) {
            board.setExtraStatusBits(std::uint8_t(a));
        } else if (cmd == "status" && in >> a) {
            in >> c;
            board.replyStatus(std::uint8_t(a), unsigned(c));
        } else if (cmd == "report" && in >> std::hex >> a >> std::dec >> b) {
            in >> c;
            board.failReport(std::uint8_t(a), std::uint8_t(b), unsigned(c));
        } else if (cmd == "checksum" && in >> a) {
            c = 0;
            in >> std::hex >> c;
            board.badChecksum(unsigned(a), std::uint8_t(c));
        } else if (cmd == "short" && in >> a) {
            board.shortReply(unsigned(a));
        } else if (cmd == "nosync" && in >> a) {
            board.noSync(unsigned(a));
        } else if (cmd == "silence" && in >> a) {
            c = 0;
            in >> std::hex >> c;
            board.silence(unsigned(a), std::uint8_t(c));
        } else if (cmd == "drop" && in >> a) {
            c = 0;
            in >> std::hex >> c;
            board.dropReply(unsigned(a), std::uint8_t(c));
        } else if (cmd == "hangup") {
            board.hangUp();
        } else if (cmd == "plug") {
            board.plugIn();
        } else if (cmd == "power") {
            board.powerCycle();
        } else if (cmd == "show") {
            sim::IOBoardSim::Seen s = board.seen();
            std::printf("requests %u (bad %u), enabled %d, outputs %02x %02x %02x, paid %u, remaining %u%s, "
                        "medal selector %s, coin selector %s\n",
                        s.requests, s.badRequests, s.enabled ? 1 : 0, s.outputs[0], s.outputs[1], s.outputs[2],
                        s.medalsPaid, unsigned(board.remaining()), board.hopperRunning() ? " (running)" : "",
                        board.medalSelectorInhibited() ? "inhibited" : "open",
                        board.coinSelectorInhibited() ? "inhibited" : "open");
        } else if (cmd == "quit") {
            break;
        } else {
            std::printf("%s", kHelp);
        }
        std::fflush(stdout);
    }
    return 0;
}
