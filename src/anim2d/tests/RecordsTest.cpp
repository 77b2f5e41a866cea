// The 2D animation records: registered classes and fields, defaults, the two loaders and the lookups.
#include "MicaTestSupport.h"

#include "objects/ClassObject.h"
#include "objects/Crc32.h"
#include "objects/FieldObject.h"

#include <algorithm>
#include <cstring>

using namespace mica;
using obsidian::s32;
using obsidian::u32;
using obsidian::u8;

namespace {

// Needs nothing beyond the base fixture: the builders are locals of the tests, so they are gone
// before TearDown() ends the object system.
class RecordsTest : public mica_test::MicaTest {};

// Writes each field as name, type, stored size and required flag, joined by colons and followed by
// a space, for example "_endframe:s32:4:0 ". The expected strings therefore end in a space, and a
// field that is moved, added or retyped fails the comparison.
std::string fieldList(obsidian::ClassObject* c)
{
    std::string out;
    for (obsidian::FieldObject* f = c->getFirstField(); f != nullptr; f = f->getNext()) {
        out += f->getName();
        out += ':';
        out += f->getTypeName();
        out += ':';
        out += std::to_string(f->storageSize());
        out += f->isRequired() ? ":1 " : ":0 ";
    }
    return out;
}

TEST_F(RecordsTest, ClassesRegisterTheirFieldsInStoredOrder)
{
    struct Case {
        obsidian::ClassObject* c;
        const char* name;
        const char* fields;
    } cases[] = {
        {Scene::ensureClass(), "mica::Scene", "_family:ObjectVector:0:1 _animbank:ObjectVector:0:1 "},
        {AnimBank::ensureClass(), "mica::AnimBank", "_endframe:s32:4:0 _motion:ObjectVector:0:1 "},
        {Motion::ensureClass(), "mica::Motion",
         "_trans_x:KeyFrameFloat:12:0 _trans_y:KeyFrameFloat:12:0 _rotate:KeyFrameFloat:12:0 "
         "_scale_x:KeyFrameFloat:12:0 _scale_y:KeyFrameFloat:12:0 _material:KeyFrameColor:12:0 "
         "_hide:KeyFrameInt:12:0 _pattern:KeyFrameInt:12:0 _vertex0:KeyFrameColor:12:0 "
         "_vertex1:KeyFrameColor:12:0 _vertex2:KeyFrameColor:12:0 _vertex3:KeyFrameColor:12:0 "
         "_user0:KeyFrameInt:12:0 _user1:KeyFrameInt:12:0 _user2:KeyFrameInt:12:0 _motionid:s32:4:1 "},
        {Family::ensureClass(), "mica::Family", "_face:ObjectVector:0:1 _cast:ObjectVector:0:1 "},
        {Face::ensureClass(), "mica::Face",
         "_casttype:CastType:4:0 _active:bool:1:0 _size:PointInt:8:0 _texindex:s32:4:0 _cropindex:s32:4:0 "
         "_attr:s32:4:0 _material:Color:4:0 _vertexcol0:Color:4:0 _vertexcol1:Color:4:0 _vertexcol2:Color:4:0 "
         "_vertexcol3:Color:4:0 _matrixindex:s32:4:0 _text:String:0:0 _font:String:0:0 _pat:Vector:0:0 "},
        {Cast::ensureClass(), "mica::Cast",
         "_castid:s32:4:0 _trans:PointFloat:8:0 _scale:PointFloat:8:0 _rotate:float:4:0 _pivot:PointFloat:8:0 "
         "_attr:s32:4:0 _user0:s32:4:0 _user1:s32:4:0 _user2:s32:4:0 _matrixindex:s32:4:0 _parent:s32:4:0 "
         "_child:s32:4:0 _next:s32:4:0 _prev:s32:4:0 "},
        {TexCrops::ensureClass(), "mica::TexCrops", "_crops:ObjectVector:0:1 "},
        {CropList::ensureClass(), "mica::CropList",
         "_id:s32:4:0 _texName:String:0:0 _texFileName:String:0:0 _texPathName:String:0:0 _data:Vector:0:0 "},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.c, nullptr) << c.name;
        EXPECT_STREQ(c.c->getName(), c.name);
        EXPECT_STREQ(c.c->getLibrary()->getName(), "mica");
        EXPECT_EQ(c.c->getLibrary()->getVersion(), 1000u);
        EXPECT_STREQ(c.c->getParent()->getName(), "obsidian::Object");
        EXPECT_EQ(fieldList(c.c), c.fields) << c.name;
    }
    // Both records' _attr fields have per-field classes of one name.
    auto* face = Face::ensureClass()->findField("_attr");
    auto* cast = Cast::ensureClass()->findField("_attr");
    // The two classes have equal names, so the field objects are told apart by address.
    ASSERT_NE(face, cast);
    EXPECT_STREQ(face->getClass()->getName(), "mica::_attrField");
    EXPECT_STREQ(cast->getClass()->getName(), "mica::_attrField");
    EXPECT_STREQ(Motion::ensureClass()->findField("_trans_x")->getClass()->getParent()->getName(),
                 "obsidian::PrimitiveField<mica::KeyFrameFloat>");
    EXPECT_STREQ(Face::ensureClass()->findField("_pat")->getClass()->getParent()->getName(),
                 "obsidian::ArrayField<mica::Pattern>");
    EXPECT_EQ(Scene::ensureClass(), Scene::ensureClass());
}

TEST_F(RecordsTest, NewRecordsHoldTheirDefaults)
{
    mica_test::SceneBuilder b;
    auto* face = b.writer.create<Face>();
    EXPECT_EQ(face->_casttype, CastType::CAST_NULL);
    EXPECT_FALSE(face->_active);
    EXPECT_EQ(face->_material.value, 0xFFFFFFFFu);
    EXPECT_EQ(face->_vertexcol3.value, 0xFFFFFFFFu);
    EXPECT_EQ(face->_pat.getCount(), 0);
    auto* cast = b.writer.create<Cast>();
    // A new cast has scale 0 and parent 0, which is a real position and not the -1 of a cast
    // without a parent; code that builds casts must set both.
    EXPECT_EQ(cast->_scale.x, 0.0f);
    EXPECT_EQ(cast->_scale.y, 0.0f);
    EXPECT_EQ(cast->_parent, 0);
    auto* list = b.writer.create<CropList>();
    EXPECT_EQ(list->_id, -1);
    auto* bank = b.writer.create<AnimBank>();
    // 300 comes from a bank that was given no end frame; an end of 1 is already taken as it is.
    EXPECT_EQ(bank->getEndFrame(), 300);
    bank->_endframe = 1;
    EXPECT_EQ(bank->getEndFrame(), 1);
    // The channels are alpha, red, green and blue from the highest byte down: 0xFF, 0x80, 0x40,
    // 0x20.
    Color c(0xFF804020u);
    EXPECT_EQ(c.alpha(), 255u);
    EXPECT_EQ(c.red(), 128u);
    EXPECT_EQ(c.green(), 64u);
    EXPECT_EQ(c.blue(), 32u);
}

TEST_F(RecordsTest, FindMotionAndFaceTakeTheFirstMatch)
{
    mica_test::SceneBuilder b;
    AnimBank* bank = b.addBank(0);
    EXPECT_EQ(bank->findMotion(0), nullptr);
    Motion* first = b.addMotion(bank, 3);
    // Duplicate ids are allowed and the first wins: here the motion at position 0, and below,
    // position 1 among faces with the ids 5, 2, 2.
    b.addMotion(bank, 3);
    EXPECT_EQ(bank->findMotion(3), first);
    EXPECT_EQ(bank->findMotion(4), nullptr);
    Family* f = b.addFamily();
    EXPECT_EQ(findFaceIndex(f->_face, 0), -1);
    b.addFace(f, 5);
    b.addFace(f, 2);
    b.addFace(f, 2);
    EXPECT_EQ(findFaceIndex(f->_face, 2), 1);
    EXPECT_EQ(findFaceIndex(f->_face, 9), -1);
}

TEST_F(RecordsTest, CropLookupsByPositionAndId)
{
    mica_test::CropBuilder c;
    // The lists sit at positions 0, 1 and 2 with ids 4, 4 and -1. getCropList() takes the
    // position, so -1 and 3 are out of range; findCropListIndex() takes the id, where -1 is an
    // ordinary value and finds the third list.
    c.addList(4, {{10, 0.1f, 0.2f, 0.3f, 0.4f}, {11, 0.5f, 0.6f, 0.7f, 0.8f}});
    c.addList(4, {{10, 9, 9, 9, 9}});
    CropList* empty = c.addList(-1, {});
    EXPECT_EQ(c.table->getCropList(-1), nullptr);
    EXPECT_EQ(c.table->getCropList(3), nullptr);
    EXPECT_EQ(c.table->findCropListIndex(4), 0);
    EXPECT_EQ(c.table->findCropListIndex(-1), 2);
    EXPECT_EQ(c.table->findCropList(8), nullptr);
    const CropList* l = c.table->getCropList(0);
    EXPECT_EQ(l->getCropRect(-1), nullptr);
    EXPECT_EQ(l->getCropRect(2), nullptr);
    // Position 1 is the second rectangle, with left edge 0.5. findCropRect() below takes the
    // crop's own id, and 10 leads to the first rectangle, whose fourth value is 0.4.
    EXPECT_EQ(l->getCropRect(1)[0], 0.5f);
    EXPECT_EQ(l->findCropRect(10)[3], 0.4f);
    EXPECT_EQ(empty->findCropRect(0), nullptr);
}

// The checksum sits in bytes 12 to 15 and covers everything from byte 16 on, so the input must be
// at least 16 bytes long. memcpy stores it in the machine's byte order. The vector is taken by
// value, so the caller's bytes stay as they were.
std::vector<u8> fixCrc(std::vector<u8> bytes)
{
    const u32 crc = obsidian::crc32Bzip2(bytes.data() + 16, bytes.size() - 16);
    std::memcpy(&bytes[12], &crc, 4);
    return bytes;
}

TEST_F(RecordsTest, ScenesAndCropTablesLoadOnlyAsThemselves)
{
    mica_test::SceneBuilder b;
    Family* f = b.addFamily();
    b.addFace(f, 0);
    b.addCast(f, 0, -1);
    b.addCast(f, 1, 0);
    AnimBank* bank0 = b.addBank(12);
    b.addBank(0);
    b.addMotion(bank0, 1);
    // The motion with id 0 is added second, so position and id differ: after loading, position 0
    // holds id 1, and id 0 has to be searched for.
    mica_test::setKeys(b.addMotion(bank0, 0)->_rotate, {mica_test::fkey(0, 1.0f), mica_test::fkey(6, 90.0f)});
    const std::vector<u8> sceneBytes = b.writer.bytes();
    mica_test::CropBuilder c;
    c.addList(1, {{0, 0, 0, 1, 1}});
    const std::vector<u8> cropBytes = c.writer.bytes();

    Scene* scene = Scene::createFromMemory(sceneBytes.data(), u32(sceneBytes.size()));
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getFamilyCount(), 1);
    EXPECT_EQ(scene->getFamily(0)->getCastCount(), 2);
    ASSERT_EQ(scene->getAnimBankCount(), 2);
    EXPECT_EQ(scene->getAnimBank(0)->getEndFrame(), 12);
    EXPECT_EQ(scene->getAnimBank(0)->_motion.getAs<Motion>(0)->_motionid, 1);
    EXPECT_EQ(scene->getAnimBank(0)->findMotion(0)->_rotate.key(1).value, 90.0f);
    EXPECT_EQ(scene->getFamily(0)->getCast(1)->_parent, 0);
    // The loader hands over a reference, which the test gives back before the object system ends.
    scene->release();

    TexCrops* table = TexCrops::createFromMemory(cropBytes.data(), u32(cropBytes.size()));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->getCropList(0)->_id, 1);
    table->release();

    // Both streams load as their own kind above, so the refusal comes from the kind of record they
    // hold.
    EXPECT_EQ(Scene::createFromMemory(cropBytes.data(), u32(cropBytes.size())), nullptr);
    EXPECT_EQ(TexCrops::createFromMemory(sceneBytes.data(), u32(sceneBytes.size())), nullptr);
    EXPECT_EQ(Scene::createFromMemory(nullptr, 0), nullptr);
    EXPECT_EQ(Scene::createFromMemory(sceneBytes.data(), 0), nullptr);
    // The cuts fall near the start, in the middle and one byte before the end; a stream is taken
    // whole or not at all.
    for (u32 cut : {8u, 40u, u32(sceneBytes.size() / 2), u32(sceneBytes.size() - 1)})
        EXPECT_EQ(Scene::createFromMemory(sceneBytes.data(), cut), nullptr) << cut;

    // Library "mica" stored with version 999.
    std::vector<u8> old = sceneBytes;
    const u8 library[] = {5, 'm', 'i', 'c', 'a', 0, 0xE8, 0x03, 0, 0};
    auto at = std::search(old.begin(), old.end(), std::begin(library), std::end(library));
    // The write below needs a hit. It lowers the low byte of the version from 0xE8 to 0xE7, which
    // turns 0x03E8 = 1000 into 999.
    ASSERT_NE(at, old.end());
    *(at + 6) = 0xE7;
    // The checksum is computed anew so that the version check is what refuses the stream, as the
    // report confirms. The temporary vector lives until the call has returned.
    EXPECT_EQ(Scene::createFromMemory(fixCrc(old).data(), u32(old.size())), nullptr);
    EXPECT_TRUE(mica_test::sawReport("library <mica> rejects version 999"));
}

TEST_F(RecordsTest, BigEndianStreamsKeepColoursAndTracks)
{
    mica_test::SceneBuilder b;
    Family* f = b.addFamily();
    b.addFace(f, 0)->_material = 0xFF804020u;
    b.addCast(f, 0, -1);
    // Four different colour bytes make a wrong byte order visible: 0x11223344 would come back as
    // 0x44332211.
    mica_test::setKeys(b.addMotion(b.addBank(5), 0)->_material, {mica_test::ckey(3, 0x11223344u)}, true);
    const std::vector<u8> big = b.writer.bytes(obsidian::ChunkProcessorBinary::kBigEndian);
    ASSERT_EQ(big[0], 'X');
    Scene* scene = Scene::createFromMemory(big.data(), u32(big.size()));
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getFamily(0)->getFace(0)->_material.value, 0xFF804020u);
    const Motion* m = scene->getAnimBank(0)->findMotion(0);
    ASSERT_EQ(m->_material.getKeyCount(), 1);
    EXPECT_TRUE(m->_material.loop);
    EXPECT_EQ(m->_material.key(0).value.value, 0x11223344u);
    EXPECT_EQ(m->_material.key(0).frame, 3);
    scene->release();
}

TEST_F(RecordsTest, DeepCloneCopiesTracksApart)
{
    mica_test::SceneBuilder b;
    Motion* m = b.addMotion(b.addBank(5), 9);
    mica_test::setKeys(m->_trans_x, {mica_test::fkey(0, 1.0f), mica_test::fkey(4, 2.0f)});
    // The source is changed after the deep clone, so a shared key array would show 7 in the copy
    // instead of 2.
    auto* copy = static_cast<Motion*>(obsidian::Object::clone(m, true));
    ASSERT_NE(copy, nullptr);
    m->_trans_x.key(1).value = 7.0f;
    EXPECT_EQ(copy->_trans_x.getKeyCount(), 2);
    EXPECT_EQ(copy->_trans_x.key(1).value, 2.0f);
    EXPECT_EQ(copy->_motionid, 9);
    // The copy does not belong to the writer, so the test releases it.
    copy->release();
}

TEST_F(RecordsTest, NullEntriesInTheVectorsAreRefused)
{
    mica_test::SceneBuilder b;
    Family* f = b.addFamily();
    b.addFace(f, 0);
    b.addCast(f, 0, -1);
    // resize() drops the cast added above, which leaves both entries null. The writer still stores
    // them; it is the loader that refuses the whole scene.
    f->_cast.resize(2); // two null entries
    const std::vector<u8> bytes = b.writer.bytes();
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(Scene::createFromMemory(bytes.data(), u32(bytes.size())), nullptr);
    EXPECT_TRUE(mica_test::sawReport("null entry"));
}

} // namespace
