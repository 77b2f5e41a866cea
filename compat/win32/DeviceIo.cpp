// Dispatch of file and device handles to the attached device backends.
#include "win32/DeviceIo.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "win32/Sync.h"

constexpr DWORD ERROR_PATH_NOT_FOUND = 3;

namespace win32 {

namespace {

struct Registry {
    std::mutex lock;
    std::map<std::string, Device*> devices;
    std::vector<FileOpener> openers;

    static Registry& instance()
    {
        static Registry registry;
        return registry;
    }
};

std::string lower(const char* s)
{
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

FileObject* toFile(HANDLE handle)
{
    FileObject* file = dynamic_cast<FileObject*>(fromHandle(handle));
    if (file == nullptr)
        SetLastError(ERROR_INVALID_HANDLE);
    return file;
}

} // namespace

BOOL FileObject::read(void*, DWORD, DWORD*, OVERLAPPED*)
{
    SetLastError(ERROR_INVALID_FUNCTION);
    return FALSE;
}

BOOL FileObject::write(const void*, DWORD, DWORD*, OVERLAPPED*)
{
    SetLastError(ERROR_INVALID_FUNCTION);
    return FALSE;
}

BOOL FileObject::seek(LONGLONG, DWORD, ULONGLONG*)
{
    SetLastError(ERROR_INVALID_FUNCTION);
    return FALSE;
}

BOOL FileObject::control(DWORD, const void*, DWORD, void*, DWORD, DWORD*, OVERLAPPED*)
{
    SetLastError(ERROR_INVALID_FUNCTION);
    return FALSE;
}

BOOL FileObject::cancel() { return TRUE; }

Device::~Device() = default;

void attachDevice(const char* name, Device* device)
{
    Registry& r = Registry::instance();
    std::lock_guard<std::mutex> guard(r.lock);
    r.devices[lower(name)] = device;
}

void detachDevice(const char* name)
{
    Registry& r = Registry::instance();
    std::lock_guard<std::mutex> guard(r.lock);
    r.devices.erase(lower(name));
}

void addFileOpener(FileOpener opener)
{
    Registry& r = Registry::instance();
    std::lock_guard<std::mutex> guard(r.lock);
    r.openers.push_back(opener);
}

void startOverlapped(OVERLAPPED* overlapped)
{
    overlapped->Internal = ERROR_IO_PENDING;
    overlapped->InternalHigh = 0;
    if (overlapped->hEvent != nullptr)
        ResetEvent(overlapped->hEvent);
}

void completeOverlapped(OVERLAPPED* overlapped, DWORD error, DWORD transferred)
{
    overlapped->InternalHigh = transferred;
    __atomic_store_n(&overlapped->Internal, ULONG_PTR(error), __ATOMIC_RELEASE);
    if (overlapped->hEvent != nullptr)
        SetEvent(overlapped->hEvent);
}

} // namespace win32

HANDLE CreateFileA(LPCSTR path, DWORD access, DWORD share, SECURITY_ATTRIBUTES*, DWORD disposition, DWORD flags,
                   HANDLE)
{
    if (path == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    win32::Registry& r = win32::Registry::instance();
    const std::string p(path);
    if (p.size() > 4 && p[0] == '\\' && p[1] == '\\' && (p[2] == '.' || p[2] == '?') && p[3] == '\\') {
        win32::Device* device = nullptr;
        const std::string name = win32::lower(p.c_str() + 4);
        {
            std::lock_guard<std::mutex> guard(r.lock);
            auto it = r.devices.find(name);
            if (it != r.devices.end())
                device = it->second;
        }
        if (device == nullptr) {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return INVALID_HANDLE_VALUE;
        }
        SetLastError(ERROR_SUCCESS);
        win32::FileObject* file = device->open({p.c_str() + 4, access, share, disposition, flags});
        return file == nullptr ? INVALID_HANDLE_VALUE : win32::toHandle(file);
    }
    std::vector<win32::FileOpener> openers;
    {
        std::lock_guard<std::mutex> guard(r.lock);
        openers = r.openers;
    }
    for (win32::FileOpener opener : openers) {
        DWORD error = ERROR_SUCCESS;
        win32::FileObject* file = opener({path, access, share, disposition, flags}, &error);
        if (file != nullptr)
            return win32::toHandle(file);
        if (error != ERROR_PATH_NOT_FOUND) {
            SetLastError(error);
            return INVALID_HANDLE_VALUE;
        }
    }
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
}

HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD share, SECURITY_ATTRIBUTES* attributes, DWORD disposition,
                   DWORD flags, HANDLE templateFile)
{
    if (path == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::string narrow;
    for (; *path != 0; ++path)
        narrow += char(*path < 0x80 ? *path : '?');
    return CreateFileA(narrow.c_str(), access, share, attributes, disposition, flags, templateFile);
}

BOOL ReadFile(HANDLE handle, LPVOID buffer, DWORD size, DWORD* done, LPOVERLAPPED overlapped)
{
    win32::FileObject* file = win32::toFile(handle);
    if (done != nullptr)
        *done = 0;
    return file == nullptr ? FALSE : file->read(buffer, size, done, overlapped);
}

BOOL WriteFile(HANDLE handle, LPCVOID buffer, DWORD size, DWORD* done, LPOVERLAPPED overlapped)
{
    win32::FileObject* file = win32::toFile(handle);
    if (done != nullptr)
        *done = 0;
    return file == nullptr ? FALSE : file->write(buffer, size, done, overlapped);
}

DWORD SetFilePointer(HANDLE handle, LONG distance, LONG* distanceHigh, DWORD method)
{
    win32::FileObject* file = win32::toFile(handle);
    if (file == nullptr)
        return INVALID_SET_FILE_POINTER;
    LONGLONG d = distance;
    if (distanceHigh != nullptr)
        d = LONGLONG((ULONGLONG(DWORD(*distanceHigh)) << 32) | DWORD(distance));
    ULONGLONG position = 0;
    if (!file->seek(d, method, &position))
        return INVALID_SET_FILE_POINTER;
    if (distanceHigh != nullptr)
        *distanceHigh = LONG(position >> 32);
    SetLastError(ERROR_SUCCESS); // INVALID_SET_FILE_POINTER can be a valid low word
    return DWORD(position);
}

BOOL SetFilePointerEx(HANDLE handle, LARGE_INTEGER distance, LARGE_INTEGER* position, DWORD method)
{
    win32::FileObject* file = win32::toFile(handle);
    if (file == nullptr)
        return FALSE;
    ULONGLONG p = 0;
    if (!file->seek(distance.QuadPart, method, &p))
        return FALSE;
    if (position != nullptr)
        position->QuadPart = LONGLONG(p);
    return TRUE;
}

BOOL DeviceIoControl(HANDLE handle, DWORD code, LPVOID in, DWORD inSize, LPVOID out, DWORD outSize,
                     DWORD* returned, LPOVERLAPPED overlapped)
{
    win32::FileObject* file = win32::toFile(handle);
    if (file == nullptr)
        return FALSE;
    DWORD scratch = 0;
    if (returned == nullptr)
        returned = &scratch; // allowed with an OVERLAPPED on Windows
    *returned = 0;
    return file->control(code, in, inSize, out, outSize, returned, overlapped);
}

BOOL GetOverlappedResult(HANDLE handle, LPOVERLAPPED overlapped, DWORD* transferred, BOOL wait)
{
    if (win32::toFile(handle) == nullptr)
        return FALSE;
    if (overlapped == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (__atomic_load_n(&overlapped->Internal, __ATOMIC_ACQUIRE) == ERROR_IO_PENDING) {
        if (!wait || overlapped->hEvent == nullptr) {
            SetLastError(ERROR_IO_INCOMPLETE);
            return FALSE;
        }
        while (__atomic_load_n(&overlapped->Internal, __ATOMIC_ACQUIRE) == ERROR_IO_PENDING)
            WaitForSingleObject(overlapped->hEvent, INFINITE);
    }
    if (transferred != nullptr)
        *transferred = DWORD(overlapped->InternalHigh);
    const DWORD error = DWORD(overlapped->Internal);
    if (error != ERROR_SUCCESS) {
        SetLastError(error);
        return FALSE;
    }
    return TRUE;
}

BOOL CancelIo(HANDLE handle)
{
    win32::FileObject* file = win32::toFile(handle);
    return file == nullptr ? FALSE : file->cancel();
}
