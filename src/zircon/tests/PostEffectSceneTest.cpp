// The post-effect scene: Gauss weights, filter flag sets, glare values, bounded resolutions, the pass
// sequences as the device sees them, and a saved frame whose bright spot blooms with glare on.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "basalt/LogCapture.h"
#include "beryl/Device.h"
#include "testing/Require.h"
#include "d3d9/Backend.h"
#include "d3d9/D3D9.h"
#include "jasper/resource/FrameBuffer.h"
#include "jasper/resource/Image.h"
#include "jasper/resource/State.h"
#include "jasper/scene/element/Material.h"
#include "jasper/scene/element/Mesh.h"
#include "jasper/scene/element/Shape.h"
#include "jasper/resource/Texture.h"
#include "jasper/scene/SceneManager.h"
#include "jasper/util/PostEffectHelper.h"
#include "testing/Scratch.h"
#include "zircon/Manager.h"
#include "zircon/ShaderEnvironment.h"
#include "zircon/UnitScale.h"
#include "zircon/cjasper/PostEffectScene.h"
#include "zircon/resource/ShaderManager.h"
#include "zircon/resource/ShaderSourceGenerator.h"
#include "zircon/scene/parameters/SceneParameters.h"

using zircon::cjasper::PostEffectScene;

namespace {

constexpr int kWidth = 64, kHeight = 48;

void putWord(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) { std::memcpy(&b[at], &v, 4); }

// An A8R8G8B8 DDS, black with a white square of side spot in the middle.
jasper::resource::Texture* spotTexture(std::uint32_t w, std::uint32_t h, std::uint32_t spot)
{
    std::vector<std::uint8_t> b(128, 0);
    std::memcpy(b.data(), "DDS ", 4);
    putWord(b, 4, 124);
    putWord(b, 8, 0x1007);
    putWord(b, 12, h);
    putWord(b, 16, w);
    putWord(b, 28, 1);
    putWord(b, 76, 32);
    putWord(b, 80, 0x41);
    putWord(b, 88, 32);
    putWord(b, 92, 0x00FF0000);
    putWord(b, 96, 0x0000FF00);
    putWord(b, 100, 0x000000FF);
    putWord(b, 104, 0xFF000000);
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x) {
            const bool lit = x >= (w - spot) / 2 && x < (w + spot) / 2 && y >= (h - spot) / 2 && y < (h + spot) / 2;
            b.resize(b.size() + 4);
            putWord(b, b.size() - 4, lit ? 0xFFFFFFFFu : 0xFF000000u);
        }
    jasper::resource::Image* image = jasper::resource::Image::create();
    image->createFromMemory(b.data(), std::uint32_t(b.size()));
    jasper::resource::Texture* texture = jasper::resource::Texture::create();
    texture->setImage(image);
    image->release();
    return texture;
}

std::vector<std::uint32_t> readBack(IDirect3DDevice9* d)
{
    std::vector<std::uint32_t> pixels;
    IDirect3DSurface9* back = nullptr;
    if (d->GetRenderTarget(0, &back) != D3D_OK)
        return pixels;
    IDirect3DTexture9* copyTexture = nullptr;
    IDirect3DSurface9* copy = nullptr;
    d->CreateTexture(kWidth, kHeight, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &copyTexture, nullptr);
    copyTexture->GetSurfaceLevel(0, &copy);
    D3DLOCKED_RECT locked{};
    if (d->GetRenderTargetData(back, copy) == D3D_OK && copy->LockRect(&locked, nullptr, D3DLOCK_READONLY) == D3D_OK) {
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                pixels.push_back(static_cast<const std::uint32_t*>(locked.pBits)[y * (locked.Pitch / 4) + x]);
        copy->UnlockRect();
    }
    copy->Release();
    copyTexture->Release();
    back->Release();
    return pixels;
}

void savePpm(const std::string& path, const std::vector<std::uint32_t>& pixels)
{
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << kWidth << " " << kHeight << "\n255\n";
    for (std::uint32_t p : pixels) {
        const char rgb[3] = {char((p >> 16) & 0xFF), char((p >> 8) & 0xFF), char(p & 0xFF)};
        out.write(rgb, 3);
    }
}

// Red channel of pixel (x, y) of a saved PPM.
int ppmRed(const std::string& path, int x, int y)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int w = 0, h = 0, max = 0;
    in >> magic >> w >> h >> max;
    in.get();
    std::vector<unsigned char> rgb(std::size_t(w) * std::size_t(h) * 3);
    in.read(reinterpret_cast<char*>(rgb.data()), std::streamsize(rgb.size()));
    return rgb[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 3];
}

// A scene that draws a post-effect scene and reads the frame back (or keeps what the device was told).
struct Harness : jasper::scene::Scene {
    void draw() override
    {
        first = d3d9::recordedCalls().size();
        effect->draw();
        last = d3d9::recordedCalls().size();
        pixels = readBack(beryl::Device::getInstance()->getDevice());
    }
    PostEffectScene* effect = nullptr;
    std::size_t first = 0, last = 0;
    std::vector<std::uint32_t> pixels;
};

// Each upload's buffer size and first weights, as the scene parameters hold them.
struct Watching : PostEffectScene {
    void uploadEffectParameters() override
    {
        PostEffectScene::uploadEffectParameters();
        auto* p = zircon::ShaderEnvironment::getInstance()->getSceneParameters();
        sizes.push_back(*p->getBufferSize().get());
        weights.emplace_back(p->getGaussWeights().get(), p->getGaussWeights().get() + 8);
    }
    std::vector<agate::Vector2> sizes;
    std::vector<std::vector<float>> weights;
};

// One draw as the recording device saw it: target size from the viewport, the sizes of the bound textures
// in sampler order (only those the pass's shader reads), the pixel shader's serial and whether blending was on.
struct Pass {
    std::string target, textures;
    std::string shader;
    bool blend = false;
};

std::vector<Pass> passesOf(std::size_t first, std::size_t last)
{
    const std::vector<std::string>& calls = d3d9::recordedCalls();
    std::map<std::string, std::string> sizeOf;
    for (const std::string& c : calls) {
        std::istringstream in(c);
        std::string name, w, h, levels, usage, format, pool, serial;
        in >> name;
        if (name == "CreateTexture" && in >> w >> h >> levels >> usage >> format >> pool >> serial)
            sizeOf[serial] = w + "x" + h;
    }
    std::map<int, std::string> bound;
    std::string viewport, shader;
    bool blend = false;
    std::vector<Pass> passes;
    for (std::size_t i = 0; i < first; ++i) { // the state the passes start from
        std::istringstream in(calls[i]);
        std::string name;
        in >> name;
        if (name == "SetTexture") {
            int sampler = 0;
            std::string serial;
            in >> sampler >> serial;
            bound[sampler] = serial;
        }
    }
    for (std::size_t i = first; i < last; ++i) {
        std::istringstream in(calls[i]);
        std::string name;
        in >> name;
        if (name == "SetTexture") {
            int sampler = 0;
            std::string serial;
            in >> sampler >> serial;
            bound[sampler] = serial;
        } else if (name == "SetViewport") {
            std::string x, y, w, h;
            in >> x >> y >> w >> h;
            viewport = w + "x" + h;
        } else if (name == "SetPixelShader") {
            in >> shader;
        } else if (name == "SetRenderState") {
            int state = 0, value = 0;
            in >> state >> value;
            if (state == D3DRS_ALPHABLENDENABLE)
                blend = value != 0;
        } else if (name == "DrawPrimitive") {
            Pass pass{viewport, "", shader, blend};
            for (const auto& [sampler, serial] : bound)
                if (serial != "null")
                    pass.textures += (pass.textures.empty() ? "" : " ") + sizeOf[serial];
            passes.push_back(pass);
        }
    }
    return passes;
}

struct ManagerRun {
    explicit ManagerRun(const char* title)
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        d3d9::setBackend(d3d9::Backend::GL);
        d3d9::setRecording(true);
        zircon::Manager::InitParam param;
        param.setSize(kWidth, kHeight);
        param.setTitle(title);
        param.setCreateWindow(true);
        param.setPresentInterval(0);
        zircon::Manager::create(param);
        manager = zircon::Manager::getInstance();
        started = manager != nullptr && manager->isStarted();
    }
    ~ManagerRun()
    {
        zircon::Manager::destroy();
        d3d9::setRecording(false);
        d3d9::clearRecordedCalls();
    }
    // Draws the effect once inside a frame.
    void drawOnce(Harness& harness)
    {
        manager->frame(); // the setters' copies reach the draw side
        jasper::scene::SceneManager::getInstance()->addScene(0, &harness);
        manager->frame();
        jasper::scene::SceneManager::getInstance()->removeScene(&harness);
        manager->frame();
    }
    zircon::Manager* manager = nullptr;
    bool started = false;
};

} // namespace

TEST(PostEffectScene, GaussWeightsCountAndSumToOne)
{
    struct Row {
        float variance;
        std::uint32_t count;
    };
    const Row rows[] = {{3.0f, 8}, {0.3f, 3}, {0.0f, 0}, {1.0f, 5}};
    for (const Row& row : rows) {
        PostEffectScene::GaussWeightSet set;
        PostEffectScene::computeGaussWeights(row.variance, set);
        EXPECT_EQ(set.count, row.count) << row.variance;
        if (set.count == 0)
            continue;
        // Independently: raw weights at the offsets, the centre halved, all over their sum.
        const double offsets[8] = {0, 0.75, 1.75, 2.75, 3.75, 4.75, 5.75, 6.75};
        double sum = 0.5;
        for (std::uint32_t i = 1; i < set.count; ++i)
            sum += 2 * std::exp(-0.5 * offsets[i] * offsets[i] / row.variance);
        EXPECT_NEAR(set.weight[0], 0.5 / sum, 1e-6) << row.variance;
        double total = set.weight[0];
        for (std::uint32_t i = 1; i < set.count; ++i) {
            EXPECT_NEAR(set.weight[i], std::exp(-0.5 * offsets[i] * offsets[i] / row.variance) / sum, 1e-6);
            total += 2 * set.weight[i];
        }
        EXPECT_NEAR(total, 1.0, 1e-5) << row.variance;
    }
}

TEST(PostEffectScene, GlareValuesBoundsAndDepthOfFieldSetters)
{
    oreUtil::LogCapture capture;
    PostEffectScene scene;
    // Created with threshold 2.0 outside semi-HDR: bright state (2, 1), strength 1; DOF state (200, 0.005).
    EXPECT_EQ(*scene.effectParameters().brightState->get(), (agate::Vector2{2.0f, 1.0f}));
    EXPECT_FLOAT_EQ(*scene.effectParameters().glareStrength->get(), 1.0f);
    EXPECT_EQ(*scene.effectParameters().dofState->get(), (agate::Vector2{200.0f, 0.005f}));
    // Semi-HDR with the default range 2.2: a threshold above 2.1 is held at 2.1.
    scene.effectParameters().semiHdr = 1;
    scene.setGlareThreshold(3.0f);
    EXPECT_FLOAT_EQ(scene.effectParameters().glareThreshold, 2.1f);
    EXPECT_NEAR(scene.effectParameters().brightState->get()->x, 2.1f / 2.2f, 1e-6);
    EXPECT_NEAR(scene.effectParameters().brightState->get()->y, 1.0f / 0.1f, 1e-3);
    scene.setGlareThreshold(1.2f);
    scene.setGlareStrength(3.0f);
    EXPECT_NEAR(*scene.effectParameters().glareStrength->get(), 3.0f, 1e-5); // 3 / (1 / (2.2 - 1.2))

    // Resolutions outside 0..3 are reported and never stored.
    scene.setGlareResolution(2);
    scene.setGlareResolution(4);
    scene.setGlareResolution(-1);
    EXPECT_EQ(scene.getGlareResolution().getUpdate(), PostEffectScene::kGlare2);
    EXPECT_TRUE(capture.logger.saw("reso >= 0 && reso < GlareResolution_Max"));
    scene.setDOFResolution(1);
    scene.setDOFResolution(9);
    EXPECT_EQ(scene.getDOFResolution().getUpdate(), PostEffectScene::kDOF1);
    EXPECT_TRUE(capture.logger.saw("[oreShader] wrong argument."));
    EXPECT_TRUE(capture.logger.saw("reso >= 0 && reso < DOFResolution_Max"));

    // Negative DOF values become 0 with a warning; the distance is kept unscaled and sent in metre units.
    zircon::unitScale = 10.0f;
    scene.setDOFDistance(3.0f);
    EXPECT_FLOAT_EQ(scene.getDOFParams().getUpdate().y, 30.0f);
    EXPECT_FLOAT_EQ(scene.getDOFDistance(), 3.0f);
    scene.setDOFStrength(-1.0f);
    scene.setDOFInsistence(-2.0f);
    EXPECT_EQ(scene.getDOFParams().getUpdate().x, 0.0f);
    EXPECT_EQ(scene.getDOFParams().getUpdate().z, 0.0f);
    EXPECT_TRUE(capture.logger.saw("[oreShader] out of range."));
    EXPECT_TRUE(capture.logger.saw("src/zircon/cjasper/PostEffectScene"));
    scene.setOutputViewport(10, 20, 100, 50);
    EXPECT_EQ(scene.getRegion().right, 110u);
    EXPECT_EQ(scene.getRegion().bottom, 70u);
}

TEST(PostEffectScene, PassSequencesOnTheRecordingDevice)
{
    ManagerRun run("PostEffectSceneRecording");
    if (!run.started)
        MS_SKIP_UNLESS_REQUIRED("no OpenGL 3.3 context here");
    oreUtil::LogCapture capture;
    using zircon::resource::ShaderFlagSet;
    zircon::resource::ShaderManager* shaders = run.manager->getShaderManager();

    // A 128 x 64 source with a colour and a depth target, drawn into the primary frame buffer.
    jasper::resource::TexturesFrameBuffer* colour = jasper::util::createTextureFrameBuffer(128, 64, 1, 0);
    jasper::resource::TexturesFrameBuffer* depth = jasper::util::createTextureFrameBuffer(128, 64, 1, 0);
    jasper::resource::TexturesFrameBuffer* source = jasper::resource::TexturesFrameBuffer::create();
    jasper::resource::TexturesFrameBuffer::InitParam slots;
    slots.colorTextures[0].texture = colour->getParameters().colorTextures[0].texture;
    slots.colorTextures[1].texture = depth->getParameters().colorTextures[0].texture;
    source->initialize(slots);
    jasper::resource::FrameBuffer* primary = jasper::resource::getPrimaryFrameBuffer(0);
    {
        auto* scene = new Watching;
        scene->initialize(source, false, false, true, true, primary);
        jasper::util::PostEffectHelper* helper = scene->getHelper();
        ASSERT_NE(helper, nullptr);
        EXPECT_EQ(scene->getSourceColor(), slots.colorTextures[0].texture);
        EXPECT_EQ(scene->getSourceDepth(), slots.colorTextures[1].texture);
        // The table: halves down to 1/32 for glare, the full size twice for depth of field.
        const std::uint32_t widths[12] = {64, 64, 32, 32, 16, 16, 8, 8, 4, 4, 128, 128};
        for (std::uint32_t i = 0; i < 12; ++i) {
            ASSERT_NE(helper->getFrameBuffer(i), nullptr) << i;
            EXPECT_EQ(helper->getFrameBuffer(i)->getWidth(), widths[i]) << i;
        }
        // Quad slots: the shaders of the flag sets, fetched once from the shader manager.
        auto shaderOf = [&](std::uint32_t slot) {
            run.manager->frame(); // the materials' shaders reach the draw side
            return helper->getFillBoard().getMesh()->getShape(slot)->getMaterial()->getPixelShader();
        };
        auto set = [](std::uint32_t word) {
            ShaderFlagSet f;
            f.words[0] = word;
            return f;
        };
        using namespace zircon::resource;
        EXPECT_EQ(shaderOf(0), shaders->getPostEffectShader(ShaderType_GlareBright, set(0)));
        EXPECT_EQ(shaderOf(1), shaders->getPostEffectShader(ShaderType_Copy, set(0)));
        EXPECT_EQ(shaderOf(2), shaders->getPostEffectShader(ShaderType_DOF, set(0)));
        EXPECT_EQ(shaderOf(3), shaders->getPostEffectShader(ShaderType_Gauss, set(1u << 2 | 1u << 10)));
        EXPECT_EQ(shaderOf(11), shaders->getPostEffectShader(ShaderType_Gauss, set(1u << 3 | 1u << 10)));
        EXPECT_EQ(shaderOf(5), shaders->getPostEffectShader(ShaderType_Gauss, set(1u << 0 | 1u << 5)));
        EXPECT_EQ(shaderOf(13), shaders->getPostEffectShader(ShaderType_Gauss, set(1u << 1 | 1u << 5)));
        EXPECT_EQ(shaderOf(19), shaders->getPostEffectShader(ShaderType_Copy, set(1u << 8)));

        // The quad's three values: the filter setters and the helper's parameter forward by index.
        jasper::resource::State* quadState = helper->getFillBoard().getState();
        EXPECT_EQ(quadState->getUserParameter("FilterParam")->getVector4(), agate::Vector4(1, 1, 0, 0));
        EXPECT_EQ(quadState->getUserParameter("SharpnessParam")->getVector4(),
                  agate::Vector4(1.0f / kWidth, 1.0f / kHeight, 1.0f, 0));
        scene->setFilterParamY(0.5f);
        scene->setColorFilter(agate::Vector3(0.25f, 0.5f, 0.75f));
        scene->setSharpness(2.0f, 0.5f);
        EXPECT_EQ(quadState->getUserParameter("FilterParam")->getVector4(), agate::Vector4(1, 0.5f, 0, 0));
        EXPECT_EQ(quadState->getUserParameter("ColorFilter")->getVector4(), agate::Vector4(0.25f, 0.5f, 0.75f, 0));
        EXPECT_EQ(quadState->getUserParameter("SharpnessParam")->getVector4(),
                  agate::Vector4(2.0f / kWidth, 2.0f / kHeight, 0.5f, 0));
        EXPECT_TRUE(helper->setShaderParameter(1, agate::Vector4(1, 1, 1, 0))); // "ColorFilter", second added
        EXPECT_EQ(quadState->getUserParameter("ColorFilter")->getVector4(), agate::Vector4(1, 1, 1, 0));
        EXPECT_FALSE(helper->setShaderParameter(3, agate::Vector4(1, 1, 1, 1)));

        // Filter flag sets; the same switches twice fetch no new shader.
        struct FilterRow {
            std::uint8_t color, contrast, gamma;
            std::uint32_t sharpness;
            std::int32_t glare;
            std::uint32_t flags;
        };
        const FilterRow rows[] = {
            {0, 0, 0, 0, 3, 0x100}, {1, 0, 0, 0, 3, 0x102}, {0, 1, 1, 0, 1, 0x30C},
            {0, 0, 0, 1, 2, 0x590}, {0, 0, 0, 2, 0, 0x050}, {1, 1, 1, 3, 3, 0x13E},
        };
        for (const FilterRow& row : rows) {
            scene->setGlareResolution(row.glare);
            scene->setFilterMode(row.color, row.contrast, row.gamma, row.sharpness);
            EXPECT_EQ(scene->filterFlags(), row.flags);
        }
        const std::size_t compiled = shaders->getCompiledCount();
        scene->setFilterMode(1, 1, 1, 3);
        EXPECT_EQ(shaders->getCompiledCount(), compiled);
        EXPECT_EQ(shaderOf(19), shaders->getPostEffectShader(ShaderType_Copy, set(0x13E)));
        scene->setFilterMode(0, 0, 0, 0);

        Harness harness;
        harness.effect = scene;
        struct Case {
            std::int32_t glare, dof;
            float strength;
            std::vector<std::string> targets, textures;
            std::vector<float> sizes;
        };
        const std::string src = "128x64";
        const std::string finalTextures3 = src + " 4x2 8x4 16x8 32x16 64x32";
        const Case cases[] = {
            // Glare 3: bright into 1/2, then blur and halve down to 1/32; the final pass gets six textures.
            {3, 0, 0.0f,
             {"64x32", "64x32", "64x32", "32x16", "32x16", "32x16", "16x8", "16x8", "16x8", "8x4", "8x4", "8x4",
              "4x2", "4x2", "4x2", "64x48"},
             {src + "", "64x32", "64x32", "64x32", "32x16",
              "32x16", "32x16", "16x8", "16x8", "16x8",
              "8x4", "8x4", "8x4", "4x2", "4x2", finalTextures3},
             {64, 32, 16, 8, 4}},
            // Glare 1: bright straight into 1/8; four textures at the end.
            {1, 0, 0.0f,
             {"16x8", "16x8", "16x8", "8x4", "8x4", "8x4", "4x2", "4x2", "4x2", "64x48"},
             {src + "", "16x8", "16x8", "16x8", "8x4",
              "8x4", "8x4", "4x2", "4x2", src + " 4x2 8x4 16x8"},
             {16, 8, 4}},
            // Depth of field at 1/2 with strength 0.3 (three weights), blended into the source; no glare.
            {0, 2, 0.3f,
             {"64x32", "64x32", "64x32", "128x64", "64x48"},
             {src + "", "64x32", "64x32", src + " 64x32", src + ""},
             {64, 64}}, // the blur, then the depth-of-field state (the weights of 0.3 are those of initialize)
            // Strength 0 leaves one weight: no depth-of-field pass at all.
            {0, 2, 0.0f, {"64x48"}, {src + ""}, {64}},
        };
        for (const Case& c : cases) {
            scene->setGlareResolution(c.glare);
            scene->setDOFResolution(c.dof);
            scene->setDOFStrength(c.strength);
            scene->sizes.clear();
            scene->weights.clear();
            run.drawOnce(harness);
            const std::vector<Pass> passes = passesOf(harness.first, harness.last);
            ASSERT_EQ(passes.size(), c.targets.size()) << "glare " << c.glare << " dof " << c.dof;
            for (std::size_t i = 0; i < passes.size(); ++i) {
                EXPECT_EQ(passes[i].target, c.targets[i]) << "pass " << i << " glare " << c.glare;
                EXPECT_EQ(passes[i].textures, c.textures[i]) << "pass " << i << " glare " << c.glare;
                // Only the depth-of-field blend draws with blending on.
                EXPECT_EQ(passes[i].blend, c.dof != 0 && i + 2 == passes.size()) << "pass " << i;
            }
            // The final pass's list: the scene and glare resolution + 2 glare buffers (the shader reads fewer).
            std::uint32_t listed = 0;
            for (std::uint32_t t = 0; t < 6; ++t)
                listed += helper->getFillBoard().getState()->getTexture(t) != nullptr ? 1u : 0u;
            EXPECT_EQ(listed, c.glare != 0 ? std::uint32_t(c.glare) + 3 : 1u) << "glare " << c.glare;
            // Widths of the buffer sizes uploaded after the draw's first upload.
            std::vector<float> widths;
            for (std::size_t i = 1; i < scene->sizes.size(); ++i)
                widths.push_back(scene->sizes[i].x);
            EXPECT_EQ(widths, c.sizes) << "glare " << c.glare << " dof " << c.dof;
            if (c.glare == 3) {
                // Glare blurs: the passes of one shader per direction; copies share the copy shader.
                EXPECT_EQ(passes[1].shader, passes[4].shader);
                EXPECT_EQ(passes[2].shader, passes[5].shader);
                EXPECT_NE(passes[1].shader, passes[2].shader);
                EXPECT_EQ(passes[3].shader, passes[6].shader);
                EXPECT_NE(passes[0].shader, passes[3].shader);
                // The glare set's eight weights uploaded before the first blur.
                ASSERT_GE(scene->weights.size(), 2u);
                EXPECT_FLOAT_EQ(scene->weights[1][0], scene->getGlareWeights().weight[0]);
                EXPECT_FLOAT_EQ(scene->weights[1][7], scene->getGlareWeights().weight[7]);
                EXPECT_EQ(scene->getGlareWeights().count, 8u);
            }
            if (c.dof != 0 && c.strength > 0) {
                EXPECT_EQ(scene->getDOFWeights().count, 3u);
                EXPECT_FLOAT_EQ(scene->weights[1][0], scene->getDOFWeights().weight[0]);
                // DOF state: the distance in metre units and the insistence over it.
                auto* p = zircon::ShaderEnvironment::getInstance()->getSceneParameters();
                EXPECT_FLOAT_EQ(p->getDOFState().get()->x, 20.0f * zircon::unitScale);
                EXPECT_FLOAT_EQ(p->getDOFState().get()->y, 1.0f / (20.0f * zircon::unitScale));
            }
        }

        // A resolution forced past the setters (as a caller writing the sync value could) reaches no pass.
        scene->setDOFResolution(0);
        scene->getGlareResolution().set(PostEffectScene::GlareResolution(7));
        run.drawOnce(harness);
        const std::vector<Pass> passes = passesOf(harness.first, harness.last);
        ASSERT_EQ(passes.size(), 1u);
        EXPECT_EQ(passes[0].textures, src + "");
        scene->deleteLater();
    }
    {
        // A source that is neither kind of textures target: no source textures, the passes still run.
        auto* scene = new PostEffectScene;
        scene->initialize(primary, false, false, true, true, primary);
        EXPECT_EQ(scene->getSourceColor(), nullptr);
        EXPECT_EQ(scene->getSourceDepth(), nullptr);
        scene->setDOFStrength(0.3f);
        Harness harness;
        harness.effect = scene;
        run.drawOnce(harness);
        EXPECT_FALSE(passesOf(harness.first, harness.last).empty());
        scene->deleteLater();
    }
    run.manager->frame();
    EXPECT_FALSE(capture.logger.saw("framebuffer is not found."));
    source->release();
    colour->release();
    depth->release();
}

TEST(PostEffectScene, GlareBloomsABrightSpotInASavedFrame)
{
    ManagerRun run("PostEffectSceneBloom");
    if (!run.started)
        MS_SKIP_UNLESS_REQUIRED("no OpenGL 3.3 context here");
    jasper::resource::Texture* spot = spotTexture(64, 64, 16);
    jasper::resource::TexturesFrameBuffer* source = jasper::resource::TexturesFrameBuffer::create();
    jasper::resource::TexturesFrameBuffer::InitParam slots;
    slots.colorTextures[0].texture = spot;
    source->initialize(slots);
    jasper::resource::FrameBuffer* primary = jasper::resource::getPrimaryFrameBuffer(0);
    const std::filesystem::path dir = ms_test::scratchFolder() / "zircon_frames";
    std::filesystem::create_directories(dir);
    const std::string plainPath = (dir / "posteffect_plain.ppm").string();
    const std::string glarePath = (dir / "posteffect_glare.ppm").string();
    for (bool glare : {false, true}) {
        auto* scene = new PostEffectScene;
        scene->initialize(source, false, false, glare, false, primary);
        scene->setGlareThreshold(0.2f);
        scene->setGlareStrength(4.0f);
        Harness harness;
        harness.effect = scene;
        run.drawOnce(harness);
        ASSERT_EQ(harness.pixels.size(), std::size_t(kWidth * kHeight));
        savePpm(glare ? glarePath : plainPath, harness.pixels);
        scene->deleteLater();
    }
    run.manager->frame();
    // The spot covers x 24..39 of the 64 x 48 frame (the 64 x 64 source squeezed to 48 rows: y 18..29).
    EXPECT_GT(ppmRed(plainPath, 32, 24), 250);
    EXPECT_GT(ppmRed(glarePath, 32, 24), 250);
    // Beside the spot the plain copy stays black and the glare brings light in, fading with the distance.
    for (int x : {20, 44}) {
        EXPECT_LT(ppmRed(plainPath, x, 24), 3) << x;
        EXPECT_GT(ppmRed(glarePath, x, 24), 50) << x;
    }
    EXPECT_LT(ppmRed(plainPath, 32, 12), 3);
    EXPECT_GT(ppmRed(glarePath, 32, 12), 40);
    EXPECT_GT(ppmRed(glarePath, 20, 24), ppmRed(glarePath, 12, 24) + 10);
    EXPECT_GT(ppmRed(glarePath, 12, 24), ppmRed(glarePath, 2, 24));
    source->release();
    spot->release();
}
