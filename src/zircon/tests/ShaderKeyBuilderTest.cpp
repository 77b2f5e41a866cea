// The selectors' key builder: the written edge cases, and every flag set it makes over a walk of its inputs
// compiles with the built-in texts.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "basalt/LogCapture.h"
#include "cg/Cg.h"
#include "zircon/resource/BuiltinShaders.h"
#include "zircon/resource/ShaderKeyBuilder.h"
#include "zircon/resource/ShaderSourceGenerator.h"

using namespace zircon::resource;
using Input = ShaderKeyInput;

namespace {

// Lists the set bits in ascending order, so the expected vectors in the tests have to be written
// in ascending order too.
std::vector<std::uint32_t> flagsIn(const ShaderFlagSet& f)
{
    std::vector<std::uint32_t> out;
    for (std::uint32_t i = 0; i < 128; ++i)
        if (f.test(i))
            out.push_back(i);
    return out;
}

Input::TextureSlot texture(const char* name, std::uint32_t uv = 0)
{
    Input::TextureSlot t;
    t.present = true;
    t.name = name;
    t.uvSet = uv;
    return t;
}

// The last number is the index of the set: kUV0 and kUV1 differ in it alone.
const Input::Element kNormal{Input::kNormal, 2, 0};
const Input::Element kUV0{Input::kTexCoord, 1, 0};
const Input::Element kUV1{Input::kTexCoord, 1, 1};

} // namespace

TEST(ShaderKeyBuilder, AShadowCasterKeepsOnlyItsLayoutBaseLayersAndFresnel)
{
    Input in;
    in.elements = {kNormal, kUV0};
    in.shadingModel = "shadowcaster";
    // All ten low render flags, the static parameters and the scattering scale are set so that the
    // exact lists below prove they leave no bit in a shadow caster's key. The normal texture is
    // dropped as well: bit 83, which turns up with a normal texture in later tests, is missing.
    in.renderFlags = 0x3FF;
    in.staticParameters = {{"tsShadowReceiver", 1}, {"tsUserShader", 1}};
    in.scatteringScale = 2.0f;
    in.fresnel = agate::Vector4(1, 0, 4, 0);
    in.textures = {texture("base"), texture("normal")};
    EXPECT_EQ(flagsIn(buildShaderKey3D(in, true)), (std::vector<std::uint32_t>{5, 6, 10, 20}));
    // Pixel: the layout bits, colour, base layer 0, fresnel with power 4 - 1 = 3 (bits 12 and 13).
    EXPECT_EQ(flagsIn(buildShaderKey3D(in, false)), (std::vector<std::uint32_t>{4, 5, 6, 10, 11, 12, 13, 52}));
}

TEST(ShaderKeyBuilder, WrittenEdgeCases)
{
    {
        Input in;
        in.elements = {kUV0, kUV1};
        in.textures = {texture("base")};
        EXPECT_TRUE(buildShaderKey3D(in, true).test(DSF_TexCoord_Num2));
        // Texture coordinates are counted only while there are textures to use them: with the two
        // UV elements still in the layout, emptying the texture list clears all three count bits.
        in.textures.clear();
        const ShaderFlagSet k = buildShaderKey3D(in, true);
        EXPECT_FALSE(k.test(DSF_TexCoord_Num1) || k.test(DSF_TexCoord_Num2) || k.test(DSF_TexCoord_Num3));
    }
    {
        Input in;
        // The render flag alone turns point lights on. Mode 2 takes them off again in spite of the
        // flag, and mode 1 sets the per-pixel bit.
        in.renderFlags = Input::kPointLights;
        EXPECT_TRUE(buildShaderKey3D(in, false).test(DSF_Use_PointLight));
        in.staticParameters["tsPointLightingMode"] = 2;
        EXPECT_FALSE(buildShaderKey3D(in, false).test(DSF_Use_PointLight));
        in.staticParameters["tsPointLightingMode"] = 1;
        EXPECT_TRUE(buildShaderKey3D(in, false).test(DSF_PointLight_PerPixel));
    }
    {
        Input in;
        in.renderFlags = Input::kFog | Input::kLightScattering | Input::kHeightFog;
        // A missing scale and a scale of 0 act alike: each switches off fog, light scattering and
        // height fog, though all three render flags are set.
        for (std::optional<float> scale : {std::optional<float>{}, std::optional<float>{0.0f}}) {
            in.scatteringScale = scale;
            const ShaderFlagSet k = buildShaderKey3D(in, true);
            EXPECT_FALSE(k.test(DSF_Use_Fog) || k.test(DSF_Use_LightScattering) || k.test(DSF_Use_HeightFog));
        }
        in.scatteringScale = 0.5f;
        // A scale of 0.5 brings fog and height fog back and adds the scale bit. The list is exact,
        // so the plain light scattering bit stays clear here even with its flag set.
        EXPECT_EQ(flagsIn(buildShaderKey3D(in, true)),
                  (std::vector<std::uint32_t>{DSF_Use_Fog, DSF_Use_HeightFog, DSF_Use_ScatteringScale}));
    }
    {
        // Two base layers without blend parameters: code 2 | 3 << 3 = 26, bits 63, 65 and 66.
        Input in;
        // The name none counts as a base texture too. The code 26 is 11010 in binary, bits 1, 3
        // and 4; counted from bit 62 they are 63, 65 and 66.
        in.textures = {texture("base"), texture("none")};
        EXPECT_EQ(flagsIn(buildShaderKey3D(in, false)), (std::vector<std::uint32_t>{4, 52, 57, 63, 65, 66}));
        // A fourth and further base textures set nothing more; a slot without a texture is a base texture.
        in.textures = {texture("base"), Input::TextureSlot{}, texture("base", 2), texture("base")};
        // The empty slot takes the second place, so the texture on UV set 2 is the third one and
        // sets both bits checked here; the name Tex2 counts from 0, Texture_3 from 1.
        const ShaderFlagSet k = buildShaderKey3D(in, false);
        EXPECT_TRUE(k.test(DSF_Use_Texture_3) && k.test(DSF_Use_Tex2_With_UV2));
    }
    {
        Input in;
        in.textures = {texture("base"), texture("normal", 1), texture("specular", 2), texture("incandescence", 1)};
        in.textures[1].compressedNormalMap = true;
        in.elements = {kNormal};
        in.shadingModel = "phong";
        in.staticParameters = {{"tsEnableUVScale", 0x1 | 0x8}, {"tsEnableUVOffset", 0x4}};
        in.hasUVScroll[0] = true;
        // The loop below looks for required bits instead of comparing the whole list, so a further
        // bit in the key does not fail this case.
        const std::vector<std::uint32_t> f = flagsIn(buildShaderKey3D(in, false));
        for (std::uint32_t bit : {52u, 55u, 83u, 86u, 88u, 90u, 91u, 93u, 95u, 96u, 97u, 5u, 6u, 10u})
            EXPECT_NE(std::find(f.begin(), f.end(), bit), f.end()) << bit;
    }
    {
        // A scale asked for without its scroll parameter warns and leaves the bit clear.
        Input in;
        in.textures = {texture("base")};
        in.staticParameters = {{"tsEnableUVScale", 0x1}};
        // The capture has to stand before the key is built, since the warning is written during
        // the build.
        oreUtil::LogCapture log;
        EXPECT_FALSE(buildShaderKey3D(in, false).test(DSF_Use_Tex0_Scale));
        EXPECT_TRUE(log.logger.saw("[oreShader] not found UV parameter.  EXP : warn  FILE : "
                                   "src/zircon/resource/ShaderSelector"));
    }
    {
        Input in;
        in.elements = {{Input::kColor, 4, 0}, kUV0};
        in.renderFlags = Input::kSemiHdr;
        // No texture slot is given, yet the 2D pixel key still holds 52, the bit that 3D pixel
        // keys set for base layer 0.
        EXPECT_EQ(flagsIn(buildShaderKey2D(in, true)), (std::vector<std::uint32_t>{4, 20}));
        EXPECT_EQ(flagsIn(buildShaderKey2D(in, false)), (std::vector<std::uint32_t>{4, 46, 52}));
    }
}

TEST(ShaderKeyBuilder, EveryKeyOfAWalkOverTheInputsCompiles)
{
    std::string sources[2];
    for (std::uint32_t i = 0; i < kBuiltinSourceCount; ++i) {
        const std::string name = getBuiltinFileName(i);
        if (name == "OnyxShaderVS.cg" || name == "OnyxShaderPS.cg")
            sources[name == "OnyxShaderVS.cg" ? 0 : 1] = std::string(getBuiltinSource(i).text, getBuiltinSource(i).size);
    }
    // Vertex layouts of the model data: static, vertex-coloured, skinned, normal-mapped, packed.
    const std::vector<std::vector<Input::Element>> layouts = {
        {kNormal, kUV0},
        {{Input::kColor, 4, 0}, kUV0, kUV1},
        {kNormal, {Input::kBlendWeight, 3, 0}, {Input::kBlendIndices, 4, 0}, kUV0},
        {kNormal, {Input::kTangent, 2, 0}, kUV0, kUV1, {Input::kTexCoord, 1, 2}},
        {{Input::kNormal, 8, 0}, {Input::kTangent, 8, 0}, {Input::kBlendWeight, 3, 0}, kUV0},
        {},
    };
    const std::vector<std::optional<std::string>> models = {std::nullopt, "lambert", "phong", "constant",
                                                             "vertex_color", "shadowcaster"};
    const std::vector<std::vector<Input::TextureSlot>> textureSets = {
        {},
        {texture("base")},
        {texture("base"), texture("base", 1), texture("none", 2)},
        {texture("base"), texture("normal"), texture("specular", 1), texture("incandescence", 2)},
        {texture("environment"), texture("base")},
    };
    const std::uint32_t flagSets[] = {0, 0x1, 0x2, 0x44, 0x58 | 0x20, 0x80 | 0x100, 0x200 | 0x4 | 0x10, 0x3FF};
    // Pairs the stage with the text of its defines. Different inputs can give the same defines,
    // and the set makes each such text compile once per stage.
    std::set<std::pair<bool, std::string>> keys;
    oreUtil::LogCapture quiet; // missing UV scrolls warn; not the point here
    // Every seventh point of the product (7 shares no factor with the dimensions' sizes, so each value of
    // each dimension meets many of the others) keeps the compile walk to a few seconds.
    std::uint32_t point = 0;
    for (const auto& layout : layouts)
        for (const auto& model : models)
            for (const auto& textures : textureSets)
                for (std::uint32_t F : flagSets)
                    for (int variant = 0; variant < 3; ++variant) {
                        // The counter goes up for skipped points too. The product has 6 * 6 * 5 *
                        // 8 * 3 = 4320 points, of which 0, 7, 14 and so on up to 4319 are taken:
                        // 618 inputs, and up to 1236 keys before equal ones fall together.
                        if (point++ % 7 != 0)
                            continue;
                        Input in;
                        in.elements = layout;
                        in.shadingModel = model;
                        in.textures = textures;
                        in.renderFlags = F;
                        // One variant number sets all the remaining inputs together, which keeps
                        // the product small. Variant 1, for example, has local flags 0x1FFF, a
                        // scattering scale of 0.5, no soft edge, a fresnel power of 1 * 3 + 1 = 4
                        // and a UV scale mask of 0x3F.
                        in.softShadowLevel = std::uint32_t(variant);
                        in.localFlags = variant == 1 ? 0x1FFFu : 0u;
                        in.hasDiffuse = variant == 1;
                        in.scatteringScale = variant == 0 ? 1.0f : 0.5f;
                        in.softEdge = variant == 2 ? std::optional<float>(0.5f) : std::nullopt;
                        in.fresnel = agate::Vector4(1, 0, float(variant * 3 + 1), 0);
                        in.stateAlphaBlend = variant == 2;
                        in.hasUVScroll[0] = in.hasUVScroll[1] = in.hasUVScroll[2] = variant != 0;
                        in.staticParameters = {{"tsShadowReceiver", 1},
                                               {"tsPointLightingMode", variant},
                                               {"tsGlobalEnvironmentMap", variant == 2 ? 1 : 0},
                                               {"tsShaderType", variant == 1 ? 1 : 0},
                                               {"tsEnableUVScale", variant == 1 ? 0x3F : 0},
                                               {"tsEnableUVOffset", variant == 2 ? 0x3F : 0},
                                               {"tsLayerBlendFunction", variant},
                                               {"tsLayerBlendFactorSrc2", 1 + variant * 2}};
                        for (bool vertex : {true, false}) {
                            ShaderFlagSet flags = buildShaderKey3D(in, vertex);
                            std::string text;
                            writeFlagDefines(flags, 2.2f, &text);
                            keys.insert({vertex, text});
                        }
                    }
    CGcontext context = cgCreateContext();
    int failures = 0;
    for (const auto& [vertex, prelude] : keys) {
        // The defines must come before the source, since preprocessor conditions are settled as
        // the text is read from top to bottom. The line break keeps the last define from running
        // into the first source line.
        const std::string text = prelude + "\n" + sources[vertex ? 0 : 1];
        CGprogram p = cgCreateProgram(context, CG_SOURCE, text.c_str(), vertex ? CG_PROFILE_VS_3_0 : CG_PROFILE_PS_3_0,
                                      "main", nullptr);
        // The counter goes up only for a null program, because && stops at the first false part.
        // Five failures at most are printed, but all are counted. The listing belongs to the
        // latest compile in the context, so it is read before the next one.
        if (p == nullptr && ++failures <= 5)
            ADD_FAILURE() << (vertex ? "vertex" : "pixel") << " prelude:\n" << prelude << cgGetLastListing(context);
        if (p != nullptr)
            cgDestroyProgram(p);
    }
    cgDestroyContext(context);
    EXPECT_EQ(failures, 0);
    // Keeps the test from passing on a shrunken walk: if the builder gave the same few keys for
    // all inputs, nothing might fail to compile, but the count would fall below this limit.
    EXPECT_GT(keys.size(), 400u);
}

#include <cstdlib>

#include "d3d9/Backend.h"
#include "jasper/resource/Batch.h"
#include "jasper/resource/ResourceManager.h"
#include "jasper/resource/State.h"
#include "jasper/resource/Texture.h"
#include "jasper/resource/VertexDeclaration.h"
#include "jasper/scene/element/Material.h"
#include "jasper/scene/element/Shape.h"
#include "zircon/Manager.h"
#include "zircon/ShaderEnvironment.h"
#include "zircon/resource/ShaderManager.h"
#include "zircon/resource/ShaderSelector.h"

TEST(ShaderSelector, ReadsTheDrawFromTheSceneGraphAndAsksTheManager)
{
    // A null device: the declaration is made at the sync point.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    d3d9::setBackend(d3d9::Backend::Null);
    zircon::Manager::InitParam param;
    param.setSize(32, 32);
    param.setTitle("ZirconSelectorTest");
    param.setCreateWindow(true);
    zircon::Manager::create(param);
    ASSERT_TRUE(zircon::Manager::getInstance()->isStarted());
    // Kept as a plain address, because it is needed again only after the selector's environment is
    // gone; it is compared at the end and not dereferenced.
    const void* framework3D = ShaderManager::getInstance()->getSelector3D();
    {
        ShaderManager* manager = ShaderManager::getInstance();
        // Only a framework mesh makes a framework selector current, while its shapes select.
        EXPECT_NE(jasper::resource::ResourceManager::getInstance()->getShaderSelector(), manager->getSelector3D());
        // Made current by hand, so the check after the environment is destroyed has something to
        // undo.
        jasper::resource::ResourceManager::getInstance()->setShaderSelector(manager->getSelector3D());

        jasper::resource::VertexDeclaration* declaration = jasper::resource::VertexDeclaration::create();
        declaration->setElementNumber(3);
        declaration->addElement(0, 2, 0); // position
        declaration->addElement(3, 2, 0); // normal
        declaration->addElement(5, 1, 0); // texture coordinate 0
        declaration->commit();
        jasper::resource::State* state = jasper::resource::State::create();
        state->setLightingName("phong");
        state->addStaticUserParameterS32("tsPointLightingMode", 2);
        state->reserveUserParameters(1);
        // The third number is the fresnel power: 2 - 1 = 1 gives bit 12 alone, where the power of
        // 4 in the shadow caster test gives 3 and so bits 12 and 13.
        state->addUserParameterVector4("fresnel", agate::Vector4(1, 0, 2, 0));
        jasper::resource::TextureRecordValues record;
        record.textureType = "normal";
        record.uvSetIndex = 1;
        jasper::resource::Texture* normal = jasper::resource::Texture::create();
        normal->setFromRecord(record);
        jasper::resource::Texture* base = jasper::resource::Texture::create();
        state->setTextureNumber(2);
        state->setTexture(0, base);
        state->setTexture(1, normal);
        jasper::resource::Batch* batch = jasper::resource::Batch::create();
        batch->setVertexDeclaration(declaration);
        auto* shape = new jasper::scene::element::GeometryShape(true);
        shape->setBatch(batch); // the shape's layout is its batch's
        jasper::scene::element::Material* material = shape->getMaterial();
        material->setState(state);

        ShaderKeyInput input;
        readShaderKeyInput(state, shape, material, &input);
        ASSERT_EQ(input.elements.size(), 3u);
        EXPECT_EQ(input.shadingModel, std::optional<std::string>("phong"));
        EXPECT_EQ(input.staticParameters.at("tsPointLightingMode"), 2);
        ASSERT_TRUE(input.fresnel.has_value());
        ASSERT_EQ(input.textures.size(), 2u);
        EXPECT_EQ(input.textures[0].name, "none"); // a texture's default name
        EXPECT_EQ(input.textures[1].name, "normal");
        EXPECT_EQ(input.textures[1].uvSet, 1u);

        // The selector hands the manager the key it builds: normal, specular model, UV set 0, normal map on UV 1.
        jasper::resource::Shader* pixel = manager->getSelector3D()->selectPixelShader(state, shape, material);
        // Comparing pointers works because asking the manager twice with the same key gives the
        // same shader object.
        EXPECT_EQ(pixel, manager->getPixelShader(buildShaderKey3D(input, false)));
        const ShaderFlagSet key = buildShaderKey3D(input, false);
        for (std::uint32_t bit : {4u, 5u, 6u, 10u, 11u, 12u, 52u, 83u, 86u})
            EXPECT_TRUE(key.test(bit)) << bit;
        jasper::resource::Shader* vertex = manager->getSelector3D()->selectVertexShader(state, shape, material);
        EXPECT_EQ(vertex, manager->getVertexShader(buildShaderKey3D(input, true)));
        EXPECT_TRUE(buildShaderKey3D(input, true).test(DSF_TexCoord_Num1));
        EXPECT_NE(manager->getSelector2D()->selectPixelShader(state, shape, material), pixel);

        // The shape goes first, since it refers to the batch and, through its material, to the
        // state. The state in turn goes before the textures it has in its slots.
        delete shape;
        batch->release();
        state->release();
        normal->release();
        base->release();
        declaration->release();
    }
    // Destroyed after the block has released its resources but before the manager, so that the
    // resource manager can still be asked for its current selector.
    zircon::ShaderEnvironment::destroy();
    // The selector left current goes back to the default with the environment.
    EXPECT_NE(static_cast<const void*>(jasper::resource::ResourceManager::getInstance()->getShaderSelector()),
              framework3D);
    zircon::Manager::destroy();
}
