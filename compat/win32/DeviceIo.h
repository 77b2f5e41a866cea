// Device and file handles: CreateFile, ReadFile, WriteFile, SetFilePointer, DeviceIoControl, overlapped I/O.
#pragma once

#include "win32/Handle.h"
#include "win32/Types.h"

struct SECURITY_ATTRIBUTES;
using ULONG_PTR = std::uintptr_t;

struct OVERLAPPED {
    ULONG_PTR Internal;     // completion status (a Win32 error code) once done
    ULONG_PTR InternalHigh; // bytes transferred once done
    DWORD Offset;
    DWORD OffsetHigh;
    HANDLE hEvent; // set when the operation completes
};
using LPOVERLAPPED = OVERLAPPED*;

constexpr DWORD GENERIC_READ = 0x80000000u;
constexpr DWORD GENERIC_WRITE = 0x40000000u;
constexpr DWORD FILE_SHARE_READ = 0x1;
constexpr DWORD FILE_SHARE_WRITE = 0x2;
constexpr DWORD CREATE_NEW = 1;
constexpr DWORD CREATE_ALWAYS = 2;
constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD OPEN_ALWAYS = 4;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr DWORD FILE_FLAG_OVERLAPPED = 0x40000000u;
constexpr DWORD FILE_BEGIN = 0;
constexpr DWORD FILE_CURRENT = 1;
constexpr DWORD FILE_END = 2;
constexpr DWORD INVALID_SET_FILE_POINTER = 0xFFFFFFFFu;

constexpr DWORD ERROR_INVALID_FUNCTION = 1;
constexpr DWORD ERROR_NOT_READY = 21;
constexpr DWORD ERROR_CRC = 23;
constexpr DWORD ERROR_WRITE_FAULT = 29;
constexpr DWORD ERROR_READ_FAULT = 30;
constexpr DWORD ERROR_SHARING_VIOLATION = 32;
constexpr DWORD ERROR_NOT_SUPPORTED = 50;
constexpr DWORD ERROR_NEGATIVE_SEEK = 131;
constexpr DWORD ERROR_IO_DEVICE = 1117;

constexpr DWORD CTL_CODE(DWORD deviceType, DWORD function, DWORD method, DWORD access)
{
    return (deviceType << 16) | (access << 14) | (function << 2) | method;
}
constexpr DWORD METHOD_BUFFERED = 0;
constexpr DWORD FILE_ANY_ACCESS = 0;
constexpr DWORD IOCTL_DISK_GET_DRIVE_GEOMETRY = 0x00070000u;

// IOCTL_DISK_GET_DRIVE_GEOMETRY's answer, 24 bytes.
struct DISK_GEOMETRY {
    LARGE_INTEGER Cylinders;
    DWORD MediaType;
    DWORD TracksPerCylinder;
    DWORD SectorsPerTrack;
    DWORD BytesPerSector;
};
static_assert(sizeof(DISK_GEOMETRY) == 24);
constexpr DWORD FixedMedia = 12;

// Device paths ("\\.\name", "\\?\name") open what a backend attached under
// that name; other paths go to the file openers (see win32::FileOpener).
HANDLE CreateFileA(LPCSTR path, DWORD access, DWORD share, SECURITY_ATTRIBUTES* attributes, DWORD disposition,
                   DWORD flags, HANDLE templateFile);
HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD share, SECURITY_ATTRIBUTES* attributes, DWORD disposition,
                   DWORD flags, HANDLE templateFile);
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD size, DWORD* done, LPOVERLAPPED overlapped);
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD size, DWORD* done, LPOVERLAPPED overlapped);
DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD method);
BOOL SetFilePointerEx(HANDLE file, LARGE_INTEGER distance, LARGE_INTEGER* position, DWORD method);
BOOL DeviceIoControl(HANDLE device, DWORD code, LPVOID in, DWORD inSize, LPVOID out, DWORD outSize, DWORD* returned,
                     LPOVERLAPPED overlapped);
BOOL GetOverlappedResult(HANDLE file, LPOVERLAPPED overlapped, DWORD* transferred, BOOL wait);
BOOL CancelIo(HANDLE file);

namespace win32 {

// What a handle from CreateFile refers to. Each operation returns TRUE, or
// FALSE after SetLastError. A device given an OVERLAPPED may finish later:
// it returns FALSE with ERROR_IO_PENDING, keeps the caller's buffers (the
// caller must keep them alive, as on Windows) and calls completeOverlapped.
class FileObject : public HandleObject {
public:
    virtual BOOL read(void* buffer, DWORD size, DWORD* done, OVERLAPPED* overlapped);
    virtual BOOL write(const void* buffer, DWORD size, DWORD* done, OVERLAPPED* overlapped);
    virtual BOOL seek(LONGLONG distance, DWORD method, ULONGLONG* position);
    virtual BOOL control(DWORD code, const void* in, DWORD inSize, void* out, DWORD outSize, DWORD* returned,
                         OVERLAPPED* overlapped);
    virtual BOOL cancel(); // CancelIo: pending requests end with ERROR_OPERATION_ABORTED
};

// Marks an overlapped request finished and sets its event.
void completeOverlapped(OVERLAPPED* overlapped, DWORD error, DWORD transferred);
// Marks an overlapped request pending (before the device returns ERROR_IO_PENDING).
void startOverlapped(OVERLAPPED* overlapped);

struct OpenRequest {
    const char* path; // device name without the "\\.\" prefix, or the whole file path
    DWORD access;
    DWORD share;
    DWORD disposition;
    DWORD flags;
};

// A device backend: a driver model attached under a name opens one
// FileObject per CreateFile. Returning null means the open failed; the
// device sets the Win32 error.
class Device {
public:
    virtual ~Device();
    virtual FileObject* open(const OpenRequest& request) = 0;
};

// Attach a device under its name (case-insensitive, as Windows device names
// are); the caller keeps ownership and detaches it before destroying it.
void attachDevice(const char* name, Device* device);
void detachDevice(const char* name);

// Paths that are not device paths (files, ports named without "\\.\") are
// offered to each opener in turn; the first one that does not answer
// ERROR_PATH_NOT_FOUND wins.
using FileOpener = FileObject* (*)(const OpenRequest& request, DWORD* error);
void addFileOpener(FileOpener opener);

} // namespace win32
