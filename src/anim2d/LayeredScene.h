// A scene of several layers, each a model module, sharing one render target and passing camera and lights down the layers.
#pragma once

#include "jasper/command/RenderTargetCommand.h"
#include "jasper/scene/Scene.h"
#include "jasper/sync/SwapSync.h"

#include <cstdint>

namespace jasper::scene {

class SceneModelModule;
namespace element {
class Camera;
class Lights;
class Mesh;
class SceneTree;
class Shape;
} // namespace element

// Layer 0 takes the given camera and lights; every further layer gets a
// camera and lights of its own, used only while they are marked changed
// (otherwise the layer draws with those of the last layer that had its own).
class LayeredScene : public Scene {
public:
    LayeredScene(element::Camera* camera, element::Lights* lights, std::uint32_t layerCount, std::uint32_t meshMax,
                 std::uint32_t shapeMax, std::uint32_t punchMax, std::uint32_t transMax);
    ~LayeredScene() override;

    void draw() override;
    // Clears the draw-side lists of every layer.
    virtual void clearDrawLists();
    // Into the selected layer's model module.
    virtual void addMesh(element::Mesh* mesh);
    virtual void addSceneTree(element::SceneTree* tree);
    virtual void addShape(element::Shape* shape);
    virtual void addShapeWithMesh(element::Shape* shape);
    virtual void addMeshAsLayer(element::Mesh* mesh);
    virtual void addSceneTreeAsLayer(element::SceneTree* tree);

    // Update side. The caller selects a next layer only while one exists.
    void selectNextLayer();
    std::uint32_t getSelectedLayer() { return _selected.getUpdate(); }
    element::Camera* getCamera() const;
    element::Lights* getLights() const;
    // The selected layer draws with its own lights (camera) this frame;
    // final keeps the following layers from taking them over.
    void setLightsChanged(bool final);
    void setCameraChanged(bool final);
    void setDepthSortFlag(bool on);
    void setSortFlag(bool on);
    void setDistanceSort(bool on);
    void setSkipMask(std::uint32_t mask);
    bool getSortFlag() const;

    // The shared render target.
    void setClearState(bool clearColor, bool clearDepth, bool clearStencil, ore::Color32 color, float depth,
                       std::uint32_t stencil);
    void setViewport(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height);
    Rect getViewport() const;
    void setVirtualScreenSize(bool enabled, std::uint32_t width, std::uint32_t height);
    void setFrameBuffer(resource::FrameBuffer* frameBuffer);
    resource::FrameBuffer* getFrameBuffer() const;
    void requestSaveToFile(const char* fileName);
    void requestCopyToBuffer(CopyBuffer* buffer);
    std::uint32_t getFrameBufferWidth() const;
    std::uint32_t getFrameBufferHeight() const;

    std::uint32_t getLayerCount() const { return _layerCount; }
    SceneModelModule& getLayer(std::uint32_t i) { return *_layers[i]; }
    // The camera and lights layer i drew with in the last draw.
    element::Camera* getDrawnCamera(std::uint32_t i) const { return _drawnCameras[i]; }
    element::Lights* getDrawnLights(std::uint32_t i) const { return _drawnLights[i]; }

private:
    struct LayerFlags {
        std::uint8_t lightsChanged = 0, lightsFinal = 0, cameraChanged = 0, cameraFinal = 0;
    };
    struct LayerPair {
        element::Lights* lights = nullptr;
        element::Camera* camera = nullptr;
        bool owned = false;
    };

    command::RenderTargetCommand _renderTarget;
    SceneModelModule** _layers = nullptr;
    std::uint32_t _layerCount = 0;
    LayerFlags* _flags[2] = {nullptr, nullptr}; // per buffer side
    LayerPair* _pairs = nullptr;
    sync::SwapSyncTemplate<std::uint32_t> _selected;
    element::Camera** _drawnCameras = nullptr;
    element::Lights** _drawnLights = nullptr;
};

} // namespace jasper::scene
