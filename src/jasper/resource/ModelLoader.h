// The model loader: meshes, shapes (geometry, skinning, billboard) and scene trees built from a loaded model.
#pragma once

#include <cstdint>

#include "jasper/resource/TPOLoader.h"

namespace topaz {
class Mesh;
class Shape;
class Tree;
class Node;
} // namespace topaz

namespace jasper::scene::element {
class Mesh;
class Shape;
class SceneTree;
class SceneNode;
class BBSharedBuffers;
} // namespace jasper::scene::element

namespace jasper::resource {

class ModelFactory;

class ModelLoader : public TPOLoader {
public:
    ModelLoader();
    ~ModelLoader() override;

    virtual void buildMesh(topaz::Mesh* record, scene::element::Mesh* mesh);
    virtual void createShape(topaz::Shape* record, scene::element::Shape** out, scene::element::BBSharedBuffers* buffers);
    virtual void setFactory(ModelFactory* factory);
    ModelFactory* getFactory() const { return _pFactory; }

    std::uint32_t getImageNumber() const;
    std::uint32_t getTextureNumber() const;
    std::uint32_t getMeshNumber() const;
    std::uint32_t getTreeNumber() const;
    const char* getName() const;
    const char* getMeshName(std::uint32_t index) const;
    const char* getTreeName(std::uint32_t index) const;
    Image* getImage(std::uint32_t index) const;
    Texture* getTexture(std::uint32_t index) const;

    // New elements for the caller; null (with a report) without a database,
    // for an index out of range or a name that names no record.
    scene::element::Mesh* createMesh(std::uint32_t index);
    scene::element::Mesh* createMesh(const char* fullName);
    scene::element::SceneTree* createSceneTree(std::uint32_t index);
    scene::element::SceneTree* createSceneTree(const char* fullName);

    // Bit 0 from 0x2, 1 from 0x4, 2 from 0x100, 3 from 0x200.
    static std::uint32_t convertShapeFlag(std::uint32_t flag);
    // The joint slot a shape gets for a tree node: the node's blend index,
    // or 0 when it has none that fits the tree's table.
    static std::uint32_t jointSlot(std::int32_t blendIndex, std::uint32_t blendCount);

protected:
    void buildTree(topaz::Tree* record, scene::element::SceneTree* tree);

private:
    scene::element::Mesh* makeMesh(topaz::Mesh* record);
    scene::element::SceneTree* makeTree(topaz::Tree* record);
    void buildNode(topaz::Node* record, scene::element::SceneNode* parent, std::uint32_t blendCount);
    void bindSkinning(topaz::Node* record, scene::element::SceneNode* node);
    scene::element::Shape* createBillBoard(topaz::Shape* record, scene::element::BBSharedBuffers* buffers);

    ModelFactory* _pFactory;
    scene::element::SceneTree* _pTree = nullptr;
};

} // namespace jasper::resource
