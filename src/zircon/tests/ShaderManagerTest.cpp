// The shader manager: one compile per key, the shader directory, user shaders with fallback and includes,
// post-effect types, parameter delegates, and the shader environment's bindings.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "basalt/LogCapture.h"
#include "jasper/Renderer.h"
#include "jasper/resource/ResourceManager.h"
#include "jasper/resource/Shader.h"
#include "jasper/resource/ShaderFormat.h"
#include "jasper/scene/SceneManager.h"
#include "jasper/sync/SyncList.h"
#include "jasper/resource/State.h"
#include "jasper/scene/element/Material.h"
#include "jasper/sync/DelayDeleteObject.h"
#include "testing/Scratch.h"
#include "zircon/ShaderEnvironment.h"
#include "zircon/cjasper/FrameworkElements.h"
#include "zircon/resource/ShaderLogger.h"
#include "zircon/resource/ShaderManager.h"
#include "zircon/resource/ShaderSourceGenerator.h"
#include "zircon/resource/UserShaderProvider.h"
#include "zircon/resource/format/FormatKind.h"
#include "zircon/resource/format/PS3D.h"
#include "zircon/resource/format/VS3D.h"
#include "zircon/scene/parameters/SceneParameters.h"

using namespace zircon::resource;

namespace {

// The renderer's registries without a device: shaders are kept, not built.
struct Registries {
    // Creates the singletons in a fixed order and fetches the manager last, once the shader
    // environment exists. A null directory leaves the manager on its built-in shader texts; a path
    // makes it read files of the same names from there.
    explicit Registries(const char* directory = nullptr)
    {
        jasper::Renderer::create(nullptr);
        jasper::resource::ResourceManager::create(true);
        jasper::sync::SyncList::create();
        jasper::scene::SceneManager::create();
        zircon::ShaderEnvironment::create(directory);
        manager = ShaderManager::getInstance();
    }
    // Tears down in the reverse order of creation, so what was created later goes while the
    // registries created before it still exist. It also lets a test build a second Registries in a
    // later block.
    ~Registries()
    {
        zircon::ShaderEnvironment::destroy();
        jasper::scene::SceneManager::destroy();
        jasper::sync::SyncList::destroy();
        jasper::resource::ResourceManager::destroy();
        jasper::Renderer::destroy();
    }
    ShaderManager* manager = nullptr;
};

ShaderFlagSet flagsOf(std::initializer_list<std::uint32_t> list)
{
    ShaderFlagSet f;
    for (std::uint32_t i : list)
        f.set(i);
    return f;
}

// A null shader or a null source becomes an empty string. A search in it then fails as an ordinary
// expectation, where building a string from null would be undefined.
std::string sourceOf(const jasper::resource::Shader* shader)
{
    return shader != nullptr && shader->getSource() != nullptr ? std::string(shader->getSource()) : std::string();
}

// Answers both stages with a copy of one descriptor and ignores the state, shape and material,
// which is why the tests can pass null for them. The manager is given a pointer to this object, so
// a test changes the next answer by editing the descriptor between requests.
struct Provider : UserShaderProvider {
    void fillVertexShader(UserShaderDescriptor* d, jasper::resource::State*, jasper::scene::element::Shape*,
                          jasper::scene::element::Material*) override
    {
        *d = descriptor;
        ++calls;
    }
    void fillPixelShader(UserShaderDescriptor* d, jasper::resource::State*, jasper::scene::element::Shape*,
                         jasper::scene::element::Material*) override
    {
        *d = descriptor;
        ++calls;
    }
    UserShaderDescriptor descriptor;
    int calls = 0;
};

// A scratch folder that lives as long as the object. Declare it before whatever reads from it, so
// that it is removed last.
struct TempDir {
    std::filesystem::path path;
    explicit TempDir(const char* name) : path(ms_test::scratchFolder() / name)
    {
        // Leftovers of an interrupted run are cleared first, as a stale file could make a "missing
        // file" case pass or fail wrongly. Removing a folder that doesn't exist is no error.
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    // The temporary stream closes at the end of its statement, so the file is complete when the
    // returned path is used.
    std::string write(const char* name, const std::string& text) const
    {
        std::ofstream(path / name) << text;
        return (path / name).string();
    }
};

} // namespace

TEST(ShaderManager, CompilesOncePerKeyAndLogsOnlyMisses)
{
    Registries r;
    ASSERT_NE(r.manager, nullptr);
    auto* logger = new ShaderLogger;
    r.manager->setShaderLogger(logger);
    const ShaderFlagSet flags = flagsOf({4, 5});
    jasper::resource::Shader* first = r.manager->getVertexShader(flags);
    ASSERT_NE(first, nullptr);
    // The second request must return the same pointer. The compile count and the log both stay at
    // one, which shows that it was answered from what the manager already holds.
    EXPECT_EQ(r.manager->getVertexShader(flags), first);
    EXPECT_EQ(r.manager->getCompiledCount(), 1u);
    EXPECT_EQ(logger->getEntries().size(), 1u);
    EXPECT_EQ(std::string(first->getFullName()), makeShaderKey(flags, false));
    // The prelude stands before the text of "OnyxShaderVS.cg".
    EXPECT_EQ(sourceOf(first).rfind("#define _USE_COLOR_\n#define _USE_NORMAL_\n", 0), 0u);
    EXPECT_NE(sourceOf(first).find("OnyxShaderVS.cg"), std::string::npos);
    EXPECT_EQ(first->getFormat(), format::VS3D::getInstance());

    // The same flags for the pixel stage and the 2D shaders are other shaders.
    jasper::resource::Shader* pixel = r.manager->getPixelShader(flags);
    jasper::resource::Shader* twoD = r.manager->getPixelShader2D(flags);
    EXPECT_NE(pixel, first);
    EXPECT_NE(twoD, pixel);
    EXPECT_NE(sourceOf(twoD).find("OnyxShaderPS2D.cg"), std::string::npos);
    // One vertex shader, one pixel shader and one 2D pixel shader from the same flags.
    EXPECT_EQ(r.manager->getCompiledCount(), 3u);
    EXPECT_EQ(logger->getEntries().size(), 2u); // 2D requests are not logged
}

TEST(ShaderManager, InconsistentFlagsAreReportedAndStillCompiled)
{
    Registries r;
    oreUtil::LogCapture log;
    // Flag 6 asks for specular while flag 5, the normal, is unset. The check is a diagnostic: the
    // message is logged and the request still yields a shader.
    EXPECT_NE(r.manager->getPixelShader(flagsOf({4, 6})), nullptr);
    EXPECT_TRUE(log.logger.saw("[oreShader] Shader condition failed.\n      >   EXP  : !(flag[ DSF_Use_Specular ] && "
                               "flag[ DSF_Use_Normal ] == false)"));
}

TEST(ShaderManager, ShaderDirectoryTakesTheFilesOfTheBuiltinNames)
{
    {
        // Each half has its own block because the registries are singletons: the first set must be
        // destroyed before the second is created with another directory.
        Registries r(ZIRCON_SHADER_DIR);
        jasper::resource::Shader* shader = r.manager->getPixelShader2D(flagsOf({52}));
        ASSERT_NE(shader, nullptr);
        std::ifstream file(std::string(ZIRCON_SHADER_DIR) + "/OnyxShaderPS2D.cg");
        std::string first;
        // The first line of the file on disk is enough to show that its text reached the shader's
        // source.
        std::getline(file, first);
        EXPECT_NE(sourceOf(shader).find(first), std::string::npos);
    }
    {
        // Declared before the registries, so the folder outlives the manager that points to it.
        TempDir empty("zircon_shader_dir_empty");
        Registries r(empty.path.string().c_str());
        oreUtil::LogCapture log;
        // With a directory set, a missing file gives null and a message. There is no return to the
        // built-in text.
        EXPECT_EQ(r.manager->getVertexShader(flagsOf({5})), nullptr);
        EXPECT_TRUE(log.logger.saw("couldn't open file."));
    }
}

TEST(ShaderManager, UserShadersFallBackToTheBuiltinOnes)
{
    Registries r;
    Provider provider;
    r.manager->setUserShaderProvider(&provider);
    // Flag 0 marks a user shader. The fallback must equal a request for the same flags with that
    // one cleared.
    const ShaderFlagSet flags = flagsOf({0, 4, 5});
    ShaderFlagSet withoutUser = flags;
    withoutUser.clear(0);

    // No path: the built-in shader of the flags without flag 0, silently.
    {
        oreUtil::LogCapture log;
        // The descriptor is still untouched here, so its path is unset.
        jasper::resource::Shader* shader = r.manager->getUserVertexShader(flags, nullptr, nullptr, nullptr);
        // Equal pointers show that the fallback and a direct request share one stored shader: the
        // user request runs first and the direct one finds its result.
        EXPECT_EQ(shader, r.manager->getVertexShader(withoutUser));
        EXPECT_TRUE(log.logger.messages.empty());
    }
    // An unreadable file: both warnings in order, then the fallback.
    {
        provider.descriptor.path = "/nonexistent/zircon/user.cg";
        oreUtil::LogCapture log;
        jasper::resource::Shader* shader = r.manager->getUserVertexShader(flags, nullptr, nullptr, nullptr);
        EXPECT_EQ(shader, r.manager->getVertexShader(withoutUser));
        // The size is asserted before indexing, so a missing message ends the test instead of
        // reading past the end.
        ASSERT_EQ(log.logger.messages.size(), 2u);
        // The whole message is compared, so the expression, file name and number inside it are
        // part of the expected behaviour and can't be changed freely.
        EXPECT_EQ(log.logger.messages[0], "1 [oreGfx] couldn't open file.  EXP : warn  FILE : "
                                          "..\\..\\src\\zircon\\resource\\ShaderManager : 1113");
        EXPECT_EQ(log.logger.messages[1], "1 [oreShader] requested to get UserVertexShader. but returned nothing.  "
                                          "EXP : psel  FILE : ..\\..\\src\\zircon\\resource\\ShaderManager : 653");
    }
    // A readable one: named after the descriptor and the 3D key, the extra source after the prelude.
    {
        TempDir dir("zircon_user_shader");
        provider.descriptor.path = dir.write("glow.cg", "float4 main() : COLOR { return GLOW; }\n");
        provider.descriptor.name = "Glow";
        provider.descriptor.extra = "#define GLOW float4(1, 0, 0, 1)";
        jasper::resource::Shader* shader = r.manager->getUserPixelShader(flags, nullptr, nullptr, nullptr);
        ASSERT_NE(shader, nullptr);
        // The key is made from the full flags, user flag included, not from the fallback's. Flags
        // 0, 4 and 5 give 0x31 in the last word of the key.
        EXPECT_EQ(std::string(shader->getFullName()), "Glow_" + makeShaderKey(flags, false));
        const std::string text = sourceOf(shader);
        // The descriptor's extra text has no line break of its own, yet it must start on a new
        // line and be followed by an empty one. Without these breaks a define could run into the
        // prelude or the file's first line.
        EXPECT_NE(text.find("\n#define GLOW float4(1, 0, 0, 1)\n\nfloat4 main()"), std::string::npos) << text;
        // The descriptor names no format, so the shader gets the shared 3D pixel format.
        EXPECT_EQ(shader->getFormat(), format::PS3D::getInstance());
        EXPECT_EQ(r.manager->getUserPixelShader(flags, nullptr, nullptr, nullptr), shader); // found by name
    }
}

TEST(ShaderManager, IncludesExpandFromTheShadersFolderAndStopOnCycles)
{
    Registries r;
    TempDir dir("zircon_includes");
    dir.write("common.cg", "// common\n#include \"nested.cg\"\n");
    dir.write("nested.cg", "// nested\n");
    dir.write("self.cg", "// self\n#include \"self.cg\"\n");
    dir.write("a.cg", "// a\n#include \"b.cg\"\n");
    dir.write("b.cg", "// b\n#include \"a.cg\"\n");
    // The folder ends with a slash, so appending a file name to it gives a full path.
    const std::string folder = dir.path.string() + "/";

    // A directive is replaced by the file's text, while the line break after it stays. "// nested"
    // brings its own break, then follow the one after the directive in common.cg and the one after
    // the directive in the main text: three in a row before "body".
    EXPECT_EQ(r.manager->expandIncludes(folder, "#include \"common.cg\"\nbody\n", folder + "main.cg"),
              "// common\n// nested\n\n\nbody\n");
    // A missing file is dropped without a word.
    {
        oreUtil::LogCapture log;
        EXPECT_EQ(r.manager->expandIncludes(folder, "#include \"missing.cg\"\nbody\n", folder + "main.cg"), "\nbody\n");
        EXPECT_TRUE(log.logger.messages.empty());
    }
    // A file that includes itself, and two that include each other, end with a report.
    {
        oreUtil::LogCapture log;
        // self.cg is expanded once. Its inner directive is dropped, leaving that directive's line
        // break and the outer one after "// self".
        EXPECT_EQ(r.manager->expandIncludes(folder, "#include \"self.cg\"\n", folder + "main.cg"), "// self\n\n\n");
        // Here a.cg brings in b.cg, whose directive back to a.cg is dropped. The breaks left by
        // the three directives follow the one that ends "// b".
        EXPECT_EQ(r.manager->expandIncludes(folder, "#include \"a.cg\"\n", folder + "main.cg"), "// a\n// b\n\n\n\n");
        // The last argument is the path of the text being expanded, and it counts as already
        // included. A file that names itself is therefore dropped at once, leaving just the line
        // break.
        EXPECT_EQ(r.manager->expandIncludes(folder, "#include \"self.cg\"\n", folder + "self.cg"), "\n");
        // One report for each of the three expansions.
        EXPECT_EQ(log.logger.messages.size(), 3u);
        EXPECT_TRUE(log.logger.saw("[oreShader] include skipped: file already included."));
    }
    // A chain longer than the limit stops there.
    {
        // Five files more than the limit are written, so the chain is cut while the next file
        // still exists. Had it run out of files instead, the end would be silent and the limit
        // untested.
        for (std::uint32_t i = 0; i < ShaderManager::kIncludeLimit + 5; ++i)
            dir.write(("chain" + std::to_string(i) + ".cg").c_str(),
                      "#include \"chain" + std::to_string(i + 1) + ".cg\"\nx\n");
        oreUtil::LogCapture log;
        const std::string text = r.manager->expandIncludes(folder, "#include \"chain0.cg\"\n", folder + "main.cg");
        // Each expanded file leaves one x and the directives contain none, so the count of x is
        // the number of files expanded: exactly the limit.
        EXPECT_EQ(std::count(text.begin(), text.end(), 'x'), std::ptrdiff_t(ShaderManager::kIncludeLimit));
        EXPECT_TRUE(log.logger.saw("[oreShader] include skipped: too many includes."));
    }
    // Through a user shader whose path uses backslashes the folder is the part up to the last one.
    Provider provider;
    // No folder is given this time. The manager takes it from the user shader's own path, which is
    // how common.cg is found beside user.cg.
    provider.descriptor.path = dir.write("user.cg", "#include \"common.cg\"\nfloat4 main() : COLOR { return 1; }\n");
    r.manager->setUserShaderProvider(&provider);
    jasper::resource::Shader* shader = r.manager->getUserPixelShader(flagsOf({0, 4}), nullptr, nullptr, nullptr);
    EXPECT_NE(sourceOf(shader).find("// common\n// nested\n"), std::string::npos);
}

TEST(ShaderManager, PostEffectTypesAndDelegates)
{
    Registries r;
    {
        oreUtil::LogCapture log;
        // Types 1 and 6 lie outside the range of post-effect types. Both give null and a report
        // rather than a shader.
        EXPECT_EQ(r.manager->getPostEffectShader(1, ShaderFlagSet{}), nullptr);
        EXPECT_EQ(r.manager->getPostEffectShader(6, ShaderFlagSet{}), nullptr);
        EXPECT_TRUE(log.logger.saw("FILE : ..\\..\\src\\zircon\\resource\\ShaderManager : 841"));
    }
    // Flag numbers have a meaning of their own for each post-effect type, so flag 0 here doesn't
    // ask for a user shader.
    for (std::uint32_t type = ShaderType_Copy; type < ShaderType_Max; ++type) {
        jasper::resource::Shader* shader = r.manager->getPostEffectShader(type, flagsOf({0}));
        ASSERT_NE(shader, nullptr) << type;
        EXPECT_NE(sourceOf(shader).find(std::string("OnyxShader") + getPostEffectName(type) + ".cg"), std::string::npos);
        // A repeated request returns the stored shader, as for the other kinds.
        EXPECT_EQ(r.manager->getPostEffectShader(type, flagsOf({0})), shader);
    }

    // The delegate is a function with a context pointer. The lambda captures nothing and reaches
    // this struct through that pointer.
    struct Calls {
        int count = 0;
        jasper::scene::element::Material* material = nullptr;
    } calls;
    const FormatDelegate delegate{[](void* c, jasper::scene::element::Mesh*, std::uint32_t,
                                     jasper::scene::element::Material* m, void*) {
                                      static_cast<Calls*>(c)->count++;
                                      static_cast<Calls*>(c)->material = m;
                                  },
                                  &calls};
    r.manager->addDelegate(format::kKindPS3D, delegate);
    // Setting parameters on the shared format runs the delegates registered for its kind, even
    // with null for the mesh, shape and material.
    format::PS3D::getInstance()->setParameters(nullptr, 0, nullptr, nullptr);
    format::VS3D::getInstance()->setParameters(nullptr, 0, nullptr, nullptr); // another list
    EXPECT_EQ(calls.count, 1);
    // Removal takes the same delegate that was added. It has to come before the end of the test,
    // because the counter it points to is destroyed before the registries are.
    r.manager->removeDelegate(format::kKindPS3D, delegate);
    format::PS3D::getInstance()->setParameters(nullptr, 0, nullptr, nullptr);
    EXPECT_EQ(calls.count, 1);
}

TEST(ShaderEnvironment, OneInstanceWhoseBindingsFollowTheSceneValues)
{
    Registries r;
    zircon::ShaderEnvironment* environment = zircon::ShaderEnvironment::getInstance();
    // A second create while an instance exists changes nothing: the pointer stays the same and
    // "ignored" doesn't become the shader directory, which stays empty.
    zircon::ShaderEnvironment::create("ignored");
    EXPECT_EQ(zircon::ShaderEnvironment::getInstance(), environment);
    EXPECT_TRUE(r.manager->getShaderDirectory().empty());
    EXPECT_EQ(environment->getUnitScale(), 10.0f);
    EXPECT_FALSE(environment->getTransparentShadowCasters());
    // This range is the value that the semi-HDR defines are derived from, for example 1 / 2.2 =
    // 0.454545.
    EXPECT_EQ(r.manager->getSemiHdrRange(), 2.2f);

    zircon::scene::parameters::SceneParameters* scene = environment->getSceneParameters();
    // The environment's scene parameters are the very object the scene manager hands out, so a
    // value set through either is seen by both.
    EXPECT_EQ(jasper::scene::SceneManager::getInstance()->getSceneParameters(), scene);
    // The format reads the scene's value through its pointer: a change is seen at the next draw.
    const auto& fog = format::VS3D::getInstance()->getParameter(34);
    // The name is asserted first, because the index and the cast further down are right just for
    // this parameter.
    ASSERT_STREQ(fog.name, "FogColor");
    // Comparing addresses proves that the format is bound to the scene's own value and holds no
    // copy.
    EXPECT_EQ(fog.value, &scene->getFogColor());
    scene->getFogColor().set(agate::Vector3{0.25f, 0.5f, 1.0f});
    // The parameter keeps its value behind a general pointer, so the reader must know the real
    // type. The y component is the second number set above, 0.5.
    EXPECT_EQ(static_cast<const jasper::sync::SyncValueTemplateDTOnlyUnsafe<agate::Vector3>*>(fog.value)->get()->y,
              0.5f);
    // The pixel format binds light colours in the same way: parameter 7 points to colour 0 and
    // parameter 25 to colour 7.
    EXPECT_EQ(format::PS3D::getInstance()->getParameter(7).value, scene->getLightsParameters().getColor(0));
    EXPECT_EQ(format::PS3D::getInstance()->getParameter(25).value, scene->getLightsParameters().getColor(7));

    oreUtil::LogCapture log;
    // The count itself is the first index out of range, since the check is idx < _ColorNum. The
    // result is dropped because just the report matters.
    environment->getColor(scene->getLightsParameters().getColorNum());
    EXPECT_TRUE(log.logger.saw("[oreGfx] out of range.\n      >   EXP  : idx < _ColorNum\n      >   FILE : "
                               "jasper/scene/parameters/LightsParameters : 56"));
}

// A user shader's selector chooses a framework mesh's shaders while it is the override, whatever
// the mesh's own set; taken away, the mesh's own selector chooses again.
TEST(ShaderManager, TheOverrideSelectorChoosesAFrameworkMeshsShaders)
{
    Registries r;
    // deleteLater needs this list, so it is created before the first mesh and destroyed after the
    // last one is flushed.
    jasper::sync::DelayDeleteList::create();
    oreUtil::LogCapture log; // the counting selector selects nothing
    // Counts the vertex requests it receives and returns null, so a selection can be noticed
    // without compiling a shader.
    struct CountingSelector : jasper::resource::ShaderSelector {
        jasper::resource::Shader* selectVertexShader(jasper::resource::State*, jasper::scene::element::Shape*,
                                                     jasper::scene::element::Material*) override
        {
            ++selections;
            return nullptr;
        }
        int selections = 0;
    } user;
    jasper::resource::State* state = jasper::resource::State::create();
    // Runs once for each alternate shader set, so the override is shown to win whichever set the
    // mesh uses.
    for (std::uint8_t twoD : {0, 1}) {
        SCOPED_TRACE(int(twoD));
        user.selections = 0;
        auto* mesh = zircon::cjasper::Mesh::create();
        auto* shape = new zircon::cjasper::GeometryShape(true);
        // Both rounds use one state, which therefore has to stay alive until the meshes are gone.
        shape->getMaterial()->setState(state);
        mesh->addShape(shape);
        mesh->setAlternateShaderSet(twoD);
        r.manager->setOverrideSelector(&user);
        mesh->reselectShaders(nullptr);
        // One shape leads to one vertex selection through the override.
        EXPECT_EQ(user.selections, 1);
        // Without an override the mesh's own selector answers. The count staying at 1 shows that
        // the user selector was no longer asked.
        r.manager->setOverrideSelector(nullptr);
        mesh->reselectShaders(nullptr);
        EXPECT_EQ(user.selections, 1);
        mesh->deleteLater();
    }
    // The queued meshes are deleted first, then the test gives up its own hold on the state, and
    // the list goes last.
    jasper::sync::DelayDeleteList::getInstance()->flush();
    state->release();
    jasper::sync::DelayDeleteList::destroy();
}
