/* Preloaded into the game by the slow-disk end-to-end test: every fdatasync and fsync waits
 * E2E_SLOW_SYNC_MS milliseconds (300 unless set) before it runs, as on a disk that takes that
 * long to store what it was given; while the file E2E_SYNC_FAIL_FILE names exists (when set),
 * each one then fails with EIO, as on a disk that refuses its writes until it comes back. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

static void wait_for_disk(void)
{
    const char* text = getenv("E2E_SLOW_SYNC_MS");
    const long ms = text != NULL ? atol(text) : 300;
    struct timespec left = {ms / 1000, (ms % 1000) * 1000000L};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

static int disk_refuses(void)
{
    const char* path = getenv("E2E_SYNC_FAIL_FILE");
    return path != NULL && *path != '\0' && access(path, F_OK) == 0;
}

int fdatasync(int fd)
{
    int (*real)(int) = (int (*)(int))dlsym(RTLD_NEXT, "fdatasync");
    wait_for_disk();
    if (disk_refuses()) {
        errno = EIO;
        return -1;
    }
    return real(fd);
}

int fsync(int fd)
{
    int (*real)(int) = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
    wait_for_disk();
    if (disk_refuses()) {
        errno = EIO;
        return -1;
    }
    return real(fd);
}
