// Tests of object streams: the stored bytes, restore of every field kind, references, symbols, damaged input.
#include "StreamSchema.h"

#include "basalt/LoggerList.h"
#include "objects/Crc32.h"
#include "objects/ObjectSystem.h"
#include "objects/Serializer.h"
#include "objects/Stream.h"
#include "objects/StreamWriter.h"
#include "testing/Scratch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace obsidian;

namespace {

using Bytes = std::vector<u8>;

// One list shared by the report hook, the logger and the assertions. It outlives each test, so it
// has to be cleared before a check that depends on what was reported since.
std::vector<std::string>& reports()
{
    static std::vector<std::string> list;
    return list;
}

// Matches the report hook's signature. The message is copied into a string, so the list does not
// depend on the caller's buffer.
int collect(unsigned, const char* message)
{
    reports().push_back(message);
    return 0;
}

// Engine log messages join the reports.
class CollectLogger final : public oreUtil::ILogger {
public:
    CollectLogger() : ILogger(0) {}
    bool output(int, const char* message) override
    {
        reports().push_back(message);
        return true;
    }
    // Wide messages are not collected, so no test can look for one in `reports()`.
    bool outputWide(int, const char16_t*) override { return false; }
};

class ObjectStreamTest : public testing::Test {
protected:
    // Restarts the object system under other flags in the middle of a test. Starts are counted, so
    // it terminates until the count is zero; otherwise the new flags would meet a system still
    // running. The hook is set again, and its return value is dropped so that `_previous` keeps
    // the hook found by SetUp. Objects and writers from before the call should be gone by then.
    void start(u32 flags)
    {
        while (getStartCount() > 0)
            terminate();
        initialize(flags);
        ore::Platform::setReportHook(collect);
    }
    // Each test begins with the checksum check on, an empty report list and `stest::Item::refuse`
    // cleared. That flag is static, so a test that sets it would otherwise affect the next one.
    void SetUp() override
    {
        initialize(kInitCheckCrc);
        reports().clear();
        _previous = ore::Platform::setReportHook(collect);
        stest::Item::refuse = false;
    }
    // The earlier hook goes back before the shutdown, so messages from terminating are not
    // collected. The loop copes with a test that called `start` itself.
    void TearDown() override
    {
        ore::Platform::setReportHook(_previous);
        while (getStartCount() > 0)
            terminate();
    }
    // Substring search over all reports since the last clear, so expected texts may leave out
    // prefixes and variable parts.
    bool reported(const std::string& text) const
    {
        for (const std::string& r : reports())
            if (r.find(text) != std::string::npos)
                return true;
        return false;
    }
    ore::ReportHook _previous = nullptr;
};

// Writes a stream byte by byte, independently of the library's store.
class Raw {
public:
    // Byte order for the multi-byte values. It must be set before the first write, because values
    // already in `payload` are not reordered.
    bool big = false;
    Bytes payload;
    void s8(int v) { payload.push_back(u8(v)); }
    // Example: 10002 is 0x2712, written as 12 27 in little-endian order and 27 12 in big-endian
    // order.
    void s16(int v)
    {
        if (big) {
            payload.push_back(u8(v >> 8));
            payload.push_back(u8(v));
        } else {
            payload.push_back(u8(v));
            payload.push_back(u8(v >> 8));
        }
    }
    void s32(long v)
    {
        // Picks bytes by shifting: the value 6 gives 06 00 00 00, or 00 00 00 06 when `big` is
        // set. Negative values come out in two's complement, so -1 is four FF bytes.
        for (int i = 0; i < 4; ++i)
            payload.push_back(u8(big ? v >> (24 - 8 * i) : v >> (8 * i)));
    }
    void name(const char* text)
    {
        // A null name is a single zero byte, which is also how the format ends a list of named
        // entries. An empty string differs: it gives 01 00.
        if (text == nullptr) {
            s8(0);
            return;
        }
        // The length byte counts the terminator, so "db" is 03 'd' 'b' 00. One byte of length
        // leaves room for 254 characters.
        s8(int(std::strlen(text)) + 1);
        payload.insert(payload.end(), text, text + std::strlen(text) + 1);
    }
    // Adds padding and the 16-byte header to a copy of the payload, so the same writer can be
    // finished more than once. With `breakCrc` the lowest checksum bit is flipped and everything
    // else stays valid.
    Bytes finish(bool breakCrc = false) const
    {
        Bytes p = payload;
        // Header and payload together must fill a multiple of 32 bytes: a 9-byte payload grows to
        // 16, making 32 in all. The padding goes in before the length and checksum are computed
        // because both cover it.
        while ((p.size() + 16) % 32 != 0)
            p.push_back(0);
        Raw head;
        head.big = big;
        // The magic is the same four letters reversed, as a 32-bit value looks in the two orders.
        // It is followed by two 16-bit version numbers, the payload length and the checksum.
        head.payload = big ? Bytes{'X', 'S', 'B', 'O'} : Bytes{'O', 'B', 'S', 'X'};
        head.s16(1);
        head.s16(0);
        head.s32(long(p.size()));
        head.s32(long(crc32Bzip2(p.data(), p.size()) ^ (breakCrc ? 1u : 0u)));
        head.payload.insert(head.payload.end(), p.begin(), p.end());
        return head.payload;
    }
};

// Two demo::Other objects. Knobs make the damaged variants.
struct OtherStream {
    // Zero leaves out the information entry; a nonzero value is written as the tag of one entry
    // holding "hi".
    int tag = 0;
    // Class number of object 1. Classes count from one in table order: obsidian::Object is 1 and
    // demo::Other is 2, or 3 when demo::Gone stands between them.
    int classIndex1 = 2;
    // References to objects in the same stream are the object index plus 10001, so this is object
    // 0 and 10002 is object 1. Zero is a null reference, and negative values pick outside names:
    // -1 is the first, -3 the third.
    int symbolLocal = 10001;
    int reference0 = 10002; // object 0's _node: forward to object 1
    int reference1 = 10002; // object 1's _node: itself
    // Size of object 1 without the optional fields: 4 bytes of `_id` and 2 of `_node`.
    long size1 = 6;
    const char* className = "demo::Other";
    // The size the class table declares for `_id`. The value itself is still written as 4 bytes,
    // so another number here disagrees with the program's class.
    int idSize = 4;
    bool unknownFields = false;
    bool unknownParent = false; // demo::Other under a class this program lacks
    // Database name, slash, symbol; `*` in place of the database accepts a match in whichever
    // database has the symbol.
    const char* outside = "*/thing";

    // Lays the payload out in stream order: information entries, database name, libraries, classes
    // with their fields, symbols, outside names, then the object count and the objects. Each list
    // ends with a zero byte, so a missing or extra one shifts everything behind it.
    Bytes bytes(bool big = false, bool breakCrc = false) const
    {
        Raw r;
        r.big = big;
        if (tag != 0) {
            r.s8(tag);
            r.s16(3);
            r.payload.insert(r.payload.end(), {'h', 'i', 0});
        }
        // Ends the information entries; the database name follows, and the null name after that
        // ends an empty library list.
        r.s8(0);
        r.name("db");
        r.name(nullptr);
        // A class entry is its name, a flag byte, the parent's class number and its fields. Zero
        // as parent means none.
        r.name("obsidian::Object");
        r.s8(1);
        r.s16(0);
        r.s8(0);
        if (unknownParent) {
            r.name("demo::Gone");
            // The flag byte is 0 here, and the class may be absent from the program. The damaged
            // case that puts this same name in the demo::Other entry, with flag 1, fails as a
            // missing required class.
            r.s8(0);
            r.s16(1);
            r.name("_g");
            r.s8(0);
            r.s16(4);
            r.s8(0);
        }
        r.name(className);
        r.s8(1);
        r.s16(unknownParent ? 2 : 1);
        if (unknownFields) {
            r.name("_gone");
            r.s8(0);
            // A declared size of 0 marks a field of variable length, whose data in the object
            // starts with a 4-byte byte count.
            r.s16(0);
        }
        r.name("_id");
        r.s8(0);
        r.s16(idSize);
        if (unknownFields) {
            r.name("_old");
            r.s8(0);
            r.s16(4);
        }
        r.name("_node");
        r.s8(0);
        r.s16(2);
        // The first zero ends the fields of demo::Other, the second the class table.
        r.s8(0);
        r.s8(0);
        r.name("first");
        r.s16(symbolLocal);
        r.s8(0);
        r.name(outside);
        r.s8(0);
        r.s16(2);
        // Bytes the optional fields add to each object: `_gone` takes a 4-byte length and 3 bytes,
        // `_old` takes 4, and the parent's `_g` takes 4. With the unknown fields alone an object
        // is 6 + 11 = 17 bytes. The sizes must include them, as the reader uses the size to bound
        // an object.
        const int extra = (unknownFields ? 4 + 3 + 4 : 0) + (unknownParent ? 4 : 0);
        const int shift = unknownParent ? 1 : 0;
        r.s16(2 + shift);
        r.s32(6 + extra);
        if (unknownFields) {
            r.s32(3);
            r.payload.insert(r.payload.end(), {9, 9, 9});
        }
        r.s32(5);
        if (unknownFields)
            r.s32(-1);
        r.s16(reference0);
        // A class's own fields come before those of its parent, so `_g` stands last although
        // demo::Gone is earlier in the class table.
        if (unknownParent)
            r.s32(-7); // demo::Gone's _g, never read
        r.s16(classIndex1 + shift);
        // The extra bytes are added to the knob as well, so `size1` keeps its meaning when
        // optional fields are switched on.
        r.s32(size1 + extra);
        if (unknownFields) {
            r.s32(3);
            r.payload.insert(r.payload.end(), {9, 9, 9});
        }
        r.s32(6);
        if (unknownFields)
            r.s32(-1);
        r.s16(reference1);
        if (unknownParent)
            r.s32(-7);
        return r.finish(breakCrc);
    }
};

// Runs the binary processor alone, with no Serializer around it, so no other databases are
// searched for outside names. Returns null when the stream is refused; otherwise the caller
// deletes the database.
ObjectDatabase* restoreBytes(const Bytes& bytes)
{
    MemoryStream s;
    s.open(bytes.data(), u32(bytes.size()));
    ChunkProcessorBinary processor;
    return processor.restore(&s);
}

// The cast is unchecked: use it only for ids that the test itself stored as demo::Other.
demo::Other* otherAt(ObjectDatabase* db, s32 id) { return static_cast<demo::Other*>(db->getObject(id)); }

} // namespace

TEST_F(ObjectStreamTest, SmallestStreamIs32BytesInBothOrders)
{
    StreamWriter w;
    const Bytes le = w.bytes(ChunkProcessorBinary::kLittleEndian);
    const Bytes be = w.bytes(ChunkProcessorBinary::kBigEndian);
    // Nine bytes of content: 0 ends the information, 1 0 is an empty database name, three groups
    // of lists and the library list end with 0 each, and the last two zeros are the 16-bit object
    // count.
    Bytes payload = {0, 1, 0, 0, 0, 0, 0, 0, 0};
    payload.resize(16, 0); // the padding is part of the payload
    const u32 crc = crc32Bzip2(payload.data(), payload.size());
    Bytes expectLE = {'O', 'B', 'S', 'X', 1, 0, 0, 0, 16, 0, 0, 0, u8(crc), u8(crc >> 8), u8(crc >> 16), u8(crc >> 24)};
    Bytes expectBE = {'X', 'S', 'B', 'O', 0, 1, 0, 0, 0, 0, 0, 16, u8(crc >> 24), u8(crc >> 16), u8(crc >> 8), u8(crc)};
    for (Bytes* e : {&expectLE, &expectBE}) {
        e->insert(e->end(), payload.begin(), payload.end());
    }
    EXPECT_EQ(le, expectLE);
    EXPECT_EQ(be, expectBE);

    // It restores to an empty database, which has no root.
    ObjectDatabase* db = restoreBytes(be);
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(db->getObjectCount(), 0);
    EXPECT_EQ(db->getRoot(), nullptr);
    delete db;
    // The serializer returns the root object rather than the database, so a valid stream with no
    // objects also gives null.
    Serializer serializer;
    EXPECT_EQ(serializer.restoreFromMemory(le.data(), u32(le.size())), nullptr);
}

TEST_F(ObjectStreamTest, HandWrittenStreamRestoresWithForwardReferencesAndSymbols)
{
    for (bool big : {false, true}) {
        SCOPED_TRACE(big ? "big-endian" : "little-endian");
        ObjectDatabase* db = restoreBytes(OtherStream{}.bytes(big));
        ASSERT_NE(db, nullptr);
        EXPECT_STREQ(db->name().c_str(), "db");
        ASSERT_EQ(db->getObjectCount(), 2);
        demo::Other* a = otherAt(db, 0);
        demo::Other* b = otherAt(db, 1);
        EXPECT_EQ(a->_id, 5);
        EXPECT_EQ(b->_id, 6);
        // The symbol was stored as 10001, which is index 0 after subtracting the base. The root is
        // object 0 too, hence the same pointer.
        EXPECT_EQ(db->findSymbol("first"), a);
        EXPECT_EQ(db->getRoot(), a);
        // _node holds a demo::Node: the forward reference to an Other is refused.
        EXPECT_EQ(a->_node, nullptr);
        delete db;
    }
}

TEST_F(ObjectStreamTest, UnknownFieldsAreSkippedByTheirSize)
{
    OtherStream s;
    // One unknown field has a stored length and stands before `_id`; the other has a fixed size
    // and stands between `_id` and `_node`. A skip of the wrong length before `_id` would show up
    // in its value.
    s.unknownFields = true;
    ObjectDatabase* db = restoreBytes(s.bytes());
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(otherAt(db, 0)->_id, 5);
    EXPECT_EQ(otherAt(db, 1)->_id, 6);
    delete db;
}

TEST_F(ObjectStreamTest, FieldsOfAnUnknownParentClassArePassedOver)
{
    OtherStream s;
    s.unknownParent = true;
    // Runs with the checksum check on and off, so the result does not hang on that switch. The
    // bytes are the same in both rounds.
    for (u32 flags : {u32(kInitCheckCrc), 0u}) {
        start(flags);
        ObjectDatabase* db = restoreBytes(s.bytes());
        ASSERT_NE(db, nullptr);
        EXPECT_EQ(otherAt(db, 0)->_id, 5);
        EXPECT_EQ(otherAt(db, 1)->_id, 6);
        delete db;
    }
}

TEST_F(ObjectStreamTest, ChecksumIsCheckedOnlyWithTheSwitch)
{
    // Only the checksum is wrong. The fixture starts with the check on, so the first restore
    // fails; after `start(0)` the very same bytes load.
    const Bytes broken = OtherStream{}.bytes(false, true);
    EXPECT_EQ(restoreBytes(broken), nullptr);
    EXPECT_TRUE(reported("Broken CRC"));
    start(0);
    ObjectDatabase* db = restoreBytes(broken);
    EXPECT_NE(db, nullptr);
    delete db;
}

TEST_F(ObjectStreamTest, DamagedStreamsFailWithTheirReport)
{
    struct Case {
        const char* name;
        OtherStream stream;
        const char* report;
    };
    // Applies one change to an otherwise valid stream, so each case has a single cause for its
    // report.
    auto with = [](auto change) {
        OtherStream s;
        change(s);
        return s;
    };
    // The numbers in the reports come from decoding the stored values: 10041 - 10001 is index 40,
    // and -3 is outside name 2 counted from zero. An object size of 2 cannot hold the 4-byte
    // `_id`, and 5000 exceeds the whole payload.
    const Case cases[] = {
        {"class index past the table", with([](OtherStream& s) { s.classIndex1 = 9; }),
         "class index 9 is out of range"},
        {"class index of the root class", with([](OtherStream& s) { s.classIndex1 = 0; }), "local object #1 missing"},
        {"unknown class", with([](OtherStream& s) { s.className = "demo::Gone"; }),
         "missing required class [demo::Gone].\n"},
        {"symbol out of range", with([](OtherStream& s) { s.symbolLocal = 10001 + 40; }), "get-id(40) is out of range."},
        {"outside id out of range", with([](OtherStream& s) { s.reference1 = -3; }), "outside name #2 is out of range"},
        {"tag above 7", with([](OtherStream& s) { s.tag = 8; }), "information tag 8 is out of range"},
        {"size past the payload", with([](OtherStream& s) { s.size1 = 5000; }), "size 5000 runs past the payload"},
        {"object smaller than its fields", with([](OtherStream& s) { s.size1 = 2; }), "size 2 runs past the payload"},
        {"storage size", with([](OtherStream& s) { s.idSize = 2; }),
         "in class [demo::Other] : storage size not match.\nfield ["},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case; otherwise a report from an earlier case could satisfy this one.
        reports().clear();
        EXPECT_EQ(restoreBytes(c.stream.bytes()), nullptr);
        EXPECT_TRUE(reported(c.report)) << (reports().empty() ? "no report" : reports().back());
    }

    reports().clear();
    Bytes bad = OtherStream{}.bytes();
    // The file bytes are now 51 42 53 58, which read as a little-endian number give 0x58534251.
    // Finding the text at index 0 means the report begins with it.
    bad[0] = 'Q';
    EXPECT_EQ(restoreBytes(bad), nullptr);
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0].find("Invalid magic-number 0x58534251.\nThis stream is not acceptable."), 0u)
        << reports()[0];
}

TEST_F(ObjectStreamTest, EveryCutOfAStreamFailsCleanly)
{
    OtherStream s;
    s.unknownFields = true;
    const Bytes whole = s.bytes();
    for (u32 flags : {u32(kInitCheckCrc), 0u}) {
        start(flags);
        // Each cut drops at least 32 bytes. The padding is at most 31, so a cut always takes some
        // real data with it, and the restore must fail even with the checksum check off. Adding to
        // `n` instead of subtracting from the size avoids unsigned wraparound.
        for (std::size_t n = 0; n + 32 <= whole.size(); ++n) {
            // Past the objects only the padding is missing; the CRC check
            // still needs the whole payload.
            Bytes cut(whole.begin(), whole.begin() + std::ptrdiff_t(n));
            ObjectDatabase* db = restoreBytes(cut);
            EXPECT_EQ(db, nullptr) << n;
            // Normally deletes null, which does nothing; it frees the database if the expectation
            // above fails.
            delete db;
        }
    }
}

TEST_F(ObjectStreamTest, OutsideReferencesAreSettledByOtherDatabases)
{
    // The library database publishes "thing".
    StreamWriter lib;
    lib.setName("lib");
    auto* thing = lib.create<demo::Other>();
    thing->_id = 42;
    lib.setSymbol(thing, "thing");
    const Bytes libBytes = lib.bytes();
    // This serializer has to stay alive through the loop, because its database is the one handed
    // to the others for lookup.
    Serializer libSerializer;
    Object* libRoot = libSerializer.restoreFromMemory(libBytes.data(), u32(libBytes.size()));
    ASSERT_NE(libRoot, nullptr);

    // The first name matches in whichever database has the symbol, the second matches the library
    // by its name "lib", and the third names a database that is not supplied.
    for (const char* name : {"*/thing", "lib/thing", "elsewhere/thing"}) {
        SCOPED_TRACE(name);
        OtherStream s;
        s.outside = name;
        // Makes object 1's `_node` refer to outside name 0. Object 0 still holds its ordinary
        // reference to object 1.
        s.reference1 = -1;
        const Bytes bytes = s.bytes();
        Serializer alone;
        EXPECT_EQ(alone.restoreFromMemory(bytes.data(), u32(bytes.size())), nullptr); // unsolved: no root
        Serializer serializer;
        // A null database is handed over first to show that the lookup still reaches the real one
        // after it.
        serializer.addOtherDatabase(nullptr);
        serializer.addOtherDatabase(libSerializer.getDatabase());
        Object* root = serializer.restoreFromMemory(bytes.data(), u32(bytes.size()));
        if (std::strcmp(name, "elsewhere/thing") == 0) {
            EXPECT_EQ(root, nullptr);
            continue;
        }
        ASSERT_NE(root, nullptr);
        demo::Other* b = otherAt(serializer.getDatabase(), 1);
        EXPECT_EQ(b->_node, nullptr); // _node holds a demo::Node: an Other is refused
        EXPECT_TRUE(reported("ObjectDatabase : type mismatch"));
        EXPECT_EQ(serializer.getDatabase()->getOutsideCount(), 1);
        // The returned root carries a reference for the caller, which is given back here.
        root->release();
    }
    libRoot->release();
}

TEST_F(ObjectStreamTest, StoreAndRestoreEveryFieldKindInBothOrders)
{
    for (u32 order : {u32(ChunkProcessorBinary::kLittleEndian), u32(ChunkProcessorBinary::kBigEndian)}) {
        SCOPED_TRACE(order);
        StreamWriter w;
        w.setName("scene");
        w.setInfo(3, "made by a test");
        auto* root = w.create<demo::Node>();
        auto* leaf = w.create<demo::Leaf>();
        auto* item = w.create<stest::Item>();
        auto* other = w.create<demo::Other>();
        // The values stress width and sign: 0xDEADBEEF has its top bit set, and 65000 would turn
        // negative if read back as signed 16-bit. 0.25 is exact in binary, so comparing floats
        // with equality is fine.
        root->_id = -123456;
        root->_flags = 0xDEADBEEF;
        root->_small = -2;
        root->_port = 65000;
        root->_weight = 0.25f;
        root->_visible = false;
        root->_name = "root";
        root->_bytes.resize(3);
        root->_bytes[2] = 200;
        root->_tags.resize(2);
        root->_tags[1] = "second";
        root->_parent = root;            // itself
        root->_payload = item;           // owned, forward
        // `_payload` owns its target, but assigning the raw pointer takes no reference, so the
        // count is raised by hand. The leaf needs no such line, as it goes in through `set`.
        item->addRef();
        root->_children.resize(2);
        root->_children.set(0, leaf);    // owned, forward
        root->_links.resize(1);
        // `_links` points at the same item without owning it, which is why the item's count after
        // the restore is 2 and not 3.
        root->_links.set(0, item);
        root->_other = other;
        leaf->_depth = 9;
        leaf->_blend = demo::Blend::kBLEND_NONE;
        leaf->_parent = root;            // backward
        item->_count = 77;
        other->_node = leaf;
        w.setSymbol(leaf, "leaf");

        const Bytes bytes = w.bytes(order);
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(bytes.size() % 32, 0u);
        // Rebuilds the payload length from header bytes 8 to 11 by hand, so the check does not use
        // the library's own decoding. It covers everything after the 16-byte header.
        const u32 length = order == ChunkProcessorBinary::kBigEndian
                               ? u32(bytes[8]) << 24 | u32(bytes[9]) << 16 | u32(bytes[10]) << 8 | bytes[11]
                               : u32(bytes[8]) | u32(bytes[9]) << 8 | u32(bytes[10]) << 16 | u32(bytes[11]) << 24;
        EXPECT_EQ(length, bytes.size() - 16);

        Serializer serializer;
        auto* r = static_cast<demo::Node*>(serializer.restoreFromMemory(bytes.data(), u32(bytes.size())));
        ASSERT_NE(r, nullptr);
        ObjectDatabase* db = serializer.getDatabase();
        EXPECT_STREQ(db->name().c_str(), "scene");
        EXPECT_STREQ(db->info(3).c_str(), "made by a test");
        EXPECT_EQ(r->_id, -123456);
        EXPECT_EQ(r->_flags, 0xDEADBEEFu);
        EXPECT_EQ(r->_small, -2);
        EXPECT_EQ(r->_port, 65000);
        EXPECT_EQ(r->_weight, 0.25f);
        EXPECT_FALSE(r->_visible);
        EXPECT_STREQ(r->_name.c_str(), "root");
        ASSERT_EQ(r->_bytes.getCount(), 3u);
        EXPECT_EQ(r->_bytes[2], 200);
        ASSERT_EQ(r->_tags.getCount(), 2u);
        EXPECT_STREQ(r->_tags[0].c_str(), "");
        EXPECT_STREQ(r->_tags[1].c_str(), "second");
        EXPECT_EQ(r->_parent, r);
        auto* l = static_cast<demo::Leaf*>(db->findSymbol("leaf"));
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(r->_children.get(0), l);
        // This slot was created by the resize and left unset; the null reference must come back as
        // null and keep its place in the array.
        EXPECT_EQ(r->_children.get(1), nullptr);
        EXPECT_EQ(l->_depth, 9);
        EXPECT_EQ(l->_blend, demo::Blend::kBLEND_NONE);
        EXPECT_EQ(l->_parent, r);
        auto* i = static_cast<stest::Item*>(r->_payload);
        ASSERT_NE(i, nullptr);
        EXPECT_EQ(i->_count, 77);
        EXPECT_EQ(r->_links.get(0), i);
        // The database's reference and the owning forward reference.
        EXPECT_EQ(i->getRefCount(), 2);
        EXPECT_EQ(l->getRefCount(), 2);
        EXPECT_EQ(r->_other->_node, l);
        // The version of the running library, the check being off.
        EXPECT_EQ(i->restoredVersion, 7u);
        // obsidian::Object is counted along with the four classes instantiated here, and it comes
        // first in the table.
        EXPECT_EQ(db->getClassCount(), 5);
        EXPECT_STREQ(db->getClassAt(0)->getName(), "obsidian::Object");
        r->release();
    }
}

TEST_F(ObjectStreamTest, PostDeserializeSeesTheStoredLibraryVersion)
{
    Bytes bytes;
    {
        StreamWriter w; // gone before the restarts below
        w.create<stest::Item>();
        bytes = w.bytes();
    }
    // The search covers 6 bytes, the name with its terminator, so the text "stest::Item" cannot
    // match. The library's version follows directly, low byte first.
    const char key[] = "stest";
    auto at = std::search(bytes.begin(), bytes.end(), key, key + 6);
    ASSERT_NE(at, bytes.end());
    // Stays valid through the test, since `bytes` is changed in place and not resized.
    u8* version = &*(at + 6);
    // Changes the low version byte, then stores a new checksum at offset 12, computed over all
    // that follows the header. Copying the host's integer directly gives the stored order on a
    // little-endian host.
    auto rewrite = [&](u8 v) {
        version[0] = v;
        const u32 length = bytes.size() - 16;
        const u32 crc = crc32Bzip2(bytes.data() + 16, length);
        std::memcpy(&bytes[12], &crc, 4);
    };
    rewrite(6);
    for (u32 flags : {u32(kInitCheckLibraries), 0u}) {
        start(flags);
        Serializer serializer;
        auto* item = static_cast<stest::Item*>(serializer.restoreFromMemory(bytes.data(), u32(bytes.size())));
        ASSERT_NE(item, nullptr);
        // With the library check on, the object sees the stored version 6; with it off, it sees
        // the running library's 7.
        EXPECT_EQ(item->restoredVersion, flags != 0 ? 6u : 7u);
        item->release();
    }
    start(kInitCheckLibraries);
    rewrite(9);
    EXPECT_EQ(restoreBytes(bytes), nullptr);
    EXPECT_TRUE(reported("library <stest> rejects version 9 \n"));
    // Back to the running version, so the library check passes and only the object's own refusal
    // is left to stop the restore.
    rewrite(7);
    stest::Item::refuse = true;
    EXPECT_EQ(restoreBytes(bytes), nullptr);
    EXPECT_TRUE(reported("postDeserialize rejected by stest::Item.\n"));
}

TEST_F(ObjectStreamTest, StoreRefusesAReferenceToAnObjectOutsideTheDatabase)
{
    // Made straight from the class and not through the writer, so it is not in the writer's
    // database, and the test holds the reference it must release.
    auto* stray = static_cast<demo::Node*>(demo::Node::ensureClass()->create());
    StreamWriter w;
    auto* node = w.create<demo::Node>();
    node->_parent = stray;
    // An empty byte vector is how the writer tells that the store was refused.
    EXPECT_TRUE(w.bytes().empty());
    EXPECT_TRUE(reported("is in neither the database nor its outside references"));
    // Named as an outside object, it is written by name.
    reports().clear();
    w.addOutside(stray, "stray");
    EXPECT_FALSE(w.bytes().empty());
    EXPECT_TRUE(reports().empty());
    // Cleared before the release, so the node does not keep a pointer to an object that may be
    // gone. The writer and its node live on until the end of the test.
    node->_parent = nullptr;
    stray->release();
}

TEST_F(ObjectStreamTest, DatabaseNumbersObjectsClassesAndLibraries)
{
    ObjectDatabase db;
    auto* item = static_cast<stest::Item*>(stest::Item::ensureClass()->create());
    auto* node = static_cast<demo::Node*>(demo::Node::ensureClass()->create());
    EXPECT_TRUE(db.addObject(item));
    // Adding an object twice is refused and takes no further reference: the count of 2 is the
    // creator's plus the database's.
    EXPECT_FALSE(db.addObject(item));
    EXPECT_EQ(item->getRefCount(), 2);
    EXPECT_TRUE(db.addObject(node));
    EXPECT_EQ(db.getRoot(), item);
    ASSERT_EQ(db.getClassCount(), 3);
    EXPECT_STREQ(db.getClassAt(0)->getName(), "obsidian::Object");
    // The table does not follow the order of `addObject`: demo::Node comes before stest::Item
    // although the item was added first. The item is still object 0, and thus the root.
    EXPECT_STREQ(db.getClassAt(1)->getName(), "demo::Node");
    EXPECT_STREQ(db.getClassAt(2)->getName(), "stest::Item");
    ASSERT_EQ(db.getLibraryCount(), 3);
    EXPECT_STREQ(db.getLibraryAt(1)->getName(), "demo");
    EXPECT_STREQ(db.getLibraryAt(2)->getName(), "stest");
    EXPECT_TRUE(db.setSymbol(item, "x"));
    // Reusing a name moves it to the new object instead of adding an entry, so the count stays 1.
    EXPECT_TRUE(db.setSymbol(node, "x"));
    EXPECT_EQ(db.findSymbol("x"), node);
    EXPECT_EQ(db.getSymbolCount(), 1);
    // Refused because `node` already belongs to this database; an outside reference is for objects
    // stored elsewhere.
    EXPECT_FALSE(db.addOutsideReference(node, "n", nullptr));
    // A single unsettled outside name is enough to withhold the root, even though both objects are
    // present.
    db.addUnsolved("nobody/none", item, nullptr);
    EXPECT_EQ(db.getRoot(), nullptr);
    // Gives back the creator's references only. The database still holds its own when it is
    // destroyed at the end of the scope.
    item->release();
    node->release();
}

TEST_F(ObjectStreamTest, SerializerHandlersByExtension)
{
    StreamWriter w;
    w.create<demo::Other>()->_id = 31;
    const std::string base = ms_test::scratchPath("objects_stream_test").string();
    for (const char* ext : {".obo", ".obl", ".obb", ".obz"}) {
        SCOPED_TRACE(ext);
        const std::string path = base + ext;
        ASSERT_TRUE(w.writeFile(path.c_str()));
        Object* root = nullptr;
        {
            // The serializer is destroyed at the end of this inner block, so the root is used
            // afterwards on the strength of its own reference alone.
            Serializer serializer;
            root = serializer.restoreFromFile(path.c_str());
        }
        ASSERT_NE(root, nullptr); // outlives the serializer
        EXPECT_EQ(static_cast<demo::Other*>(root)->_id, 31);
        root->release();
    }
    // The compressed file starts with the LZW header, then the stream.
    Bytes z = w.bytes(ChunkProcessorBinary::kLittleEndian, true);
    EXPECT_EQ(Bytes(z.begin(), z.begin() + 4), (Bytes{0x4F, 0x53, 2, 0}));
    Bytes plain;
    // Unpacking must give exactly the bytes of the plain little-endian store, header included.
    ASSERT_TRUE(lzwDecompress(z.data(), z.size(), plain));
    EXPECT_EQ(plain, w.bytes());

    Serializer serializer;
    EXPECT_EQ(serializer.restoreFromFile((base + ".OBZ").c_str()), nullptr);
    // The extension message goes through the logger list and not the report hook, so a logger is
    // added for this one call and removed before the report is checked.
    auto* logger = new CollectLogger;
    ASSERT_TRUE(oreUtil::LoggerList::add(oreUtil::getLoggerList(), logger, nullptr));
    reports().clear();
    EXPECT_EQ(serializer.restoreFromFile((base + ".obzz").c_str()), nullptr);
    oreUtil::LoggerList::remove(oreUtil::getLoggerList(), logger);
    EXPECT_TRUE(reported("Less than 4 in length is necessary for the extension string.\n"));

    SerializeHandler* lzw = Serializer::findHandler("obz");
    ASSERT_NE(lzw, nullptr);
    // Without its handler the extension is unknown and the same file gives null. The handler is
    // registered again right after, because the restore that follows depends on it.
    Serializer::unregisterHandler(lzw);
    EXPECT_EQ(serializer.restoreFromFile((base + ".obz").c_str()), nullptr);
    Serializer::registerHandler(lzw, "obz");
    Object* again = serializer.restoreFromFile((base + ".obz").c_str());
    ASSERT_NE(again, nullptr);
    again->release();

    // The magic alone gives no root. One byte more is enough for the restore to start, and its
    // failure then leaves a report.
    const u8 four[4] = {'O', 'B', 'S', 'X'};
    EXPECT_EQ(serializer.restoreFromMemory(four, 4), nullptr);
    const u8 five[5] = {'O', 'B', 'S', 'X', 1};
    reports().clear();
    EXPECT_EQ(serializer.restoreFromMemory(five, 5), nullptr);
    EXPECT_FALSE(reports().empty()); // the restore ran and found the stream cut short
    for (const char* ext : {".obo", ".obl", ".obb", ".obz"})
        std::remove((base + ext).c_str());
}

namespace {

// Runs a shell command and returns its standard output. If the pipe cannot be opened the result is
// an empty string; the exit code is not passed on. Callers append `2>&1` to get error text as
// well.
std::string run(const std::string& command)
{
    std::string out;
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
            out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

} // namespace

// The stored bytes, read back by the checker in tools/, which decodes the
// format on its own.
TEST_F(ObjectStreamTest, IndependentCheckerReadsWhatStoreWrites)
{
    StreamWriter w;
    w.setName("fixture");
    w.setInfo(2, "checker");
    auto* other = w.create<demo::Other>();
    auto* leaf = w.create<demo::Leaf>();
    // 258 is 0x102, so its bytes differ and show the order: 02 01 00 00 in the little-endian file
    // and 00 00 01 02 in the big-endian one.
    other->_id = 258;
    other->_node = leaf;
    leaf->_name = "ab";
    leaf->_parent = leaf;
    leaf->_bytes.resize(2);
    leaf->_bytes[1] = 7;
    leaf->_children.resize(1);
    leaf->_depth = -2;
    w.setSymbol(leaf, "leaf");
    auto* stray = static_cast<demo::Node*>(demo::Node::ensureClass()->create());
    // Stored by name, not as an object: the link to it becomes -1, seen below as ffff, and the
    // object count stays 2.
    w.addOutside(stray, "stray", "elsewhere");
    leaf->_links.resize(1);
    leaf->_links.set(0, stray);

    const std::string dir = ms_test::scratchFolder().string() + "/";
    // The test needs `python3` on the path and the source tree in place. Without them the captured
    // text differs and the comparison fails.
    const std::string script = "python3 " + std::string(MS_SOURCE_DIR) + "/tools/obstream/obsdump.py ";
    const std::string le = dir + "checker_fixture.obl", be = dir + "checker_fixture.obb",
                      z = dir + "checker_fixture.obz";
    ASSERT_TRUE(w.writeFile(le.c_str()));
    ASSERT_TRUE(w.writeFile(be.c_str()));
    ASSERT_TRUE(w.writeFile(z.c_str()));
    // The sizes can be traced: the 78 bytes of object 1 are 58 bytes of values plus a 4-byte
    // length for each of the five variable fields. `_name` holds 5 bytes: a 16-bit length of 3,
    // which counts the terminator, then "ab" and the zero. Fields the test did not set show the
    // values that creation gave them, so changed defaults in the demo classes change this text.
    const std::string expected =
        "magic OBSX little-endian, version 1.0\n"
        "payload 464 bytes, checksum 0x3e3db8fd ok\n"
        "info 2 'checker'\n"
        "database 'fixture'\n"
        "library obsidian 1005\n"
        "library demo 539230465\n"
        "class 1 obsidian::Object flags 1 parent 0\n"
        "class 2 demo::Other flags 1 parent 1\n"
        "  field _id flags 0 size 4\n"
        "  field _node flags 0 size 2\n"
        "class 3 demo::Node flags 1 parent 1\n"
        "  field _id flags 0 size 4\n"
        "  field _flags flags 0 size 4\n"
        "  field _small flags 0 size 2\n"
        "  field _port flags 0 size 2\n"
        "  field _weight flags 0 size 4\n"
        "  field _visible flags 0 size 1\n"
        "  field _name flags 1 size 0\n"
        "  field _bytes flags 0 size 0\n"
        "  field _tags flags 0 size 0\n"
        "  field _parent flags 0 size 2\n"
        "  field _payload flags 0 size 2\n"
        "  field _children flags 1 size 0\n"
        "  field _links flags 0 size 0\n"
        "  field _other flags 0 size 2\n"
        "class 4 demo::Leaf flags 1 parent 3\n"
        "  field _depth flags 0 size 4\n"
        "  field _blend flags 0 size 4\n"
        "symbol leaf -> object 1\n"
        "outside 0 elsewhere/stray\n"
        "objects 2\n"
        "object 0 demo::Other size 6\n"
        "  demo::Other._id 02010000 (258)\n"
        "  demo::Other._node 1227 (10002)\n"
        "object 1 demo::Leaf size 78\n"
        "  demo::Leaf._depth feffffff (-2)\n"
        "  demo::Leaf._blend 01000000 (1)\n"
        "  demo::Node._id 07000000 (7)\n"
        "  demo::Node._flags 80000000 (128)\n"
        "  demo::Node._small fdff (-3)\n"
        "  demo::Node._port 901f (8080)\n"
        "  demo::Node._weight 0000c03f (1069547520)\n"
        "  demo::Node._visible ff\n"
        "  demo::Node._name [5] 0300616200\n"
        "  demo::Node._bytes [6] 020000000007\n"
        "  demo::Node._tags [4] 00000000 (0)\n"
        "  demo::Node._parent 1227 (10002)\n"
        "  demo::Node._payload 0000 (0)\n"
        "  demo::Node._children [6] 010000000000\n"
        "  demo::Node._links [6] 01000000ffff\n"
        "  demo::Node._other 0000 (0)\n"
        "padding 24\n";
    EXPECT_EQ(run(script + le + " 2>&1"), expected);
    // 480 is the 464-byte payload plus the 16-byte header; past that line the unpacked stream must
    // read the same as the plain file.
    EXPECT_EQ(run(script + z + " 2>&1"), "lzw unpacked 480 bytes\n" + expected);
    // Only a few lines are compared here, because the raw bytes and checksum differ from the
    // little-endian text. The error output is captured too, so a complaint from the checker shows
    // up in the first check.
    const std::string big = run(script + be + " 2>&1");
    EXPECT_EQ(big.find("error"), std::string::npos) << big;
    EXPECT_NE(big.find("magic XSBO big-endian, version 1.0\n"), std::string::npos) << big;
    EXPECT_NE(big.find("  demo::Other._id 00000102 (258)\n  demo::Other._node 2712 (10002)\n"), std::string::npos);
    stray->release();
    for (const std::string* path : {&le, &be, &z})
        std::remove(path->c_str());
}

TEST_F(ObjectStreamTest, OwningCyclesAreRefusedAndFreed)
{
    StreamWriter w;
    auto* a = w.create<demo::Node>();
    auto* b = w.create<demo::Node>();
    // Plain member writes: the writer itself holds no cycle.
    a->_payload = b;
    b->_children.resize(1);
    // Writes the slot directly, so no reference is counted, in contrast to `set`. Both pointers
    // now close a ring: `a` owns `b` and `b` owns `a`.
    b->_children.data()[0] = a;
    const Bytes pair = w.bytes();
    b->_children.data()[0] = nullptr;
    // The second shape is the shortest ring, one object owning itself. The link back from `b` is
    // removed first, so only this cycle is stored.
    a->_payload = a;
    b->_payload = nullptr;
    const Bytes self = w.bytes();
    // Clears the last uncounted owner before the writer goes away, so no node gives up a reference
    // it did not take.
    a->_payload = nullptr;
    for (const Bytes* bytes : {&pair, &self}) {
        reports().clear();
        EXPECT_EQ(restoreBytes(*bytes), nullptr);
        EXPECT_TRUE(reported("owns itself through its references"));
    }
}

TEST_F(ObjectStreamTest, CompressedDataInMemoryThroughAGivenStream)
{
    StreamWriter w;
    w.create<demo::Other>()->_id = 77;
    const Bytes packed = w.bytes(ChunkProcessorBinary::kLittleEndian, true);
    // The adapter reads through this stream, so it is declared first and destroyed last, and
    // `packed` stays alive beneath it.
    MemoryStream memory;
    memory.open(packed.data(), u32(packed.size()));
    StreamAdapterLZW adapter;
    // The adapter is put into decompression mode before it is attached, so the first read already
    // unpacks.
    adapter.startDecompression();
    adapter.attach(&memory, false);
    Serializer serializer;
    // The name only selects the processor; the stream is used as it is.
    Object* root = serializer.restoreFromFile("in-memory.obz", &adapter);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(static_cast<demo::Other*>(root)->_id, 77);
    root->release();
}

namespace {

// A stream that cannot tell its length, as a decoding adapter cannot.
class UntoldStream final : public Stream {
public:
    // Forwards reads and the end test to a MemoryStream but offers no length of its own. The
    // reader therefore has to find out by reading how much data there is.
    explicit UntoldStream(const Bytes& bytes) { _inner.open(bytes.data(), u32(bytes.size())); }
    bool isEOF() override { return _inner.isEOF(); }
    u32 read(void* buffer, u32 count) override { return _inner.read(buffer, count); }
    u32 write(const void*, u32) override { return 0; }
    void flush() override {}

private:
    MemoryStream _inner;
};

// Under 1 KB: one demo::Node whose byte array claims about 2 GB of elements, in a
// payload that claims as much.
Bytes inflatedArrayStream()
{
    Raw r;
    r.s8(0);
    r.name("db");
    r.name(nullptr);
    r.name("obsidian::Object");
    r.s8(1);
    r.s16(0);
    r.s8(0);
    r.name("demo::Node");
    // The class entry lists just this one field; its size of 0 means the object stores a length
    // ahead of the data.
    r.s8(1);
    r.s16(1);
    r.name("_bytes");
    r.s8(0);
    r.s16(0);
    r.s8(0);
    r.s8(0); // classes end
    r.s8(0); // symbols
    r.s8(0); // outside names
    // One object, of class number 2, which is demo::Node. The sizes that follow are nested: each
    // claims 256 bytes less than the one around it.
    r.s16(1);
    r.s16(2);
    // Each within what the header claims is left, so only the real size bounds them.
    r.s32(0x7FFFF000); // object size
    r.s32(0x7FFFEF00); // field length
    r.s32(0x7FFFEE00); // element count
    r.payload.insert(r.payload.end(), {1, 2, 3});
    Bytes bytes = r.finish();
    // Overwrites bytes 8 to 11, the little-endian payload length, after `finish` has filled in the
    // true one. The checksum still belongs to the real payload.
    for (int i = 0; i < 4; ++i)
        bytes[8 + i] = u8(0x7FFFFF00u >> (8 * i)); // the payload length
    return bytes;
}

} // namespace

// With the checksum off (how the framework opens files) every count is bounded
// by what the stream really holds, not by the length its header claims.
TEST_F(ObjectStreamTest, ClaimedLengthsBeyondTheStreamAllocateNothing)
{
    start(0);
    const Bytes bytes = inflatedArrayStream();
    ASSERT_LT(bytes.size(), 1024u);
    // Both kinds of stream must end in the same single report: one can be asked for its size, the
    // other only read until it runs out.
    for (bool told : {true, false}) {
        SCOPED_TRACE(told ? "stream tells its size" : "stream cannot tell its size");
        reports().clear();
        ObjectDatabase* db = nullptr;
        if (told) {
            db = restoreBytes(bytes);
        } else {
            UntoldStream s(bytes);
            ChunkProcessorBinary processor;
            db = processor.restore(&s);
        }
        EXPECT_EQ(db, nullptr);
        delete db;
        // Refused at the header, before any class, object or array was made.
        ASSERT_EQ(reports().size(), 1u);
        EXPECT_NE(reports()[0].find("the stream ends before its data"), std::string::npos) << reports()[0];
    }
}

// A text field's length is stored in 16 bits: a longer value is refused on store
// with its report, as an overlong name is, instead of coming back cut short.
TEST_F(ObjectStreamTest, TextFieldsLongerThan32766CharactersAreRefusedOnStore)
{
    // The stored length counts the terminator, so 32766 characters make 32767, the largest signed
    // 16-bit value. 32767 is the first length refused, and 70000 would not fit in 16 bits at all.
    for (std::size_t n : {std::size_t(32766), std::size_t(32767), std::size_t(70000)}) {
        SCOPED_TRACE(n);
        reports().clear();
        StreamWriter w;
        auto* node = w.create<demo::Node>();
        node->_name = std::string(n, 'x').c_str();
        node->_tags.resize(1);
        node->_tags[0] = "t";
        const Bytes bytes = w.bytes(ChunkProcessorBinary::kLittleEndian);
        if (n <= 32766) {
            ASSERT_FALSE(bytes.empty());
            Serializer serializer;
            auto* r = static_cast<demo::Node*>(serializer.restoreFromMemory(bytes.data(), u32(bytes.size())));
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(std::strlen(r->_name.c_str()), n);
            r->release();
        } else {
            EXPECT_TRUE(bytes.empty());
            // The vector alone would only show that the store failed; the report ties the refusal
            // to the text length.
            EXPECT_TRUE(reported("is longer than 32766 characters")) << (reports().empty() ? "" : reports().back());
        }
    }
    // The same bound holds for the elements of a text array.
    StreamWriter w;
    auto* node = w.create<demo::Node>();
    node->_tags.resize(1);
    // `_name` is left alone here, so the long array element is the only reason for the store to be
    // refused.
    node->_tags[0] = std::string(40000, 'y').c_str();
    EXPECT_TRUE(w.bytes(ChunkProcessorBinary::kLittleEndian).empty());
}
