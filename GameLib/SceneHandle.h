// The game's scene: a framework scene in the renderer's scene list, with the handles' defaults and the viewport rule.
#pragma once

#include <cstdint>

#include "basalt/Color32.h"

namespace jasper::scene::element {
class Mesh;
class SceneTree;
class Shape;
} // namespace jasper::scene::element

namespace zircon::cjasper {
class BasicScene;
}

namespace glb {

class CameraHandle;
class LightHandle;
class TextureHandle;

// Game objects add their drawables every frame; the renderer draws the
// registered scenes in priority order. The camera and light handles given to
// the scene are not owned and must outlive the scene's use of them.
class SceneHandle {
public:
    // The four draw-list limits of the framework scene (meshes, shapes,
    // punch-through and translucent shapes). The scene clears nothing, sorts
    // without material classification and covers the whole screen.
    SceneHandle(std::uint32_t limit1, std::uint32_t limit2, std::uint32_t limit3, std::uint32_t limit4);
    // Takes the scene out of the renderer's list and deletes it after the
    // draw that may still use it.
    virtual ~SceneHandle();
    SceneHandle(const SceneHandle&) = delete;
    SceneHandle& operator=(const SceneHandle&) = delete;

    // This frame's drawables, all into the default list.
    virtual void addModel(jasper::scene::element::SceneTree* tree);
    virtual void addMesh(jasper::scene::element::Mesh* mesh);
    // A screen-space shape without a mesh entry.
    virtual void addShape(jasper::scene::element::Shape* shape);
    // A shape drawn with its mesh's world matrix.
    virtual void addMeshShape(jasper::scene::element::Shape* shape);
    // mask = base mask, plus the current screen's post-effect flags while the
    // follow-screen flag is set.
    virtual void updateScreenMask();
    // Kept for subclasses; the base answers 0.
    virtual std::uint32_t getExtension();

    void configureClear(bool clearColor, bool clearDepth, bool clearStencil, ore::Color32 color, float depth,
                        std::uint32_t stencil);
    void setViewport(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height);
    // A picture copied into the scene's target, pixel for pixel with its top left at (x, y), as the
    // scene's pass opens; a slot below kOpeningCopies, a null texture empties it.
    static constexpr std::uint32_t kOpeningCopies = 2;
    void setOpeningCopy(std::uint32_t slot, const TextureHandle* texture, std::int32_t x, std::int32_t y);
    // Enters the scene in the renderer's scene list at this priority.
    void registerScene(std::int32_t priority);
    void setCamera(CameraHandle* camera);
    void setLight(LightHandle* light);
    // Below 0: the screen (the frame buffer stays as it is) with a
    // "ScreenWidth" x "ScreenHeight" viewport; else render target index of the
    // current screen, whose frame buffer and size the scene takes. An index
    // without a target changes nothing.
    void setRenderTarget(std::int32_t index);

    zircon::cjasper::BasicScene* getScene() const { return _scene; }
    CameraHandle* getCamera() const { return _camera; }
    LightHandle* getLight() const { return _light; }
    void setBaseMask(std::uint32_t mask) { _baseMask = mask; }
    std::uint32_t getBaseMask() const { return _baseMask; }
    std::uint32_t getMask() const { return _mask; }
    void setFollowScreen(bool on) { _followScreen = on ? 1 : 0; }
    bool isFollowScreen() const { return _followScreen != 0; }

private:
    zircon::cjasper::BasicScene* _scene;
    CameraHandle* _camera = nullptr;
    LightHandle* _light = nullptr;
    std::uint32_t _baseMask = 0;
    std::uint32_t _mask = 0;
    std::uint8_t _followScreen = 1;
};

// "ScreenWidth" and "ScreenHeight" of the settings object; 0 without one.
std::uint32_t screenWidthSetting();
std::uint32_t screenHeightSetting();

} // namespace glb
