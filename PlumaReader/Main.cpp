// Entry of the PlumaReader program: start-up, the 16 ms loop until ESC, the exit sequence.
#include <cstdio>

#include "PlumaReader.h"
#include "com/CoreDumps.h"
#include "com/Sleep.h"
#include "com/StopSignals.h"

int main()
{
    // The service holds the card keys and the cards' access codes.
    mb::keepSecretsOutOfCoreFiles();
    // SIGTERM and SIGINT end the loop as ESC does, so the exit sequence closes the reader block.
    mb::installStopSignals();
    mb::Sleep pacer(16);
    std::printf("[ PlumaReader ]\n");
    std::fflush(stdout);
    std::printf("----------------------------------------\n");
    std::fflush(stdout);
    if (!pluma::PlumaReader::Init()) {
        // Every step needs the shared block and the keys: without them the service ends here.
        pluma::PlumaReader::exit();
        return 1;
    }
    while (!pluma::PlumaReader::Execute() && !mb::isStopSignalled())
        pacer.wait();
    pluma::PlumaReader::exit();
    return 1;
}
