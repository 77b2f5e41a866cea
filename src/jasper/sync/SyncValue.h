// Values that the update side writes and the draw side reads: single values, arrays and resource slots.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "basalt/CheckReport.h"
#include "jasper/sync/DelayDeleteObject.h"

namespace agate {
struct Matrix34;
}

namespace jasper::sync {

// Both sides reach the value through one pointer (single-thread mode).
class UpdateSync : public DelayDeleteObject {
public:
    void* getWritable() { return _value; }
    const void* get() const { return _value; }

protected:
    void setPointers(void* update, void* /*draw*/) { _value = update; }
    void* _value = nullptr;
};

class SyncValue : public UpdateSync {
public:
    // How many four-float shader constant registers the value fills.
    std::uint32_t getRegisterCount() const { return _registers; }
    // How many bytes get() points at: a value smaller than its registers (a Vector2 fills one)
    // must be padded by whoever uploads it, never read past.
    std::uint32_t getByteSize() const { return _bytes; }

protected:
    std::uint32_t _registers = 1;
    std::uint32_t _bytes = 0;
};

template <class T>
class SyncValueTemplate : public SyncValue {
public:
    // A shader value fills one register per started 16 bytes (a Matrix44 fills four).
    SyncValueTemplate()
    {
        setPointers(&_copies[0], &_copies[1]);
        _registers = std::uint32_t((sizeof(T) + 15) / 16);
        _bytes = std::uint32_t(sizeof(T));
    }
    T* getWritable() { return static_cast<T*>(_value); }
    const T* get() const { return static_cast<const T*>(_value); }
    void set(const T& value) { *getWritable() = value; }

private:
    T _copies[2]{};
};

template <class T>
class SyncValueTemplateDTOnly : public SyncValue {
public:
    SyncValueTemplateDTOnly()
    {
        setPointers(&_copy, &_copy);
        _registers = std::uint32_t((sizeof(T) + 15) / 16);
        _bytes = std::uint32_t(sizeof(T));
    }
    T* getWritable() { return &_copy; }
    const T* get() const { return &_copy; }
    void set(const T& value) { _copy = value; }

private:
    T _copy{};
};

template <class P>
class UpdateSyncTemplate : public UpdateSync {
public:
    UpdateSyncTemplate() { setPointers(&_pointer, &_pointer); }
    P getValue() const { return _pointer; }
    void setValue(P pointer) { _pointer = pointer; }

private:
    P _pointer{};
};

// A resource slot per side, each with an owns-reference flag.
template <class R>
class SyncResourceTemplate : public SyncValue {
public:
    struct Slot {
        R* resource = nullptr;
        bool owns = true;
    };

    SyncResourceTemplate()
    {
        setPointers(&_slots[0], &_slots[1]);
        _registers = 0;
    }
    ~SyncResourceTemplate() override
    {
        for (Slot& slot : _slots)
            if (slot.owns && slot.resource != nullptr)
                slot.resource->release();
    }
    R* getResource() const { return static_cast<const Slot*>(_value)->resource; }
    bool ownsReference() const { return static_cast<const Slot*>(_value)->owns; }

    // Holds the resource with a reference.
    void setCounted(R* resource)
    {
        Slot& slot = *static_cast<Slot*>(_value);
        if (resource == slot.resource) {
            if (resource != nullptr && !slot.owns) {
                resource->addRef();
                slot.owns = true;
            }
            return;
        }
        if (slot.owns && slot.resource != nullptr)
            slot.resource->release();
        slot.resource = resource;
        if (resource != nullptr)
            resource->addRef();
        slot.owns = true;
    }
    // Holds the resource without a reference.
    void setUncounted(R* resource)
    {
        Slot& slot = *static_cast<Slot*>(_value);
        if (resource == slot.resource) {
            if (slot.owns && resource != nullptr)
                resource->release();
            slot.owns = false;
            return;
        }
        if (slot.owns && slot.resource != nullptr)
            slot.resource->release();
        slot.resource = resource;
        slot.owns = false;
    }

private:
    Slot _slots[2];
};

// Element arrays: double-buffered (two copies in one block) or draw-only.
class SyncValueArray : public SyncValue {
public:
    ~SyncValueArray() override { freeStorage(); }
    std::uint32_t getArraySize() const { return _count; }
    virtual void freeStorage()
    {
        ore::Platform::deallocate(_storage);
        _storage = _copy0 = _copy1 = nullptr;
        _value = nullptr;
        _bytes = 0;
    }
    virtual void resize(std::uint32_t n) = 0;

protected:
    std::uint32_t _count = 0;
    void* _storage = nullptr;
    void* _copy0 = nullptr;
    void* _copy1 = nullptr;
};

template <class T, std::uint32_t kCopies, int kLine>
class SyncValueArrayBase : public SyncValueArray {
public:
    void resize(std::uint32_t n) override
    {
        freeStorage();
        _count = n;
        _storage = n != 0 ? ore::Platform::allocate(sizeof(T) * n * kCopies) : nullptr;
        if (_storage != nullptr)
            std::memset(_storage, 0, sizeof(T) * n * kCopies);
        _copy0 = _storage;
        _copy1 = kCopies == 2 && _storage != nullptr ? static_cast<T*>(_storage) + n : nullptr;
        _value = _copy0;
        _registers = sizeof(T) < 16 ? (n * std::uint32_t(sizeof(T)) + 15) / 16 : n * std::uint32_t(sizeof(T) / 16);
        _bytes = _storage != nullptr ? n * std::uint32_t(sizeof(T)) : 0;
    }
    T* getWritable() { return static_cast<T*>(_value); }
    const T* get() const { return static_cast<const T*>(_value); }
    // Copies num elements to element start; nothing when it runs past the end.
    bool set(const T* source, std::uint32_t num, std::uint32_t start)
    {
        if (std::uint64_t(start) + num > _count) {
            ore::logFailedCheck("oreGfx", "out of range.", "start+num <= _ArraySize", "jasper/sync/SyncValue", kLine);
            return false;
        }
        for (std::uint32_t i = 0; i < num; ++i)
            getWritable()[start + i] = source[i];
        return true;
    }
};

// Reports name the header's line: 519, or 579 for the skinning palettes' Matrix34 arrays.
template <class T>
class SyncValueArrayTemplate : public SyncValueArrayBase<T, 2, std::is_same_v<T, agate::Matrix34> ? 579 : 519> {};
template <class T>
class SyncValueArrayTemplateDTOnly : public SyncValueArrayBase<T, 1, 705> {};

template <class T>
class SyncValueTemplateUnsafe : public SyncValueTemplate<T> {};
template <class T>
class SyncValueTemplateDTOnlyUnsafe : public SyncValueTemplateDTOnly<T> {};
template <class T>
class SyncValueArrayTemplateUnsafe : public SyncValueArrayTemplate<T> {};
template <class T>
class SyncValueArrayTemplateDTOnlyUnsafe : public SyncValueArrayTemplateDTOnly<T> {};
template <class P>
class UpdateSyncTemplateUnsafe : public UpdateSyncTemplate<P> {};

} // namespace jasper::sync

namespace jasper::resource {
class Texture;
}

namespace jasper::sync {
using SyncTextureTemplate = SyncResourceTemplate<resource::Texture>;
class SyncTextureTemplateUnsafe : public SyncTextureTemplate {};
} // namespace jasper::sync
