// A model's scene tree: world updates of the nodes, mesh matrices, bone palettes run by run, bounds and pose copies.
#include "jasper/scene/element/SceneTree.h"

#include <cmath>
#include <cstring>

#include "basalt/CheckReport.h"
#include "jasper/scene/element/Mesh.h"
#include "jasper/scene/element/Shape.h"

namespace jasper::scene::element {

namespace {

// Turns local node matrices into world matrices and carries the results to the meshes and skinning
// palettes. A traversal recomputes changed nodes and their subtrees; each node then either writes
// its blend slot or marks its world as changed. syncToDraw follows, pushing marked matrices to the
// meshes and copying runs of the blend array into each skinned shape's palette. It works from the
// arrays that updateArrays collects, so these must be rebuilt when nodes, shapes or the blend
// array change. The tree's own matrix is applied at the push and is not part of the node worlds.
void failedCheck(const char* path, const char* message, const char* expression, int line)
{
    ore::logFailedCheck("oreGfx", message, expression, path, line);
}

constexpr const char* kNodePath = "src/jasper/scene/element/SceneNode";
constexpr const char* kMeshNodePath = "src/jasper/scene/element/MeshNode";
constexpr const char* kTreePath = "src/jasper/scene/element/SceneTree";
constexpr float kFloatMax = 3.4028235e38f;

} // namespace

// The world matrix stays out of date until a traversal reaches the node and sees the flag.
void SceneNode::setMatrix(const agate::Matrix34& matrix)
{
    _matrix = matrix;
    _isLocalChanged = 1;
}

// Supplies the world matrix directly, bypassing parent and local matrix. The WithDirect traversals
// honour the flag; updateAll, and updateChanged on a changed node, compute over the written value.
void SceneNode::setWorldMatrix(const agate::Matrix34& matrix)
{
    _worldMatrix = matrix;
    _isWorldSet = 1;
}

void SceneNode::setMatrixArray(agate::Matrix34* array, std::int32_t index)
{
    if (array == nullptr || index < 0) {
        failedCheck(kNodePath, "invalid argument.", "pmatarray && index >= 0", 88);
        _pBlendSlot = nullptr; // no slot to write: the node is no bone
        // A negative index is kept as given, while a valid index with a null array becomes -1:
        // index 5 without an array ends as -1. Either way getBlendIndex reports no bone.
        _blendIndex = index < 0 ? index : -1;
        return;
    }
    // The slot is a pointer into the caller's array, so that array must stay in place for as long
    // as the node is updated.
    _pBlendSlot = array + index;
    _blendIndex = index;
}

// Publishes a new world matrix in one of two ways. A bone stores world times inverse bind, which
// takes a vertex from the bind pose to the current one; another node raises the flag that
// pushWorldMatrix reads.
void SceneNode::refreshBlendSlot()
{
    if (_blendIndex >= 0 && _pBlendSlot != nullptr)
        _pBlendSlot->setMul(_worldMatrix, _bindInverse);
    else
        _isWorldChanged = 1;
}

void SceneNode::recompute(const agate::Matrix34& parentWorld)
{
    _isLocalChanged = 0;
    _worldMatrix.setMul(parentWorld, _matrix);
    refreshBlendSlot();
}

// Recomputes a whole sibling list and everything below it, whatever the flags say. Siblings are
// finished first, then each child list runs under its parent's new world. Recursion goes as deep
// as the tree, not as wide.
void SceneNode::updateAll(SceneNode* first, const agate::Matrix34& parentWorld)
{
    for (SceneNode* n = first; n != nullptr; n = n->sibling())
        n->recompute(parentWorld);
    for (SceneNode* n = first; n != nullptr; n = n->sibling())
        if (n->child() != nullptr)
            updateAll(n->child(), n->_worldMatrix);
}

// Finds the topmost changed nodes and recomputes from there. In a chain of three where just the
// middle local matrix was set, the first node is left alone, the second uses the first's stored
// world, and the third follows through updateAll.
void SceneNode::updateChanged(SceneNode* first, const agate::Matrix34& parentWorld)
{
    for (SceneNode* n = first; n != nullptr; n = n->sibling()) {
        if (n->_isLocalChanged != 0) {
            n->recompute(parentWorld);
            // The full traversal is needed here: descendants carry no flag of their own, yet their
            // worlds depend on this node.
            if (n->child() != nullptr)
                updateAll(n->child(), n->_worldMatrix);
        } else if (n->child() != nullptr) {
            // An unchanged node under unchanged ancestors has a valid stored world, so it can
            // serve as parent for the search below.
            updateChanged(n->child(), n->_worldMatrix);
        }
    }
}

// As updateAll, except that a node whose world was written keeps it and just publishes it. Its
// children are then computed under the written matrix.
void SceneNode::updateAllWithDirect(SceneNode* first, const agate::Matrix34& parentWorld)
{
    for (SceneNode* n = first; n != nullptr; n = n->sibling()) {
        // Read before the flags are cleared, since the choice below depends on it. Clearing both
        // also drops a pending local change on a node with a written world.
        const bool written = n->_isWorldSet != 0;
        n->_isLocalChanged = 0;
        n->_isWorldSet = 0;
        if (written)
            n->refreshBlendSlot();
        else
            n->recompute(parentWorld);
        if (n->child() != nullptr)
            updateAllWithDirect(n->child(), n->_worldMatrix);
    }
}

void SceneNode::updateChangedWithDirect(SceneNode* first, const agate::Matrix34& parentWorld)
{
    for (SceneNode* n = first; n != nullptr; n = n->sibling()) {
        // A written world takes precedence over a changed local matrix, so this test comes first.
        // Both flags are cleared, or the next pass would recompute the node from its local matrix.
        if (n->_isWorldSet != 0) {
            n->_isWorldSet = 0;
            n->_isLocalChanged = 0;
            n->refreshBlendSlot();
            if (n->child() != nullptr)
                updateAllWithDirect(n->child(), n->_worldMatrix);
        } else if (n->_isLocalChanged != 0) {
            n->_isWorldSet = 0;
            n->recompute(parentWorld);
            if (n->child() != nullptr)
                updateAllWithDirect(n->child(), n->_worldMatrix);
        } else if (n->child() != nullptr) {
            updateChangedWithDirect(n->child(), n->_worldMatrix);
        }
    }
}

// A null mesh is logged but the node is still built, so users of getMesh have to check for null.
MeshNode::MeshNode(Mesh* mesh) : _pMesh(mesh)
{
    if (mesh == nullptr)
        failedCheck(kMeshNodePath, "invalid argument.", "pmesh", 41);
}

// The node owns its mesh and gives it up through deleteLater.
MeshNode::~MeshNode()
{
    if (_pMesh != nullptr)
        _pMesh->deleteLater();
}

// Compares the text of the name, so it holds for nodes reporting exactly this class name.
// updateArrays relies on it before casting down to MeshNode.
bool MeshNode::isMeshNode(const char* className)
{
    return className != nullptr && std::strcmp(className, kClassName) == 0;
}

// Skips the product when neither the node nor the tree has moved. Force covers the case where the
// tree matrix alone changed and the node's flag is down.
void MeshNode::pushWorldMatrix(const agate::Matrix34& treeMatrix, bool force)
{
    if (!isWorldChanged() && !force)
        return;
    clearWorldChanged();
    if (_pMesh == nullptr)
        return;
    agate::Matrix34 world;
    // The tree matrix goes on the left: a point passes through the node's world first and the
    // tree's placement second.
    world.setMul(treeMatrix, getWorldMatrix());
    _pMesh->setWorldMatrix(world);
}

SceneTree::~SceneTree()
{
    _pNodeFullNameMap.clear();
    // Nodes hold pointers into the blend array, so they are released before its memory.
    releaseNodes();
    // A blend array carved from the tree's buffer is not freed separately; one taken from the
    // platform allocator is.
    if (!_blendInBuffer)
        ore::Platform::deallocate(_pBlendArray);
    _pBlendArray = nullptr;
}

// No node becomes dirty through this. The flag makes the next syncToDraw push every collected mesh
// node once.
void SceneTree::setMatrix(const agate::Matrix34& matrix)
{
    _matrix = matrix;
    _isMatrixChanged = 1;
}

// The index is that of the mesh node array, and the entry may itself be null when its node has no
// mesh. An index past the end is logged and gives null.
Mesh* SceneTree::getMesh(std::uint32_t index) const
{
    if (index >= _pMeshArray.size()) {
        failedCheck(kTreePath, "out of range.", "index < (u32)_pMeshArray.size()", 152);
        return nullptr;
    }
    return _pMeshArray[index];
}

MeshNode* SceneTree::getMeshNode(std::uint32_t index) const
{
    if (index >= _pMeshNodeArray.size()) {
        failedCheck(kTreePath, "out of range.", "index < (u32)_pMeshNodeArray.size()", 165);
        return nullptr;
    }
    return _pMeshNodeArray[index];
}

// Prefers the tree's buffer and falls back to the platform allocator. Call it before
// setMatrixArray, which needs the address, and before updateArrays, which collects no skinning
// entries without a blend array.
void SceneTree::createBlendArray(std::uint32_t count)
{
    if (_pBlendArray != nullptr) {
        failedCheck(kTreePath, "already initialized.", "_pBlendArray == NULL", 190);
        return; // the array in use stays: nodes point into it
    }
    const std::uint32_t bytes = count * std::uint32_t(sizeof(agate::Matrix34));
    void* room = _pBuffer != nullptr ? allocateFromBuffer(bytes) : nullptr;
    // Recorded before the fallback overwrites room, because the destructor decides by this flag
    // whether to free.
    _blendInBuffer = room != nullptr;
    // A count of 0 still asks for one byte, so the request is never empty.
    if (room == nullptr)
        room = ore::Platform::allocate(bytes != 0 ? bytes : 1);
    _pBlendArray = static_cast<agate::Matrix34*>(room);
    _blendCount = count;
    // Identity gives each slot a defined value even if no bone ever writes it.
    for (std::uint32_t i = 0; i < count; ++i)
        _pBlendArray[i] = agate::Matrix34::identity();
}

// Takes one block from the buffer and sets the cursor to its start. If that fails both pointers
// are null, and allocateFromRunArea then returns null.
void SceneTree::reserveRunArea(std::uint32_t bytes)
{
    auto* room = static_cast<std::uint8_t*>(allocateFromBuffer(bytes));
    _runAreaTop = room;
    _runAreaEnd = room != nullptr ? room + bytes : nullptr;
}

// Hands out consecutive pieces by moving the cursor; pieces are not given back singly. From 64
// bytes, requests of 48 and 16 fit and a further 1 byte gives null. Sizes are not rounded, so
// callers must ask for sizes that keep the next piece aligned.
void* SceneTree::allocateFromRunArea(std::uint32_t bytes)
{
    // Compares with the room left rather than moving the cursor first, so a huge request cannot
    // form a pointer past the end.
    if (_runAreaTop == nullptr || bytes > std::uint32_t(_runAreaEnd - _runAreaTop))
        return nullptr;
    void* room = _runAreaTop;
    _runAreaTop += bytes;
    return room;
}

// Walks the nodes twice, first counting and then filling, so each vector reserves its room once.
// Call it again after changing nodes, shapes or runs, since the entries keep copies of pointers
// and sizes.
void SceneTree::updateArrays()
{
    _pMeshArray.clear();
    _pMeshNodeArray.clear();
    _SkinningMatrix.clear();
    std::size_t meshNodes = 0, skinning = 0;
    for (tree::Node* n = _pRoot; n != nullptr; n = n->getNext()) {
        if (!MeshNode::isMeshNode(n->getClassName()))
            continue;
        ++meshNodes;
        Mesh* mesh = static_cast<MeshNode*>(n)->getMesh();
        if (_pBlendArray != nullptr && mesh != nullptr)
            for (std::uint32_t s = 0; s < mesh->getShapeNumber(); ++s)
                if (Shape* shape = mesh->getShape(s); shape != nullptr && shape->hasFlag(Shape::kFlagSkinning))
                    ++skinning;
    }
    _pMeshArray.reserve(meshNodes);
    _pMeshNodeArray.reserve(meshNodes);
    _SkinningMatrix.reserve(skinning);
    for (tree::Node* n = _pRoot; n != nullptr; n = n->getNext()) {
        if (!MeshNode::isMeshNode(n->getClassName()))
            continue;
        auto* node = static_cast<MeshNode*>(n);
        _pMeshNodeArray.push_back(node);
        // Null meshes are stored too, so that the same index in both arrays refers to the same
        // node.
        _pMeshArray.push_back(node->getMesh());
        Mesh* mesh = node->getMesh();
        if (_pBlendArray == nullptr || mesh == nullptr)
            continue;
        for (std::uint32_t s = 0; s < mesh->getShapeNumber(); ++s) {
            Shape* shape = mesh->getShape(s);
            // The flag alone does not prove the type, so isSkinningShape guards the cast below.
            // The count above tests just the flag and is thus an upper bound.
            if (shape == nullptr || !shape->hasFlag(Shape::kFlagSkinning) || !Shape::isSkinningShape(shape))
                continue;
            auto* skin = static_cast<SkinningShape*>(shape);
            SkinningEntry entry;
            // Views the runs as a flat list of 32-bit numbers, where run r has its start at 2r and
            // its count at 2r + 1.
            entry.runs = reinterpret_cast<const std::uint32_t*>(skin->getRuns());
            entry.shape = skin;
            entry.runNumber = skin->getRunNumber();
            entry.MatrixArraySize = skin->getMatrixArraySize();
            _SkinningMatrix.push_back(entry);
        }
    }
}

// Starts from identity, so node worlds are relative to the tree; syncToDraw brings in the tree's
// matrix.
void SceneTree::update()
{
    if (_pRoot != nullptr)
        SceneNode::updateChanged(static_cast<SceneNode*>(_pRoot), agate::Matrix34::identity());
    syncToDraw();
}

void SceneTree::updateWithDirect()
{
    if (_pRoot != nullptr)
        SceneNode::updateChangedWithDirect(static_cast<SceneNode*>(_pRoot), agate::Matrix34::identity());
    syncToDraw();
}

// Recomputes every node but does not sync: mesh matrices and palettes keep their old values until
// syncToDraw runs.
void SceneTree::updateAllNodes()
{
    if (_pRoot != nullptr)
        SceneNode::updateAll(static_cast<SceneNode*>(_pRoot), agate::Matrix34::identity());
}

// Expects node worlds and the blend array to be up to date. Mesh matrices are pushed when
// something moved, while palettes are refilled on each call.
void SceneTree::syncToDraw()
{
    for (MeshNode* node : _pMeshNodeArray)
        node->pushWorldMatrix(_matrix, _isMatrixChanged != 0);
    // Cleared after the loop, as every mesh node has to see the same force value.
    _isMatrixChanged = 0;
    if (_pBlendArray == nullptr)
        return;
    for (const SkinningEntry& entry : _SkinningMatrix) {
        agate::Matrix34* palette = entry.shape->getPalette().getWritable();
        const std::uint32_t paletteSize = entry.shape->getPalette().getArraySize();
        std::uint32_t offset = 0;
        // Runs fill the palette back to back. With runs (4, 3), (kNoBone, 2), (0, 1), bones 4 to 6
        // go to entries 0 to 2, entries 3 and 4 are left as they are, and bone 0 goes to entry 5.
        for (std::uint32_t r = 0; r < entry.runNumber; ++r) {
            const std::uint32_t start = entry.runs[2 * r], count = entry.runs[2 * r + 1];
            // offset never exceeds paletteSize, so the subtraction cannot wrap, whereas offset +
            // count could. A run that does not fit ends this shape's runs; other shapes go on.
            if (count > paletteSize - offset) {
                failedCheck(kTreePath, "out of range.", "offset + count <= MatrixArraySize", 402);
                break;
            }
            // Checks start before subtracting it, again to avoid wrapping. Of 10 bones, start 8
            // with count 2 passes and count 3 is skipped.
            if (start != SkinningShape::kNoBone && start <= _blendCount && count <= _blendCount - start)
                std::memcpy(palette + offset, _pBlendArray + start, count * sizeof(agate::Matrix34));
            // Advances for skipped runs too, or the later runs would land in the wrong palette
            // entries.
            offset += count;
        }
    }
}

// Derives all three bounds from two corners, so they always agree. Corners at 1 and 5 on an axis
// give size 4 and centre 3; the radius is half the diagonal.
void SceneTree::setBounds(const float lo[3], const float hi[3])
{
    float lengthSquared = 0;
    for (int a = 0; a < 3; ++a) {
        _boundingBoxSize[a] = hi[a] - lo[a];
        _boundingBoxCenter[a] = (lo[a] + hi[a]) * 0.5f;
        _boundingSphere[a] = _boundingBoxCenter[a];
        lengthSquared += _boundingBoxSize[a] * _boundingBoxSize[a];
    }
    _boundingSphere[3] = 0.5f * std::sqrt(lengthSquared);
}

// Bounds of the meshes in the tree's own space: node worlds are applied, the tree matrix is not.
// Needs current node worlds, and refreshes each mesh's bounds on the way.
void SceneTree::computeBounds()
{
    if (_pMeshNodeArray.empty()) {
        std::memset(_boundingSphere, 0, sizeof _boundingSphere);
        std::memset(_boundingBoxCenter, 0, sizeof _boundingBoxCenter);
        std::memset(_boundingBoxSize, 0, sizeof _boundingBoxSize);
        return;
    }
    float lo[3] = {kFloatMax, kFloatMax, kFloatMax}, hi[3] = {-kFloatMax, -kFloatMax, -kFloatMax};
    for (MeshNode* node : _pMeshNodeArray) {
        Mesh* mesh = node->getMesh();
        if (mesh == nullptr)
            continue;
        mesh->computeBounds();
        const agate::Matrix34& w = node->getWorldMatrix();
        const float* bc = mesh->getBoundingBoxCenter();
        const float* bs = mesh->getBoundingBoxSize();
        agate::Vector3 c;
        c.setTransform(w, agate::Vector3(bc[0], bc[1], bc[2]));
        const float h[3] = {bs[0] * 0.5f, bs[1] * 0.5f, bs[2] * 0.5f};
        const float cc[3] = {c.x, c.y, c.z};
        for (int r = 0; r < 3; ++r) {
            // Half extent of the turned box along a world axis. For a quarter turn about z with
            // half sizes 2, 1, 0, row 0 is (0, -1, 0) and gives 1, and row 1 is (1, 0, 0) and
            // gives 2. Without fabs the first would be -1 and shrink the box.
            const float e = std::fabs(w(r, 0)) * h[0] + std::fabs(w(r, 1)) * h[1] + std::fabs(w(r, 2)) * h[2];
            lo[r] = std::fmin(lo[r], cc[r] - e);
            hi[r] = std::fmax(hi[r], cc[r] + e);
        }
    }
    setBounds(lo, hi);
}

// Estimates the bounds of a skinned model from its node positions, without touching vertices.
// Without a blend array the earlier bounds remain; without meshes they become zero.
void SceneTree::computeSkinnedBounds()
{
    if (_pMeshArray.empty()) {
        std::memset(_boundingSphere, 0, sizeof _boundingSphere);
        std::memset(_boundingBoxCenter, 0, sizeof _boundingBoxCenter);
        std::memset(_boundingBoxSize, 0, sizeof _boundingBoxSize);
        return;
    }
    if (_pBlendArray == nullptr)
        return;
    float lo[3] = {kFloatMax, kFloatMax, kFloatMax}, hi[3] = {-kFloatMax, -kFloatMax, -kFloatMax};
    // Begins after the root, so the root's position does not stretch the box, and passes over mesh
    // nodes.
    for (tree::Node* n = _pRoot != nullptr ? _pRoot->getNext() : nullptr; n != nullptr; n = n->getNext()) {
        if (MeshNode::isMeshNode(n->getClassName()))
            continue;
        const agate::Matrix34& w = static_cast<SceneNode*>(n)->getWorldMatrix();
        for (int r = 0; r < 3; ++r) {
            // Column 3 holds the translation, which is the node's position.
            lo[r] = std::fmin(lo[r], w(r, 3));
            hi[r] = std::fmax(hi[r], w(r, 3));
        }
    }
    for (int a = 0; a < 3; ++a) {
        // Node positions say nothing of the surface around them, so each side gets a fixed margin
        // of one unit: 0 to 3 becomes -1 to 4, with size 5 and centre 1.5.
        lo[a] -= 1.0f;
        hi[a] += 1.0f;
    }
    setBounds(lo, hi);
    for (Mesh* mesh : _pMeshArray) {
        if (mesh == nullptr)
            continue;
        for (std::uint32_t s = 0; s < mesh->getShapeNumber(); ++s) {
            Shape* shape = mesh->getShape(s);
            if (shape == nullptr || !shape->hasFlag(Shape::kFlagSkinning))
                continue;
            // Each skinned shape receives the box of the whole model, not one of its own.
            shape->setBoundingBoxCenter(_boundingBoxCenter);
            shape->setBoundingBoxSize(_boundingBoxSize);
            shape->setBoundingSphere(_boundingSphere);
        }
    }
}

// Copies the finished results, mesh matrices and palettes, and leaves the target's nodes and blend
// array alone. A later syncToDraw on the target refills its palettes from its own blend array.
// Both trees need their arrays built and of equal size.
void SceneTree::copyPoseTo(SceneTree* target)
{
    if (target == nullptr) {
        failedCheck(kTreePath, "invalid argument.", "ptree", 520);
        return;
    }
    const std::uint32_t num = std::uint32_t(_pMeshArray.size());
    if (num != target->_pMeshArray.size()) {
        failedCheck(kTreePath, "tree structure is not matched.", "num == (u32)ptree->_pMeshArray.size()", 524);
        return; // meshes of another model would take the wrong matrices
    }
    for (std::uint32_t i = 0; i < num; ++i)
        if (_pMeshArray[i] != nullptr && target->_pMeshArray[i] != nullptr)
            target->_pMeshArray[i]->setWorldMatrix(*_pMeshArray[i]->getWorldMatrix().get());
    // The mesh matrices are already copied here, so the returns below leave the target with those
    // but without new palettes.
    if (_pBlendArray == nullptr)
        return;
    if (target->_pBlendArray == nullptr) {
        failedCheck(kTreePath, "blendarray is not found.", "ptree->_pBlendArray", 533);
        return;
    }
    if (_SkinningMatrix.size() != target->_SkinningMatrix.size()) {
        failedCheck(kTreePath, "tree structure is not matched.", "_SkinningMatrix.size() == ptree->_SkinningMatrix.size()",
               537);
        return;
    }
    for (std::size_t i = 0; i < _SkinningMatrix.size(); ++i) {
        const std::uint32_t matsize = target->_SkinningMatrix[i].MatrixArraySize;
        if (matsize != _SkinningMatrix[i].MatrixArraySize) {
            failedCheck(kTreePath, "tree structure is not matched.", "matsize == _SkinningMatrix[i].MatrixArraySize", 542);
            // A size mismatch concerns one entry, so the remaining ones are still copied.
            continue;
        }
        const agate::Matrix34* source = _SkinningMatrix[i].shape->getPalette().get();
        agate::Matrix34* destination = target->_SkinningMatrix[i].shape->getPalette().getWritable();
        if (source != nullptr && destination != nullptr)
            std::memcpy(destination, source, matsize * sizeof(agate::Matrix34));
    }
}

// Reaches the meshes through the collected array, so updateArrays has to run first; before that,
// nothing is set up.
void SceneTree::setupMeshes(parameters::SceneParameters* parameters)
{
    for (Mesh* mesh : _pMeshArray)
        if (mesh != nullptr)
            mesh->setup(parameters);
}

void SceneTree::reselectShaders(parameters::SceneParameters* parameters)
{
    for (Mesh* mesh : _pMeshArray)
        if (mesh != nullptr)
            mesh->reselectShaders(parameters);
}

} // namespace jasper::scene::element
