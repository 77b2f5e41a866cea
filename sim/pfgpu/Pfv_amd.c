/* Stand-in of the platform's AMD display support library.
 * PFV_SIM_AMD holds words "no-driver", "mode-fail"; PFV_SIM_LOG names a call log. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define PFV_EXPORT __attribute__((visibility("default")))

static int has(const char* word)
{
    const char* flags = getenv("PFV_SIM_AMD");
    return flags != NULL && strstr(flags, word) != NULL;
}

static void note(const char* what, int value)
{
    const char* path = getenv("PFV_SIM_LOG");
    FILE* f;
    if (path == NULL || (f = fopen(path, "a")) == NULL)
        return;
    fprintf(f, "amd %s %d\n", what, value);
    fclose(f);
}

PFV_EXPORT int pfvGetAvailableDriver_Amd(void)
{
    note("driver", 0);
    return has("no-driver") ? -1 : 0;
}

PFV_EXPORT int pfvSetDisplayMode_Amd(int mode)
{
    note("set", mode);
    return has("mode-fail") ? -1 : 0;
}
