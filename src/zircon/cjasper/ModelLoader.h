// The framework's model loader and model factory: framework meshes and shapes, and local-override flags by shape class.
#pragma once

#include <string>

#include "shading/ModelFactory.h"
#include "shading/ModelLoader.h"

namespace zircon::cjasper {

class ModelFactory : public onyx::cjasper::ModelFactory {
public:
    jasper::scene::element::Mesh* createMesh() override;
    jasper::scene::element::GeometryShape* createGeometryShape() override;
    jasper::scene::element::SkinningShape* createSkinningShape() override;
    jasper::scene::element::BillBoardShape* createBillBoardShape() override;
    static ModelFactory* getInstance();
};

class ModelLoader : public onyx::cjasper::ModelLoader {
public:
    ModelLoader();
    ~ModelLoader() override;

    // Transparent shapes cast shadows when the shader environment says so, not by the loader's own switch.
    void prepareDatabase() override;
    // Keeps the data in memory only as the caller asks (or as shadow copies need).
    bool load(jasper::resource::SeparateReader::ReadFunction read, void* file, bool loadData) override;
    // Only the framework's three shape classes get local-override flags.
    void createShape(topaz::Shape* record, jasper::scene::element::Shape** out,
                     jasper::scene::element::BBSharedBuffers* buffers) override;
    // Releases the model data once and drops the name from the manager's resource list; a second call does nothing.
    void release();
    bool isReleasedOnce() const { return _released; }
    void setName(const std::string& name) { _name = name; }
    const std::string& getName() const { return _name; }

    // The local-override word of a framework shape, from its material's State.
    static std::uint32_t localOverrideFlags(const jasper::scene::element::Shape* shape, bool forceDiffuse);

private:
    void dropName() const;

    std::string _name;
    bool _released = false;
};

} // namespace zircon::cjasper
