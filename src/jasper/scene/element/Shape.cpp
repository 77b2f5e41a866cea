// Shapes: one batch drawn with one material; geometry shapes take new batches at the sync point, skinning shapes add a bone palette.
#include "jasper/scene/element/Shape.h"

#include <cmath>
#include <cstring>

#include "basalt/CheckReport.h"
#include "jasper/resource/Batch.h"
#include "jasper/resource/VertexDeclaration.h"
#include "jasper/scene/element/Material.h"
#include "jasper/scene/element/Mesh.h"
#include "jasper/scene/element/SceneTree.h"
#include "jasper/sync/SyncList.h"

namespace jasper::scene::element {

namespace {

// Keeps a shape's material, bounds and batch, and carries batch changes from the update side to
// the draw side. The geometry setters take references and fill the update record of _nextBatch,
// queue puts the shape on the SyncList, and sync later moves the draw record into _pDrawBatch,
// _drawCommand and _drawFunction, which draw reads. _pBatch is the update side's own pointer and
// changes at once, so it can be ahead of _pDrawBatch. For skinning the order is
// setMatrixArraySize, setBoneIndex, then buildRuns, which turns the bone indices into runs and
// discards them.
constexpr const char* kSourcePath = "src/jasper/scene/element/Shape";

void failedCheck(const char* message, const char* expression, int line)
{
    ore::logFailedCheck("oreGfx", message, expression, kSourcePath, line);
}

// The casts are unchecked, so indexed must tell the batch's real type.
resource::VertexDeclaration* declarationOf(resource::Resource* batch, bool indexed)
{
    if (batch == nullptr)
        return nullptr;
    return indexed ? static_cast<resource::IndexedBatch*>(batch)->getVertexDeclaration()
                   : static_cast<resource::Batch*>(batch)->getVertexDeclaration();
}

} // namespace

Shape::Shape(bool createMaterial)
{
    if (createMaterial)
        setMaterial(new Material);
}

Shape::~Shape()
{
    if (_pDrawBatch != nullptr)
        _pDrawBatch->release();
    if (_pBatch != nullptr)
        _pBatch->release();
    // The shape disposes of its material, but through deleteLater rather than a direct delete.
    if (_pMaterial != nullptr)
        _pMaterial->deleteLater();
}

void Shape::setMaterial(Material* material)
{
    // The owner data stays the material's own: 32 bits cannot carry the shape's address here.
    _pMaterial = material;
    // Material and mesh may arrive in either order: whichever setter runs second finds the other
    // pointer set and makes the owner known.
    if (material != nullptr && _pMesh != nullptr)
        material->setOwner(_pMesh, _pMesh->getSortId());
}

void Shape::setMesh(Mesh* mesh)
{
    _pMesh = mesh;
    // Taking the mesh away with null also clears the material's owner, with sort id 0.
    if (_pMaterial != nullptr)
        _pMaterial->setOwner(mesh, mesh != nullptr ? mesh->getSortId() : 0);
}

void Shape::setBoundingSphere(const float sphere[4])
{
    std::memcpy(_boundingSphere, sphere, sizeof _boundingSphere);
}

void Shape::setBoundingBoxCenter(const float centre[3])
{
    std::memcpy(_boundingBoxCenter, centre, sizeof _boundingBoxCenter);
}

void Shape::setBoundingBoxSize(const float size[3])
{
    std::memcpy(_boundingBoxSize, size, sizeof _boundingBoxSize);
}

void Shape::initialize()
{
    if (_isInitialized != 0)
        failedCheck("already initialized.", "_isInitialized == false", 201);
    _isInitialized = 1;
    if (_pMaterial != nullptr)
        _pMaterial->prepareCommands();
}

// The material is drawn even while no batch has been synced. _drawFunction picks an unchecked
// cast, so it must agree with the type of _pDrawBatch; sync sets the two together.
void Shape::draw(std::uint8_t)
{
    if (_pMaterial != nullptr)
        _pMaterial->draw();
    if (_pDrawBatch == nullptr)
        return;
    if (_drawFunction == kDrawIndexed)
        _drawCommand.drawIndexed(*static_cast<resource::IndexedBatch*>(_pDrawBatch));
    else
        _drawCommand.draw(*static_cast<resource::Batch*>(_pDrawBatch));
}

agate::Vector3 Shape::getWorldCenter() const
{
    const agate::Vector3 centre(_boundingBoxCenter[0], _boundingBoxCenter[1], _boundingBoxCenter[2]);
    if (_pMesh == nullptr)
        return centre;
    agate::Vector3 world;
    world.setTransform(*_pMesh->getWorldMatrix().get(), centre);
    return world;
}

// Projects the world centre onto direction without normalizing it, so the result scales with its
// length: centre (1, 2, 3) gives 3 along (0, 0, 1) and 6 along (0, 0, 2).
float Shape::getDepth(const float direction[3]) const
{
    return getWorldCenter().dot(agate::Vector3(direction[0], direction[1], direction[2]));
}

float Shape::getDistance(const float point[3]) const
{
    const agate::Vector3 d = getWorldCenter() - agate::Vector3(point[0], point[1], point[2]);
    return std::sqrt(d.dot(d));
}

// Counts from _pBatch, so a newly set batch is counted before sync makes it the drawn one.
std::uint32_t Shape::getDrawCount() const
{
    if (_pBatch == nullptr)
        return 0;
    return _isIndexed != 0 ? static_cast<resource::IndexedBatch*>(_pBatch)->getIndexNumber()
                           : static_cast<resource::Batch*>(_pBatch)->getVertexNumber();
}

GeometryShape::~GeometryShape()
{
    // Both records may still hold references for changes that sync has not consumed. The base
    // destructor runs afterwards and releases _pDrawBatch and _pBatch, which have references of
    // their own.
    for (unsigned i = 0; i < 2; ++i) {
        NextBatch& record = _nextBatch.get(i);
        if (record.pBatch != nullptr)
            record.pBatch->release();
        if (record.pDeclaration != nullptr)
            record.pDeclaration->release();
        record.pBatch = nullptr;
        record.pDeclaration = nullptr;
    }
}

resource::VertexDeclaration* GeometryShape::getVertexDeclaration() const
{
    return declarationOf(_pBatch, _isIndexed != 0);
}

// isChanged doubles as the "already queued" mark: several setter calls on one record push the
// shape once, and sync clears the mark.
void GeometryShape::queue(NextBatch& record)
{
    if (record.isChanged != 0)
        return;
    record.isChanged = 1;
    if (sync::SyncList* list = sync::SyncList::getInstance())
        list->push(this);
}

void GeometryShape::setAnyBatch(resource::Resource* batch, bool indexed)
{
    if (batch == nullptr) {
        failedCheck("invalid argument.", "presource", indexed ? 330 : 352);
        return;
    }
    NextBatch& record = _nextBatch.getUpdate();
    record.isIndexed = indexed ? 1 : 0;
    // The new reference is taken before the old one is dropped, so setting the same batch again
    // cannot destroy it in between.
    batch->addRef();
    if (record.pBatch != nullptr)
        record.pBatch->release();
    record.pBatch = batch;
    queue(record);
    // A second reference, for _pBatch. The record's reference is given up in sync, while this one
    // lasts until the next batch or the destructor.
    batch->addRef();
    if (_pBatch != nullptr)
        _pBatch->release();
    _pBatch = batch;
    _isIndexed = indexed ? 1 : 0;
}

void GeometryShape::setIndexedBatch(resource::IndexedBatch* batch)
{
    setAnyBatch(batch, true);
}

void GeometryShape::setBatch(resource::Batch* batch)
{
    setAnyBatch(batch, false);
}

void GeometryShape::setVertexDeclaration(resource::VertexDeclaration* declaration)
{
    if (declaration == nullptr) {
        failedCheck("invalid argument.", "presource", 374);
        return;
    }
    NextBatch& record = _nextBatch.getUpdate();
    if (record.pDeclaration == declaration)
        return;
    declaration->addRef();
    if (record.pDeclaration != nullptr)
        record.pDeclaration->release();
    record.pDeclaration = declaration;
    queue(record);
    // getVertexDeclaration reads through _pBatch, so the batch gets the declaration now, while the
    // draw command waits for sync.
    if (_pBatch != nullptr) {
        if (_isIndexed != 0)
            static_cast<resource::IndexedBatch*>(_pBatch)->setVertexDeclaration(declaration);
        else
            static_cast<resource::Batch*>(_pBatch)->setVertexDeclaration(declaration);
    }
}

void GeometryShape::sync()
{
    NextBatch& record = _nextBatch.getDraw();
    if (record.isChanged == 0)
        return;
    if (record.pBatch != nullptr) {
        resource::Resource* batch = record.pBatch;
        // _pDrawBatch takes its own reference before the old draw batch is released, which keeps
        // the batch alive when both are the same object and when the record lets go below.
        batch->addRef();
        if (_pDrawBatch != nullptr)
            _pDrawBatch->release();
        _pDrawBatch = batch;
        if (record.isIndexed != 0) {
            auto* indexed = static_cast<resource::IndexedBatch*>(batch);
            _drawCommand.setBuffers(indexed->getVertexBuffer(), indexed->getIndexBuffer());
            _drawCommand.setDeclaration(indexed->getVertexDeclaration());
            _drawFunction = kDrawIndexed;
        } else {
            auto* plain = static_cast<resource::Batch*>(batch);
            _drawCommand.setBuffers(plain->getVertexBuffer(), nullptr);
            _drawCommand.setDeclaration(plain->getVertexDeclaration());
            _drawFunction = kDrawPlain;
        }
        record.pBatch->release();
        record.pBatch = nullptr;
    }
    // Runs after the batch step because that step sets the batch's own declaration; in this order
    // an explicitly set declaration wins.
    if (record.pDeclaration != nullptr) {
        _drawCommand.setDeclaration(record.pDeclaration);
        record.pDeclaration->release();
        record.pDeclaration = nullptr;
    }
    record.isChanged = 0;
}

SkinningShape::~SkinningShape()
{
    delete[] _pBoneIndices;
    freeRuns();
}

// Only a table from ore::Platform is deallocated; one inside the tree's run area belongs to the
// tree and is just forgotten. The flag must therefore still describe the old table when this is
// called.
void SkinningShape::freeRuns()
{
    if (_isRunInTreeBuffer == 0)
        ore::Platform::deallocate(_pRuns);
    _pRuns = nullptr;
    _runNumber = 0;
    _isRunInTreeBuffer = 0;
}

void SkinningShape::setMatrixArraySize(std::uint32_t n)
{
    // The resize has to come first, since setPaletteMatrix refuses an index beyond the array's
    // size.
    _palette.resize(n);
    for (std::uint32_t i = 0; i < n; ++i)
        setPaletteMatrix(i, agate::Matrix34::identity());
    _paletteSize = n;
    delete[] _pBoneIndices;
    _pBoneIndices = new std::uint32_t[n];
    for (std::uint32_t i = 0; i < n; ++i)
        _pBoneIndices[i] = kNoBone;
}

// Works only between setMatrixArraySize and buildRuns; at other times the index array is null and
// the call is reported and ignored.
void SkinningShape::setBoneIndex(std::uint32_t i, std::uint32_t blendIndex)
{
    if (_pBoneIndices == nullptr || i >= _paletteSize) {
        failedCheck("out of range.", "index < _MatrixArraySize", 512);
        return;
    }
    _pBoneIndices[i] = blendIndex;
}

// One run plus one for each break, at 8 bytes for a Run's two 32-bit fields. Indices 4, 5, 6, 9
// with blendCount 16 break once, giving 16 bytes; with blendCount 6 the last two become kNoBone,
// again one break and 16 bytes.
std::uint32_t SkinningShape::getRunsSize(const std::uint32_t* indices, std::uint32_t count, std::uint32_t blendCount)
{
    if (count == 0 || indices == nullptr)
        return 0;
    std::uint32_t breaks = 0;
    std::uint32_t previous = indices[0] < blendCount ? indices[0] : kNoBone;
    for (std::uint32_t i = 1; i < count; ++i) {
        const std::uint32_t index = indices[i] < blendCount ? indices[i] : kNoBone;
        // Neighbouring kNoBone entries share a run; real indices must rise by exactly one.
        // buildRuns has to apply the same rule, or its table would not fit the size computed here.
        const bool extends = index == kNoBone ? previous == kNoBone : previous != kNoBone && index == previous + 1;
        if (!extends)
            ++breaks;
        previous = index;
    }
    return 8 * (1 + breaks);
}

void SkinningShape::buildRuns(SceneTree* tree)
{
    // A repeated call finds no indices and leaves the existing runs as they are.
    if (_pBoneIndices == nullptr)
        return;
    freeRuns();
    const std::uint32_t blendCount = tree != nullptr ? tree->getBlendArraySize() : 0;
    const std::uint32_t size = getRunsSize(_pBoneIndices, _paletteSize, blendCount);
    // The tree's run area is tried first, with the platform heap as fallback. Without a tree
    // blendCount is 0, so a palette of 4 becomes the single run {kNoBone, 4} on the heap.
    void* room = tree != nullptr && size != 0 ? tree->allocateFromRunArea(size) : nullptr;
    if (room == nullptr && size != 0) {
        room = ore::Platform::allocate(size);
        _isRunInTreeBuffer = 0;
    } else {
        _isRunInTreeBuffer = size != 0 ? 1 : 0;
    }
    _pRuns = static_cast<Run*>(room);
    std::uint32_t n = 0;
    bool reported = false;
    for (std::uint32_t i = 0; i < _paletteSize; ++i) {
        std::uint32_t index = _pBoneIndices[i];
        if (index >= blendCount) {
            // One report per build, however many indices are out of range.
            if (!reported)
                failedCheck("invalid bone index.", "index < blendArraySize", 560);
            reported = true;
            index = kNoBone;
        }
        // Indices 4, 5, 6, 9 build {4, 3} and {9, 1}: 5 equals 4 + 1, 6 equals 4 + 2, but 9 is not
        // 4 + 3.
        Run* last = n != 0 ? &_pRuns[n - 1] : nullptr;
        const bool extends = last != nullptr && (index == kNoBone ? last->start == kNoBone
                                                                  : last->start != kNoBone &&
                                                                        index == last->start + last->count);
        if (extends)
            ++last->count;
        else
            _pRuns[n++] = Run{index, 1};
    }
    _runNumber = n;
    delete[] _pBoneIndices;
    _pBoneIndices = nullptr;
}

void SkinningShape::setPaletteMatrix(std::uint32_t index, const agate::Matrix34& matrix)
{
    if (index >= _palette.getArraySize()) {
        ore::logFailedCheck("oreGfx", "out of range.", "index < _ArraySize", "include/jasper/sync/SyncValue", 548);
        return;
    }
    _palette.getWritable()[index] = matrix;
}

} // namespace jasper::scene::element
