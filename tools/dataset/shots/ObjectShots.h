// The shared screen objects, each made by its class name and drawn from the data set (datasetshots --objects).
#pragma once

#include <filesystem>
#include <functional>
#include <string>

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

// One picture per object kind, OUTDIR/object-<class>.ppm; the number of objects that did not draw.
int shootObjects(const ShotHost& host, const std::filesystem::path& outDir);

} // namespace datasetshots
