// One fixture set drawn headless on OpenGL: the player's records through the sprite adapter, checked in the saved frame.
#include "MicaTestSupport.h"

#include "anim2d/RecordPlayer.h"
#include "anim2d/Sprite.h"
#include "basalt/LogCapture.h"
#include "d3d9/Backend.h"
#include "jasper/System.h"
#include "jasper/command/RenderTargetCommand.h"
#include "jasper/resource/Image.h"
#include "jasper/resource/ResourceManager.h"
#include "jasper/resource/Shader.h"
#include "jasper/resource/ShaderFormat.h"
#include "jasper/resource/Texture.h"
#include "jasper/scene/Scene.h"
#include "jasper/scene/SceneManager.h"
#include "jasper/scene/element/Material.h"
#include "jasper/scene/element/Shape.h"
#include "modeldata/Database.h"
#include "modeldata/Image.h"
#include "testing/Scratch.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using jasper::scene::element::Material;

namespace {

// Animation units are pixels of the 64 x 48 frame: the shaders map them to clip space.
const char* const kTexturedVertex = R"(
struct VsOut { float4 pos : POSITION; float4 col : COLOR0; float2 uv : TEXCOORD0; };
VsOut main(float3 position : POSITION, float4 colour : COLOR0, float2 uv : TEXCOORD0)
{
    VsOut o;
    o.pos = float4(position.x / 32.0 - 1.0, 1.0 - position.y / 24.0, 0.0, 1.0);
    o.col = colour;
    o.uv = uv;
    return o;
}
)";
// The sampler must be called Diffuse, because DiffusePixel registers its texture under that name.
// Texel and vertex colour are multiplied in all four channels, so a vertex alpha of 0.5 halves the
// texture's alpha as well.
const char* const kTexturedPixel = R"(
sampler2D Diffuse;
float4 main(float4 col : COLOR0, float2 uv : TEXCOORD0) : COLOR { return tex2D(Diffuse, uv) * col; }
)";
// Uses the same position mapping as the textured shader, so both kinds of quad line up in one
// frame: (32, 24) lands on (0, 0), the centre of clip space. Changing the scale in one shader
// alone would shift the pixels that the test samples.
const char* const kColouredVertex = R"(
struct VsOut { float4 pos : POSITION; float4 col : COLOR0; };
VsOut main(float3 position : POSITION, float4 colour : COLOR0)
{
    VsOut o;
    o.pos = float4(position.x / 32.0 - 1.0, 1.0 - position.y / 24.0, 0.0, 1.0);
    o.col = colour;
    return o;
}
)";
const char* const kColouredPixel = R"(
float4 main(float4 col : COLOR0) : COLOR { return col; }
)";

// Format for shaders without inputs to set per draw. Both vertex shaders have their mapping
// constants written into the source, so setParameters has nothing to do.
class NoParameters : public jasper::resource::FormatTemplate<NoParameters, 1> {
public:
    void setParameters(jasper::scene::element::Mesh*, std::uint32_t, Material*, void*) override {}
};
// Connects the Diffuse sampler with texture 0 of the material being drawn. The coloured pixel
// shader is created with this format too, although its source samples nothing.
class DiffusePixel : public jasper::resource::FormatTemplate<DiffusePixel, 0> {
public:
    DiffusePixel()
    {
        setTextureNumber(1);
        addTexture("Diffuse", 0, 0);
    }
    void setParameters(jasper::scene::element::Mesh*, std::uint32_t, Material* material, void*) override
    {
        setParameter(0, material->getTexture(0));
    }
};

// Draws the sprite's closed batches of the frame, in order.
class SpriteScene : public jasper::scene::Scene {
public:
    // The shape draws stand between begin and end of the target command, which also carries the
    // clear colour and the save request set by the test. With no batches the pair still runs, but
    // no shape is drawn.
    void draw() override
    {
        target.begin();
        for (std::uint32_t i = 0; i < batches; ++i)
            sprite->getShape(i)->draw();
        target.end();
        // Stays true once a frame had something to draw, so the test can tell a scene that was
        // never drawn with batches from one that drew wrong pixels.
        drawn = drawn || batches > 0;
    }
    // Borrowed from the test and set before the scene is added to the manager. It has to outlive
    // the scene's last draw.
    zirconMica::Sprite* sprite = nullptr;
    // Copied from the sprite after each feed. By then the last batch is closed, so the count
    // covers the whole frame.
    std::uint32_t batches = 0;
    jasper::command::RenderTargetCommand target;
    bool drawn = false;
};

// Binary mode keeps the bytes as stored. A file that can't be opened gives an empty vector instead
// of an error, so a missing fixture shows up only when the object is created from it.
std::vector<obsidian::u8> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<obsidian::u8>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs ImageMagick's convert to list the image as text, one line per pixel. The 8-bit depth gives
// two hex digits per channel, which pixelAt counts on. Error output and exit status are dropped,
// so an empty string is the caller's only sign of failure.
std::string readPixels(const std::string& file)
{
    const std::string command = "convert '" + file + "' -depth 8 txt:- 2>/dev/null";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return {};
    std::string text;
    char line[512];
    while (std::fgets(line, sizeof line, pipe) != nullptr)
        text += line;
    pclose(pipe);
    return text;
}

// The newline in front of the key keeps a search for 2,44 from matching inside 12,44. The listing
// opens with a header line, so even the first pixel follows a newline. A pixel that isn't found
// gives three values of -1, which pass the size check in expectNear and then fail on every
// channel.
std::vector<int> pixelAt(const std::string& text, int x, int y)
{
    const std::string key = "\n" + std::to_string(x) + "," + std::to_string(y) + ":";
    const std::size_t at = text.find(key);
    if (at == std::string::npos)
        return {-1, -1, -1};
    // Reads the hex colour after the coordinates, two digits per channel: #2080C0 gives 0x20, 0x80
    // and 0xC0. Digits for alpha, if present, are ignored.
    const std::size_t hash = text.find('#', at);
    std::vector<int> rgb;
    for (int i = 0; i < 3; ++i)
        rgb.push_back(std::stoi(text.substr(hash + 1 + 2 * std::size_t(i), 2), nullptr, 16));
    return rgb;
}

// Allows a difference of 2 per channel for rounding in blending and conversion. A size mismatch
// ends only this helper, so the test goes on to its next check.
void expectNear(const std::vector<int>& actual, const std::vector<int>& expected, const char* where)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 2) << where << " channel " << i;
}

// The records of one frame handed to the sprite, as the game's player does.
void feed(zirconMica::Sprite& sprite, const zirconMica::RecordPlayer& player,
          const std::vector<jasper::resource::Texture*>& textures)
{
    for (obsidian::s32 i = 0; i < player.getDrawRecordCount(); ++i) {
        const zirconMica::CastDrawRecord& r = player.getDrawRecords()[i];
        // Skipping comes before any state setter, so a record that isn't drawn can't change the
        // texture or blending and thereby split a batch.
        if (r.face == nullptr || r.valid == 0 || r.visible == 0 || r.material.alpha() == 0)
            continue;
        zirconMica::BlendState blend;
        // When the low byte of the attributes gives no blend state, the sprite keeps the blending
        // already set.
        if (zirconMica::blendStateOf(r.attributes & 0xFF, blend)) {
            sprite.setBlendOp(blend.op);
            sprite.setBlend(blend.src, blend.dst);
        }
        float corners[8];
        for (int k = 0; k < 4; ++k) {
            corners[2 * k] = r.corners[k].x;
            corners[2 * k + 1] = r.corners[k].y;
        }
        // 0xAARRGGBB little-endian is blue, green, red, alpha.
        std::uint8_t colours[16];
        // Copies the four 32-bit corner colours as they lie in memory. The sprite puts red first
        // when it writes the vertices.
        std::memcpy(colours, r.cornerColors, 16);
        // The crop sheet is an index into the textures, which the test loads in the model's order.
        // A negative index or one past the end selects the plain quad.
        if (r.cropSheet >= 0 && r.cropSheet < obsidian::s32(textures.size())) {
            sprite.setTexture(textures[std::size_t(r.cropSheet)]);
            const float uv[4] = {r.u0, r.v0, r.u1, r.v1};
            sprite.addTexturedQuad(corners, colours, uv, nullptr, nullptr);
        } else {
            // Clearing the texture first puts plain quads into a batch of their own. Their
            // vertices take 16 bytes and textured ones 24, so the two can't share one.
            sprite.setTexture(nullptr);
            sprite.addColouredQuad(corners, colours, nullptr, nullptr);
        }
    }
    // State changes close the earlier batches, but nothing follows the last quad. Without this
    // call the final batch would be missing from the count.
    sprite.closeBatch();
}

class SpriteDrawGLTest : public mica_test::MicaTest {};

TEST_F(SpriteDrawGLTest, AFixtureSetDrawnOnOpenGL)
{
    // The final 0 keeps a video driver already chosen in the environment. Driver and backend are
    // both set before the system starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    d3d9::setBackend(d3d9::Backend::GL);
    jasper::System system;
    jasper::SystemParameters parameters(1);
    parameters.setCreateWindow(true);
    parameters.setTitle("SpriteDrawGLTest");
    parameters.setSize(0, 64, 48);
    parameters.setPresentInterval(0);
    // A machine that can't start the system skips the test instead of failing it.
    if (!system.start(parameters))
        GTEST_SKIP() << "no OpenGL 3.3 context here";
    // Collects log messages from here on; each one becomes a failure after the pixel checks.
    oreUtil::LogCapture log;
    jasper::scene::SceneManager* manager = jasper::scene::SceneManager::create();
    jasper::resource::ResourceManager* resources = jasper::resource::ResourceManager::getInstance();

    const std::string base = std::string(MS_BINARY_DIR) + "/fixtures/anim2d/drawn";
    const std::vector<obsidian::u8> sceneBytes = readFile(base + ".mcn");
    const std::vector<obsidian::u8> cropBytes = readFile(base + ".mcr");
    const std::vector<obsidian::u8> modelBytes = readFile(base + ".tpo");
    mica::Scene* scene = mica::Scene::createFromMemory(sceneBytes.data(), obsidian::u32(sceneBytes.size()));
    mica::TexCrops* crops = mica::TexCrops::createFromMemory(cropBytes.data(), obsidian::u32(cropBytes.size()));
    topaz::Database* model = topaz::Database::createFromMemory(modelBytes.data(), obsidian::u32(modelBytes.size()), true);
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(crops, nullptr);
    ASSERT_NE(model, nullptr);

    // Texture i of the model is crop list i's sheet.
    std::vector<jasper::resource::Image*> images;
    std::vector<jasper::resource::Texture*> textures;
    for (obsidian::u32 i = 0; i < model->getTextureNumber(); ++i) {
        // The image data is read from the model's own record, so the model must stay alive while
        // the images are created.
        const auto* record = model->_texture.getAs<topaz::Texture>(obsidian::s32(i))->_image;
        jasper::resource::Image* image = jasper::resource::Image::create();
        ASSERT_TRUE(image->createFromMemory(record->_chunkData, record->_dataSize));
        resources->commitImage(record->getName(), image);
        jasper::resource::Texture* texture = jasper::resource::Texture::create();
        texture->setImage(image);
        images.push_back(image);
        textures.push_back(texture);
    }

    zirconMica::SpriteShaders shaders;
    // The size passed for each shader source includes the terminating null, hence the + 1.
    shaders.texturedVertex = resources->createVertexShader("spriteTex", kTexturedVertex,
                                                           std::uint32_t(std::strlen(kTexturedVertex) + 1),
                                                           NoParameters::getInstance(), nullptr, 0);
    shaders.texturedPixel = resources->createPixelShader("spriteTex", kTexturedPixel,
                                                         std::uint32_t(std::strlen(kTexturedPixel) + 1),
                                                         DiffusePixel::getInstance(), nullptr, 0);
    shaders.colouredVertex = resources->createVertexShader("spriteCol", kColouredVertex,
                                                           std::uint32_t(std::strlen(kColouredVertex) + 1),
                                                           NoParameters::getInstance(), nullptr, 0);
    shaders.colouredPixel = resources->createPixelShader("spriteCol", kColouredPixel,
                                                         std::uint32_t(std::strlen(kColouredPixel) + 1),
                                                         DiffusePixel::getInstance(), nullptr, 0);
    shaders.vertexFormat = NoParameters::getInstance();
    shaders.pixelFormat = DiffusePixel::getInstance();

    {
        // Player, sprite and scene live in this inner block so that they are destroyed before the
        // textures, shaders and fixture objects they use are released.
        zirconMica::RecordPlayer player;
        int bound = 0;
        ASSERT_TRUE(player.setup(scene, crops, &bound));
        // The player is advanced once, before the loop. All six frames therefore feed the same
        // records, and it doesn't matter for the animation which one is saved.
        player.update(1.0f, false);
        // Room for eight textured quads in a frame; the sprite drops what doesn't fit.
        zirconMica::Sprite sprite(8, shaders);

        SpriteScene drawScene;
        drawScene.sprite = &sprite;
        // This clear colour is the value expected later at the background pixel and where the
        // hidden cast would be.
        drawScene.target.setClearState(true, true, false, ore::Color32(0x20, 0x30, 0x40, 0xFF), 1.0f, 0);
        // The manager is given the address of a local object, so the scene has to be removed
        // before this block ends.
        manager->addScene(1, &drawScene);

        const std::filesystem::path dir = ms_test::scratchFolder() / "anim2d_sprite_draw";
        std::filesystem::create_directories(dir);
        const std::string frameFile = (dir / "frame").string();
        // Removes the result of an earlier run, which could otherwise pass the pixel checks
        // although nothing was saved this time.
        std::filesystem::remove(frameFile + ".dds");
        for (int frame = 0; frame < 6; ++frame) {
            ASSERT_TRUE(system.isRunning());
            // The order matters: reset drops the previous frame's batches, feed builds and closes
            // the new ones, the count goes to the scene, and only then does the system run the
            // frame.
            sprite.resetFrame();
            feed(sprite, player, textures);
            drawScene.batches = sprite.getBatchCount();
            // Requested before the fifth frame runs, so its draw can carry out the save. One more
            // frame follows before the file is read.
            if (frame == 4)
                drawScene.target.requestSaveToFile(frameFile.c_str());
            system.frame();
        }
        ASSERT_TRUE(drawScene.drawn);
        EXPECT_EQ(sprite.getBatchCount(), 3u); // textured, plain, additive plain
        const std::string text = readPixels(frameFile + ".dds");
        ASSERT_FALSE(text.empty()) << "no saved frame at " << frameFile;
        expectNear(pixelAt(text, 28, 28), {0x20, 0x80, 0xC0}, "textured quad");
        expectNear(pixelAt(text, 46, 18), {0x00, 0xFF, 0x00}, "plain quad");
        // Additive blending keeps the plain quad's full green and adds 0x80 of red.
        expectNear(pixelAt(text, 52, 12), {0x80, 0xFF, 0x00}, "additive quad over the plain one");
        expectNear(pixelAt(text, 44, 36), {0x20, 0x30, 0x40}, "hidden cast");
        expectNear(pixelAt(text, 2, 44), {0x20, 0x30, 0x40}, "background");
        for (const std::string& m : log.logger.messages)
            ADD_FAILURE() << m;

        // Takes the scene out while it still exists, then runs a frame without it before the block
        // destroys sprite and player.
        manager->removeScene(&drawScene);
        system.frame();
    }
    for (auto* t : textures)
        t->release();
    for (auto* i : images)
        i->release();
    for (auto* s : {shaders.texturedVertex, shaders.texturedPixel, shaders.colouredVertex, shaders.colouredPixel})
        s->release();
    model->release();
    scene->release();
    crops->release();
    jasper::scene::SceneManager::destroy();
    system.frame();
}

} // namespace
