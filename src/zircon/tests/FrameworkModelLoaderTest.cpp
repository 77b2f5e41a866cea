// The framework's model loader on a small model: whose switch lets transparent shapes cast shadows, and the copy flag.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ModelFixture.h"
#include "d3d9/Backend.h"
#include "jasper/resource/DynamicResource.h"
#include "modeldata/Batch.h"
#include "modeldata/Buffer.h"
#include "modeldata/Database.h"
#include "modeldata/Enums.h"
#include "modeldata/Resource.h"
#include "modeldata/Shape.h"
#include "modeldata/State.h"
#include "modeldata/Tree.h"
#include "zircon/Manager.h"
#include "zircon/ShaderEnvironment.h"
#include "zircon/cjasper/ModelLoader.h"

namespace {

// One mesh: an opaque and a transparent shape, both marked as shadow casters.
modelfixture::Bytes castersModel()
{
    // The two shapes differ in their state's fill type alone. They share the layout, the indices
    // and the caster mark, so a difference in their shadows can come only from transparency.
    modelfixture::ModelBuilder b("m");
    topaz::VertexDeclaration* layout = b.addDeclaration("m/layout", {{topaz::kVIS_POSITION, topaz::kVET_FLOAT3, 0}});
    // Nine floats are three FLOAT3 positions of 12 bytes each, which is the stride given to each
    // vertex buffer below. The index list 0, 1, 2 makes one triangle of them.
    const float vertices[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    topaz::IndexBuffer* ib = b.addIndexBuffer("m/indices", {0, 1, 2});
    topaz::Mesh* mesh = b.addMesh("m/mesh");
    for (const char* name : {"solid", "glass"}) {
        const std::string n = std::string("m/") + name;
        topaz::State* state = b.addState((n + "/state").c_str(), "x", {});
        state->_fillType = std::string(name) == "glass" ? topaz::kFILL_TRANSPARENT : topaz::kFILL_OPAQUE;
        // The caster mark is a user parameter on the state: an integer variant of value 1 under
        // the name tsShadowCaster. Both shapes carry it, so the transparent one is left out by the
        // switch and not for want of a mark.
        state->createUserParameters(1);
        topaz::Parameter* p = state->getUserParameter(0);
        auto* v = static_cast<topaz::Variant*>(topaz::Variant::ensureClass()->create());
        p->_name = "tsShadowCaster";
        v->_variantType = 1;
        v->_valueS32 = 1;
        p->_value = v;
        // The parameter and its variant are made here and not by one of the builder's add calls,
        // so they are handed to the builder separately. This has to happen before file() writes
        // the model.
        b.keep(p);
        b.keep(v);
        topaz::VertexBuffer* vb = b.addVertexBuffer((n + "/vb").c_str(), layout, vertices, sizeof vertices, 12);
        b.addShape(mesh, (n + "/shape").c_str(), state, b.addBatch((n + "/batch").c_str(), vb, ib, 0, 3, 0, 2));
    }
    b.addNode(b.addTree("m/tree"), "m/root", nullptr, mesh);
    return b.file();
}

// Serves the bytes of a model through the loader's read callback. The context pointer is the
// MemoryFile itself, so the object has to outlive each load that reads from it.
struct MemoryFile {
    modelfixture::Bytes bytes;
    static jasper::resource::SeparateReader::ReadResult read(void* context, std::uint32_t offset, void* destination,
                                                              std::uint32_t count, bool)
    {
        const auto* file = static_cast<const MemoryFile*>(context);
        // An offset at or past the end fails, so an empty file fails on its first read at 0.
        if (offset >= file->bytes.size())
            return jasper::resource::SeparateReader::kReadFailed;
        // A read that crosses the end is cut to the bytes that exist and the rest of the
        // destination is zeroed. With a file of 100 bytes, a read of 64 at offset 80 copies 20
        // bytes, clears 44 and still reports ready.
        const std::size_t n = std::min<std::size_t>(count, file->bytes.size() - offset);
        std::memcpy(destination, file->bytes.data() + offset, n);
        std::memset(static_cast<std::uint8_t*>(destination) + n, 0, count - n);
        return jasper::resource::SeparateReader::kReadReady;
    }
};

// The framework on the null device, its shader environment's transparent-casters switch as given.
struct Framework {
    explicit Framework(bool transparentCasters)
    {
        // The last argument 0 keeps a video driver already set in the environment. The driver and
        // the backend are both chosen before create(), which starts the graphics with them.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        d3d9::setBackend(d3d9::Backend::Null);
        zircon::Manager::InitParam param;
        param.setSize(64, 48);
        param.setTitle("ZirconModelLoaderTest");
        param.setCreateWindow(true);
        param.setPresentInterval(0);
        param.setShaderOption(transparentCasters);
        zircon::Manager::create(param);
    }
    ~Framework() { zircon::Manager::destroy(); }
};

// Returns the full names of the first mesh's shapes in array order, so a comparison checks the
// order as well as the set. A database without a mesh gives an empty list.
std::vector<std::string> shapeNames(const topaz::Database* db)
{
    std::vector<std::string> out;
    const auto* mesh = db->_mesh.getAs<topaz::Mesh>(0);
    for (obsidian::s32 i = 0; mesh != nullptr && i < mesh->_shape.getArraySize(); ++i)
        out.push_back(mesh->_shape.getAs<topaz::Shape>(i)->getFullName());
    return out;
}

} // namespace

TEST(FrameworkModelLoader, TransparentCastersFollowTheShaderEnvironmentNotTheLoader)
{
    const modelfixture::Bytes file = castersModel();
    // The switch enters through the manager's InitParam, so each value gets a manager of its own.
    // The loader is declared after the framework and is therefore destroyed before the manager
    // goes.
    for (bool environmentSwitch : {false, true}) {
        Framework framework(environmentSwitch);
        ASSERT_NE(zircon::ShaderEnvironment::getInstance(), nullptr);
        ASSERT_EQ(zircon::ShaderEnvironment::getInstance()->getTransparentShadowCasters(), environmentSwitch);
        zircon::cjasper::ModelLoader loader;
        loader.setShadowSupport(true);
        loader.setTransparentShadowCasters(!environmentSwitch); // the loader's own switch says the opposite
        ASSERT_TRUE(loader.createFromMemory(file.data(), std::uint32_t(file.size()), true));
        // Shadow copies come after all the original shapes, named after their source with
        // _OnyxShadow added. With the switch off the list has three names; with it on, the glass
        // copy makes four.
        std::vector<std::string> expected{"m/solid/shape", "m/glass/shape", "m/solid/shape_OnyxShadow"};
        if (environmentSwitch)
            expected.push_back("m/glass/shape_OnyxShadow");
        EXPECT_EQ(shapeNames(loader.getDatabase()), expected) << environmentSwitch;
        loader.finish();
    }
}

TEST(FrameworkModelLoader, LoadKeepsTheDataOnlyAsTheCallerAsks)
{
    MemoryFile file{castersModel()};
    struct Case {
        // The data is kept when the caller asks for a copy or when shadows are on: the third case
        // passes copy = false and still expects the vertex data to be there.
        bool copy, shadows, kept;
    } cases[] = {{false, false, false}, {true, false, true}, {false, true, true}};
    Framework framework(false);
    for (const Case& c : cases) {
        zircon::cjasper::ModelLoader loader;
        loader.setShadowSupport(c.shadows);
        ASSERT_TRUE(loader.load(&MemoryFile::read, &file, c.copy));
        const topaz::Database* db = loader.getDatabase();
        ASSERT_NE(db, nullptr);
        const auto* vb = db->_vertexBuffer.getAs<topaz::VertexBuffer>(0);
        ASSERT_NE(vb, nullptr);
        // The first vertex buffer stands for the model. Its chunk pointer is null once the loader
        // has let the source data go.
        EXPECT_EQ(vb->_chunkData != nullptr, c.kept) << c.copy << c.shadows;
        loader.finish();
    }
}
