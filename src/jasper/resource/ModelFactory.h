// The model factory: the scene elements the model loader builds, replaceable by subclasses.
#pragma once

#include "basalt/Platform.h"

namespace jasper::scene::element {
class SceneTree;
class Mesh;
class GeometryShape;
class SkinningShape;
class BillBoardShape;
class Material;
} // namespace jasper::scene::element

namespace jasper::resource {

class ModelFactory : public ore::Platform {
public:
    virtual ~ModelFactory() = default;
    virtual scene::element::SceneTree* createSceneTree();
    virtual scene::element::Mesh* createMesh();
    virtual scene::element::GeometryShape* createGeometryShape();
    virtual scene::element::SkinningShape* createSkinningShape();
    virtual scene::element::BillBoardShape* createBillBoardShape();
    virtual scene::element::Material* createMaterial();

    // The base factory every new loader starts with; it holds no state.
    static ModelFactory* getDefault();
};

} // namespace jasper::resource
