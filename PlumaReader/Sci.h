// One serial port of the reader: COM1 to COM9, 38,400 baud, reads that return at once.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pluma {

class cSci {
public:
    struct Settings {
        std::uint32_t baud = 38400;
        int stopBits = 1; // 1 or 2
        int parity = 0;   // 0 none, 1 even, 2 odd
    };

    cSci() = default;
    ~cSci();
    cSci(const cSci&) = delete;
    cSci& operator=(const cSci&) = delete;

    bool open(int port);
    bool configure(const Settings& settings);
    long read(std::uint8_t* buffer, std::size_t size);        // count, or -1
    long write(const std::uint8_t* bytes, std::size_t size);  // count, or -1
    void close();
    bool isOpen() const { return handle != nullptr; }

private:
    void* handle = nullptr; // the Win32 handle
};

} // namespace pluma
