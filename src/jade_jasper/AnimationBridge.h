// The views players sample a database through: node transforms, material colours and UV scrolls, cameras.
#pragma once

#include <cstdint>

#include "math/Matrix34.h"
#include "math/Quaternion.h"
#include "math/Vector3.h"
#include "math/Vector4.h"

namespace jade {

class AnimDatabase;
class nodeElement;
class materialElement;
class uvOffsetElement;
class cameraElement;

class AnimationBridgeBase {
public:
    enum Type : std::uint32_t { kNode = 1, kMaterial = 2, kCamera = 3 };
    AnimationBridgeBase(Type type, std::uint32_t frameCount, AnimDatabase* database)
        : _type(type), _frameCount(frameCount), _database(database)
    {
    }
    virtual ~AnimationBridgeBase() = default;
    AnimationBridgeBase(const AnimationBridgeBase&) = delete;
    AnimationBridgeBase& operator=(const AnimationBridgeBase&) = delete;
    virtual std::uint32_t getType() const { return _type; }
    AnimDatabase* getDatabase() const { return _database; }

protected:
    Type _type;
    std::uint32_t _frameCount;
    AnimDatabase* _database;
};

class AnimationBridge : public AnimationBridgeBase {
public:
    explicit AnimationBridge(AnimDatabase* database);

    std::uint32_t getTransformAnimNumber() const { return _uTransformAnimNumber; }
    std::uint16_t getFrameCount() const { return std::uint16_t(_frameCount & 0xFFFFu); }
    // Null (with a report) for an index at or past the node count.
    const char* getTransformTarget(std::uint32_t index) const;
    const nodeElement* getElement(std::uint32_t index) const;
    // The index must be below getTransformAnimNumber(); the reads check it
    // and give the identity transform otherwise.
    agate::Vector3 getTranslation(std::uint32_t index, float frame) const;
    agate::Vector3 getScale(std::uint32_t index, float frame) const;
    agate::Quaternion getRotation(std::uint32_t index, float frame, bool flip) const;
    // The four rotation curves (or defaults) at one frame, unflipped.
    agate::Quaternion getRotationAt(std::uint32_t index, float frame) const;
    // T · R · S of the node.
    agate::Matrix34 getNodeMatrix(std::uint32_t index, float frame) const;

private:
    std::uint32_t _uTransformAnimNumber;
    const nodeElement* _elements;
};

class ModelAnimationBridge : public AnimationBridgeBase {
public:
    explicit ModelAnimationBridge(AnimDatabase* database);

    std::uint16_t getFrameCount() const { return std::uint16_t(_frameCount & 0xFFFFu); }
    std::uint16_t getMaterialCount() const { return _materialCount; }
    std::uint16_t getUVCount() const { return _uUvAnimNumber; }
    const materialElement* getMaterialElement(std::uint32_t index) const;
    bool isOpacityAnimated(std::uint32_t index) const { return flagged(index, 0x8); }
    bool isDiffuseAnimated(std::uint32_t index) const { return flagged(index, 0x10); }
    bool isAmbientAnimated(std::uint32_t index) const { return flagged(index, 0x20); }
    bool isSpecularAnimated(std::uint32_t index) const { return flagged(index, 0x40); }
    bool isEmissiveAnimated(std::uint32_t index) const { return flagged(index, 0x100); }
    float getOpacity(std::uint32_t index, float frame) const;
    agate::Vector4 getDiffuse(std::uint32_t index, float frame) const { return colour(index, 0, frame); }
    agate::Vector4 getAmbient(std::uint32_t index, float frame) const { return colour(index, 1, frame); }
    agate::Vector4 getSpecular(std::uint32_t index, float frame) const { return colour(index, 2, frame); }
    agate::Vector4 getEmissive(std::uint32_t index, float frame) const { return colour(index, 4, frame); }
    // Null (with a report) for an index at or past the UV count.
    const uvOffsetElement* getUVOffsetElement(std::uint32_t index) const;
    agate::Vector4 getUVOffset(std::uint32_t index, float frame) const;

private:
    bool flagged(std::uint32_t index, std::uint32_t bit) const;
    agate::Vector4 colour(std::uint32_t index, int group, float frame) const;

    std::uint16_t _materialCount;
    const materialElement* _materials;
    std::uint16_t _uUvAnimNumber;
    const uvOffsetElement* _uvOffsets;
};

class CameraAnimationBridge : public AnimationBridgeBase {
public:
    explicit CameraAnimationBridge(AnimDatabase* database);
    std::uint16_t getFrameCount() const { return std::uint16_t(_frameCount & 0xFFFFu); }
    std::uint32_t getCameraCount() const { return _cameraCount; }
    const cameraElement* getCameraElement(std::uint32_t index) const;

private:
    std::uint32_t _cameraCount;
    const cameraElement* _cameras;
};

// Spherical interpolation, the sign going with a so that the shorter arc is
// taken; not normalised.
agate::Quaternion slerp(const agate::Quaternion& a, const agate::Quaternion& b, float u);
// q ⊗ (0, 1, 0, 0).
agate::Quaternion flipQuaternion(const agate::Quaternion& q);
// T · R · S: rotation from q, columns scaled by s, translation t.
agate::Matrix34 composeNodeMatrix(const agate::Vector3& t, const agate::Quaternion& q, const agate::Vector3& s);

namespace util {
// The program's polynomial sine: quarter-wave reduction, then Taylor terms.
float fastSin(float radians);
} // namespace util

} // namespace jade
