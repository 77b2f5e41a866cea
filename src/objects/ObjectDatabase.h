// The in-memory form of one object stream: its objects, classes, libraries, symbols and outside references.
#pragma once

#include "objects/OrderedMap.h"
#include "objects/String.h"

namespace obsidian {

class ClassObject;
class LibraryBase;
class Object;
class ObjectFieldAbstract;
class ObjectArrayFieldAbstract;

struct StringLess {
    bool operator()(const String& a, const String& b) const { return a < b; }
};

// Map positions are insertion numbers: an object's position is its object
// id, a class's position + 1 its class index in a written stream.
class ObjectDatabase : public NonCopyable, public Core {
public:
    static constexpr s32 kMaxObjects = 32768;
    static constexpr u32 kInfoCount = 8; // the stream uses 1 to 7

    struct UnsolvedEntry {
        String name;    // "database/symbol", or a bare symbol
        Object* object; // null once settled
        ObjectFieldAbstract* objectField;
        ObjectArrayFieldAbstract* arrayField;
        u32 elementIndex;
    };

    ObjectDatabase();
    // Releases every object and every outside object.
    ~ObjectDatabase();

    // Takes a reference; enters the class chain and its libraries.
    bool addObject(Object* object);
    bool setSymbol(Object* object, const char* name);
    Object* findSymbol(const char* name) const;
    // Takes a reference to an object of another database, named
    // "database/symbol" ("*/symbol" without a database name).
    bool addOutsideReference(Object* object, const char* symbol, const char* database);
    void addUnsolved(const char* name, Object* object, ObjectFieldAbstract* field);
    void addUnsolvedElement(const char* name, Object* object, ObjectArrayFieldAbstract* field, u32 index);
    // Settles the unsolved entries against the symbols of other databases.
    bool resolve(ObjectDatabase* const* databases, s32 count);
    // Object 0 when resolved and not empty.
    Object* getRoot() const;
    bool isResolved() const { return _resolved; }

    void recordLibrary(LibraryBase* library);
    void setLibraryVersion(LibraryBase* library, s32 version);
    s32 getLibraryVersion(LibraryBase* library) const;

    String& name() { return _name; }
    const String& name() const { return _name; }
    String& info(u32 tag) { return _info[tag < kInfoCount ? tag : 0]; }
    const String& info(u32 tag) const { return _info[tag < kInfoCount ? tag : 0]; }

    s32 getObjectCount() const { return _objects.getNodeCount(); }
    s32 getClassCount() const { return _classes.getNodeCount(); }
    s32 getLibraryCount() const { return _libraries.getNodeCount(); }
    s32 getSymbolCount() const { return _symbols.getNodeCount(); }
    s32 getOutsideCount() const { return _outside.getNodeCount(); }
    s32 getUnsolvedCount() const { return s32(_unsolved.getCount()); }

    Object* getObject(s32 id) const;
    ClassObject* getClassAt(s32 position) const;
    LibraryBase* getLibraryAt(s32 position) const;
    s32 getLibraryVersionAt(s32 position) const;
    const char* getSymbolName(s32 position) const;
    Object* getSymbolObject(s32 position) const;
    Object* getOutsideObject(s32 position) const;
    const char* getOutsideName(s32 position) const;
    const UnsolvedEntry* getUnsolved(s32 index) const { return _unsolved.at(u32(index)); }

    // -1 when absent.
    s32 findObject(const Object* object) const;
    s32 findClass(const ClassObject* classObject) const;
    s32 findOutside(const Object* object) const;

private:
    void enterClass(ClassObject* classObject);

    String _name;
    bool _resolved = true;
    Extensible<UnsolvedEntry, 16> _unsolved;
    String _info[kInfoCount];
    OrderedMap<Object*, s32, PointerLess> _objects;
    OrderedMap<ClassObject*, s32, PointerLess> _classes;
    OrderedMap<LibraryBase*, s32, PointerLess> _libraries;
    OrderedMap<String, Object*, StringLess> _symbols;
    OrderedMap<Object*, String, PointerLess> _outside;
};

} // namespace obsidian
