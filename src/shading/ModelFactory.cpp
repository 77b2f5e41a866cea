// The shading layer's model factory: its mesh and shape classes for the model loader.
#include "shading/ModelFactory.h"

#include <new>

#include "shading/BillBoardShape.h"
#include "shading/GeometryShape.h"
#include "shading/Mesh.h"
#include "shading/SkinningShape.h"

namespace onyx::cjasper {

jasper::scene::element::Mesh* ModelFactory::createMesh() { return new Mesh; }

jasper::scene::element::GeometryShape* ModelFactory::createGeometryShape()
{
    return new GeometryShape(false);
}

jasper::scene::element::SkinningShape* ModelFactory::createSkinningShape()
{
    return new SkinningShape(false);
}

jasper::scene::element::BillBoardShape* ModelFactory::createBillBoardShape()
{
    return new BillBoardShape;
}

ModelFactory* ModelFactory::getDefault()
{
    static ModelFactory factory;
    return &factory;
}

} // namespace onyx::cjasper
