// Object-stream processors: restore a stream into an object database, and store a database as a stream.
// Each stream is one ObjectStreamFile, whole or as the first chunk of a container.
#pragma once

#include "objects/Extensible.h"
#include "objects/String.h"

namespace obsidian {

class ClassObject;
class FieldObject;
class Object;
class ObjectDatabase;
class PrimitiveOperator;
class PrimitiveOperatorBinary;
class MemoryStream;
class Stream;

// The kind of a reflected field, from its class.
enum class FieldKind { kPrimitive, kObject, kPrimitiveArray, kObjectArray, kUnknown };
FieldKind fieldKindOf(const FieldObject* field);

class ChunkProcessor : public NonCopyable, public Core {
public:
    struct SymbolEntry {
        String name;
        s32 id; // object id (local id - 10001)
    };

    ChunkProcessor();
    virtual ~ChunkProcessor();

    // Reads the stream into a new database the caller owns; null on failure.
    ObjectDatabase* restore(Stream* stream);
    // Writes the database to the stream in one write; false (and nothing
    // written) when a step fails. The database is read, not changed.
    bool store(Stream* stream, ObjectDatabase* database);

    bool setId(s32 id, Object* object);
    Object* getId(s32 id);

    virtual void beginRestore() = 0;
    virtual bool restoreContent() = 0;
    virtual void endRestore() = 0;
    virtual void setStreamSize(u32) {}
    // The store steps, called in the order of store().
    virtual bool beginStore() = 0;
    virtual bool endStore() = 0;
    virtual void beginObject() = 0;
    virtual void endObject() = 0;
    virtual void beginField() = 0;
    virtual void endField() = 0;
    virtual void storePrimitive() = 0;
    virtual void storeObjectReference() = 0;
    virtual void storePrimitiveArray() = 0;
    virtual void storeObjectArray() = 0;

protected:
    struct IdEntry {
        Object* object;
        bool held; // the processor holds the creating reference
    };
    // A reference to an object of a higher id, set once every object exists.
    struct Pending {
        Object* object;
        FieldObject* field; // an object field, or an object-array field with index
        s32 index;          // -1 for an object field
        s32 id;
    };

    void clearIds();
    void clearTables();
    // Clears every reference of the objects made so far, so a graph that is
    // thrown away frees itself even where its owning references form a cycle.
    void dropReferences();
    // False (after its report) when owning references lead from an object
    // back to itself: counted references could never free such objects.
    bool checkOwnership();

    Stream* _stream = nullptr;
    ObjectDatabase* _database = nullptr;
    PrimitiveOperator* _operator = nullptr;
    Object* _currentObject = nullptr;
    FieldObject* _currentField = nullptr;
    Extensible<IdEntry, 64> _ids;
    Extensible<Pending, 64> _pending;
    Extensible<SymbolEntry, 16> _symbols;
    Extensible<String, 16> _outsideNames;
    bool _storeFailed = false;
};

class ChunkProcessorBinary : public ChunkProcessor {
public:
    enum ByteOrder : u32 { kNative = 0, kLittleEndian = 1, kBigEndian = 2 };

    struct ClassTag {
        ClassObject* classObject; // null when unknown
        s32 firstField;
        s32 fieldCount;
        s32 parent;
    };
    struct FieldTag {
        FieldObject* field; // null when unknown
        s32 storedSize;
        u32 kind; // the FieldKind of the field, found once per stream
    };

    ChunkProcessorBinary() = default;
    ~ChunkProcessorBinary() override;

    u32 getByteOrder() const { return _byteOrder; }
    void setByteOrder(u32 byteOrder) { _byteOrder = byteOrder; }

    void beginRestore() override;
    bool restoreContent() override;
    void endRestore() override;
    bool beginStore() override;
    bool endStore() override;
    void beginObject() override;
    void endObject() override;
    void beginField() override;
    void endField() override;
    void storePrimitive() override;
    void storeObjectReference() override;
    void storePrimitiveArray() override;
    void storeObjectArray() override;

private:
    PrimitiveOperatorBinary& op();
    bool readHeader();
    bool readClasses();
    bool readObjects(s32 count);
    bool restoreFields(Object* object, s32 classIndex);
    bool restoreField(Object* object, const FieldTag& tag);
    bool applyReference(Object* object, FieldObject* field, s32 index, s16 reference);
    bool settle();
    bool truncated();
    s16 referenceOf(Object* target);
    bool storeShortName(const char* name);

    u32 _byteOrder = kNative;
    Extensible<ClassTag, 16> _classTags;
    Extensible<FieldTag, 64> _fieldTags;
    MemoryStream* _payloadStream = nullptr;
    u8* _payload = nullptr;
    s32 _currentId = 0;
    u32 _payloadLengthPosition = 0;
    u32 _objectSizePosition = 0;
    u32 _fieldLengthPosition = 0;
};

} // namespace obsidian
