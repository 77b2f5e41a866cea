// The game's 3D model: one model from the resource loader, placed, animated through a track table and added to a scene.
#include "GameLib/ModelHandle.h"

#include <cstring>

#include "GameLib/AnimationHandle.h"
#include "GameLib/AnimeTrackTable.h"
#include "GameLib/PostEffectManager.h"
#include "GameLib/Resource.h"
#include "GameLib/SceneHandle.h"
#include "GameLib/ScreenContext.h"
#include "GameLib/UserShaderTable.h"
#include "jade_jasper/AnimationBridge.h"
#include "jade_jasper/SimpleAnim.h"
#include "jasper/resource/ModelLoader.h"
#include "jasper/scene/SceneManager.h"
#include "jasper/scene/element/SceneTree.h"
#include "math/FastTrig.h"
#include "shading/Mesh.h"

namespace glb {

namespace {

using jasper::scene::element::SceneNode;

// Gives null while there is no scene manager; chooseShaders hands the result on unchanged.
jasper::scene::parameters::SceneParameters* sceneParameters()
{
    jasper::scene::SceneManager* scenes = jasper::scene::SceneManager::getInstance();
    return scenes != nullptr ? scenes->getSceneParameters() : nullptr;
}

// Two missing names do not count as equal, so an unnamed node never matches an unnamed channel.
bool sameName(const char* a, const char* b) { return a != nullptr && b != nullptr && std::strcmp(a, b) == 0; }

// Row-major 3x4 product a * b.
agate::Matrix34 multiply(const agate::Matrix34& a, const agate::Matrix34& b)
{
    agate::Matrix34 r;
    // The output is the middle argument: a is the left factor and b, passed last, the right one.
    agate::multiplyAffineMatrix(a.m, r.m, b.m);
    return r;
}

} // namespace

ModelHandle::ModelHandle() = default;

ModelHandle::~ModelHandle()
{
    releaseName();
    // The player was built over _tree, so it goes before the tree is given up for deletion.
    _player.reset();
    if (_tree != nullptr)
        _tree->deleteLater();
    _tree = nullptr;
}

bool ModelHandle::load(const char* fileName, std::uint32_t trackCount)
{
    if (isRequested() || fileName == nullptr || kindOfName(fileName) != 0)
        return false;
    // With a track count of 0 the table stays null: addAnimation, playAnimation and applyAnimation
    // then do nothing, and update stops after the player.
    if (trackCount != 0)
        _tracks = std::make_unique<AnimeTrackTable>(trackCount, false);
    requestName(fileName);
    // True means only that the request was taken; the tree appears later, in onLoaded.
    return isRequested();
}

// Runs with reselect false once per mesh at load, and with reselect true from draw when the
// scene's environment has changed. Only the load path initializes or sets up the mesh.
void ModelHandle::chooseShaders(jasper::scene::element::Mesh* mesh, bool reselect)
{
    // A mesh whose material names a registered user shader draws with it; the others take the shader
    // manager's selection.
    const UserShaderTable* table = userShaderTable();
    const UserShader* user = table != nullptr ? table->findForMesh(mesh) : nullptr;
    if (user != nullptr) {
        applyUserShader(*user, mesh, reselect ? UserShaderUse::Draw : UserShaderUse::Build, sceneParameters());
        if (!reselect)
            mesh->initialize();
    } else if (reselect) {
        mesh->reselectShaders(sceneParameters());
    } else {
        mesh->setup(sceneParameters());
    }
}

void ModelHandle::onLoaded(Resource* resource)
{
    jasper::resource::ModelLoader* model = resource != nullptr ? resource->getModel() : nullptr;
    // A tree already held is kept, so a repeated call neither leaks it nor leaves the player on an
    // old one.
    if (model == nullptr || _tree != nullptr)
        return;
    _tree = model->createSceneTree(0u);
    if (_tree == nullptr)
        return;
    _player = std::make_unique<jade::SimpleAnim>(_tree, 1, false);
    const PostEffectManager* effects = getPostEffectManager(currentScreen());
    for (std::uint32_t m = 0; m < _tree->getMeshNumber(); ++m) {
        jasper::scene::element::Mesh* mesh = _tree->getMesh(m);
        if (mesh == nullptr)
            continue;
        // Stored ahead of chooseShaders, the same order as in draw, which later compares this key
        // with the scene's mask to decide whether to reselect.
        if (auto* shading = dynamic_cast<onyx::cjasper::Mesh*>(mesh); shading != nullptr && effects != nullptr)
            shading->_environmentKey = effects->getFlags();
        chooseShaders(mesh, false);
    }
    // This count sizes the name maps and bounds the node walks. It is 0 until the load is done, so
    // a mapped animation added earlier gets no map, and adding it again is refused because its
    // track already exists.
    _nodeNumber = 0;
    for (jasper::tree::Node* n = _tree->getRoot(); n != nullptr; n = n->getNext())
        ++_nodeNumber;
}

// Walks the node list from the root, so the cost grows with index; an index past the end gives
// null.
SceneNode* ModelHandle::getNode(std::uint32_t index) const
{
    if (_tree == nullptr)
        return nullptr;
    jasper::tree::Node* n = _tree->getRoot();
    for (std::uint32_t i = 0; n != nullptr && i < index; ++i)
        n = n->getNext();
    return static_cast<SceneNode*>(n);
}

void ModelHandle::addAnimation(AnimeHandle* animation, bool mapped)
{
    // A handle without an index of its own would take another's track id.
    if (animation == nullptr || !animation->hasIndex() || _tracks == nullptr ||
        _tracks->findTrack(animation->getIndex()) != nullptr)
        return;
    AnimeTrack* track = _tracks->addTrack(animation->getIndex());
    if (track == nullptr)
        return; // every track taken
    track->_mapped = mapped;
    if (const jade::AnimationBridge* nodes = animation->getNodeAnimation()) {
        // The track ends with the longer of the two animations: 60 node frames and 90 material
        // frames give 90.
        track->_endFrame = float(nodes->getFrameCount());
        if (mapped && _nodeNumber != 0 && nodes->getTransformAnimNumber() != 0) {
            auto* map = static_cast<std::int32_t*>(ore::Platform::allocate(sizeof(std::int32_t) * _nodeNumber));
            if (map != nullptr) {
                std::uint32_t i = 0;
                for (jasper::tree::Node* n = _tree->getRoot(); n != nullptr && i < _nodeNumber; n = n->getNext(), ++i) {
                    // -1 marks a node that no channel names; applyAnimation skips it and its
                    // matrix stays as it was. When several channels share a name, the first one
                    // wins.
                    map[i] = -1;
                    for (std::uint32_t c = 0; c < nodes->getTransformAnimNumber(); ++c)
                        if (sameName(nodes->getTransformTarget(c), n->getFullName())) {
                            map[i] = std::int32_t(c);
                            break;
                        }
                }
                // The track holds one map, allocated through Platform, so the one it had is freed
                // the same way before being replaced.
                ore::Platform::deallocate(track->_nameMap);
                track->_nameMap = map;
            }
        }
    }
    if (const jade::ModelAnimationBridge* materials = animation->getModelAnimation())
        if (float(materials->getFrameCount()) > track->_endFrame)
            track->_endFrame = float(materials->getFrameCount());
}

void ModelHandle::playAnimation(std::int32_t loopCount)
{
    // The count is passed as unsigned, so -1 arrives as 4294967295; queuedLoopCount goes the same
    // way in update.
    if (current != nullptr && _tracks != nullptr)
        _tracks->playLoop(current->getIndex(), std::uint32_t(loopCount));
}

void ModelHandle::applyAnimation()
{
    if (!enabled || current == nullptr || _tracks == nullptr || _tree == nullptr)
        return;
    const jade::AnimationBridge* nodes = current->getNodeAnimation();
    const AnimeTrack* track = _tracks->findTrack(current->getIndex());
    if (nodes == nullptr || track == nullptr)
        return;
    const std::uint32_t channels = nodes->getTransformAnimNumber();
    std::uint32_t i = 0;
    for (jasper::tree::Node* n = _tree->getRoot(); n != nullptr && i < _nodeNumber && i < channels;
         n = n->getNext(), ++i) {
        // An unmapped track pairs by position: with 4 channels and 10 nodes, nodes 4 to 9 keep
        // their matrices.
        std::int32_t channel = std::int32_t(i);
        if (track->_mapped) {
            // A mapped track without a map (no channels) leaves every node.
            channel = track->_nameMap != nullptr ? track->_nameMap[i] : -1;
            if (channel < 0)
                continue;
        }
        static_cast<SceneNode*>(n)->setMatrix(nodes->getNodeMatrix(std::uint32_t(channel), track->_frame));
    }
}

agate::Matrix34 ModelHandle::localMatrix() const
{
    // Each factor is multiplied on the right, giving T * Rx * Ry * Rz * S, so a point is scaled
    // first and moved last. With position (5, 0, 0), scale 2 and no rotation, (1, 0, 0) goes to
    // (7, 0, 0).
    agate::Matrix34 m = agate::Matrix34::identity();
    m.m[3] = position.x;
    m.m[7] = position.y;
    m.m[11] = position.z;
    if (rotation.x != 0.0f) {
        const float c = agate::fastCos(rotation.x), s = agate::fastSin(rotation.x);
        m = multiply(m, agate::Matrix34{{1, 0, 0, 0, 0, c, -s, 0, 0, s, c, 0}});
    }
    if (rotation.y != 0.0f) {
        const float c = agate::fastCos(rotation.y), s = agate::fastSin(rotation.y);
        m = multiply(m, agate::Matrix34{{c, 0, s, 0, 0, 1, 0, 0, -s, 0, c, 0}});
    }
    if (rotation.z != 0.0f) {
        const float c = agate::fastCos(rotation.z), s = agate::fastSin(rotation.z);
        m = multiply(m, agate::Matrix34{{c, -s, 0, 0, s, c, 0, 0, 0, 0, 1, 0}});
    }
    // Scales the first three columns, which equals a product with a diagonal matrix on the right;
    // the translation in column 3 is untouched.
    if (scale.x != 1.0f || scale.y != 1.0f || scale.z != 1.0f)
        for (int r = 0; r < 3; ++r) {
            m.m[4 * r] *= scale.x;
            m.m[4 * r + 1] *= scale.y;
            m.m[4 * r + 2] *= scale.z;
        }
    return m;
}

void ModelHandle::update(bool keepMatrix)
{
    if (!enabled)
        return;
    // The root matrix is set before the player runs, so the node matrices it refreshes follow this
    // frame's placement.
    if (!keepMatrix && _tree != nullptr)
        _tree->setMatrix(localMatrix());
    if (_player != nullptr)
        _player->update();
    if (_tracks == nullptr)
        return;
    _tracks->update(1.0f);
    // Checked after the advance, so a track that finishes in this update hands over at once, and
    // the queued one first advances in the next update. With nothing queued, the finished
    // animation stays current.
    if (current != nullptr && queued != nullptr && _tracks->getState(current->getIndex()) == AnimeTrack::kFinished) {
        current = queued;
        queued = nullptr;
        if (queuedLoop)
            _tracks->playLoop(current->getIndex(), std::uint32_t(queuedLoopCount));
        else
            _tracks->playOnce(current->getIndex());
    }
}

void ModelHandle::draw(SceneHandle* scene)
{
    if (!enabled || scene == nullptr || _tree == nullptr)
        return;
    // The mask and extension are read only after this refresh, so the comparison below uses the
    // screen's present state.
    scene->updateScreenMask();
    const std::uint32_t key = scene->getMask(), key2 = scene->getExtension();
    for (std::uint32_t m = 0; m < _tree->getMeshNumber(); ++m) {
        auto* mesh = dynamic_cast<onyx::cjasper::Mesh*>(_tree->getMesh(m));
        if (mesh == nullptr || !mesh->_followEnvironment)
            continue;
        // Only bits in the mesh's mask count: stored key 3 against key 1 differ in bit 1, and a
        // mask of 1 ignores that. The second key must match in full.
        if (((mesh->_environmentKey ^ key) & mesh->_environmentMask) == 0 && mesh->_environmentKey2 == key2)
            continue;
        // Both keys are saved so that the next draw with the same environment skips the
        // reselection; a model drawn by turns into scenes with differing keys reselects each time.
        mesh->_environmentKey = key;
        mesh->_environmentKey2 = key2;
        chooseShaders(mesh, true);
    }
    scene->addModel(_tree);
}

} // namespace glb
