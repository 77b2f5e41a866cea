// The generated schema pattern as macros: library objects, record classes and their fields.
//
// Header of a data library "demo":
//     OBSIDIAN_LIBRARY(Libdemo, "demo", 0x20240101, 0x20240101, 0x20240101)
//     class Node : public obsidian::Object {
//         OBSIDIAN_RECORD(Node, obsidian::Object)
//     public:
//         obsidian::s32 _id;
//         Node* _parent;
//     };
// Source, inside the record's namespace:
//     OBSIDIAN_DEFINE_LIBRARY(Libdemo)
//     OBSIDIAN_DEFINE_RECORD(demo, Node, Libdemo)
//     {
//         OBSIDIAN_FIELD(_id, s32, 7);
//         OBSIDIAN_REFERENCE(_parent, Node, false);
//     }
// The block is the class object's registerFields; the fields are registered
// (and stored) in the order written there.
#pragma once

#include "objects/FieldTypes.h"
#include "objects/LibraryBase.h"
#include "objects/SelfRegister.h"

#include <cstdio>

namespace obsidian {

// The class object of every generated record class, with the helpers the
// field macros expand to.
template <typename R>
class SchemaClass : public RecordClass<R> {
public:
    // fullName is static, so it can run before the base class exists, and its result is a
    // temporary that lives just as long as the RecordClass constructor call. The namespace is kept
    // as a bare pointer and has to outlive the class object; OBSIDIAN_DEFINE_RECORD meets this by
    // passing a string literal. The slot is the record's own s_classObject, the same variable that
    // getRecordClass fills.
    SchemaClass(const char* ns, const char* name, LibraryBase* library, ClassObject** slot)
        : RecordClass<R>(fullName(ns, name).text, library, slot), _namespace(ns)
    {
    }

protected:
    // The names a schema writes its types with, visible in the field block.
    using s8 = obsidian::s8;
    using u8 = obsidian::u8;
    using s16 = obsidian::s16;
    using u16 = obsidian::u16;
    using s32 = obsidian::s32;
    using u32 = obsidian::u32;
    using f32 = obsidian::f32;
    using String = obsidian::String;

    // Describes one plain value member and hands the description to addMember. OBSIDIAN_FIELD(_id,
    // s32, 7) in Node arrives here as addPrimitive<s32>("_id", &Node::_id, "s32", s32(7), false).
    // This is the one helper of the four that takes a default value.
    template <typename T>
    void addPrimitive(const char* member, T R::*pointer, const char* typeName, const T& defaultValue, bool required)
    {
        using F = MemberPrimitiveField<R, T>;
        // The braces value-initialise the description, so a member of Info that is not assigned
        // below does not hold garbage.
        typename F::Info info{};
        info.name = member;
        info.typeName = typeName;
        info.required = required;
        // A pointer to member names a place within the record type, not an address in one object,
        // so a single field object can serve all instances of R.
        info.member = pointer;
        info.defaultValue = defaultValue;
        // The class for T is fetched while the arguments are evaluated, so the parent exists
        // before addMember creates the per-field class under it.
        addMember<F>(member, info, PrimitiveField<T>::ensureClass());
    }

    // T is deduced from the member's Vector<T>, so the caller names no type argument. The element
    // type's name still has to come in as text, because the spelling used in the schema cannot be
    // recovered from T.
    template <typename T>
    void addArray(const char* member, Vector<T> R::*pointer, const char* elementTypeName, bool required)
    {
        using F = MemberArrayField<R, T>;
        typename F::Info info{};
        info.name = member;
        // The type name is the same for arrays of any element type; what tells them apart is
        // elementTypeName.
        info.typeName = "Vector";
        info.required = required;
        info.member = pointer;
        info.elementTypeName = elementTypeName;
        addMember<F>(member, info, ArrayField<T>::ensureClass());
    }

    // T is given explicitly by the macro and the pointer has to match it: a member declared as a
    // pointer to some other class, even a related one, does not compile here.
    template <typename T>
    void addReference(const char* member, T* R::*pointer, bool owner, bool required)
    {
        using F = MemberObjectField<R, T>;
        typename F::Info info{};
        info.name = member;
        info.typeName = "ObjectId";
        info.required = required;
        info.member = pointer;
        info.owner = owner;
        // References share one parent class whatever their target, unlike primitives and arrays,
        // whose parent class depends on T. The target type lives on in the field type F.
        addMember<F>(member, info, ObjectFieldAbstract::ensureClass());
    }

    // An ObjectVector member does not show its element class in its type, so T cannot be deduced
    // and the compiler cannot check it against the member. The macro passes the class twice, as T
    // and as text, from a single argument, which keeps the two in step.
    template <typename T>
    void addReferenceArray(const char* member, ObjectVector R::*pointer, const char* elementClassName, bool owner,
                           bool required)
    {
        using F = MemberObjectArrayField<R, T>;
        typename F::Info info{};
        info.name = member;
        info.typeName = "ObjectVector";
        info.required = required;
        info.member = pointer;
        info.elementClassName = elementClassName;
        info.owner = owner;
        addMember<F>(member, info, ObjectArrayFieldAbstract::ensureClass());
    }

private:
    // The array is wrapped in a struct so that it can be returned by value, without an allocation
    // or a shared static buffer.
    struct Name {
        char text[256];
    };
    static Name fullName(const char* ns, const char* name)
    {
        Name n;
        // "mica" and "Face" give "mica::Face". A result that does not fit is cut to 255 characters
        // and still ends in a NUL.
        std::snprintf(n.text, sizeof n.text, "%s::%s", ns, name);
        return n;
    }

    // The field type's class, the per-field class under it, the field object
    // made by the per-field class, and the field added to this class.
    template <typename F>
    void addMember(const char* member, const typename F::Info& info, ClassObject* typeClass)
    {
        Name perFieldName;
        // Only the namespace and the member go into the name, not the record class: _id of
        // demo::Node becomes "demo::_idField". The member text comes from the macro's #member, so
        // renaming a C++ member also renames its field class.
        std::snprintf(perFieldName.text, sizeof perFieldName.text, "%s::%sField", _namespace, member);
        // The class object gets the whole description here, before it is registered or asked to
        // create anything. If it is null the member is left out, and the fields after it are still
        // added.
        auto* perField = new PerFieldClass<F>(perFieldName.text, this->getLibrary(), info);
        if (perField == nullptr)
            return;
        // The system is not tested for null because getRecordClass, which runs the field block,
        // has already returned when there is none. The order is register, then registerFields,
        // then create; getRecordClass does the first two the other way round for the record class
        // itself.
        ObjectSystem::getInstance()->registerClass(perField, typeClass);
        perField->registerFields();
        // create returns a general object, and the cast relies on F being a kind of FieldObject.
        // Each call adds one field at most, so the fields join the class in the order of the lines
        // in the field block. Moving a line there changes the stored order.
        if (auto* field = static_cast<FieldObject*>(perField->create()))
            this->addField(field);
    }

    // Borrowed from the constructor's argument and read again for each member's class name.
    const char* _namespace;
};

namespace detail {
// The class getter of a generated record class.
template <typename R, typename C>
ClassObject* getRecordClass(ClassObject*& slot)
{
    // The slot has three states: null when nothing is built yet, the building() marker while the
    // class object is under construction, and the finished pointer. The first call takes it
    // through all three, and later calls return the pointer at once. It is passed by reference
    // because it is the record's own static member, which the record's destructor also reads.
    if (slot == nullptr) {
        ObjectSystem* system = ObjectSystem::getInstance();
        // Without a running system the slot stays null, so a later call, such as the one from
        // registerSelf, can still build the class.
        if (system == nullptr)
            return nullptr;
        // The parent comes first, while this slot is still null. Its own ensureClass may build
        // further ancestors, so a chain of records is built from the top down whichever of them is
        // asked for first.
        ClassObject* parent = R::Parent::ensureClass();
        slot = ClassObject::building();
        // The constructor of C calls Lib::get, which may create and register the library, so other
        // code can run before the pointer is known. A call that comes back here meanwhile finds
        // the marker and gets null instead of starting a second build. A record constructed in
        // that time skips initFieldValues, as its constructor tests for null.
        C* created = new C;
        // The marker is replaced in either case. If the allocation gave null, the slot is null
        // again and the next call starts over.
        slot = created;
        if (created == nullptr)
            return nullptr;
        // The slot already holds the real pointer, so an ensureClass call made from the field
        // block gets this class object, although its fields are not all added and the system does
        // not know it yet.
        created->registerFields();
        system->registerClass(created, parent);
    }
    // The marker is not a usable class object and must not reach a caller, so it is turned into
    // null here.
    return slot == ClassObject::building() ? nullptr : slot;
}
} // namespace detail

} // namespace obsidian

// In a data library's header: its library object.
#define OBSIDIAN_LIBRARY(Lib, nameText, version, oldestAccepted, newestAccepted)                  \
    class Lib : public ::obsidian::LibraryBase {                                                  \
    public:                                                                                       \
        const char* getName() const override { return nameText; }                                 \
        ::obsidian::u32 getVersion() const override { return version; }                           \
        bool acceptsVersion(::obsidian::u32 v) const override                                     \
        {                                                                                         \
            return v >= (oldestAccepted) && v <= (newestAccepted);                                \
        }                                                                                         \
        ~Lib() override;                                                                          \
        static Lib* get();                                                                        \
        static Lib* peek() { return s_instance; }                                                 \
                                                                                                  \
    private:                                                                                      \
        static Lib* s_instance;                                                                   \
    };

// In its source: the getter with the version test and the registration object
// Lib##Register (mica::LibmicaRegister for mica::Libmica).
#define OBSIDIAN_DEFINE_LIBRARY(Lib)                                                              \
    Lib* Lib::s_instance = nullptr;                                                               \
    Lib::~Lib()                                                                                   \
    {                                                                                             \
        if (s_instance == this)                                                                   \
            s_instance = nullptr;                                                                 \
    }                                                                                             \
    Lib* Lib::get()                                                                               \
    {                                                                                             \
        if (s_instance == nullptr) {                                                              \
            ::obsidian::checkSystemVersion(::obsidian::ObjectSystem::getVersion());               \
            ::obsidian::ObjectSystem* system = ::obsidian::ObjectSystem::getInstance();           \
            if (system == nullptr)                                                                \
                return nullptr;                                                                   \
            s_instance = new Lib;                                                                 \
            system->registerLibrary(s_instance);                                                  \
        }                                                                                         \
        return s_instance;                                                                        \
    }                                                                                             \
    namespace {                                                                                   \
    class Lib##Register : public ::obsidian::SelfRegister {                                       \
    public:                                                                                       \
        Lib##Register()                                                                           \
        {                                                                                         \
            if (::obsidian::ObjectSystem::getInstance() != nullptr)                               \
                Lib::get();                                                                       \
        }                                                                                         \
        ~Lib##Register() override                                                                 \
        {                                                                                         \
            ::obsidian::ObjectSystem* system = ::obsidian::ObjectSystem::getInstance();           \
            if (system != nullptr && Lib::peek() != nullptr)                                      \
                system->unregisterLibrary(Lib::peek());                                           \
        }                                                                                         \
        void registerSelf() override { Lib::get(); }                                              \
    };                                                                                            \
    Lib##Register g_##Lib##Register;                                                              \
    }

// In a record class's body: the class getter, and the constructor and
// destructor that reset and release the class's own fields.
#define OBSIDIAN_RECORD(Class, ParentClass)                                                       \
public:                                                                                           \
    using Parent = ParentClass;                                                                   \
    static ::obsidian::ClassObject* ensureClass();                                             \
    Class();                                                                                      \
    ~Class() override;                                                                            \
                                                                                                  \
private:                                                                                          \
    friend class Class##Class;                                                                    \
    static ::obsidian::ClassObject* s_classObject;

// In the record's source, inside its namespace, followed by the block of
// field registrations. Defines the record's class object Class##Class and its
// registration object Class##Register (mica::FaceClass and mica::FaceRegister
// for mica::Face); each member's field object and field class (the
// Face::_casttypeField and Face::_casttypeFieldClass of a stream) are made by
// addMember as a PerFieldClass registered under "ns::_memberField".
#define OBSIDIAN_DEFINE_RECORD(ns, Class, Lib)                                                    \
    class Class##Class : public ::obsidian::SchemaClass<Class> {                                  \
    public:                                                                                       \
        using Record = Class;                                                                     \
        Class##Class() : SchemaClass(#ns, #Class, Lib::get(), &Class::s_classObject) {}           \
        void registerFields() override;                                                           \
    };                                                                                            \
    ::obsidian::ClassObject* Class::s_classObject = nullptr;                                      \
    ::obsidian::ClassObject* Class::ensureClass()                                              \
    {                                                                                             \
        return ::obsidian::detail::getRecordClass<Class, Class##Class>(s_classObject);            \
    }                                                                                             \
    Class::Class()                                                                                \
    {                                                                                             \
        if (::obsidian::ClassObject* classObject = ensureClass())                              \
            classObject->initFieldValues(this);                                                   \
    }                                                                                             \
    Class::~Class()                                                                               \
    {                                                                                             \
        if (s_classObject != nullptr && s_classObject != ::obsidian::ClassObject::building())     \
            s_classObject->releaseFieldValues(this);                                              \
    }                                                                                             \
    class Class##Register : public ::obsidian::SelfRegister {                                     \
    public:                                                                                       \
        Class##Register()                                                                         \
        {                                                                                         \
            if (::obsidian::ObjectSystem::getInstance() != nullptr)                               \
                Class::ensureClass();                                                          \
        }                                                                                         \
        void registerSelf() override { Class::ensureClass(); }                                 \
    };                                                                                            \
    Class##Register g_##Class##Register;                                                          \
    void Class##Class::registerFields()

// Field registrations, in stored order. Type is written as the schema names
// it ("s32", "float", "String", "agate::Vector3"); the default follows as
// constructor arguments (none: the value-initialised default).
#define OBSIDIAN_FIELD(member, Type, ...) addPrimitive<Type>(#member, &Record::member, #Type, Type(__VA_ARGS__), false)
// Differs from OBSIDIAN_FIELD in the required flag alone. The default is written as a functional
// cast, Type(...), so Type has to be a single name such as s32 or agate::Vector3; "unsigned int"
// would not compile. Record is the alias inside the generated class object, so these macros work
// only in a field block.
#define OBSIDIAN_FIELD_REQUIRED(member, Type, ...)                                                \
    addPrimitive<Type>(#member, &Record::member, #Type, Type(__VA_ARGS__), true)
// ElementType is used just as text, since T comes from the member itself. The compiler does not
// compare the two, so the spelling has to be kept equal to the declared element type by hand.
#define OBSIDIAN_ARRAY(member, ElementType) addArray(#member, &Record::member, #ElementType, false)
// OBSIDIAN_REFERENCE(_parent, Node, false) becomes addReference<Node>("_parent", &Record::_parent,
// false, false). The first flag is owner; the second is required, which this macro fixes to false.
#define OBSIDIAN_REFERENCE(member, TargetClass, owner)                                            \
    addReference<TargetClass>(#member, &Record::member, owner, false)
// Here the caller chooses required as well as owner, in that order after the element class: owner
// first, required last. Both are plain bool, so swapping them compiles without a word.
#define OBSIDIAN_REFERENCE_ARRAY(member, ElementClass, owner, required)                           \
    addReferenceArray<ElementClass>(#member, &Record::member, #ElementClass, owner, required)
