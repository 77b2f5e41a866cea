// Animation containers made in code: chunk 0 stored by the object-stream writer, pools, names and element records around it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace animfixture {

using Bytes = std::vector<std::uint8_t>;

struct Chunk {
    std::uint32_t type = 0;
    std::uint32_t tag = 0;
    Bytes body;
};

// The 128-byte header, the 256-byte entries, then the bodies in order on
// 4-byte boundaries.
Bytes writeContainer(const std::vector<Chunk>& chunks);

// Chunk 0: an object stream whose root is a jade::AnimDatabase with its scene header.
Bytes databaseStream(const char* animationName, std::int32_t frameNumber, std::int32_t materialNumber = 0,
                     std::int32_t uvOffsetNumber = 0);

struct Triple {
    std::uint32_t kind = 0, start = 0, count = 0;
};

struct FloatKey {
    float value, tangent;
    std::uint16_t frame, mode;
};

struct ShortKey {
    float tangent;
    std::int16_t value;
    std::uint16_t frameMode;
};

struct NodeRecord {
    Triple translation[3], scale[3], rotation[4];
    std::uint16_t flags = 0;
    std::int16_t rotationDefault[4] = {0, 0, 0, 32767};
    float translationDefault[3] = {0, 0, 0};
    float scaleDefault[3] = {1, 1, 1};
};

struct MaterialRecord {
    Triple opacity;
    Triple colours[5][3];
    std::uint16_t flags = 0;
    float opacityDefault = 1.0f;
    float colourDefaults[5][4] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};
};

struct UVRecord {
    Triple components[4];
    std::uint32_t flags = 0;
    float defaults[2] = {0, 0};
};

struct CameraRecord {
    Triple curves[10];
    std::uint16_t flags = 0;
    float defaults[10] = {};
};

// One animation. file() writes chunk 0, the version chunk (when version is
// not 0, as entry 1: the new layouts), the four pools, the names and the
// element chunks, in that order, skipping empty ones.
struct AnimBuilder {
    std::string animationName = "anim";
    std::int32_t frameNumber = 0;
    std::uint32_t version = 0;
    // Bytes of the version chunk when not 4 (a version chunk that is not honoured).
    std::uint32_t versionSize = 4;
    std::vector<FloatKey> floatKeys;
    std::vector<ShortKey> shortKeys;
    std::vector<float> floatSamples;
    std::vector<std::int16_t> shortSamples;
    std::vector<std::string> names;
    std::vector<NodeRecord> nodes;
    std::vector<CameraRecord> cameras;
    std::vector<MaterialRecord> materials;
    std::vector<UVRecord> uvOffsets;

    bool newLayouts() const { return version != 0; }
    // The UV record size for this version: 24, 36 or 68.
    std::uint32_t uvRecordSize() const;
    std::vector<Chunk> chunks() const;
    Bytes file() const { return writeContainer(chunks()); }
};

// Float spline keys appended to b's pool; the triple that names them.
Triple addFloatKeys(AnimBuilder& b, const std::vector<FloatKey>& keys);
Triple addFloatSamples(AnimBuilder& b, const std::vector<float>& values);

// "quadmove": node "quad/root" moves x from 0 to 0.5 over frames 0 to 10
// (linear keys one frame apart), 20 frames long, with the identity rotation
// and scale; material "quad/state" fades its opacity from 1 to 0.
AnimBuilder quadMove();
// "twonodes": nodes "a" (translation (1, 2, 3), scale 2, spline rotation
// about z from 0 to 90 degrees over frames 0 to 10) and "b" (defaults).
AnimBuilder twoNodes();

// Node matrices of every node element at frames 0 ... count - 1, one line
// a node and frame; the dump tool's text.
std::string dumpNodeMatrices(const Bytes& file, std::uint32_t frames);

} // namespace animfixture
