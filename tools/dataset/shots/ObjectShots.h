// The shared screen objects, each made by its class name and drawn from the data set (datasetshots --objects).
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace app {
class ErrorManager;
class GameObject;
} // namespace app
namespace jasper {
class CopyBuffer;
}
namespace glb {
class ResourceLoader;
class SceneHandle;
} // namespace glb

namespace datasetshots {

constexpr std::uint32_t kWidth = 1280, kHeight = 1024;

bool savePpm(const std::string& path, const jasper::CopyBuffer& buffer);

// What the pictures need of the program around them: one frame of the device, the loader's poll.
struct ShotHost {
    std::function<void()> frame;
    glb::ResourceLoader* loader = nullptr;
    glb::SceneHandle* scene = nullptr;
};

// What an object's screen state needs of the cabinet around it.
struct ScreenStateHooks {
    app::ErrorManager* errors = nullptr;
    std::function<void(std::uint8_t cause, std::uint32_t hundredths)> attendantPay;
    std::function<void()> touch; // a touch that began in the next update
};

// Puts a started object into the state its screen shows it in (a window opened, an error raised, a page
// turned at a later frame); frame counts the updates since onStart. Objects without one are left alone.
void showScreenState(const std::string& name, app::GameObject& object, std::uint32_t frame,
                     const ScreenStateHooks& hooks);

// One picture per object kind, OUTDIR/object-<class>.ppm; the number of objects that did not draw.
int shootObjects(const ShotHost& host, const std::filesystem::path& outDir);

} // namespace datasetshots
