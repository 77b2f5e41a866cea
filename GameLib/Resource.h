// A loaded file shared by every handle of its name: the engine object of the kind its extension selects.
#pragma once

#include <cstdint>
#include <string>

namespace jasper::resource {
class Image;
class ModelLoader;
} // namespace jasper::resource
namespace jade {
class AnimDatabase;
}
namespace mica {
class Scene;
class TexCrops;
} // namespace mica
namespace zircon {
class GlobalEnv;
}

namespace glb {

// From the extension: "tpo" 0, "jdc" 1, "dds" 2, "brm" 3, "mcn" 4, "mcr" 5,
// "geo"/"gex" 6; anything else -1.
using ResourceKind = std::int32_t;
constexpr ResourceKind kKindNone = -1;
// Extensions longer than this are refused rather than cut.
constexpr std::size_t kMaxExtensionLength = 255;

// The text after the last "." lower-cased (the whole name without one).
// False when it is longer than kMaxExtensionLength.
bool extensionOf(const std::string& name, std::string& out);
ResourceKind kindOfExtension(const std::string& extension);
ResourceKind kindOfName(const std::string& name);

class Resource {
public:
    Resource() = default;
    virtual ~Resource() = default;
    Resource(const Resource&) = delete;
    Resource& operator=(const Resource&) = delete;

    // Builds the engine object from the file's bytes; false when it exists
    // already or the bytes do not make one.
    virtual bool create(const void* data, std::uint32_t size) = 0;
    // Frees the engine object; false when there is none.
    virtual bool destroy() = 0;
    virtual bool isReady() { return true; }

    virtual jasper::resource::ModelLoader* getModel() { return nullptr; }
    virtual jade::AnimDatabase* getAnime() { return nullptr; }
    virtual jasper::resource::Image* getTexture() { return nullptr; }
    virtual mica::Scene* getMicaScene() { return nullptr; }
    virtual mica::TexCrops* getMicaTexCrop() { return nullptr; }
    virtual zircon::GlobalEnv* getGlobalEnv() { return nullptr; }
    // The Bramble kind's private copy of its file, until a document takes it.
    virtual const std::uint8_t* getBrambleBytes(std::uint32_t& size)
    {
        size = 0;
        return nullptr;
    }

    std::uint32_t getRefCount() const { return _refCount; }
    bool isMarkedReady() const { return _ready != 0; }

    // The resource of a kind; null for a kind this system cannot build.
    static Resource* make(ResourceKind kind);

private:
    friend class ResourceLoader;
    std::uint32_t _refCount = 0;
    std::uint8_t _ready = 0;
};

} // namespace glb
