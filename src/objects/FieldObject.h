// Reflected fields: the four field kinds that generic code reads and writes members through.
#pragma once

#include "objects/ClassObject.h"
#include "objects/Object.h"

namespace obsidian {

class PrimitiveOperator;

// One reflected member of a class. A field is itself an object whose class
// is its per-field class.
class FieldObject : public Object {
public:
    FieldObject() = default;

    void initialize() override; // clears the texts and the links
    void finalize() override;   // leaves the owner's list, frees the texts
    ~FieldObject() override;

    virtual bool isRequired() const { return false; }
    // Bytes of one value in a stream; 0 for values of variable length.
    virtual u32 storageSize() const = 0;
    virtual void resetValue(Object* instance) = 0;
    virtual void releaseValue(Object* instance) = 0;
    // Nothing when destination and source are one instance.
    virtual void copyValue(Object* destination, const Object* source) = 0;
    virtual void copyValueDeep(Object* destination, const Object* source) = 0;

    void setName(const char* name);
    // Keeps the part after the last ':' ("obsidian::String" gives "String").
    void setTypeName(const char* typeName);
    const char* getName() const { return _name != nullptr ? _name : ""; }
    const char* getTypeName() const { return _typeName != nullptr ? _typeName : ""; }
    ClassObject* getOwner() const { return _owner; }
    FieldObject* getNext() const { return _next; }

    static ClassObject* ensureClass();

protected:
    static char* copyText(const char* text);
    static char* copyTextAfterColon(const char* text);

private:
    friend class ClassObject;
    friend class ObjectSystem;
    char* _name = nullptr;
    char* _typeName = nullptr;
    ClassObject* _owner = nullptr;
    FieldObject* _next = nullptr;
};

// Plain values, stored through the primitive operator.
class PrimitiveFieldAbstract : public FieldObject {
public:
    virtual bool store(const Object* instance, PrimitiveOperator& op) const = 0;
    virtual bool restore(Object* instance, PrimitiveOperator& op) const = 0;
    // False for a value that announces a fixed size in the class section but
    // stores data of its own length (the 2D animation tracks): its restore
    // reads exactly its own data, and the stored size is not applied to it.
    virtual bool hasStoredLength() const { return true; }
    static ClassObject* ensureClass();
};

// Arrays of plain values, held in an obsidian::Vector.
class ArrayFieldAbstract : public FieldObject {
public:
    void initialize() override;
    void finalize() override;
    ~ArrayFieldAbstract() override;
    u32 storageSize() const override { return 0; }
    virtual u32 elementSize() const = 0;
    virtual s32 count(const Object* instance) const = 0;
    // Discards the contents; the new elements are value-initialised.
    virtual void resize(Object* instance, s32 n) const = 0;
    virtual bool storeElement(const Object* instance, s32 index, PrimitiveOperator& op) const = 0;
    virtual bool restoreElement(Object* instance, s32 index, PrimitiveOperator& op) const = 0;

    void setElementTypeName(const char* typeName);
    const char* getElementTypeName() const { return _elementTypeName != nullptr ? _elementTypeName : ""; }
    static ClassObject* ensureClass();

private:
    char* _elementTypeName = nullptr;
};

// A reference to another object: counted when the field owns it, a plain
// link otherwise. Streams store a 16-bit object id.
class ObjectFieldAbstract : public FieldObject {
public:
    u32 storageSize() const override { return 2; }
    virtual bool isOwner() const = 0;
    virtual Object* get(const Object* instance) const = 0;
    // An owner adds a reference to the new object and releases the old one.
    virtual void set(Object* instance, Object* object) const = 0;
    virtual void* valueAddress(Object* instance) const = 0;

    ClassObject* getTargetClass() const { return _targetClass; }
    void setTargetClass(ClassObject* target) { _targetClass = target; }
    static ClassObject* ensureClass();

private:
    ClassObject* _targetClass = nullptr;
};

// An array of references, held in an obsidian::ObjectVector.
class ObjectArrayFieldAbstract : public FieldObject {
public:
    void initialize() override;
    void finalize() override;
    ~ObjectArrayFieldAbstract() override;
    u32 storageSize() const override { return 0; }
    virtual bool isOwner() const = 0;
    virtual Object* get(const Object* instance, s32 index) const = 0;
    // An owner adds a reference to the new object and releases the old one.
    virtual void set(Object* instance, s32 index, Object* object) const = 0;
    virtual s32 count(const Object* instance) const = 0;
    // Releases the elements (an owner) and leaves n null entries.
    virtual void resize(Object* instance, s32 n) const = 0;
    virtual Object** elementAddress(Object* instance, s32 index) const = 0;

    void setElementClassName(const char* name);
    const char* getElementClassName() const { return _elementClassName != nullptr ? _elementClassName : ""; }
    ClassObject* getElementClass() const { return _elementClass; }
    void setElementClass(ClassObject* elementClass) { _elementClass = elementClass; }
    static ClassObject* ensureClass();

private:
    char* _elementClassName = nullptr;
    ClassObject* _elementClass = nullptr;
};

// The class objects of the field kinds cannot create instances.
class FieldKindClass : public ClassObject {
public:
    using ClassObject::ClassObject;
};

// The class object of each field kind, by its kind's name.
using FieldObjectClass = FieldKindClass;
using PrimitiveFieldAbstractClass = FieldKindClass;
using ArrayFieldAbstractClass = FieldKindClass;
using ObjectFieldAbstractClass = FieldKindClass;
using ObjectArrayFieldAbstractClass = FieldKindClass;

} // namespace obsidian
