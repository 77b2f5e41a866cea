// Tests of the math types as reflected fields: library, class names, stored sizes and bytes.
#include "math/Fields.h"

#include "objects/tests/MemoryOperator.h"

#include <gtest/gtest.h>

#include <cstring>

namespace geo {

OBSIDIAN_LIBRARY(Libgeo, "geo", 1, 1, 1)

class Pose : public obsidian::Object {
    OBSIDIAN_RECORD(Pose, obsidian::Object)
public:
    agate::Vector3 _position;
    agate::Color _color;
    agate::Quaternion _rotation;
    agate::Matrix34 _local;
    obsidian::Vector<agate::Matrix34> _bones;
};

OBSIDIAN_DEFINE_LIBRARY(Libgeo)

OBSIDIAN_DEFINE_RECORD(geo, Pose, Libgeo)
{
    // The values after the type are the defaults that a newly created Pose must show;
    // SizesDefaultsAndStoredComponents checks them.
    OBSIDIAN_FIELD(_position, agate::Vector3, 1.0f, 2.0f, 3.0f);
    OBSIDIAN_FIELD(_color, agate::Color, 0.2f, 0.24f, 1.0f, 1.0f);
    // No default is listed, so the test expects the quaternion's own default, (0, 0, 0, 1).
    OBSIDIAN_FIELD(_rotation, agate::Quaternion);
    OBSIDIAN_FIELD(_local, agate::Matrix34, agate::Matrix34::identity());
    OBSIDIAN_ARRAY(_bones, agate::Matrix34);
}

} // namespace geo

namespace {

class MathFieldsTest : public testing::Test {
protected:
    // Runs before each test body, so the class lookups there and in field() come after initialize;
    // TearDown ends the system again after each test.
    void SetUp() override { obsidian::initialize(0); }
    void TearDown() override { obsidian::terminate(); }
    // Pass only names declared in Pose's record, because the tests use the result without a null
    // check.
    obsidian::FieldObject* field(const char* name) { return geo::Pose::ensureClass()->findField(name); }
};

} // namespace

TEST_F(MathFieldsTest, LibraryAndFieldTypeClasses)
{
    obsidian::ObjectSystem* system = obsidian::ObjectSystem::getInstance();
    obsidian::LibraryBase* agateLibrary = system->findLibrary("agate");
    ASSERT_NE(agateLibrary, nullptr);
    EXPECT_EQ(agateLibrary->getVersion(), 0x20060725u);
    // Only the exact version is accepted: the numbers one below and one above are both refused.
    EXPECT_TRUE(agateLibrary->acceptsVersion(0x20060725u));
    EXPECT_FALSE(agateLibrary->acceptsVersion(0x20060724u));
    EXPECT_FALSE(agateLibrary->acceptsVersion(0x20060726u));
    // Each row pairs a field class with its expected direct parent. The array form of Matrix34
    // descends from a different base than the single-value forms.
    const struct {
        const char* name;
        const char* parent;
    } classes[] = {
        {"obsidian::PrimitiveField<agate::Vector3>", "obsidian::PrimitiveFieldAbstract"},
        {"obsidian::PrimitiveField<agate::Vector4>", "obsidian::PrimitiveFieldAbstract"},
        {"obsidian::PrimitiveField<agate::Matrix34>", "obsidian::PrimitiveFieldAbstract"},
        {"obsidian::ArrayField<agate::Matrix34>", "obsidian::ArrayFieldAbstract"},
        {"obsidian::PrimitiveField<agate::Quaternion>", "obsidian::PrimitiveFieldAbstract"},
    };
    for (const auto& c : classes) {
        obsidian::ClassObject* found = system->findClass(c.name);
        // An assertion rather than an expectation, so the test stops before found is dereferenced;
        // the streamed name tells which row failed.
        ASSERT_NE(found, nullptr) << c.name;
        EXPECT_STREQ(found->getParent()->getName(), c.parent);
        EXPECT_EQ(found->getLibrary(), agateLibrary);
    }
}

TEST_F(MathFieldsTest, SizesDefaultsAndStoredComponents)
{
    EXPECT_EQ(field("_position")->storageSize(), 12u);
    EXPECT_EQ(field("_color")->storageSize(), 16u);
    EXPECT_EQ(field("_rotation")->storageSize(), 16u);
    EXPECT_EQ(field("_local")->storageSize(), 48u);
    // The array field reports no fixed storage of its own. The size of one element, twelve floats
    // or 48 bytes, comes from elementSize instead.
    EXPECT_EQ(field("_bones")->storageSize(), 0u);
    EXPECT_EQ(static_cast<obsidian::ArrayFieldAbstract*>(field("_bones"))->elementSize(), 48u);
    EXPECT_STREQ(field("_position")->getTypeName(), "Vector3");
    // Color is an alias of Vector4, yet the field reports the name written in its declaration, so
    // the two stay distinguishable by type name.
    EXPECT_STREQ(field("_color")->getTypeName(), "Color");

    auto* pose = static_cast<geo::Pose*>(geo::Pose::ensureClass()->create());
    EXPECT_EQ(pose->_position, agate::Vector3(1, 2, 3));
    EXPECT_EQ(pose->_color, agate::Vector4(0.2f, 0.24f, 1.0f, 1.0f));
    EXPECT_EQ(pose->_rotation, agate::Quaternion(0, 0, 0, 1));
    // m[10] is the last diagonal element, 1 in the identity default.
    EXPECT_EQ(pose->_local.m[10], 1.0f);

    // A Vector3 is stored as three floats x, y, z.
    test::MemoryOperator op;
    EXPECT_TRUE(static_cast<obsidian::PrimitiveFieldAbstract*>(field("_position"))->store(pose, op));
    // The bytes of the default position 1, 2, 3, each float with its low byte first.
    const std::vector<unsigned char> expected = {0, 0, 0x80, 0x3F, 0, 0, 0, 0x40, 0, 0, 0x40, 0x40};
    EXPECT_EQ(op.output(), expected);

    pose->_bones.resize(1);
    // Each element holds its own index, so a swapped, transposed or skipped element shows up in
    // the comparison below.
    for (int i = 0; i < 12; ++i)
        pose->_bones[0].m[i] = static_cast<float>(i);
    test::MemoryOperator matrixOp;
    auto* bones = static_cast<obsidian::ArrayFieldAbstract*>(field("_bones"));
    EXPECT_TRUE(bones->storeElement(pose, 0, matrixOp));
    // Must stop the test on a wrong size, since the memcpy below reads 48 bytes.
    ASSERT_EQ(matrixOp.output().size(), 48u);
    float stored[12];
    std::memcpy(stored, matrixOp.output().data(), 48);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(stored[i], static_cast<float>(i)); // m0 to m11 in order

    // The clone must carry the array's count and contents, not only the fixed-size fields; index
    // 11 checks the far end of the matrix.
    auto* copy = static_cast<geo::Pose*>(obsidian::Object::clone(pose, false));
    EXPECT_EQ(copy->_bones.getCount(), 1);
    EXPECT_EQ(copy->_bones[0].m[11], 11.0f);
    // The clone and the original are released separately, and both before TearDown terminates the
    // object system.
    copy->release();
    pose->release();
}
