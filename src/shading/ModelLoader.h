// The shading layer's model loader: prepares a loaded model database for the built-in lighting model and shadows.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "jasper/resource/ModelLoader.h"

namespace obsidian {
class Object;
}
namespace topaz {
class Texture;
}

namespace onyx::cjasper {

class ModelLoader : public jasper::resource::ModelLoader {
public:
    ModelLoader();
    ~ModelLoader() override;

    // The preparation pass, run once after the database is read and before
    // anything is built; this class takes the transparent-casters switch
    // from setTransparentShadowCasters.
    virtual void prepareDatabase();
    jasper::resource::Texture* buildTexture(topaz::Texture* record) override;
    jasper::resource::State* buildState(topaz::State* record) override;
    // Keeps the vertex and index data in memory whatever loadData says.
    bool load(jasper::resource::SeparateReader::ReadFunction read, void* file, bool loadData) override;
    void buildMesh(topaz::Mesh* record, jasper::scene::element::Mesh* mesh) override;
    void createShape(topaz::Shape* record, jasper::scene::element::Shape** out,
                     jasper::scene::element::BBSharedBuffers* buffers) override;
    void setFactory(jasper::resource::ModelFactory* factory) override;
    // A hook for derived loaders, after the preparation pass.
    virtual void onPrepared() {}

    void setShadowSupport(bool on) { _shadowSupport = on; }
    void setForceDiffuse(bool on) { _forceDiffuse = on; }
    void setTransparentShadowCasters(bool on) { _transparentShadowCasters = on; }
    void setMeshEnvironmentKey(std::uint32_t key) { _meshEnvironmentKey = key; }
    bool getShadowSupport() const { return _shadowSupport; }
    // The source record (0) and roughness copies (1 to 10) of an
    // environment texture, by its full name; null when there is none.
    topaz::Texture* getEnvironmentLevel(const char* fullName, std::uint32_t level) const;

    // The lighting-term bits a render state's parameters give (bits 0 to 7).
    static std::uint32_t lightingTerms(const jasper::resource::State* state, bool forceDiffuse);

    bool _shadowSupport = false;
    bool _forceDiffuse = false;

protected:
    void onBuildResources() override;
    // The pass itself, with the switch for transparent shadow casters;
    // derived loaders pass their own.
    void runPreparation(bool allowTransparentCasters);
    // The base load, keeping the data in memory when loadData is set or
    // shadows are on: shadow copies are made from the bytes in memory.
    bool loadKeepingShadowData(jasper::resource::SeparateReader::ReadFunction read, void* file, bool loadData);

public:
    // Blocks and records made by the pass, freed with the loader.
    std::uint8_t* ownBlock(std::size_t size);
    void ownObject(obsidian::Object* object);

private:
    std::map<std::string, std::array<topaz::Texture*, 11>> _environmentLevels;
    std::uint32_t _meshEnvironmentKey = 0;
    bool _transparentShadowCasters = false;
    std::vector<std::unique_ptr<std::uint8_t[]>> _blocks;
    std::vector<obsidian::Object*> _objects;
    friend class PreparationPass;
};

} // namespace onyx::cjasper
