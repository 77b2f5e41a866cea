/* Preloaded by scripts/zephyr-screenshots: saves the frame the program is about to present whenever
   the driver asks. The driver writes a picture name into $MS_SHOT_DIR/request; at the next buffer swap
   of each window the back buffer is read into $MS_SHOT_DIR/<name>-<window id>.ppm; once a window swaps
   a second time for the same request every window has been saved and the request is removed. The
   program itself needs no picture-saving code. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

typedef struct SDL_Window SDL_Window;
typedef void (*SwapFn)(SDL_Window*);
typedef void (*SizeFn)(SDL_Window*, int*, int*);
typedef unsigned (*IdFn)(SDL_Window*);
typedef void* (*ProcFn)(const char*);
typedef void (*ReadPixelsFn)(int, int, int, int, unsigned, unsigned, void*);
typedef void (*BindFn)(unsigned, unsigned);
typedef void (*PixelStoreFn)(unsigned, int);
typedef void (*ReadBufferFn)(unsigned);

#define GL_RGB 0x1907
#define GL_UNSIGNED_BYTE 0x1401
#define GL_PACK_ALIGNMENT 0x0D05
#define GL_READ_FRAMEBUFFER 0x8CA8
#define GL_BACK 0x0405

static void save(SDL_Window* window, const char* dir, const char* name)
{
    SizeFn size = (SizeFn)dlsym(RTLD_DEFAULT, "SDL_GL_GetDrawableSize");
    IdFn id = (IdFn)dlsym(RTLD_DEFAULT, "SDL_GetWindowID");
    ProcFn proc = (ProcFn)dlsym(RTLD_DEFAULT, "SDL_GL_GetProcAddress");
    if (size == NULL || id == NULL || proc == NULL)
        return;
    ReadPixelsFn readPixels = (ReadPixelsFn)proc("glReadPixels");
    BindFn bind = (BindFn)proc("glBindFramebuffer");
    PixelStoreFn store = (PixelStoreFn)proc("glPixelStorei");
    ReadBufferFn readBuffer = (ReadBufferFn)proc("glReadBuffer");
    int w = 0, h = 0;
    size(window, &w, &h);
    if (readPixels == NULL || bind == NULL || store == NULL || readBuffer == NULL || w <= 0 || h <= 0)
        return;
    unsigned char* pixels = malloc((size_t)w * (size_t)h * 3);
    if (pixels == NULL)
        return;
    bind(GL_READ_FRAMEBUFFER, 0);
    readBuffer(GL_BACK);
    store(GL_PACK_ALIGNMENT, 1);
    readPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels);
    char path[4096];
    snprintf(path, sizeof path, "%s/%s-%u.ppm", dir, name, id(window));
    FILE* f = fopen(path, "wb");
    if (f != NULL) {
        fprintf(f, "P6\n%d %d\n255\n", w, h);
        /* GL rows run bottom-up. */
        for (int y = h - 1; y >= 0; --y)
            fwrite(pixels + (size_t)y * (size_t)w * 3, 1, (size_t)w * 3, f);
        fclose(f);
    }
    free(pixels);
}

void SDL_GL_SwapWindow(SDL_Window* window)
{
    static SwapFn next = NULL;
    if (next == NULL)
        next = (SwapFn)dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    const char* dir = getenv("MS_SHOT_DIR");
    if (dir != NULL) {
        char request[4096], name[256] = {0};
        snprintf(request, sizeof request, "%s/request", dir);
        FILE* f = fopen(request, "r");
        if (f != NULL) {
            if (fgets(name, sizeof name, f) != NULL) {
                name[strcspn(name, "\r\n")] = 0;
            }
            fclose(f);
            static char last[256];
            static unsigned saved[8];
            static int savedCount = 0;
            IdFn id = (IdFn)dlsym(RTLD_DEFAULT, "SDL_GetWindowID");
            const unsigned me = id != NULL ? id(window) : 0;
            if (strcmp(name, last) != 0) {
                snprintf(last, sizeof last, "%s", name);
                savedCount = 0;
            }
            int seen = 0;
            for (int i = 0; i < savedCount; ++i)
                seen |= saved[i] == me;
            if (seen || name[0] == 0 || strchr(name, '/') != NULL || savedCount == 8) {
                unlink(request);
                last[0] = 0;
            } else {
                save(window, dir, name);
                saved[savedCount++] = me;
            }
        }
    }
    if (next != NULL)
        next(window);
}
