// Builds an animation database from its container: chunk 0, the key pools, the element tables in the old or new layouts.
#include <cstring>
#include <type_traits>

#include "basalt/CheckReport.h"
#include "basalt/util/HashMap/HashMap.h"
#include "jade_jasper/AnimDatabase.h"
#include "jade_jasper/AnimationBridge.h"
#include "jade_jasper/ChunkHeaderInfo.h"
#include "jade_jasper/JadeSystem.h"
#include "objects/Serializer.h"

namespace jade {

namespace {

// Turns a chunk container into a database with element tables, curves and bridges.
// createAnimDatabase() checks the id and reads the container, AnimDatabase::load() restores the
// root object from chunk 0, and Loader::run() fills the rest. Key pools are read in a first pass
// because curves keep raw pointers into them; names and element tables follow in container order,
// and the bridges come last. A check that fails in the loader is logged and returns false up the
// chain, whereupon load() releases the half-built database and returns null.
constexpr const char* kSource = "src/jade_jasper/AnimDatabaseLoader.cpp";

// Types of the chunks after chunk 0. Types 2 to 5 are key pools for the first pass of run();
// kVersion counts only at index 1, and a type that neither pass knows is skipped.
enum ChunkType : std::uint32_t {
    kNodes = 1,
    kFloatKeys = 2,
    kShortKeys = 3,
    kFloatSamples = 4,
    kShortSamples = 5,
    kNames = 6,
    kCameras = 7,
    kMaterials = 8,
    kUVOffsets = 9,
    kVersion = 10
};

// readUVOffsets() compares these with the format version to choose a record layout; the other
// tables depend only on whether a version chunk is present.
constexpr std::uint32_t kVersion20100618 = 20100618u;
constexpr std::uint32_t kVersion20101015 = 20101015u;
constexpr std::uint32_t kVersion20110325 = 20110325u;

// Builds the value from bytes, low byte first, so it needs no alignment and does not depend on the
// host's byte order: 0x34 0x12 gives 0x1234.
std::uint16_t u16At(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }
std::uint32_t u32At(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
// Copies the bit pattern with memcpy, since reading the integer through a float pointer would
// break the aliasing rules.
float f32At(const std::uint8_t* p)
{
    const std::uint32_t bits = u32At(p);
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

// A curve reference of a record: the width of its words and whether they are signed.
enum class Triple { kOldNode, kOldSigned, kNew, kNewLow16 };

// 64 bits hold both a negative 16-bit word and a full unsigned 32-bit word unchanged, so curve()
// can test for negative values and add start and count without wrapping.
struct TripleValue {
    std::int64_t kind, start, count;
};

// Three words per reference: 2 bytes each in the old forms, 4 bytes each in the new ones.
std::uint32_t tripleSize(Triple t) { return t == Triple::kOldNode || t == Triple::kOldSigned ? 6 : 12; }

// Widens the three words as the record type demands. The bytes FF FF as a start mean 65535 for
// kOldNode but -1 for kOldSigned, which curve() then rejects.
TripleValue readTriple(const std::uint8_t* p, Triple t)
{
    switch (t) {
    case Triple::kOldNode:
        return {std::int16_t(u16At(p)), u16At(p + 2), u16At(p + 4)};
    case Triple::kOldSigned:
        return {std::int16_t(u16At(p)), std::int16_t(u16At(p + 2)), std::int16_t(u16At(p + 4))};
    case Triple::kNew:
        return {u32At(p), u32At(p + 4), u32At(p + 8)};
    // Only the low halves of start and count are used here: a stored 0x00010005 reads as 5. The
    // kind keeps its full 32 bits.
    case Triple::kNewLow16:
        return {u32At(p), u32At(p + 4) & 0xFFFFu, u32At(p + 8) & 0xFFFFu};
    }
    // Kind -1 matches no pool, so curve() would refuse this value.
    return {-1, 0, 0};
}

// Fills one database from one container. It owns neither, and run() is meant to be called once;
// after a false result the tables may be partly filled, so the caller has to discard the database.
class Loader {
public:
    Loader(AnimDatabase* db, util::chunkHeaderInfo& container) : _db(db), _container(container) {}
    bool run();

private:
    // Returns false so that a check can log and leave in one statement. The logged line is the
    // same for each caller, which leaves the text in what to tell the checks apart.
    bool fail(const char* what)
    {
        ore::logFailedCheck("oreAnim", "invalid animation data.", what, kSource, __LINE__);
        return false;
    }
    // The record count of an element chunk whose records are recordSize bytes.
    bool elementCount(const util::chunkRecord& r, std::uint32_t recordSize, std::uint32_t& count);
    template <typename T>
    bool readPool(const util::chunkRecord& r, util::jadeVector<T>& pool, std::uint32_t elementSize);
    // Sizes list to the chunk's records of recordSize bytes and hands each to
    // read(index, record bytes, element); what names the records in a failure.
    template <typename T, typename Read>
    bool eachRecord(const util::chunkRecord& r, std::uint32_t recordSize, util::jadeVector<T>& list,
                    const char* what, Read read);
    bool curve(const std::uint8_t* p, Triple t, animCurve*& out);
    bool name(std::uint64_t index, const char*& out);
    bool readNodes(const util::chunkRecord& r);
    bool readCameras(const util::chunkRecord& r);
    bool readMaterials(const util::chunkRecord& r);
    bool readUVOffsets(const util::chunkRecord& r);
    void numberOccurrences();

    AnimDatabase* _db;
    util::chunkHeaderInfo& _container;
    // Set by run() before any element table is read, as it decides record sizes and offsets.
    bool _new = false;
};

// A chunk starts with a 4-byte count, and the records follow directly. Bytes left over after the
// last record are accepted.
bool Loader::elementCount(const util::chunkRecord& r, std::uint32_t recordSize, std::uint32_t& count)
{
    if (r.data == nullptr || r.size < 4)
        return fail("record count in chunk");
    count = u32At(r.data);
    // The product is taken in 64 bits because a large count would wrap in 32: 0x20000000 records
    // of 8 bytes would come out as 0 and pass.
    if (std::uint64_t(count) * recordSize > r.size - 4)
        return fail("records within chunk");
    return true;
}

// elementSize is the stored size, not sizeof(T). Fields are decoded one at a time, so padding or
// member order in the key structs may change without affecting the stored form.
template <typename T>
bool Loader::readPool(const util::chunkRecord& r, util::jadeVector<T>& pool, std::uint32_t elementSize)
{
    if (r.data == nullptr || r.size < 4)
        return fail("pool count in chunk");
    const std::uint32_t count = u32At(r.data);
    if (std::uint64_t(count) * elementSize > r.size - 4)
        return fail("pool within chunk");
    if (!pool.setCount(count))
        return fail("memory for pool");
    const std::uint8_t* p = r.data + 4;
    for (std::uint32_t i = 0; i < count; ++i, p += elementSize) {
        if constexpr (std::is_same_v<T, splineKeyFloatInfo>) {
            pool[i].value = f32At(p);
            pool[i].tangent = f32At(p + 4);
            pool[i].frame = u16At(p + 8);
            pool[i].mode = u16At(p + 10);
        } else if constexpr (std::is_same_v<T, splineKeyShortInfo>) {
            pool[i].tangent = f32At(p);
            pool[i].value = std::int16_t(u16At(p + 4));
            pool[i].frameMode = u16At(p + 6);
        } else if constexpr (std::is_same_v<T, float>) {
            pool[i] = f32At(p);
        } else {
            pool[i] = std::int16_t(u16At(p));
        }
    }
    return true;
}

// Stops at the first record that read refuses. Elements before it stay filled, which is harmless
// only because the whole load is then given up. The element passed to read already exists in list,
// so members that read leaves alone keep their defaults.
template <typename T, typename Read>
bool Loader::eachRecord(const util::chunkRecord& r, std::uint32_t recordSize, util::jadeVector<T>& list,
                        const char* what, Read read)
{
    std::uint32_t count = 0;
    if (!elementCount(r, recordSize, count) || !list.setCount(count))
        return fail(what);
    for (std::uint32_t i = 0; i < count; ++i)
        if (!read(i, r.data + 4 + std::size_t(recordSize) * i, list[i]))
            return false;
    return true;
}

// Checks one reference against its pool and creates the curve. The curve keeps a raw pointer to
// its first key, so the pool must be complete by now and must not be resized while the curve is in
// use.
bool Loader::curve(const std::uint8_t* p, Triple t, animCurve*& out)
{
    const TripleValue v = readTriple(p, t);
    std::uint64_t poolSize = 0;
    const void* keys = nullptr;
    if (v.start < 0 || v.count <= 0)
        return fail("curve range");
    // Takes the pool generically so that the pointer advances by its own element type. A start at
    // or past the end uses offset 0, which avoids forming an out-of-range pointer; the range check
    // below then rejects it.
    const auto pick = [&](const auto& pool) {
        poolSize = pool.getCount();
        keys = pool.data() + (v.start < std::int64_t(poolSize) ? v.start : 0);
    };
    switch (v.kind) {
    case animCurve::kFloatSpline:
        pick(_db->_floatKeys);
        break;
    case animCurve::kShortSpline:
        pick(_db->_shortKeys);
        break;
    case animCurve::kFloatSamples:
        pick(_db->_floatSamples);
        break;
    case animCurve::kShortSamples:
        pick(_db->_shortSamples);
        break;
    default:
        return fail("curve kind 0 to 3");
    }
    // A pool of 14 keys takes start 10 with count 4, but count 5 makes 15 and fails.
    if (std::uint64_t(v.start) + std::uint64_t(v.count) > poolSize)
        return fail("curve start + count within pool");
    // Drops a curve the slot may already hold; a null slot is left as it is.
    releaseCurve(out);
    out = new animCurve(animCurve::Kind(v.kind), keys, std::uint32_t(v.start), std::uint32_t(v.count));
    return true;
}

// Hands out a pointer obtained from the database's name table, not a copy, so the table has to be
// loaded before the elements and left unchanged while they are in use.
bool Loader::name(std::uint64_t index, const char*& out)
{
    if (index >= _db->_names.getCount())
        return fail("name index within names");
    out = _db->_names.get(std::uint32_t(index));
    return true;
}

// A record holds ten curve references (three translation, three scale, four rotation), then flags,
// the default rotation as four shorts, and translation and scale defaults as floats. Old
// references take 10 * 6 = 60 bytes and new ones 120, hence the two flag offsets. Node i uses name
// i.
bool Loader::readNodes(const util::chunkRecord& r)
{
    const Triple t = _new ? Triple::kNew : Triple::kOldNode;
    const std::uint32_t size = _new ? 156 : 96;
    const std::uint32_t tripleBytes = tripleSize(t);
    const std::uint32_t flagsAt = _new ? 120 : 60;
    const std::uint32_t translationAt = _new ? 132 : 72;
    const std::uint32_t scaleAt = _new ? 144 : 84;
    return eachRecord(r, size, _db->_nodes, "node records", [&](std::uint32_t i, const std::uint8_t* rec, nodeElement& e) {
        if (!name(i, e.name))
            return false;
        e.occurrence = 0;
        e.flags = u16At(rec + flagsAt);
        // References are read only for flagged channels; the bytes of an unflagged one are not
        // checked, and its curve pointers stay null.
        if (e.flags & nodeElement::kTranslation)
            for (int k = 0; k < 3; ++k)
                if (!curve(rec + k * tripleBytes, t, e.translation[k]))
                    return false;
        if (e.flags & nodeElement::kScale)
            for (int k = 0; k < 3; ++k)
                if (!curve(rec + (3 + k) * tripleBytes, t, e.scale[k]))
                    return false;
        if (e.flags & nodeElement::kRotation)
            for (int k = 0; k < 4; ++k)
                if (!curve(rec + (6 + k) * tripleBytes, t, e.rotation[k]))
                    return false;
        // Default rotations are shorts scaled by 32767: 32767 gives 1.0 and 16384 about 0.50002.
        // They start right after the 2-byte flags.
        for (int k = 0; k < 4; ++k)
            e.rotationDefault[k] = float(std::int16_t(u16At(rec + flagsAt + 2 + 2 * k)) / 32767.0);
        for (int k = 0; k < 3; ++k) {
            e.translationDefault[k] = f32At(rec + translationAt + 4 * k);
            e.scaleDefault[k] = f32At(rec + scaleAt + 4 * k);
        }
        e.frameNumber = _db->getFrameNumber();
        return true;
    });
}

// Ten references, the flags, then ten float defaults. Camera records take no entry from the name
// table, so they do not shift the indices of materials or UV offsets.
bool Loader::readCameras(const util::chunkRecord& r)
{
    const Triple t = _new ? Triple::kNew : Triple::kOldNode;
    const std::uint32_t size = _new ? 164 : 104;
    const std::uint32_t tripleBytes = tripleSize(t);
    const std::uint32_t flagsAt = _new ? 120 : 60;
    const std::uint32_t defaultsAt = _new ? 124 : 64;
    return eachRecord(r, size, _db->_cameras, "camera records", [&](std::uint32_t, const std::uint8_t* rec, cameraElement& e) {
        e.flags = u16At(rec + flagsAt);
        for (int c = 0; c < 10; ++c) {
            // Three curves share a flag and the tenth has its own: curve 7 falls in group 2, curve
            // 9 in group 3.
            const int group = c / 3 < 3 ? c / 3 : 3;
            if ((e.flags & cameraElement::kGroupFlags[group]) != 0 && !curve(rec + c * tripleBytes, t, e.curves[c]))
                return false;
            e.defaults[c] = f32At(rec + defaultsAt + 4 * c);
        }
        return true;
    });
}

// Reference 0 is the opacity and references 1 to 15 are five colours of three components. After
// the flags come the opacity default and five groups of four floats, so colours have a default
// alpha but no alpha curve.
bool Loader::readMaterials(const util::chunkRecord& r)
{
    const Triple t = _new ? Triple::kNewLow16 : Triple::kOldSigned;
    const std::uint32_t size = _new ? 280 : 184;
    const std::uint32_t tripleBytes = tripleSize(t);
    const std::uint32_t flagsAt = _new ? 192 : 96;
    const std::uint32_t opacityAt = _new ? 196 : 100;
    // Material names follow the node names, so the node table must already be loaded: with 5
    // nodes, material 0 uses name 5.
    const std::uint32_t base = _db->_nodes.getCount();
    return eachRecord(r, size, _db->_materials, "material records", [&](std::uint32_t i, const std::uint8_t* rec, materialElement& e) {
        if (!name(std::uint64_t(base) + i, e.name))
            return false;
        e.flags = u16At(rec + flagsAt);
        if ((e.flags & materialElement::kOpacity) != 0 && !curve(rec, t, e.opacity))
            return false;
        for (int g = 0; g < 5; ++g) {
            // Group 2, component 1 is reference 1 + 6 + 1 = 8, which starts at byte 48 in the old
            // layout and 96 in the new one.
            if ((e.flags & materialElement::kColourFlags[g]) != 0)
                for (int k = 0; k < 3; ++k)
                    if (!curve(rec + (1 + 3 * g + k) * tripleBytes, t, e.colours[g][k]))
                        return false;
            for (int k = 0; k < 4; ++k)
                e.colourDefaults[g][k] = f32At(rec + opacityAt + 4 + 16 * g + 4 * k);
        }
        e.opacityDefault = f32At(rec + opacityAt);
        return true;
    });
}

// Chooses among three record layouts by format version. Without a version chunk layout A applies
// with one name per record. Versions that match no case set the element count but leave the
// elements at their defaults, unnamed and without curves.
bool Loader::readUVOffsets(const util::chunkRecord& r)
{
    enum { kA, kB, kC, kUnparsed } layout = kA;
    std::uint32_t names = 1;
    const std::uint32_t v = _db->_formatVersion;
    if (_new) {
        // This test must come before the one for older versions, because 20100618 is also below
        // 20101015 and would otherwise get layout A.
        if (v == kVersion20100618) {
            layout = kB;
            names = 2;
        } else if (v < kVersion20101015) {
            layout = kA;
        } else if (v == kVersion20101015 || v == kVersion20110325) {
            layout = kC;
            names = v == kVersion20110325 ? 3 : 2;
        } else {
            layout = kUnparsed;
        }
    }
    const std::uint32_t sizes[] = {24, 36, 68, 0};
    const std::uint32_t size = sizes[layout];
    if (layout == kUnparsed) {
        if (r.data == nullptr || r.size < 4)
            return fail("UV record count in chunk");
        const std::uint32_t count = u32At(r.data);
        if (count > r.size) // no record size to measure by: at least a byte a record
            return fail("UV records within chunk");
        return _db->_uvOffsets.setCount(count) || fail("UV records");
    }
    const Triple t = layout == kA ? Triple::kOldSigned : Triple::kNew;
    const std::uint32_t tripleBytes = tripleSize(t);
    const std::uint32_t flagsAt = layout == kA ? 12 : layout == kB ? 24 : 48;
    const std::uint32_t defaultsAt = layout == kA ? 16 : layout == kB ? 28 : 52;
    const std::uint32_t components = layout == kC ? 4 : 2;
    // UV names come after those of nodes and materials, with a fixed number per record. With 5
    // nodes, 2 materials and 3 names each, record 1 uses names 10, 11 and 12: its own name, its
    // set and its target.
    const std::uint64_t base = std::uint64_t(_db->_nodes.getCount()) + _db->_materials.getCount();
    return eachRecord(r, size, _db->_uvOffsets, "UV records", [&](std::uint32_t i, const std::uint8_t* rec, uvOffsetElement& e) {
        const std::uint64_t first = base + std::uint64_t(names) * i;
        if (!name(first, e.name))
            return false;
        if (names >= 2) {
            const char* set = nullptr;
            if (!name(first + 1, set))
                return false;
            // The position in this list becomes uvSet. A set name that matches none leaves uvSet
            // at 0, the same value as UV0.
            const char* sets[] = {"UV0", "UV1", "Specular", "Normal", "Incandescence"};
            for (std::uint32_t s = 0; s < 5; ++s)
                if (std::strcmp(set, sets[s]) == 0)
                    e.uvSet = s;
        }
        if (names == 3 && !name(first + 2, e.target))
            return false;
        // Layout C needs the 32-bit read because the flag of its fourth component is 0x10000,
        // which does not fit in 16 bits.
        e.flags = layout == kC ? u32At(rec + flagsAt) : u16At(rec + flagsAt);
        for (std::uint32_t k = 0; k < components; ++k)
            if ((e.flags & uvOffsetElement::kComponentFlags[k]) != 0 && !curve(rec + k * tripleBytes, t, e.curves[k]))
                return false;
        // Just the first two defaults come from the record; the other two are fixed at 1,
        // replacing the element's initial 0.
        e.defaults[0] = f32At(rec + defaultsAt);
        e.defaults[1] = f32At(rec + defaultsAt + 4);
        e.defaults[2] = 1.0f;
        e.defaults[3] = 1.0f;
        return true;
    });
}

// Tells nodes of the same name apart by their order in the table: three nodes called "arm" get 0,
// 1 and 2. If the map cannot be set up, the numbers stay 0 and loading goes on.
void Loader::numberOccurrences()
{
    const std::uint32_t n = _db->_nodes.getCount();
    ore::HashMap<std::uint32_t> seen;
    if (n == 0 || !seen.init(int(n), 0))
        return;
    for (std::uint32_t i = 0; i < n; ++i) {
        nodeElement& e = _db->_nodes[i];
        const char* key = e.name != nullptr ? e.name : "";
        const int at = seen.find(key);
        if (at == seen.end()) {
            seen.insert(key, 0u);
            e.occurrence = 0;
        } else {
            // Numbers are kept to 8 bits, so the 256th node of a name gets 255 and the 257th
            // starts again at 0.
            e.occurrence = (seen.value(at) + 1) & 0xFFu;
            seen.value(at) = (seen.value(at) + 1) & 0xFFu;
        }
    }
}

// Runs both passes from index 1, since load() has already consumed chunk 0. Each chunk's data is
// released once decoded, so source bytes and decoded tables overlap for one chunk at a time.
bool Loader::run()
{
    const std::uint32_t count = _container.getChunkNumber();
    // The mere presence of this chunk selects the new layouts. If its size is not 4, the format
    // version already stored in the database stays in force.
    if (count >= 2 && _container.getRecord(1).type == kVersion) {
        _new = true;
        const util::chunkRecord& v = _container.getRecord(1);
        if (v.size == 4 && v.data != nullptr)
            _db->_formatVersion = u32At(v.data);
    }
    _db->_newLayouts = _new;
    for (std::uint32_t i = 1; i < count; ++i) {
        util::chunkRecord& r = _container.getRecord(i);
        bool ok = true;
        switch (r.type) {
        case kFloatKeys:
            ok = readPool(r, _db->_floatKeys, 12);
            break;
        case kShortKeys:
            ok = readPool(r, _db->_shortKeys, 8);
            break;
        case kFloatSamples:
            ok = readPool(r, _db->_floatSamples, 4);
            break;
        case kShortSamples:
            ok = readPool(r, _db->_shortSamples, 2);
            break;
        default:
            continue;
        }
        if (!ok)
            return false;
        r.releaseData();
    }
    // Chunks are taken in container order, and that order matters: names must precede nodes,
    // materials and UV offsets, and nodes must precede materials, because name indices are checked
    // and offset by what is loaded so far.
    for (std::uint32_t i = 1; i < count; ++i) {
        util::chunkRecord& r = _container.getRecord(i);
        bool ok = true;
        switch (r.type) {
        case kNodes:
            ok = readNodes(r);
            break;
        case kNames:
            _db->_names.assign(r.data, r.data != nullptr ? r.size : 0);
            break;
        case kCameras:
            ok = readCameras(r);
            break;
        case kMaterials:
            ok = readMaterials(r);
            break;
        case kUVOffsets:
            ok = readUVOffsets(r);
            break;
        default:
            continue;
        }
        if (!ok)
            return false;
        r.releaseData();
    }
    numberOccurrences();
    // The bridges copy table pointers and counts when constructed, so they are created after the
    // last table is filled. An empty table gets no bridge, which is what the has...Animation()
    // queries test.
    if (_db->_nodes.getCount() != 0)
        _db->_nodeBridge = new AnimationBridge(_db);
    if (_db->_materials.getCount() != 0 || _db->_uvOffsets.getCount() != 0)
        _db->_materialBridge = new ModelAnimationBridge(_db);
    if (_db->_cameras.getCount() != 0)
        _db->_cameraBridge = new CameraAnimationBridge(_db);
    return true;
}

} // namespace

// The returned database carries no registration yet; that is left to the caller. Every failure
// after the root object is restored releases it before returning null.
AnimDatabase* AnimDatabase::load(util::chunkHeaderInfo& container)
{
    if (container.getChunkNumber() == 0 || !ensureClasses())
        return nullptr;
    const util::chunkRecord& chunk0 = container.getRecord(0);
    if (chunk0.data == nullptr || chunk0.size == 0)
        return nullptr;
    obsidian::Object* root = nullptr;
    {
        obsidian::Serializer serializer;
        root = serializer.restoreFromMemory(chunk0.data, chunk0.size, obsidian::Serializer::kBinary);
    }
    if (root == nullptr)
        return nullptr;
    // Chunk 0 may restore an object of another class, so the class is checked before the
    // static_cast, which checks nothing itself.
    if (!root->isKindOf(AnimDatabase::ensureClass())) {
        root->release();
        return nullptr;
    }
    auto* db = static_cast<AnimDatabase*>(root);
    // The loader relies on this header for frame numbers and the material bridge for its counts,
    // so a database without one is refused.
    if (db->_pSceneProperty == nullptr) {
        ore::logFailedCheck("oreAnim", "invalid animation data.", "_pSceneProperty != 0", kSource, __LINE__);
        db->release();
        return nullptr;
    }
    Loader loader(db, container);
    if (!loader.run()) {
        db->release();
        return nullptr;
    }
    return db;
}

// Settles the id before parsing, so a taken id or a full system costs no decoding. Registration
// comes last, which keeps a database that failed to load out of the system.
AnimDatabase* createAnimDatabase(const void* buffer, std::size_t size, std::uint32_t id)
{
    jadeSystem* system = jadeSystem::getInstance();
    if (system == nullptr)
        return nullptr;
    if (id == 0) {
        id = system->allocFreeId();
        if (id == 0)
            return nullptr;
    } else if (system->get(id) != nullptr || id > system->getCapacity()) {
        return nullptr;
    }
    if (size == 0 || buffer == nullptr)
        return nullptr;
    util::chunkHeaderInfo container;
    if (!container.createFromMemory(buffer, size, true))
        return nullptr;
    AnimDatabase* db = AnimDatabase::load(container);
    if (db != nullptr)
        system->registerDatabase(db, id);
    return db;
}

} // namespace jade
