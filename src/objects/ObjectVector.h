// The vector of object references that reference-array fields hold.
#pragma once

#include "objects/Core.h"

namespace obsidian {

class Object;

// An owning vector holds one reference per element; a non-owning one (the
// links of a plain-link field) holds bare pointers. Its field sets which.
class ObjectVector : public Core {
public:
    ObjectVector() = default;
    ObjectVector(const ObjectVector&) = delete;
    ObjectVector& operator=(const ObjectVector&) = delete;
    ~ObjectVector();

    // Releases the elements (owning), frees the storage and leaves n null
    // entries (no storage for n below 1).
    void resize(s32 n);
    // Releases the elements (owning), frees the storage, count 0.
    void clear();
    // Owning: adds a reference to the new element and releases the old one.
    void set(s32 index, Object* object);
    // The source's elements, with a reference each when owning.
    void assign(const ObjectVector& source);

    Object* get(s32 index) const { return index >= 0 && index < _count ? _data[index] : nullptr; }
    template <typename T>
    T* getAs(s32 index) const
    {
        return static_cast<T*>(get(index));
    }
    s32 getArraySize() const { return _count; }
    Object** data() { return _data; }

    bool isOwning() const { return _owning; }
    void setOwning(bool owning) { _owning = owning; }

private:
    void releaseAll();

    s32 _count = 0;
    Object** _data = nullptr;
    bool _owning = true;
};

} // namespace obsidian
