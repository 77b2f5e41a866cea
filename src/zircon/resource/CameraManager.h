// The framework's named cameras: entries of a name and a camera, owned by the registry.
#pragma once

#include <map>
#include <memory>
#include <string>

namespace jasper::scene {
class CameraEntry;
}

namespace zircon::resource {

class CameraManager {
public:
    CameraManager();
    CameraManager(const CameraManager&) = delete;
    CameraManager& operator=(const CameraManager&) = delete;
    ~CameraManager();

    // A new entry with the default camera under the name; an entry the name held before is destroyed.
    jasper::scene::CameraEntry* create(const char* name);
    // Null after "not found camera.".
    jasper::scene::CameraEntry* find(const char* name) const;

private:
    std::map<std::string, std::unique_ptr<jasper::scene::CameraEntry>> _cameras;
};

} // namespace zircon::resource
