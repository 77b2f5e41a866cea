// The simple animation player: plays bound animation databases on one model's scene nodes and materials.
#pragma once

#include <cstdint>
#include <vector>

#include "basalt/util/HashMap/HashMap.h"
#include "jade_jasper/SimpleAnimBase.h"
#include "math/Quaternion.h"
#include "math/Vector3.h"

namespace jasper::resource {
class State;
}
namespace jasper::scene::element {
class SceneTree;
class SceneNode;
class Material;
} // namespace jasper::scene::element

namespace jade {

class AnimDatabase;
class AnimationBridge;
class ModelAnimationBridge;

class NodeAnimTable {
public:
    NodeAnimTable(std::uint32_t nodeNumber, bool flip) : _elements(nodeNumber, -1), _uNodeNum(nodeNumber), _flip(flip) {}
    // -1 (with a report) for a node index at or past the count.
    std::int32_t get(std::uint32_t nodeIndex) const;
    void set(std::uint32_t nodeIndex, std::int32_t element) { _elements[nodeIndex] = element; }
    bool getFlip() const { return _flip; }
    std::uint32_t getNodeNumber() const { return _uNodeNum; }

private:
    std::vector<std::int32_t> _elements;
    std::uint32_t _uNodeNum;
    bool _flip;
};

class ModelAnimTable {
public:
    // The five channels: opacity, diffuse, ambient, specular, emissive, as
    // parameter indexes of the state (local mode writes there); the
    // materials get their own copies by name (shared mode).
    struct MaterialIndex {
        jasper::resource::State* state = nullptr;
        std::vector<jasper::scene::element::Material*> materials;
        std::int32_t index[5] = {-1, -1, -1, -1, -1};
    };
    struct TextureIndex {
        jasper::resource::State* state = nullptr;
        std::vector<jasper::scene::element::Material*> materials;
        std::int32_t index = -1;
    };
    std::vector<MaterialIndex> materials; // one per material element
    std::vector<TextureIndex> textures;   // one per UV-offset element
};

class SimpleAnim : public SimpleAnimBase {
public:
    static constexpr std::uint32_t kBlendCapacity = 32;

    SimpleAnim(jasper::scene::element::SceneTree* model, std::uint32_t maxAnimation, bool keepTranslation);
    ~SimpleAnim() override;

    // Binds a database to slot id: scene nodes take the node element whose
    // name equals their full name (else their short name), the first of
    // that name; materials take the material and UV elements named after
    // their render state (full name, else name). False (with a report)
    // for a bad id, a null database or a slot already bound.
    bool bind(std::uint32_t id, AnimDatabase* database, bool flip = false);
    void update();
    void remove(std::uint32_t id);
    void removeAll();
    void setLocalMode(bool local);
    bool isLocalMode() const { return _localMode; }
    // Blends slot source at sourceFrame into slot target with one weight for
    // every node, for the next update; false when the list is full, an id is
    // bad or the source has no node bridge.
    bool addBlend(std::uint32_t target, std::uint32_t source, float sourceFrame, float weight);

    // Also switches the model's shapes (all but shadow shapes) translucent
    // while the slot's materials animate an opacity, opaque otherwise.
    void play(std::uint32_t id, bool loop) override;
    std::uint32_t getNodeNumber() const { return _nodeNumber; }
    std::uint32_t getBoundNumber() const { return _boundNumber; }
    const NodeAnimTable* getNodeTable(std::uint32_t id) const { return id < _maxAnimation ? _nodeTables[id] : nullptr; }

private:
    struct Blend {
        std::uint32_t target = 0xFFFFFFFFu;
        std::uint32_t source = 0xFFFFFFFFu;
        std::vector<float> weights;
        float sourceFrame = 0.0f;
    };
    struct RotationCache {
        std::uint32_t frame = 0x80000000u;
        agate::Quaternion rotation;
    };

    void applyNodes(std::uint32_t id);
    void applyMaterials(std::uint32_t id);
    std::vector<jasper::scene::element::Material*> allMaterials() const;

    jasper::scene::element::SceneTree* _model;
    std::uint32_t _nodeNumber = 0;
    std::vector<jasper::scene::element::SceneNode*> _nodes;
    std::vector<AnimationBridge*> _ppAnimationArray;
    std::vector<ModelAnimationBridge*> _ppModelAnimationArray;
    std::vector<NodeAnimTable*> _nodeTables;
    std::vector<ModelAnimTable*> _modelTables;
    std::vector<AnimDatabase*> _databases;
    std::uint32_t _boundNumber = 0;
    std::vector<RotationCache> _rotationCache;
    std::vector<Blend> _blends;
    std::uint16_t _blendCapacity = kBlendCapacity;
    std::uint16_t _blendNumber = 0;
    bool _localMode = false;
    bool _keepTranslation;
    std::vector<agate::Vector3> _savedTranslations;
};

} // namespace jade
