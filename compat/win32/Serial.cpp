// COM ports over termios: device mapping, comm state, time-outs, background reads, line errors.
#include "win32/Serial.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "win32/Sync.h"

// Makes Linux terminals usable through the Win32 serial calls. A COM name leads to a number, the
// device map turns the number into a path, and openPort opens, locks and configures that terminal
// as a ComPort. The public calls look the ComPort up from its handle and pass the work on. The
// descriptor is non-blocking throughout, so waiting is done with poll under the caller's
// time-outs, and an overlapped read that can't finish at once moves to a background thread. That
// thread must be stopped through cancelRead before another read starts or the port goes away.
DWORD win32DcbFlags(const DCB& dcb)
{
    DWORD flags;
    // The bit-fields follow the two DWORDs DCBlength and BaudRate, hence offset 8. Copying the
    // bytes avoids reading the structure through a pointer of another type.
    std::memcpy(&flags, reinterpret_cast<const BYTE*>(&dcb) + 8, sizeof flags);
    return flags;
}

void win32SetDcbFlags(DCB& dcb, DWORD flags)
{
    std::memcpy(reinterpret_cast<BYTE*>(&dcb) + 8, &flags, sizeof flags);
}

namespace {

// Port number of "COMn" or "\\.\COMn" (any case), or -1 for another name.
int comPortNumber(const char* name)
{
    // The literal is the four characters of the device prefix, backslash, backslash, dot,
    // backslash.
    if (std::strncmp(name, "\\\\.\\", 4) == 0)
        name += 4;
    // The tests run left to right and stop at the first mismatch, so a name shorter than three
    // characters is not read past its terminator.
    if (std::toupper(static_cast<unsigned char>(name[0])) != 'C' ||
        std::toupper(static_cast<unsigned char>(name[1])) != 'O' ||
        std::toupper(static_cast<unsigned char>(name[2])) != 'M')
        return -1;
    name += 3;
    if (*name == '\0')
        return -1;
    int port = 0;
    for (; *name != '\0'; ++name) {
        // The bound is tested before the next digit is added, so at most four significant digits
        // get through and port can't overflow: "COM1234" gives 1234, which openPort then refuses,
        // and "COM12345" gives -1.
        if (!std::isdigit(static_cast<unsigned char>(*name)) || port > 999)
            return -1;
        port = port * 10 + (*name - '0');
    }
    return port;
}

// Gives 0 for a rate outside the table, which setState takes as an invalid parameter. In termios 0
// is B0, a request to hang up, so it must not reach the line.
speed_t speedOf(DWORD baud)
{
    switch (baud) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    default: return 0;
    }
}

using Clock = std::chrono::steady_clock;

int msUntil(Clock::time_point deadline)
{
    // A deadline already passed gives 0, because poll takes a negative time-out as waiting
    // forever. Part milliseconds are dropped, so 0.6 ms left also counts as expired.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left < 0 ? 0 : static_cast<int>(left);
}

// The line's data calls, through the test seam (defined with the device map).
ssize_t lineRead(int fd, void* buffer, std::size_t count);
ssize_t lineWrite(int fd, const void* buffer, std::size_t count);

// Owns the descriptor, the pipe that wakes a waiting read, and at most one reader thread. The DCB
// and time-outs are kept as the caller gave them, since termios can't hold all of their fields.
class ComPort final : public win32::FileObject {
public:
    ComPort(int fd, bool overlapped) : _fd(fd), _overlapped(overlapped)
    {
        // Without a pipe both ends are -1, and the code that uses them tests for that.
        if (::pipe2(_cancel, O_CLOEXEC | O_NONBLOCK) != 0)
            _cancel[0] = _cancel[1] = -1;
        std::memset(&_dcb, 0, sizeof _dcb);
        _dcb.DCBlength = sizeof(DCB);
        _dcb.BaudRate = 9600;
        _dcb.ByteSize = 8;
        _dcb.fBinary = 1;
        _dcb.fDtrControl = DTR_CONTROL_ENABLE;
        _dcb.fRtsControl = RTS_CONTROL_ENABLE;
        _dcb.XonChar = 0x11;
        _dcb.XoffChar = 0x13;
        // All-zero time-outs mean no limit: a read then waits until every byte asked for has come.
        std::memset(&_timeouts, 0, sizeof _timeouts);
        serial_icounter_struct counts{};
        // The counters are taken as a starting point, so line errors from before this open are not
        // reported. A driver without them, such as a pseudo-terminal's, leaves _haveCounts false.
        _haveCounts = ::ioctl(_fd, TIOCGICOUNT, &counts) == 0;
        if (_haveCounts)
            _counts = counts;
    }

    ~ComPort() override
    {
        // The reader uses this object and its descriptor, so it is joined before either goes.
        // Destroying a std::thread that is still joinable would also end the program.
        cancelRead();
        ::close(_fd);
        if (_cancel[0] >= 0) {
            ::close(_cancel[0]);
            ::close(_cancel[1]);
        }
    }

    BOOL read(void* buffer, DWORD count, DWORD* read, OVERLAPPED* overlapped) override;
    BOOL write(const void* buffer, DWORD count, DWORD* written, OVERLAPPED* overlapped) override;

    // Returns the stored copy, not what the terminal reports, so fields that have no termios
    // counterpart come back as they were set.
    BOOL getState(DCB* dcb) const
    {
        *dcb = _dcb;
        return TRUE;
    }
    BOOL setState(const DCB& dcb);
    BOOL setTimeouts(const COMMTIMEOUTS& timeouts)
    {
        _timeouts = timeouts;
        return TRUE;
    }
    BOOL getTimeouts(COMMTIMEOUTS* timeouts) const
    {
        *timeouts = _timeouts;
        return TRUE;
    }
    BOOL purge(DWORD flags);
    BOOL clearError(DWORD* errors, COMSTAT* status);
    // Bits gather here until the next clearError takes them; the lock allows this from another
    // thread.
    void inject(DWORD errors)
    {
        std::lock_guard<std::mutex> lock(_errorMutex);
        _injected |= errors;
    }
    void cancelRead();
    BOOL cancel() override
    {
        cancelRead();
        return TRUE;
    }

private:
    // Blocking read under the time-outs; returns 0 or a Win32 error.
    DWORD readBlocking(BYTE* buffer, DWORD count, DWORD* got);
    // This combination asks for whatever is already queued, with no waiting even when that is
    // nothing.
    bool immediateMode() const
    {
        return _timeouts.ReadIntervalTimeout == MAXDWORD && _timeouts.ReadTotalTimeoutMultiplier == 0 &&
               _timeouts.ReadTotalTimeoutConstant == 0;
    }
    // Polls with a zero time-out, so it does not wait. The hang-up and error bits are reported
    // whether asked for or not; incoming data alone does not count.
    bool hungUp() const
    {
        pollfd p{_fd, POLLIN, 0};
        return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
    }
    void complete(OVERLAPPED* overlapped, DWORD status, DWORD bytes);

    int _fd;
    bool _overlapped;
    // Read end first, write end second; a byte in it tells readBlocking to give up.
    int _cancel[2];
    DCB _dcb;
    COMMTIMEOUTS _timeouts;
    std::thread _reader; // the one background read in flight, if any
    std::mutex _errorMutex;
    DWORD _injected = 0;
    bool _haveCounts = false;
    // Counter values at the last clearError, or at open before the first one.
    serial_icounter_struct _counts{};
};

// The cast gives null for a handle to another kind of object, which WITH_PORT turns into
// ERROR_INVALID_HANDLE.
ComPort* portFromHandle(HANDLE handle) { return dynamic_cast<ComPort*>(win32::fromHandle(handle)); }

// errno of a failed read or write, as the port's callers see it.
DWORD lineError(int err)
{
    // A terminal that has hung up fails with EIO, so this gives the same error as the hungUp
    // checks do.
    return err == EIO ? ERROR_ACCESS_DENIED : win32ErrorFromErrno(err);
}

// Checks the request before changing the line, and stores it after the terminal has taken it. A
// refused state therefore leaves getState returning the former one.
BOOL ComPort::setState(const DCB& dcb)
{
    termios tio{};
    if (::tcgetattr(_fd, &tio) != 0) {
        SetLastError(lineError(errno));
        return FALSE;
    }
    speed_t speed = speedOf(dcb.BaudRate);
    if (speed == 0 || dcb.ByteSize < 5 || dcb.ByteSize > 8 || dcb.Parity > SPACEPARITY ||
        dcb.StopBits > TWOSTOPBITS) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    ::cfmakeraw(&tio);
    // CLOCAL ignores the carrier line, so a device that doesn't raise it still works; CREAD turns
    // the receiver on.
    tio.c_cflag |= CLOCAL | CREAD;
    // The flags start from the terminal's current ones, so bits from an earlier state must be
    // cleared before the new ones are set.
    tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    static constexpr tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
    // Sizes 5 to 8 map to indexes 0 to 3; the range check above keeps the index inside the table.
    tio.c_cflag |= kSizes[dcb.ByteSize - 5];
    if (dcb.Parity == ODDPARITY || dcb.Parity == EVENPARITY)
        tio.c_cflag |= PARENB | (dcb.Parity == ODDPARITY ? PARODD : 0);
    if (dcb.StopBits != ONESTOPBIT)
        tio.c_cflag |= CSTOPB;
    if (dcb.fOutxCtsFlow)
        tio.c_cflag |= CRTSCTS;
    // IXON makes our output obey the other side's XOFF; IXOFF below makes the terminal send XOFF
    // when its input fills up.
    if (dcb.fOutX)
        tio.c_iflag |= IXON;
    if (dcb.fInX)
        tio.c_iflag |= IXOFF;
    tio.c_cc[VSTART] = static_cast<cc_t>(dcb.XonChar);
    tio.c_cc[VSTOP] = static_cast<cc_t>(dcb.XoffChar);
    // With both at 0 a read returns at once, with 0 bytes when none are queued. The read loops
    // rely on this: 0 means nothing yet, not the end of the data.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    ::cfsetispeed(&tio, speed);
    ::cfsetospeed(&tio, speed);
    if (::tcsetattr(_fd, TCSANOW, &tio) != 0) {
        SetLastError(lineError(errno));
        return FALSE;
    }
    // Modem lines; a pseudo-terminal has none, so failures are not errors here.
    int dtr = TIOCM_DTR;
    ::ioctl(_fd, dcb.fDtrControl == DTR_CONTROL_DISABLE ? TIOCMBIC : TIOCMBIS, &dtr);
    int rts = TIOCM_RTS;
    ::ioctl(_fd, dcb.fRtsControl == RTS_CONTROL_DISABLE ? TIOCMBIC : TIOCMBIS, &rts);
    _dcb = dcb;
    // The caller's length field may hold anything, so the stored copy gets the true size.
    _dcb.DCBlength = sizeof(DCB);
    return TRUE;
}

void ComPort::complete(OVERLAPPED* overlapped, DWORD status, DWORD bytes)
{
    win32::completeOverlapped(overlapped, status, bytes);
}

// Takes what is queued, then polls for more until count is reached, a time-out runs out, the line
// fails or cancelRead wakes it. Running out of time is success with fewer bytes. On an error *got
// still tells how many bytes arrived before it.
DWORD ComPort::readBlocking(BYTE* buffer, DWORD count, DWORD* got)
{
    *got = 0;
    // One copy serves the whole read, so its limits stay consistent with each other.
    const COMMTIMEOUTS t = _timeouts;
    // MAXDWORD interval with MAXDWORD multiplier: return as soon as one byte is in.
    const bool anyByte = t.ReadIntervalTimeout == MAXDWORD && t.ReadTotalTimeoutMultiplier == MAXDWORD &&
                         t.ReadTotalTimeoutConstant != 0 && t.ReadTotalTimeoutConstant != MAXDWORD;
    // Worked out in 64 bits, as multiplier times count can pass 32. Multiplier 10, constant 50 and
    // count 4 give 90 ms. In the any-byte mode the multiplier is a marker, so the constant stands
    // alone.
    unsigned long long totalMs = anyByte ? t.ReadTotalTimeoutConstant
                                         : static_cast<unsigned long long>(t.ReadTotalTimeoutMultiplier) * count +
                                               t.ReadTotalTimeoutConstant;
    const bool hasTotal = totalMs != 0;
    // An interval of MAXDWORD is a mode marker and 0 means unused, so neither is a gap to time.
    const bool hasInterval = !anyByte && t.ReadIntervalTimeout != 0 && t.ReadIntervalTimeout != MAXDWORD;
    const Clock::time_point start = Clock::now();
    const Clock::time_point deadline = start + std::chrono::milliseconds(hasTotal ? totalMs : 0);
    Clock::time_point lastByte = start;
    while (*got < count) {
        ssize_t n = lineRead(_fd, buffer + *got, count - *got);
        if (n > 0) {
            *got += static_cast<DWORD>(n);
            // The gap is measured from the latest bytes, so each arrival restarts it.
            lastByte = Clock::now();
            if (anyByte)
                break;
            continue;
        }
        // EAGAIN and EINTR mean only that nothing came this time; the loop goes on to wait.
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return lineError(errno);
        // Tested after an empty read, so bytes received before the hang-up are delivered first.
        // Without it, a hung-up line that reads as 0 bytes would look merely quiet.
        if (hungUp())
            return ERROR_ACCESS_DENIED;
        // -1 lets poll wait without limit when neither time-out applies.
        int wait = -1;
        if (hasTotal)
            wait = msUntil(deadline);
        // The interval starts to count with the first byte, so silence before it is bounded by the
        // total alone. With 90 ms of total left, an interval of 20 and the last byte 5 ms ago, the
        // wait is 15 ms.
        if (hasInterval && *got > 0) {
            int interval = msUntil(lastByte + std::chrono::milliseconds(t.ReadIntervalTimeout));
            wait = wait < 0 ? interval : std::min(wait, interval);
        }
        if (wait == 0)
            break;
        pollfd p[2] = {{_fd, POLLIN, 0}, {_cancel[0], POLLIN, 0}};
        // Without a pipe just the line is polled, and p[1].revents keeps its initial 0 for the
        // test below.
        int r = ::poll(p, _cancel[0] >= 0 ? 2 : 1, wait);
        if (r < 0 && errno != EINTR)
            return lineError(errno);
        // A cancel goes ahead of data that arrives together with it. The wake-up byte stays in the
        // pipe for cancelRead to remove.
        if (r > 0 && (p[1].revents & POLLIN) != 0)
            return ERROR_OPERATION_ABORTED;
        // While input is still readable a hang-up is left for a later round, so the remaining
        // bytes are fetched first.
        if (r > 0 && (p[0].revents & POLLIN) == 0 && (p[0].revents & (POLLHUP | POLLERR)) != 0)
            return ERROR_ACCESS_DENIED;
    }
    return ERROR_SUCCESS;
}

// Takes one of three ways: a blocking or immediate read on the calling thread, an overlapped read
// whose bytes are already queued, or a background read. On failure *read stays 0, even if some
// bytes came in.
BOOL ComPort::read(void* buffer, DWORD count, DWORD* read, OVERLAPPED* overlapped)
{
    if (read != nullptr)
        *read = 0;
    if (_overlapped && overlapped == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    BYTE* bytes = static_cast<BYTE*>(buffer);
    if (!_overlapped || immediateMode()) {
        DWORD got = 0;
        DWORD status = ERROR_SUCCESS;
        if (immediateMode()) {
            // A request for 0 bytes skips the read and the hang-up test and succeeds.
            ssize_t n = count == 0 ? 0 : lineRead(_fd, bytes, count);
            if (n > 0)
                got = static_cast<DWORD>(n);
            else if (n < 0 && errno != EAGAIN && errno != EINTR)
                status = lineError(errno);
            else if (count != 0 && hungUp()) // a hung-up pty reads as end of file
                status = ERROR_ACCESS_DENIED;
        } else {
            status = readBlocking(bytes, count, &got);
        }
        // An overlapped read that ends at once is still completed through its OVERLAPPED, so a
        // caller that waits on that gets its answer too.
        if (_overlapped)
            complete(overlapped, status, got);
        if (status != ERROR_SUCCESS) {
            SetLastError(status);
            return FALSE;
        }
        if (read != nullptr)
            *read = got;
        return TRUE;
    }
    // Overlapped with waiting time-outs: finish at once when the bytes are in,
    // else continue in the background.
    cancelRead();
    int queued = 0;
    // With 16 bytes queued and 8 asked for, readBlocking finds them all without waiting, so no
    // thread is needed.
    if (::ioctl(_fd, FIONREAD, &queued) == 0 && static_cast<DWORD>(queued) >= count) {
        DWORD got = 0;
        DWORD status = readBlocking(bytes, count, &got);
        complete(overlapped, status, got);
        if (status != ERROR_SUCCESS) {
            SetLastError(status);
            return FALSE;
        }
        if (read != nullptr)
            *read = got;
        return TRUE;
    }
    // Marked as started before the thread exists, so the thread's completion can't come first.
    win32::startOverlapped(overlapped);
    // The thread keeps plain pointers: the buffer and the OVERLAPPED must stay valid until
    // completion. Assigning to a joinable std::thread would end the program, which is why
    // cancelRead has joined the former reader above.
    _reader = std::thread([this, bytes, count, overlapped] {
        DWORD got = 0;
        DWORD status = readBlocking(bytes, count, &got);
        complete(overlapped, status, got);
    });
    // FALSE with this error means the read is under way, not that it failed.
    SetLastError(ERROR_IO_PENDING);
    return FALSE;
}

// Runs to its end on the calling thread even for an overlapped port, so it does not report
// ERROR_IO_PENDING; the OVERLAPPED is complete on return.
BOOL ComPort::write(const void* buffer, DWORD count, DWORD* written, OVERLAPPED* overlapped)
{
    if (written != nullptr)
        *written = 0;
    if (_overlapped && overlapped == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const BYTE* bytes = static_cast<const BYTE*>(buffer);
    // Multiplier 1, constant 100 and 20 bytes give 120 ms for the whole write, not for each piece.
    // A total of 0 sets no limit.
    unsigned long long totalMs = static_cast<unsigned long long>(_timeouts.WriteTotalTimeoutMultiplier) * count +
                                 _timeouts.WriteTotalTimeoutConstant;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(totalMs);
    DWORD done = 0;
    DWORD status = ERROR_SUCCESS;
    if (hungUp())
        status = ERROR_ACCESS_DENIED;
    while (status == ERROR_SUCCESS && done < count) {
        ssize_t n = lineWrite(_fd, bytes + done, count - done);
        if (n > 0) {
            // The descriptor is non-blocking, so a full output queue may take just part of the
            // data; the rest is sent from here on.
            done += static_cast<DWORD>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            status = lineError(errno);
            break;
        }
        int wait = totalMs != 0 ? msUntil(deadline) : -1;
        if (wait == 0)
            break; // a write time-out is a short write, not a failure
        pollfd p{_fd, POLLOUT, 0};
        if (::poll(&p, 1, wait) > 0 && (p.revents & (POLLHUP | POLLERR)) != 0)
            status = ERROR_ACCESS_DENIED;
    }
    if (_overlapped)
        complete(overlapped, status, done);
    // A failure after part of the data leaves *written at 0; the count so far goes to the
    // OVERLAPPED alone.
    if (status != ERROR_SUCCESS) {
        SetLastError(status);
        return FALSE;
    }
    if (written != nullptr)
        *written = done;
    return TRUE;
}

// Stops the background read, if there is one, and returns after its thread has ended. From then on
// the reader touches neither the buffer nor the OVERLAPPED.
void ComPort::cancelRead()
{
    // A thread that has finished but was not joined is still joinable, so this also tidies up
    // after a read that completed by itself.
    if (!_reader.joinable())
        return;
    if (_cancel[1] >= 0) {
        char c = 1;
        [[maybe_unused]] ssize_t n = ::write(_cancel[1], &c, 1);
    }
    _reader.join();
    char drain[16];
    // The reader leaves the wake-up byte unread, or had ended before it came. Left in the pipe, it
    // would abort the next read at its first poll. The pipe is non-blocking, so the loop ends once
    // it is empty.
    while (_cancel[0] >= 0 && ::read(_cancel[0], drain, sizeof drain) > 0) {
    }
}

BOOL ComPort::purge(DWORD flags)
{
    // The read is stopped before the flush, so it can't take bytes that are about to be thrown
    // away.
    if ((flags & PURGE_RXABORT) != 0)
        cancelRead();
    // -1 stands for no flush: a purge that asks for neither queue to be cleared succeeds without
    // touching them.
    int queue = -1;
    if ((flags & PURGE_RXCLEAR) != 0 && (flags & PURGE_TXCLEAR) != 0)
        queue = TCIOFLUSH;
    else if ((flags & PURGE_RXCLEAR) != 0)
        queue = TCIFLUSH;
    else if ((flags & PURGE_TXCLEAR) != 0)
        queue = TCOFLUSH;
    if (queue >= 0 && ::tcflush(_fd, queue) != 0) {
        SetLastError(lineError(errno));
        return FALSE;
    }
    return TRUE;
}

BOOL ComPort::clearError(DWORD* errors, COMSTAT* status)
{
    if (hungUp()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    DWORD found = 0;
    {
        // Reading and clearing under one lock keeps bits injected at the same moment from being
        // lost.
        std::lock_guard<std::mutex> lock(_errorMutex);
        found = _injected;
        _injected = 0;
    }
    serial_icounter_struct counts{};
    if (_haveCounts && ::ioctl(_fd, TIOCGICOUNT, &counts) == 0) {
        // Any difference counts, so several errors of one kind give one bit: a move from 3 to 5
        // sets CE_FRAME, and the next call, finding 5 again, does not.
        if (counts.frame != _counts.frame)
            found |= CE_FRAME;
        if (counts.parity != _counts.parity)
            found |= CE_RXPARITY;
        if (counts.overrun != _counts.overrun)
            found |= CE_OVERRUN;
        if (counts.buf_overrun != _counts.buf_overrun)
            found |= CE_RXOVER;
        if (counts.brk != _counts.brk)
            found |= CE_BREAK;
        // The new values become the starting point, so each error is reported once.
        _counts = counts;
    }
    if (errors != nullptr)
        *errors = found;
    if (status != nullptr) {
        std::memset(status, 0, sizeof *status);
        int in = 0, out = 0;
        if (::ioctl(_fd, FIONREAD, &in) == 0 && in > 0)
            status->cbInQue = static_cast<DWORD>(in);
        if (::ioctl(_fd, TIOCOUTQ, &out) == 0 && out > 0)
            status->cbOutQue = static_cast<DWORD>(out);
        int lines = 0;
        // Output counts as held when CTS flow control is on and the line is low; a terminal
        // without modem lines fails the ioctl and reports no hold.
        if (_dcb.fOutxCtsFlow && ::ioctl(_fd, TIOCMGET, &lines) == 0 && (lines & TIOCM_CTS) == 0)
            status->fCtsHold = 1;
    }
    return TRUE;
}


// Opens the port the map names for COM n; null with *error set on failure.
ComPort* openPort(int port, DWORD flags, DWORD* error);

// A COM device as CreateFileA sees it: one per port number, looked up at open.
class ComDevice final : public win32::Device {
public:
    explicit ComDevice(int port) : _port(port) {}
    win32::FileObject* open(const win32::OpenRequest& request) override
    {
        DWORD error = ERROR_SUCCESS;
        // The path is looked up at each open, so a changed mapping takes effect without attaching
        // the device again.
        ComPort* port = openPort(_port, request.flags, &error);
        if (port == nullptr)
            SetLastError(error);
        return port;
    }

private:
    int _port;
};

// The highest port number accepted, and the length of the device array, where port n sits at index
// n - 1.
constexpr int kMaxPort = 255;

// The configured COM-number-to-path table and the devices attached for it (a
// named singleton of this stand-in; it lives for the process).
class ComDeviceMap {
public:
    // The first call builds the map and thereby attaches the devices; later calls return the same
    // one.
    static ComDeviceMap& instance()
    {
        static ComDeviceMap map;
        return map;
    }
    void set(int port, const char* path)
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // A null or empty path removes the entry, after which find falls back to the environment
        // variable.
        if (path == nullptr || *path == '\0')
            _paths.erase(port);
        else
            _paths[port] = path;
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _paths.clear();
    }
    // The table goes ahead of the environment variable MS_COMn. An empty result tells openPort
    // that no device is mapped.
    std::string find(int port)
    {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            auto it = _paths.find(port);
            if (it != _paths.end())
                return it->second;
        }
        // The longest name, "MS_COM255", takes 10 bytes with its terminator.
        char name[16];
        std::snprintf(name, sizeof name, "MS_COM%d", port);
        const char* env = std::getenv(name);
        return env != nullptr ? std::string(env) : std::string();
    }
    // A port that cannot be opened is named on stderr with the cause, once per cause until
    // it opens again: a driver that retries must not fill the console.
    void reportOpenFailure(int port, const std::string& path, const char* cause)
    {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            // A port without an earlier failure gets an empty entry here, which differs from the
            // causes openPort passes, so its first failure is printed.
            std::string& last = _reported[port];
            if (last == cause)
                return;
            last = cause;
        }
        if (path.empty())
            std::fprintf(stderr, "win32: COM%d cannot be opened: %s\n", port, cause);
        else
            std::fprintf(stderr, "win32: COM%d (%s) cannot be opened: %s\n", port, path.c_str(), cause);
    }
    void reportOpened(int port)
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Forgetting the last cause lets the same failure be printed again after a successful
        // open.
        _reported.erase(port);
    }

private:
    ComDeviceMap()
    {
        for (int port = 1; port <= kMaxPort; ++port) {
            _devices[port - 1] = std::make_unique<ComDevice>(port);
            char name[16];
            std::snprintf(name, sizeof name, "COM%d", port);
            // The registry gets a plain pointer while the map keeps ownership, so the devices must
            // live as long as names can be opened.
            win32::attachDevice(name, _devices[port - 1].get());
        }
        win32::addFileOpener(&openBareName);
    }
    // "COM7" without the "\\.\" prefix.
    static win32::FileObject* openBareName(const win32::OpenRequest& request, DWORD* error)
    {
        // "COM0" parses as a port and is refused by openPort with ERROR_FILE_NOT_FOUND; a name of
        // another form gets kPathNotFound here.
        int port = comPortNumber(request.path);
        if (port < 0) {
            *error = kPathNotFound;
            return nullptr;
        }
        return openPort(port, request.flags, error);
    }
    static constexpr DWORD kPathNotFound = 3; // ERROR_PATH_NOT_FOUND: not a name of ours

    // Guards _paths and _reported, which ports opened on different threads share.
    std::mutex _mutex;
    std::map<int, std::string> _paths;
    std::map<int, std::string> _reported;
    std::unique_ptr<ComDevice> _devices[kMaxPort];

public:
    // Atomic because the line calls load it, possibly on the reader thread, while a test replaces
    // it.
    std::atomic<const Win32SerialSys*> sys{nullptr};
};

ssize_t lineRead(int fd, void* buffer, std::size_t count)
{
    // Loaded once, so the test and the call use the same table. A replacement must report failures
    // through errno as read does, since the callers examine it. Either function may be null to
    // keep the system's own.
    const Win32SerialSys* sys = ComDeviceMap::instance().sys.load();
    if (sys != nullptr && sys->read != nullptr)
        return sys->read(fd, buffer, count);
    return ::read(fd, buffer, count);
}

ssize_t lineWrite(int fd, const void* buffer, std::size_t count)
{
    const Win32SerialSys* sys = ComDeviceMap::instance().sys.load();
    if (sys != nullptr && sys->write != nullptr)
        return sys->write(fd, buffer, count);
    return ::write(fd, buffer, count);
}

// Finds the path, opens it, checks that it is a terminal, locks it and sets the starting state.
// Each failure closes what was opened and sets *error.
ComPort* openPort(int port, DWORD flags, DWORD* error)
{
    if (port <= 0 || port > kMaxPort) {
        *error = ERROR_FILE_NOT_FOUND;
        return nullptr;
    }
    ComDeviceMap& map = ComDeviceMap::instance();
    std::string path = map.find(port);
    if (path.empty()) {
        char cause[64];
        std::snprintf(cause, sizeof cause, "no device is mapped (MS_COM%d is not set)", port);
        map.reportOpenFailure(port, path, cause);
        *error = ERROR_FILE_NOT_FOUND;
        return nullptr;
    }
    // O_NONBLOCK keeps the open from waiting for a carrier and stays on for the port's life, as
    // the read and write loops need it. O_NOCTTY keeps the line from becoming the program's
    // controlling terminal.
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Saved first, because printing the report may change errno.
        const int err = errno;
        map.reportOpenFailure(port, path, std::strerror(err));
        *error = win32ErrorFromErrno(err);
        return nullptr;
    }
    if (!::isatty(fd)) {
        ::close(fd);
        map.reportOpenFailure(port, path, "not a terminal");
        *error = ERROR_FILE_NOT_FOUND;
        return nullptr;
    }
    // Share mode 0: one holder at a time, across processes too.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        map.reportOpenFailure(port, path, "held by another program");
        *error = ERROR_ACCESS_DENIED;
        return nullptr;
    }
    map.reportOpened(port);
    // From here the ComPort owns the descriptor, so deleting it also closes the line and drops the
    // lock.
    auto* object = new ComPort(fd, (flags & FILE_FLAG_OVERLAPPED) != 0);
    DCB initial;
    object->getState(&initial);
    if (!object->setState(initial)) { // raw 8N1 at 9600 until the caller sets its own state
        *error = GetLastError();
        delete object;
        return nullptr;
    }
    return object;
}

} // namespace

// Declares port in the calling function and returns FALSE from it when the handle is no COM port,
// so it fits functions that return BOOL, once in each.
#define WITH_PORT(handle)                                                                                    \
    ComPort* port = portFromHandle(handle);                                                                  \
    if (port == nullptr) {                                                                                   \
        SetLastError(ERROR_INVALID_HANDLE);                                                                  \
        return FALSE;                                                                                        \
    }

// The event mask is accepted and ignored; the call tells just whether the handle is a port.
BOOL SetCommMask(HANDLE file, DWORD)
{
    WITH_PORT(file);
    return TRUE;
}

BOOL SetupComm(HANDLE file, DWORD, DWORD)
{
    WITH_PORT(file); // the kernel's tty buffers stand in for the queues
    return TRUE;
}

BOOL PurgeComm(HANDLE file, DWORD flags)
{
    WITH_PORT(file);
    return port->purge(flags);
}

BOOL GetCommState(HANDLE file, DCB* dcb)
{
    WITH_PORT(file);
    if (dcb == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return port->getState(dcb);
}

BOOL SetCommState(HANDLE file, const DCB* dcb)
{
    WITH_PORT(file);
    if (dcb == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return port->setState(*dcb);
}

BOOL GetCommTimeouts(HANDLE file, COMMTIMEOUTS* timeouts)
{
    WITH_PORT(file);
    if (timeouts == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return port->getTimeouts(timeouts);
}

BOOL SetCommTimeouts(HANDLE file, const COMMTIMEOUTS* timeouts)
{
    WITH_PORT(file);
    if (timeouts == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return port->setTimeouts(*timeouts);
}

BOOL ClearCommError(HANDLE file, DWORD* errors, COMSTAT* status)
{
    WITH_PORT(file);
    return port->clearError(errors, status);
}

// The bits show up in the next ClearCommError, joined with the line's own errors, and are then
// gone.
BOOL win32InjectCommErrors(HANDLE file, DWORD errors)
{
    WITH_PORT(file);
    port->inject(errors);
    return TRUE;
}

// Has to run before COM names can be opened, as building the map is what attaches them. Further
// calls change nothing.
void win32RegisterComPorts() { ComDeviceMap::instance(); }
// Keeps the pointer, not a copy, so the table must stay valid until it is replaced; null brings
// back the system calls.
void win32SetSerialSys(const Win32SerialSys* sys) { ComDeviceMap::instance().sys = sys; }
void win32SetComDevicePath(int port, const char* path) { ComDeviceMap::instance().set(port, path); }
// Ports that are open keep their line, and the MS_COMn variables still apply to later opens.
void win32ClearComDevicePaths() { ComDeviceMap::instance().clear(); }
