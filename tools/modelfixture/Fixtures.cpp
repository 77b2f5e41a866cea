// The four model fixtures: a textured quad, a two-joint skinned strip, a billboard batch, two models sharing an image file.
#include "ModelFixture.h"

#include "modeldata/Enums.h"
#include "modeldata/Tree.h"

namespace modelfixture {

namespace {

// Builds complete model files in memory and returns their bytes. Records are made from the image
// up to the tree, because later calls take the pointers that earlier calls returned; file() comes
// last since it turns what was gathered into bytes. The textured quads share quadModel and differ
// in name, image file name and pixels, while the strip and the billboards lay out their own
// vertices. Vertex structs, declarations and literal strides describe the same bytes and have to
// change together.
struct TexturedVertex {
    float x, y, z, u, v;
};
// Position and texture coordinates take 12 + 8 bytes, the stride of 20 passed below; padding would
// shift the later vertices.
static_assert(sizeof(TexturedVertex) == 20);

const std::vector<Element> kTextured = {{topaz::kVIS_POSITION, topaz::kVET_FLOAT3, 0},
                                        {topaz::kVIS_TEXCOORD, topaz::kVET_FLOAT2, 0}};

Bytes quadModel(const char* name, const char* fileName, const Bytes& dds)
{
    const std::string n = name;
    ModelBuilder b(name);
    // The 2 × 2 size is stored as given and not read from the DDS, so dds has to hold an image of
    // that size.
    topaz::Image* image = b.addImage((n + "/image").c_str(), fileName, dds, 2, 2);
    topaz::Texture* texture = b.addTexture((n + "/texture").c_str(), image, "base");
    topaz::State* state = b.addState((n + "/state").c_str(), "modelfixture", {texture});
    topaz::VertexDeclaration* declaration = b.addDeclaration((n + "/layout").c_str(), kTextured);
    // Texture v grows downwards while y grows upwards, so the first pixel row ends up at the top,
    // at y 0.5.
    const TexturedVertex vertices[4] = {
        {-0.5f, 0.5f, 0, 0, 0}, {0.5f, 0.5f, 0, 1, 0}, {-0.5f, -0.5f, 0, 0, 1}, {0.5f, -0.5f, 0, 1, 1}};
    topaz::VertexBuffer* vb = b.addVertexBuffer((n + "/vertices").c_str(), declaration, vertices, sizeof vertices, 20);
    topaz::IndexBuffer* ib = b.addIndexBuffer((n + "/indices").c_str(), {0, 1, 2, 2, 1, 3});
    topaz::Batch* batch = b.addBatch((n + "/batch").c_str(), vb, ib, 0, 6, 0, 3);
    topaz::Mesh* mesh = b.addMesh((n + "/mesh").c_str());
    b.addShape(mesh, (n + "/shape").c_str(), state, batch);
    topaz::Tree* tree = b.addTree((n + "/tree").c_str());
    b.addNode(tree, (n + "/root").c_str(), nullptr, mesh);
    return b.file();
}

} // namespace

Bytes fourColourDds() { return makeDds(2, 2, {kRed, kGreen, kBlue, kWhite}); }

Bytes texturedQuad() { return quadModel("quad", "quad.dds", fourColourDds()); }

Bytes sharedImageA() { return quadModel("shareA", "shared.dds", fourColourDds()); }

// Its chunk is still its own, "shareB/image.dds", because chunk names come from the record's full
// name.
Bytes sharedImageB() { return quadModel("shareB", "shared.dds", makeDds(2, 2, {kBlue, kBlue, kBlue, kBlue})); }

Bytes skinnedStrip()
{
    ModelBuilder b("strip");
    topaz::Image* image = b.addImage("strip/image", "strip.dds", makeDds(1, 1, {kGreen}), 1, 1);
    topaz::Texture* texture = b.addTexture("strip/texture", image, "base");
    topaz::State* state = b.addState("strip/state", "modelfixture_skin", {texture});
    topaz::VertexDeclaration* declaration =
        b.addDeclaration("strip/layout", {{topaz::kVIS_POSITION, topaz::kVET_FLOAT3, 0},
                                          {topaz::kVIS_TEXCOORD, topaz::kVET_FLOAT2, 0},
                                          {topaz::kVIS_BLENDINDICES, topaz::kVET_FLOAT1, 0}});
    // Six floats, 24 bytes, as the stride below says. The joint number is a float because the
    // layout declares it kVET_FLOAT1. The row at y 0 is stored twice, as vertices 0, 1 and 6, 7,
    // so that the two edges can follow different joints.
    struct Vertex {
        float x, y, z, u, v, joint;
    };
    // Joint i of the shape, as its vertices name it: 0 the lower quad, 1 the upper.
    const Vertex vertices[8] = {
        {-0.2f, 0.0f, 0, 0, 0, 0},  {0.2f, 0.0f, 0, 1, 0, 0},  {-0.2f, -0.8f, 0, 0, 1, 0}, {0.2f, -0.8f, 0, 1, 1, 0},
        {-0.2f, 0.8f, 0, 0, 0, 1},  {0.2f, 0.8f, 0, 1, 0, 1},  {-0.2f, 0.0f, 0, 0, 1, 1},  {0.2f, 0.0f, 0, 1, 1, 1}};
    topaz::VertexBuffer* vb = b.addVertexBuffer("strip/vertices", declaration, vertices, sizeof vertices, 24);
    topaz::IndexBuffer* ib = b.addIndexBuffer("strip/indices", {0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7});
    topaz::Batch* batch = b.addBatch("strip/batch", vb, ib, 0, 12, 0, 7);
    topaz::Mesh* mesh = b.addMesh("strip/mesh");
    // The position of a name in this list is the joint number in the vertices: 1 means
    // "strip/joint1". The nodes do not exist yet, so the names have to match the full names given
    // to addNode below.
    b.addShape(mesh, "strip/shape", state, batch, 0x2, {"strip/root", "strip/joint1"});
    topaz::Tree* tree = b.addTree("strip/tree", 2);
    topaz::Node* root = b.addNode(tree, "strip/root", nullptr, nullptr, 0);
    b.addNode(tree, "strip/joint1", root, nullptr, 1);
    // Linked after joint1 as root's second child; it keeps the default blend index of -1 and takes
    // neither of the two slots.
    b.addNode(tree, "strip/skin", root, mesh);
    return b.file();
}

Bytes billboardBatch()
{
    ModelBuilder b("billboards");
    topaz::Image* image = b.addImage("billboards/image", "billboards.dds", fourColourDds(), 2, 2);
    topaz::Texture* texture = b.addTexture("billboards/texture", image, "base");
    topaz::State* state = b.addState("billboards/state", "modelfixture_billboard", {texture});
    topaz::VertexDeclaration* declaration =
        b.addDeclaration("billboards/layout", {{topaz::kVIS_POSITION, topaz::kVET_FLOAT3, 0},
                                               {topaz::kVIS_COLOR, topaz::kVET_COLOR, 0},
                                               {topaz::kVIS_TEXCOORD, topaz::kVET_FLOAT2, 0}});
    struct Vertex {
        float x, y, z;
        std::uint32_t colour;
        float u, v;
    };
    static_assert(sizeof(Vertex) == 24);
    // Corners top left, top right, bottom left, bottom right; each quad takes
    // a quarter of the texture: the red texel, then the green one.
    auto quad = [](float cx, float u0, Vertex* out) {
        out[0] = {cx - 0.2f, 0.2f, 0, 0xFFFFFFFFu, u0, 0.0f};
        out[1] = {cx + 0.2f, 0.2f, 0, 0xFFFFFFFFu, u0 + 0.5f, 0.0f};
        out[2] = {cx - 0.2f, -0.2f, 0, 0xFFFFFFFFu, u0, 0.5f};
        out[3] = {cx + 0.2f, -0.2f, 0, 0xFFFFFFFFu, u0 + 0.5f, 0.5f};
    };
    Vertex vertices[8];
    quad(-0.5f, 0.0f, vertices);
    // Fills vertices 4 to 7: x 0.3 to 0.7 and u 0.5 to 1, against -0.7 to -0.3 and 0 to 0.5 for
    // the first quad.
    quad(0.5f, 0.5f, vertices + 4);
    topaz::VertexBuffer* vb =
        b.addVertexBuffer("billboards/vertices", declaration, vertices, sizeof vertices, 24, topaz::kBT_CAMERA);
    topaz::IndexBuffer* ib = b.addIndexBuffer("billboards/indices", {0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7});
    topaz::Batch* batch = b.addBatch("billboards/batch", vb, ib, 0, 12, 0, 7);
    topaz::Mesh* mesh = b.addMesh("billboards/mesh");
    b.addShape(mesh, "billboards/shape", state, batch);
    topaz::Tree* tree = b.addTree("billboards/tree");
    b.addNode(tree, "billboards/root", nullptr, mesh);
    return b.file();
}

} // namespace modelfixture
