// The game's 3D model: one model from the resource loader, placed, animated through a track table and added to a scene.
#pragma once

#include <cstdint>
#include <memory>

#include "GameLib/ResourceHandle.h"
#include "math/Matrix34.h"
#include "math/Vector3.h"

namespace jade {
class SimpleAnim;
}
namespace jasper::scene::element {
class Mesh;
class SceneNode;
class SceneTree;
} // namespace jasper::scene::element

namespace glb {

class AnimeHandle;
class AnimeTrackTable;
class SceneHandle;

// Game code writes the placement, the current and queued animations, the
// queued loop settings and the enabled flag directly. Animations are added
// with addAnimation before they become current: a current animation without
// a track plays nothing.
class ModelHandle : public ResourceHandle {
public:
    ModelHandle();
    ~ModelHandle() override;

    // Requests the file; with a track count, makes a track table of that
    // many tracks addressed by id. False on a handle already requested or
    // for a name that is not a ".tpo" file.
    bool load(const char* fileName, std::uint32_t trackCount);
    void onLoaded(Resource* resource) override;
    // Loaded and holding a scene tree: a model without one stays unloaded.
    bool isLoaded() const override { return ResourceHandle::isLoaded() && _tree != nullptr; }

    // One track per animation (its id is the handle's index); mapped tracks
    // find each model node's channel by name, others take channel i for
    // node i.
    void addAnimation(AnimeHandle* animation, bool mapped);
    void playAnimation(std::int32_t loopCount);
    // The current animation's channels at its track's frame into the nodes.
    void applyAnimation();
    // Unless keepMatrix: the local matrix into the tree; then the player
    // refreshes the node matrices and the tracks advance one frame.
    virtual void update(bool keepMatrix);
    virtual void draw(SceneHandle* scene);

    // Translation, then rotations about x, y and z (each only when not 0),
    // then the scale (only when some factor is not 1).
    agate::Matrix34 localMatrix() const;

    jasper::scene::element::SceneTree* getSceneTree() const { return _tree; }
    jade::SimpleAnim* getPlayer() const { return _player.get(); }
    AnimeTrackTable* getTrackTable() const { return _tracks.get(); }
    std::uint32_t getNodeNumber() const { return _nodeNumber; }
    jasper::scene::element::SceneNode* getNode(std::uint32_t index) const;

    agate::Vector3 position{0, 0, 0};
    agate::Vector3 rotation{0, 0, 0}; // radians
    agate::Vector3 scale{1, 1, 1};
    AnimeHandle* current = nullptr;
    AnimeHandle* queued = nullptr;
    bool queuedLoop = false;
    std::int32_t queuedLoopCount = -1;
    bool enabled = true;

private:
    void chooseShaders(jasper::scene::element::Mesh* mesh, bool reselect);

    jasper::scene::element::SceneTree* _tree = nullptr; // the player's model; deleted with the handle
    std::unique_ptr<jade::SimpleAnim> _player;
    std::uint32_t _nodeNumber = 0;
    std::unique_ptr<AnimeTrackTable> _tracks;
};

} // namespace glb
