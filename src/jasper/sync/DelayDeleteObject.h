// Roots of every scene-graph object: deferred deletion and the objects copied at the sync point.
#pragma once

#include "basalt/Platform.h"

namespace jasper::sync {

// Given up with deleteLater; destroyed after the next draw unless no
// renderer or delete list exists, or the delete list is being flushed.
class DelayDeleteObject : public ore::Platform {
public:
    DelayDeleteObject() = default;
    DelayDeleteObject(const DelayDeleteObject&) = delete;
    DelayDeleteObject& operator=(const DelayDeleteObject&) = delete;
    virtual ~DelayDeleteObject() = default;
    virtual void deleteLater();
};

// An object whose sync runs at the sync point.
class ISyncObject : public DelayDeleteObject {
public:
    virtual void sync() = 0;
};

// Queued at most once between two sync points.
class CopySync : public ISyncObject {
public:
    void requestCopy();
    bool isCopyQueued() const { return _queued; }

protected:
    void endCopy() { _queued = false; }

private:
    bool _queued = false;
};

// The update side writes the update value; the sync point copies it into
// the draw value.
template <class T>
class CopySyncTemplate : public CopySync {
public:
    CopySyncTemplate() = default;
    explicit CopySyncTemplate(const T& value) : _update(value), _draw(value) {}

    void sync() override
    {
        _draw = _update;
        endCopy();
    }
    T& getWritable() { return _update; }
    const T& getUpdate() const { return _update; }
    T& getDraw() { return _draw; }
    const T& getDraw() const { return _draw; }
    void set(const T& value)
    {
        _update = value;
        requestCopy();
    }

private:
    T _update{};
    T _draw{};
};

template <class T>
class CopySyncTemplateUnsafe : public CopySyncTemplate<T> {
public:
    using CopySyncTemplate<T>::CopySyncTemplate;
};

} // namespace jasper::sync
