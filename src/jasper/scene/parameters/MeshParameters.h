// The values one mesh's shaders read: world matrix, world-view-projection, camera and local lights in object space.
#pragma once

#include <cstdint>

#include "jasper/resource/ShaderFormat.h"
#include "jasper/sync/SyncValue.h"
#include "math/Matrix34.h"
#include "math/Matrix44.h"
#include "math/Vector3.h"

namespace jasper::scene::parameters {

// What a mesh's materials use of the local lights: bit i of a mask stands for light i.
struct LightUsage {
    std::uint8_t flags = 0;
    std::uint16_t pointMask = 0;
    std::uint16_t directionMask = 0;
};

// Position of the mask's highest set bit plus one; 0 for an empty mask.
std::uint8_t maskSlotCount(const std::uint16_t& mask);

class MeshParameters {
public:
    MeshParameters();
    MeshParameters(const MeshParameters&) = delete;
    MeshParameters& operator=(const MeshParameters&) = delete;
    ~MeshParameters();

    // Records what the mesh's shaders read and creates the local light values.
    void setup(const resource::ShaderFormat::Usage& usage);
    // Stores both masks; each size is the position of the mask's highest bit plus one.
    void setMasks(std::uint16_t positionMask, std::uint16_t directionMask);

    // After a material changed its shaders: stores both masks and their
    // used slot counts, never more than the capacities the set-up made, so
    // the per-frame light update stays inside the slot arrays.
    MeshParameters& updateLocalLightMasks(const LightUsage& usage);
    std::uint8_t getPositionCapacity() const { return _posCapacity; }
    std::uint8_t getDirectionCapacity() const { return _direcCapacity; }

    sync::SyncValueTemplateUnsafe<agate::Matrix34>& getWorldMatrix() { return _worldMatrix; }
    sync::SyncValueTemplateDTOnlyUnsafe<agate::Matrix44>& getWorldViewProjection() { return _worldViewProjection; }
    sync::SyncValueTemplateDTOnlyUnsafe<agate::Vector3>& getCameraPosition() { return _cameraPosition; }
    // Null (with a report) for an index not below the size.
    sync::SyncValueTemplateDTOnlyUnsafe<agate::Vector3>* getLocalLightPosition(std::uint32_t idx);
    sync::SyncValueTemplateDTOnlyUnsafe<agate::Vector3>* getLocalLightDirection(std::uint32_t idx);

    std::uint8_t getPositionMax() const { return _posMax; }
    std::uint8_t getDirectionMax() const { return _direcMax; }
    std::uint16_t getPositionMask() const { return _positionMask; }
    std::uint16_t getDirectionMask() const { return _directionMask; }
    bool usesLocalLights() const { return _usesLocalLights != 0; }
    bool usesCamera() const { return _usesCamera != 0; }
    // The inverse of the draw value of the world matrix.
    void updateInverseWorld();
    const agate::Matrix34& getInverseWorld() const { return _inverseWorld; }

    static std::uint8_t maskSize(std::uint16_t mask);

private:
    void freeLights();

    sync::SyncValueTemplateUnsafe<agate::Matrix34> _worldMatrix;
    sync::SyncValueTemplateDTOnlyUnsafe<agate::Matrix44> _worldViewProjection;
    // _posMax position values, then _direcMax direction values.
    sync::SyncValueTemplateDTOnlyUnsafe<agate::Vector3>* _localLights = nullptr;
    std::uint8_t _posMax = 0, _direcMax = 0;
    std::uint8_t _posCapacity = 0, _direcCapacity = 0;
    std::uint16_t _positionMask = 0, _directionMask = 0;
    std::uint8_t _usesLocalLights = 0;
    std::uint8_t _usesCamera = 0;
    sync::SyncValueTemplateDTOnlyUnsafe<agate::Vector3> _cameraPosition;
    agate::Matrix34 _inverseWorld = agate::Matrix34::identity();
};

} // namespace jasper::scene::parameters
