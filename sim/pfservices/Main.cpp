// pfplatformd: runs the simulated platform service processes until interrupted.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "PlatformServer.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
void onSignal(int) { g_stop = 1; }
} // namespace

int main(int argc, char** argv)
{
    int offset = 0;
    std::string script;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--port-offset") == 0 && i + 1 < argc) {
            offset = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--script") == 0 && i + 1 < argc) {
            std::ifstream in(argv[++i]);
            std::stringstream s;
            s << in.rdbuf();
            script = s.str();
        } else {
            std::fprintf(stderr, "usage: pfplatformd [--port-offset N] [--script FILE]\n"
                                 "script lines: <service> <command> <reply> [delay=ms] [split=n] [times=n]\n");
            return 2;
        }
    }
    pfsim::PlatformServer server(offset);
    std::string error;
    if (!script.empty() && !server.loadScript(script, &error)) {
        std::fprintf(stderr, "pfplatformd: %s\n", error.c_str());
        return 2;
    }
    if (!server.start()) {
        std::fprintf(stderr, "pfplatformd: cannot listen on the service ports (offset %d)\n", offset);
        return 1;
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::printf("pfplatformd: serving on 127.0.0.1, port offset %d\n", offset);
    std::fflush(stdout);
    while (!g_stop)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    server.stop();
    return 0;
}
