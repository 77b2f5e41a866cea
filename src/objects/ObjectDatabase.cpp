// The object database: numbering of objects, class chains, symbols, outside references and their resolution.
#include "objects/ObjectDatabase.h"

#include "objects/ClassObject.h"
#include "objects/FieldObject.h"
#include "objects/LibraryBase.h"
#include "objects/Object.h"

#include <cstring>
#include <new>

namespace obsidian {

ObjectDatabase::ObjectDatabase() = default;

// Gives back the one reference that addObject() and addOutsideReference() took for each entry.
// Symbols and unsolved entries hold plain pointers and release nothing.
ObjectDatabase::~ObjectDatabase()
{
    // Release in id order; the maps' own storage goes with them.
    for (s32 i = 0; i < _objects.getNodeCount(); ++i)
        _objects.node(i).key->release();
    for (s32 i = 0; i < _outside.getNodeCount(); ++i)
        _outside.node(i).key->release();
    // The entries were built in place with placement new, so their destructors are called by hand.
    for (u32 i = 0; i < _unsolved.getCount(); ++i)
        _unsolved.data()[i].~UnsolvedEntry();
}

// Enters a class after its ancestors, so a parent's number is lower than its child's. The
// recursion ends at null or at a class already entered, whose ancestors are then in the map too.
void ObjectDatabase::enterClass(ClassObject* classObject)
{
    if (classObject == nullptr || _classes.find(classObject) != decltype(_classes)::kNone)
        return;
    enterClass(classObject->getParent());
    // Counted after the recursion, because entering the parents changes the count. For a new class
    // with one new parent in an empty map, the parent gets 1 and the class 2.
    const s32 number = _classes.getNodeCount() + 1;
    if (_classes.insert(classObject, number) != decltype(_classes)::kNone && classObject->getLibrary() != nullptr)
        recordLibrary(classObject->getLibrary());
}

// True only when the object is newly added. Null, a duplicate, an object already held as an
// outside reference, a full database or a failed insert gives false and leaves the reference count
// alone.
bool ObjectDatabase::addObject(Object* object)
{
    if (object == nullptr || _outside.find(object) != decltype(_outside)::kNone ||
        _objects.find(object) != decltype(_objects)::kNone)
        return false;
    if (_objects.getNodeCount() >= kMaxObjects) {
        ore::Platform::report(ore::kSeverityError, "ObjectId is overflow \n");
        return false;
    }
    // The id is the count before the insert: the first object gets 0 and is the one getRoot()
    // returns.
    if (_objects.insert(object, _objects.getNodeCount()) == decltype(_objects)::kNone)
        return false;
    object->addRef();
    enterClass(object->getClass());
    return true;
}

// A null name means there is nothing to record and counts as success. The object must have been
// added first, since the symbol takes no reference of its own. A name already in use moves to the
// new object.
bool ObjectDatabase::setSymbol(Object* object, const char* name)
{
    if (name == nullptr)
        return true;
    if (object == nullptr || _objects.find(object) == decltype(_objects)::kNone)
        return false;
    const String key(name);
    const s32 at = _symbols.find(key);
    if (at != decltype(_symbols)::kNone)
        _symbols.node(at).value = object;
    else
        _symbols.insert(key, object);
    return true;
}

Object* ObjectDatabase::findSymbol(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    const s32 at = _symbols.find(String(name));
    return at != decltype(_symbols)::kNone ? _symbols.node(at).value : nullptr;
}

// An object is either inside the database or outside it, never both: this refuses objects that
// addObject() took, and addObject() refuses those recorded here. A null symbol succeeds without
// recording anything.
bool ObjectDatabase::addOutsideReference(Object* object, const char* symbol, const char* database)
{
    if (symbol == nullptr)
        return true;
    if (object == nullptr || _objects.find(object) != decltype(_objects)::kNone)
        return false;
    char text[256];
    if (database != nullptr)
        ore::Platform::formatText(text, sizeof text, "%s/%s", database, symbol);
    else
        ore::Platform::formatText(text, sizeof text, "*/%s", symbol);
    const s32 at = _outside.find(object);
    if (at != decltype(_outside)::kNone) {
        // A known object only gets its new text. Another addRef() here would leave a reference
        // behind, as the destructor releases each object once.
        _outside.node(at).value = text;
        return true;
    }
    if (_outside.insert(object, String(text)) == decltype(_outside)::kNone)
        return false;
    object->addRef();
    return true;
}

// Queues a named link for resolve(). Until that succeeds, the cleared flag makes getRoot() return
// null.
void ObjectDatabase::addUnsolved(const char* name, Object* object, ObjectFieldAbstract* field)
{
    const u32 at = _unsolved.getCount();
    if (!_unsolved.resize(at + 1))
        return;
    ::new (&_unsolved.data()[at]) UnsolvedEntry{String(name), object, field, nullptr, 0};
    _resolved = false;
}

// Same queue as addUnsolved(), but the array field and index are set and the object field is null;
// resolve() tells the two kinds apart by that null.
void ObjectDatabase::addUnsolvedElement(const char* name, Object* object, ObjectArrayFieldAbstract* field, u32 index)
{
    const u32 at = _unsolved.getCount();
    if (!_unsolved.resize(at + 1))
        return;
    ::new (&_unsolved.data()[at]) UnsolvedEntry{String(name), object, nullptr, field, index};
    _resolved = false;
}

// Looks up each queued name in the given databases, in order, and the first match wins. Entries
// stay queued, so after a false result it can be called again with more databases; links already
// handled are not set twice.
bool ObjectDatabase::resolve(ObjectDatabase* const* databases, s32 count)
{
    if (_unsolved.getCount() == 0) {
        _resolved = true;
        return true;
    }
    bool all = true;
    for (u32 i = 0; i < _unsolved.getCount(); ++i) {
        UnsolvedEntry& entry = _unsolved.data()[i];
        const char* full = entry.name.c_str();
        const char* slash = std::strchr(full, '/');
        // Without a slash, "lamp" is searched for in every database. "props/lamp" is split at the
        // first slash into database "props" and symbol "lamp", so a symbol may itself contain
        // slashes.
        String wanted(slash != nullptr ? nullptr : "*");
        const char* symbol = full;
        if (slash != nullptr) {
            char part[256];
            // At most 255 characters of the database name are kept, which leaves room for the
            // terminator.
            std::size_t n = std::size_t(slash - full) < sizeof part - 1 ? std::size_t(slash - full) : sizeof part - 1;
            std::memcpy(part, full, n);
            part[n] = '\0';
            wanted = part;
            symbol = slash + 1;
        }
        Object* target = nullptr;
        for (s32 d = 0; d < count && target == nullptr; ++d) {
            const ObjectDatabase* other = databases[d];
            if (other == nullptr)
                continue;
            if (wanted.c_str()[0] != '*' && !(wanted == other->_name))
                continue;
            target = other->findSymbol(symbol);
        }
        if (target == nullptr) {
            all = false;
            continue;
        }
        if (entry.object != nullptr) {
            ClassObject* expected = entry.objectField != nullptr ? entry.objectField->getTargetClass()
                                                                 : entry.arrayField->getElementClass();
            // A field without a target class takes any object. On a mismatch the field is not set,
            // but the name still counts as found and does not change the result.
            if (expected == nullptr || target->isKindOf(expected)) {
                if (entry.objectField != nullptr)
                    entry.objectField->set(entry.object, target);
                else
                    entry.arrayField->set(entry.object, s32(entry.elementIndex), target);
            } else {
                ore::Platform::report(ore::kSeverityError,
                                      "ObjectDatabase : type mismatch %s = class <%s>, expected <%s>\n", full,
                                      target->getClass()->getName(), expected->getName());
            }
            // Marks the link as handled, so a later resolve() neither sets the field nor reports
            // the mismatch again.
            entry.object = nullptr;
        }
        // Keeps the target referenced for as long as this database lives. A target that is one of
        // its own objects is refused there and stays an ordinary entry.
        addOutsideReference(target, symbol, wanted.c_str());
    }
    _resolved = all;
    return all;
}

Object* ObjectDatabase::getRoot() const
{
    // Null as long as a queued name is unresolved, even when objects are present.
    return _resolved && _objects.getNodeCount() > 0 ? _objects.node(0).key : nullptr;
}

void ObjectDatabase::recordLibrary(LibraryBase* library)
{
    if (library != nullptr)
        _libraries.insert(library, s32(library->getVersion()));
}

// Replaces the version that recordLibrary() took from the library itself. A library not yet
// recorded is ignored, so its classes have to be entered first.
void ObjectDatabase::setLibraryVersion(LibraryBase* library, s32 version)
{
    const s32 at = _libraries.find(library);
    if (at != decltype(_libraries)::kNone)
        _libraries.node(at).value = version;
}

// Gives 0 for a library that was never recorded.
s32 ObjectDatabase::getLibraryVersion(LibraryBase* library) const
{
    const s32 at = _libraries.find(library);
    return at != decltype(_libraries)::kNone ? _libraries.node(at).value : 0;
}

Object* ObjectDatabase::getObject(s32 id) const
{
    return id >= 0 && id < _objects.getNodeCount() ? _objects.node(id).key : nullptr;
}

// Positions count from 0, while the numbers that enterClass() stores start at 1.
ClassObject* ObjectDatabase::getClassAt(s32 position) const
{
    return position >= 0 && position < _classes.getNodeCount() ? _classes.node(position).key : nullptr;
}

LibraryBase* ObjectDatabase::getLibraryAt(s32 position) const
{
    return position >= 0 && position < _libraries.getNodeCount() ? _libraries.node(position).key : nullptr;
}

s32 ObjectDatabase::getLibraryVersionAt(s32 position) const
{
    return position >= 0 && position < _libraries.getNodeCount() ? _libraries.node(position).value : 0;
}

// Out of range gives an empty string, not null. A name that is found belongs to the map and must
// not be freed.
const char* ObjectDatabase::getSymbolName(s32 position) const
{
    return position >= 0 && position < _symbols.getNodeCount() ? _symbols.node(position).key.c_str() : "";
}

Object* ObjectDatabase::getSymbolObject(s32 position) const
{
    return position >= 0 && position < _symbols.getNodeCount() ? _symbols.node(position).value : nullptr;
}

Object* ObjectDatabase::getOutsideObject(s32 position) const
{
    return position >= 0 && position < _outside.getNodeCount() ? _outside.node(position).key : nullptr;
}

const char* ObjectDatabase::getOutsideName(s32 position) const
{
    return position >= 0 && position < _outside.getNodeCount() ? _outside.node(position).value.c_str() : "";
}

// The map's keys are non-const pointers, hence the cast; the object itself is not changed.
s32 ObjectDatabase::findObject(const Object* object) const { return _objects.find(const_cast<Object*>(object)); }

// Returns the position in the map, or kNone, not the stored class number.
s32 ObjectDatabase::findClass(const ClassObject* classObject) const
{
    return _classes.find(const_cast<ClassObject*>(classObject));
}

s32 ObjectDatabase::findOutside(const Object* object) const { return _outside.find(const_cast<Object*>(object)); }

} // namespace obsidian
