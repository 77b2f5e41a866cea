// pfplatformd: runs the simulated platform service processes until interrupted.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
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
    bool freePorts = false;
    std::string script;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--port-offset") == 0 && i + 1 < argc) {
            offset = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--free-ports") == 0) {
            freePorts = true;
        } else if (std::strcmp(argv[i], "--script") == 0 && i + 1 < argc) {
            std::ifstream in(argv[++i]);
            std::stringstream s;
            s << in.rdbuf();
            script = s.str();
        } else {
            std::fprintf(stderr, "usage: pfplatformd [--port-offset N | --free-ports] [--script FILE]\n"
                                 "--free-ports picks an offset no other process holds and prints it\n"
                                 "script lines: <service> <command> <reply> [delay=ms] [split=n] [times=n]\n");
            return 2;
        }
    }
    std::unique_ptr<pfsim::PlatformServer> owned =
        freePorts ? pfsim::PlatformServer::startOnFreePorts() : std::make_unique<pfsim::PlatformServer>(offset);
    if (owned == nullptr) {
        std::fprintf(stderr, "pfplatformd: found no free port offset\n");
        return 1;
    }
    pfsim::PlatformServer& server = *owned;
    offset = server.portOffset();
    std::string error;
    // Rules loaded after a free-port start are in place before any client
    // learns the offset from the line printed below.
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
