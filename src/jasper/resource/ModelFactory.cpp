// The base model factory: plain scene elements, shapes without materials of their own.
#include "jasper/resource/ModelFactory.h"

#include "jasper/scene/element/BillBoardShape.h"
#include "jasper/scene/element/Material.h"
#include "jasper/scene/element/Mesh.h"
#include "jasper/scene/element/SceneTree.h"
#include "jasper/scene/element/Shape.h"

namespace jasper::resource {

// Each create call returns a new heap object as a raw pointer and keeps no reference to it, so
// releasing the element is up to the code that receives it.
scene::element::SceneTree* ModelFactory::createSceneTree() { return new scene::element::SceneTree; }
scene::element::Mesh* ModelFactory::createMesh() { return new scene::element::Mesh; }
scene::element::GeometryShape* ModelFactory::createGeometryShape() { return new scene::element::GeometryShape(false); }
scene::element::SkinningShape* ModelFactory::createSkinningShape() { return new scene::element::SkinningShape(false); }
scene::element::BillBoardShape* ModelFactory::createBillBoardShape() { return new scene::element::BillBoardShape; }
scene::element::Material* ModelFactory::createMaterial() { return new scene::element::Material; }

ModelFactory* ModelFactory::getDefault()
{
    // Built on the first call, with C++11 guaranteeing a single construction even when threads
    // race here. Callers get the same address each time and must not delete it, as it has static
    // storage.
    static ModelFactory factory; // stateless: shared by every loader
    return &factory;
}

} // namespace jasper::resource
