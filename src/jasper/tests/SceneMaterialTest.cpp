// Scene order with queued changes, and the material's update-to-draw path: shader swaps, overrides, textures, parameters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RendererTestSupport.h"
#include "TestSupport.h"
#include "jasper/command/ShaderCommand.h"
#include "jasper/resource/Shader.h"
#include "jasper/resource/ShaderFormat.h"
#include "jasper/resource/State.h"
#include "jasper/resource/Texture.h"
#include "jasper/scene/Scene.h"
#include "jasper/scene/SceneManager.h"
#include "jasper/scene/element/Material.h"
#include "jasper/scene/parameters/SceneParameters.h"
#include "jasper/sync/SyncList.h"

using jasper::resource::Shader;
using jasper::resource::State;
using jasper::scene::SceneManager;
using jasper::scene::element::Material;

namespace {

// Writes one entry per call into a vector shared by several recorders, so the vector's order is
// the order in which the manager reached them. The vector is borrowed and must outlive the
// recorder.
struct Recorder : jasper::scene::Scene {
    Recorder(std::vector<std::string>* log, std::string name) : log(log), name(std::move(name)) {}
    void draw() override { log->push_back(name); }
    void skip() override { log->push_back("skip " + name); }
    std::vector<std::string>* log;
    std::string name;
};

// Declares two textures and a camera position, and counts setParameters calls instead of setting
// anything. The texture number is deliberately larger than the pixel format's, since forcing all
// textures takes the larger one.
class PlainVertexFormat : public jasper::resource::FormatTemplate<PlainVertexFormat, 1> {
public:
    PlainVertexFormat()
    {
        setTextureNumber(2);
        addCameraPosition("CameraPosition", 0);
    }
    void setParameters(jasper::scene::element::Mesh*, std::uint32_t, Material*, void*) override { ++calls; }
    int calls = 0;
};

// Declares one texture and the direction of light 1. That light index later shows up as bit 1 in
// the usage mask.
class PlainPixelFormat : public jasper::resource::FormatTemplate<PlainPixelFormat, 0> {
public:
    PlainPixelFormat()
    {
        setTextureNumber(1);
        addLightDirection(1, "PLightDirection1", 0);
    }
    void setParameters(jasper::scene::element::Mesh*, std::uint32_t, Material*, void*) override { ++calls; }
    int calls = 0;
};

// Fetches both format singletons and destroys them at the end of the test, so the next test starts
// with new call counters. Materials and shaders using them must be gone by then.
struct Formats {
    ~Formats()
    {
        PlainVertexFormat::getInstance()->destroyInstance();
        PlainPixelFormat::getInstance()->destroyInstance();
    }
    PlainVertexFormat* vs = PlainVertexFormat::getInstance();
    PlainPixelFormat* ps = PlainPixelFormat::getInstance();
};

// The caller owns the one reference of the returned shader and must release it.
Shader* shaderOf(jasper::resource::ShaderFormat* format)
{
    Shader* s = Shader::create();
    s->setFormat(format);
    return s;
}

} // namespace

TEST(JasperSceneManager, PriorityOrderAndQueuedChanges)
{
    jasper_test::RendererLists lists;
    jasper_test::LogCapture log;
    std::vector<std::string> drawn;
    SceneManager manager;
    Recorder first(&drawn, "first 10"), five(&drawn, "5"), second(&drawn, "second 10"), other(&drawn, "other"),
        stranger(&drawn, "stranger");
    manager.addScene(10, &first);
    manager.addScene(5, &five);
    manager.addScene(10, &second);
    // A null scene is logged and dropped, so it leaves no entry in the order checked below.
    manager.addScene(0, nullptr);
    EXPECT_TRUE(log.logger.saw("invalid argument.\n      >   EXP  : pscene\n"
                               "      >   FILE : src/jasper/scene/SceneManager : 48"));
    EXPECT_TRUE(manager.getSceneList().empty()); // nothing before the next draw
    lists.frame();
    manager.draw();
    // Lower priorities come first. Among equal ones the scene added last is drawn first, so
    // "second 10" precedes "first 10".
    EXPECT_EQ(drawn, (std::vector<std::string>{"5", "second 10", "first 10"}));
    EXPECT_EQ(jasper::command::getShaderApplyLevel(), 3u);

    // Add then remove: gone; remove then add: present; removing a stranger changes nothing.
    drawn.clear();
    manager.addScene(1, &other);
    manager.removeScene(&other);
    manager.removeScene(&five);
    // The pending removal does not cancel this add: the scene moves from priority 5 to 20 and so
    // from first to last place.
    manager.addScene(20, &five);
    manager.removeScene(&stranger);
    // A disabled scene keeps its place in the order but gets skip() instead of draw().
    five.getEnabled().set(false);
    lists.frame();
    manager.draw();
    EXPECT_EQ(drawn, (std::vector<std::string>{"second 10", "first 10", "skip 5"}));
    EXPECT_EQ(five.getPriority(), 20);
}

TEST(JasperSceneManager, SharedSceneParametersAndReplacement)
{
    jasper_test::RendererLists lists;
    // The shared parameters exist only between create() and destroy(), so code that draws without
    // a manager gets null here.
    EXPECT_EQ(jasper::getSceneParameters(), nullptr);
    SceneManager* manager = SceneManager::create();
    ASSERT_NE(jasper::getSceneParameters(), nullptr);
    // The manager is handed a pointer to this local, so it is destroyed before the local goes out
    // of scope.
    jasper::scene::parameters::SceneParameters mine;
    manager->setSceneParameters(&mine);
    EXPECT_EQ(jasper::getSceneParameters(), &mine);
    SceneManager::destroy();
    EXPECT_EQ(jasper::getSceneParameters(), nullptr);
    lists.frame();
}

TEST(JasperMaterial, ShaderSwapsReachTheDrawSideAtTheSyncPoint)
{
    jasper_test::RendererLists lists;
    Formats f;
    Material* m = new Material;
    m->setVertexShaderFormat(f.vs);
    m->setPixelShaderFormat(f.ps);
    Shader* a = shaderOf(f.vs);
    Shader* b = shaderOf(f.vs);
    Shader* p = shaderOf(f.ps);

    jasper::sync::SyncList* sync = jasper::sync::SyncList::getInstance();
    // The count is compared with this starting value because creating and setting up the material
    // may already have queued copies.
    const std::uint32_t queuedBefore = sync->getCopyCount();
    m->setVertexShader(a, 0);
    // Repeating the pending shader neither queues a second copy nor takes a second reference: the
    // count stays at 2, one for the test and one for the material.
    m->setVertexShader(a, 0);
    EXPECT_EQ(sync->getCopyCount(), queuedBefore + 1); // one queued replacement
    EXPECT_EQ(a->getRefCount(), 2);
    // Replaces a before it ever reached the draw side, and its reference is dropped at once rather
    // than at the sync point.
    m->setVertexShader(b, 7);
    EXPECT_EQ(a->getRefCount(), 1); // the first is released
    m->setPixelShader(p, 0);
    // The getter reads the draw side, which stays empty until the frame below.
    EXPECT_EQ(m->getVertexShader(), nullptr);
    lists.frame();
    EXPECT_EQ(m->getVertexShader(), b);
    EXPECT_EQ(m->getPixelShader(), p);
    EXPECT_EQ(b->getRefCount(), 2);
    // The frame runs setParameters once for each format, although the vertex shader was set three
    // times.
    EXPECT_EQ(f.vs->calls, 1);
    EXPECT_EQ(f.ps->calls, 1);

    // The current shader again with nothing queued: nothing to do.
    const std::uint32_t queued = sync->getCopyCount();
    // The second argument differs from the 7 used before, yet nothing is queued: the shader alone
    // decides.
    m->setVertexShader(b, 0);
    EXPECT_EQ(sync->getCopyCount(), queued);

    const jasper::resource::ShaderFormat::Usage declared = m->getDeclaredUsage();
    // The usage joins both formats: the camera position comes from the vertex one and the light
    // from the pixel one. Light 1 sets bit 1, so the mask is 1 << 1 = 2.
    EXPECT_EQ(declared.cameraPosition, 1);
    EXPECT_EQ(declared.lightPositions, 0u);
    EXPECT_EQ(declared.lightDirections, 2u);

    // A shader of another format is reported and set all the same.
    jasper_test::LogCapture log;
    m->setVertexShader(p, 0);
    EXPECT_TRUE(log.logger.saw("not allowed to set VertexShader to have different ShaderFormat."));
    // Reported because the vertex slot already holds a shader with a format. The pixel call below
    // fails for another reason: its argument is a vertex format.
    m->setVertexShaderFormat(f.vs);
    EXPECT_TRUE(log.logger.saw("EXP  : _VertexShader.getFormat() == NULL"));
    m->setPixelShaderFormat(f.vs);
    EXPECT_TRUE(log.logger.saw("EXP  : pformat->isVertexShader() == false"));

    m->deleteLater();
    lists.frame();
    // Deleting the material returns its references, so only the test's own remain to be released.
    EXPECT_EQ(b->getRefCount(), 1);
    EXPECT_EQ(p->getRefCount(), 1);
    a->release();
    b->release();
    p->release();
}

TEST(JasperMaterial, OverrideBitsAndOwnRecord)
{
    jasper_test::RendererLists lists;
    jasper_test::LogCapture log;
    State* state = State::create();
    state->setAlphaBlendEnable(true);
    state->setCullMode(jasper::CullMode_CCW);
    lists.frame();
    Material* m = new Material;
    m->setState(state);
    // The low 12 bits of the sort key hold the State's sort id; the next 12 hold the owner's id,
    // checked further down.
    EXPECT_EQ(m->getSortKey() & 0xFFF, state->getSortId());
    EXPECT_TRUE(m->isAlphaBlendEnable());

    m->setStateOverride(Material::kCullMode, true);
    m->setCullMode(jasper::CullMode_None);
    EXPECT_EQ(m->getOverrideMask(), 0u); // from the sync point on
    lists.frame();
    // Cull mode is bit 12 of the mask. Fill mode, used below, is bit 27.
    EXPECT_EQ(m->getOverrideMask(), 1u << 12);

    // The alpha-blend override switches the effective flag at once.
    m->setAlphaBlendEnable(false);
    // The State blends and the material's own value is false, so the flag follows whichever side
    // the override selects.
    m->setStateOverride(Material::kAlphaBlendEnable, true);
    EXPECT_FALSE(m->isAlphaBlendEnable());
    m->setStateOverride(Material::kAlphaBlendEnable, false);
    EXPECT_TRUE(m->isAlphaBlendEnable());
    m->setStateOverride(Material::kCullMode, false);
    m->setStateOverride(Material::kFillMode, true);
    lists.frame();
    // Bit 27 alone is left, which shows that switching off the cull override really cleared bit
    // 12.
    EXPECT_EQ(m->getOverrideMask(), 1u << 27);

    // Limits: the material checks the depth function and the fill mode too.
    m->setDepthFunc(jasper::CmpFunc(8));
    EXPECT_TRUE(log.logger.saw("out of range.\n      >   EXP  : func < jasper::CmpFunc_Enum_Max\n"
                               "      >   FILE : src/jasper/scene/element/Material : "));
    m->setFillMode(jasper::FillMode(3));
    EXPECT_TRUE(log.logger.saw("EXP  : mode < jasper::FillMode_Enum_Max"));
    // The three-bit field at bit 20 reads 2, so neither refused value got in: 8 would be cut to 0
    // and 3 would read as 3.
    EXPECT_EQ((m->getOwnRecord().depthStencil >> 20) & 7u, 2u);

    // The cast only supplies a non-null pointer and is no real mesh, so the owner is reset before
    // the next frame runs.
    m->setOwner(reinterpret_cast<jasper::scene::element::Mesh*>(m), 0xABC);
    EXPECT_EQ((m->getSortKey() >> 12) & 0xFFF, 0xABCu);
    m->setOwner(nullptr, 0xABC);
    // Without an owner these bits are zero, even though the same id is passed again.
    EXPECT_EQ((m->getSortKey() >> 12) & 0xFFF, 0u);

    m->setState(state);
    EXPECT_EQ(m->getOverrideMask(), 0u); // setState clears all overrides at once
    // The direct setter changes the value and its override bit together, and the mask shows it
    // without a frame in between.
    m->setCullModeDirect(jasper::CullMode_CW);
    EXPECT_EQ(m->getOverrideMask(), 1u << 12);

    m->deleteLater();
    lists.frame();
    EXPECT_EQ(state->getRefCount(), 1);
    state->release();
}

TEST(JasperMaterial, UserParameterOverridesAndForcedTextures)
{
    jasper_test::RendererLists lists;
    jasper_test::LogCapture log;
    Formats f;
    State* state = State::create();
    // Reserves room for exactly the one parameter added next.
    state->reserveUserParameters(1);
    state->addUserParameterFloat("Gloss", 0.25f);
    state->setTextureNumber(2);
    jasper::resource::Texture* t0 = jasper::resource::Texture::create();
    jasper::resource::Texture* forced = jasper::resource::Texture::create();
    state->setTexture(0, t0);
    lists.frame();

    Material* m = new Material;
    m->setState(state);
    // Only a parameter that the State has can be overridden; an unknown name gives null.
    EXPECT_EQ(m->overrideUserParameter("Nothing", true), nullptr);
    jasper::resource::UserParameter* own = m->overrideUserParameter("Gloss", true);
    ASSERT_NE(own, nullptr);
    // The override starts as a copy of the State's value. From then on the two are separate, so
    // the State's change to 0.75 below does not reach the material.
    EXPECT_EQ(own->getFloat(), 0.25f);
    state->setUserParameterFloat("Gloss", 0.75f);
    EXPECT_EQ(m->getUserParameter("Gloss")->getFloat(), 0.25f);
    m->setUserParameterFloat("Gloss", 0.5f);
    EXPECT_EQ(m->getUserParameter("Gloss")->getFloat(), 0.5f);
    EXPECT_EQ(m->overrideUserParameter("Gloss", false), nullptr);
    // With the override gone, the lookup returns the State's own object again, including the value
    // changed in the meantime.
    EXPECT_EQ(m->getUserParameter("Gloss"), state->getUserParameter("Gloss"));
    EXPECT_EQ(m->getUserParameter("Gloss")->getFloat(), 0.75f);
    // User parameters may feed either shader, so both sides are marked. This is checked before the
    // frame, while the change is still pending.
    EXPECT_TRUE(m->getNextState(0).vertexDirty);
    EXPECT_TRUE(m->getNextState(0).pixelDirty);
    lists.frame();

    // Forced slots: a new slot starts with the State's texture; setting it needs the slot.
    m->setForcedTexture(0, forced);
    EXPECT_TRUE(log.logger.saw("EXP  : idx < (u32)_pForceSyncTextures.size()"));
    // Forcing slot 1 grows the list to two entries, so index 0 is now in range but not forced. The
    // same call therefore fails on the second check and not the first.
    m->setForceTexture(1, true);
    m->setForcedTexture(0, forced);
    EXPECT_TRUE(log.logger.saw("ForceTexture using state is not true.\n      >   EXP  : _pForceSyncTextures[idx]"));
    m->setForceTexture(0, true);
    EXPECT_EQ(m->getCurrentTexture(0), t0);
    m->setForcedTexture(0, forced);
    EXPECT_EQ(m->getCurrentTexture(0), forced);
    // The forced texture lives in the material alone; the shared State keeps its own.
    EXPECT_EQ(state->getTexture(0), t0);
    EXPECT_EQ(forced->getRefCount(), 2);
    m->setForceTexture(0, false);
    EXPECT_EQ(m->getCurrentTexture(0), t0);
    lists.frame();
    // The material held one reference to the forced texture, and it is gone once the frame has
    // run.
    EXPECT_EQ(forced->getRefCount(), 1);

    // The number of slots comes from the shader formats, so without them the call only logs.
    m->setForceAllTextures(true);
    EXPECT_TRUE(log.logger.saw("not found ShaderFormat."));
    m->setVertexShaderFormat(f.vs);
    m->setPixelShaderFormat(f.ps);
    m->setForceAllTextures(true); // the larger texture number: 2
    EXPECT_EQ(m->getForcedTextureNumber(), 2u);
    EXPECT_EQ(m->getCurrentTexture(0), t0);

    m->deleteLater();
    lists.frame();
    lists.frame(); // the forced slots go one deletion round after the material
    EXPECT_EQ(t0->getRefCount(), 2); // the test's and the State's
    state->release();
    t0->release();
    forced->release();
    lists.frame();
}
