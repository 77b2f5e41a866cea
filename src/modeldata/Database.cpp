// The model database: its fields, the restore from a whole file and the binding of records to chunks.
#include "modeldata/Database.h"

#include <cstdarg>
#include <cstdio>

#include "basalt/LoggerList.h"
#include "modeldata/Batch.h"
#include "modeldata/Buffer.h"
#include "modeldata/ChunkHeader.h"
#include "modeldata/Image.h"
#include "modeldata/Shape.h"
#include "modeldata/State.h"
#include "modeldata/Tree.h"
#include "modeldata/VertexDeclaration.h"
#include "objects/ObjectDatabase.h"
#include "objects/Serializer.h"

namespace topaz {

// Turns a whole model file in memory into one Database that owns its record graph and its chunk
// container. createFromMemory() reads the container, restores the records from chunk 0, refuses
// records that nothing owns, then has resolveAddress() point the buffer and image records at their
// chunks and checkRecords() test the links. Until adoptChunkHeader() runs, the container belongs
// to the function that made it; afterwards finalize() deletes it. Binding must come before any use
// of a record's chunk data.
OBSIDIAN_DEFINE_RECORD(topaz, Database, Libtopaz)
{
    // The class given for each list is the one that resolveAddress() and checkRecords() ask getAs
    // for, so a changed element type has to change in those loops too.
    OBSIDIAN_REFERENCE_ARRAY(_state, State, true, false);
    OBSIDIAN_REFERENCE_ARRAY(_mesh, Mesh, true, false);
    OBSIDIAN_REFERENCE_ARRAY(_batch, Batch, true, false);
    OBSIDIAN_REFERENCE_ARRAY(_vertexBuffer, VertexBuffer, true, false);
    OBSIDIAN_REFERENCE_ARRAY(_indexBuffer, IndexBuffer, true, false);
    OBSIDIAN_REFERENCE_ARRAY(_vertexDeclaration, VertexDeclaration, true, false);
    OBSIDIAN_REFERENCE_ARRAY(_texture, Texture, true, false);
    OBSIDIAN_REFERENCE_ARRAY(_image, Image, true, false);
    OBSIDIAN_REFERENCE_ARRAY(_tree, Tree, true, false);
}

namespace {

// The attribute makes the compiler check the arguments from the second on against the format
// string.
void reportf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void reportf(const char* format, ...)
{
    // vsnprintf cuts the text to 1,023 characters plus the NUL, so a long chunk name shortens the
    // report and cannot overrun the buffer.
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    oreUtil::logError(text);
}

// The chunk a record names, checked to hold at least bytes bytes.
const ChunkEntry* boundChunk(ChunkHeader* header, const obsidian::String& chunkName, std::uint64_t bytes,
                             const char* kind, bool* ok)
{
    // ok is only ever set to false here, so one flag can gather the result of many calls.
    const ChunkEntry* chunk = header->findChunk(chunkName.c_str());
    if (chunk == nullptr) {
        reportf("[oreModelFileFormat] Database::resolveAddress() %s names no chunk <%s>.\n", kind, chunkName.c_str());
        *ok = false;
        return nullptr;
    }
    // An exact fit passes: 4,096 bytes wanted from a 4,096-byte chunk bind, 4,097 do not. A chunk
    // may be larger than its record needs.
    if (bytes > chunk->getSize()) {
        reportf("[oreModelFileFormat] Database::resolveAddress() %s needs %llu bytes, chunk <%s> holds %u.\n", kind,
                static_cast<unsigned long long>(bytes), chunkName.c_str(), unsigned(chunk->getSize()));
        *ok = false;
        return nullptr;
    }
    return chunk;
}

} // namespace

void Database::initialize()
{
    Resource::initialize();
    _chunkHeader = nullptr;
}

void Database::finalize()
{
    // The delete needs the full ChunkHeader type, which Database.h only forward-declares. Clearing
    // the pointer keeps a later adoptChunkHeader() from deleting the same header again.
    delete _chunkHeader;
    _chunkHeader = nullptr;
}

void Database::adoptChunkHeader(ChunkHeader* header)
{
    // Adopting the header already held must do nothing, or the delete below would free the object
    // that is then stored.
    if (header == _chunkHeader)
        return;
    delete _chunkHeader;
    _chunkHeader = header;
}

Database* Database::createFromMemory(const void* file, u32 size, bool copy)
{
    if (file == nullptr)
        oreUtil::logError("[oreModelFileFormat] Database::createFromMemory() pBuffer == NULL.\n");
    if (!ensureClasses()) {
        oreUtil::logError("[oreModelFileFormat] Database::createFromMemory() the object system is not running.\n");
        return nullptr;
    }
    auto* header = new ChunkHeader;
    if (header == nullptr)
        return nullptr;
    // An empty container is refused too, because the records are read from chunk 0; past this test
    // getChunk(0) cannot be null.
    if (!header->createFromMemory(file, size, copy) || header->getChunkNumber() == 0) {
        delete header;
        return nullptr;
    }
    const ChunkEntry* chunk0 = header->getChunk(0);
    obsidian::Object* root = nullptr;
    bool orphan = false;
    {
        // The reference counts must be read while the serializer lives, since its object table
        // still holds a reference to each record.
        obsidian::Serializer serializer;
        root = serializer.restoreFromMemory(chunk0->getData(), chunk0->getSize(), obsidian::Serializer::kDetect);
        // Records name each other through plain links, which hold no reference: a record that nothing
        // owns dies with the restore's object table, and every link to it would dangle.
        const obsidian::ObjectDatabase* objects = serializer.getDatabase();
        for (obsidian::s32 i = 0; root != nullptr && objects != nullptr && i < objects->getObjectCount(); ++i) {
            const obsidian::Object* object = objects->getObject(i);
            // A count of 1 is the table's own reference, so no other record owns this one. The
            // root is exempt: its owner is this function, not another record.
            if (object != nullptr && object != root && object->getRefCount() <= 1)
                orphan = true;
        }
    }
    if (orphan) {
        reportf("[oreModelFileFormat] Database::createFromMemory() a record is owned by no other record.\n");
        root->release();
        root = nullptr;
    }
    // The class is tested before the static_cast below, as a file may hold a root of another
    // class.
    if (root == nullptr || !root->isKindOf(Database::ensureClass())) {
        if (root != nullptr)
            root->release();
        delete header;
        return nullptr;
    }
    auto* database = static_cast<Database*>(root);
    const bool bound = database->resolveAddress(header);
    // The header is adopted even when binding failed, so that the release() below frees records
    // and container together.
    database->adoptChunkHeader(header);
    if (!bound || !database->checkRecords()) {
        database->release();
        return nullptr;
    }
    return database;
}

bool Database::resolveAddress(ChunkHeader* header)
{
    if (header == nullptr) {
        oreUtil::logError("[oreModelFileFormat] Database::resolveAddress() pChunkHeader == NULL.\n");
        return false;
    }
    bool ok = true;
    // A record that fails to bind does not end the loops, so one pass reports the bad records of
    // all three lists.
    for (obsidian::s32 i = 0; i < _vertexBuffer.getArraySize(); ++i) {
        auto* r = _vertexBuffer.getAs<VertexBuffer>(i);
        if (r == nullptr)
            continue;
        if (const ChunkEntry* c = boundChunk(header, r->_chunkFileName, r->_dataSize, "vertex buffer", &ok)) {
            r->_chunkData = c->getData();
            r->_chunkOffset = c->getOffset();
        }
    }
    for (obsidian::s32 i = 0; i < _indexBuffer.getArraySize(); ++i) {
        auto* r = _indexBuffer.getAs<IndexBuffer>(i);
        if (r == nullptr)
            continue;
        // The size wanted comes from getDataBytes(), where the other two kinds use their stored
        // _dataSize.
        if (const ChunkEntry* c = boundChunk(header, r->_chunkFileName, r->getDataBytes(), "index buffer", &ok)) {
            r->_chunkData = c->getData();
            r->_chunkOffset = c->getOffset();
        }
    }
    for (obsidian::s32 i = 0; i < _image.getArraySize(); ++i) {
        auto* r = _image.getAs<Image>(i);
        if (r == nullptr)
            continue;
        if (const ChunkEntry* c = boundChunk(header, r->_chunkFileName, r->_dataSize, "image", &ok)) {
            r->_chunkData = c->getData();
            r->_chunkOffset = c->getOffset();
        }
    }
    return ok;
}

} // namespace topaz
