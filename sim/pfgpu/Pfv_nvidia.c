/* Stand-in of the platform's NVIDIA display support library.
 * Behaviour comes from the environment so it survives each load and unload:
 * PFV_SIM_NVIDIA holds words "init-fail", "no-driver", "mode-fail";
 * PFV_SIM_LOG names a file that gets one line per call. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define PFV_EXPORT __attribute__((visibility("default")))

static int has(const char* word)
{
    const char* flags = getenv("PFV_SIM_NVIDIA");
    return flags != NULL && strstr(flags, word) != NULL;
}

static void note(const char* what, int value)
{
    const char* path = getenv("PFV_SIM_LOG");
    FILE* f;
    if (path == NULL || (f = fopen(path, "a")) == NULL)
        return;
    fprintf(f, "nvidia %s %d\n", what, value);
    fclose(f);
}

#ifndef PFV_NO_EXTENDED
PFV_EXPORT int pfvInitialize_Nvidia(void* context, int size)
{
    note("init", size);
    if (has("init-fail"))
        return -1;
    memset(context, 0x4E, size > 8 ? 8 : (size_t)size);
    return 0;
}

PFV_EXPORT int pfvGetCurrentPstateEx_Nvidia(void* context, int size, int* state)
{
    (void)context;
    (void)size;
    if (state != NULL)
        *state = 0;
    return 0;
}

PFV_EXPORT int pfvSetCustomDisplaySettingEx_Nvidia(void* context, int size)
{
    (void)context;
    (void)size;
    return 0;
}

PFV_EXPORT int pfvSetDisplayModeEx_Nvidia(void* context, int size, int mode)
{
    note("setex", mode);
    if (((const unsigned char*)context)[0] != 0x4E || size != 4)
        return -2; /* not initialised through pfvInitialize_Nvidia */
    return has("mode-fail") ? -1 : 0;
}
#endif

PFV_EXPORT int pfvFinalize_Nvidia(void)
{
    note("fini", 0);
    return 0;
}

PFV_EXPORT int pfvGetAvailableDriver_Nvidia(void)
{
    note("driver", 0);
    return has("no-driver") ? -1 : 0;
}

PFV_EXPORT int pfvSetDisplayMode_Nvidia(int mode)
{
    note("set", mode);
    return has("mode-fail") ? -1 : 0;
}
