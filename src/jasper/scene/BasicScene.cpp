// Basic scene draw: prepare the lists, fill the scene parameters, open the pass, draw the lists, close the pass.
#include "jasper/scene/BasicScene.h"

#include "jasper/resource/FrameBuffer.h"
#include "jasper/scene/SceneManager.h"
#include "jasper/scene/parameters/SceneParameters.h"

namespace jasper::scene {

// Draws one model module's lists into a render target and empties them afterwards. Most setters
// and adders simply forward to the module, the camera and lights holders or the render target
// command, and draw brings these together. SceneManager::draw calls draw for an enabled scene and
// skip for a disabled one, and both end by clearing the lists, so content has to be added again
// for each frame.
BasicScene::BasicScene(std::uint32_t meshMax, std::uint32_t shapeMax, std::uint32_t punchMax, std::uint32_t transMax)
    : BasicScene(nullptr, meshMax, shapeMax, punchMax, transMax)
{
}

// The factory is used only during construction and is not kept. The module it returns becomes this
// scene's property and must not be null, since it is used everywhere without a check.
BasicScene::BasicScene(SceneModuleFactory* factory, std::uint32_t meshMax, std::uint32_t shapeMax,
                       std::uint32_t punchMax, std::uint32_t transMax)
    : _model(factory != nullptr ? factory->createModelModule(meshMax, shapeMax, punchMax, transMax)
                                : new SceneModelModule(meshMax, shapeMax, punchMax, transMax))
{
}

BasicScene* BasicScene::create(std::uint32_t meshMax, std::uint32_t shapeMax, std::uint32_t punchMax,
                               std::uint32_t transMax)
{
    return new BasicScene(meshMax, shapeMax, punchMax, transMax);
}

BasicScene::~BasicScene() { delete _model; }

void BasicScene::draw()
{
    // Null when no SceneManager exists. The scene still draws then, but the shared camera, lights
    // and screen size are not filled in.
    parameters::SceneParameters* shared = jasper::getSceneParameters();
    _model->prepare();

    element::Camera* camera = _camera.get();
    if (shared != nullptr)
        shared->setCameraParameters(camera);
    _model->prepareForCamera(camera);

    element::Lights* lights = _lights.get();
    if (shared != nullptr)
        shared->setLightsParameters(lights);
    _model->applyLights(lights);

    // The shaders get the viewport's extent, not its corner: left 100 and right 740 give a width
    // of 640.
    const Rect viewport = _renderTarget.getViewport();
    if (shared != nullptr)
        shared->setScreenSize(std::uint32_t(viewport.right - viewport.left),
                              std::uint32_t(viewport.bottom - viewport.top));

    // Runs once the shared parameters are set but before the target is opened, so an override can
    // do work that must stay outside this pass.
    preDraw();
    _renderTarget.begin();
    drawModelModule();
    _renderTarget.end();
}

void BasicScene::drawModelModule()
{
    // Clearing must follow drawing, as the lists are what draw reads. An override that does not
    // call this version has to clear the module itself.
    _model->draw();
    _model->clear();
}

// Without this, whatever was added while the scene was disabled would still be in the lists when
// it is enabled again.
void BasicScene::skip() { _model->clear(); }

void BasicScene::setViewport(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height)
{
    _renderTarget.setViewport(x, y, width, height);
}

Rect BasicScene::getViewport() const { return _renderTarget.getViewport(); }

void BasicScene::setVirtualScreenSize(bool enabled, std::uint32_t width, std::uint32_t height)
{
    _renderTarget.setVirtualScreenSize(enabled, width, height);
}

void BasicScene::setCamera(element::Camera* camera) { _camera.set(camera); }
element::Camera* BasicScene::getCamera() const { return _camera.get(); }
void BasicScene::setLights(element::Lights* lights) { _lights.set(lights); }
element::Lights* BasicScene::getLights() const { return _lights.get(); }
// This and the next three adders pass 0 as the second argument; a caller needing another value can
// go through getModelModule.
void BasicScene::addSceneTree(element::SceneTree* tree) { _model->addSceneTree(tree, 0); }
void BasicScene::addMesh(element::Mesh* mesh) { _model->addMesh(mesh, 0); }
void BasicScene::addShape(element::Shape* shape) { _model->addShape(shape, 0); }
void BasicScene::addShapeWithMesh(element::Shape* shape) { _model->addShapeWithMesh(shape, 0); }

void BasicScene::setClearState(bool clearColor, bool clearDepth, bool clearStencil, ore::Color32 color, float depth,
                               std::uint32_t stencil)
{
    _renderTarget.setClearState(clearColor, clearDepth, clearStencil, color, depth, stencil);
}

std::uint32_t BasicScene::getFrameBufferWidth() const
{
    // A scene without a frame buffer reports 0 for width and height, so check before dividing by
    // either.
    const resource::FrameBuffer* f = getFrameBuffer();
    return f != nullptr ? f->getWidth() : 0;
}

std::uint32_t BasicScene::getFrameBufferHeight() const
{
    const resource::FrameBuffer* f = getFrameBuffer();
    return f != nullptr ? f->getHeight() : 0;
}

} // namespace jasper::scene
