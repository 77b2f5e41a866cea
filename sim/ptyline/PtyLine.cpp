// Pseudo-terminal master with raw line settings and a link that follows re-plugging.
#include "ptyline/PtyLine.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace sim {

PtyLine::PtyLine(std::string linkPath) : link(std::move(linkPath)) { plugIn(); }

PtyLine::~PtyLine()
{
    hangUp();
    if (!link.empty())
        ::unlink(link.c_str());
}

bool PtyLine::plugIn()
{
    hangUp();
    master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0)
        return false;
    if (::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        hangUp();
        return false;
    }
    slave = ::ptsname(master);
    slaveHold = ::open(slave.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slaveHold >= 0) {
        // Raw both ways: no echo, no line editing, no CR/LF mapping.
        termios tio{};
        ::tcgetattr(slaveHold, &tio);
        ::cfmakeraw(&tio);
        ::tcsetattr(slaveHold, TCSANOW, &tio);
    }
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    if (!link.empty()) {
        ::unlink(link.c_str());
        if (::symlink(slave.c_str(), link.c_str()) != 0)
            std::perror("ptyline: symlink");
    }
    return true;
}

void PtyLine::hangUp()
{
    if (slaveHold >= 0)
        ::close(slaveHold);
    if (master >= 0)
        ::close(master);
    slaveHold = master = -1;
}

long PtyLine::read(std::uint8_t* buffer, std::size_t capacity, int timeoutMs)
{
    if (master < 0)
        return -1;
    pollfd p{master, POLLIN, 0};
    int r = ::poll(&p, 1, timeoutMs);
    if (r <= 0 || (p.revents & POLLIN) == 0)
        return 0;
    ssize_t n = ::read(master, buffer, capacity);
    return n > 0 ? long(n) : 0;
}

bool PtyLine::waitReadable(int timeoutMs)
{
    if (master < 0)
        return false;
    pollfd p{master, POLLIN, 0};
    return ::poll(&p, 1, timeoutMs) > 0 && (p.revents & POLLIN) != 0;
}

std::size_t PtyLine::pendingInput() const
{
    int n = 0;
    return master >= 0 && ::ioctl(master, FIONREAD, &n) == 0 && n > 0 ? std::size_t(n) : 0;
}

std::size_t PtyLine::pendingOutput() const
{
    int n = 0;
    return slaveHold >= 0 && ::ioctl(slaveHold, FIONREAD, &n) == 0 && n > 0 ? std::size_t(n) : 0;
}

bool PtyLine::write(const std::uint8_t* bytes, std::size_t count)
{
    if (master < 0)
        return false;
    std::size_t done = 0;
    while (done < count) {
        ssize_t n = ::write(master, bytes + done, count - done);
        if (n > 0) {
            done += std::size_t(n);
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            return false;
        } else {
            pollfd p{master, POLLOUT, 0};
            ::poll(&p, 1, 100);
        }
    }
    return true;
}

} // namespace sim
