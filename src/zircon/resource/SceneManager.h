// The framework's scene registry: scenes by name with the ids given in add order; it does not own them.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace jasper::scene {
class Scene;
}

namespace zircon::resource {

class SceneManager {
public:
    // A taken name warns "already exist scene." and is replaced; null is not stored.
    jasper::scene::Scene* add(const char* name, jasper::scene::Scene* scene);
    // Null after "not found scene.".
    jasper::scene::Scene* find(const char* name) const;
    // The scene taken out (the caller deletes it), or null after "not found scene.".
    jasper::scene::Scene* remove(const char* name);
    // Whether the name maps to this scene; quiet.
    bool contains(const char* name, const jasper::scene::Scene* scene) const
    {
        auto at = _scenes.find(name != nullptr ? name : "");
        return at != _scenes.end() && at->second.scene == scene;
    }
    // The id the scene got when added, or -1.
    std::int64_t getId(const jasper::scene::Scene* scene) const;
    std::size_t getCount() const { return _scenes.size(); }

private:
    struct Entry {
        jasper::scene::Scene* scene;
        std::uint32_t id;
    };
    std::map<std::string, Entry> _scenes;
    std::uint32_t _nextId = 0;
};

} // namespace zircon::resource
