// The shading layer's model factory: its mesh and shape classes for the model loader.
#pragma once

#include "jasper/resource/ModelFactory.h"

namespace onyx::cjasper {

class ModelFactory : public jasper::resource::ModelFactory {
public:
    jasper::scene::element::Mesh* createMesh() override;
    jasper::scene::element::GeometryShape* createGeometryShape() override;
    jasper::scene::element::SkinningShape* createSkinningShape() override;
    jasper::scene::element::BillBoardShape* createBillBoardShape() override;

    // The one static factory every shading-layer loader starts with.
    static ModelFactory* getDefault();
};

} // namespace onyx::cjasper
