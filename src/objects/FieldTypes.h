// The typed field templates: plain values, value arrays, references and reference arrays of members.
#pragma once

#include "objects/FieldObject.h"
#include "objects/Libobsidian.h"
#include "objects/ObjectSystem.h"
#include "objects/ObjectVector.h"
#include "objects/PrimitiveOperator.h"
#include "objects/String.h"
#include "objects/Vector.h"

namespace obsidian {

// What a value type needs to be a field: its registered name (kName), the
// library that registers its field classes (library()), the bytes of one
// stored value (kStorageSize; 0 when variable) and its codec (store and
// restore through the primitive operator, one value after another). A data
// library specialises it for its enumerations (OBSIDIAN_ENUM_FIELD_TYPE) and
// its small structures (a point of two values, a file record ...), as the
// math library does for its types (math/Fields.h).
template <typename T>
struct FieldType;

#define OBSIDIAN_BASIC_FIELD_TYPE(T, text, size, storeOp, restoreOp)                        \
    template <>                                                                             \
    struct FieldType<T> {                                                                   \
        static constexpr const char* kName = text;                                          \
        static constexpr u32 kStorageSize = size;                                           \
        static LibraryBase* library() { return Libobsidian::get(); }                        \
        static void store(PrimitiveOperator& op, const T& value) { op.storeOp(value); }     \
        static void restore(PrimitiveOperator& op, T& value) { op.restoreOp(&value); }      \
    }

OBSIDIAN_BASIC_FIELD_TYPE(s32, "s32", 4, storeS32, restoreS32);
OBSIDIAN_BASIC_FIELD_TYPE(u32, "u32", 4, storeU32, restoreU32);
OBSIDIAN_BASIC_FIELD_TYPE(s16, "s16", 2, storeS16, restoreS16);
OBSIDIAN_BASIC_FIELD_TYPE(u16, "u16", 2, storeU16, restoreU16);
OBSIDIAN_BASIC_FIELD_TYPE(u8, "u8", 1, storeU8, restoreU8);
OBSIDIAN_BASIC_FIELD_TYPE(float, "float", 4, storeFloat, restoreFloat);
OBSIDIAN_BASIC_FIELD_TYPE(bool, "bool", 1, storeBool, restoreBool);
#undef OBSIDIAN_BASIC_FIELD_TYPE

template <>
struct FieldType<String> {
    static constexpr const char* kName = "obsidian::String";
    static constexpr u32 kStorageSize = 0;
    static LibraryBase* library() { return Libobsidian::get(); }
    static void store(PrimitiveOperator& op, const String& value) { op.storeText(value); }
    static void restore(PrimitiveOperator& op, String& value) { op.restoreText(value); }
};

} // namespace obsidian

// Makes an enumeration a field type: a 32-bit value written with storeEnum,
// type name nameText. Use it at global scope, after the enumeration.
#define OBSIDIAN_ENUM_FIELD_TYPE(Enum, nameText, Lib, nameTable)                                  \
    template <>                                                                                   \
    struct obsidian::FieldType<Enum> {                                                            \
        static constexpr const char* kName = nameText;                                            \
        static constexpr ::obsidian::u32 kStorageSize = 4;                                        \
        static ::obsidian::LibraryBase* library() { return Lib::get(); }                          \
        static void store(::obsidian::PrimitiveOperator& op, const Enum& value)                   \
        {                                                                                         \
            op.storeEnum(nameTable, static_cast<::obsidian::s32>(value));                         \
        }                                                                                         \
        static void restore(::obsidian::PrimitiveOperator& op, Enum& value)                       \
        {                                                                                         \
            ::obsidian::s32 stored = 0;                                                           \
            op.restoreEnum(nameTable, &stored);                                                   \
            value = static_cast<Enum>(stored);                                                    \
        }                                                                                         \
    };

namespace obsidian {

namespace detail {
// Registers (once) the field-type class "<prefix><type name>>" under parent.
ClassObject* makeFieldTypeClass(ClassObject** slot, const char* prefix, const char* typeName, LibraryBase* library,
                                ClassObject* parent);
} // namespace detail

// Plain value of type T.
template <typename T>
class PrimitiveField : public PrimitiveFieldAbstract {
public:
    virtual T* valueAddress(Object* instance) const = 0;
    virtual const T* valueAddress(const Object* instance) const = 0;
    virtual void setValue(Object* instance, const T* value) const { *valueAddress(instance) = *value; }

    u32 storageSize() const override { return FieldType<T>::kStorageSize; }
    // A field type declares kOwnLength when its data carries its own length
    // behind a fixed announced size.
    bool hasStoredLength() const override
    {
        if constexpr (requires { FieldType<T>::kOwnLength; })
            return !FieldType<T>::kOwnLength;
        else
            return true;
    }
    void releaseValue(Object*) override {}
    void copyValue(Object* destination, const Object* source) override
    {
        if (destination != source)
            *valueAddress(destination) = *valueAddress(source);
    }
    void copyValueDeep(Object* destination, const Object* source) override { copyValue(destination, source); }
    bool store(const Object* instance, PrimitiveOperator& op) const override
    {
        FieldType<T>::store(op, *valueAddress(instance));
        return op.getStatus() == 0;
    }
    bool restore(Object* instance, PrimitiveOperator& op) const override
    {
        FieldType<T>::restore(op, *valueAddress(instance));
        return op.getStatus() == 0;
    }

    // "obsidian::PrimitiveField<name>", made on first use.
    static ClassObject* ensureClass()
    {
        if (s_typeClass == nullptr)
            detail::makeFieldTypeClass(&s_typeClass, "obsidian::PrimitiveField<", FieldType<T>::kName,
                                       FieldType<T>::library(), PrimitiveFieldAbstract::ensureClass());
        return s_typeClass;
    }

private:
    static inline ClassObject* s_typeClass = nullptr;
};

// Array of plain values of type T, held in an obsidian::Vector<T>.
template <typename T>
class ArrayField : public ArrayFieldAbstract {
public:
    virtual Vector<T>& vectorOf(Object* instance) const = 0;
    virtual const Vector<T>& vectorOf(const Object* instance) const = 0;

    T* elementAddress(Object* instance, s32 index) const { return &vectorOf(instance)[index]; }
    const T* elementAddress(const Object* instance, s32 index) const { return &vectorOf(instance)[index]; }
    void setElement(Object* instance, s32 index, const T* value) const { vectorOf(instance)[index] = *value; }

    u32 elementSize() const override { return sizeof(T); }
    s32 count(const Object* instance) const override { return vectorOf(instance).getCount(); }
    void resize(Object* instance, s32 n) const override { vectorOf(instance).resize(n); }
    // The vector's own constructor and destructor manage the member.
    void resetValue(Object*) override {}
    void releaseValue(Object*) override {}
    void copyValue(Object* destination, const Object* source) override
    {
        if (destination != source)
            vectorOf(destination) = vectorOf(source);
    }
    void copyValueDeep(Object* destination, const Object* source) override { copyValue(destination, source); }
    bool storeElement(const Object* instance, s32 index, PrimitiveOperator& op) const override
    {
        FieldType<T>::store(op, vectorOf(instance)[index]);
        return op.getStatus() == 0;
    }
    bool restoreElement(Object* instance, s32 index, PrimitiveOperator& op) const override
    {
        FieldType<T>::restore(op, vectorOf(instance)[index]);
        return op.getStatus() == 0;
    }

    // "obsidian::ArrayField<name>", made on first use.
    static ClassObject* ensureClass()
    {
        if (s_typeClass == nullptr)
            detail::makeFieldTypeClass(&s_typeClass, "obsidian::ArrayField<", FieldType<T>::kName,
                                       FieldType<T>::library(), ArrayFieldAbstract::ensureClass());
        return s_typeClass;
    }

private:
    static inline ClassObject* s_typeClass = nullptr;
};

// The class object of a field type ("obsidian::PrimitiveField<name>",
// "obsidian::ArrayField<name>"): one per value type, made on first use.
template <typename T>
using PrimitiveFieldClass = FieldKindClass;
template <typename T>
using ArrayFieldClass = FieldKindClass;

// What a generated field knows of its member, kept by its per-field class.
struct FieldInfo {
    const char* name;     // the member's name
    const char* typeName; // the type as the schema writes it
    bool required;
};

// The per-field class of a member: creates the one field object F.
template <typename F>
class PerFieldClass : public ClassObject {
public:
    PerFieldClass(const char* name, LibraryBase* library, const typename F::Info& info)
        : ClassObject(name, library, &_self), _info(info)
    {
    }
    bool isConcrete() const override { return true; }
    Object* create() override
    {
        F* field = new F(&_info);
        if (field == nullptr)
            return nullptr;
        bindInstance(field);
        field->initialize();
        return field;
    }

private:
    ClassObject* _self = nullptr; // not registered on its own
    typename F::Info _info;
};

template <typename R, typename T>
class MemberPrimitiveField final : public PrimitiveField<T> {
public:
    struct Info : FieldInfo {
        T R::*member;
        T defaultValue;
    };
    explicit MemberPrimitiveField(const Info* info) : _info(info) {}
    void initialize() override
    {
        PrimitiveField<T>::initialize();
        this->setName(_info->name);
        this->setTypeName(_info->typeName);
    }
    bool isRequired() const override { return _info->required; }
    T* valueAddress(Object* instance) const override { return &(static_cast<R*>(instance)->*(_info->member)); }
    const T* valueAddress(const Object* instance) const override
    {
        return &(static_cast<const R*>(instance)->*(_info->member));
    }
    void resetValue(Object* instance) override { *valueAddress(instance) = _info->defaultValue; }

private:
    const Info* _info;
};

template <typename R, typename T>
class MemberArrayField final : public ArrayField<T> {
public:
    struct Info : FieldInfo {
        Vector<T> R::*member;
        const char* elementTypeName;
    };
    explicit MemberArrayField(const Info* info) : _info(info) {}
    void initialize() override
    {
        ArrayField<T>::initialize();
        this->setName(_info->name);
        this->setTypeName("Vector");
        this->setElementTypeName(_info->elementTypeName);
    }
    bool isRequired() const override { return _info->required; }
    Vector<T>& vectorOf(Object* instance) const override { return static_cast<R*>(instance)->*(_info->member); }
    const Vector<T>& vectorOf(const Object* instance) const override
    {
        return static_cast<const R*>(instance)->*(_info->member);
    }

private:
    const Info* _info;
};

template <typename R, typename T>
class MemberObjectField final : public ObjectFieldAbstract {
public:
    struct Info : FieldInfo {
        T* R::*member;
        bool owner;
    };
    explicit MemberObjectField(const Info* info) : _info(info) {}
    void initialize() override
    {
        ObjectFieldAbstract::initialize();
        setName(_info->name);
        setTypeName("ObjectId");
        setTargetClass(T::ensureClass());
    }
    bool isRequired() const override { return _info->required; }
    bool isOwner() const override { return _info->owner; }
    Object* get(const Object* instance) const override { return static_cast<const R*>(instance)->*(_info->member); }
    // An object of another class than the target is refused (the member
    // would otherwise hold a pointer of the wrong type).
    void set(Object* instance, Object* object) const override
    {
        if (object != nullptr && !object->isKindOf(getTargetClass()))
            return;
        T*& slot = static_cast<R*>(instance)->*(_info->member);
        T* old = slot;
        if (_info->owner && object != nullptr)
            object->addRef();
        slot = static_cast<T*>(object);
        if (_info->owner && old != nullptr)
            old->release();
    }
    void* valueAddress(Object* instance) const override { return &(static_cast<R*>(instance)->*(_info->member)); }
    void resetValue(Object* instance) override { static_cast<R*>(instance)->*(_info->member) = nullptr; }
    void releaseValue(Object* instance) override
    {
        T*& slot = static_cast<R*>(instance)->*(_info->member);
        T* old = slot;
        slot = nullptr;
        if (_info->owner && old != nullptr)
            old->release();
    }
    void copyValue(Object* destination, const Object* source) override
    {
        if (destination != source)
            set(destination, get(source));
    }
    void copyValueDeep(Object* destination, const Object* source) override
    {
        if (destination == source)
            return;
        Object* target = get(source);
        if (!_info->owner) {
            set(destination, target);
            if (target != nullptr)
                queueReferenceFixup(destination, this, 0, target);
            return;
        }
        Object* copy = Object::clone(target, true);
        set(destination, copy); // the destination's reference
        if (copy != nullptr)
            copy->release();   // the clone's creator reference
    }

private:
    const Info* _info;
};

template <typename R, typename T>
class MemberObjectArrayField final : public ObjectArrayFieldAbstract {
public:
    struct Info : FieldInfo {
        ObjectVector R::*member;
        const char* elementClassName;
        bool owner;
    };
    explicit MemberObjectArrayField(const Info* info) : _info(info) {}
    void initialize() override
    {
        ObjectArrayFieldAbstract::initialize();
        setName(_info->name);
        setTypeName("ObjectVector");
        setElementClassName(_info->elementClassName);
        setElementClass(T::ensureClass());
    }
    bool isRequired() const override { return _info->required; }
    bool isOwner() const override { return _info->owner; }
    Object* get(const Object* instance, s32 index) const override { return vectorOf(instance).get(index); }
    void set(Object* instance, s32 index, Object* object) const override
    {
        if (object != nullptr && !object->isKindOf(getElementClass()))
            return;
        vectorOf(instance).set(index, object);
    }
    s32 count(const Object* instance) const override { return vectorOf(instance).getArraySize(); }
    void resize(Object* instance, s32 n) const override { vectorOf(instance).resize(n); }
    Object** elementAddress(Object* instance, s32 index) const override
    {
        ObjectVector& v = vectorOf(instance);
        return index >= 0 && index < v.getArraySize() ? &v.data()[index] : nullptr;
    }
    // The vector manages its elements; only its ownership is set here.
    void resetValue(Object* instance) override { vectorOf(instance).setOwning(_info->owner); }
    void releaseValue(Object*) override {}
    void copyValue(Object* destination, const Object* source) override
    {
        if (destination != source)
            vectorOf(destination).assign(vectorOf(source));
    }
    void copyValueDeep(Object* destination, const Object* source) override
    {
        if (destination == source)
            return;
        const ObjectVector& from = vectorOf(source);
        ObjectVector& to = vectorOf(destination);
        to.resize(from.getArraySize());
        for (s32 i = 0; i < from.getArraySize(); ++i) {
            Object* target = from.get(i);
            if (!_info->owner) {
                to.set(i, target);
                if (target != nullptr)
                    queueReferenceFixup(destination, this, i, target);
                continue;
            }
            Object* copy = Object::clone(target, true);
            to.set(i, copy);
            if (copy != nullptr)
                copy->release();
        }
    }

private:
    ObjectVector& vectorOf(Object* instance) const { return static_cast<R*>(instance)->*(_info->member); }
    const ObjectVector& vectorOf(const Object* instance) const
    {
        return static_cast<const R*>(instance)->*(_info->member);
    }
    const Info* _info;
};

} // namespace obsidian
