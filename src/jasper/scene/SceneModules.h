// The basic scene's modules: the model module's draw lists, and the camera and lights a scene draws with.
#pragma once

#include <cstdint>
#include <vector>

#include "jasper/sync/DelayDeleteObject.h"
#include "jasper/sync/SwapSync.h"
#include "jasper/sync/SyncValue.h"

namespace jasper::scene::element {
class Camera;
class Lights;
class Mesh;
class Shape;
class SceneTree;
} // namespace jasper::scene::element

namespace jasper::scene {

// The per-frame draw lists of a scene. This holds the lists, limits and
// flags; classifying, sorting and drawing the shapes comes with the mesh and
// shape classes.
class SceneModelModule {
public:
    struct SortFlag {
        bool depthSort = true;
        bool classifyAndSort = true;
    };
    struct ShapeEntry {
        element::Shape* shape = nullptr;
        std::uint16_t meshIndex = 65535;
        std::uint8_t kind = 0;
        std::uint8_t flag = 0;
    };
    struct MeshEntry {
        element::Mesh* mesh = nullptr;
        std::uint8_t needsObjectSpace = 0;
    };
    struct ModelBuffer {
        std::vector<MeshEntry> meshes;
        element::Mesh* lastMesh = nullptr;
        std::vector<ShapeEntry> opaque, punch, translucent;
    };

    SceneModelModule(std::uint32_t meshMax, std::uint32_t shapeMax, std::uint32_t punchMax, std::uint32_t transMax);
    SceneModelModule(const SceneModelModule&) = delete;
    SceneModelModule& operator=(const SceneModelModule&) = delete;
    virtual ~SceneModelModule();

    // Update side.
    void addMesh(element::Mesh* mesh, std::uint8_t flag);
    void addSceneTree(element::SceneTree* tree, std::uint8_t flag);
    void addShape(element::Shape* shape, std::uint8_t flag);
    void addShapeWithMesh(element::Shape* shape, std::uint8_t flag);
    void setDepthSortFlag(bool on);
    void setSortFlag(bool on);
    bool getSortFlag() const { return _sortFlag->getUpdate().classifyAndSort; }
    void setDistanceSort(bool on);
    void setListMask(std::uint32_t mask) { _listMask = mask; }
    std::uint32_t getListMask() const { return _listMask; }

    // Draw side.
    virtual void prepare();
    void prepareForCamera(element::Camera* camera);
    void applyLights(element::Lights* lights);
    void draw();
    void clear();

    const ModelBuffer& getDrawBuffer() { return _buffer.getDraw(); }
    std::uint32_t getMeshMax() const { return _MeshMaxNum; }
    std::uint32_t getShapeMax() const { return _ShapeMaxNum; }

private:
    sync::SwapSyncTemplate<ModelBuffer> _buffer;
    std::uint32_t _MeshMaxNum, _ShapeMaxNum, _PunchMaxNum, _TransMaxNum;
    sync::CopySyncTemplateUnsafe<SortFlag>* _sortFlag;
    sync::CopySyncTemplateUnsafe<bool>* _distanceSort;
    std::uint32_t _listMask = 0;
};

class SceneCameraModule {
public:
    void set(element::Camera* camera) { _camera.setValue(camera); }
    element::Camera* get() const { return _camera.getValue(); }

private:
    sync::UpdateSyncTemplateUnsafe<element::Camera*> _camera;
};

class SceneLightsModule {
public:
    void set(element::Lights* lights) { _lights.setValue(lights); }
    element::Lights* get() const { return _lights.getValue(); }

private:
    sync::UpdateSyncTemplateUnsafe<element::Lights*> _lights;
};

} // namespace jasper::scene
