// panelboard_sim: a simulated control-panel board on a pty, driven from the console.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

#include "panelboard/PanelBoardSim.h"

namespace {

const char kHelp[] =
    "commands: press B | release B (0 PAYOUT, 1-5 SELECT, 6 START, 7 door) | version TEXT EXTRA VALUE [0: no 0xFF]\n"
    "          status S [times] | report CODE R [times] | wrongcode N | checksum N [CODE] | short N\n"
    "          nosync N | silence N [CODE] (requests lost) | drop N [CODE] (replies lost) | hangup | plug\n"
    "          show | quit\n";

} // namespace

int main(int argc, char** argv)
{
    std::string link = "panelboard.tty";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--link") == 0 && i + 1 < argc) {
            link = argv[++i];
        } else {
            std::fprintf(stderr, "usage: panelboard_sim [--link PATH]\n");
            return 2;
        }
    }
    sim::PanelBoardSim board(link);
    board.keepHistory(false); // the console shows counts and state only
    std::printf("control-panel board on %s; start the game with MS_COMn=%s\n%s", link.c_str(), link.c_str(), kHelp);
    std::fflush(stdout);
    std::string text;
    while (std::getline(std::cin, text)) {
        std::istringstream in(text);
        std::string cmd, word;
        long a = 0, b = 0, c = 1;
        in >> cmd;
        if (cmd.empty())
            continue;
        if (cmd == "press" && in >> a) {
            board.press(unsigned(a), true);
        } else if (cmd == "release" && in >> a) {
            board.press(unsigned(a), false);
        } else if (cmd == "version" && in >> word >> a >> b) {
            c = 1;
            in >> c;
            board.setVersion(word, std::uint8_t(a), std::uint16_t(b), c != 0);
        } else if (cmd == "status" && in >> a) {
            in >> c;
            board.replyStatus(std::uint8_t(a), unsigned(c));
        } else if (cmd == "report" && in >> std::hex >> a >> std::dec >> b) {
            in >> c;
            board.failReport(std::uint8_t(a), std::uint8_t(b), unsigned(c));
        } else if (cmd == "wrongcode" && in >> a) {
            board.wrongCode(unsigned(a));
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
        } else if (cmd == "show") {
            sim::PanelBoardSim::Seen s = board.seen();
            std::printf("requests %u (bad %u), lamps", s.requests, s.badRequests);
            for (bool on : s.lamp)
                std::printf(" %d", on ? 1 : 0);
            std::printf(", texts");
            for (const std::string& t : s.texts)
                std::printf(" [%s]", t.c_str());
            std::printf("\n");
        } else if (cmd == "quit") {
            break;
        } else {
            std::printf("%s", kHelp);
        }
        std::fflush(stdout);
    }
    return 0;
}
