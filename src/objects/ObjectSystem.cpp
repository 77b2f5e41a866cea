// The registry, the start and stop of the object library, and the deep-clone fix-ups.
#include "objects/ObjectSystem.h"

#include "objects/ClassObject.h"
#include "objects/FieldObject.h"
#include "objects/LibraryBase.h"
#include "objects/Object.h"
#include "objects/SelfRegister.h"

#include <cstdlib>
#include <cstring>

namespace obsidian {
namespace {

ObjectSystem* g_system = nullptr;
s32 g_startCount = 0;
bool g_checkLibraries = false;
bool g_checkCrc = false;
bool g_exitHandlerInstalled = false;

// The base layer's global lock guards the registry's maps.
class RegistryLock {
public:
    RegistryLock() { ore::Platform::lockGlobal(); }
    ~RegistryLock() { ore::Platform::unlockGlobal(); }
    RegistryLock(const RegistryLock&) = delete;
    RegistryLock& operator=(const RegistryLock&) = delete;
};

void stopAtExit()
{
    while (g_startCount > 0)
        terminate();
}

} // namespace

ObjectSystem* ObjectSystem::getInstance() { return g_system; }
s32 getStartCount() { return g_startCount; }
bool isCheckLibraries() { return g_checkLibraries; }
bool isCheckCrc() { return g_checkCrc; }

void initialize(u32 flags, u32)
{
    if (g_startCount == 0) {
        const u32 effective = (flags & 0xFFFFu) & ~(flags >> 16);
        ore::Platform::setReportHook((effective & kInitMessageBoxReports) != 0 ? &ore::Platform::boxReport
                                                                               : &ore::Platform::printReport);
        g_checkLibraries = (effective & kInitCheckLibraries) != 0;
        g_checkCrc = (effective & kInitCheckCrc) != 0;
        ore::Platform::initialize();
        if (!g_exitHandlerInstalled) {
            std::atexit(stopAtExit);
            g_exitHandlerInstalled = true;
        }
        g_system = new ObjectSystem;
        // The list is walked, not emptied: a later start walks it again.
        for (SelfRegister* r = SelfRegister::getPendingHead(); r != nullptr; r = r->getNext())
            r->registerSelf();
        loadPlugins();
    }
    ++g_startCount;
}

void terminate()
{
    if (g_startCount <= 0)
        return;
    if (--g_startCount > 0)
        return;
    unloadPlugins();
    ObjectSystem* system = g_system;
    delete system;
    g_system = nullptr;
    ore::Platform::terminate();
}

ObjectSystem::~ObjectSystem()
{
    // Every class descends from obsidian::Object: unregistering it removes all.
    if (ClassObject* root = findClass("obsidian::Object"))
        unregisterClass(root);
    for (s32 i = 0; i < _libraries.getNodeCount(); ++i) {
        auto& entry = _libraries.node(i);
        if (entry.value >= 0) {
            entry.value = -1;
            delete entry.key;
        }
    }
    for (u32 i = 0; i < _retiredNames.getCount(); ++i)
        ore::Platform::deallocate(_retiredNames.data()[i]);
}

void ObjectSystem::registerClass(ClassObject* classObject, ClassObject* parent)
{
    RegistryLock lock;
    if (classObject == nullptr)
        return;
    if (parent != nullptr) {
        classObject->_parent = parent;
        classObject->_nextSibling = parent->_firstChild;
        parent->_firstChild = classObject;
    }
    const s32 count = _classes.getSize();
    if (_classes.insert(classObject->getName(), classObject) != decltype(_classes)::kNone)
        classObject->_id = count + 1;
}

void ObjectSystem::releaseSubtreeFields(ClassObject* classObject)
{
    for (ClassObject* child = classObject->_firstChild; child != nullptr;) {
        ClassObject* next = child->_nextSibling;
        releaseSubtreeFields(child);
        child = next;
    }
    // Only records own fields; their per-field classes sit under the
    // field-type classes, never among a record's own descendants.
    while (FieldObject* field = classObject->_firstField) {
        ClassObject* perFieldClass = field->getClass();
        classObject->_firstField = field->_next;
        field->_owner = nullptr;
        field->_next = nullptr;
        field->release();
        if (perFieldClass != nullptr)
            unregisterClass(perFieldClass);
    }
}

void ObjectSystem::unregisterClass(ClassObject* classObject)
{
    RegistryLock lock;
    if (classObject == nullptr)
        return;
    releaseSubtreeFields(classObject);
    while (classObject->_firstChild != nullptr)
        unregisterClass(classObject->_firstChild);
    if (ClassObject* parent = classObject->_parent) {
        ClassObject** link = &parent->_firstChild;
        while (*link != nullptr && *link != classObject)
            link = &(*link)->_nextSibling;
        if (*link == classObject)
            *link = classObject->_nextSibling;
    }
    // The map has no removal: its entry keeps an equal copy of the name (so
    // the tree stays ordered) and no class.
    const s32 at = _classes.find(classObject->getName());
    if (at != decltype(_classes)::kNone && _classes.node(at).value == classObject) {
        const u32 slot = _retiredNames.getCount();
        const std::size_t length = std::strlen(classObject->getName()) + 1;
        char* copy = static_cast<char*>(ore::Platform::allocate(length));
        if (copy != nullptr && _retiredNames.resize(slot + 1)) {
            std::memcpy(copy, classObject->getName(), length);
            _retiredNames.data()[slot] = copy;
            _classes.node(at).key = copy;
        } else {
            ore::Platform::deallocate(copy);
            _classes.node(at).key = ""; // out of memory: the entry can no longer be found
        }
        _classes.node(at).value = nullptr;
    }
    delete classObject;
}

ClassObject* ObjectSystem::findClass(const char* name) const
{
    RegistryLock lock;
    if (name == nullptr)
        return nullptr;
    const s32 at = _classes.find(name);
    return at == decltype(_classes)::kNone ? nullptr : _classes.node(at).value;
}

void ObjectSystem::registerLibrary(LibraryBase* library)
{
    RegistryLock lock;
    if (library == nullptr)
        return;
    const s32 at = _libraries.find(library);
    if (at != decltype(_libraries)::kNone) {
        // A new library object at the address of one unregistered before
        // takes over its dead entry.
        if (_libraries.node(at).value == -1) {
            library->_index = at;
            _libraries.node(at).value = static_cast<s32>(library->getVersion());
        }
        return;
    }
    library->_index = _libraries.getNodeCount();
    _libraries.insert(library, static_cast<s32>(library->getVersion()));
}

void ObjectSystem::unregisterLibrary(LibraryBase* library)
{
    RegistryLock lock;
    if (library == nullptr)
        return;
    const s32 at = _libraries.find(library);
    if (at == decltype(_libraries)::kNone || _libraries.node(at).value < 0)
        return;
    _libraries.node(at).value = -1;
    delete library;
}

LibraryBase* ObjectSystem::findLibrary(const char* name) const
{
    RegistryLock lock;
    if (name == nullptr)
        return nullptr;
    for (s32 i = 0; i < _libraries.getNodeCount(); ++i) {
        const auto& entry = _libraries.node(i);
        if (entry.value != -1 && std::strcmp(entry.key->getName(), name) == 0)
            return entry.key;
    }
    return nullptr;
}

LibraryBase* ObjectSystem::getLibraryEntry(s32 index) const
{
    if (index < 0 || index >= _libraries.getNodeCount())
        return nullptr;
    const auto& entry = _libraries.node(index);
    return entry.value == -1 ? nullptr : entry.key;
}

void recordClonePair(const Object* source, Object* clone)
{
    ObjectSystem* system = ObjectSystem::getInstance();
    if (system == nullptr || source == nullptr || clone == nullptr)
        return;
    system->_clonePairs.insert(source, clone); // the first clone of a source stays
}

void queueReferenceFixup(Object* instance, FieldObject* field, s32 index, Object* target)
{
    ObjectSystem* system = ObjectSystem::getInstance();
    if (system == nullptr || instance == nullptr || field == nullptr)
        return;
    const u32 at = system->_fixups.getCount();
    if (!system->_fixups.resize(at + 1))
        return;
    system->_fixups.data()[at] = {instance, field, index, target, 0};
}

Object* ObjectSystem::findClone(const Object* source) const
{
    const s32 at = _clonePairs.find(source);
    return at == decltype(_clonePairs)::kNone ? nullptr : _clonePairs.node(at).value;
}

void ObjectSystem::endClone()
{
    if (_cloneDepth <= 0 || --_cloneDepth > 0)
        return;
    // The outermost clone is done: every clone exists now.
    for (u32 i = 0; i < _fixups.getCount(); ++i) {
        const Fixup& fix = _fixups.data()[i];
        Object* clone = findClone(fix.target);
        if (clone == nullptr)
            continue; // the target was not part of the clone: keep the original
        const ClassObject* kind = fix.field->getClass();
        if (kind != nullptr && kind->isKindOf(ObjectFieldAbstract::ensureClass()))
            static_cast<ObjectFieldAbstract*>(fix.field)->set(fix.instance, clone);
        else if (kind != nullptr && kind->isKindOf(ObjectArrayFieldAbstract::ensureClass()))
            static_cast<ObjectArrayFieldAbstract*>(fix.field)->set(fix.instance, fix.index, clone);
    }
    _fixups.resize(0);
    _clonePairs.clear();
}

} // namespace obsidian
