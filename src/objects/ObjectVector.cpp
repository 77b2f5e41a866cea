// Resizing, clearing and element setting of the object-reference vector.
#include "objects/ObjectVector.h"

#include "objects/Object.h"

namespace obsidian {

ObjectVector::~ObjectVector() { clear(); }

void ObjectVector::releaseAll()
{
    if (!_owning)
        return;
    for (s32 i = 0; i < _count; ++i) {
        if (Object* element = _data[i]) {
            _data[i] = nullptr;
            element->release();
        }
    }
}

void ObjectVector::resize(s32 n)
{
    clear();
    if (n < 1)
        return;
    _data = static_cast<Object**>(allocate(sizeof(Object*) * static_cast<std::size_t>(n)));
    if (_data == nullptr)
        return;
    for (s32 i = 0; i < n; ++i)
        _data[i] = nullptr;
    _count = n;
}

void ObjectVector::clear()
{
    releaseAll();
    deallocate(_data);
    _data = nullptr;
    _count = 0;
}

void ObjectVector::set(s32 index, Object* object)
{
    if (index < 0 || index >= _count)
        return;
    Object* old = _data[index];
    if (_owning && object != nullptr)
        object->addRef();
    _data[index] = object;
    if (_owning && old != nullptr)
        old->release();
}

void ObjectVector::assign(const ObjectVector& source)
{
    if (&source == this)
        return;
    resize(source._count);
    for (s32 i = 0; i < _count; ++i)
        set(i, source._data[i]);
}

} // namespace obsidian
