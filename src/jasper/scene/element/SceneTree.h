// A model's scene tree: transform nodes, mesh nodes, the blend array of bone matrices and the skinning runs.
#pragma once

#include <cstdint>
#include <vector>

#include "jasper/tree/Tree.h"
#include "math/Matrix34.h"

namespace jasper::scene::parameters {
// Declares the node types and the tree that animates and places a model. Callers set local
// matrices, or world matrices directly, then call update or updateWithDirect to match; both end by
// handing the results to meshes and palettes. For skinning, createBlendArray comes first, then
// bones are given their slots and updateArrays collects the shapes. Change flags on the nodes and
// on the tree limit the matrix work to what moved.
class SceneParameters;
}

namespace jasper::scene::element {

class Mesh;
class SkinningShape;

class SceneNode : public tree::Node {
public:
    static constexpr const char* kClassName = "jasper::scene::element::SceneNode";
    SceneNode() = default;
    const char* getClassName() const override { return kClassName; }

    void setMatrix(const agate::Matrix34& matrix);
    const agate::Matrix34& getMatrix() const { return _matrix; }
    void setWorldMatrix(const agate::Matrix34& matrix);
    const agate::Matrix34& getWorldMatrix() const { return _worldMatrix; }
    // Marks nothing as changed: the new matrix takes effect the next time the node's blend slot is
    // refreshed.
    void setBindInverse(const agate::Matrix34& matrix) { _bindInverse = matrix; }
    // This and the rotation, quaternion and translation setters store plain components. None of
    // them rebuilds _matrix or raises a flag, so moving the node takes a setMatrix call.
    void setScale(float x, float y, float z) { _scale[0] = x, _scale[1] = y, _scale[2] = z; }
    void setRotation(float x, float y, float z) { _rotation[0] = x, _rotation[1] = y, _rotation[2] = z; }
    void setQuaternion(float a, float b, float c, float d)
    {
        _quaternion[0] = a, _quaternion[1] = b, _quaternion[2] = c, _quaternion[3] = d;
    }
    void setTranslation(float x, float y, float z) { _translation[0] = x, _translation[1] = y, _translation[2] = z; }
    const float* getQuaternion() const { return _quaternion; }
    // The node's slot in a blend array; a negative index means no bone.
    void setMatrixArray(agate::Matrix34* array, std::int32_t index);
    std::int32_t getBlendIndex() const { return _blendIndex; }
    bool isLocalChanged() const { return _isLocalChanged != 0; }
    bool isWorldChanged() const { return _isWorldChanged != 0; }
    // Called by pushWorldMatrix once it has dealt with the change; clearing it elsewhere would
    // make the mesh miss an update.
    void clearWorldChanged() { _isWorldChanged = 0; }

    // Traversals over the sibling list starting at first, under the parent's world.
    static void updateAll(SceneNode* first, const agate::Matrix34& parentWorld);
    // Skips unchanged branches but still searches below them, so a change deep in the tree is
    // found.
    static void updateChanged(SceneNode* first, const agate::Matrix34& parentWorld);
    // For nodes whose world may have been set by setWorldMatrix; that world is kept and passed to
    // the children.
    static void updateAllWithDirect(SceneNode* first, const agate::Matrix34& parentWorld);
    static void updateChangedWithDirect(SceneNode* first, const agate::Matrix34& parentWorld);

private:
    void recompute(const agate::Matrix34& parentWorld);
    void refreshBlendSlot();
    // The casts here and in sibling are unchecked, so every node linked into this tree must be a
    // SceneNode.
    SceneNode* child() const { return static_cast<SceneNode*>(getChild()); }
    SceneNode* sibling() const { return static_cast<SceneNode*>(getSibling()); }

    agate::Matrix34 _matrix = agate::Matrix34::identity();
    agate::Matrix34 _bindInverse = agate::Matrix34::identity();
    float _scale[3] = {1, 1, 1};
    float _rotation[3] = {};
    float _quaternion[4] = {0, 0, 0, 1};
    float _translation[3] = {};
    // Borrowed pointer into a blend array, null when the node is no bone.
    agate::Matrix34* _pBlendSlot = nullptr;
    std::int32_t _blendIndex = -1;
    // Relative to the tree, without the tree's own matrix; valid after a traversal.
    agate::Matrix34 _worldMatrix = agate::Matrix34::identity();
    // Starts set, so the first updateChanged computes every new node.
    std::uint8_t _isLocalChanged = 1;
    // Starts set, so a new mesh node pushes its matrix at the first sync.
    std::uint8_t _isWorldChanged = 1;
    // Raised by setWorldMatrix and taken down by the WithDirect traversals.
    std::uint8_t _isWorldSet = 0;
};

// A node that places one mesh and owns it. Its distinct class name is what lets the tree pick it
// out while walking plain nodes.
class MeshNode : public SceneNode {
public:
    static constexpr const char* kClassName = "jasper::scene::element::MeshNode";
    explicit MeshNode(Mesh* mesh);
    ~MeshNode() override;
    const char* getClassName() const override { return kClassName; }
    static bool isMeshNode(const char* className);

    void pushWorldMatrix(const agate::Matrix34& treeMatrix, bool force);
    Mesh* getMesh() const { return _pMesh; }

private:
    Mesh* _pMesh;
};

class SceneTree : public tree::Tree {
public:
    static constexpr std::uint32_t kTypeTag = 0x43535472;

    // Lets syncToDraw reach a shape's runs without searching the tree. It owns nothing, so entries
    // go stale when a shape is removed or its runs change, until updateArrays rebuilds them.
    struct SkinningEntry {
        const std::uint32_t* runs = nullptr; // pairs of start and count
        SkinningShape* shape = nullptr;
        std::uint32_t runNumber = 0;
        // Palette size at the time of collection; copyPoseTo compares it between two trees and
        // uses it as the copy length.
        std::uint32_t MatrixArraySize = 0;
    };

    SceneTree() = default;
    ~SceneTree() override;
    virtual void updateArrays();
    virtual std::uint32_t getTypeTag() const { return kTypeTag; }

    void setMatrix(const agate::Matrix34& matrix);
    const agate::Matrix34& getMatrix() const { return _matrix; }
    std::uint32_t getMeshNumber() const { return std::uint32_t(_pMeshArray.size()); }
    Mesh* getMesh(std::uint32_t index) const;
    std::uint32_t getMeshNodeNumber() const { return std::uint32_t(_pMeshNodeArray.size()); }
    MeshNode* getMeshNode(std::uint32_t index) const;

    void createBlendArray(std::uint32_t count);
    // Null until createBlendArray has run, which also turns off the skinning part of syncToDraw.
    agate::Matrix34* getBlendArray() const { return _pBlendArray; }
    std::uint32_t getBlendArraySize() const { return _blendCount; }
    void reserveRunArea(std::uint32_t bytes);
    // Null when no run area was reserved or the request does not fit.
    void* allocateFromRunArea(std::uint32_t bytes);
    const std::vector<SkinningEntry>& getSkinningEntries() const { return _SkinningMatrix; }

    void update();
    void updateWithDirect();
    void updateAllNodes();
    void syncToDraw();
    void computeBounds();
    void computeSkinnedBounds();
    void copyPoseTo(SceneTree* target);
    void setupMeshes(parameters::SceneParameters* parameters);
    void reselectShaders(parameters::SceneParameters* parameters);

    const float* getBoundingSphere() const { return _boundingSphere; }
    const float* getBoundingBoxCenter() const { return _boundingBoxCenter; }
    const float* getBoundingBoxSize() const { return _boundingBoxSize; }

private:
    void setBounds(const float lo[3], const float hi[3]);

    agate::Matrix34 _matrix = agate::Matrix34::identity();
    // May start at 0 because new mesh nodes are marked as changed and push anyway.
    std::uint8_t _isMatrixChanged = 0;
    // Runs parallel to _pMeshNodeArray. The meshes belong to their nodes, so this array frees
    // nothing.
    std::vector<Mesh*> _pMeshArray;
    agate::Matrix34* _pBlendArray = nullptr;
    std::uint32_t _blendCount = 0;
    // Tells the destructor who provided the blend array's memory.
    bool _blendInBuffer = false;
    std::vector<SkinningEntry> _SkinningMatrix;
    std::vector<MeshNode*> _pMeshNodeArray;
    float _boundingSphere[4] = {};
    float _boundingBoxCenter[3] = {};
    float _boundingBoxSize[3] = {};
    // Next free byte of the run area, with _runAreaEnd one past its last; both null means no area.
    std::uint8_t* _runAreaTop = nullptr;
    std::uint8_t* _runAreaEnd = nullptr;
};

} // namespace jasper::scene::element
