// Keys from standard input without blocking; a closed input never yields a key.
#include "PlumaConsole.h"

#include <mutex>

#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace pluma {

namespace {

struct ConsoleState {
    std::mutex mutex;
    int held = -1;
    bool closed = false;
    bool saved = false;
    termios original{};
};

ConsoleState& state()
{
    static ConsoleState s; // the named singleton's slot
    return s;
}

} // namespace

void PlumaConsole::setUp()
{
    ConsoleState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &s.original) != 0)
        return;
    termios raw = s.original;
    raw.c_lflag &= tcflag_t(~(ICANON | ECHO));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    s.saved = tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0;
}

void PlumaConsole::restore()
{
    ConsoleState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.saved)
        tcsetattr(STDIN_FILENO, TCSANOW, &s.original);
    s.saved = false;
}

int PlumaConsole::peek()
{
    ConsoleState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.held >= 0 || s.closed)
        return s.held;
    pollfd p{STDIN_FILENO, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0 || !(p.revents & (POLLIN | POLLHUP)))
        return -1;
    unsigned char c;
    const long n = ::read(STDIN_FILENO, &c, 1);
    if (n <= 0) {
        s.closed = true;
        return -1;
    }
    s.held = c;
    return s.held;
}

void PlumaConsole::take()
{
    ConsoleState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.held = -1;
}

} // namespace pluma
