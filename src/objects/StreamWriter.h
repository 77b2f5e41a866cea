// Builds object-stream files from code: the fixture writer of the data libraries and their tools.
#pragma once

#include "objects/ChunkProcessor.h"
#include "objects/ClassObject.h"
#include "objects/Object.h"
#include "objects/ObjectDatabase.h"

#include <vector>

namespace obsidian {

// Collects objects in a database and stores them as one stream. The first
// object added is the root a reader gets back. Usage:
//     StreamWriter w;
//     auto* mesh = w.create<model::Mesh>();   // owned by the writer
//     mesh->_name = "box";
//     w.setSymbol(mesh, "box");
//     w.writeFile("box.obl");                  // or bytes()
class StreamWriter {
public:
    StreamWriter() = default;
    StreamWriter(const StreamWriter&) = delete;
    StreamWriter& operator=(const StreamWriter&) = delete;

    // A new object of record type T added to the database; the database
    // holds its only reference, so it lives as long as the writer.
    template <typename T>
    T* create()
    {
        Object* object = T::ensureClass()->create();
        if (object == nullptr)
            return nullptr;
        const bool added = _database.addObject(object);
        object->release();
        return added ? static_cast<T*>(object) : nullptr;
    }
    // Adds an object made elsewhere (the database takes a reference).
    bool add(Object* object) { return _database.addObject(object); }
    // Publishes an added object under a symbol name.
    bool setSymbol(Object* object, const char* name) { return _database.setSymbol(object, name); }
    // Makes references to object (of another database) be stored by name,
    // "database/symbol", or "*/symbol" without a database name.
    bool addOutside(Object* object, const char* symbol, const char* database = nullptr)
    {
        return _database.addOutsideReference(object, symbol, database);
    }
    void setName(const char* name) { _database.name() = name; }
    // Information texts 1 to 7.
    void setInfo(u32 tag, const char* text)
    {
        if (tag >= 1 && tag <= 7)
            _database.info(tag) = text;
    }
    ObjectDatabase& database() { return _database; }

    // The whole stream; empty when the store failed (its report says why).
    // compressed wraps it in the LZW stream format.
    std::vector<u8> bytes(u32 byteOrder = ChunkProcessorBinary::kLittleEndian, bool compressed = false);
    // Stores through the handler of the path's extension ("obl", "obb", "obz" ...).
    bool writeFile(const char* path);
    // Plain stream bytes to a path, whatever its extension.
    bool writeBytes(const char* path, u32 byteOrder = ChunkProcessorBinary::kLittleEndian, bool compressed = false);

private:
    ObjectDatabase _database;
};

// The LZW stream format of data: the 4-byte header and the code stream.
std::vector<u8> lzwCompress(const void* data, std::size_t size);
// False when the header is wrong; out holds what could be decoded.
bool lzwDecompress(const void* data, std::size_t size, std::vector<u8>& out);

} // namespace obsidian
