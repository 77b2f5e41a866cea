// The scene unit's scenes, their draw order and clear states, the per-frame depth fit and the mesh dispatch.
#include "zircon/util/SceneUnitManipulator.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "jasper/resource/FrameBuffer.h"
#include "jasper/resource/Texture.h"
#include "jasper/scene/SceneManager.h"
#include "jasper/scene/SceneModules.h"
#include "jasper/scene/element/Camera.h"
#include "zircon/Manager.h"
#include "zircon/UnitScale.h"
#include "zircon/cjasper/ShadowMath.h"
#include "zircon/cjasper/FrameworkScenes.h"
#include "zircon/resource/FrameBufferManager.h"
#include "zircon/resource/ShaderManager.h"
#include "zircon/scene/element/LightEnv.h"
#include "zircon/util/ManipulatorDelegates_c.h"

namespace zircon::util {

namespace {

// Ten times kEpsilon is the limit for a usable radius. An entry at or below it counts as having no
// bounds: updateMainScene then shows it without a view test and leaves it out of the depth ranges
// and the caster boxes.
constexpr float kEpsilon = 1.1920929e-07f;
constexpr float kTinyRadius = 1.1920929e-06f;

// Each row pairs a list number with the hook called for it. The same table serves addDelegates in
// setUp and removeDelegates in the destructor, both with this as context, so a row added here is
// also taken out again.
const DelegateSlot kDelegates[] = {
    {0, &callHook<SceneUnitManipulator, &SceneUnitManipulator::onVS3DParameters>},
    {3, &callHook<SceneUnitManipulator, &SceneUnitManipulator::onPS3DParameters>},
    {1, &callHook<SceneUnitManipulator, &SceneUnitManipulator::onVS2DParameters>},
    {4, &callHook<SceneUnitManipulator, &SceneUnitManipulator::onPS2DParameters>},
};

// Widens lo only by a and hi only by b, so a must be a box's minimum and b its maximum. Starting
// from lo = FLT_MAX and hi = -FLT_MAX, the first box simply replaces both.
void grow(agate::Vector3& lo, agate::Vector3& hi, const agate::Vector3& a, const agate::Vector3& b)
{
    lo = {std::min(lo.x, a.x), std::min(lo.y, a.y), std::min(lo.z, a.z)};
    hi = {std::max(hi.x, b.x), std::max(hi.y, b.y), std::max(hi.z, b.z)};
}

// A sphere against the camera's viewing volume out to a far limit: a perspective camera's bounding cone
// (widened by the radius), an orthographic camera's box.
bool sphereInView(const jasper::scene::element::Camera& camera, const agate::Vector3& eye,
                  const agate::Vector3& direction, const agate::Vector3& center, float radius, float farLimit)
{
    // The offset is split into a part along the view direction and a part across it, which needs
    // direction to have unit length. A sphere is dropped early when it lies wholly behind the eye
    // or wholly past farLimit.
    const agate::Vector3 offset = center - eye;
    const float depth = offset.dot(direction);
    if (depth + radius < 0.0f || depth - radius > farLimit)
        return false;
    const agate::Vector3 lateral = offset - direction * depth;
    const float side = std::sqrt(std::max(lateral.dot(lateral), 0.0f));
    if (camera.isPerspective()) {
        // The cone goes through the corners of the view, not the middle of its edges, so nothing
        // in the frustum's corners is lost. With halfTan 1 and aspect 1, spread is 1.414; a sphere
        // of radius 1 at depth 10 passes while side is at most 14.14 + 1.73 = 15.87.
        const float halfTan = std::tan(camera.getFov() * 0.5f);
        const float spread = halfTan * std::sqrt(1.0f + camera.getAspect() * camera.getAspect());
        return side <= std::max(depth, 0.0f) * spread + radius * std::sqrt(1.0f + spread * spread);
    }
    // Half the diagonal is the radius of a circle round the view rectangle, so the test can accept
    // a little more than the box itself. Width 6 and height 8 give 5, and a sphere of radius 1
    // passes up to 6 from the axis.
    const float half = 0.5f * std::sqrt(camera.getWidth() * camera.getWidth() + camera.getHeight() * camera.getHeight());
    return side <= half + radius;
}

void setFlag(std::uint8_t& flags, std::uint8_t bit, bool on)
{
    // Both operands are promoted to int by the bit operators, hence the casts back to eight bits.
    // Bits other than the given one are kept.
    flags = on ? std::uint8_t(flags | bit) : std::uint8_t(flags & ~bit);
}

// The order of the arguments matters: swapping them flips the result's sign, and with it the axes
// built in fitCascade.
agate::Vector3 cross(const agate::Vector3& a, const agate::Vector3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// The upper three rows of the camera's view matrix: world to view.
agate::Matrix34 viewRows(const jasper::scene::element::Camera& camera)
{
    // The matrix is only read, and it is as fresh as the camera's last updateView. In a frame's
    // update, updateMainScene makes that call before fitCascade gets here.
    const agate::Matrix44& view = *const_cast<jasper::scene::element::Camera&>(camera).getView().get();
    agate::Matrix34 rows;
    for (int i = 0; i < 12; ++i)
        rows.m[i] = view.m[i];
    return rows;
}

// The direction the directional light shines in (its lights store the direction towards the light).
agate::Vector3 lightDirectionOf(const scene::element::LightEnv& env)
{
    const agate::Vector3* toLight = env.getLightDirection();
    // A missing direction and one too short to normalise both end as straight down, so callers can
    // rely on a unit vector. A stored (0, 2, 0) becomes (0, -2, 0) and then (0, -1, 0).
    agate::Vector3 d = toLight != nullptr ? -*toLight : agate::Vector3(0, -1, 0);
    const float length = std::sqrt(d.dot(d));
    return length > kEpsilon ? d * (1.0f / length) : agate::Vector3(0, -1, 0);
}

} // namespace

// Compares the sphere with the volume one light axis at a time, as overlapping intervals, so a
// sphere just off a corner can still count as touching. With lo 0, hi 10 and radius 1, a centre at
// -0.5 passes and one at -1.5 fails. A volume that was not fitted touches nothing, which hides its
// casters.
bool SceneUnitManipulator::ShadowVolume::touches(const agate::Vector3& center, float radius) const
{
    if (!valid)
        return false;
    const float at[3] = {center.dot(axes[0]), center.dot(axes[1]), center.dot(axes[2])};
    for (int i = 0; i < 3; ++i)
        if (at[i] + radius < lo[i] || at[i] - radius > hi[i])
            return false;
    return true;
}

// Builds the box in light space that holds the casters and what they can shadow for one depth
// range, and fits shadowCamera round it. On an early return the volume stays invalid and
// shadowCamera is left as it was. Both light and the computed axes must have unit length, because
// the box's corners are rebuilt from them.
SceneUnitManipulator::ShadowVolume SceneUnitManipulator::fitCascade(const jasper::scene::element::Camera& camera,
                                                                     const agate::Vector3& light, const Range& range,
                                                                     const agate::Vector3& casterMin,
                                                                     const agate::Vector3& casterMax,
                                                                     jasper::scene::CameraEntry* shadowCamera)
{
    ShadowVolume volume;
    // An empty caster box still has FLT_MAX as minimum and -FLT_MAX as maximum. Since grow changes
    // all three components together, testing x is enough.
    if (casterMin.x > casterMax.x || range.farZ <= range.nearZ)
        return volume; // no caster reaches this cascade
    // Light space: two axes across the light and the light's own direction.
    const agate::Vector3 helper = std::fabs(light.y) < 0.99f ? agate::Vector3(0, 1, 0) : agate::Vector3(1, 0, 0);
    // The helper must not run parallel to the light, or side would have no length and the next
    // line would divide by zero. For light (0, -1, 0) the helper is (1, 0, 0), which gives side
    // (0, 0, -1) and up (1, 0, 0).
    agate::Vector3 side = cross(helper, light);
    side = side * (1.0f / std::sqrt(side.dot(side)));
    // No normalising is needed here, as light and side are already perpendicular unit vectors.
    const agate::Vector3 up = cross(light, side);
    volume.axes[0] = side;
    volume.axes[1] = up;
    volume.axes[2] = light;

    // The view volume's eight corners over the cascade's depth range.
    agate::Vector3 corners[8];
    std::uint32_t nearCount = 0, farCount = 0;
    agate::Matrix34 placement;
    // The inverse of the world-to-view rows places view-space points in the world, which is where
    // the corners are wanted.
    placement.inverse(viewRows(camera));
    if (camera.isPerspective()) {
        cjasper::getFrustumCorners(corners, &nearCount, corners + 4, &farCount, camera.getFov(), camera.getAspect(),
                                   range.nearZ, range.farZ, placement);
    } else {
        const float hw = camera.getWidth() * 0.5f, hh = camera.getHeight() * 0.5f;
        for (int i = 0; i < 8; ++i) {
            // Bits 0, 1 and 2 of i choose right, top and far. The camera looks along negative z in
            // view space, so the distances are negated: i = 5 gives (hw, -hh, -farZ).
            const agate::Vector3 local((i & 1) != 0 ? hw : -hw, (i & 2) != 0 ? hh : -hh,
                                       (i & 4) != 0 ? -range.farZ : -range.nearZ);
            corners[i] = cjasper::transformVector(placement, local);
        }
    }
    float viewLo[3], viewHi[3], casterLo[3], casterHi[3];
    // All eight corners are needed: the box is aligned to the world's axes, and once projected on
    // a tilted light axis any of them may be the extreme one.
    const agate::Vector3 box[8] = {
        {casterMin.x, casterMin.y, casterMin.z}, {casterMax.x, casterMin.y, casterMin.z},
        {casterMin.x, casterMax.y, casterMin.z}, {casterMax.x, casterMax.y, casterMin.z},
        {casterMin.x, casterMin.y, casterMax.z}, {casterMax.x, casterMin.y, casterMax.z},
        {casterMin.x, casterMax.y, casterMax.z}, {casterMax.x, casterMax.y, casterMax.z}};
    for (int a = 0; a < 3; ++a) {
        cjasper::getProjectedRange(&viewLo[a], &viewHi[a], volume.axes[a], corners, 8);
        cjasper::getProjectedRange(&casterLo[a], &casterHi[a], volume.axes[a], box, 8);
    }
    // Across the light only where casters and view overlap: elsewhere no caster throws a shadow into view.
    // Along the light from the nearest caster to the farthest point that can receive its shadow.
    for (int a = 0; a < 2; ++a) {
        // With the view at -10 to 40 and the casters at 20 to 60, the overlap is 20 to 40. Casters
        // at 50 to 60 would give 50 to 40, an empty range, and the volume stays invalid.
        volume.lo[a] = std::max(viewLo[a], casterLo[a]);
        volume.hi[a] = std::min(viewHi[a], casterHi[a]);
        if (volume.lo[a] > volume.hi[a])
            return volume;
    }
    // The start comes from the casters alone, so one standing between the light and the view is
    // kept although it is not seen itself. Casters at 5 to 30 and a view reaching 80 give 5 to 80.
    volume.lo[2] = casterLo[2];
    volume.hi[2] = std::max(viewHi[2], casterHi[2]);
    if (volume.lo[2] > volume.hi[2])
        return volume; // every caster lies beyond what is seen
    // Set before the camera is fitted, so the volume also serves for culling when there is no
    // shadow camera to fit.
    volume.valid = true;

    // The clipped volume's corners, back in world space, are the points the light's camera is fitted around.
    if (shadowCamera != nullptr && _lightEnv != nullptr) {
        agate::Vector3 points[8];
        for (int i = 0; i < 8; ++i) {
            const float s = (i & 1) != 0 ? volume.hi[0] : volume.lo[0];
            const float t = (i & 2) != 0 ? volume.hi[1] : volume.lo[1];
            const float l = (i & 4) != 0 ? volume.hi[2] : volume.lo[2];
            // The three axes are perpendicular unit vectors, so adding them up scaled by their
            // light-space coordinates gives back the world position.
            points[i] = side * s + up * t + light * l;
        }
        // The list points into the local array above, so it must not be used beyond this block.
        cjasper::ShadowPointList list{points, 8};
        _lightEnv->fitShadowCamera(shadowCamera, &list);
    }
    return volume;
}

SceneUnitManipulator::SceneUnitManipulator(const scene::SceneUnit::InitParam& param) : _param(param)
{
    // Minimum above maximum marks a box without casters. updateMainScene puts the boxes back to
    // this state each frame before it grows them.
    for (int i = 0; i < 2; ++i) {
        _casterMin[i] = {FLT_MAX, FLT_MAX, FLT_MAX};
        _casterMax[i] = {-FLT_MAX, -FLT_MAX, -FLT_MAX};
    }
}

// Passes the switch to whichever of the four scenes exist and then stores it in the base class.
// update does not look at this value; it asks the unit whether it is enabled.
void SceneUnitManipulator::setEnabled(bool on)
{
    jasper::scene::Scene* scenes[] = {_mainScene, _farScene, _shadowScene, _shadowFarScene};
    for (jasper::scene::Scene* scene : scenes)
        if (scene != nullptr)
            scene->getEnabled().set(on);
    ManipulatorInterface::setEnabled(on);
}

// Releases only the shadow scenes and the delegates. The main and far scenes were added through
// the unit and are given up in destroyScenes. The loop runs over references to the members, so the
// null written at its end lands in the member itself, and scenes already released by destroyScenes
// are skipped.
SceneUnitManipulator::~SceneUnitManipulator()
{
    auto* list = jasper::scene::SceneManager::getInstance();
    for (jasper::scene::BasicScene*& scene : {std::ref(_shadowScene), std::ref(_shadowFarScene)})
        if (scene != nullptr) {
            // The scene leaves the draw list before its deletion is asked for, so the list is not
            // left holding a pointer to it.
            if (list != nullptr)
                list->removeScene(scene);
            scene->deleteLater();
            scene = nullptr;
        }
    Manager* manager = Manager::getInstance();
    // The delegates carry this as their context; any left behind would call hooks on a destroyed
    // object.
    if (_delegatesAdded && manager != nullptr && manager->getShaderManager() != nullptr)
        removeDelegates(*manager->getShaderManager(), kDelegates, this);
}

// Creates the scenes before anything else, because the last step offers the main scene, camera and
// light environment to the manager. Nothing enters the draw list yet; that happens in initialize.
void SceneUnitManipulator::setUp(scene::SceneUnit& unit)
{
    createScenes(unit);
    createShadowScenes(unit);
    Manager* manager = Manager::getInstance();
    if (manager == nullptr)
        return;
    if (manager->getShaderManager() != nullptr) {
        addDelegates(*manager->getShaderManager(), kDelegates, this);
        _delegatesAdded = true;
    }
    // The first unit to get here with a main scene supplies the manager's main scene, and later
    // units leave it alone. Camera and light environment are filled in only where the manager has
    // none, so ones chosen earlier stay.
    if (manager->getMainScene() == nullptr && _mainScene != nullptr) {
        manager->setMainScene(_mainScene);
        if (manager->getMainCamera() == nullptr)
            manager->setMainCamera(_camera);
        if (manager->getMainLightEnv() == nullptr)
            manager->setMainLightEnv(_lightEnv);
    }
}

void SceneUnitManipulator::createScenes(scene::SceneUnit& unit)
{
    Manager* manager = Manager::getInstance();
    if (manager == nullptr)
        return;
    // With an external frame buffer nothing is created here, and registerScenes picks the target
    // instead.
    if (!_param.externalFrameBuffer)
        _frameBuffer = manager->createUnitFrameBuffer(&_param);
    _camera = manager->findCamera(_param.cameraName.c_str());
    _lightEnv = manager->findLightEnv(_param.lightEnvName.c_str());
    const cjasper::SceneRecord record;
    _mainScene = unit.addScene(&record, _camera, _lightEnv, nullptr);
    if (_mainScene != nullptr) {
        // The far scene needs a camera of its own because both scenes look the same way in one
        // frame but with different near and far planes. A unit named Field gets the camera
        // Field_Far, which starts as a copy of the unit's camera.
        _farCamera = manager->createCamera((_param.name + "_Far").c_str());
        if (_camera != nullptr && _farCamera != nullptr)
            _farCamera->camera->copyFrom(*_camera->camera);
        _farScene = unit.addScene(&record, _farCamera, _lightEnv, nullptr);
    }
}

void SceneUnitManipulator::createShadowScenes(scene::SceneUnit& unit)
{
    Manager* manager = Manager::getInstance();
    // A shadow size of zero in either direction means a unit without shadows. _shadowScene then
    // stays null, which is what the later shadow methods test.
    if (manager == nullptr || _param.shadowWidth == 0 || _param.shadowHeight == 0)
        return;
    // One buffer serves both shadow scenes. This works through the draw order given in
    // registerShadowScenes: each shadow map is used before the next one overwrites it.
    _shadowFrameBuffer = manager->getFrameBufferManager()->create(
        (_param.name + "_Shadow").c_str(), _param.shadowWidth, _param.shadowHeight, 1, true, nullptr, false, false, 0,
        nullptr);
    _shadowScene = manager->createBasicScene(1000, 3000, 500, 0);
    _shadowScene->setFrameBuffer(_shadowFrameBuffer);
    _shadowCamera = manager->createCamera((_param.name + "_Shadow").c_str());
    _shadowScene->setCamera(_shadowCamera->camera);
    // Created together with the near shadow scene, so a test of _shadowScene covers this one as
    // well.
    _shadowFarScene = manager->createBasicScene(1000, 3000, 500, 0);
    _shadowFarScene->setFrameBuffer(_shadowFrameBuffer);
    _shadowFarCamera = manager->createCamera((_param.name + "_ShadowFar").c_str());
    _shadowFarScene->setCamera(_shadowFarCamera->camera);
    // updateShadowScene does nothing unless bit 64 is set.
    unit.setStateFlags(unit.getStateFlags() | 64u);
}

// Depends on _farSplit and must run again whenever that changes, which update takes care of.
void SceneUnitManipulator::applyClearStates()
{
    // The main scene clears only depth, and only when the far scene drew before it.
    if (_mainScene != nullptr)
        _mainScene->setClearState(false, _farSplit, _mainStencilClear, _mainClearColour, _mainClearDepth, _mainClearStencil);
    // With the split, the far scene clears depth whatever farDepthClear says. The main scene then
    // clears it again, since depths written with the far camera's planes cannot be compared with
    // its own. Without the split the far scene gets no meshes but still carries the unit's clear
    // settings.
    if (_farScene != nullptr)
        _farScene->setClearState(_param.farColorClear, _farSplit ? true : _param.farDepthClear,
                                 _param.farStencilClear, _param.clearColor, _param.clearDepth, _param.clearStencil);
}

void SceneUnitManipulator::registerScenes(scene::SceneUnit& unit)
{
    if (_mainScene == nullptr)
        return;
    Manager* manager = Manager::getInstance();
    // Overwrites the camera's field of view and aspect, so values given to it before initialize
    // are lost.
    if (_camera != nullptr)
        _camera->camera->setFovAspect(0.785398f, _param.aspect);
    jasper::resource::FrameBuffer* target = _frameBuffer;
    // A frame buffer object given directly wins over a name; the name is looked up only when there
    // is no object and a manager exists.
    if (_param.externalFrameBuffer)
        target = _param.frameBufferObject != nullptr || manager == nullptr
                     ? _param.frameBufferObject
                     : manager->findFrameBuffer(_param.frameBufferName.c_str());
    _mainScene->setFrameBuffer(target);
    _mainScene->setSortFlag(_param.sortFlag);
    // Must be read before applyClearStates, which chooses the depth clears by it. update compares
    // later requests with this value.
    _farSplit = unit.isFarSplitRequested();
    auto* list = jasper::scene::SceneManager::getInstance();
    const auto base = static_cast<std::int32_t>(_param.drawOrder);
    // Together with registerShadowScenes, a draw order of 100 gives far shadow 100, far scene 101,
    // near shadow 102 and main scene 103. The post-effect pass of the same unit comes at 354.
    if (list != nullptr)
        list->addScene(base + 3, _mainScene);
    if (_farScene != nullptr) {
        _farScene->setFrameBuffer(target);
        _farScene->setSortFlag(_param.sortFlag);
        if (list != nullptr)
            list->addScene(base + 1, _farScene);
    }
    applyClearStates();
    // From here on update may set the clear states again when the split changes.
    _registered = true;
    setViewport(_param.viewportRect[0], _param.viewportRect[1], _param.viewportRect[2], _param.viewportRect[3]);
}

void SceneUnitManipulator::registerShadowScenes(scene::SceneUnit& unit)
{
    if (_shadowScene == nullptr)
        return;
    auto* list = jasper::scene::SceneManager::getInstance();
    const auto base = static_cast<std::int32_t>(_param.drawOrder);
    // Each shadow scene clears everything, because the shared buffer still holds the other
    // cascade's map when the near one is drawn.
    _shadowScene->setClearState(true, true, true, ore::Color32{0, 0, 0, 0}, 1.0f, 255);
    _shadowFarScene->setClearState(true, true, true, ore::Color32{0, 0, 0, 0}, 1.0f, 255);
    if (list != nullptr) {
        list->addScene(base + 2, _shadowScene);
        list->addScene(base + 0, _shadowFarScene);
    }
    // Only a frame buffer made of textures can be read by the scenes. Main and far scene get the
    // same texture, which holds the far map while the far scene draws and the near map while the
    // main scene draws.
    if (auto* textures = dynamic_cast<jasper::resource::TexturesFrameBuffer*>(_shadowFrameBuffer)) {
        for (cjasper::BasicScene* scene : {_mainScene, _farScene})
            if (scene != nullptr)
                scene->setShadowTexture(textures->getParameters().colorTextures[0].texture);
    }
    unit.setStateFlags(unit.getStateFlags() | 64u);
}

void SceneUnitManipulator::initialize(scene::SceneUnit& unit)
{
    registerScenes(unit);
    registerShadowScenes(unit);
    // Read after the two calls, so that the flag set by registerShadowScenes is part of what is
    // written back.
    std::uint32_t flags = unit.getStateFlags();
    if (_param.sharedFrameBuffer)
        flags |= 2u;
    unit.setStateFlags(flags | 8u);
}

// The order matters: updateMainScene resets the entries' flags and works out the depth ranges and
// caster boxes that updateShadowScene then uses. The list is emptied even for a disabled unit, so
// entries do not pile up until it is enabled again.
void SceneUnitManipulator::update(scene::SceneUnit& unit)
{
    if (unit.isEnabled()) {
        const bool split = unit.isFarSplitRequested();
        if (split != _farSplit) {
            _farSplit = split;
            if (_registered)
                applyClearStates();
        }
        updateMainScene(unit);
        // The scatter's height follows the camera, so haze thickens with the eye's height as the scene is seen.
        if (_lightEnv != nullptr && _camera != nullptr && _camera->camera != nullptr)
            _lightEnv->setScatterValue(_camera->camera->getEye().y);
        updateShadowScene(unit);
    }
    if (unit.getDrawList() != nullptr)
        unit.getDrawList()->clear();
}

// Walks the draw list once to decide what is visible, which cascade it belongs to and how deep the
// visible entries reach. It then fits the cameras' near and far planes to that and hands the
// meshes to the scenes.
void SceneUnitManipulator::updateMainScene(scene::SceneUnit& unit)
{
    scene::DrawList* list = unit.getDrawList();
    if (list == nullptr)
        return;
    jasper::scene::element::Camera* camera = _camera != nullptr ? _camera->camera : nullptr;
    // Bit 512 says whether the camera is perspective. It is worked out anew each frame, and no
    // camera leaves it off.
    std::uint32_t flags = unit.getStateFlags() & ~512u;
    if (camera != nullptr && camera->isPerspective())
        flags |= 512u;
    unit.setStateFlags(flags);

    const float split = _farSplit ? 1000.0f : 5000.0f;
    const float farLimit = (_farSplit ? unit.getDistance() : 1500.0f) * unitScale;
    agate::Vector3 eye, direction{0, 0, -1};
    if (camera != nullptr) {
        // Has to come before the eye and direction are read, and fitCascade later relies on the
        // same refreshed view matrix.
        camera->updateView();
        eye = camera->getEye();
        camera->getViewDirection(&direction);
    }
    for (int i = 0; i < 2; ++i) {
        _casterMin[i] = {FLT_MAX, FLT_MAX, FLT_MAX};
        _casterMax[i] = {-FLT_MAX, -FLT_MAX, -FLT_MAX};
    }
    Range nearRange{FLT_MAX, -FLT_MAX}, farRange{FLT_MAX, -FLT_MAX};
    for (scene::DrawListEntry& entry : *list) {
        // Shadow caster entries are not drawn in the main or far scene. Their visible bit is
        // cleared here and set again in updateShadowScene, where it means touching the near shadow
        // volume.
        if ((entry.flags & scene::DrawListEntry::kShadowCaster) != 0) {
            entry.flags &= static_cast<std::uint8_t>(~scene::DrawListEntry::kVisible);
            entry.cascade = 0;
        } else if (entry.radius <= kTinyRadius) {
            entry.flags |= scene::DrawListEntry::kVisible;
            entry.cascade = scene::DrawListEntry::kNearCascade;
        } else {
            const bool visible =
                camera == nullptr || sphereInView(*camera, eye, direction, entry.center, entry.radius, farLimit);
            if (visible)
                entry.flags |= scene::DrawListEntry::kVisible;
            else
                entry.flags &= static_cast<std::uint8_t>(~scene::DrawListEntry::kVisible);
        }
        if (entry.radius > kTinyRadius) {
            const float depth = (entry.center - eye).dot(direction);
            // With the split at 1000, an entry at depth 990 with radius 20 reaches from 970 to
            // 1010. It gets both cascade bits and is drawn in both scenes. Without the split an
            // entry gets exactly one bit, by its near end.
            const float nearExtent = depth - entry.radius, farExtent = depth + entry.radius;
            std::uint8_t cascade = 0;
            if (_farSplit) {
                if (nearExtent < split)
                    cascade |= scene::DrawListEntry::kNearCascade;
                if (farExtent >= split)
                    cascade |= scene::DrawListEntry::kFarCascade;
            } else {
                cascade = nearExtent < split ? scene::DrawListEntry::kNearCascade : scene::DrawListEntry::kFarCascade;
            }
            if ((entry.flags & scene::DrawListEntry::kShadowCaster) == 0)
                entry.cascade = cascade;
            // The caster boxes grow whether or not the entry is in view, since something out of
            // view can still throw a shadow into it.
            if ((entry.flags & scene::DrawListEntry::kNearCaster) != 0)
                grow(_casterMin[0], _casterMax[0], entry.boxMin, entry.boxMax);
            if ((entry.flags & scene::DrawListEntry::kFarCaster) != 0)
                grow(_casterMin[1], _casterMax[1], entry.boxMin, entry.boxMax);
            if ((entry.flags & scene::DrawListEntry::kVisible) != 0) {
                // Clamped to what the camera can show, so an entry round the eye does not give a
                // negative near distance.
                const float lo = std::max(nearExtent, 0.0f), hi = std::min(farExtent, farLimit);
                Range& range = (cascade & scene::DrawListEntry::kNearCascade) != 0 ? nearRange : farRange;
                range.nearZ = std::min(range.nearZ, lo);
                range.farZ = std::max(range.farZ, hi);
                // An entry in both cascades was counted in the near range above and must widen the
                // far range too.
                if ((cascade & 3) == 3) {
                    farRange.nearZ = std::min(farRange.nearZ, lo);
                    farRange.farZ = std::max(farRange.farZ, hi);
                }
            }
        }
    }
    // Nothing bounded was seen in the near cascade. A plain default range is used, and the margins
    // below are skipped for both ranges.
    const bool nearEmpty = nearRange.nearZ > nearRange.farZ;
    if (nearEmpty)
        nearRange = Range{1.0f, 1000.0f};
    if (farRange.nearZ > farRange.farZ)
        farRange = nearRange;
    if (!nearEmpty) {
        // Without the split the main scene draws everything, so its far plane must also reach the
        // far range's end. The near plane is halved as a margin: entries from 4 to 800 give planes
        // at 2 and 800.
        if (!_farSplit) {
            nearRange.nearZ = std::max(nearRange.nearZ * 0.5f, 0.1f);
            farRange.nearZ = std::max(farRange.nearZ * 0.5f, 0.1f);
            nearRange.farZ = std::max({nearRange.farZ, farRange.farZ, 1.0f});
            farRange.farZ = std::max(farRange.farZ, 1.0f);
        } else {
            // The two ranges overlap slightly so that no gap opens at the split. With a far end of
            // 2000 the far camera starts at about 999.52; with entries from 1 to 1010 the near
            // camera ends at about 1001.95. The next statement replaces the near range's end, but
            // reads its old value first.
            farRange.nearZ = split - 2.0f * kEpsilon * split * farRange.farZ;
            nearRange.farZ = split + 16.0f * kEpsilon *
                                         (nearRange.nearZ * nearRange.nearZ + nearRange.farZ * nearRange.farZ);
            nearRange.nearZ = std::max(nearRange.nearZ, 0.01f);
            nearRange.farZ = std::max(nearRange.farZ, 1.0f);
            // Without far entries this range is a copy of the near one and may end before it
            // starts; the stretched end keeps the far plane beyond the near plane.
            if (farRange.farZ < farRange.nearZ + 1.0f)
                farRange.farZ = farRange.nearZ * 1000.0f;
        }
        // Keeps the near plane from moving out beyond a share of the far limit: a ratio of 0.001
        // and a limit of 1500 cap it at 1.5.
        nearRange.nearZ = std::min(nearRange.nearZ, unit.getRatio() * farLimit);
    }
    // Stored even when the cameras are not updated, because updateShadowScene fits its volumes to
    // these ranges.
    _mainRange = nearRange;
    _farRange = farRange;
    if (_param.cameraUpdate && camera != nullptr) {
        // The copy comes first, as it would otherwise overwrite the far camera's own planes.
        if (_farCamera != nullptr) {
            _farCamera->camera->copyFrom(*camera);
            _farCamera->camera->setNearFar(_farRange.nearZ, _farRange.farZ);
        }
        camera->setNearFar(_mainRange.nearZ, _mainRange.farZ);
    }
    dispatchMeshes(*list, _farSplit);
}

void SceneUnitManipulator::dispatchMeshes(scene::DrawList& list, bool split)
{
    for (const scene::DrawListEntry& entry : list) {
        if ((entry.flags & scene::DrawListEntry::kVisible) == 0 || (entry.flags & scene::DrawListEntry::kShadowCaster) != 0)
            continue;
        const bool special = (entry.flags & scene::DrawListEntry::kSpecial) != 0;
        // Without the split the cascade bits play no part, and each visible entry goes to the main
        // scene once.
        if (!split) {
            forwardVisibleMesh(_mainScene, entry.mesh, entry.layer);
            continue;
        }
        if ((entry.cascade & scene::DrawListEntry::kNearCascade) != 0) {
            if (special)
                forwardSpecialMesh(_mainScene, entry.mesh, entry.layer);
            else
                forwardVisibleMesh(_mainScene, entry.mesh, entry.layer);
        }
        // An entry in both cascades is handed over a second time here, so each scene draws the
        // part within its own planes. Special meshes stay with the main scene.
        if ((entry.cascade & scene::DrawListEntry::kFarCascade) != 0 && !special && _farScene != nullptr)
            forwardVisibleMesh(_farScene, entry.mesh, entry.layer);
    }
}

// Fits one light volume per cascade, marks each caster with the volumes it touches and hands it to
// the matching shadow scenes. It must follow updateMainScene, whose ranges and caster boxes it
// reads.
void SceneUnitManipulator::updateShadowScene(scene::SceneUnit& unit)
{
    scene::DrawList* list = unit.getDrawList();
    if (_shadowScene == nullptr || list == nullptr || (unit.getStateFlags() & 64u) == 0)
        return;
    jasper::scene::element::Camera* camera = _camera != nullptr ? _camera->camera : nullptr;
    ShadowVolume volumes[2];
    if (camera != nullptr && _lightEnv != nullptr) {
        // Set before the shadow basis is updated, so that the light environment holds this unit's
        // camera by then.
        _lightEnv->viewCamera = _camera;
        _warp = _lightEnv->updateShadowBasis();
        const agate::Vector3 light = lightDirectionOf(*_lightEnv);
        // The near cascade ends at the far cascade's far plane without the split, where it is the only one.
        const Range nearRange{_cascadeOffsets[0] + _mainRange.nearZ,
                              _mainRange.farZ + (_farSplit ? 0.0f : _cascadeOffsets[1])};
        volumes[0] = fitCascade(*camera, light, nearRange, _casterMin[0], _casterMax[0], _shadowCamera);
        // Without the split the second volume stays invalid, and the far shadow scene receives no
        // casters.
        if (_farSplit)
            volumes[1] = fitCascade(*camera, light, _farRange, _casterMin[1], _casterMax[1], _shadowFarCamera);
    }
    for (scene::DrawListEntry& entry : *list) {
        if ((entry.flags & scene::DrawListEntry::kShadowCaster) == 0)
            continue;
        // Without a camera or light environment both volumes are invalid, so each caster loses its
        // bits and no shadow is drawn. Both bits are written every time, so none is left from
        // before.
        setFlag(entry.flags, scene::DrawListEntry::kVisible, volumes[0].touches(entry.center, entry.radius));
        setFlag(entry.flags, scene::DrawListEntry::kFarShadowVisible,
                _farSplit && volumes[1].touches(entry.center, entry.radius));
    }
    dispatchShadowMeshes(*list, _farSplit);
}

void SceneUnitManipulator::dispatchShadowMeshes(scene::DrawList& list, bool split)
{
    if (_shadowScene == nullptr)
        return;
    for (const scene::DrawListEntry& entry : list) {
        if ((entry.flags & scene::DrawListEntry::kShadowCaster) == 0)
            continue;
        // The two tests are independent: with the split, a caster touching both volumes is drawn
        // into both maps.
        if ((entry.flags & scene::DrawListEntry::kVisible) != 0)
            forwardVisibleMesh(_shadowScene, entry.mesh);
        if (split && (entry.flags & scene::DrawListEntry::kFarShadowVisible) != 0)
            forwardVisibleMesh(_shadowFarScene, entry.mesh);
    }
}

// Gives up all four scenes while the manipulator itself lives on. The pointers are set to null, so
// the destructor finds no shadow scenes to release a second time, and the unit is disabled at the
// end, which stops update from working on them.
void SceneUnitManipulator::destroyScenes(scene::SceneUnit& unit)
{
    Manager* manager = Manager::getInstance();
    for (cjasper::BasicScene*& scene : {std::ref(_mainScene), std::ref(_farScene)})
        if (scene != nullptr) {
            // The unit forgets the scene before the manager destroys it, so it does not keep a
            // pointer to a destroyed scene.
            unit.dropScene(scene);
            if (manager != nullptr)
                manager->destroyScene(scene);
            scene = nullptr;
        }
    auto* list = jasper::scene::SceneManager::getInstance();
    for (jasper::scene::BasicScene*& scene : {std::ref(_shadowScene), std::ref(_shadowFarScene)})
        if (scene != nullptr) {
            if (list != nullptr)
                list->removeScene(scene);
            scene->deleteLater();
            scene = nullptr;
        }
    unit.setEnabled(false);
}

void SceneUnitManipulator::forwardSpecialMesh(cjasper::BasicScene* scene, jasper::scene::element::Mesh* mesh,
                                              std::int32_t layer)
{
    // A null scene stands for the main scene; if that is missing as well, the mesh is dropped.
    if (scene == nullptr)
        scene = _mainScene;
    if (scene != nullptr)
        scene->addSpecialMesh(mesh, layer);
}

void SceneUnitManipulator::forwardVisibleMesh(cjasper::BasicScene* scene, jasper::scene::element::Mesh* mesh,
                                              std::int32_t layer)
{
    if (scene == nullptr)
        scene = _mainScene;
    if (scene != nullptr)
        scene->addVisibleMesh(mesh, layer);
}

void SceneUnitManipulator::forwardSpecialMesh(jasper::scene::BasicScene* scene, jasper::scene::element::Mesh* mesh)
{
    if (scene == nullptr)
        scene = _mainScene;
    // Only the framework's scenes know special meshes, so any other scene gets the mesh through
    // the plain addMesh.
    if (auto* framework = dynamic_cast<cjasper::BasicScene*>(scene))
        framework->addSpecialMesh(mesh);
    else if (scene != nullptr)
        scene->addMesh(mesh);
}

// The shadow scenes are held as plain basic scenes, so their meshes come through this overload,
// which passes no layer.
void SceneUnitManipulator::forwardVisibleMesh(jasper::scene::BasicScene* scene, jasper::scene::element::Mesh* mesh)
{
    if (scene == nullptr)
        scene = _mainScene;
    if (auto* framework = dynamic_cast<cjasper::BasicScene*>(scene))
        framework->addVisibleMesh(mesh);
    else if (scene != nullptr)
        scene->addMesh(mesh);
}

void SceneUnitManipulator::drawWithMainScene(scene::SceneUnit& unit, MainSceneDrawer& drawer, std::uint32_t a,
                                             std::uint32_t b)
{
    if (_mainScene == nullptr)
        return;
    const scene::SubScene* current = unit.getCurrentSubScene();
    resource::ShaderManager* shaders = resource::ShaderManager::getInstance();
    resource::UserShaderProvider* previous = shaders != nullptr ? shaders->getUserShaderProvider() : nullptr;
    // The current sub-scene's provider is used when there is one, otherwise the unit's. It is set
    // only for the drawer's call, and the previous provider is put back afterwards so that later
    // drawing is not affected.
    if (shaders != nullptr)
        shaders->setUserShaderProvider(current != nullptr ? current->provider : unit.getUserShaderProvider());
    drawer.draw(_mainScene, unit.getUserValue(), a, b);
    if (shaders != nullptr)
        shaders->setUserShaderProvider(previous);
}

void SceneUnitManipulator::setClearColour(const ore::Color32& colour, float depth)
{
    // Kept where the clear states are made again (a change of the far split) as well as set now.
    if (_farScene != nullptr) {
        // The far scene draws first, so it is the one that clears when it exists. The values go
        // where applyClearStates reads them for that scene.
        _param.clearColor = colour;
        _param.clearDepth = depth;
    } else {
        _mainClearColour = colour;
        _mainClearDepth = depth;
    }
    cjasper::BasicScene* scene = _farScene != nullptr ? _farScene : _mainScene;
    if (scene == nullptr)
        return;
    // Only colour and depth values change. The switches and the stencil value are read back from
    // the scene and passed on as they were.
    const jasper::ClearState c = scene->getClearState();
    scene->setClearState(c.clearColor, c.clearDepth, c.clearStencil, colour, depth, c.stencil);
}

// Works like setClearColour on the first scene drawn, but changes the stencil's switch together
// with its value.
void SceneUnitManipulator::setClearStencil(std::uint32_t value, bool clear)
{
    cjasper::BasicScene* scene = _farScene != nullptr ? _farScene : _mainScene;
    if (_farScene != nullptr) {
        _param.clearStencil = value;
        _param.farStencilClear = clear;
    } else {
        _mainClearStencil = value;
        _mainStencilClear = clear;
    }
    if (scene == nullptr)
        return;
    const jasper::ClearState c = scene->getClearState();
    scene->setClearState(c.clearColor, c.clearDepth, clear, c.color, c.depth, value);
}

void SceneUnitManipulator::setViewport(std::uint32_t left, std::uint32_t top, std::uint32_t right, std::uint32_t bottom)
{
    // An empty or reversed rectangle leaves the viewports as they are; the unsigned subtractions
    // below would wrap round for a reversed one. Edges 100, 50, 740, 410 become a viewport of 640
    // by 360 at (100, 50), the same for both scenes.
    if (right <= left || bottom <= top)
        return;
    for (cjasper::BasicScene* scene : {_mainScene, _farScene})
        if (scene != nullptr)
            scene->setViewport(left, top, right - left, bottom - top);
}

} // namespace zircon::util
