// The model records: library and versions, defaults, enumerations as stored words, layout arithmetic, lists.
#include <gtest/gtest.h>

#include "ModelFixture.h"
#include "TopazTestSupport.h"
#include "basalt/LogCapture.h"
#include "modeldata/Batch.h"
#include "modeldata/Buffer.h"
#include "modeldata/Database.h"
#include "modeldata/Image.h"
#include "modeldata/Shape.h"
#include "modeldata/State.h"
#include "modeldata/Tree.h"
#include "modeldata/VertexDeclaration.h"
#include "objects/FieldObject.h"
#include "objects/Serializer.h"

namespace {

// The member starts the object system when the fixture is built, which is before SetUp runs, so
// ensureClasses finds it running. If SetUp's assertion fails, Google Test does not run the test
// body.
class TopazRecords : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(topaz::ensureClasses()); }
    topaz_test::ObjectSystemRun objects;

    template <class T>
    T* make()
    {
        // Creates the record through its class object, as the stream reader does. The caller holds
        // the first reference and has to release it or hand it on. The cast is sound because the
        // class asked is T's own.
        return static_cast<T*>(T::ensureClass()->create());
    }
};

} // namespace

TEST_F(TopazRecords, LibraryAcceptsOnlyItsVersion)
{
    topaz::Libtopaz* lib = topaz::getLibrary();
    ASSERT_NE(lib, nullptr);
    EXPECT_STREQ(lib->getName(), "topaz");
    EXPECT_EQ(lib->getVersion(), 1000u);
    // Versions have to match exactly: the one before and the one after are both refused. The
    // stream reader puts the same question to each library named in a stream and gives up on a
    // refusal.
    EXPECT_TRUE(lib->acceptsVersion(1000));
    EXPECT_FALSE(lib->acceptsVersion(999));
    EXPECT_FALSE(lib->acceptsVersion(1001));
    EXPECT_STREQ(topaz::Database::ensureClass()->getName(), "topaz::Database");
    // Parent links matter to streams as well, because fields are stored class by class up this
    // chain.
    EXPECT_EQ(topaz::Database::ensureClass()->getParent(), topaz::Resource::ensureClass());
    EXPECT_EQ(topaz::File::ensureClass()->getParent(), obsidian::Object::ensureClass());
}

TEST_F(TopazRecords, NewRecordsHoldTheirDefaults)
{
    auto* image = make<topaz::Image>();
    EXPECT_EQ(image->_format, topaz::kTEXTURE_FORMAT_RGBA8);
    EXPECT_EQ(image->_alphaMode, topaz::kTEXTURE_ALPHA_MODE_NONE);
    EXPECT_EQ(image->_chunkData, nullptr);
    // One sum stands for four zero checks.
    EXPECT_EQ(image->_width + image->_height + image->_maxMipmapLevel + image->_dataSize, 0u);
    auto* texture = make<topaz::Texture>();
    EXPECT_EQ(texture->_wrapU, topaz::kWRAP_REPEAT);
    EXPECT_EQ(texture->_mipFilter, topaz::kFILTER_LINEAR);
    EXPECT_EQ(texture->_image, nullptr);
    auto* state = make<topaz::State>();
    EXPECT_EQ(state->_fillType, topaz::kFILL_OPAQUE);
    EXPECT_EQ(state->_cullMode, topaz::kCULLMODE_CCW);
    EXPECT_EQ(state->_blendFactorSrc, topaz::kBLENDFACTOR_SRCALPHA);
    EXPECT_EQ(state->_blendFactorDst, topaz::kBLENDFACTOR_INVSRCALPHA);
    EXPECT_FALSE(state->_transparentDoubleSide);
    auto* node = make<topaz::Node>();
    // Joint indices count from 0, so -1 is what tells a node that is no joint from the first
    // joint.
    EXPECT_EQ(node->_blendIndex, -1);
    // Scale 1, quaternion w 1 and a matrix with 1 on its diagonal make a new node leave its
    // children where they are.
    EXPECT_EQ(node->_scale.x, 1.0f);
    EXPECT_EQ(node->_quaternion.w, 1.0f);
    EXPECT_EQ(node->_mtxLocal.m[0], 1.0f);
    EXPECT_EQ(node->_mtxLocal.m[3], 0.0f);
    auto* batch = make<topaz::Batch>();
    EXPECT_EQ(batch->_primitiveType, topaz::kPRIMITIVE_TRIANGLES);
    auto* element = make<topaz::VertexElement>();
    EXPECT_EQ(element->_elementType, topaz::kVET_UNUSED);
    // Each record still has its creator's reference, which is given back here while the object
    // system is running.
    for (obsidian::Object* o : std::initializer_list<obsidian::Object*>{image, texture, state, node, batch, element})
        o->release();
}

TEST_F(TopazRecords, EnumerationsAreStoredAsPlainWords)
{
    EXPECT_STREQ(topaz::enumName(topaz::kVertexElementTypeNames, topaz::kVET_UNUSED), "kVET_UNUSED");
    EXPECT_STREQ(topaz::enumName(topaz::kVertexElementTypeNames, topaz::kVET_NUM_MAX), "kVET_NUM_MAX");
    // The closing entry of an enumeration has a name of its own, so looking up the value 30 gives
    // text. Only a value beyond the table gives null, as on the next line.
    EXPECT_STREQ(topaz::enumName(topaz::kTextureFormatNames, 30), "kTEXTURE_FORMAT_ENUM_MAX");
    EXPECT_EQ(topaz::enumName(topaz::kBillboardTypeNames, 3), nullptr); // no closing entry
    // Values at and past the closing entry go through a stream unchanged.
    modelfixture::ModelBuilder b("enums");
    topaz::Image* image = b.addImage("enums/image", "e.dds", modelfixture::makeDds(1, 1, {0}), 1, 1);
    topaz::Texture* texture = b.addTexture("enums/texture", image, "base");
    // 7 lies outside the named wrap modes. The cast puts it into the field to show that neither
    // storing nor restoring checks the range, so code that uses a restored value must not take it
    // for a named one.
    texture->_wrapU = topaz::WrapMode(7);
    texture->_minFilter = topaz::kFILTER_ENUM_MAX;
    const modelfixture::Bytes stream = b.stream();
    // The bare object stream is read by the serializer directly, which leaves out the database
    // loader and its checks on the model.
    obsidian::Serializer serializer;
    obsidian::Object* root = serializer.restoreFromMemory(stream.data(), obsidian::u32(stream.size()));
    ASSERT_NE(root, nullptr);
    auto* db = static_cast<topaz::Database*>(root);
    auto* restored = db->_texture.getAs<topaz::Texture>(0);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->_wrapU, 7u);
    EXPECT_EQ(restored->_minFilter, topaz::kFILTER_ENUM_MAX);
    // Texture and image list refer to the same image. Both references were stored as the same
    // object id, so they must lead to one object after restoring and not to two equal ones.
    EXPECT_EQ(restored->_image, db->_image.get(0));
    root->release();
    // The per-enumeration field class is one for all fields of that enumeration.
    EXPECT_EQ(topaz::Texture::ensureClass()->findField("_minFilter")->getClass()->getParent(),
              topaz::Texture::ensureClass()->findField("_mipFilter")->getClass()->getParent());
}

TEST_F(TopazRecords, VertexLayoutArithmetic)
{
    // size is the whole vertex, offsets the start of each element. An offset is the sum of the
    // sizes before it: FLOAT3 takes 12 bytes and FLOAT2 takes 8, so the colour starts at 20 and
    // its 4 bytes end the vertex at 24. No elements give size 0 and offset 0. An unused element
    // makes the size -1, while the offsets are still answered.
    struct Case {
        std::vector<modelfixture::Element> elements;
        std::int32_t size;
        std::vector<std::uint32_t> offsets;
    } cases[] = {
        {{}, 0, {0}},
        {{{topaz::kVIS_POSITION, topaz::kVET_FLOAT3, 0}, {topaz::kVIS_TEXCOORD, topaz::kVET_FLOAT2, 0},
          {topaz::kVIS_COLOR, topaz::kVET_COLOR, 0}},
         24,
         {0, 12, 20}},
        {{{topaz::kVIS_POSITION, topaz::kVET_SHORT4, 0}, {topaz::kVIS_NORMAL, topaz::kVET_SHORT4N, 0}}, 16, {0, 8}},
        {{{topaz::kVIS_POSITION, topaz::kVET_FLOAT3, 0}, {topaz::kVIS_NORMAL, topaz::kVET_UNUSED, 0}}, -1, {0, 12}},
    };
    modelfixture::ModelBuilder b("layouts");
    for (const Case& c : cases) {
        topaz::VertexDeclaration* d = b.addDeclaration("layouts/d", c.elements);
        EXPECT_EQ(d->getVertexSize(), c.size);
        for (std::size_t i = 0; i < c.offsets.size(); ++i)
            EXPECT_EQ(d->getElementOffset(std::uint32_t(i)), c.offsets[i]);
        // The layouts above have texture coordinates with index 0 at most, so asking for index 1
        // finds nothing even where the usage is present.
        EXPECT_EQ(d->findElement(topaz::kVIS_TEXCOORD, 1), -1);
    }
    auto* defaults = make<topaz::VertexDeclaration>();
    defaults->createVertexElements(2);
    EXPECT_EQ(defaults->getVertexSize(), -1); // kVET_UNUSED elements
    defaults->release();
    EXPECT_EQ(topaz::VertexElement::getTypeSize(topaz::kVET_FLOAT4), 16u);
    EXPECT_EQ(topaz::VertexElement::getTypeSize(topaz::kVET_FLOAT16_4), 8u);
    EXPECT_EQ(topaz::VertexElement::getTypeSize(topaz::kVET_UNUSED), 0u);
}

TEST_F(TopazRecords, ListsAndNames)
{
    oreUtil::LogCapture log;
    auto* batch = make<topaz::Batch>();
    auto* buffer = make<topaz::VertexBuffer>();
    batch->_vertexBufferList.resize(2);
    // Index 2 is the first one past a list of two. The call is reported and does not end the
    // program.
    batch->setVertexBuffer(2, buffer);
    EXPECT_TRUE(log.logger.saw("[oreModelFileFormat] Resource::setVertexBuffer() _vertexBufferList.getArraySize() <= s.\n"));
    batch->setVertexBuffer(1, buffer);
    EXPECT_EQ(batch->_vertexBufferList.get(1), buffer);
    EXPECT_EQ(buffer->getRefCount(), 1); // plain links hold no count

    auto* mesh = make<topaz::Mesh>();
    // The second call replaces the first list: the count is 3 afterwards, not 8.
    mesh->createShapes(5);
    mesh->createShapes(3);
    EXPECT_EQ(mesh->getShapeNumber(), 3u);
    auto* shape = make<topaz::Shape>();
    // The mesh now owns the shape, so the shape is missing from the release loop at the end.
    // Releasing it there as well would be one release too many.
    mesh->setShape(0, shape); // takes the creator's reference
    EXPECT_EQ(shape->getRefCount(), 1);

    auto* state = make<topaz::State>();
    state->createUserParameters(2);
    state->getUserParameter(0)->_name = "tsShadowCaster";
    // Two parameters with one name are allowed. The search returns the first of them, and it tells
    // upper from lower case.
    state->getUserParameter(1)->_name = "tsShadowCaster";
    EXPECT_EQ(state->findUserParameter("tsShadowCaster"), state->getUserParameter(0));
    EXPECT_EQ(state->findUserParameter("tsshadowcaster"), nullptr);
    // With two parameters the valid indices are 0 and 1; index 2 gives null.
    EXPECT_EQ(state->getUserParameter(2), nullptr);

    obsidian::ObjectVector list;
    list.resize(2);
    auto* a = make<topaz::Resource>();
    auto* b = make<topaz::Resource>();
    a->_fullName = "same";
    b->_fullName = "same";
    // Only the second record also has the short name. The search still returns the first, so the
    // full name counts and list order decides between equals.
    b->_name = "same";
    list.set(0, a);
    list.set(1, b);
    EXPECT_EQ(topaz::findResourceByName(list, "same"), a);
    // An empty name matches nothing, not even a record whose own short name was not set.
    EXPECT_EQ(topaz::findResourceByName(list, ""), nullptr);
    a->release();
    b->release();
    for (obsidian::Object* o : std::initializer_list<obsidian::Object*>{batch, buffer, mesh, state})
        o->release();
}
