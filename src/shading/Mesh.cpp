// The shading layer's mesh: shader selection through the 2D or the 3D mesh selector.
#include "shading/Mesh.h"

#include "jasper/resource/ResourceManager.h"

namespace onyx::cjasper {

void Mesh::selectShaders(jasper::scene::parameters::SceneParameters* parameters, bool updateFormats)
{
    jasper::resource::ResourceManager* manager = jasper::resource::ResourceManager::getInstance();
    jasper::resource::ShaderSelector* chosen = manager != nullptr ? manager->getMeshSelector(_use2DSelector) : nullptr;
    if (chosen == nullptr) {
        jasper::scene::element::Mesh::selectShaders(parameters, updateFormats);
        return;
    }
    jasper::resource::ShaderSelector* previous = manager->getShaderSelector();
    manager->setShaderSelector(chosen);
    jasper::scene::element::Mesh::selectShaders(parameters, updateFormats);
    manager->setShaderSelector(previous);
}

} // namespace onyx::cjasper
