// The typed writer and reader of single values of an object stream, in one byte order.
#pragma once

#include "objects/Extensible.h"
#include "objects/String.h"

namespace obsidian {

class Stream;
class ObjectDatabase;

// Stores append to the output buffer; restores read from the stream. The
// byte-order implementations come with the object streams.
class PrimitiveOperator : public NonCopyable {
public:
    PrimitiveOperator() = default;
    virtual ~PrimitiveOperator() = default;

    virtual PrimitiveOperator& storeEnum(const char* const* names, s32 value) = 0;
    virtual PrimitiveOperator& restoreEnum(const char* const* names, s32* value) = 0;
    virtual PrimitiveOperator& storeBlock(const void* data, s32 size) = 0;
    // A new engine-allocated block the caller owns, or null for a count of 0.
    virtual void* restoreBlock(s32* size) = 0;
    virtual PrimitiveOperator& storeText(const String& text) = 0;
    virtual PrimitiveOperator& storeBool(bool value) = 0;
    virtual PrimitiveOperator& storeFloat(float value) = 0;
    virtual PrimitiveOperator& storeU8(u8 value) = 0;
    virtual PrimitiveOperator& storeS8(s8 value) = 0;
    virtual PrimitiveOperator& storeU16(u16 value) = 0;
    virtual PrimitiveOperator& storeS16(s16 value) = 0;
    virtual PrimitiveOperator& storeU32(u32 value) = 0;
    virtual PrimitiveOperator& storeS32(s32 value) = 0;
    virtual PrimitiveOperator& restoreText(String& text) = 0;
    virtual PrimitiveOperator& restoreBool(bool* value) = 0;
    virtual PrimitiveOperator& restoreFloat(float* value) = 0;
    virtual PrimitiveOperator& restoreU8(u8* value) = 0;
    virtual PrimitiveOperator& restoreS8(s8* value) = 0;
    virtual PrimitiveOperator& restoreU16(u16* value) = 0;
    virtual PrimitiveOperator& restoreS16(s16* value) = 0;
    virtual PrimitiveOperator& restoreU32(u32* value) = 0;
    virtual PrimitiveOperator& restoreS32(s32* value) = 0;

    // 0 while every store and restore went well.
    u32 getStatus() const { return _status; }
    void setStatus(u32 status) { _status = status; }
    Stream* getStream() const { return _stream; }
    void setStream(Stream* stream) { _stream = stream; }
    ObjectDatabase* getDatabase() const { return _database; }
    void setDatabase(ObjectDatabase* database) { _database = database; }
    Extensible<u8, 64>& getOutput() { return _output; }

protected:
    u32 _status = 0;
    Stream* _stream = nullptr;           // not owned
    ObjectDatabase* _database = nullptr; // not owned
    Extensible<u8, 64> _output;
};

} // namespace obsidian
