// The basic scene: a model module's lists drawn with one camera and one set of lights into one render target.
#pragma once

#include <cstdint>

#include "jasper/Rect.h"
#include "jasper/command/RenderTargetCommand.h"
#include "jasper/scene/Scene.h"
#include "jasper/scene/SceneModules.h"

namespace jasper::scene {

// Lets a caller supply its own model module to a scene that otherwise builds the default one. The
// factory is asked once, in the constructor, and the scene then owns the result for life.
// BasicScene itself is mostly a front: list content and sort settings go to the module, target
// settings to the render target command. Subclasses change the drawing through preDraw and
// drawModelModule, or replace draw altogether.
class SceneModuleFactory {
public:
    virtual ~SceneModuleFactory() = default;
    virtual SceneModelModule* createModelModule(std::uint32_t meshMax, std::uint32_t shapeMax, std::uint32_t punchMax,
                                                std::uint32_t transMax) = 0;
};

// Implements the Scene interface, so SceneManager can order it by priority. The manager also finds
// it by dynamic_cast to leave out hidden draws; other kinds of scene make it forget the covers
// gathered so far.
class BasicScene : public Scene {
public:
    BasicScene(std::uint32_t meshMax, std::uint32_t shapeMax, std::uint32_t punchMax, std::uint32_t transMax);
    // Without a factory the default model module is built.
    BasicScene(SceneModuleFactory* factory, std::uint32_t meshMax, std::uint32_t shapeMax, std::uint32_t punchMax,
               std::uint32_t transMax);
    // Always builds the default module; a scene with a factory has to be made through the
    // constructor.
    static BasicScene* create(std::uint32_t meshMax, std::uint32_t shapeMax, std::uint32_t punchMax,
                              std::uint32_t transMax);
    ~BasicScene() override;

    void draw() override;
    void skip() override;
    // Empty by default, so an override need not call it.
    virtual void preDraw() {}
    virtual void setViewport(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height);
    virtual Rect getViewport() const;
    virtual void setVirtualScreenSize(bool enabled, std::uint32_t width, std::uint32_t height);
    virtual void setCamera(element::Camera* camera);
    virtual element::Camera* getCamera() const;
    virtual void setLights(element::Lights* lights);
    virtual element::Lights* getLights() const;
    virtual void addSceneTree(element::SceneTree* tree);
    virtual void addMesh(element::Mesh* mesh);
    virtual void addShape(element::Shape* shape);
    virtual void addShapeWithMesh(element::Shape* shape);

    void setClearState(bool clearColor, bool clearDepth, bool clearStencil, ore::Color32 color, float depth,
                       std::uint32_t stencil);
    ClearState getClearState() const { return _renderTarget.getClearState(); }
    // With a null frame buffer the two size getters below return 0.
    void setFrameBuffer(resource::FrameBuffer* frameBuffer) { _renderTarget.setFrameBuffer(frameBuffer); }
    resource::FrameBuffer* getFrameBuffer() const { return _renderTarget.getFrameBuffer(); }
    std::uint32_t getFrameBufferWidth() const;
    std::uint32_t getFrameBufferHeight() const;
    void requestSaveToFile(const char* fileName) { _renderTarget.requestSaveToFile(fileName); }
    void requestCopyToBuffer(CopyBuffer* buffer) { _renderTarget.requestCopyToBuffer(buffer); }
    void setDepthSortFlag(bool on) { _model->setDepthSortFlag(on); }
    void setSortFlag(bool on) { _model->setSortFlag(on); }
    bool getSortFlag() const { return _model->getSortFlag(); }
    void setDistanceSort(bool on) { _model->setDistanceSort(on); }
    void setSkipMask(std::uint32_t mask) { _model->setSkipMask(mask); }

    // Update side: the frame's shapes walked back from the last, leaving out what covers holds whole
    // (SceneModelModule::dropCoveredShapes).
    void dropCoveredDraws(CoverSet& covers) { _model->dropCoveredShapes(covers); }
    // The manager asks this when the scene's target differs from the one its covers belong to: a
    // scene without shapes is passed over and the covers are kept.
    bool hasShapes() { return _model->hasShapes(); }

    SceneModelModule& getModelModule() { return *_model; }
    // The manager compares the frame buffer and both viewports read through this, since covers
    // hold only between scenes where all three match.
    command::RenderTargetCommand& getRenderTargetCommand() { return _renderTarget; }

protected:
    // Inside the render target: the module's lists drawn, then emptied for the next frame.
    virtual void drawModelModule();

private:
    // Owned: made or taken over in the constructor, never replaced, and deleted in the destructor
    // body, so before the members below are destroyed.
    SceneModelModule* _model;
    SceneCameraModule _camera;
    SceneLightsModule _lights;
    command::RenderTargetCommand _renderTarget;
};

} // namespace jasper::scene
