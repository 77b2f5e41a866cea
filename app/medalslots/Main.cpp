// Entry of the medalslots program.
#include "ProgramMain.h"

#include "pfdrivers/SimEnvironment.h"

int main(int argc, char** argv)
{
    // On a machine without the arcade drivers, MS_PF_SIM attaches the simulated ones for the whole run.
    const auto simulated = pfsim::attachSimPlatformFromEnvironment();
    return app::programMain(argc, argv);
}
