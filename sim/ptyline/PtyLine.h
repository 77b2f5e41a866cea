// The device end of a simulated serial line: a pseudo-terminal master with a stable link name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace sim {

// Owns the master side of a pty. The slave's path (or the symbolic link made for
// it) is what the game opens as its COM port. The line stays up while the game
// closes and reopens its side; hangUp() drops it as an unplugged cable would, and
// plugIn() brings up a fresh line under the same link.
class PtyLine {
public:
    // linkPath empty: no link; the game opens slavePath().
    explicit PtyLine(std::string linkPath = std::string());
    ~PtyLine();
    PtyLine(const PtyLine&) = delete;
    PtyLine& operator=(const PtyLine&) = delete;

    bool isUp() const { return master >= 0; }
    // The master's descriptor to wait on (-1 when down); valid until hangUp() or plugIn().
    int descriptor() const { return master; }
    const std::string& slavePath() const { return slave; }
    // The path to give the game: the link when there is one.
    const std::string& devicePath() const { return link.empty() ? slave : link; }

    // Waits up to timeoutMs for bytes; returns the count read, 0 on time-out, -1 when down.
    long read(std::uint8_t* buffer, std::size_t capacity, int timeoutMs);
    bool write(const std::uint8_t* bytes, std::size_t count);
    // Waits up to timeoutMs until the game has written bytes not read yet.
    bool waitReadable(int timeoutMs);
    // Bytes written by the game and not read yet; bytes written here that the
    // game's side has not read yet.
    std::size_t pendingInput() const;
    std::size_t pendingOutput() const;

    void hangUp();
    bool plugIn();

private:
    int master = -1;
    int slaveHold = -1; // keeps the line up while the game has its side closed
    std::string slave;
    std::string link;
};

} // namespace sim
