// The serializer, its handler table, and the four handlers of the object library.
#include "objects/Serializer.h"

#include "basalt/LoggerList.h"
#include "objects/ChunkProcessor.h"
#include "objects/Object.h"
#include "objects/ObjectDatabase.h"
#include "objects/Stream.h"

#include <cstring>

namespace obsidian {

namespace {

using HandlerTable = Extensible<Serializer::Handler, 8>;
// Null means there is no table, and registerHandler and findHandler then do nothing. It is read
// and changed under GlobalLock, and deleteHandlerTable deletes the handlers still entered in it.
HandlerTable* g_handlers = nullptr;

// Holds the platform's global lock for a scope, so early returns release it too.
// createHandlerTable calls registerHandler while holding it, so the same thread has to be able to
// take the lock twice. A copy would unlock twice, hence no copying.
class GlobalLock {
public:
    GlobalLock() { ore::Platform::lockGlobal(); }
    ~GlobalLock() { ore::Platform::unlockGlobal(); }
    GlobalLock(const GlobalLock&) = delete;
    GlobalLock& operator=(const GlobalLock&) = delete;
};

// Up to 3 characters pass. The ending of "a.json" has 4, so looking it up logs an error and finds
// no handler.
bool extensionFits(const char* extension)
{
    if (std::strlen(extension) < 4)
        return true;
    oreUtil::logError("Less than 4 in length is necessary for the extension string.\n");
    return false;
}

ChunkProcessor* binaryProcessor(u32 byteOrder)
{
    auto* processor = new ChunkProcessorBinary;
    if (processor != nullptr)
        processor->setByteOrder(byteOrder);
    return processor;
}

FileStream* openFileStream(const char* path, bool forWriting)
{
    auto* file = new FileStream;
    if (file == nullptr)
        return nullptr;
    if (!file->open(path, forWriting ? Stream::kModeWrite : Stream::kModeRead)) {
        // A stream that did not open is dropped here, so callers get an open one, which they own,
        // or null.
        delete file;
        return nullptr;
    }
    return file;
}

} // namespace

// ---- handlers ----

Stream* SerializeHandlerRaw::openStream(const char* path, bool forWriting, Stream* existing)
{
    // A stream handed in comes back unchanged; path and direction matter just when a file has to
    // be opened.
    if (existing != nullptr)
        return existing;
    return openFileStream(path, forWriting);
}

Stream* SerializeHandlerRawLZW::openStream(const char* path, bool forWriting, Stream* existing)
{
    Stream* inner = existing != nullptr ? existing : openFileStream(path, forWriting);
    if (inner == nullptr)
        return nullptr;
    auto* adapter = new StreamAdapterLZW(0);
    if (adapter == nullptr) {
        // Only a stream opened by this call is deleted; an existing one still belongs to the
        // caller.
        if (existing == nullptr)
            delete inner;
        return nullptr;
    }
    adapter->attach(inner, true);
    if (forWriting)
        adapter->startCompression();
    else
        adapter->startDecompression();
    return adapter;
}

ChunkProcessor* SerializeHandlerBinary::createProcessor() { return binaryProcessor(ChunkProcessorBinary::kNative); }
ChunkProcessor* SerializeHandlerBinaryLE::createProcessor()
{
    return binaryProcessor(ChunkProcessorBinary::kLittleEndian);
}
ChunkProcessor* SerializeHandlerBinaryBE::createProcessor() { return binaryProcessor(ChunkProcessorBinary::kBigEndian); }
// Same processor as for "obo": compression is a matter of the stream, not of the chunks.
ChunkProcessor* SerializeHandlerBinaryLZW::createProcessor() { return binaryProcessor(ChunkProcessorBinary::kNative); }

// ---- handler table ----

void Serializer::createHandlerTable()
{
    GlobalLock lock;
    if (g_handlers != nullptr)
        return;
    // The table has to exist before the calls below, as registerHandler returns at once without
    // one.
    g_handlers = new HandlerTable;
    registerHandler(new SerializeHandlerBinary, "obo");
    registerHandler(new SerializeHandlerBinaryLE, "obl");
    registerHandler(new SerializeHandlerBinaryBE, "obb");
    registerHandler(new SerializeHandlerBinaryLZW, "obz");
}

void Serializer::deleteHandlerTable()
{
    GlobalLock lock;
    if (g_handlers == nullptr)
        return;
    // One handler may sit under several extensions: delete it once.
    Handler* entries = g_handlers->data();
    const u32 count = g_handlers->getCount();
    for (u32 i = 0; i < count; ++i) {
        SerializeHandler* handler = entries[i].handler;
        if (handler == nullptr)
            continue;
        // The handler is cleared from its later entries before it goes: one entered at 1 and 4 is
        // deleted at 1, and 4 is then skipped as null.
        for (u32 j = i; j < count; ++j)
            if (entries[j].handler == handler)
                entries[j].handler = nullptr;
        delete handler;
    }
    delete g_handlers;
    g_handlers = nullptr;
}

void Serializer::registerHandler(SerializeHandler* handler, const char* extension)
{
    if (extension == nullptr || !extensionFits(extension))
        return;
    GlobalLock lock;
    if (g_handlers == nullptr)
        return;
    // New entries go at the end and an extension may occur twice. findHandler takes the first
    // match, so the earlier registration wins until it is unregistered.
    const u32 at = g_handlers->getCount();
    if (!g_handlers->resize(at + 1))
        return;
    Handler& entry = g_handlers->data()[at];
    // The copy below leaves out the NUL; the zeros set here supply it for the strcmp in
    // findHandler.
    std::memset(entry.extension, 0, sizeof entry.extension);
    std::memcpy(entry.extension, extension, std::strlen(extension));
    entry.handler = handler;
}

void Serializer::unregisterHandler(SerializeHandler* handler)
{
    GlobalLock lock;
    if (g_handlers == nullptr || handler == nullptr)
        return;
    // Entries are blanked, not removed, so the others keep their places. The table no longer
    // deletes this handler, which leaves it to the caller.
    for (u32 i = 0; i < g_handlers->getCount(); ++i)
        if (g_handlers->data()[i].handler == handler)
            g_handlers->data()[i].handler = nullptr;
}

SerializeHandler* Serializer::findHandler(const char* extension)
{
    if (extension == nullptr || !extensionFits(extension))
        return nullptr;
    GlobalLock lock;
    if (g_handlers == nullptr)
        return nullptr;
    for (u32 i = 0; i < g_handlers->getCount(); ++i) {
        const Handler& entry = g_handlers->data()[i];
        // The comparison is case-sensitive: "OBO" does not find the handler for "obo".
        if (entry.handler != nullptr && std::strcmp(entry.extension, extension) == 0)
            return entry.handler;
    }
    return nullptr;
}

// ---- serializer ----

Serializer::Serializer() : _database(new ObjectDatabase) {}

Serializer::~Serializer() { delete _database; }

void Serializer::addOtherDatabase(ObjectDatabase* database)
{
    // The destructor deletes just _database, so these stay the caller's. They have to be added
    // before a restore and live through it, because finish resolves against them.
    const u32 at = _others.getCount();
    if (_others.resize(at + 1))
        _others.data()[at] = database;
}

Object* Serializer::restoreFromMemory(const void* buffer, u32 size, u32 format)
{
    delete _database;
    _database = nullptr;
    auto* memory = new MemoryStream;
    if (memory == nullptr)
        return nullptr;
    memory->open(buffer, size);
    _stream = memory;
    _ownsStream = true;
    if (format == kDetect) {
        const auto* bytes = static_cast<const u8*>(buffer);
        // Either signature selects the binary processor. With neither, or with fewer than 5 bytes,
        // no processor is made and finish returns null.
        if (buffer != nullptr && size >= 5 &&
            (std::memcmp(bytes, "OBSX", 4) == 0 || std::memcmp(bytes, "XSBO", 4) == 0))
            _processor = binaryProcessor(ChunkProcessorBinary::kNative);
    } else if (format == kBinary) {
        _processor = binaryProcessor(ChunkProcessorBinary::kNative);
    }
    return finish();
}

Object* Serializer::restoreFromFile(const char* path, Stream* stream)
{
    delete _database;
    _database = nullptr;
    _stream = stream;
    _ownsStream = false;
    const char* dot = path != nullptr ? std::strrchr(path, '.') : nullptr;
    SerializeHandler* handler = findHandler(dot != nullptr ? dot + 1 : "");
    if (handler != nullptr) {
        // A stream from the caller is used as it stands and is not deleted; the handler then
        // supplies just the processor.
        if (_stream == nullptr) {
            _stream = handler->openStream(path, false, nullptr);
            _ownsStream = _stream != nullptr;
        }
        if (_stream != nullptr)
            _processor = handler->createProcessor();
    }
    // A processor is made only when there is a stream, so _stream is not null here.
    if (_processor != nullptr)
        _processor->setStreamSize(_stream->getSize());
    return finish();
}

Object* Serializer::finish()
{
    Object* root = nullptr;
    if (_stream != nullptr && _processor != nullptr) {
        _database = _processor->restore(_stream);
        if (_database != nullptr) {
            // References into the other databases are resolved before the root is handed out.
            if (_others.getCount() != 0)
                _database->resolve(_others.data(), s32(_others.getCount()));
            root = _database->getRoot();
            // The caller gets a reference of its own, besides whatever the database holds.
            if (root != nullptr)
                root->addRef();
        }
    }
    delete _processor;
    _processor = nullptr;
    if (_ownsStream)
        delete _stream;
    _stream = nullptr;
    _ownsStream = false;
    // After a failed restore an empty database takes the place of the one deleted at the start.
    if (_database == nullptr)
        _database = new ObjectDatabase;
    return root;
}

bool storeToFile(ObjectDatabase* database, const char* path)
{
    const char* dot = path != nullptr ? std::strrchr(path, '.') : nullptr;
    SerializeHandler* handler = Serializer::findHandler(dot != nullptr ? dot + 1 : "");
    // Tested before openStream, so a null database or an unknown extension does not touch the
    // file.
    if (handler == nullptr || database == nullptr)
        return false;
    ChunkProcessor* processor = handler->createProcessor();
    Stream* stream = handler->openStream(path, true, nullptr);
    bool ok = processor != nullptr && stream != nullptr && processor->store(stream, database);
    delete stream; // finishes a compressed stream
    delete processor;
    return ok;
}

} // namespace obsidian
