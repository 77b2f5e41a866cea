// Byte streams: memory reads and writes, files through the C runtime, and stream adapters.
#include "objects/Stream.h"

#include <cstring>

namespace obsidian {

// ---- memory ----

void MemoryStream::open(const void* buffer, u32 size)
{
    // Always reopens for reading, from position 0. Bytes already gathered by write stay in
    // _written, which is separate from the caller's buffer.
    flush();
    _data = static_cast<const u8*>(buffer);
    // A null buffer forces the size to 0, whatever the caller passed, so the remaining count never
    // promises bytes that are not there.
    _size = buffer != nullptr ? size : 0;
    _position = 0;
    _mode = kModeRead;
    _state = kStateOpen;
}

bool MemoryStream::isEOF()
{
    if (!isOpen())
        return true;
    // Without a read buffer, an open stream serves as a write target and has no end to report.
    if (_data == nullptr)
        return false;
    return _position == _size;
}

u32 MemoryStream::read(void* buffer, u32 count)
{
    if (_data == nullptr)
        return 0;
    // Comparing with the remainder, not adding count to the position, keeps a huge count from
    // wrapping. With size 10 and position 8, a request for 5 delivers 2. This relies on _position
    // never exceeding _size.
    const u32 n = count < _size - _position ? count : _size - _position;
    if (n != 0)
        std::memcpy(buffer, _data + _position, n);
    _position += n;
    return n;
}

u32 MemoryStream::skip(u32 count)
{
    const u32 n = count < _size - _position ? count : _size - _position;
    _position += n;
    return n;
}

u32 MemoryStream::write(const void* buffer, u32 count)
{
    // The old count must be taken before resize changes it, because it is the offset where the new
    // bytes go. Neither mode nor state is checked, so appending works without open.
    const u32 at = _written.getCount();
    if (count == 0 || !_written.resize(at + count))
        return 0;
    std::memcpy(_written.data() + at, buffer, count);
    return count;
}

// ---- file ----

FileStream::~FileStream() { close(); }

void FileStream::close()
{
    if (_file != nullptr)
        std::fclose(_file);
    _file = nullptr;
    _size = 0;
    _mode = kModeNone;
    _state = kStateClosed;
}

bool FileStream::open(const char* path, u32 mode)
{
    // Releases any earlier file first and resets size, mode and state, so a failed reopen keeps
    // nothing of the previous one.
    close();
    if (mode == kModeRead) {
        _file = ore::Platform::openFile(path, "rb");
        // Only read mode records a size; for a file being written getSize stays 0.
        if (_file != nullptr)
            _size = ore::Platform::getFileSize(path);
    } else if (mode == kModeWrite) {
        _file = ore::Platform::openFile(path, "wb");
    } else {
        _state = kStateFailed;
        return false;
    }
    // The mode is recorded even when opening failed; isOpen still answers false because it also
    // wants the open state.
    _mode = mode;
    _state = _file != nullptr ? kStateOpen : kStateFailed;
    return _file != nullptr;
}

bool FileStream::isEOF()
{
    if (!isOpen() || _file == nullptr)
        return true;
    if (std::feof(_file) != 0)
        return true;
    // The C runtime notices the end only after a read past it; look ahead
    // so a reader at the last byte is told at once.
    const int c = std::fgetc(_file);
    if (c == EOF)
        return true;
    // The byte looked at goes back, so the next read still delivers it.
    std::ungetc(c, _file);
    return false;
}

u32 FileStream::bytesLeft()
{
    if (_file == nullptr || _mode != kModeRead)
        return kUnknownSize;
    const long at = std::ftell(_file);
    if (at < 0)
        return kUnknownSize;
    // The size was taken at open. At offset 40 of 100 bytes this gives 60; an offset at or past
    // that size gives 0 instead of wrapping.
    return u32(at) < _size ? _size - u32(at) : 0;
}

u32 FileStream::read(void* buffer, u32 count)
{
    return _file != nullptr ? u32(std::fread(buffer, 1, count, _file)) : 0;
}

u32 FileStream::write(const void* buffer, u32 count)
{
    return _file != nullptr ? u32(std::fwrite(buffer, 1, count, _file)) : 0;
}

void FileStream::flush()
{
    if (_file != nullptr)
        std::fflush(_file);
}

// ---- adapter ----

StreamAdapter::~StreamAdapter() { StreamAdapter::detach(); }

bool StreamAdapter::isOpen() { return _failed == 0 && _inner != nullptr && _inner->isOpen(); }

bool StreamAdapter::isEOF() { return _failed != 0 || _inner == nullptr || _inner->isEOF(); }

void StreamAdapter::attach(Stream* stream, bool owns)
{
    // Detaching comes first because it works on the old _inner and clears _owns; the new values
    // would otherwise be lost.
    detach();
    _owns = owns;
    _inner = stream;
}

void StreamAdapter::detach()
{
    if (_inner == nullptr)
        return;
    // Flushing must precede the delete, while the wrapped stream still exists.
    _inner->flush();
    if (_owns)
        delete _inner;
    _inner = nullptr;
    _owns = false;
}

// ---- LZW adapter ----

class StreamAdapterLZW::Sink final : public LzwSink {
public:
    explicit Sink(Stream& stream) : _stream(stream) {}
    std::size_t write(const void* data, std::size_t count) override { return _stream.write(data, u32(count)); }

private:
    Stream& _stream;
};

class StreamAdapterLZW::Source final : public LzwSource {
public:
    explicit Source(Stream& stream) : _stream(stream) {}
    std::size_t read(void* buffer, std::size_t count) override { return _stream.read(buffer, u32(count)); }
    bool isEOF() override { return _stream.isEOF(); }

private:
    Stream& _stream;
};

StreamAdapterLZW::StreamAdapterLZW(u32) {}

StreamAdapterLZW::~StreamAdapterLZW()
{
    // Ends the code stream while both the encoder and the wrapped stream are alive. The base
    // detach flushes only the wrapped stream, so the closing codes would be missing without this
    // call.
    flush();
    StreamAdapter::detach();
}

void StreamAdapterLZW::attach(Stream* stream, bool owns)
{
    StreamAdapter::attach(stream, owns);
    if (stream == nullptr || stream->getState() != kStateOpen) {
        // A failed adapter reports itself closed and at its end. The stream stays attached, so
        // detach still deletes an owned one.
        _failed = 1;
        return;
    }
    if (stream->getMode() == kModeWrite) {
        stream->write(kLzwHeader, kLzwHeaderSize);
    } else if (stream->getMode() == kModeRead) {
        u8 header[kLzwHeaderSize] = {};
        // Checking the header also consumes it, leaving the wrapped stream at the first byte of
        // the code stream for the decoder.
        if (stream->read(header, kLzwHeaderSize) != kLzwHeaderSize || !isLzwHeader(header))
            _failed = 1;
    }
}

bool StreamAdapterLZW::startDecompression()
{
    _decompressing = _decoder.start();
    return _decompressing;
}

bool StreamAdapterLZW::startCompression()
{
    _compressing = _encoder.start();
    // Clearing this lets write accept data again after a flush has ended an earlier code stream.
    _finished = false;
    return _compressing;
}

bool StreamAdapterLZW::isEOF()
{
    // The wrapped stream can reach its end while the decoder still has pending output, so its end
    // alone does not count.
    if (_inner != nullptr && _failed == 0 && getMode() == kModeRead && _decoder.getPending() != 0)
        return false;
    return StreamAdapter::isEOF();
}

u32 StreamAdapterLZW::read(void* buffer, u32 count)
{
    if (!isOpen() || !_decompressing)
        return 0;
    // The source is only a reference for this call; decoding progress lives in _decoder and
    // carries over to the next read.
    Source source(*_inner);
    return u32(_decoder.read(buffer, count, source));
}

u32 StreamAdapterLZW::write(const void* buffer, u32 count)
{
    // Once flush has ended the code stream, writes deliver nothing until startCompression runs
    // again.
    if (!isOpen() || !_compressing || _finished || count == 0)
        return 0;
    Sink sink(*_inner);
    // The result counts compressed bytes, so a value below count does not mean that input was
    // refused.
    return u32(_encoder.write(buffer, count, sink));
}

void StreamAdapterLZW::flush()
{
    if (_inner == nullptr)
        return;
    // The code stream ends once: a second flush adds nothing.
    if (_compressing && !_finished && _failed == 0 && getMode() == kModeWrite) {
        Sink sink(*_inner);
        _encoder.finish(sink);
        _finished = true;
    }
    _inner->flush();
}

} // namespace obsidian
