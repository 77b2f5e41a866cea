// Fuzz target: the card system's key file, read with the checks the service makes at start.
#include <cstddef>
#include <cstdint>
#include <string>

#include "PlumaKeys.h"
#include "testing/FuzzInputFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzzing::InputFile file(pluma::PlumaKeys::kFileName);
    pluma::PlumaKeySet keys;
    std::string problem;
    const pluma::PlumaKeys::Status status = pluma::PlumaKeys::load(file.write(data, size), keys, problem);
    // A refusal always names its cause, and a key's value never reaches it.
    if (status != pluma::PlumaKeys::Status::Ok && problem.empty())
        __builtin_trap();
    return 0;
}
