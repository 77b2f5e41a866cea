// cardreader_sim: a simulated card reader/writer with LED board on a pty, cards and faults from the console.
#include <cstdio>
#include <array>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

#include "cardreader/CardReaderSim.h"

namespace {

const char kHelp[] =
    "commands: card none | card unknown | card mobile | card keyb KEYB(12 hex) [ACCESS(20 digits)]\n"
    "          led 0|1 [version] | firmware TEXT | silence N | badsum N\n"
    "          refuse CMD STATUS [times] | show | quit\n"
    "(cards with access data need the card system's keys: the driver tests make them)\n";

// The version the card-reader service expects of its unit: the game then shows no firmware
// warning. "firmware TEXT" (or --firmware) makes the unit another one, to try the update.
const char kExpectedFirmware[] = "QX47LRWN082D F/W Ver1.2";
const char kHardware[] = "NFC-SIM HW A";

} // namespace

int main(int argc, char** argv)
{
    std::string link = "cardreader.tty";
    std::string firmware = kExpectedFirmware;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--link") == 0 && i + 1 < argc) {
            link = argv[++i];
        } else if (std::strcmp(argv[i], "--firmware") == 0 && i + 1 < argc) {
            firmware = argv[++i];
        } else {
            std::fprintf(stderr, "usage: cardreader_sim [--link PATH] [--firmware TEXT]\n");
            return 2;
        }
    }
    sim::CardReaderSim reader(link);
    reader.setVersions(firmware, kHardware);
    std::printf("card reader on %s; map it as COM2 with MS_COM2=%s\n%s", link.c_str(), link.c_str(), kHelp);
    std::fflush(stdout);
    std::string text;
    while (std::getline(std::cin, text)) {
        std::istringstream in(text);
        std::string cmd, arg;
        long a = 0, b = 0, c = 1;
        in >> cmd;
        if (cmd.empty())
            continue;
        if (cmd == "card" && in >> arg) {
            if (arg == "none")
                reader.setCards({});
            else if (arg == "unknown")
                reader.setCards({sim::CardReaderSim::unknownCard({1, 2, 3, 4})});
            else if (arg == "mobile")
                reader.setCards({sim::CardReaderSim::feliCaMobile({1, 2, 3, 4, 5, 6, 7, 8})});
            else if (arg == "keyb" && in >> text && text.size() == 12) {
                std::array<std::uint8_t, 6> key{};
                for (int i = 0; i < 6; ++i)
                    key[std::size_t(i)] = std::uint8_t(std::stoul(text.substr(std::size_t(2 * i), 2), nullptr, 16));
                std::string digits = "01234567890123456789";
                in >> digits;
                std::array<std::uint8_t, 10> code{};
                for (std::size_t i = 0; i < 20 && i < digits.size(); ++i)
                    code[i / 2] = std::uint8_t(code[i / 2] | ((digits[i] - '0') & 0x0F) << (i % 2 ? 0 : 4));
                reader.setCards({sim::CardReaderSim::sectorKeyBCard({0x11, 0x22, 0x33, 0x44}, key, {1, 2, 3, 4}, 1, code)});
            }
        } else if (cmd == "led" && in >> a) {
            in >> std::hex >> b;
            reader.setLedBoard(a != 0, "LED-SIM", std::uint8_t(b ? b : 0x10));
        } else if (cmd == "firmware" && std::getline(in >> std::ws, arg) && !arg.empty()) {
            // Reported from the next version query on (the service asks at its unit check).
            reader.setVersions(arg, kHardware);
        } else if (cmd == "silence" && in >> a) {
            reader.silence(unsigned(a));
        } else if (cmd == "badsum" && in >> a) {
            reader.badSum(unsigned(a));
        } else if (cmd == "refuse" && in >> std::hex >> a >> std::dec >> b) {
            in >> c;
            reader.refuse(std::uint8_t(a), std::uint8_t(b), unsigned(c));
        } else if (cmd == "show") {
            sim::CardReaderSim::Seen s = reader.seen();
            std::printf("requests %zu (bad %u), polls %u, records %zu unit / %zu LED, LED %02x %02x %02x\n",
                        s.frames.size(), s.badRequests, s.polls, s.unitRecords.size(), s.ledRecords.size(),
                        s.ledColour[0], s.ledColour[1], s.ledColour[2]);
        } else if (cmd == "quit") {
            break;
        } else {
            std::printf("%s", kHelp);
        }
        std::fflush(stdout);
    }
    return 0;
}
