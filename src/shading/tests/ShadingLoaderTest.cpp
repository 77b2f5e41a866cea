// The shading layer's preparation pass on small models: normalisation, roughness levels, visibility, shadow copies and their bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ModelFixture.h"
#include "RendererTestSupport.h"
#include "TestSupport.h"
#include "jasper/resource/ResourceManager.h"
#include "jasper/resource/State.h"
#include "jasper/scene/element/Material.h"
#include "jasper/scene/element/SceneTree.h"
#include "modeldata/Batch.h"
#include "modeldata/Buffer.h"
#include "modeldata/Database.h"
#include "modeldata/Enums.h"
#include "modeldata/Image.h"
#include "modeldata/Shape.h"
#include "modeldata/State.h"
#include "modeldata/VertexDeclaration.h"
#include "shading/GeometryShape.h"
#include "shading/Mesh.h"
#include "shading/ModelLoader.h"
#include "shading/PreparationPass.h"

using modelfixture::ModelBuilder;

namespace {

// Builds small models in memory, loads them through the shading layer's ModelLoader, and checks
// both the database records the preparation pass leaves and the objects built from them. A test
// describes its shapes as ShapeDesc values with Param lists, and model() turns these into file
// bytes. An Engine is declared first in each test, so it outlives the loaders and is there before
// anything is created. Tests that load end with finish() and then one frame, after giving up the
// scene tree if they made one. The last test needs no model and checks how a mesh picks its shader
// selector.
struct Param {
    const char* name;
    std::uint32_t type; // 0 float, 1 integer, 2 colour
    float a, b = 0, c = 0, d = 0;
};

// Replaces the parameters of r with the given ones, in order. Duplicate names are allowed and stay
// separate entries, which one normalisation case depends on.
void setParameters(ModelBuilder& b, topaz::Resource* r, const std::vector<Param>& params)
{
    r->createUserParameters(std::uint32_t(params.size()));
    for (std::size_t i = 0; i < params.size(); ++i) {
        topaz::Parameter* p = r->getUserParameter(std::uint32_t(i));
        auto* v = static_cast<topaz::Variant*>(topaz::Variant::ensureClass()->create());
        p->_name = params[i].name;
        // The type word is only a label here: the float, integer and colour fields are all filled
        // from the same numbers. The normaliser reads the field it wants by parameter name and
        // does not look at the type.
        v->_variantType = params[i].type;
        v->_valueF32 = params[i].a;
        v->_valueS32 = std::int32_t(params[i].a);
        v->_valueColor = {params[i].a, params[i].b, params[i].c, params[i].d};
        p->_value = v; // the parameter takes the creator's reference
        b.keep(p);
        b.keep(v);
    }
}

// Position (12), normal (12), texture coordinate (8), blend weight (4): 36 bytes a vertex.
const std::vector<modelfixture::Element> kWide = {{topaz::kVIS_POSITION, topaz::kVET_FLOAT3, 0},
                                                  {topaz::kVIS_NORMAL, topaz::kVET_FLOAT3, 0},
                                                  {topaz::kVIS_TEXCOORD, topaz::kVET_FLOAT2, 0},
                                                  {topaz::kVIS_BLENDWEIGHT, topaz::kVET_FLOAT1, 0}};

// Fills three vertices with a byte pattern, not with meaningful floats, since the tests compare
// raw bytes. A step of 7 shares no factor with 256, so the 108 bytes all differ and a copy from a
// wrong offset shows up. Vertex 1, for example, starts at byte 36 with the value 253.
std::vector<std::uint8_t> wideVertices()
{
    std::vector<std::uint8_t> bytes(3 * 36);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = std::uint8_t(i * 7 + 1);
    return bytes;
}

// One shape of a test model. Its name becomes the prefix of its state, buffer and batch, so shape
// "a" gets "m/a/state" and "m/a/vb".
struct ShapeDesc {
    const char* name;
    std::vector<Param> params;
    topaz::FillType fill = topaz::kFILL_OPAQUE;
    const char* layout = "m/layout"; // shapes may share one layout
};

// One mesh, one state, batch and buffer per shape, over the layouts named.
modelfixture::Bytes model(const std::vector<ShapeDesc>& shapes, bool environment = false)
{
    ModelBuilder b("m");
    topaz::Image* image = b.addImage("m/image", "m.dds", modelfixture::fourColourDds(), 2, 2);
    topaz::Texture* base = b.addTexture("m/base", image, "base");
    // The base texture is slot 0 of each state, with the two environment textures after it in
    // slots 1 and 2. RoughnessLevels checks the slots by these indices.
    std::vector<topaz::Texture*> textures{base};
    if (environment) {
        textures.push_back(b.addTexture("m/env1", image, "environment"));
        textures.push_back(b.addTexture("m/env2", image, "environment"));
    }
    std::map<std::string, topaz::VertexDeclaration*> layouts;
    topaz::IndexBuffer* ib = b.addIndexBuffer("m/indices", {0, 1, 2});
    topaz::Mesh* mesh = b.addMesh("m/mesh");
    const std::vector<std::uint8_t> vertices = wideVertices();
    for (const ShapeDesc& s : shapes) {
        const std::string n = std::string("m/") + s.name;
        topaz::State* state = b.addState((n + "/state").c_str(), "x", textures);
        state->_fillType = s.fill;
        setParameters(b, state, s.params);
        // A layout is created the first time its name is seen, so shapes naming the same one share
        // a single declaration. The shadow test needs this to check a layout used by two casters.
        if (layouts.count(s.layout) == 0)
            layouts[s.layout] = b.addDeclaration(s.layout, kWide);
        topaz::VertexBuffer* vb =
            b.addVertexBuffer((n + "/vb").c_str(), layouts[s.layout], vertices.data(), std::uint32_t(vertices.size()), 36);
        topaz::Batch* batch = b.addBatch((n + "/batch").c_str(), vb, ib, 0, 3, 0, 2);
        b.addShape(mesh, (n + "/shape").c_str(), state, batch);
    }
    topaz::Tree* tree = b.addTree("m/tree");
    b.addNode(tree, "m/root", nullptr, mesh);
    return b.file();
}

// Members are constructed in this order and destroyed in reverse, so the object system comes up
// first and goes last.
struct Engine {
    jasper_test::ObjectSystemRun objects;
    jasper_test::StartedDevice device;
    jasper_test::RendererLists lists;
};

// Keeps the list's own order, because the tests compare the order of records as well as their
// names.
std::vector<std::string> names(const obsidian::ObjectVector& list)
{
    std::vector<std::string> out;
    for (obsidian::s32 i = 0; i < list.getArraySize(); ++i)
        out.push_back(list.getAs<topaz::Resource>(i)->getFullName());
    return out;
}

// Gives null for a name the record does not have; the fresnel check uses that to test for absence.
const topaz::Parameter* param(const topaz::Resource* r, const char* name) { return r->findUserParameter(name); }

} // namespace

// Loads a one-shape model for each case and checks the normalised record first, then the render
// state built from it. The case with tsShaderType given twice shows that each entry is judged
// alone: the value 2 is kept and the later 0 is dropped.
TEST(ShadingLoader, StateNormalisationRules)
{
    Engine engine;
    struct Case {
        const char* what;
        std::vector<Param> params;
        bool shadowSupport;
        std::vector<std::string> kept;   // constants the record keeps before the twelve added ones
        std::vector<std::string> attributes; // static parameters of the built state
        // Expected values of the added colours, with opacity in the fourth component of diffuse.
        // The inputs are fractions such as 0.5 and 0.25 that a float holds exactly, so comparing
        // for equality works.
        agate::Vector4 diffuse, incandescence;
        bool fresnel;
        // Read only when fresnel is true; the other cases leave it empty.
        agate::Vector4 fresnelValue;
    } cases[] = {
        {"diffuse and opacity fold into one colour", {{"diffuse", 2, 0.5f, 0.5f, 0.5f}, {"opacity", 0, 0.5f}}, false, {}, {},
         {0.5f, 0.5f, 0.5f, 0.5f}, {0, 0, 0, 0}, false, {}},
        {"incandescence needs its scale", {{"emissive", 2, 0.5f, 1, 1}, {"tsIncandescenceScale", 0, 2}}, false, {}, {},
         {1, 1, 1, 1}, {1, 2, 2, 0}, false, {}},
        {"fresnel power 0 gives 4", {{"tsFresnelScale", 0, 2}, {"tsFresnelBias", 0, 0.25f}, {"tsFresnelPower", 1, 0}},
         false, {}, {}, {1, 1, 1, 1}, {0, 0, 0, 0}, true, {2, 0.25f, 4, 0}},
        {"fresnel scale 0 adds nothing", {{"tsFresnelScale", 0, 0}, {"tsFresnelPower", 1, 3}}, false, {}, {}, {1, 1, 1, 1},
         {0, 0, 0, 0}, false, {}},
        {"kept and dropped names", {{"tsShaderType", 1, 2}, {"tsVisibleToCamera", 1, 1}, {"myValue", 0, 1},
                                    {"tsUserShader", 1, 1}, {"ambient", 2, 1}, {"tsShaderType", 1, 0}},
         false, {"myValue"}, {"tsShaderType", "tsUserShader"}, {1, 1, 1, 1}, {0, 0, 0, 0}, false, {}},
        {"receiver dropped without shadows", {{"tsShadowReceiver", 1, 1}}, false, {}, {}, {1, 1, 1, 1}, {0, 0, 0, 0}, false, {}},
        {"receiver kept with shadows", {{"tsShadowReceiver", 1, 1}}, true, {}, {"tsShadowReceiver"}, {1, 1, 1, 1},
         {0, 0, 0, 0}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        onyx::cjasper::ModelLoader loader;
        loader.setShadowSupport(c.shadowSupport);
        const modelfixture::Bytes file = model({{"a", c.params}});
        ASSERT_TRUE(loader.createFromMemory(file.data(), std::uint32_t(file.size()), false));
        const topaz::State* s = loader.getDatabase()->_state.getAs<topaz::State>(0);
        ASSERT_NE(s, nullptr);
        EXPECT_STREQ(s->getFullName(), "m/a/state");
        // Diffuse, specular and incandescence make three, and four light positions, four light
        // colours and the light number make nine. Fresnel is the thirteenth.
        const std::size_t added = c.fresnel ? 13 : 12;
        // Attributes are not counted: parameters the normaliser marked with user ID 1 are expected
        // to have left the record by now and to be found on the built state instead.
        ASSERT_EQ(std::size_t(s->_userParameter.getArraySize()), c.kept.size() + added);
        for (std::size_t i = 0; i < c.kept.size(); ++i)
            EXPECT_EQ(s->getUserParameter(std::uint32_t(i))->_name.c_str(), c.kept[i]);
        // The first added entry follows directly after the kept ones. Together with the check that
        // tsPointLightingNumber comes last, this pins both ends of the list.
        EXPECT_STREQ(s->getUserParameter(std::uint32_t(c.kept.size()))->_name.c_str(), "diffuse");
        EXPECT_EQ(param(s, "diffuse")->_value->_valueColor, c.diffuse);
        EXPECT_EQ(param(s, "incandescence")->_value->_valueColor, c.incandescence);
        EXPECT_EQ(param(s, "fresnel") != nullptr, c.fresnel);
        if (c.fresnel) {
            EXPECT_EQ(param(s, "fresnel")->_value->_valueColor, c.fresnelValue);
        }
        EXPECT_STREQ(s->getUserParameter(std::uint32_t(s->_userParameter.getArraySize() - 1))->_name.c_str(),
                     "tsPointLightingNumber");
        // The built render state: attributes as static parameters, constants as user parameters.
        jasper::resource::State* built = loader.findState("m/a/state");
        ASSERT_NE(built, nullptr);
        EXPECT_NE(built->getUserParameter("diffuse"), nullptr);
        for (const std::string& k : c.attributes)
            EXPECT_NE(built->getStaticUserParameter(k.c_str()), nullptr) << k;
        for (const std::string& k : c.kept)
            EXPECT_EQ(built->getStaticUserParameter(k.c_str()), nullptr) << k;
        // Of these cases only the one with shadow support lists an attribute together with it, so
        // the receiver must be found there and nowhere else.
        EXPECT_EQ(built->getStaticUserParameter("tsShadowReceiver") != nullptr, c.shadowSupport &&
                  !c.attributes.empty());
        loader.finish();
        engine.lists.frame();
    }
}

TEST(ShadingLoader, RoughnessLevels)
{
    Engine engine;
    struct Case {
        float roughness;
        const char* environment1; // the state's environment textures afterwards
        const char* environment2;
    } cases[] = {{0.05f, "m/env1", "m/env2"},
                 {0.1f, "m/env1_roughness1", "m/env2_roughness1"},
                 {0.55f, "m/env1_roughness5", "m/env2_roughness5"},
                 {1.0f, "m/env1_roughness10", "m/env2_roughness10"},
                 {1.5f, "m/env1", "m/env2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.roughness);
        onyx::cjasper::ModelLoader loader;
        const modelfixture::Bytes file = model({{"a", {{"tsRoughness", 0, c.roughness}}}}, true);
        ASSERT_TRUE(loader.createFromMemory(file.data(), std::uint32_t(file.size()), false));
        const topaz::Database* db = loader.getDatabase();
        // Three textures from the file plus ten levels for each of the two environment textures.
        // The count is the same in each case, so the levels are made whatever the roughness is.
        ASSERT_EQ(db->getTextureNumber(), 23u);
        // The levels follow the file's textures, grouped by source: 3 to 12 belong to env1 and 13
        // to 22 to env2.
        EXPECT_STREQ(db->_texture.getAs<topaz::Texture>(3)->getFullName(), "m/env1_roughness1");
        EXPECT_STREQ(db->_texture.getAs<topaz::Texture>(12)->getFullName(), "m/env1_roughness10");
        EXPECT_STREQ(db->_texture.getAs<topaz::Texture>(13)->getFullName(), "m/env2_roughness1");
        // Index 7 is the fifth level of env1, and its first user parameter carries the level
        // number as its ID.
        EXPECT_EQ(db->_texture.getAs<topaz::Texture>(7)->getUserParameter(0)->_userID, 5u);
        const topaz::State* s = db->_state.getAs<topaz::State>(0);
        // The base texture is not of type "environment", so roughness must leave it alone.
        EXPECT_STREQ(s->_texture.getAs<topaz::Texture>(0)->getFullName(), "m/base");
        EXPECT_STREQ(s->_texture.getAs<topaz::Texture>(1)->getFullName(), c.environment1);
        EXPECT_STREQ(s->_texture.getAs<topaz::Texture>(2)->getFullName(), c.environment2);
        loader.finish();
        engine.lists.frame();
    }
}

// Covers what happens to shapes that are visible, hidden, casting or receiving, and follows the
// shadow copies from the database records down to their vertex bytes and built shapes.
TEST(ShadingLoader, VisibilityAndShadowCopies)
{
    Engine engine;
    onyx::cjasper::ModelLoader loader;
    loader.setShadowSupport(true);
    // The names are out of alphabetical order on purpose of the checks below, which tell file
    // order from name order. b_hidden neither shows nor casts, so it vanishes; c_castonly survives
    // only as a copy; d_glass is transparent, so it gets no copy. That leaves four visible shapes
    // and three copies.
    const modelfixture::Bytes file = model({
        {"z_plain", {{"tsShadowReceiver", 1, 1}}},
        {"b_hidden", {{"tsVisibleToCamera", 1, 0}}},
        {"c_castonly", {{"tsVisibleToCamera", 1, 0}, {"tsShadowCaster", 1, 1}}, topaz::kFILL_OPAQUE, "m/solo"},
        {"d_glass", {{"tsShadowCaster", 1, 1}}, topaz::kFILL_TRANSPARENT},
        {"a_punch", {{"tsShadowCaster", 1, 1}}, topaz::kFILL_PUNCHTHROUGH, "m/shared"},
        {"e_opaque", {{"tsShadowCaster", 1, 1}}, topaz::kFILL_OPAQUE, "m/shared"},
    });
    ASSERT_TRUE(loader.createFromMemory(file.data(), std::uint32_t(file.size()), false));
    const topaz::Database* db = loader.getDatabase();
    const auto* mesh = db->_mesh.getAs<topaz::Mesh>(0);
    // Visible shapes in file order, then one copy per caster; transparent casters are off.
    EXPECT_EQ(names(mesh->_shape),
              (std::vector<std::string>{"m/z_plain/shape", "m/d_glass/shape", "m/a_punch/shape", "m/e_opaque/shape",
                                        "m/c_castonly/shape_OnyxShadow", "m/a_punch/shape_OnyxShadow",
                                        "m/e_opaque/shape_OnyxShadow"}));
    // Shape 0 is z_plain, the only one with tsShadowReceiver.
    EXPECT_EQ(mesh->getShape(0)->_flag & 0x200u, 0x200u);
    // Shape 4 is the first shadow copy, made from c_castonly.
    EXPECT_EQ(mesh->getShape(4)->_flag & 0x100u, 0x100u);
    // Records come out in name order, copies after.
    EXPECT_EQ(names(db->_state),
              (std::vector<std::string>{"m/a_punch/state", "m/d_glass/state", "m/e_opaque/state", "m/z_plain/state",
                                        "m/a_punch/state_OnyxShadow", "m/c_castonly/state_OnyxShadow",
                                        "m/e_opaque/state_OnyxShadow"}));
    // m/solo itself is gone because its only user is hidden, leaving just its shadow version.
    // m/layout has no shadow version, as none of its shapes gets a copy.
    EXPECT_EQ(names(db->_vertexDeclaration),
              (std::vector<std::string>{"m/layout", "m/shared", "m/shared_OnyxShadow", "m/solo_OnyxShadow"}));
    // Index 4 is the copy of a_punch's state. In the records the copies are in name order, unlike
    // in the mesh, where c_castonly's copy comes first.
    const auto* punchState = db->_state.getAs<topaz::State>(4);
    EXPECT_EQ(punchState->_fillType, topaz::kFILL_PUNCHTHROUGH);
    EXPECT_EQ(punchState->_depthBias, -2);
    EXPECT_EQ(punchState->_depthBiasSlope, -4.0f);
    EXPECT_STREQ(punchState->_lighting.c_str(), "shadowcaster");
    // The punch-through copy keeps its base texture, while the opaque copy at index 6 keeps none.
    ASSERT_EQ(punchState->_texture.getArraySize(), 1);
    EXPECT_STREQ(punchState->_texture.getAs<topaz::Texture>(0)->getFullName(), "m/base");
    EXPECT_EQ(db->_state.getAs<topaz::State>(6)->_texture.getArraySize(), 0);

    // Shadow layouts: position and blend weight; texture coordinates too where a punch-through caster uses it.
    auto* shared = static_cast<topaz::VertexDeclaration*>(db->_vertexDeclaration.get(2));
    auto* solo = static_cast<topaz::VertexDeclaration*>(db->_vertexDeclaration.get(3));
    // Position 12, texture coordinate 8 and blend weight 4 make 24 bytes; without the texture
    // coordinate it is 16. The normal is left out of both.
    EXPECT_EQ(shared->getVertexSize(), 24);
    EXPECT_EQ(solo->getVertexSize(), 16);

    // Shadow vertex bytes against the source: each kept attribute's bytes at the shadow offsets.
    const std::vector<std::uint8_t> source = wideVertices();
    // Describes one shadow buffer as byte ranges within a vertex. In a_punch the blend weight
    // moves from offset 32 to 20, because the 12 bytes of the normal are gone.
    struct Expect {
        const char* buffer;
        std::vector<std::pair<int, int>> copies; // (source offset, shadow offset) of each kept attribute
        std::vector<std::pair<int, int>> zeros;  // (shadow offset, bytes) left zero
        int stride;
    } expects[] = {
        {"m/c_castonly/vb_OnyxShadow", {{0, 0}, {32, 12}}, {}, 16},
        {"m/a_punch/vb_OnyxShadow", {{0, 0}, {24, 12}, {32, 20}}, {}, 24},
        // The shared layout keeps texture coordinates this opaque buffer does not fill.
        {"m/e_opaque/vb_OnyxShadow", {{0, 0}, {32, 20}}, {{12, 8}}, 24},
    };
    const int sizes[] = {12, 8, 4};
    for (const Expect& e : expects) {
        SCOPED_TRACE(e.buffer);
        auto* vb = static_cast<topaz::VertexBuffer*>(topaz::findResourceByName(db->_vertexBuffer, e.buffer));
        ASSERT_NE(vb, nullptr);
        ASSERT_NE(vb->_chunkData, nullptr);
        EXPECT_EQ(vb->_vertexNumber, 3u);
        // Three vertices at the shadow stride, so 48 bytes for c_castonly and 72 for the two on
        // the shared layout.
        EXPECT_EQ(vb->_dataSize, std::uint32_t(3 * e.stride));
        EXPECT_EQ(vb->_stride, std::uint32_t(e.stride));
        EXPECT_STREQ(vb->_chunkFileName.c_str(), "none");
        for (int v = 0; v < 3; ++v) {
            for (const auto& [from, to] : e.copies) {
                // The source offset identifies the attribute: 0 is the 12-byte position, 24 the
                // 8-byte texture coordinate, and 32 the 4-byte blend weight.
                const int size = from == 0 ? sizes[0] : from == 24 ? sizes[1] : sizes[2];
                // Source and copy step by different strides. For vertex 1 of a_punch the blend
                // weight is read at 36 + 32 = 68 and expected at 24 + 20 = 44.
                EXPECT_EQ(std::memcmp(vb->_chunkData + v * e.stride + to, source.data() + v * 36 + from, std::size_t(size)), 0)
                    << "vertex " << v << " from " << from;
            }
            // For e_opaque this checks bytes 12 to 19 of each vertex, the texture coordinate slot
            // that only a_punch needs.
            for (const auto& [at, size] : e.zeros)
                for (int k = 0; k < size; ++k)
                    EXPECT_EQ(vb->_chunkData[v * e.stride + at + k], 0) << "vertex " << v;
        }
    }
    // The copied batch must point at the shadow vertex buffer while its index count stays that of
    // the source.
    auto* batch = static_cast<topaz::Batch*>(topaz::findResourceByName(db->_batch, "m/e_opaque/batch_OnyxShadow"));
    ASSERT_NE(batch, nullptr);
    EXPECT_STREQ(batch->getFirstVertexBuffer()->getFullName(), "m/e_opaque/vb_OnyxShadow");
    EXPECT_EQ(batch->_indexNumber, 3u);

    // Built shapes: shading-layer classes; shadow shapes write depth only.
    jasper::scene::element::SceneTree* tree = loader.createSceneTree(0u);
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->getMeshNumber(), 1u);
    // The casts here and in the loop give null unless the loader built the shading layer's own
    // classes.
    auto* built = dynamic_cast<onyx::cjasper::Mesh*>(tree->getMesh(0));
    ASSERT_NE(built, nullptr);
    EXPECT_TRUE(built->_followEnvironment);
    EXPECT_EQ(built->_environmentMask, 0xFFFFFFFFu);
    EXPECT_EQ(built->_environmentKey, 0u);
    ASSERT_EQ(built->getShapeNumber(), 7u);
    for (std::uint32_t i = 0; i < 7; ++i) {
        auto* shape = dynamic_cast<onyx::cjasper::GeometryShape*>(built->getShape(i));
        ASSERT_NE(shape, nullptr);
        const bool shadow = (shape->getFlags() & 4u) != 0;
        // The built mesh keeps the database order, so the copies are again the shapes from index 4
        // on.
        EXPECT_EQ(shadow, i >= 4) << i;
        // A mask of 15 writes all four colour channels and 0 writes none.
        EXPECT_EQ(shape->getMaterial()->getState()->getColorWriteMask(), shadow ? 0 : 15) << i;
        // diffuse white and no incandescence on the visible ones: no term.
        EXPECT_EQ(shape->getLightingTerms(), 0u) << i;
    }
    tree->deleteLater();
    loader.finish();
    engine.lists.frame();
}

// Checks the lighting-term word twice: as the loader sets it from a state's parameters, and as
// setTerm and hasTerm change it on a new shape.
TEST(ShadingLoader, LightingTermsAndShapeWords)
{
    Engine engine;
    onyx::cjasper::ModelLoader loader;
    loader.setForceDiffuse(false);
    // No emissive colour is given: the scale alone makes incandescence white times 1, which is
    // enough for its term. Diffuse stays white and must add no term, so the word is 2 + 4 + 64 =
    // 70.
    const modelfixture::Bytes file = model({{"a", {{"specular", 2, 0.5f, 1, 1}, {"tsIncandescenceScale", 0, 1},
                                                    {"tsHemisphereLightingSky", 2, 0, 0.5f, 0}}}});
    ASSERT_TRUE(loader.createFromMemory(file.data(), std::uint32_t(file.size()), false));
    jasper::scene::element::SceneTree* tree = loader.createSceneTree(0u);
    ASSERT_NE(tree, nullptr);
    auto* shape = dynamic_cast<onyx::cjasper::GeometryShape*>(tree->getMesh(0)->getShape(0));
    ASSERT_NE(shape, nullptr);
    // specular (2), incandescence (4), hemisphere sky (64).
    EXPECT_EQ(shape->getLightingTerms(), 2u | 4u | 64u);
    tree->deleteLater();
    loader.finish();
    engine.lists.frame();

    onyx::cjasper::GeometryShape fresh;
    EXPECT_EQ(fresh.getLightingTerms(), 0u);
    // Terms are numbered by bit, so term 3 is the value 8, just as the 64 of the hemisphere sky is
    // term 6.
    fresh.setTerm(3, true);
    EXPECT_TRUE(fresh.hasTerm(3));
    EXPECT_EQ(fresh.getLightingTerms(), 8u);
    fresh.setTerm(3, false);
    EXPECT_FALSE(fresh.hasTerm(3));
}

// A derived loader that keeps the caller's keep-data choice, as the framework's does.
class PiecesLoader : public onyx::cjasper::ModelLoader {
public:
    bool load(jasper::resource::SeparateReader::ReadFunction read, void* file, bool loadData) override
    {
        return loadKeepingShadowData(read, file, loadData);
    }
};

// Loads through a read function with loadData false and checks that the shadow vertex buffer still
// has its bytes in memory.
TEST(ShadingLoader, InPiecesWithoutKeptDataShadowsStillHaveTheirBytes)
{
    Engine engine;
    PiecesLoader loader;
    loader.setShadowSupport(true);
    jasper_test::MemoryFile file;
    file.bytes = model({{"a", {{"tsShadowCaster", 1, 1}}}});
    file.padTail = true;
    ASSERT_TRUE(loader.load(&jasper_test::MemoryFile::read, &file, false));
    const topaz::Database* db = loader.getDatabase();
    auto* vb = static_cast<topaz::VertexBuffer*>(topaz::findResourceByName(db->_vertexBuffer, "m/a/vb_OnyxShadow"));
    ASSERT_NE(vb, nullptr);
    const std::vector<std::uint8_t> source = wideVertices();
    // The only caster is opaque, so its shadow stride is 16. This compares the 12 position bytes
    // of vertex 1, at 16 in the copy and at 36 in the source.
    EXPECT_EQ(std::memcmp(vb->_chunkData + 16, source.data() + 36, 12), 0);
    loader.finish();
    engine.lists.frame();
}

// Records which selector chose and which was current at the time.
struct RecordingSelector : jasper::resource::ShaderSelector {
    jasper::resource::Shader* selectVertexShader(jasper::resource::State*, jasper::scene::element::Shape*,
                                                 jasper::scene::element::Material*) override
    {
        ++calls;
        // Notes the selector installed at the moment of the call, so a test can tell whether the
        // mesh had switched to this one before using it.
        current = jasper::resource::ResourceManager::getInstance()->getShaderSelector();
        return nullptr;
    }
    int calls = 0;
    const jasper::resource::ShaderSelector* current = nullptr;
};

// Runs the four combinations of registered or missing mesh selectors with 2D or 3D use. Each run
// expects one selection by the right selector, and the former current selector back in place
// afterwards.
TEST(ShadingMesh, SelectsWithTheSelectorOfItsKindAndRestoresTheCurrentOne)
{
    Engine engine;
    jasper::resource::ResourceManager* resources = jasper::resource::ResourceManager::getInstance();
    RecordingSelector twoD, threeD, current;
    resources->setShaderSelector(&current);
    jasper::resource::State* state = jasper::resource::State::create();
    for (int registered = 0; registered < 2; ++registered)
        for (bool use2D : {false, true}) {
            // Clears the counts, since the same three selectors serve all four runs.
            twoD.calls = threeD.calls = current.calls = 0;
            resources->setMeshSelectors(registered ? &twoD : nullptr, registered ? &threeD : nullptr);
            onyx::cjasper::Mesh mesh;
            EXPECT_FALSE(mesh._use2DSelector);
            auto* shape = new onyx::cjasper::GeometryShape(true);
            shape->getMaterial()->setState(state);
            mesh.addShape(shape);
            mesh.setUse2DSelector(use2D);
            EXPECT_EQ(mesh._environmentMask, use2D ? 1u : 0xFFFFFFFFu);
            mesh.reselectShaders(nullptr);
            // Without registered selectors the mesh falls back to the current one, whichever kind
            // it is set to.
            RecordingSelector& expected = !registered ? current : use2D ? twoD : threeD;
            EXPECT_EQ(expected.calls, 1) << registered << use2D;
            // The chosen selector must itself be the current one while it selects, not merely be
            // called.
            EXPECT_EQ(expected.current, &expected);
            // With the check above, a total of one proves that neither of the other two was asked.
            EXPECT_EQ(twoD.calls + threeD.calls + current.calls, 1);
            EXPECT_EQ(resources->getShaderSelector(), &current);
        }
    // The selectors are locals of this test, so the manager must let go of them before they go out
    // of scope.
    resources->setMeshSelectors(nullptr, nullptr);
    resources->setShaderSelector(nullptr);
    state->release();
    engine.lists.frame();
}
