// The reference-counted reflected object at the root of every data record.
#pragma once

#include "objects/Core.h"

namespace obsidian {

class ClassObject;

class Object : public NonCopyable, public Core {
public:
    Object() = default;

    // Called once by the class object after construction; schema classes
    // set their non-reflected members here.
    virtual void initialize() {}
    // Called once by the class object before deletion.
    virtual void finalize() {}
    // After a stream is restored, with the stored version of the object's
    // library; false rejects the stream.
    virtual bool postDeserialize(u32 version);
    // Keeps its place in the operation order; does nothing in every class.
    virtual void reservedHook() {}
    // After a clone copied the reflected fields: copy non-reflected members.
    virtual void copyFrom(const Object* source);
    virtual ~Object() = default;

    // Plain, non-atomic counting: objects are used on the main thread.
    void addRef() { ++_refCount; }
    // At zero the object's class object destroys it.
    void release();
    s32 getRefCount() const { return _refCount; }
    ClassObject* getClass() const { return _class; }
    bool isKindOf(const ClassObject* target) const;

    // A new object of the source's class with every reflected field of the
    // class chain copied, then copyFrom; the caller holds its one reference.
    // A deep clone clones owned references and points plain links at the
    // clones of their targets when those were cloned too.
    static Object* clone(const Object* source, bool deep);

    // The class object of obsidian::Object, made on first use.
    static ClassObject* ensureClass();

private:
    friend class ClassObject;
    s32 _refCount = 1; // the creator's reference
    ClassObject* _class = nullptr;
};

} // namespace obsidian
