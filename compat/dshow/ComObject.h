// Reference counting for the media objects: an object that is IUnknown plus one interface, and held references.
#pragma once

#include <atomic>

#include "dshow/DShow.h"

namespace dshow {

// QueryInterface of an object that is IUnknown plus `iidOwn`, answered as `self` (a reference added).
template <class Interface>
HRESULT answerInterface(Interface* self, const GUID& iidOwn, const GUID& iid, void** out)
{
    if (out == nullptr)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == iidOwn) {
        *out = self;
        self->AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

// Answers IUnknown and `kIid` with `Interface`, counts references and deletes itself on the last Release.
// The count starts at `references` (1: the creator's).
template <class Interface, const GUID& kIid>
class ComObject : public Interface {
public:
    HRESULT QueryInterface(const GUID& iid, void** out) override
    {
        return answerInterface(static_cast<Interface*>(this), kIid, iid, out);
    }
    ULONG AddRef() override { return ++_count; }
    ULONG Release() override
    {
        ULONG n = --_count;
        if (n == 0)
            delete this;
        return n;
    }

protected:
    explicit ComObject(ULONG references = 1) : _count(references) {}
    virtual ~ComObject() = default;

    std::atomic<ULONG> _count;
};

// Swaps the reference held in `slot` for `next`: the new one is taken before the old one goes.
template <class T>
void replaceHeld(T*& slot, T* next)
{
    if (next != nullptr)
        next->AddRef();
    if (slot != nullptr)
        slot->Release();
    slot = next;
}

// Lets the reference in `slot` go and empties it.
template <class T>
void releaseAndClear(T*& slot)
{
    if (slot != nullptr)
        slot->Release();
    slot = nullptr;
}

// Hands out what `held` points at (null included) through `out`, with a reference of its own.
template <class T>
void handOut(T* held, T** out)
{
    *out = held;
    if (held != nullptr)
        held->AddRef();
}

} // namespace dshow
