// The framework's light environments by name, owned by the registry; the game's light handles own theirs.
#pragma once

#include <map>
#include <memory>
#include <string>

namespace zircon::scene::element {
class LightEnv;
}

namespace zircon::resource {

class LightEnvManager {
public:
    LightEnvManager();
    LightEnvManager(const LightEnvManager&) = delete;
    LightEnvManager& operator=(const LightEnvManager&) = delete;
    ~LightEnvManager();

    // Null after "not found light env".
    scene::element::LightEnv* find(const char* name) const;
    // Takes the environment over under its name; a taken or empty name is refused (and the environment freed).
    bool add(const char* name, std::unique_ptr<scene::element::LightEnv> lightEnv);

private:
    std::map<std::string, std::unique_ptr<scene::element::LightEnv>> _lightEnvs;
};

} // namespace zircon::resource
