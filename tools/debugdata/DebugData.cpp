// The debug scenes' files made in code: the 3D test's model and its animation, the 2D test's texture.
#include "DebugData.h"

#include <cmath>

#include "AnimFixture.h"
#include "ModelFixture.h"
#include "PlaceholderSheet.h"
#include "modeldata/Enums.h"
#include "modeldata/Tree.h"

namespace debugdata {

namespace {

// Builds one labelled crop in sheet pixels, (x, y) being its corner and w, h its size.
micaset::CropText panel(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, const char* label,
                        std::uint32_t colour, const char* shape = "")
{
    micaset::CropText c;
    c.x = x, c.y = y, c.w = w, c.h = h;
    c.label = label;
    c.shape = shape;
    c.color = colour;
    c.colorGiven = true;
    return c;
}

} // namespace

Bytes umbelModel()
{
    micaset::SheetText sheet;
    sheet.width = sheet.height = 128;
    sheet.crops.push_back(panel(0, 0, 128, 128, "UMBEL", 0xFFF1C40Fu, "star"));
    // The size given here must match the sheet's width and height above, as the painted pixels are
    // passed on without it.
    const Bytes dds = micaset::encodeDds(micaset::paintSheet(sheet), 128, 128);

    // The model is built from the leaves up, since each add call takes pointers that earlier ones
    // returned: image, texture, state, then buffers, batch, mesh and last the tree.
    modelfixture::ModelBuilder b("umbel");
    topaz::Image* image = b.addImage("umbel/image", "umbel.dds", dds, 128, 128);
    topaz::Texture* texture = b.addTexture("umbel/texture", image, "base");
    topaz::State* state = b.addState("umbel/state", "modelfixture", {texture});
    topaz::VertexDeclaration* declaration = b.addDeclaration(
        "umbel/layout", {{topaz::kVIS_POSITION, topaz::kVET_FLOAT3, 0}, {topaz::kVIS_TEXCOORD, topaz::kVET_FLOAT2, 0}});
    struct Vertex {
        float x, y, z, u, v;
    };
    // Three floats of position and two of texture coordinate make 12 + 8 = 20 bytes, the stride
    // passed to addVertexBuffer; padding or a new field stops the build here.
    static_assert(sizeof(Vertex) == 20);
    // Top left, top right, bottom left, bottom right: v is 0 at y = 0.4, so the picture's first
    // row is at the top.
    const Vertex vertices[4] = {
        {-0.4f, 0.4f, 0, 0, 0}, {0.4f, 0.4f, 0, 1, 0}, {-0.4f, -0.4f, 0, 0, 1}, {0.4f, -0.4f, 0, 1, 1}};
    topaz::VertexBuffer* vb = b.addVertexBuffer("umbel/vertices", declaration, vertices, sizeof vertices, 20);
    // Two triangles share the edge between vertices 1 and 2, and both run clockwise seen from +z.
    topaz::IndexBuffer* ib = b.addIndexBuffer("umbel/indices", {0, 1, 2, 2, 1, 3});
    topaz::Batch* batch = b.addBatch("umbel/batch", vb, ib, 0, 6, 0, 3);
    topaz::Mesh* mesh = b.addMesh("umbel/mesh");
    b.addShape(mesh, "umbel/shape", state, batch);
    topaz::Tree* tree = b.addTree("umbel/tree");
    b.addNode(tree, "umbel/root", nullptr, mesh);
    return b.file();
}

Bytes umbelAnimation()
{
    animfixture::AnimBuilder b;
    b.animationName = "umbel";
    b.frameNumber = kUmbelFrames;
    // This must stay the name of the node umbelModel adds, as it is what ties the track to the
    // model.
    b.names = {"umbel/root"};
    animfixture::NodeRecord node;
    node.flags = 0x2; // the rotation is sampled, translation and scale keep their defaults
    std::vector<float> zero(kUmbelFrames + 1, 0.0f), z, w;
    // The end frame is included, giving 61 samples, as many as zero holds. Frame 0 is z = 0, w =
    // 1; frame 30 is z = 1, w = 0, half a turn; frame 60 is w = -1 with z nearly 0, the same
    // rotation as frame 0.
    for (std::int32_t f = 0; f <= kUmbelFrames; ++f) {
        // Half the angle: the samples are a unit quaternion about z.
        const double half = 3.14159265358979 * f / kUmbelFrames;
        z.push_back(float(std::sin(half)));
        w.push_back(float(std::cos(half)));
    }
    node.rotation[0] = animfixture::addFloatSamples(b, zero);
    // The x and y parts are zero throughout, so they share one run of samples.
    node.rotation[1] = node.rotation[0];
    node.rotation[2] = animfixture::addFloatSamples(b, z);
    node.rotation[3] = animfixture::addFloatSamples(b, w);
    b.nodes.push_back(node);
    return b.file();
}

Bytes testTexture()
{
    micaset::SheetText sheet;
    sheet.width = sheet.height = 1024;
    sheet.background = 0xFF202830u;
    // The three panels tile the sheet without gap or overlap: 400 + 624 = 1024 across the upper
    // half, and 512 + 512 = 1024 down.
    sheet.crops = {
        panel(0, 0, 400, 512, "1024x1024", 0xFF2980B9u),
        panel(400, 0, 624, 512, "RIGHT", 0xFF7F8C8Du),
        panel(0, 512, 1024, 512, "BOTTOM", 0xFF7F8C8Du),
    };
    return micaset::encodeDds(micaset::paintSheet(sheet), 1024, 1024);
}

} // namespace debugdata
