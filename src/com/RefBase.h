// Intrusive reference counting shared by every mb object.
#pragma once

#include <cstdint>

namespace mb {

class RefBase {
public:
    RefBase() = default;
    RefBase(const RefBase&) = delete;
    RefBase& operator=(const RefBase&) = delete;
    virtual ~RefBase() = default;

    void addRef() { ++m_refCount; }
    // Drops one reference; the last one deletes the object.
    void release()
    {
        if (--m_refCount == 0)
            delete this;
    }
    uint32_t refCount() const { return m_refCount; }

private:
    uint32_t m_refCount = 0;
};

// Owning reference to a RefBase object. Single-threaded: counts are unguarded.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* object) : m_object(object) { take(); }  // NOLINT: implicit from new, as mb code writes it
    RefPtr(const RefPtr& other) : m_object(other.m_object) { take(); }
    template <class U>
    RefPtr(const RefPtr<U>& other) : m_object(other.get()) { take(); }
    RefPtr(RefPtr&& other) noexcept : m_object(other.m_object) { other.m_object = nullptr; }
    ~RefPtr() { drop(); }

    // Takes the new reference before dropping the old one, so assigning an
    // object that only the old reference keeps alive is safe.
    RefPtr& operator=(T* object)
    {
        if (object != m_object) {
            T* old = m_object;
            m_object = object;
            take();
            if (old)
                old->release();
        }
        return *this;
    }
    RefPtr& operator=(const RefPtr& other) { return *this = other.m_object; }
    RefPtr& operator=(RefPtr&& other) noexcept
    {
        if (this != &other) {
            drop();
            m_object = other.m_object;
            other.m_object = nullptr;
        }
        return *this;
    }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }

private:
    void take()
    {
        if (m_object)
            m_object->addRef();
    }
    void drop()
    {
        if (m_object) {
            T* old = m_object;
            m_object = nullptr;
            old->release();
        }
    }

    T* m_object = nullptr;
};

}  // namespace mb
