// Byte streams under the object streams: memory, file, and adapters that wrap another stream.
#pragma once

#include "objects/Extensible.h"
#include "objects/Lzw.h"

#include <cstdio>

namespace obsidian {

class Stream : public NonCopyable, public Core {
public:
    enum Mode : u32 { kModeNone = 0, kModeRead = 1, kModeWrite = 2 };
    enum State : u32 { kStateClosed = 0, kStateOpen = 1, kStateFailed = 2 };

    Stream() = default;

    virtual bool isOpen() { return _mode != kModeNone && _state == kStateOpen; }
    // True when no more data can be read.
    virtual bool isEOF() = 0;
    virtual u32 getMode() { return _mode; }
    virtual void setMode(u32 mode) { _mode = mode; }
    virtual u32 getState() { return _state; }
    virtual void setState(u32 state) { _state = state; }
    virtual u32 getSize() { return 0; }
    static constexpr u32 kUnknownSize = 0xFFFFFFFFu;
    // Bytes a reader can still get, or kUnknownSize when the stream cannot tell
    // (an adapter learns its length only by decoding).
    virtual u32 bytesLeft() { return kUnknownSize; }
    // The number of bytes delivered; fewer than asked at the end.
    virtual u32 read(void* buffer, u32 count) = 0;
    virtual u32 write(const void* buffer, u32 count) = 0;
    virtual void flush() = 0;
    virtual ~Stream() = default;

protected:
    u32 _mode = kModeNone;
    u32 _state = kStateClosed;
};

// Reads from a caller's buffer; writes append to a growing buffer of its own.
class MemoryStream : public Stream {
public:
    MemoryStream() = default;
    ~MemoryStream() override = default;

    // The buffer is not copied and must outlive the reads.
    void open(const void* buffer, u32 size);
    bool isEOF() override;
    u32 getSize() override { return _size; }
    u32 bytesLeft() override { return _size - _position; }
    u32 read(void* buffer, u32 count) override;
    u32 write(const void* buffer, u32 count) override;
    void flush() override {}

    // Moves the read position forward; the count actually skipped.
    u32 skip(u32 count);
    u32 getPosition() const { return _position; }
    u32 getRemaining() const { return _size - _position; }
    // Everything written so far.
    const u8* getWritten() const { return _written.data(); }
    u32 getWrittenCount() const { return _written.getCount(); }
    const Extensible<u8, 64>& getWriteBuffer() const { return _written; }

private:
    const u8* _data = nullptr;
    u32 _size = 0;
    u32 _position = 0;
    Extensible<u8, 64> _written;
};

class FileStream : public Stream {
public:
    FileStream() = default;
    ~FileStream() override;

    // mode 1 reads ("rb"), mode 2 writes ("wb"); false leaves state 2.
    bool open(const char* path, u32 mode);
    void close();
    bool isEOF() override;
    u32 getSize() override { return _size; }
    u32 bytesLeft() override;
    u32 read(void* buffer, u32 count) override;
    u32 write(const void* buffer, u32 count) override;
    void flush() override;

private:
    std::FILE* _file = nullptr;
    u32 _size = 0;
};

// Wraps another stream; mode and state are the wrapped stream's.
class StreamAdapter : public Stream {
public:
    StreamAdapter() = default;
    ~StreamAdapter() override;

    bool isOpen() override;
    bool isEOF() override;
    u32 getMode() override { return _inner != nullptr ? _inner->getMode() : 0; }
    void setMode(u32) override {}
    u32 getState() override { return _inner != nullptr ? _inner->getState() : 0; }
    void setState(u32) override {}
    u32 getSize() override { return 0; }

    // Lets the previous stream go first. An owned stream is deleted when let go.
    virtual void attach(Stream* stream, bool owns);
    virtual void detach();

    Stream* getInner() const { return _inner; }
    bool isFailed() const { return _failed != 0; }

protected:
    bool _owns = false;
    u32 _failed = 0;
    Stream* _inner = nullptr;
};

// Compresses what is written and decompresses what is read, in the LZW
// stream format (the 4-byte header, then the code stream).
class StreamAdapterLZW : public StreamAdapter {
public:
    explicit StreamAdapterLZW(u32 unused = 0);
    ~StreamAdapterLZW() override;

    // Attaches, then writes the header (write mode) or checks it (read mode).
    void attach(Stream* stream, bool owns) override;
    bool startDecompression();
    bool startCompression();

    bool isEOF() override;
    // The number of decompressed bytes delivered.
    u32 read(void* buffer, u32 count) override;
    // The number of compressed bytes given to the wrapped stream in this call.
    u32 write(const void* buffer, u32 count) override;
    // Write mode: ends the code stream (once), then flushes the wrapped stream.
    void flush() override;

private:
    class Sink;
    class Source;
    LzwEncoder _encoder;
    LzwDecoder _decoder;
    bool _compressing = false;
    bool _decompressing = false;
    bool _finished = false;
};

} // namespace obsidian
