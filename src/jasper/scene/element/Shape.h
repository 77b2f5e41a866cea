// Shapes: one batch drawn with one material; geometry shapes take new batches at the sync point, skinning shapes add a bone palette.
#pragma once

#include <cstdint>

#include "jasper/command/DrawCommand.h"
#include "jasper/sync/DelayDeleteObject.h"
#include "jasper/sync/SwapSync.h"
#include "jasper/sync/SyncValue.h"
#include "math/Matrix34.h"
#include "math/Vector3.h"

namespace jasper::resource {
class Resource;
class Batch;
class IndexedBatch;
class VertexDeclaration;
} // namespace jasper::resource

namespace jasper::scene {
class CoverClient;
}

namespace jasper::scene::element {

class Material;
class Mesh;
class SceneTree;

class Shape : public sync::ISyncObject {
public:
    static constexpr std::uint32_t kFlagSkinning = 1;
    static constexpr std::uint32_t kFlagTwoPass = 16;
    enum DrawMode : std::uint8_t { kDrawIndexed = 0, kDrawPlain = 1 };

    // With createMaterial set the shape makes its own material.
    explicit Shape(bool createMaterial = false);
    ~Shape() override;

    void sync() override {}
    virtual std::uint32_t getTypeTag() const = 0;
    virtual resource::VertexDeclaration* getVertexDeclaration() const { return nullptr; }
    virtual resource::VertexDeclaration* getShaderVertexDeclaration() const { return nullptr; }

    void setMaterial(Material* material);
    Material* getMaterial() const { return _pMaterial; }
    void setMesh(Mesh* mesh);
    Mesh* getMesh() const { return _pMesh; }
    void setFlags(std::uint32_t flags) { _flags = flags; }
    std::uint32_t getFlags() const { return _flags; }
    bool hasFlag(std::uint32_t mask) const { return (_flags & mask) != 0; }

    void setBoundingSphere(const float sphere[4]);
    void setBoundingBoxCenter(const float centre[3]);
    void setBoundingBoxSize(const float size[3]);
    const float* getBoundingSphere() const { return _boundingSphere; }
    const float* getBoundingBoxCenter() const { return _boundingBoxCenter; }
    const float* getBoundingBoxSize() const { return _boundingBoxSize; }
    void setSortDistanceOffset(float offset) { _sortDistanceOffset = offset; }
    float getSortDistanceOffset() const { return _sortDistanceOffset; }

    void initialize();
    bool isInitialized() const { return _isInitialized != 0; }
    // Draw side: the material, then the batch; flag is the draw list entry's flag.
    virtual void draw(std::uint8_t flag = 0);
    void setDrawMode(std::uint8_t mode) { _drawFunction = mode; }
    std::uint8_t getDrawMode() const { return _drawFunction; }

    // The box centre placed by the mesh's current world matrix.
    agate::Vector3 getWorldCenter() const;
    float getDepth(const float direction[3]) const;
    float getDistance(const float point[3]) const;
    std::uint32_t getDrawCount() const;

    // The drawer that knows which pixels this shape writes (its draw number index), or none: the scene
    // manager's walk over the frame's draws asks it. Not owned; the drawer takes itself off before it goes.
    void setCoverClient(CoverClient* client, std::uint32_t index)
    {
        _coverClient = client;
        _coverIndex = index;
    }
    CoverClient* getCoverClient() const { return _coverClient; }
    std::uint32_t getCoverIndex() const { return _coverIndex; }

    command::DrawCommand& getDrawCommand() { return _drawCommand; }
    resource::Resource* getDrawBatch() const { return _pDrawBatch; }
    resource::Resource* getBatch() const { return _pBatch; }
    bool isIndexed() const { return _isIndexed != 0; }

    static constexpr std::uint32_t kGeometryTag = 0x43536847;
    static constexpr std::uint32_t kSkinningTag = 0x43536853;
    static bool isGeometryShape(const Shape* shape) { return shape != nullptr && shape->getTypeTag() == kGeometryTag; }
    static bool isSkinningShape(const Shape* shape) { return shape != nullptr && shape->getTypeTag() == kSkinningTag; }

protected:
    Material* _pMaterial = nullptr;
    command::DrawCommand _drawCommand;
    resource::Resource* _pDrawBatch = nullptr;
    std::uint8_t _drawFunction = kDrawIndexed;
    std::uint32_t _flags = 0;
    float _boundingSphere[4] = {};
    float _boundingBoxCenter[3] = {};
    float _boundingBoxSize[3] = {};
    float _sortDistanceOffset = 0.0f;
    Mesh* _pMesh = nullptr;
    resource::Resource* _pBatch = nullptr;
    std::uint8_t _isIndexed = 0;
    std::uint8_t _isInitialized = 0;
    CoverClient* _coverClient = nullptr;
    std::uint32_t _coverIndex = 0;
};

class GeometryShape : public Shape {
public:
    struct NextBatch {
        std::uint8_t isChanged = 0;
        std::uint8_t isIndexed = 1;
        resource::Resource* pBatch = nullptr;
        resource::VertexDeclaration* pDeclaration = nullptr;
    };

    explicit GeometryShape(bool createMaterial = false) : Shape(createMaterial) {}
    ~GeometryShape() override;

    void sync() override;
    std::uint32_t getTypeTag() const override { return kGeometryTag; }
    resource::VertexDeclaration* getVertexDeclaration() const override;
    resource::VertexDeclaration* getShaderVertexDeclaration() const override { return getVertexDeclaration(); }

    void setIndexedBatch(resource::IndexedBatch* batch);
    void setBatch(resource::Batch* batch);
    void setVertexDeclaration(resource::VertexDeclaration* declaration);
    const NextBatch& getNextBatch(unsigned index) { return _nextBatch.get(index); }

private:
    void setAnyBatch(resource::Resource* batch, bool indexed);
    void queue(NextBatch& record);

    sync::SwapSyncTemplate<NextBatch> _nextBatch;
};

class SkinningShape : public GeometryShape {
public:
    struct Run {
        std::uint32_t start, count;
    };
    // A run of palette entries whose bone index named no matrix of the tree:
    // they keep the identity.
    static constexpr std::uint32_t kNoBone = 0xFFFFFFFFu;

    explicit SkinningShape(bool createMaterial = false) : GeometryShape(createMaterial) {}
    ~SkinningShape() override;
    std::uint32_t getTypeTag() const override { return kSkinningTag; }

    void setMatrixArraySize(std::uint32_t n);
    std::uint32_t getMatrixArraySize() const { return _paletteSize; }
    void setBoneIndex(std::uint32_t i, std::uint32_t blendIndex);
    // Bytes of the run table for these bone indices; an index not below
    // blendCount counts as no bone.
    static std::uint32_t getRunsSize(const std::uint32_t* indices, std::uint32_t count,
                                     std::uint32_t blendCount = kNoBone);
    void buildRuns(SceneTree* tree);

    // Writes one palette matrix of the update side.
    void setPaletteMatrix(std::uint32_t index, const agate::Matrix34& matrix);
    sync::SyncValueArrayTemplateUnsafe<agate::Matrix34>& getPalette() { return _palette; }
    const Run* getRuns() const { return _pRuns; }
    std::uint32_t getRunNumber() const { return _runNumber; }
    bool isRunInTreeBuffer() const { return _isRunInTreeBuffer != 0; }

private:
    void freeRuns();

    sync::SyncValueArrayTemplateUnsafe<agate::Matrix34> _palette;
    std::uint32_t _paletteSize = 0;
    std::uint32_t* _pBoneIndices = nullptr;
    Run* _pRuns = nullptr;
    std::uint32_t _runNumber = 0;
    std::uint8_t _isRunInTreeBuffer = 0;
};

} // namespace jasper::scene::element
