// Primitive and sprite handles: batching by render state, vertex layout, capacity, and the unbatched state setters.
#include "GameLib/PrimitiveHandle.h"

#include <gtest/gtest.h>

#include "GameLib/PostEffectManager.h"
#include "GameLib/SceneHandle.h"
#include "GameLib/ScreenContext.h"
#include "GameLib/TextureHandle.h"
#include "jasper/scene/element/Shape.h"
#include "GameLib/UserShaderTable.h"
#include "basalt/LogCapture.h"
#include "HandleTestSupport.h"
#include "SpriteTestShaders.h"
#include "jasper/resource/ShaderLoder.h"
#include "jasper/resource/State.h"
#include "jasper/resource/Texture.h"
#include "jasper/scene/element/Material.h"
#include "math/Matrix34.h"
#include "anim2d/Sprite.h"
#include "jasper/resource/Shader.h"
#include "zircon/cjasper/FrameworkElements.h"
#include "zircon/resource/ShaderFlagSet.h"
#include "zircon/resource/ShaderManager.h"
#include "zircon/resource/ShaderSelector.h"
#include "zircon/resource/format/PS2D.h"
#include "zircon/resource/format/VS2D.h"

#include <cstring>

namespace {

class PrimitiveHandleTest : public glb_test::RendererTest {};

const ore::Color32 kRed(255, 0, 0, 255);

// Reads a float at a byte offset into raw vertex data. The copy through memcpy avoids alignment
// and aliasing trouble; the caller must keep offset + 4 within the buffer.
float floatAt(const std::uint8_t* data, std::size_t offset)
{
    float f;
    std::memcpy(&f, data + offset, 4);
    return f;
}

// Counts the shapes a flush hands over.
class CountingScene : public glb::SceneHandle {
public:
    CountingScene() : SceneHandle(4, 16, 4, 4) {}
    // Records the shape and still passes it on, so the scene behaves as a plain SceneHandle would.
    // The order of the vector is the order of the flush, and a shape handed over twice would be
    // listed twice.
    void addShape(jasper::scene::element::Shape* shape) override
    {
        shapes.push_back(shape);
        SceneHandle::addShape(shape);
    }
    std::vector<jasper::scene::element::Shape*> shapes;
};

TEST_F(PrimitiveHandleTest, BatchesSplitOnlyWhereTheStateReallyChanges)
{
    glb::TextureHandle a, b;
    ASSERT_TRUE(a.createDynamic(4, 4, 1, 0));
    ASSERT_TRUE(b.createDynamic(4, 4, 1, 0));
    // Each rectangle is six vertices, so ten with one texture give a single batch of 60. In A B A
    // the second A does not rejoin the first batch: that would change the drawing order, so three
    // batches of 6 are expected. With no rectangles there is no batch, and the flush hands over
    // nothing.
    const struct {
        const char* name;
        std::vector<const glb::TextureHandle*> textures; // one rectangle after each
        std::vector<std::uint32_t> vertices;             // per batch
    } cases[] = {
        {"one texture", {&a, &a, &a, &a, &a, &a, &a, &a, &a, &a}, {60}},
        {"A B A", {&a, &b, &a}, {6, 6, 6}},
        {"A A B B", {&a, &a, &b, &b}, {12, 12}},
        {"nothing", {}, {}},
    };
    // The same handle serves all the cases, so each one also relies on the flush before it having
    // emptied the handle. Its capacity of 12 covers the longest case, ten rectangles.
    glb::SpriteHandle sprite(true, 12);
    for (const auto& c : cases) {
        for (const glb::TextureHandle* t : c.textures) {
            // Setting the texture that is already set must not end the batch, which is why the
            // first case can call this ten times and still expect one batch.
            sprite.setTexture(t);
            sprite.setBlendEnable(false); // unchanged: no split
            sprite.putRect(0, 0, 10, 10, kRed);
        }
        CountingScene scene;
        sprite.flush(&scene);
        ASSERT_EQ(scene.shapes.size(), c.vertices.size()) << c.name;
        for (std::size_t i = 0; i < c.vertices.size(); ++i) {
            // Batch i is drawn by the handle's own shape i. The vertex counts per batch can still
            // be read after the flush, although the written count is back to 0.
            EXPECT_EQ(scene.shapes[i], sprite.getShape(std::uint32_t(i))) << c.name;
            EXPECT_EQ(sprite.getBatchVertices(std::uint32_t(i)), c.vertices[i]) << c.name << " batch " << i;
        }
        EXPECT_EQ(sprite.getWritten(), 0u);
    }
}

TEST_F(PrimitiveHandleTest, RectanglesWriteTwoTrianglesInTheQuadOrder)
{
    glb::SpriteHandle sprite(true, 2);
    // The arguments are x, y, width, height, colour and then left, top, right and bottom texture
    // coordinates. The right edge is therefore 100 + 30 = 130 and the lower edge 200 + 40 = 240.
    sprite.putRect(100, 200, 30, 40, ore::Color32(1, 2, 3, 4), 0.25f, 0.5f, 0.75f, 1.0f);
    const std::uint8_t* v = sprite.getVertexData();
    ASSERT_NE(v, nullptr);
    // A textured vertex is three position floats at 0, two texture coordinates at 12 and four
    // colour bytes at 20, which makes 24 bytes. The loops below depend on these offsets.
    ASSERT_EQ(sprite.getVertexSize(), 24u);
    // (p0, L, T), (p1, R, T), (p2, L, B), (p1, R, T), (p3, R, B), (p2, L, B)
    const float expected[6][5] = {{100, 200, 0, 0.25f, 0.5f}, {130, 200, 0, 0.75f, 0.5f}, {100, 240, 0, 0.25f, 1.0f},
                                  {130, 200, 0, 0.75f, 0.5f}, {130, 240, 0, 0.75f, 1.0f}, {100, 240, 0, 0.25f, 1.0f}};
    for (int i = 0; i < 6; ++i) {
        for (int k = 0; k < 5; ++k)
            EXPECT_FLOAT_EQ(floatAt(v, std::size_t(24 * i + 4 * k)), expected[i][k]) << i << "," << k;
        // The colour bytes lie in red to alpha order: 1 at offset 20 and 4 at offset 23.
        EXPECT_EQ(v[24 * i + 20], 1);
        EXPECT_EQ(v[24 * i + 23], 4);
    }
    // With use-matrix the corners go through the handle's matrix.
    sprite.flush(nullptr);
    // The flush without a scene has emptied the handle, so the next rectangle is written from the
    // start of the buffer again. The checks read it through v, fetched before the flush, and so
    // also need the buffer to have stayed where it was.
    sprite.setUseMatrix(true);
    // Twelve floats in rows of four, starting as the identity: index 3 is the x translation and
    // index 5 the y scale. The corner (10, 10) becomes 10 + 5 = 15 and 10 * 2 = 20.
    float* m = sprite.getMatrix();
    m[3] = 5.0f;  // x + 5
    m[5] = 2.0f;  // y * 2
    sprite.putRect(10, 10, 1, 1, kRed);
    EXPECT_FLOAT_EQ(floatAt(v, 0), 15.0f);
    EXPECT_FLOAT_EQ(floatAt(v, 4), 20.0f);
}

TEST_F(PrimitiveHandleTest, PrimitivesPastTheCapacityOrOfTheWrongKindAreDropped)
{
    const float p0[3] = {0, 0, 0}, p1[3] = {10, 0, 0}, p2[3] = {0, 10, 0}, p3[3] = {10, 10, 0};
    glb::SpriteHandle sprite(false, 2);
    for (int i = 0; i < 5; ++i)
        sprite.putRect(0, 0, 1, 1, kRed);
    // Of five rectangles the first two fit and the other three are only counted; nothing already
    // written is replaced.
    EXPECT_EQ(sprite.getWritten(), 2u);
    EXPECT_EQ(sprite.getDropped(), 3u);

    glb::PrimitiveHandle lines(glb::PrimitiveHandle::kLines, 4, false, true);
    // A handle takes one kind of primitive. The quad and the triangle are counted as dropped and
    // use up no room, so the line after them is still written.
    lines.putQuad(p0, p1, p2, p3, kRed, 0, 0, 1, 1);
    lines.putTriangle(p0, p1, p2, kRed);
    lines.putLine(p0, p1, kRed);
    EXPECT_EQ(lines.getWritten(), 1u);
    EXPECT_EQ(lines.getDropped(), 2u);
    // Without texture coordinates a vertex is 12 bytes of position and 4 of colour.
    EXPECT_EQ(lines.getVertexSize(), 16u);

    glb::PrimitiveHandle texturedLines(glb::PrimitiveHandle::kLines, 4, true, true);
    // This overload passes no texture coordinates, and a textured line handle writes nothing for
    // it.
    texturedLines.putLine(p0, p1, kRed);
    EXPECT_EQ(texturedLines.getWritten(), 0u);

    // State changes past the batch count drop the primitive too.
    glb::TextureHandle a, b;
    a.createDynamic(4, 4, 1, 0);
    b.createDynamic(4, 4, 1, 0);
    glb::SpriteHandle twoBatches(true, 2);
    for (const glb::TextureHandle* t : {&a, &b, &a}) {
        twoBatches.setTexture(t);
        twoBatches.putRect(0, 0, 1, 1, kRed);
    }
    EXPECT_EQ(twoBatches.getWritten(), 2u);
    EXPECT_EQ(twoBatches.getDropped(), 1u);
}

TEST_F(PrimitiveHandleTest, StencilAndColourMaskReachEveryBatchAtOnce)
{
    glb::SpriteHandle sprite(false, 3);
    sprite.putRect(0, 0, 1, 1, kRed);
    // These setters come after the rectangle on purpose: they must reach the batch that is already
    // open as well as the ones not yet used.
    sprite.setStencilEnable(true);
    sprite.setStencilRef(7);
    sprite.setStencilFunc(jasper::CmpFunc_Greater);
    sprite.setStencilMask(0x3);
    sprite.setStencilWriteMask(0x5);
    sprite.setColorMask(true, false, true, false);
    EXPECT_EQ(sprite.getWritten(), 1u);
    // A texture change would have closed the open batch here; the stencil and colour mask setters
    // must not.
    EXPECT_EQ(sprite.getClosed(), 0u); // not batched
    // All three states are checked although only one rectangle was written, since later batches
    // have to start with the same settings.
    for (std::uint32_t i = 0; i < 3; ++i) {
        const jasper::resource::State* s = sprite.getState(i);
        EXPECT_TRUE(s->isStencilEnable());
        EXPECT_EQ(s->getStencilFunc(), jasper::CmpFunc_Greater);
        EXPECT_EQ(s->getStencilMask(), 0x3u);
        EXPECT_EQ(s->getStencilWriteMask(), 0x5u);
        // Red is bit 0 and blue bit 2, so the mask is 1 | 4 = 5.
        EXPECT_EQ(s->getColorWriteMask(), 0x5u) << "red and blue";
    }
}

} // namespace

namespace {

// Notes which of the scene's two ways each shape came in by.
class WayScene : public glb::SceneHandle {
public:
    WayScene() : SceneHandle(4, 16, 4, 4) {}
    // Shapes that take the screen way. Like the override below, it notes the shape and then lets
    // the base class do its work.
    void addShape(jasper::scene::element::Shape* shape) override
    {
        screen.push_back(shape);
        SceneHandle::addShape(shape);
    }
    // Shapes that take the world way, kept apart so that a test can tell which of the two calls a
    // flush made.
    void addMeshShape(jasper::scene::element::Shape* shape) override
    {
        world.push_back(shape);
        SceneHandle::addMeshShape(shape);
    }
    std::vector<jasper::scene::element::Shape*> screen, world;
};

class FrameworkPrimitiveTest : public glb_test::FrameworkShaderTest {};

TEST_F(FrameworkPrimitiveTest, ScreenShapesUseThe2DSetAndWorldShapesTheirMatrixAndTheScreensEffects)
{
    // Captures from the start of the test, so that a message from building, drawing or releasing
    // the handles is caught by the loop at the end.
    oreUtil::LogCapture log;
    glb::PostEffectManager effects(0);
    glb::PostEffectManager::Config config;
    config.depthOfField = 1; // flag bit 1: the depth output depth of field reads
    ASSERT_TRUE(effects.initialize(config));
    // Registered before the handles are made, because the world handle's mesh is expected to carry
    // these flags as soon as it exists.
    glb::setPostEffectManager(0, &effects);
    {
        // The inner block ends the life of both handles before the effects manager is unregistered
        // and released.
        glb::SpriteHandle sprite(false, 2);
        // Unlike the sprite this is a world handle: its mesh stays off the 2D shader set, and its
        // flush goes through addMeshShape.
        glb::PrimitiveHandle lines(glb::PrimitiveHandle::kLines, 4, false, false);
        ASSERT_NE(sprite.getMesh(), nullptr);
        ASSERT_NE(lines.getMesh(), nullptr);
        EXPECT_TRUE(zircon::cjasper::isFrameworkMesh(sprite.getMesh()));
        EXPECT_TRUE(sprite.getMesh()->usesAlternateShaderSet());
        EXPECT_EQ(sprite.getMesh()->getRenderFlagMask(), 1u); // scene units may change bit 0 only
        EXPECT_EQ(sprite.getMesh()->getShapeNumber(), 2u);
        EXPECT_FALSE(lines.getMesh()->usesAlternateShaderSet());
        // With depth of field on, both sides are 2, so this cannot pass merely because the flags
        // were left at zero.
        EXPECT_EQ(lines.getMesh()->getRenderFlags(), effects.getFlags());

        WayScene scene;
        sprite.putRect(0, 0, 10, 10, kRed);
        const float a[3] = {0, 0, 0}, b[3] = {1, 1, 0};
        lines.putLine(a, b, kRed);
        // The matrix is changed after the line was put and must still take effect: a world handle
        // gives it to its mesh instead of working it into the vertices, as the use-matrix
        // rectangles do.
        float* m = lines.getMatrix();
        m[3] = 5.0f; // x translation
        m[7] = -2.0f;
        sprite.flush(&scene);
        lines.flush(&scene);
        // The sprite's mesh has two shapes but only one batch was filled, so a single shape may
        // arrive.
        ASSERT_EQ(scene.screen.size(), 1u);
        EXPECT_EQ(scene.screen[0], sprite.getShape(0));
        ASSERT_EQ(scene.world.size(), 1u);
        EXPECT_EQ(scene.world[0], lines.getShape(0));
        const agate::Matrix34& world = *lines.getMesh()->getWorldMatrix().get();
        EXPECT_EQ(world.m[3], 5.0f);
        EXPECT_EQ(world.m[7], -2.0f);
        EXPECT_EQ(world.m[0], 1.0f);
        // Draws while the handles and the scene still exist, so that anything logged during
        // drawing is captured.
        frame();
    }
    glb::setPostEffectManager(0, nullptr);
    effects.release();
    frame();
    // Every captured message becomes a failure of its own, which puts its text in the test output.
    for (const std::string& m : log.logger.messages)
        ADD_FAILURE() << m;
}

TEST_F(FrameworkPrimitiveTest, SpritesAndScreenHandlesTakeTheFrameworks2DShadersAndTheirMeshesReselect)
{
    oreUtil::LogCapture log;
    using namespace zircon::resource;
    ShaderManager* shaders = ShaderManager::getInstance();
    ASSERT_NE(shaders, nullptr);
    // Takes bit numbers, not masks: flags({4, 20}) sets bits 4 and 20. An empty list would give an
    // empty set.
    auto flags = [](std::initializer_list<std::uint32_t> bits) {
        ShaderFlagSet set;
        for (std::uint32_t bit : bits)
            set.set(bit);
        return set;
    };
    // The sprite's pairs by flag number: colour 4, one texture coordinate 20, texture 0 with its coordinates 53,
    // one texture 52.
    const zirconMica::SpriteShaders pairs = zirconMica::frameworkSpriteShaders();
    // These compare pointers, so the helper must return the very shader objects the manager holds
    // for the same flags, not equal copies.
    EXPECT_EQ(pairs.texturedVertex, shaders->getVertexShader2D(flags({4, 20})));
    EXPECT_EQ(pairs.texturedPixel, shaders->getPixelShader2D(flags({4, 53, 52})));
    EXPECT_EQ(pairs.colouredVertex, shaders->getVertexShader2D(flags({4})));
    EXPECT_EQ(pairs.colouredPixel, shaders->getPixelShader2D(flags({4})));
    // Flag numbers differ between the stages: 20 stands for the coordinates in the vertex set, and
    // 53 does so in the pixel set. Using 20 for the pixel shader must not lead to the same shader.
    EXPECT_NE(pairs.texturedPixel, shaders->getPixelShader2D(flags({4, 20, 52})));
    for (jasper::resource::Shader* shader :
         {pairs.texturedVertex, pairs.texturedPixel, pairs.colouredVertex, pairs.colouredPixel})
        ASSERT_NE(shader, nullptr);
    EXPECT_EQ(pairs.vertexFormat, format::VS2D::getInstance());
    EXPECT_EQ(pairs.pixelFormat, format::PS2D::getInstance());

    // Made without shaders of their own, both meshes are on the 2D set and chose their shaders through it.
    ShaderSelector2D* selector = shaders->getSelector2D();
    ASSERT_NE(selector, nullptr);
    // The empty shader argument leaves the choice to the framework, as it is for the two handles
    // below, which name no user shader.
    zirconMica::Sprite sprite(2, {});
    glb::SpriteHandle textured(true, 2);
    glb::SpriteHandle coloured(false, 2);
    // The materials' shaders are read only after a frame has run over the new meshes.
    frame();
    struct Mesh {
        zircon::cjasper::Mesh* mesh;
        const char* what;
    } meshes[] = {{sprite.getMesh(), "sprite"}, {textured.getMesh(), "textured"}, {coloured.getMesh(), "coloured"}};
    for (const Mesh& m : meshes) {
        ASSERT_NE(m.mesh, nullptr) << m.what;
        EXPECT_TRUE(m.mesh->usesAlternateShaderSet()) << m.what;
        // Covers the shapes with no batch in them too, since every material needs its shaders
        // before it is first used.
        for (std::uint32_t i = 0; i < m.mesh->getShapeNumber(); ++i) {
            jasper::scene::element::Shape* shape = m.mesh->getShape(i);
            jasper::scene::element::Material* material = shape->getMaterial();
            jasper::resource::State* state = material->getState();
            ASSERT_NE(material->getVertexShader(), nullptr) << m.what << i;
            ASSERT_NE(material->getPixelShader(), nullptr) << m.what << i;
            // Asks the selector again with the same state, shape and material and expects the same
            // answer, which shows that the material's shader is the selector's choice.
            EXPECT_EQ(material->getVertexShader(), selector->selectVertexShader(state, shape, material)) << m.what << i;
            EXPECT_EQ(material->getPixelShader(), selector->selectPixelShader(state, shape, material)) << m.what << i;
        }
    }
    EXPECT_EQ(textured.getMesh()->getShape(0)->getMaterial()->getVertexShader(), pairs.texturedVertex);
    EXPECT_EQ(coloured.getMesh()->getShape(0)->getMaterial()->getPixelShader(), pairs.colouredPixel);

    // A closed batch of the sprite draws with the pair of its kind.
    const float corners[8] = {0, 0, 8, 0, 0, 8, 8, 8};
    const std::uint8_t colours[16] = {};
    sprite.addColouredQuad(corners, colours, nullptr, nullptr);
    // Closing the batch is what ties the quad to shape 0; the next frame must then leave the
    // coloured pair on that shape.
    sprite.closeBatch();
    frame();
    EXPECT_EQ(sprite.getShape(0)->getMaterial()->getVertexShader(), pairs.colouredVertex);
    EXPECT_EQ(sprite.getShape(0)->getMaterial()->getPixelShader(), pairs.colouredPixel);
    sprite.resetFrame();
    frame();
    for (const std::string& m : log.logger.messages)
        ADD_FAILURE() << m; // no layout clash, no shader left unselected
}

// Chooses one pair for everything and counts its calls.
struct FixedSelector : jasper::resource::ShaderSelector {
    // Ignores its arguments and returns whatever the test stored, which is null until the test
    // sets it.
    jasper::resource::Shader* selectVertexShader(jasper::resource::State*, jasper::scene::element::Shape*,
                                                 jasper::scene::element::Material*) override
    {
        ++calls;
        return vertex;
    }
    jasper::resource::Shader* selectPixelShader(jasper::resource::State*, jasper::scene::element::Shape*,
                                                jasper::scene::element::Material*) override
    {
        ++calls;
        return pixel;
    }
    // Borrowed pointers: the struct neither creates nor frees the shaders.
    jasper::resource::Shader* vertex = nullptr;
    jasper::resource::Shader* pixel = nullptr;
    // Counts both stages together, so one material selected once adds 2.
    int calls = 0;
};

TEST_F(FrameworkPrimitiveTest, AUserShaderReplacesTheSelectionOfAHandlesMesh)
{
    oreUtil::LogCapture log;
    using zircon::resource::ShaderManager;
    glb::UserShaderTable table;
    EXPECT_EQ(table.size(), 0u);
    EXPECT_GE(table.capacity(), 16u);
    // Entry 0: a pair in layouts of its own; entry 1: a selector.
    auto* pair = glb_test::colouredUserShader("userCol");
    ASSERT_NE(pair->vertex->getShader(), nullptr);
    ASSERT_NE(pair->pixel->getShader(), nullptr);
    // The number returned by add is the entry's position, counted from 0, and is what find()
    // takes.
    EXPECT_EQ(table.add(pair), 0u);
    const zirconMica::SpriteShaders framework = zirconMica::frameworkSpriteShaders();
    // Lives on the stack and is only pointed to by the table entry, so it has to outlast the
    // handles that draw with that entry.
    FixedSelector selector;
    selector.vertex = framework.colouredVertex;
    selector.pixel = framework.colouredPixel;
    auto* chosen = new glb::UserShader;
    chosen->selector = &selector;
    EXPECT_EQ(table.add(chosen), 1u);
    EXPECT_EQ(table.find(1), chosen);
    // With two entries, 2 is the first position past the end. It and a negative number give null.
    EXPECT_EQ(table.find(2), nullptr);
    EXPECT_EQ(table.find(-1), nullptr);

    struct Case {
        const glb::UserShader* user;
        jasper::resource::Shader *vertex, *pixel;
        const char* what;
    } cases[] = {{pair, pair->vertex->getShader(), pair->pixel->getShader(), "pair"},
                 {chosen, framework.colouredVertex, framework.colouredPixel, "selector"}};
    for (const Case& c : cases) {
        // Counts are judged per case, so what the previous case added is cleared first.
        selector.calls = 0;
        glb::SpriteHandle sprite(false, 2, c.user);
        frame();
        ASSERT_NE(sprite.getMesh(), nullptr);
        // A handle with a user shader leaves the 2D set that a plain sprite handle uses; otherwise
        // that set would choose its shaders.
        EXPECT_FALSE(sprite.getMesh()->usesAlternateShaderSet()) << c.what;
        // No override selector may remain once the frame is over, whichever kind of entry was
        // drawn.
        EXPECT_EQ(ShaderManager::getInstance()->getOverrideSelector(), nullptr) << c.what;
        // The pair is used directly and must never reach the selector, so its case expects 0
        // calls; the selector case expects 2 * 2 = 4.
        EXPECT_EQ(selector.calls, c.user == chosen ? 4 : 0) << c.what; // two shapes, two stages
        for (std::uint32_t i = 0; i < 2; ++i) {
            jasper::scene::element::Material* material = sprite.getShape(i)->getMaterial();
            const jasper::resource::StaticUserParameter* marker =
                material->getState()->getStaticUserParameter("tsUserShader");
            ASSERT_NE(marker, nullptr) << c.what;
            EXPECT_EQ(marker->getS32(), 1) << c.what;
            EXPECT_EQ(material->getVertexShader(), c.vertex) << c.what << i;
            EXPECT_EQ(material->getPixelShader(), c.pixel) << c.what << i;
            // The command has to follow the layout of the shader actually in use. The pair has
            // layouts of its own, so a command left on the framework's format would show here.
            EXPECT_EQ(material->getVertexShaderCommand().getFormat(), c.vertex->getFormat()) << c.what << i;
            EXPECT_EQ(material->getPixelShaderCommand().getFormat(), c.pixel->getFormat()) << c.what << i;
        }
    }
    // The counterpart to the loop: a handle made without a user shader must not carry the marker.
    glb::SpriteHandle plain(false, 1);
    EXPECT_EQ(plain.getShape(0)->getMaterial()->getState()->getStaticUserParameter("tsUserShader"), nullptr);
    frame();

    // A mesh names its entry through the marker parameter of its first material that has one.
    glb::SpriteHandle named(false, 2);
    EXPECT_EQ(table.findForMesh(named.getMesh()), nullptr);
    // Adds an integer parameter to the state of one shape's material. Room for it is reserved
    // first, and each shape is marked only once in this test.
    auto mark = [&named](std::uint32_t shape, std::int32_t id) {
        jasper::resource::State* state = named.getShape(shape)->getMaterial()->getState();
        state->reserveUserParameters(1);
        state->addUserParameterS32("tsUserShaderId", id);
    };
    // Shape 0 is left unmarked for now, so the lookup that finds entry 1 below has to pass over it
    // and go on to shape 1.
    mark(1, 1);
    EXPECT_EQ(table.findForMesh(named.getMesh()), nullptr); // no marker name: no mesh names one
    table.setMarkerName("tsUserShaderId");
    EXPECT_EQ(table.findForMesh(named.getMesh()), chosen);
    // Shape 1 still names a valid entry, but the search stops at shape 0, the first with a marker.
    // Its 5 is past the two entries, so the result is null and not a fallback to shape 1.
    mark(0, 5);
    EXPECT_EQ(table.findForMesh(named.getMesh()), nullptr); // the first one names no entry
    // By now the handles drawn with the table's entries are gone; the two still alive were made
    // without a user shader.
    table.clear();
    EXPECT_EQ(table.size(), 0u);
    frame();
    for (const std::string& m : log.logger.messages)
        ADD_FAILURE() << m;
}

} // namespace
