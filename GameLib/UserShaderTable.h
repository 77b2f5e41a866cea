// The game's user shaders: vertex and pixel shader pairs, or selectors, by number, which primitive and model handles draw with in place of the framework's selection.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace jasper::resource {
class ShaderLoder;
class ShaderSelector;
} // namespace jasper::resource
namespace jasper::scene::element {
class Mesh;
}
namespace jasper::scene::parameters {
class SceneParameters;
}

namespace glb {

// One entry; the table owns both loaders (either may be null), not the selector.
struct UserShader {
    std::uint32_t word = 0;
    jasper::resource::ShaderLoder* vertex = nullptr;
    jasper::resource::ShaderLoder* pixel = nullptr;
    jasper::resource::ShaderSelector* selector = nullptr;
};

class UserShaderTable {
public:
    static constexpr std::uint32_t kReserved = 16;

    UserShaderTable() { _entries.reserve(kReserved); }
    ~UserShaderTable() { clear(); }
    UserShaderTable(const UserShaderTable&) = delete;
    UserShaderTable& operator=(const UserShaderTable&) = delete;

    // Takes the entry; its number is its position.
    std::uint32_t add(UserShader* entry);
    // Null for a number past the end or a negative one.
    const UserShader* find(std::int32_t id) const;
    // Releases and frees every entry's loaders, then the entry.
    void clear();
    std::size_t size() const { return _entries.size(); }
    std::size_t capacity() const { return _entries.capacity(); }

    // The material user parameter whose value names a model mesh's user shader; empty: none does.
    void setMarkerName(const std::string& name) { _markerName = name; }
    const std::string& getMarkerName() const { return _markerName; }
    // The entry the first material of the mesh with the marker parameter names; null when none.
    const UserShader* findForMesh(const jasper::scene::element::Mesh* mesh) const;

private:
    std::string _markerName;
    std::vector<UserShader*> _entries;
};

// The one table of the process, set by the handle layer's start-up; null before and after.
void setUserShaderTable(UserShaderTable* table);
UserShaderTable* userShaderTable();

// How a user shader comes to a mesh: as it is built (its shaders chosen again, and with a pair the mesh's
// parameter needs gathered again) or as it draws for a changed key (its shaders chosen).
enum class UserShaderUse { Build, Draw };
// With a selector, the mesh chooses its shaders through it (materials without parameter layouts take the
// chosen shaders'); else, with both shaders, every material takes the pair and its layouts.
void applyUserShader(const UserShader& shader, jasper::scene::element::Mesh* mesh, UserShaderUse use,
                     jasper::scene::parameters::SceneParameters* parameters = nullptr);

} // namespace glb
