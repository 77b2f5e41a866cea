/* Preloaded into the game by the end-to-end test: saves the frame the program presents on its window, read
   independently of the program's own picture code. The driver writes a picture name into $MS_SHOT_DIR/request.
   The GL backend presents a window by blitting its back buffer onto the window and swapping: at the blit the
   back buffer is read, at the swap it is written as $MS_SHOT_DIR/<name>-<window id>.ppm. Once a window swaps a
   second time for the same request every window has been saved and the request is removed. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

typedef struct SDL_Window SDL_Window;
typedef void (*SwapFn)(SDL_Window*);
typedef unsigned (*IdFn)(SDL_Window*);
typedef void (*BlitFn)(int, int, int, int, int, int, int, int, unsigned, unsigned);
typedef void (*ReadPixelsFn)(int, int, int, int, unsigned, unsigned, void*);
typedef void (*PixelStoreFn)(unsigned, int);

#define GL_RGB 0x1907
#define GL_UNSIGNED_BYTE 0x1401
#define GL_PACK_ALIGNMENT 0x0D05

static unsigned char* pixels;
static int width, height, captured;

static int requested(char* name, size_t size)
{
    const char* dir = getenv("MS_SHOT_DIR");
    if (dir == NULL)
        return 0;
    char request[4096];
    snprintf(request, sizeof request, "%s/request", dir);
    FILE* f = fopen(request, "r");
    if (f == NULL)
        return 0;
    name[0] = 0;
    if (fgets(name, (int)size, f) != NULL)
        name[strcspn(name, "\r\n")] = 0;
    fclose(f);
    return 1;
}

void glBlitFramebuffer(int sx0, int sy0, int sx1, int sy1, int dx0, int dy0, int dx1, int dy1, unsigned mask,
                       unsigned filter)
{
    static BlitFn next = NULL;
    if (next == NULL)
        next = (BlitFn)dlsym(RTLD_NEXT, "glBlitFramebuffer");
    char name[256];
    const int w = sx1 - sx0, h = sy1 - sy0;
    if (requested(name, sizeof name) && w > 0 && h > 0) {
        ReadPixelsFn readPixels = (ReadPixelsFn)dlsym(RTLD_DEFAULT, "glReadPixels");
        PixelStoreFn store = (PixelStoreFn)dlsym(RTLD_DEFAULT, "glPixelStorei");
        unsigned char* grown = realloc(pixels, (size_t)w * (size_t)h * 3);
        if (readPixels != NULL && store != NULL && grown != NULL) {
            pixels = grown;
            store(GL_PACK_ALIGNMENT, 1);
            readPixels(sx0, sy0, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels);
            width = w;
            height = h;
            captured = 1;
        }
    }
    if (next != NULL)
        next(sx0, sy0, sx1, sy1, dx0, dy0, dx1, dy1, mask, filter);
}

static void save(const char* dir, const char* name, unsigned window)
{
    char path[4096];
    snprintf(path, sizeof path, "%s/%s-%u.ppm", dir, name, window);
    FILE* f = fopen(path, "wb");
    if (f == NULL)
        return;
    fprintf(f, "P6\n%d %d\n255\n", width, height);
    /* The back buffer keeps the top row first, as the cabinet's screens count rows. */
    fwrite(pixels, 1, (size_t)width * (size_t)height * 3, f);
    fclose(f);
}

void SDL_GL_SwapWindow(SDL_Window* window)
{
    static SwapFn next = NULL;
    static char last[256];
    static unsigned saved[8];
    static int savedCount = 0;
    if (next == NULL)
        next = (SwapFn)dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    char name[256];
    const char* dir = getenv("MS_SHOT_DIR");
    if (captured && requested(name, sizeof name)) {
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
            char request[4096];
            snprintf(request, sizeof request, "%s/request", dir);
            unlink(request);
            last[0] = 0;
        } else {
            save(dir, name, me);
            saved[savedCount++] = me;
        }
    }
    captured = 0;
    if (next != NULL)
        next(window);
}
