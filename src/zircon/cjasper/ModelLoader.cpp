// The framework's model loader and model factory.
#include "zircon/cjasper/ModelLoader.h"

#include "jasper/resource/State.h"
#include "jasper/scene/element/Material.h"
#include "zircon/Manager.h"
#include "zircon/ShaderEnvironment.h"
#include "zircon/cjasper/FrameworkElements.h"

namespace zircon::cjasper {

// Supplies the loader with framework meshes and shapes and adjusts each shape that has an
// expansion once the base loader has built it. The constructor installs one shared factory,
// through which the create methods here are reached. A loader's name ties it to the manager's
// resource list; release drops that entry, and the destructor does so only when release never ran.
jasper::scene::element::Mesh* ModelFactory::createMesh() { return Mesh::create(); }

jasper::scene::element::GeometryShape* ModelFactory::createGeometryShape() { return new GeometryShape(false); }

jasper::scene::element::SkinningShape* ModelFactory::createSkinningShape() { return new SkinningShape(false); }

jasper::scene::element::BillBoardShape* ModelFactory::createBillBoardShape() { return new BillBoardShape; }

ModelFactory* ModelFactory::getInstance()
{
    // Built on first use and shared by the loaders, so it must hold no state that belongs to one
    // loader.
    static ModelFactory factory;
    return &factory;
}

ModelLoader::ModelLoader() { setFactory(ModelFactory::getInstance()); }

ModelLoader::~ModelLoader()
{
    // The model data goes with the loader itself; only its entry in the resource list is left to drop.
    if (!_released)
        dropName();
}

void ModelLoader::dropName() const
{
    if (Manager* manager = Manager::getInstance())
        manager->dropResource(_name.c_str());
}

std::uint32_t ModelLoader::localOverrideFlags(const jasper::scene::element::Shape* shape, bool forceDiffuse)
{
    // A null shape and a shape without a material both end as a null State handed to
    // lightingTerms.
    const jasper::scene::element::Material* material = shape != nullptr ? shape->getMaterial() : nullptr;
    return lightingTerms(material != nullptr ? material->getState() : nullptr, forceDiffuse);
}

void ModelLoader::prepareDatabase()
{
    const ShaderEnvironment* environment = ShaderEnvironment::getInstance();
    runPreparation(environment != nullptr && environment->getTransparentShadowCasters());
}

bool ModelLoader::load(jasper::resource::SeparateReader::ReadFunction read, void* file, bool loadData)
{
    return loadKeepingShadowData(read, file, loadData);
}

void ModelLoader::createShape(topaz::Shape* record, jasper::scene::element::Shape** out,
                              jasper::scene::element::BBSharedBuffers* buffers)
{
    // The base call has to come first, because it fills *out, which the steps below read and
    // change.
    jasper::resource::ModelLoader::createShape(record, out, buffers);
    jasper::scene::element::Shape* shape = out != nullptr ? *out : nullptr;
    if (shape == nullptr || getShapeExpansion(shape) == nullptr)
        return;
    dynamic_cast<onyx::cjasper::AdditionalMethod*>(shape)->addLightingTerms(localOverrideFlags(shape, _forceDiffuse));
    jasper::scene::element::Material* material = shape->getMaterial();
    // Flag value 4 turns off all four colour channels, so such a shape leaves the colour image
    // unchanged.
    if ((shape->getFlags() & 4u) != 0 && material != nullptr && material->getState() != nullptr)
        material->getState()->setColorWriteMask(false, false, false, false);
}

void ModelLoader::release()
{
    if (_released)
        return;
    // Set before the work starts, so the destructor will not drop the name again.
    _released = true;
    releaseDatabase();
    dropName();
}

} // namespace zircon::cjasper
