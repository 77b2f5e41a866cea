// The serializer: restores object streams from memory or from files through handlers chosen by extension.
#pragma once

#include "objects/Extensible.h"

namespace obsidian {

class ChunkProcessor;
class Object;
class ObjectDatabase;
class Stream;

class SerializeHandler : public NonCopyable, public Core {
public:
    virtual ChunkProcessor* createProcessor() = 0;
    // The given stream, or a new one opened at the path; null on failure.
    virtual Stream* openStream(const char* path, bool forWriting, Stream* existing) = 0;
    virtual ~SerializeHandler() = default;
};

class SerializeHandlerRaw : public SerializeHandler {
public:
    Stream* openStream(const char* path, bool forWriting, Stream* existing) override;
};

class SerializeHandlerRawLZW : public SerializeHandler {
public:
    // The stream (or a new file stream) inside an LZW adapter that owns it.
    Stream* openStream(const char* path, bool forWriting, Stream* existing) override;
};

class SerializeHandlerBinary : public SerializeHandlerRaw {
public:
    ChunkProcessor* createProcessor() override;
};

class SerializeHandlerBinaryLE : public SerializeHandlerRaw {
public:
    ChunkProcessor* createProcessor() override;
};

class SerializeHandlerBinaryBE : public SerializeHandlerRaw {
public:
    ChunkProcessor* createProcessor() override;
};

class SerializeHandlerBinaryLZW : public SerializeHandlerRawLZW {
public:
    ChunkProcessor* createProcessor() override;
};

class Serializer : public NonCopyable, public Core {
public:
    struct Handler {
        char extension[4]; // at most 3 characters and the NUL
        SerializeHandler* handler;
    };
    enum Format : u32 { kDetect = 0, kBinary = 1 };

    Serializer();
    ~Serializer();

    // The root object with one reference for the caller, or null.
    Object* restoreFromMemory(const void* buffer, u32 size, u32 format = kDetect);
    // The handler of the path's extension reads the file, or the given stream.
    Object* restoreFromFile(const char* path, Stream* stream = nullptr);

    // Outside references of a restore are resolved against these.
    void addOtherDatabase(ObjectDatabase* database);
    ObjectDatabase* getDatabase() const { return _database; }

    static void registerHandler(SerializeHandler* handler, const char* extension);
    static void unregisterHandler(SerializeHandler* handler);
    static SerializeHandler* findHandler(const char* extension);

    // The handler table lives from the object system's start to its end;
    // the end deletes every handler still registered.
    static void createHandlerTable();
    static void deleteHandlerTable();

private:
    Object* finish();

    ObjectDatabase* _database;
    bool _ownsStream = false;
    ChunkProcessor* _processor = nullptr;
    Stream* _stream = nullptr;
    Extensible<ObjectDatabase*, 4> _others;
};

// Writes a database through a handler: "obo"/"obl" little-endian, "obb"
// big-endian, "obz" LZW-compressed little-endian.
bool storeToFile(ObjectDatabase* database, const char* path);

} // namespace obsidian
