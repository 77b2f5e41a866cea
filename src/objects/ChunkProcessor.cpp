// The binary object-stream processor: the restore driver, the header and object readers, and the store steps.
#include "objects/ChunkProcessor.h"

#include "objects/ClassObject.h"
#include "objects/Crc32.h"
#include "objects/FieldObject.h"
#include "objects/LibraryBase.h"
#include "objects/Object.h"
#include "objects/ObjectDatabase.h"
#include "objects/ObjectSystem.h"
#include "objects/PrimitiveOperatorBinary.h"
#include "objects/Stream.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace obsidian {

namespace {

// An object reference is one signed 16-bit word. 0 is null, a positive word is this base plus the
// object's id, and a negative word names an object outside the stream. Object 4 is therefore
// stored as 10005. Reader and writer both use the base, so a change makes existing streams
// unreadable.
constexpr s32 kLocalIdBase = 10001;
// The largest signed 16-bit value. Less the base it leaves 22766 as the highest object id that a
// reference or symbol can name, which is lower than the limit on the object count.
constexpr s32 kMaxLocalId = 32767;
// The writer stores this as a number in its own byte order, so a big-endian stream starts with the
// bytes "XSBO". Restoring tells the two orders apart by that.
constexpr u32 kMagicLE = 0x5853424Fu; // "OBSX" stored little-endian
// Step in which a payload is read into memory. The buffer grows by at most this much before the
// stream has to deliver the bytes.
constexpr u32 kPayloadChunk = 64 * 1024;
// Counted without the closing zero. storeShortName applies it to class, field, library, symbol and
// outside names and to the database name.
constexpr s32 kMaxShortName = 126;

void error(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Reports the message and nothing more. The caller still has to return false or set _storeFailed
// itself.
void error(const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    ore::Platform::reportV(ore::kSeverityError, format, args);
    va_end(args);
}

} // namespace

// Sorts a field by the base class of its field object, which decides the cast used on it later. A
// null field or one without a class is kUnknown: the reader then skips its stored bytes, while the
// writer fails.
FieldKind fieldKindOf(const FieldObject* field)
{
    const ClassObject* c = field != nullptr ? field->getClass() : nullptr;
    if (c == nullptr)
        return FieldKind::kUnknown;
    if (c->isKindOf(PrimitiveFieldAbstract::ensureClass()))
        return FieldKind::kPrimitive;
    if (c->isKindOf(ObjectFieldAbstract::ensureClass()))
        return FieldKind::kObject;
    if (c->isKindOf(ArrayFieldAbstract::ensureClass()))
        return FieldKind::kPrimitiveArray;
    if (c->isKindOf(ObjectArrayFieldAbstract::ensureClass()))
        return FieldKind::kObjectArray;
    return FieldKind::kUnknown;
}

// ---- processor ----

ChunkProcessor::ChunkProcessor() = default;

ChunkProcessor::~ChunkProcessor()
{
    // The id table may still hold references to objects, so it is emptied through clearIds and not
    // just dropped.
    clearIds();
    clearTables();
    delete _operator;
}

// Releases just the objects marked as held, those the database did not take and whose first
// reference stayed here. The others belong to the database, and releasing them too would drop a
// reference that is not ours. Pending entries point to the same objects, so they go at the same
// time.
void ChunkProcessor::clearIds()
{
    for (u32 i = 0; i < _ids.getCount(); ++i)
        if (_ids.data()[i].held && _ids.data()[i].object != nullptr)
            _ids.data()[i].object->release();
    _ids.resize(0);
    _pending.resize(0);
}

// The entries were built in place with placement new, so their destructors are called by hand
// before the arrays shrink. Otherwise the memory of their strings would be lost.
void ChunkProcessor::clearTables()
{
    for (u32 i = 0; i < _symbols.getCount(); ++i)
        _symbols.data()[i].~SymbolEntry();
    _symbols.resize(0);
    for (u32 i = 0; i < _outsideNames.getCount(); ++i)
        _outsideNames.data()[i].~String();
    _outsideNames.resize(0);
}

// Enters an object under its stream id. An id outside the table or one already in use is reported
// and refused, and the caller keeps its reference to the object.
bool ChunkProcessor::setId(s32 id, Object* object)
{
    if (id < 0 || u32(id) >= _ids.getCount()) {
        error("ChunkProcessor : set-id(%d) is out of range.", id);
        return false;
    }
    IdEntry& entry = _ids.data()[id];
    if (entry.object != nullptr) {
        error("ChunkProcessor : duplicate id(%d)", id);
        return false;
    }
    entry.object = object;
    return true;
}

// Null has two meanings here: an id outside the table, which is reported, or an entry without an
// object, which is not.
Object* ChunkProcessor::getId(s32 id)
{
    if (id < 0 || u32(id) >= _ids.getCount()) {
        error("ChunkProcessor : get-id(%d) is out of range.", id);
        return nullptr;
    }
    return _ids.data()[id].object;
}

// Cuts the object links of a restore that failed. Objects that own each other, such as A owning B
// and B owning A, would otherwise keep each other alive after the database is deleted. It finds
// the objects through the id table, so it has to run before that is cleared.
void ChunkProcessor::dropReferences()
{
    for (u32 id = 0; id < _ids.getCount(); ++id) {
        Object* object = _ids.data()[id].object;
        if (object == nullptr)
            continue;
        // A class lists just its own fields; inherited ones are found by going up through the
        // parents.
        for (ClassObject* c = object->getClass(); c != nullptr; c = c->getParent()) {
            for (FieldObject* f = c->getFirstField(); f != nullptr; f = f->getNext()) {
                const FieldKind kind = fieldKindOf(f);
                if (kind == FieldKind::kObject)
                    static_cast<ObjectFieldAbstract*>(f)->set(object, nullptr);
                else if (kind == FieldKind::kObjectArray)
                    static_cast<ObjectArrayFieldAbstract*>(f)->resize(object, 0);
            }
        }
    }
}

// Refuses a stream whose owning references form a ring, since such objects would never reach a
// reference count of zero. It reads each object without a null check and therefore depends on
// settle having succeeded first. Plain references may form rings, as a parent link in a tree does,
// and are not followed.
bool ChunkProcessor::checkOwnership()
{
    const s32 count = s32(_ids.getCount());
    // Owning edges between the objects of this stream, by object id.
    std::vector<std::vector<s32>> owned(static_cast<std::size_t>(count));
    for (s32 id = 0; id < count; ++id) {
        Object* object = _ids.data()[id].object;
        auto edge = [&](Object* target) {
            // A target the database does not know gives -1 and adds no edge.
            const s32 to = target != nullptr ? _database->findObject(target) : -1;
            if (to >= 0 && to < count)
                owned[std::size_t(id)].push_back(to);
        };
        for (ClassObject* c = object->getClass(); c != nullptr; c = c->getParent()) {
            for (FieldObject* f = c->getFirstField(); f != nullptr; f = f->getNext()) {
                const FieldKind kind = fieldKindOf(f);
                if (kind == FieldKind::kObject && static_cast<ObjectFieldAbstract*>(f)->isOwner()) {
                    edge(static_cast<ObjectFieldAbstract*>(f)->get(object));
                } else if (kind == FieldKind::kObjectArray && static_cast<ObjectArrayFieldAbstract*>(f)->isOwner()) {
                    auto* array = static_cast<ObjectArrayFieldAbstract*>(f);
                    for (s32 i = 0; i < array->count(object); ++i)
                        edge(array->get(object, i));
                }
            }
        }
    }
    // Depth-first walk without recursion: 0 unseen, 1 on the path, 2 done.
    std::vector<u8> state(static_cast<std::size_t>(count), 0);
    // The chain of objects being looked at, each with the position of its next edge. Keeping it in
    // a vector lets a long chain in the stream use heap memory and not the call stack.
    std::vector<std::pair<s32, std::size_t>> path;
    for (s32 start = 0; start < count; ++start) {
        if (state[std::size_t(start)] != 0)
            continue;
        path.push_back({start, 0});
        state[std::size_t(start)] = 1;
        while (!path.empty()) {
            // These are references into the vector. The edge position is advanced before push_back
            // below, which may move the vector; neither name may be used after that call.
            auto& [at, next] = path.back();
            const std::vector<s32>& edges = owned[std::size_t(at)];
            // All edges of this object have been followed without meeting the path again, so it is
            // finished and is not walked a second time.
            if (next == edges.size()) {
                state[std::size_t(at)] = 2;
                path.pop_back();
                continue;
            }
            const s32 to = edges[next++];
            // The target is still on the path, so the path has come back to it. With 0 owning 1
            // and 1 owning 0, the walk marks 0, then 1, then finds 0 marked and reports object #0.
            // A finished target is no fault: two objects may own the same third one.
            if (state[std::size_t(to)] == 1) {
                error("ChunkProcessor : object #%d owns itself through its references.\n", to);
                return false;
            }
            if (state[std::size_t(to)] == 0) {
                state[std::size_t(to)] = 1;
                path.push_back({to, 0});
            }
        }
    }
    return true;
}

// Returns a new database that the caller has to delete, or null if anything in the stream was
// refused. There is no partial result. endRestore runs in both cases and frees the helpers of the
// restore.
ObjectDatabase* ChunkProcessor::restore(Stream* stream)
{
    _stream = stream;
    _database = new ObjectDatabase;
    if (_database == nullptr)
        return nullptr;
    beginRestore();
    if (!restoreContent()) {
        // Waiting references were never set.
        _pending.resize(0);
        // The order matters: links are cut while the database keeps the objects alive, then the
        // database is deleted, and endRestore clears the id table last.
        dropReferences();
        delete _database;
        _database = nullptr;
    }
    endRestore();
    ObjectDatabase* result = _database;
    _database = nullptr;
    _stream = nullptr;
    return result;
}

// Writes the tables, then each object with its fields, then lets endStore complete the output. The
// binary steps collect their bytes in the operator, so a failed store has not written part of a
// file to the stream.
bool ChunkProcessor::store(Stream* stream, ObjectDatabase* database)
{
    if (stream == nullptr || database == nullptr)
        return false;
    _stream = stream;
    _database = database;
    _storeFailed = false;
    bool ok = beginStore();
    // A failed step sets _storeFailed and does not return at once. The object in progress is
    // finished and the loop stops before the next one.
    for (s32 id = 0; ok && id < database->getObjectCount() && !_storeFailed; ++id) {
        _currentObject = database->getObject(id);
        beginObject();
        // The object's own class comes first, then its parents. restoreFields walks in the same
        // order, and since values carry no field names, the two have to stay alike.
        for (ClassObject* c = _currentObject->getClass(); c != nullptr; c = c->getParent()) {
            for (FieldObject* f = c->getFirstField(); f != nullptr; f = f->getNext()) {
                _currentField = f;
                beginField();
                switch (fieldKindOf(f)) {
                case FieldKind::kPrimitive: storePrimitive(); break;
                case FieldKind::kObject: storeObjectReference(); break;
                case FieldKind::kPrimitiveArray: storePrimitiveArray(); break;
                case FieldKind::kObjectArray: storeObjectArray(); break;
                case FieldKind::kUnknown: _storeFailed = true; break;
                }
                endField();
            }
        }
        endObject();
    }
    // endStore also runs after a failed field. It then writes nothing, but it still deletes the
    // operator.
    if (ok)
        ok = endStore();
    _currentObject = nullptr;
    _currentField = nullptr;
    _stream = nullptr;
    _database = nullptr;
    return ok && !_storeFailed;
}

// ---- binary restore ----

ChunkProcessorBinary::~ChunkProcessorBinary()
{
    delete _payloadStream;
    ore::Platform::deallocate(_payload);
}

// Valid between the begin step and the end step, when _operator is set. The cast relies on both
// begin steps making a binary operator.
PrimitiveOperatorBinary& ChunkProcessorBinary::op() { return *static_cast<PrimitiveOperatorBinary*>(_operator); }

// Clears what an earlier run may have left, then chooses the operator by the first four bytes. If
// they are unknown, or the stream is null or too short, _operator stays null and restoreContent
// turns that into a failure.
void ChunkProcessorBinary::beginRestore()
{
    delete _payloadStream;
    _payloadStream = nullptr;
    ore::Platform::deallocate(_payload);
    _payload = nullptr;
    delete _operator;
    _operator = nullptr;
    u8 magic[4] = {};
    const u32 got = _stream != nullptr ? _stream->read(magic, 4) : 0;
    PrimitiveOperatorBinary* made = nullptr;
    // The bytes are compared as text, so the result does not depend on the byte order of the
    // machine that reads.
    if (got == 4 && std::memcmp(magic, "OBSX", 4) == 0)
        made = new PrimitiveOperatorLE;
    else if (got == 4 && std::memcmp(magic, "XSBO", 4) == 0)
        made = new PrimitiveOperatorBE;
    else
        error("Invalid magic-number 0x%08x.\nThis stream is not acceptable.",
              u32(magic[0]) | (u32(magic[1]) << 8) | (u32(magic[2]) << 16) | (u32(magic[3]) << 24));
    if (made != nullptr) {
        made->setStream(_stream);
        made->setDatabase(_database);
    }
    _operator = made;
}

// Always returns false, so that a caller can report and leave in one statement.
bool ChunkProcessorBinary::truncated()
{
    error("ChunkProcessor : the stream ends before its data.\n");
    return false;
}

// Reads the part before the class table in the fixed order in which beginStore writes it:
// versions, length, checksum, information texts, database name, libraries. It then goes on to
// readClasses.
bool ChunkProcessorBinary::readHeader()
{
    PrimitiveOperatorBinary& o = op();
    s16 major = 0, minor = 0;
    u32 length = 0, checksum = 0;
    o.restoreS16(&major).restoreS16(&minor).restoreU32(&length).restoreU32(&checksum);
    if (o.getStatus() != 0)
        return truncated();

    // Every count read later is bounded by the read limit, so it must be no more
    // than the stream really holds: a stream that can tell is checked now, one
    // that cannot (a decoding adapter) is read into memory as with the checksum.
    const u32 left = _stream->bytesLeft();
    if (!isCheckCrc() && left != Stream::kUnknownSize && length > left)
        return truncated();
    if (isCheckCrc() || left == Stream::kUnknownSize) {
        // Read in pieces, so a length the stream does not hold costs no more
        // memory than the stream has.
        u32 have = 0;
        while (have < length) {
            // A length of 150000 is read as 65536, 65536 and 18928 bytes. A stream that announces
            // much and holds little fails at the first short piece.
            const u32 want = length - have < kPayloadChunk ? length - have : kPayloadChunk;
            // The result goes into a local first. If the call fails, _payload still has the old
            // block and endRestore frees it.
            u8* grown = static_cast<u8*>(ore::Platform::reallocate(_payload, have + want));
            if (grown == nullptr)
                return truncated();
            _payload = grown;
            const u32 got = _stream->read(_payload + have, want);
            have += got;
            if (got != want)
                return truncated();
        }
        // The checksum covers the payload alone, without magic, versions, length or the checksum
        // itself. endStore computes it over the same range.
        if (isCheckCrc() && crc32Bzip2(_payload, length) != checksum) {
            error("Broken CRC");
            return false;
        }
        // From here on the operator reads from memory. The block must outlive this stream, and the
        // stream must outlive the operator. Having it also lets readObjects pass over objects of
        // unknown classes.
        _payloadStream = new MemoryStream;
        if (_payloadStream == nullptr)
            return false;
        _payloadStream->open(_payload, length);
        o.setStream(_payloadStream);
    }
    // The limit falls with each byte read. The size checks further on compare with it, and the
    // difference between two readings tells how much was used.
    o.setReadLimit(length);

    String text;
    for (;;) {
        s8 tag = 0;
        o.restoreS8(&tag);
        if (o.getStatus() != 0)
            return truncated();
        if (tag == 0)
            break;
        // The tag becomes an index into the database's information texts, so it is checked before
        // use. Tag 0 has already ended the list.
        if (tag < 1 || tag > 7) {
            error("ChunkProcessor : information tag %d is out of range.\n", tag);
            return false;
        }
        if (o.readName(text, false) < 0 || o.getStatus() != 0)
            return truncated();
        _database->info(u32(tag)) = text;
    }
    if (o.readName(_database->name(), true) < 0 || o.getStatus() != 0)
        return truncated();

    for (;;) {
        if (o.readName(text, true) < 0 || o.getStatus() != 0)
            return truncated();
        // The single zero byte the writer puts after a list reads back as an empty name. The lists
        // of classes, fields, symbols and outside names end in the same way.
        if (text.isEmpty())
            break;
        s32 version = 0;
        o.restoreS32(&version);
        if (o.getStatus() != 0)
            return truncated();
        // The version has been read by now, so the position in the stream is right even when
        // libraries are not checked. Nothing is recorded in the database in that case.
        if (!isCheckLibraries())
            continue;
        LibraryBase* library = ObjectSystem::getInstance()->findLibrary(text.c_str());
        if (library == nullptr) {
            error("library not found <%s> \n", text.c_str());
            return false;
        }
        if (!library->acceptsVersion(u32(version))) {
            error("library <%s> rejects version %d \n", text.c_str(), version);
            return false;
        }
        _database->recordLibrary(library);
        _database->setLibraryVersion(library, version);
    }
    return readClasses();
}

// Reads the class table and compares it with the classes of this program, then symbols, outside
// names and the object count. The table is the key to the object data, which carries no names or
// types of its own.
bool ChunkProcessorBinary::readClasses()
{
    PrimitiveOperatorBinary& o = op();
    ObjectSystem* system = ObjectSystem::getInstance();
    _classTags.resize(1);
    // Entry 0 means "no class". Real classes start at 1, so a parent index of 0 marks a root class
    // and ends the walk in restoreFields.
    _classTags.data()[0] = ClassTag{nullptr, 0, 0, 0};
    _fieldTags.resize(0);
    String name, fieldName;
    for (s32 index = 1;; ++index) {
        if (o.readName(name, true) < 0 || o.getStatus() != 0)
            return truncated();
        if (name.isEmpty())
            break;
        ClassObject* c = system->findClass(name.c_str());
        s8 flags = 0;
        s16 parent = 0;
        o.restoreS8(&flags).restoreS16(&parent);
        if (o.getStatus() != 0)
            return truncated();
        // An unknown class is accepted if the stream does not mark it as required. Its entry then
        // has a null class object.
        if (c == nullptr && (flags & 1) != 0) {
            error("missing required class [%s].\n", name.c_str());
            return false;
        }
        if (!_classTags.resize(u32(index) + 1))
            return false;
        ClassTag& tag = _classTags.data()[index];
        tag = ClassTag{c, s32(_fieldTags.getCount()), 0, 0};
        // A parent has to stand before its child: the third class may name 0, 1 or 2. This also
        // means that a walk up the parents gets smaller indices at each step and must end.
        if (parent < 0 || parent >= index) {
            error("class dependency has a probrem.");
            return false;
        }
        if (parent != 0) {
            ClassObject* p = _classTags.data()[parent].classObject;
            // If the stream and the program disagreed on the parent, the parent's fields would be
            // written into an object that does not have them.
            if (c != nullptr && p != nullptr && !c->isKindOf(p)) {
                error("class hierarchy not match between [%s] and [%s].\n", c->getName(), p->getName());
                return false;
            }
            tag.parent = parent;
        }
        for (;;) {
            if (o.readName(fieldName, true) < 0 || o.getStatus() != 0)
                return truncated();
            if (fieldName.isEmpty())
                break;
            s8 fieldFlags = 0;
            s16 size = 0;
            o.restoreS8(&fieldFlags).restoreS16(&size);
            if (o.getStatus() != 0)
                return truncated();
            // The field entry has been read past but is not recorded. Values of an unknown class
            // are later skipped by the size of the whole object.
            if (c == nullptr)
                continue;
            FieldObject* f = c->findField(fieldName.c_str());
            // An unknown field that is not required keeps its entry with a null field object, so
            // restoreField knows how many bytes to skip.
            if (f == nullptr && (fieldFlags & 1) != 0) {
                error("in class [%s] : required field [%s] missing.\n", c->getName(), fieldName.c_str());
                return false;
            }
            // Fixed-size values are stored without a length, so a different size would shift
            // everything after them. Size 0, for data with its own length, has to agree as well.
            if (f != nullptr && s32(f->storageSize()) != size) {
                error("in class [%s] : storage size not match.\nfield [%s] : %d != %d.\n", c->getName(),
                      f->getClass() != nullptr ? f->getClass()->getName() : f->getName(), s32(f->storageSize()),
                      size);
                return false;
            }
            // The size of an unknown field had nothing to be compared with above, so a negative
            // one is caught here.
            if (size < 0) {
                error("ChunkProcessor : size %d runs past the payload.\n", size);
                return false;
            }
            // Tags of all classes share one array. A class needs just its first position and a
            // count, because its fields are read in one run before the next class begins.
            const u32 at = _fieldTags.getCount();
            if (!_fieldTags.resize(at + 1))
                return false;
            _fieldTags.data()[at] = FieldTag{f, size, u32(fieldKindOf(f))};
            _classTags.data()[index].fieldCount += 1;
        }
    }

    for (;;) {
        if (o.readName(name, true) < 0 || o.getStatus() != 0)
            return truncated();
        if (name.isEmpty())
            break;
        s16 local = 0;
        o.restoreS16(&local);
        if (o.getStatus() != 0)
            return truncated();
        // The new slot is raw storage, so the entry is built in place; clearTables destroys it.
        // The id is not checked here, as getId does that when the symbols are set.
        const u32 at = _symbols.getCount();
        if (!_symbols.resize(at + 1))
            return false;
        ::new (&_symbols.data()[at]) SymbolEntry{name, s32(local) - kLocalIdBase};
    }
    for (;;) {
        if (o.readName(name, true) < 0 || o.getStatus() != 0)
            return truncated();
        if (name.isEmpty())
            break;
        // The position in this list is the key: the first name is meant by reference -1, the
        // second by -2.
        const u32 at = _outsideNames.getCount();
        if (!_outsideNames.resize(at + 1))
            return false;
        ::new (&_outsideNames.data()[at]) String(name);
    }
    s16 count = 0;
    o.restoreS16(&count);
    if (o.getStatus() != 0)
        return truncated();
    // The count is a signed word, so a damaged one can be negative and would turn into a huge
    // table size.
    if (count < 0) {
        error("ChunkProcessor : object count %d is out of range.\n", count);
        return false;
    }
    // The table gets its full size before the first object is read, so a reference to a later
    // object can be checked against the range at once.
    clearIds();
    if (!_ids.resize(u32(count)))
        return false;
    for (s32 i = 0; i < count; ++i)
        _ids.data()[i] = IdEntry{nullptr, false};
    return readObjects(count);
}

bool ChunkProcessorBinary::restoreContent()
{
    // A null operator means that beginRestore did not accept the magic bytes and has already
    // reported them.
    if (_operator == nullptr || _database == nullptr)
        return false;
    return readHeader();
}

// Creates the objects in id order and fills their fields, then runs the steps that need all
// objects to exist. On failure the objects made so far stay in the database or the id table, and
// restore cleans them up.
bool ChunkProcessorBinary::readObjects(s32 count)
{
    PrimitiveOperatorBinary& o = op();
    for (s32 id = 0; id < count; ++id) {
        // applyReference compares with this to tell objects that exist from those still to come.
        _currentId = id;
        s16 classIndex = 0;
        s32 size = 0;
        o.restoreS16(&classIndex).restoreS32(&size);
        if (o.getStatus() != 0)
            return truncated();
        if (classIndex < 0 || u32(classIndex) >= _classTags.getCount()) {
            error("ChunkProcessor : class index %d is out of range.\n", classIndex);
            return false;
        }
        if (size < 0 || u32(size) > o.getReadLimit()) {
            error("ChunkProcessor : size %d runs past the payload.\n", size);
            return false;
        }
        const u32 start = o.getReadLimit();
        ClassObject* c = _classTags.data()[classIndex].classObject;
        // Field objects describe classes; a stream never makes them.
        if (c != nullptr && c->isKindOf(FieldObject::ensureClass()))
            c = nullptr;
        Object* object = c != nullptr ? c->create(__FILE__, __LINE__) : nullptr;
        // No object could be made, so its data is passed over by the announced size. The id stays
        // empty, and settle refuses the stream for it at the end.
        if (object == nullptr) {
            // Without the payload in memory an object of an unknown class
            // cannot be passed over.
            if (_payloadStream == nullptr || !o.skipBytes(u32(size)))
                return false;
            continue;
        }
        // Nobody else holds the object yet, so it has to be released here if the id is refused.
        if (!setId(id, object)) {
            object->release();
            return false;
        }
        // Once the database has taken the object, the creator's reference is given back. If it did
        // not, the reference stays with the id table, and held makes clearIds release it later.
        if (_database->addObject(object))
            object->release();
        else
            _ids.data()[id].held = true;
        if (!restoreFields(object, classIndex))
            return false;
        // If the limit was 1000 before the fields and 964 after, 36 bytes were used. With an
        // announced size of 40, the remaining 4 are skipped below; with 32, the object is refused.
        const u32 used = start - o.getReadLimit();
        if (used > u32(size)) {
            error("ChunkProcessor : size %d runs past the payload.\n", size);
            return false;
        }
        // Fields of classes this program does not know (an unknown parent).
        if (!o.skipBytes(u32(size) - used))
            return truncated();
    }
    // The order is needed: settle proves that each id has an object, and checkOwnership relies on
    // that and on the links settle has set.
    if (!settle() || !checkOwnership())
        return false;
    for (s32 id = 0; id < count; ++id) {
        Object* object = _ids.data()[id].object;
        const s32 version = _database->getLibraryVersion(object->getClass()->getLibrary());
        // Called after all links are set, so an object may look at its neighbours here, whatever
        // their order in the stream. One refusal fails the whole restore.
        if (!object->postDeserialize(u32(version))) {
            error("postDeserialize rejected by %s.\n", object->getClass()->getName());
            return false;
        }
    }
    for (u32 i = 0; i < _symbols.getCount(); ++i) {
        const SymbolEntry& entry = _symbols.data()[i];
        Object* object = getId(entry.id);
        if (object == nullptr)
            return false;
        _database->setSymbol(object, entry.name.c_str());
    }
    return true;
}

// Reads the values in the order of the stream's own class table, from the object's class up to its
// root.
bool ChunkProcessorBinary::restoreFields(Object* object, s32 classIndex)
{
    for (s32 at = classIndex; at != 0;) {
        const ClassTag& tag = _classTags.data()[at];
        // The fields of an unknown parent were not recorded, so where its data ends is not known,
        // and known classes above it cannot be reached. The rest is skipped by the size in
        // readObjects.
        if (tag.classObject == nullptr)
            break;
        for (s32 i = 0; i < tag.fieldCount; ++i)
            if (!restoreField(object, _fieldTags.data()[tag.firstField + i]))
                return false;
        at = tag.parent;
    }
    return true;
}

// Reads one value in one of two ways. A plain value of fixed size is read directly. For the others
// a size is known or read first, and the bytes used are then checked against it.
bool ChunkProcessorBinary::restoreField(Object* object, const FieldTag& tag)
{
    PrimitiveOperatorBinary& o = op();
    FieldObject* field = tag.field;
    if (FieldKind(tag.kind) == FieldKind::kPrimitive && tag.storedSize != 0 &&
        !static_cast<PrimitiveFieldAbstract*>(field)->hasStoredLength()) {
        if (!static_cast<PrimitiveFieldAbstract*>(field)->restore(object, o) || o.getStatus() != 0) {
            ore::Platform::report(ore::kSeverityWarning, "failed restoring from binary");
            return false;
        }
        return true;
    }
    s32 size = tag.storedSize;
    // The table gives size 0 for data of varying length. The writer's beginField and endField put
    // the length in front of such data.
    if (size == 0) {
        o.restoreS32(&size);
        if (o.getStatus() != 0)
            return truncated();
    }
    if (size < 0 || u32(size) > o.getReadLimit()) {
        error("ChunkProcessor : size %d runs past the payload.\n", size);
        return false;
    }
    const u32 start = o.getReadLimit();
    switch (FieldKind(tag.kind)) {
    case FieldKind::kUnknown:
        if (!o.skipBytes(u32(size)))
            return truncated();
        return true;
    case FieldKind::kPrimitive:
        if (!static_cast<PrimitiveFieldAbstract*>(field)->restore(object, o) || o.getStatus() != 0) {
            ore::Platform::report(ore::kSeverityWarning, "failed restoring from binary");
            return false;
        }
        break;
    case FieldKind::kObject: {
        // A single reference has no position in a list, which the index -1 tells applyReference
        // and settle.
        s16 reference = 0;
        o.restoreS16(&reference);
        if (o.getStatus() != 0)
            return truncated();
        if (!applyReference(object, field, -1, reference))
            return false;
        break;
    }
    case FieldKind::kPrimitiveArray: {
        auto* array = static_cast<ArrayFieldAbstract*>(field);
        s32 count = 0;
        o.restoreS32(&count);
        // Every element takes at least one byte of the field's data.
        if (o.getStatus() != 0 || count < 0 || u32(count) > u32(size)) {
            error("ChunkProcessor : size %d runs past the payload.\n", count);
            return false;
        }
        array->resize(object, count);
        // resize does not tell whether it worked, so the count is read back before elements are
        // written.
        if (array->count(object) != count)
            return false;
        for (s32 i = 0; i < count; ++i) {
            if (!array->restoreElement(object, i, o) || o.getStatus() != 0) {
                ore::Platform::report(ore::kSeverityWarning, "failed restoring from text");
                return false;
            }
        }
        break;
    }
    case FieldKind::kObjectArray: {
        auto* array = static_cast<ObjectArrayFieldAbstract*>(field);
        s32 count = 0;
        o.restoreS32(&count);
        // Each reference takes two bytes, which bounds the count before memory is requested. The
        // bound is rough, as it leaves out the count word: with size 10 a count of 5 passes here,
        // uses 4 + 10 = 14 bytes and is refused at the end.
        if (o.getStatus() != 0 || count < 0 || u32(count) > u32(size) / 2) {
            error("ChunkProcessor : size %d runs past the payload.\n", count);
            return false;
        }
        array->resize(object, count);
        if (array->count(object) != count)
            return false;
        for (s32 i = 0; i < count; ++i) {
            s16 reference = 0;
            o.restoreS16(&reference);
            if (o.getStatus() != 0)
                return truncated();
            if (!applyReference(object, field, i, reference))
                return false;
        }
        break;
    }
    }
    // The data must fill the size it announced; what a newer writer put
    // after the values this program reads is passed over.
    const u32 used = start - o.getReadLimit();
    if (used > u32(size)) {
        error("ChunkProcessor : size %d runs past the payload.\n", size);
        return false;
    }
    if (!o.skipBytes(u32(size) - used))
        return truncated();
    return true;
}

// Turns one stored word into a link. Targets that exist are set at once, later ones wait in
// _pending for settle, and outside ones are left to the database by name. Index -1 means a single
// field, 0 and up an array element.
bool ChunkProcessorBinary::applyReference(Object* object, FieldObject* field, s32 index, s16 reference)
{
    auto* single = index < 0 ? static_cast<ObjectFieldAbstract*>(field) : nullptr;
    auto* array = index >= 0 ? static_cast<ObjectArrayFieldAbstract*>(field) : nullptr;
    auto setTo = [&](Object* target) {
        if (single != nullptr)
            single->set(object, target);
        else
            array->set(object, index, target);
    };
    if (reference == 0) {
        setTo(nullptr);
        return true;
    }
    if (reference > 0) {
        // 10004 means object 3. The words 1 to 10000 give a negative id and count as out of range.
        const s32 id = s32(reference) - kLocalIdBase;
        // A bad local id is reported but does not fail the restore: the link becomes null and
        // reading goes on. A bad outside reference below does fail it.
        if (id < 0 || u32(id) >= _ids.getCount()) {
            error("ChunkProcessor : get-id(%d) is out of range.", id);
            setTo(nullptr);
            return true;
        }
        Object* target = _ids.data()[id].object;
        // The current object counts as existing, so a link to itself is set at once. An earlier id
        // that was skipped has no object; it waits like a later one, and settle then reports it
        // missing.
        if (target != nullptr && id <= _currentId) {
            setTo(target);
            return true;
        }
        const u32 at = _pending.getCount();
        if (!_pending.resize(at + 1))
            return false;
        _pending.data()[at] = Pending{object, field, index, id};
        return true;
    }
    // -1 means name 0 and -3 means name 2, the reverse of what referenceOf writes. The sum is done
    // in 32 bits, so the lowest word, -32768, gives 32767 without overflow.
    const s32 k = -(s32(reference) + 1);
    if (u32(k) >= _outsideNames.getCount()) {
        error("ChunkProcessor : outside name #%d is out of range.\n", k);
        return false;
    }
    const char* name = _outsideNames.data()[k].c_str();
    // The database notes which link waits for which name. Until it is solved the link is null, so
    // code that runs before then has to expect that.
    if (single != nullptr)
        _database->addUnsolved(name, object, single);
    else
        _database->addUnsolvedElement(name, object, array, u32(index));
    setTo(nullptr);
    return true;
}

// Sets the waiting links once the objects are there. All ids are checked first, so the loop that
// follows can use each target without testing it.
bool ChunkProcessorBinary::settle()
{
    for (u32 id = 0; id < _ids.getCount(); ++id) {
        if (_ids.data()[id].object == nullptr) {
            error("ChunkProcessor : local object #%d missing.\n", s32(id));
            return false;
        }
    }
    // Set through the field, as a reference to an earlier object is: an
    // owner counts its target, and a target of the wrong class is refused.
    for (u32 i = 0; i < _pending.getCount(); ++i) {
        const Pending& p = _pending.data()[i];
        Object* target = _ids.data()[p.id].object;
        if (p.index < 0)
            static_cast<ObjectFieldAbstract*>(p.field)->set(p.object, target);
        else
            static_cast<ObjectArrayFieldAbstract*>(p.field)->set(p.object, p.index, target);
    }
    _pending.resize(0);
    return true;
}

// Takes things down in the reverse order of their use: the operator may read from the payload
// stream, and that reads from the block. Clearing the ids releases the objects the database did
// not take; the others live on in the result.
void ChunkProcessorBinary::endRestore()
{
    delete _operator;
    _operator = nullptr;
    delete _payloadStream;
    _payloadStream = nullptr;
    ore::Platform::deallocate(_payload);
    _payload = nullptr;
    clearIds();
}

// ---- binary store ----

bool ChunkProcessorBinary::storeShortName(const char* name)
{
    // A name of 126 characters is written, one of 127 is refused. Callers may ignore the result,
    // because _storeFailed keeps the failure and beginStore returns it.
    if (name != nullptr && std::strlen(name) > std::size_t(kMaxShortName)) {
        error("ChunkProcessor : name <%.32s...> is longer than %d characters.\n", name, kMaxShortName);
        _storeFailed = true;
        return false;
    }
    op().writeName(name, true);
    return true;
}

// Writes all that stands before the first object, in exactly the order in which readHeader and
// readClasses take it back. A change to either side needs the same change on the other.
bool ChunkProcessorBinary::beginStore()
{
    delete _operator;
    _operator = createPrimitiveOperator(_byteOrder);
    if (_operator == nullptr)
        return false;
    PrimitiveOperatorBinary& o = op();
    o.setDatabase(_database);
    ObjectDatabase& db = *_database;
    o.storeU32(kMagicLE).storeS16(1).storeS16(0);
    // The length stands at this position, the checksum 4 bytes further and the payload 8 bytes
    // further. Both words are zero for now and are filled in by endStore, when the payload is
    // complete.
    _payloadLengthPosition = o.getPosition();
    o.storeU32(0).storeU32(0);

    for (u32 tag = 1; tag <= 7; ++tag) {
        const String& text = db.info(tag);
        if (text.isEmpty())
            continue;
        if (text.getLength() > 32767) {
            error("ChunkProcessor : information text %u is longer than 32766 characters.\n", tag);
            return false;
        }
        o.storeS8(s8(tag));
        o.writeName(text.c_str(), false);
    }
    o.storeS8(0);
    storeShortName(db.name().c_str());

    for (s32 i = 0; i < db.getLibraryCount(); ++i) {
        LibraryBase* library = db.getLibraryAt(i);
        storeShortName(library->getName());
        o.storeS32(s32(library->getVersion()));
    }
    o.storeS8(0);

    for (s32 i = 0; i < db.getClassCount(); ++i) {
        ClassObject* c = db.getClassAt(i);
        storeShortName(c->getName());
        // Each class is marked as required, so a reader that does not know it refuses the stream.
        o.storeS8(1);
        // The index counts from 1, and 0 means no parent. The reader accepts only a parent listed
        // earlier, so the database has to list parents before their children.
        o.storeS16(s16(c->getParent() != nullptr ? db.findClass(c->getParent()) + 1 : 0));
        for (FieldObject* f = c->getFirstField(); f != nullptr; f = f->getNext()) {
            storeShortName(f->getName());
            o.storeS8(f->isRequired() ? 1 : 0);
            o.storeS16(s16(f->storageSize()));
        }
        o.storeS8(0);
    }
    o.storeS8(0);

    for (s32 i = 0; i < db.getSymbolCount(); ++i) {
        // Symbols name their object by the same kind of word as references do. Id 22766 gives
        // 32767 and still fits; for the next one the process ends here instead of returning a
        // failure.
        const s32 local = db.findObject(db.getSymbolObject(i)) + kLocalIdBase;
        if (local > kMaxLocalId) {
            error("localID was overflow.");
            std::exit(1);
        }
        storeShortName(db.getSymbolName(i));
        o.storeS16(s16(local));
    }
    o.storeS8(0);
    for (s32 i = 0; i < db.getOutsideCount(); ++i)
        storeShortName(db.getOutsideName(i));
    o.storeS8(0);
    // The count is stored as a signed 16-bit word, which a larger number would not survive.
    if (db.getObjectCount() > 32767) {
        error("ChunkProcessor : %d objects do not fit in one stream.\n", db.getObjectCount());
        return false;
    }
    o.storeS16(s16(db.getObjectCount()));
    // Names that were too long do not stop the steps above; their failure comes out here.
    return !_storeFailed;
}

bool ChunkProcessorBinary::endStore()
{
    PrimitiveOperatorBinary& o = op();
    // Fills the output with zeros to a multiple of 32 bytes, counted from its start: 100 bytes
    // become 128. The filling belongs to the payload, so length and checksum include it.
    while (o.getPosition() % 32 != 0)
        o.storeS8(0);
    const u32 total = o.getPosition();
    // The 8 bytes are the length and checksum words. After 4 bytes of magic and two 16-bit
    // versions the position is 8, so an output of 128 bytes has a payload of 112.
    const u32 length = total - _payloadLengthPosition - 8;
    o.patchU32(_payloadLengthPosition, length);
    // Computed after the filling and after all sizes have been patched, as any later change to the
    // payload would break it.
    o.patchU32(_payloadLengthPosition + 4, crc32Bzip2(o.getOutput().data() + _payloadLengthPosition + 8, length));
    // The buffer must hold as many bytes as the position counted, or the output is incomplete and
    // is not written.
    bool ok = !_storeFailed && o.getOutput().getCount() == total;
    if (ok) {
        // An adapter counts what it passed on (compressed bytes), not what it took.
        const u32 n = _stream->write(o.getOutput().data(), total);
        ok = dynamic_cast<StreamAdapter*>(_stream) != nullptr ? _stream->isOpen() : n == total;
    }
    delete _operator;
    _operator = nullptr;
    return ok;
}

// Writes the class index, counted from 1, and keeps room for the size, which is not known before
// the fields are written.
void ChunkProcessorBinary::beginObject()
{
    PrimitiveOperatorBinary& o = op();
    o.storeS16(s16(_database->findClass(_currentObject->getClass()) + 1));
    _objectSizePosition = o.getPosition();
    o.storeS32(0);
}

void ChunkProcessorBinary::endObject()
{
    PrimitiveOperatorBinary& o = op();
    // The size does not count its own 4 bytes, matching the reader, which starts to measure after
    // it.
    o.patchU32(_objectSizePosition, o.getPosition() - _objectSizePosition - 4);
}

// Fields of fixed size get no length, as the class table gives their size. endField tests the same
// condition; if the two differed, a length would be patched at the position of another field.
void ChunkProcessorBinary::beginField()
{
    if (_currentField->storageSize() != 0)
        return;
    PrimitiveOperatorBinary& o = op();
    _fieldLengthPosition = o.getPosition();
    o.storeS32(0);
}

void ChunkProcessorBinary::endField()
{
    if (_currentField->storageSize() != 0)
        return;
    PrimitiveOperatorBinary& o = op();
    // An array of three references gets the length 10: 4 bytes for its count and 2 for each
    // reference.
    o.patchU32(_fieldLengthPosition, o.getPosition() - _fieldLengthPosition - 4);
}

void ChunkProcessorBinary::storePrimitive()
{
    if (!static_cast<PrimitiveFieldAbstract*>(_currentField)->store(_currentObject, op()))
        _storeFailed = true;
}

// Gives the word for a link: 0 for null, a negative one for an outside object, the base plus the
// id for one in the database. The outside list is asked first, so an object found in both is
// written by name.
s16 ChunkProcessorBinary::referenceOf(Object* target)
{
    if (target == nullptr)
        return 0;
    const s32 outside = _database->findOutside(target);
    // ~0 is -1 and ~2 is -3, so outside position 0 stays different from the null word 0.
    if (outside >= 0)
        return s16(~outside);
    const s32 id = _database->findObject(target);
    if (id < 0) {
        // No reader could resolve it: the stream would be wrong.
        error("ChunkProcessor : object <%s> referenced by [%s].%s is in neither the database nor its outside "
              "references.\n",
              target->getClass() != nullptr ? target->getClass()->getName() : "?",
              _currentObject->getClass()->getName(), _currentField->getName());
        // The zero returned here just keeps the layout going; the flag stops the output from being
        // written.
        _storeFailed = true;
        return 0;
    }
    if (id + kLocalIdBase > kMaxLocalId) {
        error("localID was overflow.");
        std::exit(1);
    }
    return s16(id + kLocalIdBase);
}

void ChunkProcessorBinary::storeObjectReference()
{
    auto* field = static_cast<ObjectFieldAbstract*>(_currentField);
    // The word is two bytes, which is what the reader takes for a single reference.
    op().storeS16(referenceOf(field->get(_currentObject)));
}

void ChunkProcessorBinary::storePrimitiveArray()
{
    auto* field = static_cast<ArrayFieldAbstract*>(_currentField);
    const s32 count = field->count(_currentObject);
    // The count comes first, because the reader sizes its array with it before it reads an
    // element.
    op().storeS32(count);
    for (s32 i = 0; i < count; ++i)
        if (!field->storeElement(_currentObject, i, op()))
            _storeFailed = true;
}

void ChunkProcessorBinary::storeObjectArray()
{
    auto* field = static_cast<ObjectArrayFieldAbstract*>(_currentField);
    const s32 count = field->count(_currentObject);
    op().storeS32(count);
    // Each element goes through referenceOf by itself, so one list may mix null, local and outside
    // targets, and null ones keep their place.
    for (s32 i = 0; i < count; ++i)
        op().storeS16(referenceOf(field->get(_currentObject, i)));
}

} // namespace obsidian
