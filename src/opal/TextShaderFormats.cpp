// The constant layouts of the built-in text shaders: the screen size for the vertex stage, the glyph page for the pixel stage.
#include "opal/TextShaderFormats.h"

#include "jasper/scene/SceneManager.h"
#include "jasper/scene/element/Material.h"
#include "jasper/scene/parameters/SceneParameters.h"

namespace opal {

VSFormat::VSFormat()
{
    setName("opal::VSFormat");
    addParameter("ScreenSize", 0, 2);
    setTextureNumber(0);
}

void VSFormat::setParameters(jasper::scene::element::Mesh*, std::uint32_t, jasper::scene::element::Material*, void*) {}

bool VSFormat::followScreenSize()
{
    jasper::scene::parameters::SceneParameters* scene = jasper::getSceneParameters();
    if (scene == nullptr)
        return false;
    getInstance()->setParameter(0, &scene->getHalfScreenSize());
    return true;
}

PSFormat::PSFormat()
{
    setName("opal::PSFormat");
    setTextureNumber(1);
    addTexture("fontTexture", 0, 0);
}

void PSFormat::setParameters(jasper::scene::element::Mesh*, std::uint32_t, jasper::scene::element::Material* material,
                             void*)
{
    setParameter(0, material->getTexture(0));
}

} // namespace opal
