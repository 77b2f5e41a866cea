// The basic scene's modules: the model module's draw lists, and the camera and lights a scene draws with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "jasper/sync/DelayDeleteObject.h"
#include "jasper/sync/SwapSync.h"
#include "jasper/sync/SyncValue.h"
#include "math/Vector3.h"

namespace jasper::scene::element {
class Camera;
class Lights;
class Mesh;
class Shape;
class SceneTree;
} // namespace jasper::scene::element

namespace jasper::scene {

// The camera's right, up and forward axes (the first three rows of its view
// matrix), written when a model module prepares for a camera; billboards span
// their quads with them.
struct BillBoardCameraAxes {
    agate::Vector3 right{1, 0, 0};
    agate::Vector3 up{0, 1, 0};
    agate::Vector3 forward{0, 0, 1};
};
BillBoardCameraAxes& getBillBoardCameraAxes();

// The per-frame draw lists of a scene: filled on the update side, classified
// by material, sorted and drawn on the draw side.
class SceneModelModule {
public:
    struct SortFlag {
        bool depthSort = true;
        bool classifyAndSort = true;
    };
    struct ShapeEntry {
        element::Shape* shape = nullptr;
        std::uint16_t meshIndex = 65535;
        std::uint8_t kind = 0; // 0 plain, 1 first pass of a two-pass shape, 2 its second pass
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
    // Layers: what one call adds is ordered along the layer direction.
    void addMeshAsLayer(element::Mesh* mesh, std::uint8_t flag);
    void addSceneTreeAsLayer(element::SceneTree* tree, std::uint8_t flag);
    void setLayerDirection(const agate::Vector3& direction) { _layerDirection = direction; }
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
    const ModelBuffer& getUpdateBuffer() { return _buffer.getUpdate(); }
    std::uint32_t getMeshMax() const { return _MeshMaxNum; }
    std::uint32_t getShapeMax() const { return _ShapeMaxNum; }
    std::uint32_t getKeyCapacity() const { return std::uint32_t(_keys.size()); }
    std::uint32_t getLayerKeyCapacity() const { return std::uint32_t(_layerKeys.size()); }

private:
    void classify(ModelBuffer& b, element::Shape* shape, std::uint16_t meshIndex, std::uint8_t flag);
    void addMeshShapes(ModelBuffer& b, element::Mesh* mesh, std::uint8_t flag, int line);
    void sortLayer();
    void sortByMaterial(std::vector<ShapeEntry>& list);
    void drawList(std::vector<ShapeEntry>& list, std::uint32_t max, const char* expression, int line,
                  element::Mesh*& marker, bool translucent);

    sync::SwapSyncTemplate<ModelBuffer> _buffer;
    std::uint32_t _MeshMaxNum, _ShapeMaxNum, _PunchMaxNum, _TransMaxNum;
    std::vector<std::uint64_t> _keys;
    std::vector<float> _depthKeys;
    std::vector<float> _layerKeys;
    sync::CopySyncTemplateUnsafe<SortFlag>* _sortFlag;
    sync::CopySyncTemplateUnsafe<bool>* _distanceSort;
    std::uint32_t _listMask = 0;
    std::uint32_t _layerMark = 0;
    agate::Vector3 _layerDirection{0, 0, 1};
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

// A named camera for camera registries and handles: a perspective of pi/4 at
// 16:9 from (0, 0, 20) towards the origin.
class CameraEntry {
public:
    CameraEntry();
    ~CameraEntry();
    CameraEntry(const CameraEntry&) = delete;
    CameraEntry& operator=(const CameraEntry&) = delete;

    std::string name;
    element::Camera* camera;
};

} // namespace jasper::scene
