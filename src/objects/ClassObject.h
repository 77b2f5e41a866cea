// Run-time classes: one class object per reflected class creates and destroys its instances.
#pragma once

#include "objects/Core.h"

namespace obsidian {

class FieldObject;
class LibraryBase;
class Object;
class ObjectSystem;

class ClassObject : public NonCopyable, public Core {
public:
    // slot is the class's instance pointer; it is cleared when the class
    // object is deleted, so the class is built again on the next use.
    ClassObject(const char* name, LibraryBase* library, ClassObject** slot);

    virtual int getKind() const { return 1; }
    // True for classes that create instances (records, per-field classes).
    virtual bool isConcrete() const { return false; }
    virtual Object* cast(Object* object) const;
    virtual const Object* cast(const Object* object) const;
    virtual Object* create(const char* sourceFile, s32 line);
    virtual Object* create() { return nullptr; }
    virtual void destroy(Object* object);
    // Resets or releases this class's own fields on an instance.
    virtual void initFieldValues(Object* object);
    virtual void releaseFieldValues(Object* object);
    virtual void registerFields() {}
    virtual ~ClassObject();

    void setName(const char* name);
    void bindInstance(Object* object);
    bool isKindOf(const ClassObject* target) const;
    void addField(FieldObject* field);
    FieldObject* findField(const char* name) const;

    const char* getName() const { return _name != nullptr ? _name : ""; }
    s32 getId() const { return _id; }
    LibraryBase* getLibrary() const { return _library; }
    ClassObject* getParent() const { return _parent; }
    ClassObject* getFirstChild() const { return _firstChild; }
    ClassObject* getNextSibling() const { return _nextSibling; }
    FieldObject* getFirstField() const { return _firstField; }
    s32 getFieldCount() const;

    // The value an instance pointer holds while its class object is built.
    static ClassObject* building() { return reinterpret_cast<ClassObject*>(~std::uintptr_t(0)); }

private:
    friend class ObjectSystem;
    friend class FieldObject;

    char* _name = nullptr;
    s32 _id = -1;
    LibraryBase* _library;
    ClassObject* _parent = nullptr;
    ClassObject* _firstChild = nullptr; // newest first
    ClassObject* _nextSibling = nullptr;
    FieldObject* _firstField = nullptr;
    ClassObject** _slot;
};

// The class object of a record type R: creates R, destroys through finalize
// and the virtual destructor.
template <typename R>
class RecordClass : public ClassObject {
public:
    using ClassObject::ClassObject;
    bool isConcrete() const override { return true; }
    Object* create() override
    {
        R* record = new R;
        if (record == nullptr)
            return nullptr;
        bindInstance(record);
        record->initialize();
        return record;
    }
};

} // namespace obsidian
