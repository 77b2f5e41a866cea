// Entry of the hardware requirements tool.
#include <cstdio>
#include <cstdlib>

#include "HwTool.h"
#include "pfdrivers/SimEnvironment.h"

int main(int argc, char** argv)
{
    // On a machine without the arcade drivers, MS_PF_SIM attaches the simulated ones for the whole run.
    const auto simulated = pfsim::attachSimPlatformFromEnvironment();
    // HWPROBE_ROOT points the probes at another machine's tree (default: this one).
    const char* root = std::getenv("HWPROBE_ROOT");
    hwprobe::HwProbes probes(root ? root : "/");
    hwprobe::HwTool tool(hwprobe::platformLibrary(), probes, stdout);
    int code = tool.run(argc, argv);
    std::fflush(stdout);
    return code;
}
