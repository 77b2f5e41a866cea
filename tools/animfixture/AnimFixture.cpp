// Animation containers made in code: chunk 0 stored by the object-stream writer, pools, names and element records around it.
#include "AnimFixture.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "jade_jasper/AnimDatabase.h"
#include "jade_jasper/AnimationBridge.h"
#include "objects/StreamWriter.h"

namespace animfixture {

namespace {

// Appends values to a byte vector it refers to but does not own, low byte first whatever the
// host's byte order. It keeps no position, so callers may also insert into the vector directly
// between writes.
class Out {
public:
    explicit Out(Bytes& b) : _b(b) {}
    void u8(std::uint8_t v) { _b.push_back(v); }
    void u16(std::uint16_t v)
    {
        // 0x1234 is stored as 34 12.
        u8(std::uint8_t(v));
        u8(std::uint8_t(v >> 8));
    }
    // The cast keeps the two's complement bits, so -2 is stored as FE FF.
    void s16(std::int16_t v) { u16(std::uint16_t(v)); }
    void u32(std::uint32_t v)
    {
        u16(std::uint16_t(v));
        u16(std::uint16_t(v >> 16));
    }
    void f32(float v)
    {
        std::uint32_t bits;
        // Copying the bytes gives the float's bit pattern; a cast would convert the value instead.
        std::memcpy(&bits, &v, 4);
        u32(bits);
    }
    void zeros(std::size_t n) { _b.insert(_b.end(), n, 0); }
    // Takes 12 bytes when wide and 6 when narrow. The narrow form keeps the low 16 bits of each
    // number, so start and count have to stay below 65536 there.
    void triple(const Triple& t, bool wide)
    {
        if (wide) {
            u32(t.kind);
            u32(t.start);
            u32(t.count);
        } else {
            u16(std::uint16_t(t.kind));
            u16(std::uint16_t(t.start));
            u16(std::uint16_t(t.count));
        }
    }

private:
    Bytes& _b;
};

} // namespace

// Lays out a 128-byte header, one 256-byte entry per chunk, then the bodies. Both loops must go
// through the chunks in the same order, because the offsets are worked out before any body is
// written.
Bytes writeContainer(const std::vector<Chunk>& chunks)
{
    Bytes file;
    Out out(file);
    out.u32(0x004A4443u);
    out.u32(std::uint32_t(chunks.size()));
    out.zeros(120);
    // The first body follows the whole table: with two chunks it starts at 128 + 512 = 640.
    std::uint32_t offset = 128 + 256 * std::uint32_t(chunks.size());
    for (const Chunk& c : chunks) {
        out.u32(c.type);
        out.u32(c.tag);
        out.u32(std::uint32_t(c.body.size()));
        out.u32(offset);
        // Fills the entry up to 256 bytes after its four 4-byte numbers.
        out.zeros(240);
        // Rounds up to a multiple of 4: a 10-byte body moves the next offset by 12, while its
        // entry still records a size of 10.
        offset += (std::uint32_t(c.body.size()) + 3u) & ~3u;
    }
    for (const Chunk& c : chunks) {
        file.insert(file.end(), c.body.begin(), c.body.end());
        // Must add the same padding as the offset sum above, or every later body would miss its
        // recorded offset.
        out.zeros(((c.body.size() + 3u) & ~std::size_t(3)) - c.body.size());
    }
    return file;
}

// The counts are stored as given; chunks() passes the sizes of its own lists, so they agree with
// the pools it writes. The result is empty when either object cannot be created.
Bytes databaseStream(const char* animationName, std::int32_t frameNumber, std::int32_t materialNumber,
                     std::int32_t uvOffsetNumber)
{
    jade::ensureClasses();
    obsidian::StreamWriter writer;
    auto* db = writer.create<jade::AnimDatabase>();
    auto* header = writer.create<jade::SceneProperty>();
    if (db == nullptr || header == nullptr)
        return {};
    header->_frameNumber = frameNumber;
    header->_materialAnimationNumber = materialNumber;
    header->_uvOffsetAnimationNumber = uvOffsetNumber;
    header->_animationName = animationName;
    header->addRef(); // the owning field releases it with the database
    db->_pSceneProperty = header;
    return writer.bytes();
}

// The sizes must match what chunks() writes for a UV record. Two narrow triples, flags with
// padding and two floats make 12 + 4 + 8 = 24; two wide triples make 24 + 4 + 8 = 36; four wide
// ones with 8 closing zeros make 48 + 4 + 8 + 8 = 68.
std::uint32_t AnimBuilder::uvRecordSize() const
{
    if (!newLayouts() || versionSize != 4)
        return 24;
    if (version == 20100618u)
        return 36;
    if (version == 20101015u || version == 20110325u)
        return 68;
    return 24;
}

// Chunk 0 comes first, then the version chunk for the new layouts, the key and sample pools, the
// names and the element records. Lists with no entries get no chunk.
std::vector<Chunk> AnimBuilder::chunks() const
{
    std::vector<Chunk> list;
    list.push_back({0, 0,
                    databaseStream(animationName.c_str(), frameNumber, std::int32_t(materials.size()),
                                   std::int32_t(uvOffsets.size()))});
    const bool wide = newLayouts();
    if (wide) {
        Chunk c{10, 0, {}};
        Out o(c.body);
        o.u32(version);
        // versionSize sets the length of the body, whatever the number needs: 6 adds two zero
        // bytes after the version, 2 leaves only its low two bytes.
        if (versionSize != 4)
            o.zeros(versionSize > 4 ? versionSize - 4 : 0);
        if (versionSize < 4)
            c.body.resize(versionSize);
        list.push_back(c);
    }
    // Writes a 32-bit record count, then lets the callback append the records. The writer refers
    // to the chunk's own body, so the chunk is moved into the list only after the last write.
    auto pool = [&](std::uint32_t type, std::size_t count, auto write) {
        if (count == 0)
            return;
        Chunk c{type, 0, {}};
        Out o(c.body);
        o.u32(std::uint32_t(count));
        write(o);
        list.push_back(std::move(c));
    };
    pool(2, floatKeys.size(), [&](Out& o) {
        for (const FloatKey& k : floatKeys) {
            o.f32(k.value);
            o.f32(k.tangent);
            o.u16(k.frame);
            o.u16(k.mode);
        }
    });
    pool(3, shortKeys.size(), [&](Out& o) {
        for (const ShortKey& k : shortKeys) {
            o.f32(k.tangent);
            o.s16(k.value);
            o.u16(k.frameMode);
        }
    });
    pool(4, floatSamples.size(), [&](Out& o) {
        for (float v : floatSamples)
            o.f32(v);
    });
    // An odd number of samples leaves a body that is not a multiple of 4 long; writeContainer pads
    // it in the file.
    pool(5, shortSamples.size(), [&](Out& o) {
        for (std::int16_t v : shortSamples)
            o.s16(v);
    });
    // This chunk has no count: the names stand back to back, each ended by a zero byte, so "a" and
    // "b" take four bytes.
    if (!names.empty()) {
        Chunk c{6, 0, {}};
        for (const std::string& n : names) {
            c.body.insert(c.body.end(), n.begin(), n.end());
            c.body.push_back(0);
        }
        list.push_back(std::move(c));
    }
    pool(1, nodes.size(), [&](Out& o) {
        for (const NodeRecord& n : nodes) {
            // The curves go translation, scale, rotation, but the defaults further down go
            // rotation, translation, scale.
            for (const Triple& t : n.translation)
                o.triple(t, wide);
            for (const Triple& t : n.scale)
                o.triple(t, wide);
            for (const Triple& t : n.rotation)
                o.triple(t, wide);
            o.u16(n.flags);
            for (std::int16_t d : n.rotationDefault)
                o.s16(d);
            o.zeros(2);
            for (float d : n.translationDefault)
                o.f32(d);
            for (float d : n.scaleDefault)
                o.f32(d);
        }
    });
    pool(7, cameras.size(), [&](Out& o) {
        for (const CameraRecord& c : cameras) {
            for (const Triple& t : c.curves)
                o.triple(t, wide);
            o.u16(c.flags);
            // Brings the 16-bit flags up to four bytes ahead of the float defaults.
            o.zeros(2);
            for (float d : c.defaults)
                o.f32(d);
        }
    });
    pool(8, materials.size(), [&](Out& o) {
        for (const MaterialRecord& m : materials) {
            o.triple(m.opacity, wide);
            // The triples of all groups come before the flags, and the defaults follow in the same
            // group order.
            for (const auto& group : m.colours)
                for (const Triple& t : group)
                    o.triple(t, wide);
            o.u16(m.flags);
            o.zeros(2);
            o.f32(m.opacityDefault);
            for (const auto& group : m.colourDefaults)
                for (float d : group)
                    o.f32(d);
        }
    });
    // UV records choose their width by this size and not by wide: with a new layout whose version
    // uvRecordSize does not list, nodes are wide while UV records stay at 24 bytes.
    const std::uint32_t uvSize = uvRecordSize();
    pool(9, uvOffsets.size(), [&](Out& o) {
        for (const UVRecord& u : uvOffsets) {
            const bool uvWide = uvSize != 24;
            const int components = uvSize == 68 ? 4 : 2;
            for (int k = 0; k < components; ++k)
                o.triple(u.components[k], uvWide);
            if (uvSize == 68) {
                o.u32(u.flags);
            } else {
                o.u16(std::uint16_t(u.flags));
                o.zeros(2);
            }
            o.f32(u.defaults[0]);
            o.f32(u.defaults[1]);
            // Only two defaults are stored even with four components; these zeros fill the record
            // to 68 bytes.
            if (uvSize == 68)
                o.zeros(8);
        }
    });
    return list;
}

// The start index is read before the keys are appended, so the triple points at the first new key.
// Kind 0 goes with the float key pool, and kind 2, below, with the float sample pool.
Triple addFloatKeys(AnimBuilder& b, const std::vector<FloatKey>& keys)
{
    Triple t{0, std::uint32_t(b.floatKeys.size()), std::uint32_t(keys.size())};
    b.floatKeys.insert(b.floatKeys.end(), keys.begin(), keys.end());
    return t;
}

Triple addFloatSamples(AnimBuilder& b, const std::vector<float>& values)
{
    Triple t{2, std::uint32_t(b.floatSamples.size()), std::uint32_t(values.size())};
    b.floatSamples.insert(b.floatSamples.end(), values.begin(), values.end());
    return t;
}

// One node and one material. Its three addFloatKeys calls give the start and count pairs (0, 11),
// (11, 1) and (12, 2).
AnimBuilder quadMove()
{
    AnimBuilder b;
    b.animationName = "quadmove";
    b.frameNumber = 20;
    b.names = {"quad/root", "quad/state"};
    NodeRecord node;
    node.flags = 0x1;
    std::vector<FloatKey> keys;
    // Eleven keys raise the first translation component by 0.05 a frame, from 0 at frame 0 to 0.5
    // at frame 10, halfway through the 20 frames.
    for (std::uint16_t f = 0; f <= 10; ++f)
        keys.push_back({0.05f * f, 0.0f, f, 3});
    node.translation[0] = addFloatKeys(b, keys);
    node.translation[1] = addFloatKeys(b, {{0.0f, 0.0f, 0, 2}});
    // Shares the triple, so both components read the same single key.
    node.translation[2] = node.translation[1];
    b.nodes.push_back(node);
    MaterialRecord m;
    m.flags = 0x8;
    // Opacity has a key of 1 at frame 0 and one of 0 at frame 20.
    m.opacity = addFloatKeys(b, {{1.0f, 0.0f, 0, 0}, {0.0f, 0.0f, 20, 0}});
    b.materials.push_back(m);
    return b;
}

// Node a has sampled rotation and constant translation and scale; node b is a default record. Each
// curve has 11 samples, one for each of the 11 frames.
AnimBuilder twoNodes()
{
    AnimBuilder b;
    b.animationName = "twonodes";
    b.frameNumber = 11;
    b.version = 20110325u;
    b.names = {"a", "b"};
    NodeRecord a;
    a.flags = 0x2;
    a.translationDefault[0] = 1;
    a.translationDefault[1] = 2;
    a.translationDefault[2] = 3;
    a.scaleDefault[0] = a.scaleDefault[1] = a.scaleDefault[2] = 2;
    a.rotation[0] = addFloatSamples(b, std::vector<float>(11, 0.0f));
    a.rotation[1] = a.rotation[0];
    std::vector<float> z, w;
    for (int f = 0; f <= 10; ++f) {
        // The half angle of a turn about z: it reaches pi/4 at frame 10, so the quaternion (0, 0,
        // sin, cos) turns 90 degrees there and 45 at frame 5.
        const double angle = 3.14159265358979 / 4.0 * f / 10.0;
        z.push_back(float(std::sin(angle)));
        w.push_back(float(std::cos(angle)));
    }
    a.rotation[2] = addFloatSamples(b, z);
    a.rotation[3] = addFloatSamples(b, w);
    b.nodes.push_back(a);
    b.nodes.push_back(NodeRecord{});
    return b;
}

// Gives a summary line, then one line per node and frame, with all frames of a node together. The
// caller's frame count is used as it is, not compared with the animation's own. A load failure
// comes back as text too.
std::string dumpNodeMatrices(const Bytes& file, std::uint32_t frames)
{
    std::string text;
    jade::AnimDatabase* db = jade::createAnimDatabase(file.data(), file.size(), 0);
    if (db == nullptr)
        return "error: the container does not load\n";
    char line[512];
    std::snprintf(line, sizeof line, "animation %s frames %d nodes %u materials %u uvs %u cameras %u\n",
                  db->getAnimationName(), db->getFrameNumber(), db->_nodes.getCount(), db->_materials.getCount(),
                  db->_uvOffsets.getCount(), db->_cameras.getCount());
    text += line;
    // Without a node bridge the result is the summary line alone.
    if (db->_nodeBridge != nullptr)
        for (std::uint32_t n = 0; n < db->_nodeBridge->getTransformAnimNumber(); ++n)
            for (std::uint32_t f = 0; f < frames; ++f) {
                const agate::Matrix34 m = db->_nodeBridge->getNodeMatrix(n, float(f));
                std::snprintf(line, sizeof line,
                              "node %u %s frame %u: %.4f %.4f %.4f %.4f | %.4f %.4f %.4f %.4f | %.4f %.4f %.4f %.4f\n", n,
                              db->_nodes[n].name, f, m.m[0], m.m[1], m.m[2], m.m[3], m.m[4], m.m[5], m.m[6], m.m[7],
                              m.m[8], m.m[9], m.m[10], m.m[11]);
                text += line;
            }
    // Released only after the last name and matrix have been formatted; the returned text holds
    // its own copy.
    db->release();
    return text;
}

} // namespace animfixture
