// The byte format on the reader's serial line: request building, escaping, the 8-bit sum and reply decoding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pluma {

class ReaderFrame {
public:
    static constexpr std::uint8_t kSync = 0xE0;
    static constexpr std::uint8_t kEscape = 0xD0;
    static constexpr std::size_t kMaxFrame = 256; // an escaped request and a raw reply each fit

    struct Reply {
        std::uint8_t address = 0;
        std::uint8_t sequence = 0;
        std::uint8_t command = 0;
        std::uint8_t status = 0;
        std::vector<std::uint8_t> data;
    };

    // The sum of bytes 1 to count - 2: everything between the sync byte and the sum.
    static std::uint8_t sum8(const std::uint8_t* bytes, std::size_t count);
    // Address of a request: the unit for commands below 0x80; for the LED board's
    // commands the selector s gives 0x18 for 255, else (s & 7) | 8.
    static std::uint8_t address(std::uint8_t command, std::uint8_t unitOrSelector);
    // A request ready for the line. For commands 0x80 and above data[0] is the
    // selector, which is not sent. Empty when the escaped frame would not fit.
    static std::vector<std::uint8_t> buildRequest(std::uint8_t unit, std::uint8_t sequence, std::uint8_t command,
                                                  const std::uint8_t* data, std::size_t length);
    // Escapes every byte after the sync byte (requests).
    static std::vector<std::uint8_t> escapeRequest(const std::vector<std::uint8_t>& plain);
    // Undoes a reply's escapes from offset 2 on; false when the result would not fit.
    static bool unescapeReply(const std::uint8_t* raw, std::size_t count, std::vector<std::uint8_t>& plain);
    // Raw bytes a reply takes on the line: its length byte + 2, plus one per escape
    // byte inside it among the bytes held (count at least 2).
    static std::size_t rawLength(const std::uint8_t* raw, std::size_t count);
    // The command byte of a received frame, 0 when it does not start with the sync byte.
    static std::uint8_t frameCommand(const std::uint8_t* raw, std::size_t count);
    // Whether the sum of a received frame matches (logged with a masked dump when not).
    static bool checkFrame(const std::uint8_t* raw, std::size_t count);
    // Unescapes, checks sync and sum and splits a reply; false drops the frame.
    static bool decodeReply(const std::uint8_t* raw, std::size_t count, Reply& out);
};

} // namespace pluma
