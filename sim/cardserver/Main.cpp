// cardserver_sim: the simulated card server on loopback, accounts and scripted answers from the console.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "cardserver/CardServerSim.h"

namespace {

const char kHelp[] =
    "commands: account CODE(20 digits) ID [FLAG] | felica IDMPMM(32 hex) CODE(20 digits)\n"
    "          result CMD RESULT [times] | reply CMD [times] | silence 0|1 | close N | split BYTES\n"
    "          tamper N | show | quit\n";

bool hexByte(const std::string& s, std::size_t at, std::uint8_t& out)
{
    if (at + 2 > s.size() || !std::isxdigit(static_cast<unsigned char>(s[at])) ||
        !std::isxdigit(static_cast<unsigned char>(s[at + 1])))
        return false;
    out = std::uint8_t(std::stoul(s.substr(at, 2), nullptr, 16));
    return true;
}

// The "ServerKey = 32 hex digits" line of the key file the service reads too.
bool readKey(const std::string& path, std::array<std::uint8_t, 16>& key)
{
    std::ifstream f(path);
    std::string line;
    while (std::getline(f, line)) {
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        std::string name = line.substr(0, eq), value = line.substr(eq + 1);
        name.erase(0, name.find_first_not_of(" \t"));
        name.erase(name.find_last_not_of(" \t\r") + 1);
        value.erase(0, value.find_first_not_of(" \t"));
        value.erase(value.find_last_not_of(" \t\r") + 1);
        if (name != "ServerKey" || value.size() != 32)
            continue;
        for (std::size_t i = 0; i < 16; ++i)
            if (!hexByte(value, 2 * i, key[i]))
                return false;
        return true;
    }
    return false;
}

bool digits(const std::string& s, sim::CardServerSim::AccessCode& code)
{
    if (s.size() != 20)
        return false;
    code.fill(0);
    for (std::size_t i = 0; i < 20; ++i) {
        if (s[i] < '0' || s[i] > '9')
            return false;
        code[i / 2] = std::uint8_t(code[i / 2] | (s[i] - '0') << (i % 2 ? 0 : 4));
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    long port = 22345;
    std::string keyFile;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc)
            port = std::strtol(argv[++i], nullptr, 10);
        else if (std::strcmp(argv[i], "--key-file") == 0 && i + 1 < argc)
            keyFile = argv[++i];
        else {
            std::fprintf(stderr, "usage: cardserver_sim --key-file PlumaReaderKeys.ini [--port N]\n");
            return 2;
        }
    }
    std::array<std::uint8_t, 16> key{};
    if (keyFile.empty() || !readKey(keyFile, key)) {
        std::fprintf(stderr, "cardserver_sim: no ServerKey in the key file\n");
        return 2;
    }
    sim::CardServerSim server(key, std::uint16_t(port));
    if (!server.running()) {
        std::fprintf(stderr, "cardserver_sim: cannot listen on 127.0.0.1:%ld\n", port);
        return 1;
    }
    std::printf("card server on 127.0.0.1:%u\n%s", server.port(), kHelp);
    std::fflush(stdout);
    std::string text;
    while (std::getline(std::cin, text)) {
        std::istringstream in(text);
        std::string cmd, a, b;
        long x = 0, y = 0, z = 1;
        in >> cmd;
        sim::CardServerSim::AccessCode code;
        if (cmd.empty())
            continue;
        if (cmd == "account" && in >> a >> x && digits(a, code)) {
            in >> y;
            server.addAccount(code, std::int32_t(x), std::uint8_t(y));
        } else if (cmd == "felica" && in >> a >> b && a.size() == 32 && digits(b, code)) {
            sim::CardServerSim::FeliCaId id{};
            bool ok = true;
            for (std::size_t i = 0; i < 16; ++i)
                ok = ok && hexByte(a, 2 * i, id[i]);
            if (ok)
                server.addFeliCa(id, code);
        } else if (cmd == "result" && in >> x >> y) {
            in >> z;
            server.forceResult(std::uint16_t(x), std::uint16_t(y), unsigned(z));
        } else if (cmd == "reply" && in >> x) {
            in >> z;
            server.answerWithCommand(std::uint16_t(x), unsigned(z));
        } else if (cmd == "silence" && in >> x) {
            server.silence(x != 0);
        } else if (cmd == "close" && in >> x) {
            server.closeWithoutAnswer(unsigned(x));
        } else if (cmd == "split" && in >> x) {
            server.split(std::size_t(x));
        } else if (cmd == "tamper" && in >> x) {
            server.tamperIdentity(unsigned(x));
        } else if (cmd == "show") {
            std::printf("requests %zu (alive %u, account %u, felica %u, logs %u)\n", server.requests().size(),
                        server.count(100), server.count(4) + server.count(5), server.count(1) + server.count(2),
                        server.count(7) + server.count(9));
        } else if (cmd == "quit") {
            break;
        } else {
            std::printf("%s", kHelp);
        }
        std::fflush(stdout);
    }
    return 0;
}
