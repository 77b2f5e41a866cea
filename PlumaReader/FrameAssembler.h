// Cuts whole reply frames out of the chunks that serial reads deliver.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace pluma {

class FrameAssembler {
public:
    // Receives each complete raw (still escaped) frame.
    using Dispatch = std::function<void(const std::uint8_t* raw, std::size_t count)>;

    // port and the fields of the log lines.
    explicit FrameAssembler(int port = 0) : port(port) {}

    // One read's bytes (fewer than 256).
    void feed(const std::uint8_t* bytes, std::size_t count, const Dispatch& dispatch);
    void reset();

    std::size_t held() const { return heldCount; }
    std::size_t missing() const { return missingCount; }
    unsigned continuations() const { return continuationCount; }

private:
    void startFrame(const std::uint8_t* bytes, std::size_t count, const Dispatch& dispatch);
    void continueFrame(const std::uint8_t* bytes, std::size_t count, const Dispatch& dispatch);
    void logReceive(const char* tag, std::size_t expected, std::size_t received) const;

    int port;
    std::uint8_t buffer[256] = {};
    std::size_t heldCount = 0;
    std::size_t missingCount = 0;
    unsigned continuationCount = 0;
};

} // namespace pluma
