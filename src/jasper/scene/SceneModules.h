// The basic scene's modules: the model module's draw lists, and the camera and lights a scene draws with.
#pragma once

#include <cstdint>
#include <memory>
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

class CoverSet;

// The camera's right, up and forward axes (the first three rows of its view
// matrix), written when a model module prepares for a camera; billboards span
// their quads with them.
struct BillBoardCameraAxes {
    agate::Vector3 right{1, 0, 0};
    agate::Vector3 up{0, 1, 0};
    agate::Vector3 forward{0, 0, 1};
};
BillBoardCameraAxes& getBillBoardCameraAxes();

// A draw list over storage it does not own: entries go in while there is
// room, so a list continued in another module's storage stays inside it.
template <class T>
class EntryList {
public:
    void attach(T* data, std::uint32_t room)
    {
        _data = data;
        _room = room;
        _number = 0;
    }
    bool push_back(const T& entry)
    {
        if (_number >= _room)
            return false;
        _data[_number++] = entry;
        return true;
    }
    std::size_t size() const { return _number; }
    bool empty() const { return _number == 0; }
    void clear() { _number = 0; }
    std::uint32_t room() const { return _room; }
    T* data() { return _data; }
    const T* data() const { return _data; }
    T& front() { return _data[0]; }
    T* begin() { return _data; }
    T* end() { return _data + _number; }
    const T* begin() const { return _data; }
    const T* end() const { return _data + _number; }
    T& operator[](std::size_t i) { return _data[i]; }
    const T& operator[](std::size_t i) const { return _data[i]; }
    // Takes out the entries marked, the others keeping their order.
    template <class Marked>
    void removeIf(Marked marked)
    {
        std::uint32_t kept = 0;
        for (std::uint32_t i = 0; i < _number; ++i)
            if (!marked(_data[i]))
                _data[kept++] = _data[i];
        _number = kept;
    }

private:
    T* _data = nullptr;
    std::uint32_t _number = 0;
    std::uint32_t _room = 0;
};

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
        EntryList<MeshEntry> meshes;
        element::Mesh* lastMesh = nullptr;
        EntryList<ShapeEntry> opaque, punch, translucent;
    };

    SceneModelModule(std::uint32_t meshMax, std::uint32_t shapeMax, std::uint32_t punchMax, std::uint32_t transMax);
    // A module over the storage of source (the layer before it): it copies
    // the source's limits and owns no storage; its update-side lists follow
    // the source's entries once continueSourceLists has run.
    explicit SceneModelModule(SceneModelModule& source);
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
    // The list mask: bits 0, 1 and 2 leave the Shape, Punch and Trans lists out of the draw.
    void setSkipMask(std::uint32_t mask) { _skipMask = mask; }
    std::uint32_t getSkipMask() const { return _skipMask; }
    // The layer sort measures shapes along the layer direction from here.
    void setSortPosition(const agate::Vector3& position) { _sortPosition = position; }
    const agate::Vector3& getSortPosition() const { return _sortPosition; }
    // Update side: this module's lists start just past the source module's
    // entries, and the limits shrink by what the source holds.
    void continueSourceLists();
    // Update side, once the frame's shapes are in: walks the lists back from the last shape drawn, each
    // shape's cover drawer leaving out what covers holds whole and adding what it writes whole; a shape
    // left with nothing to draw is taken out of its list. Shapes without a cover drawer neither cover
    // nor are left out; a module that decides its order or materials on the draw side changes nothing.
    void dropCoveredShapes(CoverSet& covers);
    // Update side: whether any list holds a shape.
    bool hasShapes();
    // Whether the lists draw in the order added, each shape with its own material.
    virtual bool drawsAsAdded() const { return !_sortFlag->getUpdate().classifyAndSort; }
    SceneModelModule* getSourceModule() const { return _source; }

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
    std::uint32_t getPunchMax() const { return _PunchMaxNum; }
    std::uint32_t getTransMax() const { return _TransMaxNum; }
    std::uint32_t getKeyCapacity() const { return std::uint32_t(_keys.size()); }
    std::uint32_t getLayerKeyCapacity() const { return std::uint32_t(_layerKeys.size()); }

private:
    void classify(ModelBuffer& b, element::Shape* shape, std::uint16_t meshIndex, std::uint8_t flag);
    void addMeshShapes(ModelBuffer& b, element::Mesh* mesh, std::uint8_t flag, int line);
    void sortLayer();
    void sortByMaterial(EntryList<ShapeEntry>& list);
    void drawList(EntryList<ShapeEntry>& list, std::uint32_t max, const char* expression, int line,
                  element::Mesh*& marker, bool translucent);

    sync::SwapSyncTemplate<ModelBuffer> _buffer;
    std::uint32_t _MeshMaxNum, _ShapeMaxNum, _PunchMaxNum, _TransMaxNum;
    SceneModelModule* _source = nullptr;
    // Both sides' storage, for a module that owns it.
    std::unique_ptr<MeshEntry[]> _meshStorage[2];
    std::unique_ptr<ShapeEntry[]> _shapeStorage[2], _punchStorage[2], _transStorage[2];
    std::vector<std::uint64_t> _keys;
    std::vector<float> _depthKeys;
    std::vector<float> _layerKeys;
    sync::CopySyncTemplateUnsafe<SortFlag>* _sortFlag;
    sync::CopySyncTemplateUnsafe<bool>* _distanceSort;
    std::uint32_t _skipMask = 0;
    agate::Vector3 _sortPosition{0, 0, 0};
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
