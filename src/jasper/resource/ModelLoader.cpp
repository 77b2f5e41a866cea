// The model loader: meshes with their shapes, billboard quads from their vertices, scene trees with skinning.
#include "jasper/resource/ModelLoader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "basalt/CheckReport.h"
#include "basalt/LoggerList.h"
#include "jasper/resource/ModelFactory.h"
#include "jasper/resource/State.h"
#include "jasper/scene/element/BillBoardShape.h"
#include "jasper/scene/element/Material.h"
#include "jasper/scene/element/Mesh.h"
#include "jasper/scene/element/SceneTree.h"
#include "jasper/scene/element/Shape.h"
#include "modeldata/Batch.h"
#include "modeldata/Buffer.h"
#include "modeldata/Database.h"
#include "modeldata/Image.h"
#include "modeldata/Shape.h"
#include "modeldata/State.h"
#include "modeldata/Tree.h"
#include "modeldata/VertexDeclaration.h"

namespace jasper::resource {

using scene::element::BBSharedBuffers;
using scene::element::BillBoardShape;
using scene::element::MeshNode;
using scene::element::SceneNode;
using scene::element::SceneTree;

namespace {

// Turns the records of the loaded database into scene elements: meshes with geometry, skinning or
// billboard shapes, and node trees whose shapes are bound to a blend array. The public create
// methods check the database and the record, then go through makeMesh or makeTree, which ask the
// factory for an empty element and fill it with buildMesh or buildTree. A tree is built in two
// passes over its records, first nodes and meshes, then skinning, with _pTree holding the tree for
// both. Problems are reported through failedCheck and answered with null, zero, an empty string or
// a reduced result.
constexpr const char* kPath = "src/jasper/resource/ModelLoader";

// Reports and returns, so callers must leave or clamp the value themselves after the call.
void failedCheck(const char* message, const char* expression, int line)
{
    ore::logFailedCheck("oreGfx", message, expression, kPath, line);
}

// Room in the tree's buffer, in 16-byte steps so every piece stays aligned.
constexpr std::uint32_t roomFor(std::size_t bytes) { return std::uint32_t((bytes + 15) & ~std::size_t(15)); }

// Counts the whole quads of four vertices in the buffer: 1000 bytes at stride 24 give 1000 / 96 =
// 10. The product is taken in 64 bits so a large stride cannot wrap, and a zero stride gives 0
// instead of a division by zero.
std::uint32_t quadCapacity(const topaz::VertexBuffer& v)
{
    const std::uint64_t quadBytes = std::uint64_t(v._stride) * 4;
    return quadBytes != 0 ? std::uint32_t(v._dataSize / quadBytes) : 0;
}

// Copies the bytes because a vertex element need not lie on a float boundary, where reading
// through a cast pointer would be undefined.
float readFloat(const std::uint8_t* p)
{
    float f;
    std::memcpy(&f, p, 4);
    return f;
}

} // namespace

ModelLoader::ModelLoader() : _pFactory(ModelFactory::getDefault()) {}

ModelLoader::~ModelLoader() = default;

// Null selects the default factory again, which lets the make methods call through _pFactory
// without a check. The loader does not delete the factory, so it must stay alive while elements
// are built with it.
void ModelLoader::setFactory(ModelFactory* factory) { _pFactory = factory != nullptr ? factory : ModelFactory::getDefault(); }

// Bits without a mapping are dropped: 0x105 keeps 0x4 and 0x100 and gives 2 | 4 = 6.
std::uint32_t ModelLoader::convertShapeFlag(std::uint32_t flag)
{
    return ((flag & 0x2) != 0 ? 1u : 0u) | ((flag & 0x4) != 0 ? 2u : 0u) | ((flag & 0x100) != 0 ? 4u : 0u) |
           ((flag & 0x200) != 0 ? 8u : 0u);
}

namespace {

// The cast is unchecked, so R must be the type the list holds; the find methods below pair each
// list with its type.
template <class R>
R* findRecord(const obsidian::ObjectVector* list, const char* fullName)
{
    return list != nullptr ? static_cast<R*>(topaz::findResourceByName(*list, fullName)) : nullptr;
}

// Resizes the list and puts a new record in each slot. If the class is missing the list is still
// resized but gets no records, and a failed create() skips just its own slot.
template <class R>
void allocateRecords(obsidian::ObjectVector* list, std::uint32_t n)
{
    if (list == nullptr)
        return;
    list->resize(obsidian::s32(n));
    obsidian::ClassObject* c = R::ensureClass();
    for (std::uint32_t i = 0; i < n && c != nullptr; ++i)
        if (obsidian::Object* record = c->create()) {
            // The list is given the record before the reference held here is released; the other
            // order could hand it a record already destroyed.
            list->set(obsidian::s32(i), record);
            record->release();
        }
}

} // namespace

// A null database becomes a null list, which findRecord answers with null; the other find methods
// work the same way.
topaz::State* ModelLoader::findStateRecord(topaz::Database* db, const char* fullName)
{
    return findRecord<topaz::State>(db != nullptr ? &db->_state : nullptr, fullName);
}
topaz::Mesh* ModelLoader::findMeshRecord(topaz::Database* db, const char* fullName)
{
    return findRecord<topaz::Mesh>(db != nullptr ? &db->_mesh : nullptr, fullName);
}
topaz::Batch* ModelLoader::findBatchRecord(topaz::Database* db, const char* fullName)
{
    return findRecord<topaz::Batch>(db != nullptr ? &db->_batch : nullptr, fullName);
}
topaz::VertexBuffer* ModelLoader::findVertexBufferRecord(topaz::Database* db, const char* fullName)
{
    return findRecord<topaz::VertexBuffer>(db != nullptr ? &db->_vertexBuffer : nullptr, fullName);
}
topaz::VertexDeclaration* ModelLoader::findVertexDeclarationRecord(topaz::Database* db, const char* fullName)
{
    return findRecord<topaz::VertexDeclaration>(db != nullptr ? &db->_vertexDeclaration : nullptr, fullName);
}
topaz::Tree* ModelLoader::findTreeRecord(topaz::Database* db, const char* fullName)
{
    return findRecord<topaz::Tree>(db != nullptr ? &db->_tree : nullptr, fullName);
}
// Without a database this does nothing, as allocateRecords returns on a null list; so do the other
// allocate methods.
void ModelLoader::allocateStates(topaz::Database* db, std::uint32_t n)
{
    allocateRecords<topaz::State>(db != nullptr ? &db->_state : nullptr, n);
}
void ModelLoader::allocateBatches(topaz::Database* db, std::uint32_t n)
{
    allocateRecords<topaz::Batch>(db != nullptr ? &db->_batch : nullptr, n);
}
void ModelLoader::allocateVertexBuffers(topaz::Database* db, std::uint32_t n)
{
    allocateRecords<topaz::VertexBuffer>(db != nullptr ? &db->_vertexBuffer : nullptr, n);
}
void ModelLoader::allocateVertexDeclarations(topaz::Database* db, std::uint32_t n)
{
    allocateRecords<topaz::VertexDeclaration>(db != nullptr ? &db->_vertexDeclaration : nullptr, n);
}
void ModelLoader::allocateTextures(topaz::Database* db, std::uint32_t n)
{
    allocateRecords<topaz::Texture>(db != nullptr ? &db->_texture : nullptr, n);
}

// With a blendCount of 20, index 5 stays 5, while -1 and 20 both become 0. The sign is tested
// before the cast to unsigned.
std::uint32_t ModelLoader::jointSlot(std::int32_t blendIndex, std::uint32_t blendCount)
{
    return blendIndex >= 0 && std::uint32_t(blendIndex) < blendCount ? std::uint32_t(blendIndex) : 0u;
}

// Without a database the count is 0, so a caller's loop over the images simply does not run.
std::uint32_t ModelLoader::getImageNumber() const
{
    if (_pTopazDB == nullptr) {
        failedCheck("DB is already released.", "_pTopazDB != NULL", 1500);
        return 0;
    }
    return _pTopazDB->getImageNumber();
}

std::uint32_t ModelLoader::getTextureNumber() const
{
    if (_pTopazDB == nullptr) {
        failedCheck("DB is already released.", "_pTopazDB != NULL", 1508);
        return 0;
    }
    return _pTopazDB->getTextureNumber();
}

std::uint32_t ModelLoader::getMeshNumber() const
{
    if (_pTopazDB == nullptr) {
        failedCheck("DB is already released.", "_pTopazDB", 1516);
        return 0;
    }
    return _pTopazDB->getMeshNumber();
}

std::uint32_t ModelLoader::getTreeNumber() const
{
    if (_pTopazDB == nullptr) {
        failedCheck("DB is already released.", "_pTopazDB", 1524);
        return 0;
    }
    return _pTopazDB->getTreeNumber();
}

const char* ModelLoader::getName() const
{
    if (_pTopazDB == nullptr) {
        failedCheck("DB is already released.", "_pTopazDB", 1532);
        return "";
    }
    return _pTopazDB->getFullName();
}

// The index is not compared with the mesh count here. A null record gives an empty string without
// a report, so the result is not null on that path.
const char* ModelLoader::getMeshName(std::uint32_t index) const
{
    if (_pTopazDB == nullptr) {
        failedCheck("DB is already released.", "_pTopazDB", 1540);
        return "";
    }
    const auto* r = _pTopazDB->_mesh.getAs<topaz::Mesh>(obsidian::s32(index));
    return r != nullptr ? r->getFullName() : "";
}

const char* ModelLoader::getTreeName(std::uint32_t index) const
{
    if (_pTopazDB == nullptr) {
        failedCheck("DB is already released.", "_pTopazDB", 1549);
        return "";
    }
    const auto* r = _pTopazDB->_tree.getAs<topaz::Tree>(obsidian::s32(index));
    return r != nullptr ? r->getFullName() : "";
}

Image* ModelLoader::getImage(std::uint32_t index) const
{
    if (_pTopazDB == nullptr) {
        failedCheck("DB is already released.", "_pTopazDB != NULL", 1558);
        return nullptr;
    }
    if (index >= _pTopazDB->getImageNumber()) {
        failedCheck("out of range.", "index < _pTopazDB->getImageNumber()", 1562);
        return nullptr;
    }
    const auto* r = _pTopazDB->_image.getAs<topaz::Image>(obsidian::s32(index));
    if (r == nullptr)
        return nullptr;
    // The full name is tried first; the file name is the fallback for an image that is not found
    // under its record's name.
    if (Image* image = findImage(r->getFullName()))
        return image;
    return findImageByFileName(r->_fileName.c_str());
}

// Looks the texture up by its record's full name alone, with no second lookup as getImage has.
Texture* ModelLoader::getTexture(std::uint32_t index) const
{
    if (_pTopazDB == nullptr) {
        failedCheck("DB is already released.", "_pTopazDB != NULL", 1574);
        return nullptr;
    }
    if (index >= _pTopazDB->getTextureNumber()) {
        failedCheck("out of range.", "index < _pTopazDB->getTextureNumber()", 1578);
        return nullptr;
    }
    const auto* r = _pTopazDB->_texture.getAs<topaz::Texture>(obsidian::s32(index));
    return r != nullptr ? findTexture(r->getFullName()) : nullptr;
}

// Leaves the bounds uncomputed. The createMesh methods compute them for a single mesh, while a
// tree's meshes come here through buildNode and makeTree calls computeBounds on the whole tree.
scene::element::Mesh* ModelLoader::makeMesh(topaz::Mesh* record)
{
    scene::element::Mesh* mesh = _pFactory->createMesh();
    if (mesh == nullptr)
        return nullptr;
    buildMesh(record, mesh);
    return mesh;
}

scene::element::Mesh* ModelLoader::createMesh(std::uint32_t index)
{
    if (_pTopazDB == nullptr) {
        failedCheck("DB is already released.", "_pTopazDB", 1596);
        return nullptr;
    }
    if (index >= _pTopazDB->getMeshNumber()) {
        failedCheck("out of range.", "idx < _pTopazDB->getMeshNumber()", 1600);
        return nullptr;
    }
    // A null record at a valid index gives null without a report, unlike a bad index.
    auto* record = _pTopazDB->_mesh.getAs<topaz::Mesh>(obsidian::s32(index));
    scene::element::Mesh* mesh = record != nullptr ? makeMesh(record) : nullptr;
    if (mesh != nullptr)
        mesh->computeBounds();
    return mesh;
}

scene::element::Mesh* ModelLoader::createMesh(const char* fullName)
{
    if (_pTopazDB == nullptr) {
        failedCheck("DB is already released.", "_pTopazDB", 1613);
        return nullptr;
    }
    topaz::Mesh* record = findMeshRecord(_pTopazDB, fullName);
    if (record == nullptr) {
        failedCheck("not found.", "findMeshRecord", 1618);
        return nullptr;
    }
    scene::element::Mesh* mesh = makeMesh(record);
    if (mesh != nullptr)
        mesh->computeBounds();
    return mesh;
}

// The tree is complete, skinning included, before update() runs, and the bounds are taken from the
// updated tree.
SceneTree* ModelLoader::makeTree(topaz::Tree* record)
{
    SceneTree* tree = _pFactory->createSceneTree();
    if (tree == nullptr)
        return nullptr;
    buildTree(record, tree);
    tree->update();
    tree->computeBounds();
    return tree;
}

SceneTree* ModelLoader::createSceneTree(std::uint32_t index)
{
    if (_pTopazDB == nullptr) {
        failedCheck("DB is already released.", "_pTopazDB", 1640);
        return nullptr;
    }
    if (index >= _pTopazDB->getTreeNumber()) {
        failedCheck("out of range.", "idx < _pTopazDB->getTreeNumber()", 1644);
        return nullptr;
    }
    auto* record = _pTopazDB->_tree.getAs<topaz::Tree>(obsidian::s32(index));
    return record != nullptr ? makeTree(record) : nullptr;
}

SceneTree* ModelLoader::createSceneTree(const char* fullName)
{
    if (_pTopazDB == nullptr) {
        failedCheck("DB is already released.", "_pTopazDB", 1654);
        return nullptr;
    }
    topaz::Tree* record = findTreeRecord(_pTopazDB, fullName);
    if (record == nullptr) {
        failedCheck("not found.", "findTreeRecord", 1659);
        return nullptr;
    }
    return makeTree(record);
}

// Works in two passes: the first finds the largest quad count among the billboard shapes, the
// second creates the shapes with one set of buffers of that size. Each shape record must have a
// batch with a first vertex buffer, since both are read unchecked.
void ModelLoader::buildMesh(topaz::Mesh* record, scene::element::Mesh* mesh)
{
    mesh->reserveShapes(record->getShapeNumber());
    std::uint32_t quads = 0;
    for (topaz::u32 i = 0; i < record->getShapeNumber(); ++i) {
        const topaz::Shape* s = record->getShape(i);
        const topaz::VertexBuffer* v = s->_batch->getFirstVertexBuffer();
        // Must agree with the choice in createShape, where blend targets win over the billboard
        // type; such a shape becomes a skinning shape and needs no quads. The maximum is taken,
        // not the sum, because the shapes share the buffers.
        if (v->_billboardType != topaz::kBT_NONE && s->_blendTargetName.getCount() == 0)
            quads = std::max(quads, quadCapacity(*v));
    }
    // 16-bit quad indices hold at most this many quads.
    constexpr std::uint32_t kMaxQuads = 65535 / 6;
    if (quads > kMaxQuads) {
        failedCheck("too many billboards.", "quads <= 10922", 1680);
        quads = kMaxQuads;
    }
    // Stays null when no billboard shape has room for even one quad; createShape then builds such
    // a shape as plain geometry.
    BBSharedBuffers* buffers = quads > 0 ? new BBSharedBuffers(quads, false) : nullptr;
    for (topaz::u32 i = 0; i < record->getShapeNumber(); ++i) {
        scene::element::Shape* shape = nullptr;
        createShape(record->getShape(i), &shape, buffers);
        if (shape != nullptr)
            mesh->addShape(shape);
    }
    // The billboard shapes retained what they draw from.
    if (buffers != nullptr && buffers->getRetainCount() == 0)
        buffers->deleteLater();
}

// Picks the kind of shape, then applies what the kinds share: material, bounds, state, sort offset
// and flags. When no shape can be made, *out stays null and buildMesh adds nothing.
void ModelLoader::createShape(topaz::Shape* record, scene::element::Shape** out, BBSharedBuffers* buffers)
{
    *out = nullptr;
    const std::uint32_t targets = std::uint32_t(record->_blendTargetName.getCount());
    const topaz::VertexBuffer* v = record->_batch->getFirstVertexBuffer();
    scene::element::Shape* shape = nullptr;
    scene::element::GeometryShape* geometry = nullptr;
    // Blend targets are tested first, so a record with targets becomes a skinning shape whatever
    // its billboard type. Its matrix array gets one entry per target, which bindSkinning fills in
    // later.
    if (targets > 0) {
        scene::element::SkinningShape* skinning = _pFactory->createSkinningShape();
        if (skinning != nullptr)
            skinning->setMatrixArraySize(targets);
        shape = geometry = skinning;
    } else if (v->_billboardType == topaz::kBT_NONE || buffers == nullptr) {
        shape = geometry = _pFactory->createGeometryShape();
    } else {
        shape = createBillBoard(record, buffers);
    }
    if (shape == nullptr)
        return;
    scene::element::Material* material = _pFactory->createMaterial();
    shape->setMaterial(material);
    shape->setBoundingSphere(&record->_boundingSphere.x);
    shape->setBoundingBoxCenter(&record->_boundingBoxCenter.x);
    shape->setBoundingBoxSize(&record->_boundingBoxSize.x);
    if (material != nullptr)
        material->setState(findState(record->_state->getFullName()));
    // Starts from the flags the new shape already has, so the record's flags are added to them and
    // do not replace them.
    std::uint32_t flags = shape->getFlags();
    if (record->_state->_transparentDoubleSide)
        flags |= scene::element::Shape::kFlagTwoPass;
    shape->setSortDistanceOffset(record->_sortDistanceOffset);
    flags |= convertShapeFlag(record->_flag);
    // Without blend targets there are no bones to bind, so the skinning flag is taken off before
    // the flags are stored.
    if (targets == 0 && (flags & scene::element::Shape::kFlagSkinning) != 0) {
        flags &= ~scene::element::Shape::kFlagSkinning;
        oreUtil::logWarning("[oreGfx] invalid shape flag.");
    }
    shape->setFlags(flags);
    // A billboard leaves geometry null and gets no indexed batch, as it draws from the shared
    // buffers. A batch that is not found leaves the shape without one.
    if (geometry != nullptr)
        if (IndexedBatch* batch = findBatch(record->_batch->getFullName()))
            geometry->setIndexedBatch(batch);
    *out = shape;
}

// Rebuilds each quad as a centre, width, height, texture rectangle and single colour, read from
// the record's vertices. The corner order is taken from the first six indices and reused for the
// later quads.
scene::element::Shape* ModelLoader::createBillBoard(topaz::Shape* record, BBSharedBuffers* buffers)
{
    const topaz::Batch& batch = *record->_batch;
    const topaz::VertexBuffer& v = *batch.getFirstVertexBuffer();
    const topaz::IndexBuffer& ib = *batch._indexBuffer;
    const topaz::VertexDeclaration& d = *v._vertexDeclaration;
    // With a reader the bytes are fetched by chunk offset; otherwise the record's own chunk data
    // is used. Either may be null, which is handled below.
    const std::uint8_t* vertices = hasReader() ? billboardData(v._chunkOffset, v._dataSize) : v._chunkData;
    const std::uint8_t* indexBytes = hasReader() ? billboardData(ib._chunkOffset, ib.getDataBytes()) : ib._chunkData;

    // Gives the byte offset of the element within a vertex, or -1 when the declaration lacks it,
    // as 0 is a valid offset.
    auto offsetOf = [&d](topaz::u32 semantics) -> std::int64_t {
        const topaz::s32 at = d.findElement(semantics, 0);
        return at < 0 ? -1 : std::int64_t(d.getElementOffset(topaz::u32(at)));
    };
    // A missing position or texture coordinate is read from offset 0. For colour the absence is
    // remembered in hasColour, since the value read in its place must not be used.
    const std::int64_t position = std::max<std::int64_t>(offsetOf(topaz::kVIS_POSITION), 0);
    const std::int64_t texcoord = std::max<std::int64_t>(offsetOf(topaz::kVIS_TEXCOORD), 0);
    const std::int64_t colourAt = offsetOf(topaz::kVIS_COLOR);
    const bool hasColour = colourAt >= 0;
    const std::int64_t colour = std::max<std::int64_t>(colourAt, 0);
    // The bytes one corner's reads reach past its vertex start.
    const std::int64_t reach = std::max({position + 12, texcoord + 8, colour + 4});

    // A quad takes six indices and a remainder is dropped: 20 indices give 3 quads. With missing
    // bytes the count is 0, and an empty shape is still returned.
    std::uint32_t quads = batch._indexNumber / 6;
    if (vertices == nullptr || indexBytes == nullptr)
        quads = 0;
    // The buffers were sized from vertex data and capped in buildMesh, whereas this count comes
    // from the indices, so it can be larger and is cut to fit.
    if (quads > buffers->getMaxNum()) {
        failedCheck("billboard quads past the vertex data.", "quads <= _MaxNum", 1770);
        quads = buffers->getMaxNum();
    }
    BillBoardShape* shape = _pFactory->createBillBoardShape();
    if (shape == nullptr)
        return nullptr;
    shape->initializeOwned(quads, buffers,
                           hasColour ? scene::element::BBVertexFormat_PCT : scene::element::BBVertexFormat_PT);
    // The retain count this raises is what keeps buildMesh from deleting the shared buffers at its
    // end.
    shape->retainBuffers();
    shape->beginUpdate();
    // Stays all zero when there are no quads, so the index bytes are not touched in that case.
    std::uint16_t pattern[6] = {};
    if (quads > 0)
        std::memcpy(pattern, indexBytes + 2 * std::size_t(batch._indexStart), sizeof pattern);
    // The first triangle gives three corners and the second adds the one it does not share. For 0,
    // 1, 2, 2, 1, 3 slot 4 repeats corner 1, so slot 5 supplies 3 and the corners are 0, 1, 2, 3.
    std::uint16_t corner[4] = {pattern[0], pattern[1], pattern[2], pattern[4]};
    for (int k : {4, 5})
        if (pattern[k] != pattern[0] && pattern[k] != pattern[1] && pattern[k] != pattern[2]) {
            corner[3] = pattern[k];
            break;
        }
    // Only the camera type gets 0; the other billboard types reaching this point share 1.
    const std::uint32_t axis = v._billboardType == topaz::kBT_CAMERA ? 0u : 1u;
    std::uint32_t built = 0;
    for (; built < quads; ++built) {
        struct Corner {
            float p[3], u, v;
            std::uint32_t colour;
        } c[4];
        bool inside = true;
        for (int k = 0; k < 4; ++k) {
            // Each quad is taken to lie four vertices after the one before: quad 3, corner 2 at
            // stride 24 starts at (12 + 2) * 24 = 336. The sum is done in 64 bits so large counts
            // do not wrap.
            const std::int64_t at = (std::int64_t(built) * 4 + corner[k]) * std::int64_t(v._stride);
            // Checked before the corner is read. With a reach of 24, a start of 336 needs at least
            // 360 bytes; the first quad that fails ends the loop, and the quads before it are
            // kept.
            if (at + reach > std::int64_t(v._dataSize)) {
                inside = false;
                break;
            }
            const std::uint8_t* vertex = vertices + at;
            for (int i = 0; i < 3; ++i)
                c[k].p[i] = readFloat(vertex + position + 4 * i);
            c[k].u = readFloat(vertex + texcoord);
            c[k].v = readFloat(vertex + texcoord + 4);
            // Without a colour element this reads offset 0, which reach already covers, and the
            // value is ignored later.
            std::memcpy(&c[k].colour, vertex + colour, 4);
        }
        if (!inside) {
            failedCheck("billboard corner past the vertex data.", "vertex < _dataSize", 1810);
            break;
        }
        // Finds the two ends of the texture diagonal by the smallest and largest u + v. For (0,0),
        // (1,0), (0,1), (1,1) the sums are 0, 1, 1, 2, so lower is 0 and upper is 3. On equal sums
        // lower takes the last corner and upper keeps the first.
        int lower = 0, upper = 0;
        for (int k = 0; k < 4; ++k) {
            const float s = c[k].u + c[k].v;
            if (s <= c[lower].u + c[lower].v)
                lower = k;
            if (s > c[upper].u + c[upper].v)
                upper = k;
        }
        int rest[2], n = 0;
        for (int k = 0; k < 4 && n < 2; ++k)
            if (k != lower && k != upper)
                rest[n++] = k;
        if (n < 2) // a degenerate quad: all corners alike
            rest[0] = rest[1] = lower;
        // Of the two remaining corners, the one with the larger u lies along the width and the
        // other along the height. In the example above w is 1 and h is 2, and both distances are
        // measured from lower.
        const int w = c[rest[1]].u >= c[rest[0]].u ? rest[1] : rest[0];
        const int h = w == rest[1] ? rest[0] : rest[1];
        auto distance = [&c](int a, int b) {
            const float dx = c[a].p[0] - c[b].p[0], dy = c[a].p[1] - c[b].p[1], dz = c[a].p[2] - c[b].p[2];
            return std::sqrt(dx * dx + dy * dy + dz * dz);
        };
        // The middle of the diagonal is the centre of the quad, so the other two corners are not
        // needed for it.
        const agate::Vector3 centre((c[lower].p[0] + c[upper].p[0]) * 0.5f, (c[lower].p[1] + c[upper].p[1]) * 0.5f,
                                    (c[lower].p[2] + c[upper].p[2]) * 0.5f);
        shape->setBillBoard(built, centre, distance(w, lower), distance(h, lower), c[lower].u, c[lower].v, c[upper].u,
                            c[upper].v, 0.0f, axis);
        // A billboard carries one colour, so the lower corner's stands for all four; without a
        // colour element it is opaque white.
        shape->setColor(built, hasColour ? c[lower].colour : 0xFFFFFFFFu);
    }
    // Publishes only the quads fully read, which may be fewer than were asked for at
    // initialization.
    shape->setCount(built, 0);
    return shape;
}

// With blend targets, the total size is measured first and one buffer allocated; the nodes are
// then placed in it. Without targets that step is skipped.
void ModelLoader::buildTree(topaz::Tree* record, SceneTree* tree)
{
    const std::uint32_t blendCount = record->_blendTargetNumber;
    _pTree = tree;
    if (blendCount > 0) {
        // One block for the blend array, the run tables and the nodes reached from the root.
        std::uint64_t size = roomFor(sizeof(agate::Matrix34) * std::size_t(blendCount));
        std::uint64_t runs = 0;
        std::vector<std::uint32_t> slots;
        // Adds the room for one node and the run sizes of its shapes. buildNode uses the smaller
        // SceneNode when the factory returns no mesh, so the node room counted here is still
        // enough.
        auto count = [&](const topaz::Node* s) {
            size += s->_mesh != nullptr ? roomFor(sizeof(MeshNode)) : roomFor(sizeof(SceneNode));
            if (s->_mesh == nullptr)
                return;
            for (topaz::u32 i = 0; i < s->_mesh->getShapeNumber(); ++i) {
                const topaz::Shape* shape = s->_mesh->getShape(i);
                slots.clear();
                for (obsidian::s32 j = 0; j < shape->_blendTargetName.getCount(); ++j) {
                    // A name that finds no node counts as slot 0, the same fallback bindSkinning
                    // uses.
                    const topaz::Node* target = record->findNode(shape->_blendTargetName[j].c_str());
                    slots.push_back(target != nullptr ? jointSlot(target->_blendIndex, blendCount) : 0);
                }
                runs += scene::element::SkinningShape::getRunsSize(slots.data(), std::uint32_t(slots.size()),
                                                                   blendCount);
            }
        };
        // The nodes the build reaches: the root and everything under it.
        const topaz::Node* root = record->getNode(0);
        // The root is counted alone, without its siblings, because buildNode stops after it. Below
        // it, the stack holds first children and the inner loop follows their siblings.
        count(root);
        std::vector<const topaz::Node*> stack;
        if (root->_child != nullptr)
            stack.push_back(root->_child);
        while (!stack.empty()) {
            const topaz::Node* first = stack.back();
            stack.pop_back();
            for (const topaz::Node* s = first; s != nullptr; s = s->_sibling) {
                count(s);
                if (s->_child != nullptr)
                    stack.push_back(s->_child);
            }
        }
        size += roomFor(std::size_t(runs));
        tree->allocateBuffer(std::uint32_t(size));
        // The buffer must exist before the blend array and run area are set up, and buildNode
        // takes node room from the same tree afterwards.
        tree->createBlendArray(blendCount);
        tree->reserveRunArea(roomFor(std::size_t(runs)));
    }
    buildNode(record->getNode(0), nullptr, blendCount);
    // Binding waits for the whole tree and its node map, because a shape can name a blend target
    // that is built after the mesh itself.
    tree->updateNodeMap();
    if (blendCount > 0)
        bindSkinning(record->getNode(0), static_cast<SceneNode*>(tree->getRoot()));
    tree->updateArrays();
    // _pTree is valid only during the build; buildNode and bindSkinning must not be called outside
    // it.
    _pTree = nullptr;
}

// Walks the siblings in a loop and recurses into children, making exactly one node per record in
// record order. bindSkinning relies on this when it walks records and nodes side by side.
void ModelLoader::buildNode(topaz::Node* record, SceneNode* parent, std::uint32_t blendCount)
{
    SceneTree* tree = _pTree;
    for (topaz::Node* r = record; r != nullptr; r = r->_sibling) {
        SceneNode* node = nullptr;
        scene::element::Mesh* mesh = r->_mesh != nullptr ? makeMesh(r->_mesh) : nullptr;
        // Null means the node goes on the heap, either because the tree has no fixed buffer or
        // because the buffer gave no room. The size must follow the same mesh test as the
        // construction below.
        void* room = tree->isFixed() ? tree->allocateFromBuffer(mesh != nullptr ? roomFor(sizeof(MeshNode))
                                                                                : roomFor(sizeof(SceneNode)))
                                     : nullptr;
        if (mesh != nullptr)
            node = room != nullptr ? new (room) MeshNode(mesh) : new MeshNode(mesh);
        else
            node = room != nullptr ? new (room) SceneNode : new SceneNode;
        if (room != nullptr)
            node->setFixed();
        // Only a node without a mesh can become a bone; it is given its slot in the tree's blend
        // array. A negative index means it has none.
        if (mesh == nullptr && r->_blendIndex >= 0) {
            if (std::uint32_t(r->_blendIndex) < blendCount) {
                node->setMatrixArray(tree->getBlendArray(), r->_blendIndex);
            } else {
                // Its slot would lie outside the blend array: the node is no bone.
                char text[96];
                std::snprintf(text, sizeof text, "blend index %d past the %u blend targets.", int(r->_blendIndex),
                              unsigned(blendCount));
                failedCheck(text, "_blendIndex < _blendTargetNumber", 1880);
            }
        }
        node->setNames(r->getFullName(), r->getName());
        node->setBindInverse(r->_mtxWorldInv);
        node->setMatrix(r->_mtxLocal);
        node->setScale(r->_scale.x, r->_scale.y, r->_scale.z);
        node->setRotation(r->_rotation.x, r->_rotation.y, r->_rotation.z);
        node->setQuaternion(r->_quaternion.x, r->_quaternion.y, r->_quaternion.z, r->_quaternion.w);
        node->setTranslation(r->_translation.x, r->_translation.y, r->_translation.z);
        // The node is linked before its children are built, and the one node without a parent
        // becomes the root.
        if (parent != nullptr)
            parent->addChild(node);
        else
            tree->setRoot(node);
        if (r->_child != nullptr)
            buildNode(r->_child, node, blendCount);
        if (parent == nullptr)
            break; // the root has no siblings in the scene
    }
}

// Second pass of buildTree: resolves each blend target name to a joint slot and builds the runs of
// the skinning shapes. It needs _pTree set and its node map up to date.
void ModelLoader::bindSkinning(topaz::Node* record, SceneNode* node)
{
    SceneTree* tree = _pTree;
    const std::uint32_t blendCount = tree->getBlendArraySize();
    // Records and nodes advance together, so the pairing is by position, not by name.
    for (; record != nullptr && node != nullptr;
         record = record->_sibling, node = static_cast<SceneNode*>(node->getSibling())) {
        if (MeshNode::isMeshNode(node->getClassName()) && record->_mesh != nullptr) {
            scene::element::Mesh* mesh = static_cast<MeshNode*>(node)->getMesh();
            for (std::uint32_t i = 0; i < mesh->getShapeNumber() && i < record->_mesh->getShapeNumber(); ++i) {
                scene::element::Shape* shape = mesh->getShape(i);
                if (!scene::element::Shape::isSkinningShape(shape) ||
                    !shape->hasFlag(scene::element::Shape::kFlagSkinning))
                    continue;
                auto* skinning = static_cast<scene::element::SkinningShape*>(shape);
                const topaz::Shape* r = record->_mesh->getShape(i);
                for (obsidian::s32 j = 0; j < r->_blendTargetName.getCount(); ++j) {
                    const auto* target =
                        static_cast<const SceneNode*>(tree->findNodeByFullName(r->_blendTargetName[j].c_str()));
                    if (target == nullptr)
                        failedCheck("blend target not found.", "findNodeByFullName", 1915);
                    // A missing target is reported but still gets slot 0, so no bone entry is left
                    // unset.
                    skinning->setBoneIndex(std::uint32_t(j),
                                           target != nullptr ? jointSlot(target->getBlendIndex(), blendCount) : 0);
                }
                // Runs are built from the bone indices, so this comes after the loop has set them
                // all.
                skinning->buildRuns(tree);
            }
        }
        if (record->_child != nullptr && node->getChild() != nullptr)
            bindSkinning(record->_child, static_cast<SceneNode*>(node->getChild()));
        // buildNode made no siblings for the root, so the walk ends here even if the root record
        // has some.
        if (node == tree->getRoot())
            break;
    }
}

} // namespace jasper::resource
