// Byte source of the engine: the stream interface, its nesting and window rules, and the memory stream.
#pragma once

#include "basalt/Platform.h"

#include <cstdint>

namespace garnet::fit {

// The stream kind's own operations; engine code calls the free functions
// below, which count opens, apply the window and clamp reads.
class FitStream : public ore::Platform {
public:
    virtual ~FitStream() = default;
    virtual FitStream* clone() const = 0;
    virtual void name(char* text) const = 0;
    virtual std::int32_t open(std::uint8_t mode) = 0;
    virtual std::int32_t close() = 0;
    virtual std::int32_t seek(std::int32_t absolute) = 0;
    virtual std::int32_t read(std::int32_t& count, void* buffer) = 0;
    virtual std::int32_t write(std::int32_t& count, const void* buffer) = 0;
    virtual std::int32_t tell(std::int32_t& position) const = 0;
    virtual std::int32_t refreshSize(std::int32_t& size) = 0;
    // The whole block, for a stream over one in memory; null for others.
    virtual const std::uint8_t* block() const { return nullptr; }

    std::int32_t size = 0;
    std::int32_t windowStart = -1;
    std::int32_t windowEnd = -1;
    std::int32_t openCount = 0;
    std::uint8_t openMode = 0;
    std::uint8_t sizeStale = 0;
};

// A stream over a block in memory that it does not own.
class MemoryStream final : public FitStream {
public:
    FitStream* clone() const override;
    void name(char* text) const override { text[0] = 0; }
    std::int32_t open(std::uint8_t) override { return 0; }
    std::int32_t close() override { return 0; }
    std::int32_t seek(std::int32_t absolute) override;
    std::int32_t read(std::int32_t& count, void* buffer) override;
    std::int32_t write(std::int32_t& count, const void* buffer) override;
    std::int32_t tell(std::int32_t& position) const override;
    std::int32_t refreshSize(std::int32_t& out) override;
    const std::uint8_t* block() const override { return data; }

    std::uint8_t* data = nullptr;
    std::int32_t position = 0;
    std::uint32_t capacity = 0;
};

std::int32_t initMemoryStream(MemoryStream& stream, const void* bytes, std::int32_t size);

std::int32_t openStream(FitStream& stream, std::uint8_t mode);
std::int32_t closeStream(FitStream& stream);
std::int32_t seekStream(FitStream& stream, std::int32_t position);
std::int32_t readStream(FitStream& stream, std::int32_t& count, void* buffer);
std::int32_t writeStream(FitStream& stream, std::int32_t& count, const void* buffer);
std::int32_t tellStream(FitStream& stream, std::int32_t& position);
std::int32_t streamSize(FitStream& stream, std::int32_t& size);
void setWindow(FitStream& stream, std::int32_t start, std::int32_t length);

// The count bytes from position, as seekStream and readStream would give them,
// in place: null unless the stream is a block in memory and holds them all.
const std::uint8_t* viewStream(const FitStream& stream, std::int32_t position, std::int32_t count);

// Reads exactly count bytes (a short read is -39).
std::int32_t readExact(FitStream& stream, void* buffer, std::int32_t count);

} // namespace garnet::fit
