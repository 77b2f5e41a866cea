// The reader's serial port over the project's Win32 COM stand-in.
#include "Sci.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "win32/Serial.h"

namespace pluma {

namespace {

// The console's unit check only says "Err No.1": this names the device and why it failed.
void reportOpenFailure(const char* name, int port, DWORD error)
{
    char variable[16];
    std::snprintf(variable, sizeof variable, "MS_COM%d", port);
    const char* path = std::getenv(variable);
    if (path == nullptr || *path == 0) {
        std::fprintf(stderr, "PlumaReader: %s is not mapped to a device: set %s to the reader's serial device\n", name,
                     variable);
    } else if (error == ERROR_ACCESS_DENIED) {
        std::fprintf(stderr, "PlumaReader: %s (%s) cannot be opened: another program holds it, or this user may not "
                             "open it\n",
                     name, path);
    } else if (error == ERROR_FILE_NOT_FOUND) {
        std::fprintf(stderr, "PlumaReader: %s (%s) cannot be opened: no such serial device\n", name, path);
    } else {
        std::fprintf(stderr, "PlumaReader: %s (%s) cannot be opened: error %lu\n", name, path, (unsigned long)error);
    }
    std::fflush(stderr);
}

} // namespace

cSci::~cSci() { close(); }

bool cSci::open(int port)
{
    if (port < 1 || port > 9)
        return false;
    close();
    char name[8];
    std::snprintf(name, sizeof name, "COM%d", port);
    win32RegisterComPorts();
    HANDLE h = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE || h == nullptr) {
        reportOpenFailure(name, port, GetLastError());
        return false;
    }
    handle = h;
    return true;
}

bool cSci::configure(const Settings& settings)
{
    if (handle == nullptr)
        return false;
    DCB dcb{};
    if (!GetCommState(HANDLE(handle), &dcb))
        return false;
    dcb.BaudRate = settings.baud;
    dcb.StopBits = settings.stopBits == 2 ? TWOSTOPBITS : ONESTOPBIT;
    dcb.Parity = settings.parity == 1 ? EVENPARITY : settings.parity == 2 ? ODDPARITY : NOPARITY;
    dcb.ByteSize = 8;
    const bool accepted = SetCommState(HANDLE(handle), &dcb) != FALSE;
    COMMTIMEOUTS t{MAXDWORD, 0, 0, 0, 0};
    SetCommTimeouts(HANDLE(handle), &t);
    return accepted;
}

long cSci::read(std::uint8_t* buffer, std::size_t size)
{
    if (handle == nullptr || size > 0x7FFFFFFFu)
        return -1;
    DWORD done = 0;
    if (!ReadFile(HANDLE(handle), buffer, DWORD(size), &done, nullptr))
        return -1;
    return long(done);
}

long cSci::write(const std::uint8_t* bytes, std::size_t size)
{
    if (handle == nullptr || size > 0x7FFFFFFFu)
        return -1;
    DWORD done = 0;
    if (!WriteFile(HANDLE(handle), bytes, DWORD(size), &done, nullptr))
        return -1;
    return long(done);
}

void cSci::close()
{
    if (handle != nullptr) {
        CloseHandle(HANDLE(handle));
        handle = nullptr;
    }
}

} // namespace pluma
