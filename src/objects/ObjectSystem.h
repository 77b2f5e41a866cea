// The registry of classes and libraries, the library's start and stop, and the clone fix-ups.
#pragma once

#include "objects/OrderedMap.h"

namespace obsidian {

class ClassObject;
class FieldObject;
class LibraryBase;
class Object;

// Start-up option bits of initialize (after masking).
enum InitializeFlags : u32 {
    kInitMessageBoxReports = 1u << 0, // else reports are printed
    kInitCheckLibraries = 1u << 1,
    kInitCheckCrc = 1u << 2,
};

// Starts the library on the first call and counts every call. A bit of the
// upper half clears the same bit of the lower half.
void initialize(u32 flags, u32 reserved = 0);
// Undoes one initialize; the last one stops the library.
void terminate();
s32 getStartCount();
bool isCheckLibraries();
bool isCheckCrc();

// During a deep clone: remember which clone a source object got, and queue a
// plain link (field of instance, element index) to be pointed at the clone
// of its target once the outermost clone has finished. A target that was not
// cloned keeps the link on the original.
void recordClonePair(const Object* source, Object* clone);
void queueReferenceFixup(Object* instance, FieldObject* field, s32 index, Object* target);

class ObjectSystem {
public:
    static constexpr u32 kVersion = 0x10000;

    static ObjectSystem* getInstance();
    static u32 getVersion() { return kVersion; }

    void registerClass(ClassObject* classObject, ClassObject* parent);
    // Deletes the class with its subtree and their field objects.
    void unregisterClass(ClassObject* classObject);
    ClassObject* findClass(const char* name) const;
    s32 getClassCount() const { return _classes.getSize(); }

    void registerLibrary(LibraryBase* library);
    // Deletes the library object; its entry stays, marked -1.
    void unregisterLibrary(LibraryBase* library);
    LibraryBase* findLibrary(const char* name) const;
    s32 getLibraryEntryCount() const { return _libraries.getNodeCount(); }
    // Entry i in registration order, null once unregistered.
    LibraryBase* getLibraryEntry(s32 index) const;

    // Deep-clone bookkeeping (see recordClonePair).
    void beginClone() { ++_cloneDepth; }
    void endClone();
    Object* findClone(const Object* source) const;

private:
    friend void initialize(u32, u32);
    friend void terminate();
    friend void recordClonePair(const Object*, Object*);
    friend void queueReferenceFixup(Object*, FieldObject*, s32, Object*);

    ObjectSystem() = default;
    ~ObjectSystem(); // the finish
    ObjectSystem(const ObjectSystem&) = delete;
    ObjectSystem& operator=(const ObjectSystem&) = delete;

    void releaseSubtreeFields(ClassObject* classObject);

    struct Fixup {
        Object* instance;
        FieldObject* field;
        s32 index;
        Object* target;
        u32 reserved;
    };

    OrderedMap<const char*, ClassObject*, CStringLess> _classes;
    OrderedMap<LibraryBase*, s32, PointerLess> _libraries;
    OrderedMap<const Object*, Object*, PointerLess> _clonePairs;
    Extensible<Fixup, 64> _fixups;
    Extensible<char*, 64> _retiredNames; // names of unregistered classes, kept for the map
    s32 _cloneDepth = 0;
};

// Plug-in modules: every "*.oll" in the program's directory, loaded once per
// start and never unloaded.
void loadPlugins();
void unloadPlugins();

} // namespace obsidian
