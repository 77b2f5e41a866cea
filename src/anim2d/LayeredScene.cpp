// A scene of several layers, each a model module, sharing one render target and passing camera and lights down the layers.
#include "anim2d/LayeredScene.h"

#include "jasper/Renderer.h"
#include "jasper/resource/FrameBuffer.h"
#include "jasper/scene/SceneManager.h"
#include "jasper/scene/SceneModules.h"
#include "jasper/scene/element/Camera.h"
#include "jasper/scene/element/Lights.h"
#include "jasper/scene/parameters/SceneParameters.h"
#include "zircon/cjasper/CreateLights.h"

namespace jasper::scene {

namespace {
// Allocates room for at least one element, so a count of 0 still gives a pointer and null means
// only that the allocation failed. Each of the n elements is then built as T(), which makes
// pointers null and flags 0. The destructor frees these arrays without running element
// destructors, so T has to be a type that needs none.
template <typename T>
T* zeroed(std::uint32_t n)
{
    auto* p = static_cast<T*>(ore::Platform::allocate(sizeof(T) * (n > 0 ? n : 1)));
    if (p != nullptr)
        for (std::uint32_t i = 0; i < n; ++i)
            ::new (&p[i]) T();
    return p;
}
} // namespace

// _layerCount keeps its initial 0 until the last statement. After the early return, whether for a
// failed array or a count of 0, the loops over the layers therefore do nothing and getCamera() and
// getLights() return null.
LayeredScene::LayeredScene(element::Camera* camera, element::Lights* lights, std::uint32_t layerCount,
                           std::uint32_t meshMax, std::uint32_t shapeMax, std::uint32_t punchMax,
                           std::uint32_t transMax)
{
    _layers = zeroed<SceneModelModule*>(layerCount);
    _flags[0] = zeroed<LayerFlags>(layerCount);
    _flags[1] = zeroed<LayerFlags>(layerCount);
    _pairs = zeroed<LayerPair>(layerCount);
    _drawnCameras = zeroed<element::Camera*>(layerCount);
    _drawnLights = zeroed<element::Lights*>(layerCount);
    if (_layers == nullptr || _flags[0] == nullptr || _flags[1] == nullptr || _pairs == nullptr ||
        _drawnCameras == nullptr || _drawnLights == nullptr || layerCount == 0)
        return;
    // The caller's camera and lights are only borrowed: owned is false, so the destructor leaves
    // them alone.
    _pairs[0] = LayerPair{lights, camera, false};
    for (std::uint32_t i = 1; i < layerCount; ++i) {
        // Each further layer gets lights with the same position, direction and colour counts as
        // the given ones. Without given lights these layers have none either, and draw() copes
        // with the null.
        element::Lights* own = lights != nullptr ? zircon::cjasper::createLights(lights->getPositionNum(),
                                                                                 lights->getDirectionNum(),
                                                                                 lights->getColorNum())
                                                 : nullptr;
        _pairs[i] = LayerPair{own, new element::Camera, true};
    }
    // Layer 0's module owns the storage; each further layer continues in it
    // after the layer before.
    _layers[0] = new SceneModelModule(meshMax, shapeMax, punchMax, transMax);
    // Runs in ascending order because each module is built from the one before it.
    for (std::uint32_t i = 1; i < layerCount; ++i)
        _layers[i] = new SceneModelModule(*_layers[i - 1]);
    _layerCount = layerCount;
}

LayeredScene::~LayeredScene()
{
    for (std::uint32_t i = 0; i < _layerCount; ++i) {
        delete _layers[i];
        // Pairs made by the constructor are disposed of here; layer 0's pair still belongs to the
        // caller.
        if (_pairs[i].owned) {
            if (_pairs[i].camera != nullptr)
                _pairs[i].camera->deleteLater();
            if (_pairs[i].lights != nullptr)
                _pairs[i].lights->deleteLater();
        }
    }
    ore::Platform::deallocate(_layers);
    ore::Platform::deallocate(_flags[0]);
    ore::Platform::deallocate(_flags[1]);
    ore::Platform::deallocate(_pairs);
    ore::Platform::deallocate(_drawnCameras);
    ore::Platform::deallocate(_drawnLights);
}

// Draws the layers in index order within one begin and end of the render target, working out for
// each layer which camera and lights apply.
void LayeredScene::draw()
{
    parameters::SceneParameters* shared = getSceneParameters();
    const Rect v = _renderTarget.getViewport();
    if (shared != nullptr)
        shared->setScreenSize(std::uint32_t(v.right - v.left), std::uint32_t(v.bottom - v.top));
    _renderTarget.begin();
    // The setters mark the side picked by the update index, while this reads the side picked by
    // the draw index. The low bit chooses one of the two arrays.
    LayerFlags* flags = _flags[Renderer::getDrawIndex() & 1u];
    // Index of the pair handed down to layers without a mark, starting with layer 0's. If layer 1
    // is marked changed and layer 2 changed and final, layers 0 to 3 draw with the cameras of
    // layers 0, 1, 2 and 1.
    std::uint32_t cameraFrom = 0, lightsFrom = 0;
    for (std::uint32_t i = 0; i < _layerCount; ++i) {
        SceneModelModule& layer = *_layers[i];
        layer.prepare();
        std::uint32_t camera = cameraFrom;
        if (flags[i].cameraChanged != 0) {
            camera = i;
            // A mark counts for one draw and has to be set again for the next. cameraFinal may
            // keep its old value, since it is read only under a fresh mark and setCameraChanged()
            // writes both.
            flags[i].cameraChanged = 0;
            if (flags[i].cameraFinal == 0)
                cameraFrom = i;
        }
        element::Camera* c = _pairs[camera].camera;
        layer.prepareForCamera(c);
        // The shared parameters hold one camera at a time, so they are set again before each layer
        // draws. A null camera leaves the previous layer's values in place.
        if (shared != nullptr && c != nullptr)
            shared->setCameraParameters(c);
        _drawnCameras[i] = c;
        // Lights are resolved apart from the camera, so a layer may use its own camera with lights
        // handed down from an earlier layer.
        std::uint32_t lights = lightsFrom;
        if (flags[i].lightsChanged != 0) {
            lights = i;
            flags[i].lightsChanged = 0;
            if (flags[i].lightsFinal == 0)
                lightsFrom = i;
        }
        element::Lights* l = _pairs[lights].lights;
        // With null lights the layer gets no applyLights() call, and the shared parameters keep
        // what was set last.
        if (l != nullptr) {
            layer.applyLights(l);
            if (shared != nullptr)
                shared->setLightsParameters(l);
        }
        _drawnLights[i] = l;
        layer.draw();
        layer.clear();
    }
    _renderTarget.end();
    // Resets the draw side's selection; the add and set methods go by the update side's value.
    _selected.getDraw() = 0;
}

// Empties the modules' lists without drawing. The changed marks and the selection, which draw()
// also resets, stay as they are.
void LayeredScene::clearDrawLists()
{
    for (std::uint32_t i = 0; i < _layerCount; ++i)
        _layers[i]->clear();
}

// This and the other add methods use the selected index unchecked, so it must be below
// getLayerCount().
void LayeredScene::addMesh(element::Mesh* mesh) { _layers[_selected.getUpdate()]->addMesh(mesh, 0); }
void LayeredScene::addSceneTree(element::SceneTree* tree) { _layers[_selected.getUpdate()]->addSceneTree(tree, 0); }
void LayeredScene::addShape(element::Shape* shape) { _layers[_selected.getUpdate()]->addShape(shape, 0); }
void LayeredScene::addShapeWithMesh(element::Shape* shape)
{
    _layers[_selected.getUpdate()]->addShapeWithMesh(shape, 0);
}
void LayeredScene::addMeshAsLayer(element::Mesh* mesh) { _layers[_selected.getUpdate()]->addMeshAsLayer(mesh, 0); }
void LayeredScene::addSceneTreeAsLayer(element::SceneTree* tree)
{
    _layers[_selected.getUpdate()]->addSceneTreeAsLayer(tree, 0);
}

// Moves the selection on by one, even when no further layer exists, so the caller has to stop at
// the last layer. Finish adding to the current layer first, because the next one continues in the
// same storage.
void LayeredScene::selectNextLayer()
{
    const std::uint32_t next = _selected.getUpdate() + 1;
    _selected.getUpdate() = next;
    if (next >= _layerCount)
        return;
    _layers[next]->continueSourceLists();
    // The sort position comes from the next layer's own camera, even if that camera is not marked
    // changed and the layer will draw with an inherited one.
    if (element::Camera* camera = _pairs[next].camera)
        _layers[next]->setSortPosition(*camera->getPosition().get());
}

// Returns the selected layer's own camera, not the one it will inherit. Edits to it show in the
// drawing only once setCameraChanged() has marked the layer.
element::Camera* LayeredScene::getCamera() const
{
    return _layerCount > 0 ? _pairs[const_cast<LayeredScene*>(this)->_selected.getUpdate()].camera : nullptr;
}

element::Lights* LayeredScene::getLights() const
{
    return _layerCount > 0 ? _pairs[const_cast<LayeredScene*>(this)->_selected.getUpdate()].lights : nullptr;
}

// Marks the selected layer on the update side, so select the layer before calling. A second call
// in the same frame replaces the earlier value of final.
void LayeredScene::setLightsChanged(bool final)
{
    LayerFlags& f = _flags[Renderer::getUpdateIndex() & 1u][_selected.getUpdate()];
    f.lightsChanged = 1;
    f.lightsFinal = final ? 1 : 0;
}

void LayeredScene::setCameraChanged(bool final)
{
    LayerFlags& f = _flags[Renderer::getUpdateIndex() & 1u][_selected.getUpdate()];
    f.cameraChanged = 1;
    f.cameraFinal = final ? 1 : 0;
}

// This and the three setters below reach every layer, whatever the selection.
void LayeredScene::setDepthSortFlag(bool on)
{
    for (std::uint32_t i = 0; i < _layerCount; ++i)
        _layers[i]->setDepthSortFlag(on);
}
void LayeredScene::setSortFlag(bool on)
{
    for (std::uint32_t i = 0; i < _layerCount; ++i)
        _layers[i]->setSortFlag(on);
}
void LayeredScene::setDistanceSort(bool on)
{
    for (std::uint32_t i = 0; i < _layerCount; ++i)
        _layers[i]->setDistanceSort(on);
}
void LayeredScene::setSkipMask(std::uint32_t mask)
{
    for (std::uint32_t i = 0; i < _layerCount; ++i)
        _layers[i]->setSkipMask(mask);
}
// Layer 0 answers for all, as setSortFlag() gives every layer the same value. False when there are
// no layers.
bool LayeredScene::getSortFlag() const { return _layerCount > 0 && _layers[0]->getSortFlag(); }

void LayeredScene::setClearState(bool clearColor, bool clearDepth, bool clearStencil, ore::Color32 color, float depth,
                                 std::uint32_t stencil)
{
    _renderTarget.setClearState(clearColor, clearDepth, clearStencil, color, depth, stencil);
}
void LayeredScene::setViewport(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height)
{
    _renderTarget.setViewport(x, y, width, height);
}
Rect LayeredScene::getViewport() const { return _renderTarget.getViewport(); }
void LayeredScene::setVirtualScreenSize(bool enabled, std::uint32_t width, std::uint32_t height)
{
    _renderTarget.setVirtualScreenSize(enabled, width, height);
}
void LayeredScene::setFrameBuffer(resource::FrameBuffer* frameBuffer) { _renderTarget.setFrameBuffer(frameBuffer); }
resource::FrameBuffer* LayeredScene::getFrameBuffer() const { return _renderTarget.getFrameBuffer(); }
void LayeredScene::requestSaveToFile(const char* fileName) { _renderTarget.requestSaveToFile(fileName); }
void LayeredScene::requestCopyToBuffer(CopyBuffer* buffer) { _renderTarget.requestCopyToBuffer(buffer); }
// 0 while no frame buffer is set, as for the height.
std::uint32_t LayeredScene::getFrameBufferWidth() const
{
    const resource::FrameBuffer* f = getFrameBuffer();
    return f != nullptr ? f->getWidth() : 0;
}
std::uint32_t LayeredScene::getFrameBufferHeight() const
{
    const resource::FrameBuffer* f = getFrameBuffer();
    return f != nullptr ? f->getHeight() : 0;
}

} // namespace jasper::scene
