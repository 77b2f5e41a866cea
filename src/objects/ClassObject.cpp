// Class objects: naming, binding, kind tests and their field lists.
#include "objects/ClassObject.h"

#include "objects/FieldObject.h"
#include "objects/Object.h"

#include <cstring>

namespace obsidian {

ClassObject::ClassObject(const char* name, LibraryBase* library, ClassObject** slot)
    : _library(library), _slot(slot)
{
    setName(name);
}

// Clears the slot only while it still points here, so a slot that already holds another class
// object keeps its value.
ClassObject::~ClassObject()
{
    deallocate(_name);
    if (_slot != nullptr && *_slot == this)
        *_slot = nullptr;
}

Object* ClassObject::cast(Object* object) const
{
    return object != nullptr && object->isKindOf(this) ? object : nullptr;
}

const Object* ClassObject::cast(const Object* object) const
{
    return object != nullptr && object->isKindOf(this) ? object : nullptr;
}

Object* ClassObject::create(const char*, s32) { return create(); }

// An object of a class that is not concrete is left untouched. finalize() must run before the
// delete, while the whole object still exists.
void ClassObject::destroy(Object* object)
{
    if (object == nullptr || !isConcrete())
        return;
    object->finalize();
    delete object;
}

void ClassObject::initFieldValues(Object* object)
{
    for (FieldObject* f = _firstField; f != nullptr; f = f->_next)
        f->resetValue(object);
}

void ClassObject::releaseFieldValues(Object* object)
{
    for (FieldObject* f = _firstField; f != nullptr; f = f->_next)
        f->releaseValue(object);
}

// The old name is freed before the copy, so the argument must not point into the current name.
// After a null argument or a failed allocation, getName() returns an empty string.
void ClassObject::setName(const char* name)
{
    deallocate(_name);
    _name = nullptr;
    if (name == nullptr)
        return;
    const std::size_t length = std::strlen(name) + 1;
    _name = static_cast<char*>(allocate(length));
    if (_name != nullptr)
        std::memcpy(_name, name, length);
}

void ClassObject::bindInstance(Object* object)
{
    if (object != nullptr)
        object->_class = this;
}

// A class is a kind of itself. A null target gives false, as the walk stops before comparing null.
bool ClassObject::isKindOf(const ClassObject* target) const
{
    for (const ClassObject* c = this; c != nullptr; c = c->_parent) {
        if (c == target)
            return true;
    }
    return false;
}

// Appends at the tail, so walks over the list see fields in the order they were added. The link
// lives in the field itself: adding a field twice would make it its own successor, and later walks
// would never end.
void ClassObject::addField(FieldObject* field)
{
    if (field == nullptr)
        return;
    field->_owner = this;
    field->_next = nullptr;
    FieldObject** link = &_firstField;
    while (*link != nullptr)
        link = &(*link)->_next;
    *link = field;
}

// Searches this class's own list, not its parents'; the first of two equal names wins.
FieldObject* ClassObject::findField(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    for (FieldObject* f = _firstField; f != nullptr; f = f->_next) {
        if (std::strcmp(f->getName(), name) == 0)
            return f;
    }
    return nullptr;
}

s32 ClassObject::getFieldCount() const
{
    s32 count = 0;
    for (FieldObject* f = _firstField; f != nullptr; f = f->_next)
        ++count;
    return count;
}

} // namespace obsidian
