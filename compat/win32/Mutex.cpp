// Named mutexes over robust, recursive, process-shared pthread mutexes in shared memory.
#include "win32/Mutex.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "win32/Handle.h"
#include "win32/Security.h"

namespace {

constexpr std::uint32_t kReadyMagic = 0x4D555458; // "MUTX": initialised by the creator

// The shared block. Opening and closing it run under flock on its descriptor,
// so the last closer can unlink the name without racing a new opener.
struct SharedMutex {
    pthread_mutex_t mutex;
    std::atomic<std::uint32_t> ready;
    std::uint32_t users; // handles open on it in all processes, guarded by flock
};

void logErrno(const char* what, const std::string& name, int err)
{
    std::fprintf(stderr, "win32: %s for mutex \"%s\" failed: errno %d\n", what, name.c_str(), err);
}

std::string shmName(const std::string& name)
{
    const char* space = std::getenv("MS_IPC_NAMESPACE");
    std::string out = "/";
    out += (space != nullptr && *space != '\0') ? space : "ms";
    out += "-mutex-";
    for (char c : name)
        out += (c == '/' || c == '\\') ? '_' : c;
    return out;
}

bool initMutex(pthread_mutex_t* m, bool shared)
{
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutexattr_setrobust(&attr, PTHREAD_MUTEX_ROBUST);
    if (shared)
        pthread_mutexattr_setpshared(&attr, PTHREAD_PROCESS_SHARED);
    const int rc = pthread_mutex_init(m, &attr);
    pthread_mutexattr_destroy(&attr);
    return rc == 0;
}

class Mutex final : public win32::HandleObject {
public:
    // Private mutex.
    Mutex() : _block(new SharedMutex{}), _fd(-1) { initMutex(&_block->mutex, false); }
    // Named: _block is a mapping of the shared object, _fd its descriptor.
    Mutex(SharedMutex* block, int fd, std::string name) : _block(block), _fd(fd), _name(std::move(name)) {}

    ~Mutex() override
    {
        if (_fd < 0) {
            pthread_mutex_destroy(&_block->mutex);
            delete _block;
            return;
        }
        flock(_fd, LOCK_EX);
        if (--_block->users == 0)
            shm_unlink(_name.c_str());
        flock(_fd, LOCK_UN);
        munmap(_block, sizeof(SharedMutex));
        close(_fd);
    }

    bool waitsBySelf() const override { return true; }

    DWORD waitBySelf(DWORD milliseconds) override
    {
        int rc;
        if (milliseconds == INFINITE) {
            rc = pthread_mutex_lock(&_block->mutex);
        } else if (milliseconds == 0) {
            rc = pthread_mutex_trylock(&_block->mutex);
            if (rc == EBUSY)
                return WAIT_TIMEOUT;
        } else {
            timespec deadline;
            clock_gettime(CLOCK_MONOTONIC, &deadline);
            deadline.tv_sec += milliseconds / 1000;
            deadline.tv_nsec += long(milliseconds % 1000) * 1000000L;
            if (deadline.tv_nsec >= 1000000000L) {
                deadline.tv_nsec -= 1000000000L;
                ++deadline.tv_sec;
            }
            rc = pthread_mutex_clocklock(&_block->mutex, CLOCK_MONOTONIC, &deadline);
            if (rc == ETIMEDOUT)
                return WAIT_TIMEOUT;
        }
        if (rc == 0)
            return WAIT_OBJECT_0;
        if (rc == EOWNERDEAD) {
            // The holder died: we own it now; mark it usable again.
            pthread_mutex_consistent(&_block->mutex);
            return WAIT_ABANDONED;
        }
        logErrno("lock", _name, rc);
        SetLastError(win32ErrorFromErrno(rc));
        return WAIT_FAILED;
    }

    BOOL release()
    {
        const int rc = pthread_mutex_unlock(&_block->mutex);
        if (rc == 0)
            return TRUE;
        SetLastError(rc == EPERM ? ERROR_NOT_OWNER : win32ErrorFromErrno(rc));
        return FALSE;
    }

private:
    SharedMutex* _block;
    int _fd;
    std::string _name;
};

// Opens (and with create, creates) the shared block of a name.
HANDLE openNamed(const char* name, bool create, bool world, bool* existed)
{
    const std::string shm = shmName(name);
    for (int attempt = 0; attempt < 100; ++attempt) {
        bool created = false;
        int fd = -1;
        if (create) {
            fd = shm_open(shm.c_str(), O_RDWR | O_CREAT | O_EXCL, world ? 0666 : 0600);
            if (fd >= 0) {
                created = true;
                fchmod(fd, world ? 0666 : 0600); // not narrowed by the umask
            } else if (errno != EEXIST) {
                logErrno("shm_open", name, errno);
                SetLastError(win32ErrorFromErrno(errno));
                return nullptr;
            }
        }
        if (fd < 0) {
            fd = shm_open(shm.c_str(), O_RDWR, 0);
            if (fd < 0) {
                if (errno == ENOENT && create)
                    continue; // unlinked between our two opens: try again
                SetLastError(errno == ENOENT ? ERROR_FILE_NOT_FOUND : win32ErrorFromErrno(errno));
                return nullptr;
            }
        }
        flock(fd, LOCK_EX);
        struct stat st {};
        fstat(fd, &st);
        if (st.st_nlink == 0) { // the last user unlinked it while we opened it
            flock(fd, LOCK_UN);
            close(fd);
            continue;
        }
        if (created && ftruncate(fd, sizeof(SharedMutex)) != 0) {
            logErrno("ftruncate", name, errno);
            shm_unlink(shm.c_str());
            flock(fd, LOCK_UN);
            close(fd);
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        if (st.st_size < off_t(sizeof(SharedMutex)) && !created) {
            // The creator holds the flock until it is initialised, so a short
            // object is one whose creator died before that: take it over.
            if (ftruncate(fd, sizeof(SharedMutex)) != 0) {
                flock(fd, LOCK_UN);
                close(fd);
                SetLastError(ERROR_NOT_ENOUGH_MEMORY);
                return nullptr;
            }
        }
        void* p = mmap(nullptr, sizeof(SharedMutex), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (p == MAP_FAILED) {
            logErrno("mmap", name, errno);
            flock(fd, LOCK_UN);
            close(fd);
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        auto* block = static_cast<SharedMutex*>(p);
        if (block->ready.load() != kReadyMagic) {
            initMutex(&block->mutex, true);
            block->users = 0;
            block->ready.store(kReadyMagic);
            created = true;
        }
        ++block->users;
        flock(fd, LOCK_UN);
        *existed = !created;
        return win32::toHandle(new Mutex(block, fd, shm));
    }
    SetLastError(ERROR_GEN_FAILURE);
    return nullptr;
}

} // namespace

HANDLE CreateMutexA(SECURITY_ATTRIBUTES* attributes, BOOL initialOwner, LPCSTR name)
{
    HANDLE h;
    bool existed = false;
    if (name == nullptr || *name == '\0') {
        h = win32::toHandle(new Mutex());
    } else {
        h = openNamed(name, true, win32::grantsWorldAccess(attributes), &existed);
        if (h == nullptr)
            return nullptr;
    }
    if (initialOwner)
        static_cast<Mutex*>(win32::fromHandle(h))->waitBySelf(INFINITE);
    SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return h;
}

HANDLE CreateMutexW(SECURITY_ATTRIBUTES* attributes, BOOL initialOwner, LPCWSTR name)
{
    std::string narrow;
    if (name != nullptr)
        for (; *name != 0; ++name)
            narrow += char(*name < 0x80 ? *name : '?');
    return CreateMutexA(attributes, initialOwner, name == nullptr ? nullptr : narrow.c_str());
}

HANDLE OpenMutexA(DWORD, BOOL, LPCSTR name)
{
    if (name == nullptr || *name == '\0') {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    bool existed = false;
    return openNamed(name, false, false, &existed);
}

BOOL ReleaseMutex(HANDLE handle)
{
    auto* m = dynamic_cast<Mutex*>(win32::fromHandle(handle));
    if (m == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return m->release();
}

namespace win32 {

void removeNamedMutex(const char* name)
{
    if (name != nullptr && *name != '\0')
        shm_unlink(shmName(name).c_str());
}

} // namespace win32
