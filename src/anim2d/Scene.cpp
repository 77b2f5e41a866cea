// The 2D animation scene record: the families and animation banks of one ".mcn" file, and its loader.
#include "anim2d/Scene.h"

#include "anim2d/TexCrops.h"
#include "objects/Serializer.h"

namespace mica {

// Restores a scene from an object stream and hands it out only after checking it. createFromMemory
// registers the record classes, lets a Serializer rebuild the object graph, checks that the root
// is a Scene, and then runs isComplete over the families, their faces and casts, and the motions
// of the banks. A root that fails a check is released and null is returned, so the players can
// index these vectors without null tests.
OBSIDIAN_DEFINE_RECORD(mica, Scene, Libmica)
{
    OBSIDIAN_REFERENCE_ARRAY(_family, Family, true, true);
    OBSIDIAN_REFERENCE_ARRAY(_animbank, AnimBank, true, true);
}

namespace {

// An empty vector passes: only an entry that is present and null fails.
bool noNullEntries(const obsidian::ObjectVector& v)
{
    for (obsidian::s32 i = 0; i < v.getArraySize(); ++i)
        if (v.get(i) == nullptr)
            return false;
    return true;
}

// The players walk every vector without testing its entries.
bool isComplete(const Scene* scene)
{
    // These two vectors come first because the loops below dereference their entries.
    if (!noNullEntries(scene->_family) || !noNullEntries(scene->_animbank))
        return false;
    for (obsidian::s32 i = 0; i < scene->getFamilyCount(); ++i) {
        const Family* f = scene->getFamily(i);
        if (!noNullEntries(f->_face) || !noNullEntries(f->_cast))
            return false;
    }
    for (obsidian::s32 i = 0; i < scene->getAnimBankCount(); ++i)
        if (!noNullEntries(scene->getAnimBank(i)->_motion))
            return false;
    return true;
}

} // namespace

// Both loaders, here and in TexCrops, call this before they restore anything, so a new record
// class of the library belongs in this list too.
void ensureClasses()
{
    Libmica::get();
    AnimBank::ensureClass();
    Scene::ensureClass();
    Motion::ensureClass();
    Family::ensureClass();
    Face::ensureClass();
    Cast::ensureClass();
    TexCrops::ensureClass();
    CropList::ensureClass();
}

Scene* Scene::createFromMemory(const void* data, obsidian::u32 size)
{
    ensureClasses();
    obsidian::Object* root = nullptr;
    {
        // The serializer ends with this block; root outlives it and from here on has to be
        // released on each path that does not return it.
        obsidian::Serializer serializer;
        root = serializer.restoreFromMemory(data, size);
    }
    if (root == nullptr)
        return nullptr;
    // The stream decides the root's class, so the kind is tested before the static_cast relies on
    // it.
    if (!root->isKindOf(ensureClass())) {
        root->release();
        return nullptr;
    }
    auto* scene = static_cast<Scene*>(root);
    if (!isComplete(scene)) {
        ore::Platform::report(ore::kSeverityError, "mica : scene holds a null entry; refused.\n");
        scene->release();
        return nullptr;
    }
    return scene;
}

} // namespace mica
