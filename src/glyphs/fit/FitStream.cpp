// Byte source of the engine: the stream interface, its nesting and window rules, and the memory stream.
#include "glyphs/fit/FitStream.h"

#include "glyphs/fit/FitTypes.h"
#include "glyphs/fit/Runtime.h"

namespace garnet::fit {

FitStream* MemoryStream::clone() const
{
    auto* copy = new MemoryStream;
    if (copy)
        initMemoryStream(*copy, data, std::int32_t(capacity));
    return copy;
}

std::int32_t MemoryStream::seek(std::int32_t absolute)
{
    position = absolute;
    return 0;
}

std::int32_t MemoryStream::read(std::int32_t& count, void* buffer)
{
    copyBytes(data + position, buffer, std::size_t(count));
    position += count;
    return 0;
}

std::int32_t MemoryStream::write(std::int32_t& count, const void* buffer)
{
    // The block never grows: a write is cut at its end.
    const std::int64_t room = position < 0 ? 0 : std::int64_t(capacity) - position;
    if (count > room)
        count = std::int32_t(room < 0 ? 0 : room);
    if (count > 0)
        copyBytes(buffer, data + position, std::size_t(count));
    position += count > 0 ? count : 0;
    return 0;
}

std::int32_t MemoryStream::tell(std::int32_t& out) const
{
    out = position;
    return 0;
}

std::int32_t MemoryStream::refreshSize(std::int32_t& out)
{
    out = std::int32_t(capacity);
    return 0;
}

std::int32_t initMemoryStream(MemoryStream& stream, const void* bytes, std::int32_t size)
{
    stream.windowStart = stream.windowEnd = -1;
    stream.openCount = 0;
    stream.openMode = 0;
    stream.sizeStale = 0;
    stream.position = 0;
    stream.data = static_cast<std::uint8_t*>(const_cast<void*>(bytes));
    stream.size = size;
    stream.capacity = std::uint32_t(size);
    return 0;
}

namespace {

std::int32_t refreshIfStale(FitStream& stream)
{
    if (!stream.sizeStale)
        return 0;
    stream.sizeStale = 0;
    return stream.refreshSize(stream.size);
}

std::int32_t limitOf(const FitStream& stream)
{
    if (stream.windowStart >= 0)
        return stream.windowEnd < stream.size ? stream.windowEnd : stream.size;
    return stream.size;
}

} // namespace

std::int32_t openStream(FitStream& stream, std::uint8_t mode)
{
    stream.openMode = mode;
    if (stream.openCount == 0) {
        const std::int32_t error = stream.open(mode);
        if (error)
            return error;
    }
    ++stream.openCount;
    stream.sizeStale = 0;
    return 0;
}

std::int32_t closeStream(FitStream& stream)
{
    if (stream.sizeStale) {
        stream.sizeStale = 0;
        const std::int32_t error = stream.refreshSize(stream.size);
        if (error) {
            stream.close();
            stream.openCount = 0;
            return error;
        }
    }
    if (stream.openCount >= 1 && --stream.openCount == 0)
        return stream.close();
    return 0;
}

std::int32_t seekStream(FitStream& stream, std::int32_t position)
{
    if (const std::int32_t error = refreshIfStale(stream))
        return error;
    const std::int64_t base = stream.windowStart >= 0 ? stream.windowStart : 0;
    const std::int64_t target = base + position;
    if (position < 0 || target > limitOf(stream))
        return kFitEndOfData;
    return stream.seek(std::int32_t(target));
}

std::int32_t readStream(FitStream& stream, std::int32_t& count, void* buffer)
{
    if (const std::int32_t error = refreshIfStale(stream))
        return error;
    std::int32_t position = 0;
    if (const std::int32_t error = stream.tell(position))
        return error;
    const std::int32_t asked = count < 0 ? 0 : count;
    const std::int64_t room = std::int64_t(limitOf(stream)) - position;
    std::int32_t n = asked;
    if (room < n)
        n = std::int32_t(room < 0 ? 0 : room);
    if (n > 0)
        if (const std::int32_t error = stream.read(n, buffer))
            return error;
    count = n;
    return n != asked ? kFitEndOfData : 0;
}

std::int32_t writeStream(FitStream& stream, std::int32_t& count, const void* buffer)
{
    if (stream.openMode == 0)
        return kFitNotWritable;
    const std::int32_t error = stream.write(count, buffer);
    stream.sizeStale = 1;
    return error;
}

std::int32_t tellStream(FitStream& stream, std::int32_t& position)
{
    if (const std::int32_t error = refreshIfStale(stream))
        return error;
    std::int32_t absolute = 0;
    if (const std::int32_t error = stream.tell(absolute))
        return error;
    const std::int32_t base = stream.windowStart >= 0 ? stream.windowStart : 0;
    position = absolute - base;
    if (position < 0 || position > limitOf(stream) - base)
        return kFitBadData;
    return 0;
}

std::int32_t streamSize(FitStream& stream, std::int32_t& size)
{
    if (const std::int32_t error = refreshIfStale(stream))
        return error;
    size = stream.windowStart >= 0 ? stream.windowEnd - stream.windowStart : stream.size;
    return 0;
}

void setWindow(FitStream& stream, std::int32_t start, std::int32_t length)
{
    if (start == -1) {
        stream.windowStart = stream.windowEnd = -1;
        return;
    }
    if (refreshIfStale(stream))
        return;
    const std::int64_t end = std::int64_t(start) + length;
    if (start < 0 || start > stream.size || end < 0 || end > stream.size)
        return; // an invalid window is ignored
    stream.windowStart = start;
    stream.windowEnd = std::int32_t(end);
}

const std::uint8_t* viewStream(const FitStream& stream, std::int32_t position, std::int32_t count)
{
    const std::uint8_t* const block = stream.block();
    if (!block || stream.sizeStale || position < 0 || count < 0)
        return nullptr;
    const std::int64_t base = stream.windowStart >= 0 ? stream.windowStart : 0;
    if (base + position + count > limitOf(stream))
        return nullptr;
    return block + base + position;
}

std::int32_t readExact(FitStream& stream, void* buffer, std::int32_t count)
{
    std::int32_t n = count;
    return readStream(stream, n, buffer);
}

} // namespace garnet::fit
