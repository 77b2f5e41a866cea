// touchpanel_sim: a simulated touch controller on a pty, touched from the console.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

#include "touchpanel/TouchPanelSim.h"

int main(int argc, char** argv)
{
    std::string link = "touchpanel.tty";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--link") == 0 && i + 1 < argc) {
            link = argv[++i];
        } else {
            std::fprintf(stderr, "usage: touchpanel_sim [--link PATH]\n");
            return 2;
        }
    }
    sim::TouchPanelSim panel(link);
    std::printf("touch controller on %s; start the game with MS_COMn=%s\n"
                "commands: touch X Y | release X Y | tap X Y | mute 0|1 | nak 0|1 | show | quit\n",
                link.c_str(), link.c_str());
    std::fflush(stdout);
    std::string text;
    while (std::getline(std::cin, text)) {
        std::istringstream in(text);
        std::string cmd;
        int a = 0, b = 0;
        in >> cmd;
        if (cmd.empty())
            continue;
        if (cmd == "touch" && in >> a >> b) {
            panel.touch(a, b);
        } else if (cmd == "release" && in >> a >> b) {
            panel.release(a, b);
        } else if (cmd == "tap" && in >> a >> b) {
            panel.touch(a, b);
            panel.release(a, b);
        } else if (cmd == "mute" && in >> a) {
            panel.setMute(a != 0);
        } else if (cmd == "nak" && in >> a) {
            panel.setNak(a != 0);
        } else if (cmd == "show") {
            for (const std::string& c : panel.commands())
                std::printf("%s\n", c.c_str());
        } else if (cmd == "quit") {
            break;
        } else {
            std::printf("?\n");
        }
        std::fflush(stdout);
    }
    return 0;
}
