// Entry of the PlumaReader program: the card system's keys must be in place, safely, before anything starts.
#include <cstdio>
#include <string>

#include "PlumaKeys.h"

int main()
{
    pluma::PlumaKeySet keys;
    std::string problem;
    const pluma::PlumaKeys::Status status = pluma::PlumaKeys::load(pluma::PlumaKeys::kFileName, keys, problem);
    if (status != pluma::PlumaKeys::Status::Ok) {
        // The keys themselves are never printed.
        std::fprintf(stderr, "PlumaReader: %s: %s\n", pluma::PlumaKeys::kFileName, problem.c_str());
        return 1;
    }
    return 0;
}
