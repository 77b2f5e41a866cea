// The field base, the four field kinds' class objects and the field-type classes.
#include "objects/FieldObject.h"

#include "objects/FieldTypes.h"
#include "objects/Libobsidian.h"
#include "objects/ObjectSystem.h"
#include "objects/SelfRegister.h"

#include <cstdio>
#include <cstring>

namespace obsidian {
namespace {

ClassObject* g_fieldObjectClass = nullptr;
ClassObject* g_primitiveAbstractClass = nullptr;
ClassObject* g_arrayAbstractClass = nullptr;
ClassObject* g_objectAbstractClass = nullptr;
ClassObject* g_objectArrayAbstractClass = nullptr;

ClassObject* getKindClass(ClassObject*& slot, const char* name, ClassObject* (*parent)())
{
    if (slot == nullptr) {
        ObjectSystem* system = ObjectSystem::getInstance();
        if (system == nullptr)
            return nullptr;
        ClassObject* parentClass = parent();
        slot = ClassObject::building();
        ClassObject* created = new FieldKindClass(name, Libobsidian::get(), &slot);
        slot = created;
        if (created == nullptr)
            return nullptr;
        system->registerClass(created, parentClass);
    }
    return slot == ClassObject::building() ? nullptr : slot;
}

// The registration objects of the five field-kind classes.
template <ClassObject* (*Getter)()>
class KindRegister : public SelfRegister {
public:
    KindRegister()
    {
        if (ObjectSystem::getInstance() != nullptr)
            Getter();
    }
    void registerSelf() override { Getter(); }
};

using FieldObjectRegister = KindRegister<&FieldObject::ensureClass>;
using PrimitiveFieldAbstractRegister = KindRegister<&PrimitiveFieldAbstract::ensureClass>;
using ArrayFieldAbstractRegister = KindRegister<&ArrayFieldAbstract::ensureClass>;
using ObjectFieldAbstractRegister = KindRegister<&ObjectFieldAbstract::ensureClass>;
using ObjectArrayFieldAbstractRegister = KindRegister<&ObjectArrayFieldAbstract::ensureClass>;

FieldObjectRegister g_FieldObjectRegister;
PrimitiveFieldAbstractRegister g_PrimitiveFieldAbstractRegister;
ArrayFieldAbstractRegister g_ArrayFieldAbstractRegister;
ObjectFieldAbstractRegister g_ObjectFieldAbstractRegister;
ObjectArrayFieldAbstractRegister g_ObjectArrayFieldAbstractRegister;

} // namespace

char* FieldObject::copyText(const char* text)
{
    if (text == nullptr)
        return nullptr;
    const std::size_t length = std::strlen(text) + 1;
    char* copy = static_cast<char*>(allocate(length));
    if (copy != nullptr)
        std::memcpy(copy, text, length);
    return copy;
}

char* FieldObject::copyTextAfterColon(const char* text)
{
    if (text == nullptr)
        return nullptr;
    const char* colon = std::strrchr(text, ':');
    return copyText(colon != nullptr ? colon + 1 : text);
}

void FieldObject::initialize()
{
    deallocate(_name);
    deallocate(_typeName);
    _name = nullptr;
    _typeName = nullptr;
    _owner = nullptr;
    _next = nullptr;
}

void FieldObject::finalize()
{
    if (_owner != nullptr) {
        FieldObject** link = &_owner->_firstField;
        while (*link != nullptr && *link != this)
            link = &(*link)->_next;
        if (*link == this)
            *link = _next;
    }
    _owner = nullptr;
    _next = nullptr;
    deallocate(_name);
    deallocate(_typeName);
    _name = nullptr;
    _typeName = nullptr;
}

FieldObject::~FieldObject()
{
    deallocate(_name);
    deallocate(_typeName);
}

void FieldObject::setName(const char* name)
{
    deallocate(_name);
    _name = copyText(name);
}

void FieldObject::setTypeName(const char* typeName)
{
    deallocate(_typeName);
    _typeName = copyTextAfterColon(typeName);
}

ClassObject* FieldObject::ensureClass()
{
    return getKindClass(g_fieldObjectClass, "obsidian::FieldObject", &Object::ensureClass);
}

ClassObject* PrimitiveFieldAbstract::ensureClass()
{
    return getKindClass(g_primitiveAbstractClass, "obsidian::PrimitiveFieldAbstract", &FieldObject::ensureClass);
}

ClassObject* ArrayFieldAbstract::ensureClass()
{
    return getKindClass(g_arrayAbstractClass, "obsidian::ArrayFieldAbstract", &FieldObject::ensureClass);
}

ClassObject* ObjectFieldAbstract::ensureClass()
{
    return getKindClass(g_objectAbstractClass, "obsidian::ObjectFieldAbstract", &FieldObject::ensureClass);
}

ClassObject* ObjectArrayFieldAbstract::ensureClass()
{
    return getKindClass(g_objectArrayAbstractClass, "obsidian::ObjectArrayFieldAbstract",
                        &FieldObject::ensureClass);
}

void ArrayFieldAbstract::initialize()
{
    FieldObject::initialize();
    deallocate(_elementTypeName);
    _elementTypeName = nullptr;
}

void ArrayFieldAbstract::finalize()
{
    FieldObject::finalize();
    deallocate(_elementTypeName);
    _elementTypeName = nullptr;
}

ArrayFieldAbstract::~ArrayFieldAbstract() { deallocate(_elementTypeName); }

void ArrayFieldAbstract::setElementTypeName(const char* typeName)
{
    deallocate(_elementTypeName);
    _elementTypeName = copyTextAfterColon(typeName);
}

void ObjectArrayFieldAbstract::initialize()
{
    FieldObject::initialize();
    deallocate(_elementClassName);
    _elementClassName = nullptr;
    _elementClass = nullptr;
}

void ObjectArrayFieldAbstract::finalize()
{
    FieldObject::finalize();
    deallocate(_elementClassName);
    _elementClassName = nullptr;
    _elementClass = nullptr;
}

ObjectArrayFieldAbstract::~ObjectArrayFieldAbstract() { deallocate(_elementClassName); }

void ObjectArrayFieldAbstract::setElementClassName(const char* name)
{
    deallocate(_elementClassName);
    _elementClassName = copyText(name);
}

namespace detail {

ClassObject* makeFieldTypeClass(ClassObject** slot, const char* prefix, const char* typeName, LibraryBase* library,
                                ClassObject* parent)
{
    ObjectSystem* system = ObjectSystem::getInstance();
    if (system == nullptr || parent == nullptr)
        return nullptr;
    char name[256];
    std::snprintf(name, sizeof name, "%s%s>", prefix, typeName);
    *slot = new FieldKindClass(name, library, slot);
    if (*slot != nullptr)
        system->registerClass(*slot, parent);
    return *slot;
}

} // namespace detail

} // namespace obsidian
