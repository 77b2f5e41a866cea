// Reference counting, cloning and the root class object of reflected objects.
#include "objects/Object.h"

#include "objects/ClassObject.h"
#include "objects/FieldObject.h"
#include "objects/Libobsidian.h"
#include "objects/ObjectSystem.h"

namespace obsidian {
namespace {

// The class of obsidian::Object: creates bare objects, casts everything.
class ObjectClass : public ClassObject {
public:
    using ClassObject::ClassObject;
    // The root class accepts every object, so its casts hand the pointer back without a check.
    bool isConcrete() const override { return true; }
    Object* cast(Object* object) const override { return object; }
    const Object* cast(const Object* object) const override { return object; }
    Object* create() override
    {
        Object* object = new Object;
        if (object == nullptr)
            return nullptr;
        // Binding comes before initialize(), so the hook runs on an object already tied to its
        // class.
        bindInstance(object);
        object->initialize();
        return object;
    }
};

ClassObject* g_objectClass = nullptr;

} // namespace

bool Object::postDeserialize(u32) { return true; }
void Object::copyFrom(const Object*) {}

void Object::release()
{
    // The count starts at 1: one addRef() makes it 2, the first release() leaves 1 and returns,
    // the second reaches 0 and destroys.
    if (--_refCount > 0)
        return;
    if (_class != nullptr) {
        _class->destroy(this);
    } else {
        // An object never bound to a class has no class object to destroy it, so it finalizes and
        // deletes itself.
        finalize();
        delete this;
    }
}

// An object without a class is of no kind: the answer is false for every target.
bool Object::isKindOf(const ClassObject* target) const { return _class != nullptr && _class->isKindOf(target); }

ClassObject* Object::ensureClass()
{
    // Built without parent, marker or fields.
    if (g_objectClass == nullptr) {
        // Without an object system the pointer stays null, so a later call tries again.
        ObjectSystem* system = ObjectSystem::getInstance();
        if (system == nullptr)
            return nullptr;
        g_objectClass = new ObjectClass("obsidian::Object", Libobsidian::get(), &g_objectClass);
        if (g_objectClass != nullptr)
            system->registerClass(g_objectClass, nullptr);
    }
    return g_objectClass;
}

Object* Object::clone(const Object* source, bool deep)
{
    if (source == nullptr || source->_class == nullptr)
        return nullptr;
    Object* copy = source->_class->create();
    if (copy == nullptr)
        return nullptr;
    ObjectSystem* system = ObjectSystem::getInstance();
    if (deep && system != nullptr) {
        system->beginClone();
        // Recorded before any field is copied, so the source's copy is already known when a link
        // leads back to it.
        recordClonePair(source, copy);
    }
    for (const ClassObject* c = source->_class; c != nullptr; c = c->getParent()) {
        for (FieldObject* f = c->getFirstField(); f != nullptr; f = f->getNext()) {
            if (deep)
                f->copyValueDeep(copy, source);
            else
                f->copyValue(copy, source);
        }
    }
    // Runs after the whole chain is copied, so an override sees the reflected fields filled in.
    copy->copyFrom(source);
    if (deep && system != nullptr)
        system->endClone();
    return copy;
}

} // namespace obsidian
