// Entry of the PlumaReader program: start-up, the 16 ms loop until ESC, the exit sequence.
#include <cstdio>

#include "PlumaReader.h"
#include "com/Sleep.h"

int main()
{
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
    while (!pluma::PlumaReader::Execute())
        pacer.wait();
    pluma::PlumaReader::exit();
    return 1;
}
