// The preparation pass over a model database: visibility classes, roughness levels, shadow copies, state normalisation.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace obsidian {
class Object;
class ObjectVector;
} // namespace obsidian
namespace topaz {
class Database;
class State;
class VertexDeclaration;
class VertexBuffer;
class Batch;
} // namespace topaz

namespace onyx::cjasper {

class ModelLoader;

// Visibility flags of a shape, ORed per record name.
enum VisibilityFlag : std::uint32_t {
    kOpaque = 1,
    kPunchThrough = 2,
    kTransparent = 4,
    kCameraVisible = 8,
    kShadowCaster = 16
};

struct VisibilityEntry {
    std::uint32_t _flags = 0;
    std::vector<obsidian::Object*> _records; // distinct, one reference each
};

class VisibilityTable {
public:
    VisibilityTable() = default;
    ~VisibilityTable();
    VisibilityTable(const VisibilityTable&) = delete;
    VisibilityTable& operator=(const VisibilityTable&) = delete;
    void add(obsidian::Object* record, const char* fullName, std::uint32_t flags);
    std::uint32_t flagsOf(const char* fullName) const;

    struct Item {
        obsidian::Object* record; // one reference
        std::uint32_t flags;
    };
    // Camera-visible and shadow-casting entries in name order, each item with a reference.
    void split(std::vector<Item>& visible, std::vector<Item>& casters) const;

private:
    std::map<std::string, VisibilityEntry> _entries;
};

class PreparationPass {
public:
    PreparationPass(ModelLoader& loader, topaz::Database& db) : _loader(loader), _db(db) {}
    void run(bool allowTransparentCasters);

    // Exposed for the tests of the state rules.
    static void normaliseState(ModelLoader& loader, topaz::State& state);
    // The shadow copy of source's vertex bytes into the layout shadow (the
    // elements kept for flags), n vertices; attributes the layout has but
    // the source's own filter skips are zero.
    static void copyShadowVertices(const topaz::VertexBuffer& source, const topaz::VertexDeclaration& shadow,
                                   std::uint32_t flags, std::uint8_t* out);

private:
    enum Table { kShapes, kStates, kBatches, kVertexBuffers, kLayouts, kTableCount };
    void collectVisibilityFlags(bool allowTransparentCasters);
    void buildEnvironmentLevels();
    void buildShadowDeclarations();
    void buildShadowVertexBuffers();
    void buildShadowBatches();
    void buildStates();
    void addShadowShapes();
    // Replaces list by the visible records then the copies made by copy.
    template <typename T, typename Copy>
    void rebuild(obsidian::ObjectVector& list, Table table, Copy copy);

    ModelLoader& _loader;
    topaz::Database& _db;
    VisibilityTable _tables[kTableCount];
};

} // namespace onyx::cjasper
