// The model fixture writer: records in memory, their object stream as chunk 0, the chunk container around it.
#include "ModelFixture.h"

#include <cstdio>
#include <cstring>
#include <map>

#include "modeldata/Batch.h"
#include "modeldata/Buffer.h"
#include "modeldata/ChunkHeader.h"
#include "modeldata/Database.h"
#include "modeldata/Image.h"
#include "modeldata/Shape.h"
#include "modeldata/State.h"
#include "modeldata/Tree.h"
#include "modeldata/VertexDeclaration.h"

namespace modelfixture {

namespace {

// Gathers a model's records and raw data and lays them out as one file. ModelBuilder creates
// records in its writer, notes in _lists which record belongs to which list, and puts image,
// vertex and index bytes in _chunks under the name the record keeps in _chunkFileName. stream()
// first copies the noted members into the lists and then takes the writer's bytes; file() stores
// these in chunk 0 and hands the chunks to writeContainer. Records have to be added before the
// first of these calls, because the lists are filled once.
void put(Bytes& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}

template <class T>
void fill(obsidian::ObjectVector& vector, const std::vector<T*>& items)
{
    vector.resize(obsidian::s32(items.size()));
    for (std::size_t i = 0; i < items.size(); ++i)
        vector.set(obsidian::s32(i), items[i]);
}

} // namespace

Bytes writeContainer(const std::vector<Chunk>& chunks)
{
    const std::uint32_t n = std::uint32_t(chunks.size());
    // The zeroed entry table is reserved before the data, so data can be appended while entries
    // are filled in. For two chunks, data starts at 128 + 2 * 1024 = 2176; if the first is 100
    // bytes long it ends at 2276 and the second starts at 2288.
    Bytes out(topaz::ChunkHeaderInfo::kHeaderSize + std::size_t(n) * topaz::ChunkEntry::kEntrySize, 0);
    out[0] = 0x41, out[1] = 0x5A, out[2] = 0x50, out[3] = 0x54;
    put(out, 4, n);
    for (std::uint32_t i = 0; i < n; ++i) {
        while (out.size() % 16 != 0)
            out.push_back(0);
        // An offset and not a pointer, because appending can move the buffer.
        const std::size_t entry = topaz::ChunkHeaderInfo::kHeaderSize + std::size_t(i) * topaz::ChunkEntry::kEntrySize;
        // At most 511 bytes, so a zero ends the name in its 512-byte field.
        std::memcpy(&out[entry], chunks[i].name.c_str(), std::min<std::size_t>(chunks[i].name.size(), 511));
        put(out, entry + 512, chunks[i].word0);
        put(out, entry + 516, chunks[i].word1);
        put(out, entry + 520, std::uint32_t(chunks[i].bytes.size()));
        // The size before the append is the chunk's offset from the start of the file.
        put(out, entry + 524, std::uint32_t(out.size()));
        out.insert(out.end(), chunks[i].bytes.begin(), chunks[i].bytes.end());
    }
    return out;
}

Bytes makeDds(std::uint32_t width, std::uint32_t height, const std::vector<std::uint32_t>& pixels)
{
    // Four bytes of signature and the 124-byte header, whose size is stored at offset 4; fields
    // not set below stay zero.
    Bytes b(128, 0);
    b[0] = 'D', b[1] = 'D', b[2] = 'S', b[3] = ' ';
    put(b, 4, 124);
    put(b, 8, 0x1007);   // caps, height, width, pixel format
    put(b, 12, height);
    put(b, 16, width);
    put(b, 28, 1);       // one level
    put(b, 76, 32);      // pixel format size
    put(b, 80, 0x41);    // RGB with alpha
    put(b, 88, 32);
    put(b, 92, 0x00FF0000);
    put(b, 96, 0x0000FF00);
    put(b, 100, 0x000000FF);
    put(b, 104, 0xFF000000);
    put(b, 108, 0x1000); // texture
    // Low byte first, so 0xFFFF0000 becomes 00 00 FF FF, which the masks above read as opaque red.
    // The count is not compared with the size, so the caller has to pass width * height pixels.
    for (std::uint32_t p : pixels)
        for (int i = 0; i < 4; ++i)
            b.push_back(std::uint8_t(p >> (8 * i)));
    return b;
}

ModelBuilder::ModelBuilder(const char* name)
{
    topaz::ensureClasses();
    _database = _writer.create<topaz::Database>();
    _database->_fullName = name;
    _database->_name = name;
    // Reserves slot 0, which file() fills; addChunk appends behind it.
    _chunks.push_back(Chunk{"database", {}});
}

ModelBuilder::~ModelBuilder() = default;

// Keyed by the address of the list, which lies inside a record; the list itself stays untouched
// until fillLists. Members keep the order in which they were added.
void ModelBuilder::addTo(obsidian::ObjectVector& list, obsidian::Object* record) { _lists[&list].push_back(record); }

// Takes the short name from behind the last slash: "strip/joint1" gives "joint1", and a name
// without a slash is used whole.
template <class T>
T* ModelBuilder::create(const char* fullName)
{
    T* record = _writer.create<T>();
    record->_fullName = fullName;
    const char* slash = std::strrchr(fullName, '/');
    record->_name = slash != nullptr ? slash + 1 : fullName;
    return record;
}

topaz::Image* ModelBuilder::addImage(const char* fullName, const char* fileName, const Bytes& dds,
                                     std::uint32_t width, std::uint32_t height)
{
    auto* r = create<topaz::Image>(fullName);
    r->_fileName = fileName;
    r->_chunkFileName = (std::string(fullName) + ".dds").c_str();
    r->_width = width;
    r->_height = height;
    r->_maxMipmapLevel = 1;
    // Counts the DDS header too: 128 + 16 = 144 for a 2 × 2 image.
    r->_dataSize = std::uint32_t(dds.size());
    addChunk(r->_chunkFileName.c_str(), dds);
    addTo(_database->_image, r);
    return r;
}

topaz::Texture* ModelBuilder::addTexture(const char* fullName, topaz::Image* image, const char* type)
{
    auto* r = create<topaz::Texture>(fullName);
    r->_image = image;
    r->_textureType = type;
    // Point sampling and clamping keep neighbouring texels out of a sample, so a sampled colour is
    // one texel's own.
    r->_minFilter = r->_magFilter = r->_mipFilter = topaz::kFILTER_POINT;
    r->_wrapU = r->_wrapV = topaz::kWRAP_CLAMP;
    addTo(_database->_texture, r);
    return r;
}

topaz::State* ModelBuilder::addState(const char* fullName, const char* shaderName,
                                     const std::vector<topaz::Texture*>& textures)
{
    auto* r = create<topaz::State>(fullName);
    r->_shaderName = shaderName;
    r->_lighting = "constant";
    r->_cullMode = topaz::kCULLMODE_NONE;
    for (topaz::Texture* t : textures)
        addTo(r->_texture, t);
    addTo(_database->_state, r);
    return r;
}

topaz::VertexDeclaration* ModelBuilder::addDeclaration(const char* fullName, const std::vector<Element>& elements)
{
    auto* r = create<topaz::VertexDeclaration>(fullName);
    r->createVertexElements(obsidian::s32(elements.size()));
    for (std::size_t i = 0; i < elements.size(); ++i) {
        topaz::VertexElement* e = r->getElement(std::uint32_t(i));
        e->_semantics = topaz::VertexInputSemantics(elements[i].semantics);
        e->_elementType = topaz::VertexElementType(elements[i].type);
        e->_index = elements[i].index;
        // The elements come from the declaration and not from create, so they have to be handed to
        // the writer here.
        _writer.add(e);
    }
    addTo(_database->_vertexDeclaration, r);
    return r;
}

topaz::VertexBuffer* ModelBuilder::addVertexBuffer(const char* fullName, topaz::VertexDeclaration* declaration,
                                                   const void* data, std::uint32_t size, std::uint32_t stride,
                                                   std::uint32_t billboardType)
{
    auto* r = create<topaz::VertexBuffer>(fullName);
    r->_vertexDeclaration = declaration;
    r->_dataSize = size;
    r->_stride = stride;
    // 80 bytes at stride 20 give 4 vertices; a stride of 0 gives 0 instead of a division by zero.
    r->_vertexNumber = stride != 0 ? size / stride : 0;
    r->_billboardType = topaz::BillboardType(billboardType);
    r->_chunkFileName = (std::string(fullName) + ".vb").c_str();
    const auto* p = static_cast<const std::uint8_t*>(data);
    addChunk(r->_chunkFileName.c_str(), Bytes(p, p + size));
    addTo(_database->_vertexBuffer, r);
    return r;
}

topaz::IndexBuffer* ModelBuilder::addIndexBuffer(const char* fullName, const std::vector<std::uint16_t>& indices)
{
    auto* r = create<topaz::IndexBuffer>(fullName);
    r->_indexNumber = std::uint32_t(indices.size());
    r->_chunkFileName = (std::string(fullName) + ".ib").c_str();
    Bytes bytes;
    for (std::uint16_t i : indices)
        bytes.push_back(std::uint8_t(i)), bytes.push_back(std::uint8_t(i >> 8));
    addChunk(r->_chunkFileName.c_str(), bytes);
    addTo(_database->_indexBuffer, r);
    return r;
}

topaz::Batch* ModelBuilder::addBatch(const char* fullName, topaz::VertexBuffer* vertices, topaz::IndexBuffer* indices,
                                     std::uint32_t indexStart, std::uint32_t indexNumber, std::uint32_t startNumber,
                                     std::uint32_t endNumber)
{
    auto* r = create<topaz::Batch>(fullName);
    addTo(r->_vertexBufferList, vertices);
    r->_indexBuffer = indices;
    r->_indexStart = indexStart;
    r->_indexNumber = indexNumber;
    r->_startNumber = startNumber;
    r->_endNumber = endNumber;
    // endNumber is inclusive: 0 to 7 gives 8. It must not lie below startNumber, as the
    // subtraction is unsigned.
    r->_vertexNumber = endNumber - startNumber + 1;
    r->_primitiveNumber = indexNumber / 3;
    addTo(_database->_batch, r);
    return r;
}

topaz::Mesh* ModelBuilder::addMesh(const char* fullName)
{
    auto* r = create<topaz::Mesh>(fullName);
    addTo(_database->_mesh, r);
    return r;
}

topaz::Shape* ModelBuilder::addShape(topaz::Mesh* mesh, const char* fullName, topaz::State* state, topaz::Batch* batch,
                                     std::uint32_t flag, const std::vector<std::string>& blendTargets)
{
    auto* r = create<topaz::Shape>(fullName);
    r->_state = state;
    r->_batch = batch;
    r->_flag = flag;
    // Filled at once and not through _lists, since these are strings and not records.
    r->_blendTargetName.resize(obsidian::s32(blendTargets.size()));
    for (std::size_t i = 0; i < blendTargets.size(); ++i)
        r->_blendTargetName[obsidian::s32(i)] = blendTargets[i].c_str();
    r->_boundingSphere = agate::Vector4(0, 0, 0, 1);
    r->_boundingBoxSize = agate::Vector3(1, 1, 0);
    addTo(mesh->_shape, r);
    return r;
}

topaz::Tree* ModelBuilder::addTree(const char* fullName, std::uint32_t blendTargetNumber)
{
    auto* r = create<topaz::Tree>(fullName);
    r->_blendTargetNumber = blendTargetNumber;
    addTo(_database->_tree, r);
    return r;
}

topaz::Node* ModelBuilder::addNode(topaz::Tree* tree, const char* fullName, topaz::Node* parent, topaz::Mesh* mesh,
                                   std::int32_t blendIndex, const agate::Matrix34& local)
{
    auto* r = create<topaz::Node>(fullName);
    r->_mesh = mesh;
    r->_blendIndex = blendIndex;
    r->_mtxLocal = local;
    r->_mtxWorld = local;
    r->_parent = parent;
    if (parent != nullptr) {
        // link points at the field to set, first the parent's _child and then the _sibling of each
        // child passed, so a parent without children needs no special case. With joint1 already
        // under root, skin lands in joint1's _sibling.
        topaz::Node** link = &parent->_child;
        while (*link != nullptr)
            link = &(*link)->_sibling;
        *link = r;
        // Uses the parent's world matrix as it is now; a later change to the parent does not reach
        // this node.
        r->_mtxWorld.setMul(parent->_mtxWorld, local);
    }
    // Comes after the parent's transform is in, so that the final world matrix is inverted.
    r->_mtxWorldInv.inverse(r->_mtxWorld);
    r->_translation = agate::Vector3(local.m[3], local.m[7], local.m[11]);
    addTo(tree->_node, r);
    return r;
}

void ModelBuilder::addChunk(const char* name, const Bytes& bytes) { _chunks.push_back(Chunk{name, bytes}); }

void ModelBuilder::fillLists()
{
    // A second fill would overwrite what a test changed in the lists since the first.
    if (_filled)
        return;
    for (auto& [vector, items] : _lists)
        fill(*vector, items);
    _filled = true;
}

Bytes ModelBuilder::stream()
{
    fillLists();
    return _writer.bytes();
}

Bytes ModelBuilder::file()
{
    _chunks[0].bytes = stream();
    return writeContainer(_chunks);
}

} // namespace modelfixture
