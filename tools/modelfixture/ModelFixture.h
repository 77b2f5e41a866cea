// Model files made in code: records built in memory, chunk 0 stored by the object-stream writer, the container around it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "math/Matrix34.h"
#include "objects/ObjectVector.h"
#include "objects/StreamWriter.h"

namespace topaz {
class Database;
class Image;
class Texture;
class State;
class VertexDeclaration;
class VertexBuffer;
class IndexBuffer;
class Batch;
class Mesh;
class Shape;
class Tree;
class Node;
} // namespace topaz

namespace modelfixture {

using Bytes = std::vector<std::uint8_t>;

struct Chunk {
    std::string name;
    Bytes bytes;
    std::uint32_t word0 = 0, word1 = 0;
};

// The 128-byte header, the 1,024-byte entries and the chunks in order, each
// starting on a 16-byte boundary.
Bytes writeContainer(const std::vector<Chunk>& chunks);

// A DDS file of 32-bit A8R8G8B8 pixels, width × height, one level; pixels
// row by row as 0xAARRGGBB.
Bytes makeDds(std::uint32_t width, std::uint32_t height, const std::vector<std::uint32_t>& pixels);

struct Element {
    std::uint32_t semantics, type, index;
};

// One model's records; every record lives in the writer's object database,
// and the database's lists hold the ones a model lists.
class ModelBuilder {
public:
    explicit ModelBuilder(const char* name);
    ~ModelBuilder();
    ModelBuilder(const ModelBuilder&) = delete;
    ModelBuilder& operator=(const ModelBuilder&) = delete;

    topaz::Database* database() const { return _database; }
    topaz::Image* addImage(const char* fullName, const char* fileName, const Bytes& dds, std::uint32_t width,
                           std::uint32_t height);
    topaz::Texture* addTexture(const char* fullName, topaz::Image* image, const char* type);
    topaz::State* addState(const char* fullName, const char* shaderName, const std::vector<topaz::Texture*>& textures);
    topaz::VertexDeclaration* addDeclaration(const char* fullName, const std::vector<Element>& elements);
    topaz::VertexBuffer* addVertexBuffer(const char* fullName, topaz::VertexDeclaration* declaration,
                                         const void* data, std::uint32_t size, std::uint32_t stride,
                                         std::uint32_t billboardType = 0);
    topaz::IndexBuffer* addIndexBuffer(const char* fullName, const std::vector<std::uint16_t>& indices);
    topaz::Batch* addBatch(const char* fullName, topaz::VertexBuffer* vertices, topaz::IndexBuffer* indices,
                           std::uint32_t indexStart, std::uint32_t indexNumber, std::uint32_t startNumber,
                           std::uint32_t endNumber);
    topaz::Mesh* addMesh(const char* fullName);
    topaz::Shape* addShape(topaz::Mesh* mesh, const char* fullName, topaz::State* state, topaz::Batch* batch,
                           std::uint32_t flag = 0, const std::vector<std::string>& blendTargets = {});
    topaz::Tree* addTree(const char* fullName, std::uint32_t blendTargetNumber = 0);
    // Appended to the tree's node list and linked as the parent's last child
    // (the root when parent is null).
    topaz::Node* addNode(topaz::Tree* tree, const char* fullName, topaz::Node* parent, topaz::Mesh* mesh = nullptr,
                         std::int32_t blendIndex = -1, const agate::Matrix34& local = agate::Matrix34::identity());
    // Stores a record made outside the builder in the stream too.
    void keep(obsidian::Object* record) { _writer.add(record); }
    // A chunk of raw bytes (records name it in their _chunkFileName).
    void addChunk(const char* name, const Bytes& bytes);

    // Fills the records' lists from what was added (once; stream and file
    // do it when it was not done). A test may change records after it.
    void fillLists();
    // The object stream of the database (chunk 0's bytes).
    Bytes stream();
    // The whole model file.
    Bytes file();

private:
    template <class T>
    T* create(const char* fullName);
    // The lists are filled into their records when the stream is made.
    void addTo(obsidian::ObjectVector& list, obsidian::Object* record);

    obsidian::StreamWriter _writer;
    topaz::Database* _database;
    std::vector<Chunk> _chunks;
    std::map<obsidian::ObjectVector*, std::vector<obsidian::Object*>> _lists;
    bool _filled = false;
};

// The fixtures. Coordinates are clip coordinates: the test shaders draw
// positions as they are.
constexpr std::uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu, kWhite = 0xFFFFFFFFu;
// Texels of the four-colour 2 × 2 image: (0,0) red, (1,0) green, (0,1) blue, (1,1) white.
Bytes fourColourDds();
// "quad": one textured quad over clip x and y from -0.5 to 0.5, texture point-sampled.
Bytes texturedQuad();
// "strip": two quads on two joints, x from -0.2 to 0.2, the lower one y -0.8..0 on
// joint "strip/root" (slot 0), the upper y 0..0.8 on "strip/joint1" (slot 1); drawn green.
Bytes skinnedStrip();
// "billboards": two camera billboards 0.4 × 0.4 at (-0.5, 0) and (0.5, 0)
// sampling the red and the green texel.
Bytes billboardBatch();
// Two quads whose images share the file name "shared.dds": "shareA" holds
// the four-colour image, "shareB" an all-blue one.
Bytes sharedImageA();
Bytes sharedImageB();

// The chunks and records of a model file as text (the dump tool).
std::string dumpModel(const Bytes& file);

} // namespace modelfixture
