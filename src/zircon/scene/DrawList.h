// The scene unit's draw list: the meshes offered this frame with their bounds and the pass flags the
// scene-unit manipulator sets; a fixed capacity that is never written past.
#pragma once

#include <cstdint>
#include <vector>

#include "math/Vector3.h"

namespace jasper::scene::element {
class Mesh;
}

namespace zircon::scene {

struct DrawListEntry {
    enum Flag : std::uint8_t {
        kNearCaster = 1,
        kFarCaster = 2,
        kShadowCaster = 4,
        kVisible = 8,
        kFarShadowVisible = 16,
        kSpecial = 32,
    };
    enum Cascade : std::uint8_t { kNearCascade = 1, kFarCascade = 2 };

    jasper::scene::element::Mesh* mesh = nullptr;
    agate::Vector3 center;
    float radius = 0.0f;
    agate::Vector3 boxMin, boxMax;
    std::int32_t layer = -1;
    std::uint8_t flags = 0;
    std::uint8_t cascade = 0;
};

class DrawList {
public:
    static constexpr std::uint32_t kDefaultCapacity = 3000;
    explicit DrawList(std::uint32_t capacity = kDefaultCapacity) : _capacity(capacity) { _entries.reserve(capacity); }

    // False, and nothing stored, once the list is full.
    bool add(const DrawListEntry& entry)
    {
        if (_entries.size() >= _capacity)
            return false;
        _entries.push_back(entry);
        return true;
    }
    void clear() { _entries.clear(); }
    std::uint32_t getCapacity() const { return _capacity; }
    std::size_t size() const { return _entries.size(); }
    DrawListEntry& operator[](std::size_t i) { return _entries[i]; }
    const DrawListEntry& operator[](std::size_t i) const { return _entries[i]; }
    std::vector<DrawListEntry>::iterator begin() { return _entries.begin(); }
    std::vector<DrawListEntry>::iterator end() { return _entries.end(); }

private:
    std::uint32_t _capacity;
    std::vector<DrawListEntry> _entries;
};

} // namespace zircon::scene
