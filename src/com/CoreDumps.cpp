// Keeps the secrets a process holds out of core files.
#include "com/CoreDumps.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/prctl.h>
#include <sys/resource.h>

namespace mb {

bool keepSecretsOutOfCoreFiles()
{
    const char* wanted = std::getenv(kCoreDumpVariable);
    if (wanted && std::strcmp(wanted, "1") == 0) {
        std::fprintf(stderr, "%s=1: this process may write core files, with the secrets it holds.\n",
                     kCoreDumpVariable);
        return false;
    }
    // Both: a core handler behind a pipe ignores the limit, but never sees a process that is not
    // dumpable.
    const rlimit none{0, 0};
    const bool limited = setrlimit(RLIMIT_CORE, &none) == 0;
    const bool undumpable = prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0;
    return limited && undumpable;
}

}  // namespace mb
