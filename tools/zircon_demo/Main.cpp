// zircon_demo: opens a window through the framework, runs the frame loop with a lit cube until the window is
// closed (or for --frames), and prints the measured frame periods.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "DemoApp.h"
#include "basalt/LoggerList.h"

namespace {

// Prints the engine's log lines (the framework's build and teardown among them) on standard error.
class StderrLogger : public oreUtil::ILogger {
public:
    StderrLogger() : ILogger(0) {}
    // fprintf returns a negative number when the write fails, which is passed on as false.
    bool output(int, const char* message) override { return std::fprintf(stderr, "%s\n", message) >= 0; }
    bool outputWide(int, const char16_t*) override { return false; }
};

void usage()
{
    std::fputs("usage: zircon_demo [--frames N] [--fps 0|1] [--adjust 0|1] [--size WxH] [--save PATH --save-frame K]\n"
               "  --frames N      stop after N frames (default: run until the window is closed)\n"
               "  --fps 1         30 frames a second (33,444 us); otherwise 60 (16,666 us)\n"
               "  --adjust 0      do not hold frames to the period\n"
               "  --save PATH     save frame K (default 1) as PATH.dds\n"
               "  --log           print the engine's log on standard error\n",
               stderr);
}

} // namespace

int main(int argc, char** argv)
{
    zircon_demo::DemoOptions options;
    bool log = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Null at the last argument, so an option that lacks its value matches no branch and ends
        // in the usage text with exit code 2.
        const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
        if (a == "--log") {
            log = true;
        } else if (a == "--frames" && next != nullptr) {
            options.frames = std::uint32_t(std::strtoul(next, nullptr, 10));
            ++i;
        } else if (a == "--fps" && next != nullptr) {
            options.fps = std::atoi(next);
            ++i;
        } else if (a == "--adjust" && next != nullptr) {
            options.adjustFps = std::atoi(next) != 0;
            ++i;
        } else if (a == "--size" && next != nullptr) {
            unsigned w = 0, h = 0;
            // Both numbers must be read and be non-zero: "640" or "0x480" leaves the earlier size
            // in place, yet the argument is still consumed.
            if (std::sscanf(next, "%ux%u", &w, &h) == 2 && w > 0 && h > 0) {
                options.width = w;
                options.height = h;
            }
            ++i;
        } else if (a == "--save" && next != nullptr) {
            options.savePath = next;
            // Filled in only when no frame was chosen yet, so "--save-frame 4 --save out" keeps
            // frame 4 whichever option comes first.
            if (options.saveFrame == 0)
                options.saveFrame = 1;
            ++i;
        } else if (a == "--save-frame" && next != nullptr) {
            options.saveFrame = std::uint32_t(std::strtoul(next, nullptr, 10));
            ++i;
        } else {
            usage();
            return 2;
        }
    }

    zircon_demo::DemoApp app(options); // starts the engine, so the logger can join its list
    StderrLogger logger;
    // The logger lives on the stack, so the callback handed over with it does nothing and must not
    // delete it. It is destroyed before app, which is why both exits below first take it out of
    // the list.
    if (log)
        oreUtil::LoggerList::add(oreUtil::getLoggerList(), &logger, [](oreUtil::ILogger*) {});
    if (!app.start()) {
        std::fprintf(stderr, "%s\n", app.getStartMessage());
        if (log)
            oreUtil::LoggerList::remove(oreUtil::getLoggerList(), &logger);
        return 1;
    }
    app.run();
    const zircon_demo::FramePeriods& periods = app.getPeriods();
    std::printf("frames: %u\n", app.getFrames());
    // A period lies between two frames, so a run of 6 frames gives 5 periods; without samples both
    // figures print as 0.
    std::printf("frame period over %zu frames: median %u us, 99th percentile %u us\n", periods.getCount(),
                periods.median(), periods.percentile99());
    if (log)
        oreUtil::LoggerList::remove(oreUtil::getLoggerList(), &logger);
    // Exit codes: 0 when the app reports itself built after the run, 1 when it does not or when
    // the start failed, 2 for bad arguments.
    return app.isBuilt() ? 0 : 1;
}
