/* Preloaded by scripts/sanitize: keeps the GL driver and the iconv modules loaded for the
   whole run, so that LeakSanitizer can name the module of a system library's leak (an
   unloaded module shows as "<unknown module>", which no suppression can match). */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <iconv.h>
#include <link.h>
#include <string.h>

static int isGraphicsDriver(const char* path)
{
    return path != NULL && (strstr(path, "libEGL") != NULL || strstr(path, "libGL") != NULL ||
                            strstr(path, "_dri") != NULL || strstr(path, "gallium") != NULL ||
                            strstr(path, "mesa") != NULL);
}

int dlclose(void* handle)
{
    struct link_map* map = NULL;
    if (handle != NULL && dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map != NULL && isGraphicsDriver(map->l_name))
        return 0;
    int (*next)(void*) = (int (*)(void*))dlsym(RTLD_NEXT, "dlclose");
    return next != NULL ? next(handle) : -1;
}

/* An open descriptor pins its modules: SDL converts window titles through CP932 and UTF-8.
   Held here, so the descriptors themselves are not reported. */
iconv_t keepLoadedConversions[2]; /* visible, so the stores stay */

__attribute__((constructor)) static void pinConversions(void)
{
    keepLoadedConversions[0] = iconv_open("CP932", "UTF-8");
    keepLoadedConversions[1] = iconv_open("UTF-8", "CP932");
}
