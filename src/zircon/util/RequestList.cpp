// Draw requests: one per shape of a mesh, marked with whether the mesh is the framework's and its shader set.
#include "zircon/util/RequestList.h"

#include "jasper/scene/element/Mesh.h"
#include "zircon/cjasper/FrameworkElements.h"
#include "zircon/scene/SceneUnit.h"

namespace zircon::util {

RequestList::RequestList(std::uint32_t capacity) : _records(new DrawRequest[capacity]), _capacity(capacity) {}

RequestList::~RequestList() = default;

void RequestList::addMesh(jasper::scene::element::Mesh* mesh, const scene::SubScene* subScene,
                          std::uint32_t passArgument)
{
    if (mesh == nullptr)
        return;
    bool framework = false, alternate = false;
    if (subScene != nullptr)
        subScene->applyShaderModeFlags(mesh);
    if (subScene != nullptr && cjasper::isFrameworkMesh(mesh)) {
        framework = true;
        alternate = static_cast<cjasper::Mesh*>(mesh)->usesAlternateShaderSet();
    }
    for (std::uint32_t s = 0; s < mesh->getShapeNumber(); ++s) {
        if (_count >= _capacity)
            return;
        _records[_count++] = DrawRequest{mesh, mesh->getShape(s), framework, 1, alternate, passArgument};
    }
}

} // namespace zircon::util
