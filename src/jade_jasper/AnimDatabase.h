// One loaded animation: the reflected scene header, the element tables, the key pools, the names and the bridges.
#pragma once

#include <cstddef>
#include <cstdint>

#include "jade_jasper/AnimCurve.h"
#include "jade_jasper/AnimElements.h"
#include "jade_jasper/JadeString.h"
#include "jade_jasper/JadeVector.h"
#include "jade_jasper/Libjade.h"
#include "objects/ObjectVector.h"
#include "objects/String.h"

namespace jade {

namespace util {
class chunkHeaderInfo;
}

class AnimationBridge;
class ModelAnimationBridge;
class CameraAnimationBridge;

class SceneProperty : public obsidian::Object {
    OBSIDIAN_RECORD(SceneProperty, obsidian::Object)
public:
    obsidian::s32 _magicWord;
    obsidian::s32 _frameNumber;
    bool _bQuaternion;
    bool _bIgnoreParentScale;
    obsidian::s32 _cameraNumber;
    obsidian::s32 _cameraAnimationNumber;
    obsidian::s32 _sceneNodeNumber;
    obsidian::s32 _transformAnimationNumber;
    obsidian::s32 _materialAnimationNumber;
    obsidian::s32 _uvOffsetAnimationNumber;
    obsidian::u16 _customParameterSetNumber;
    obsidian::String _animationName;
};

class AnimDatabase : public obsidian::Object {
    OBSIDIAN_RECORD(AnimDatabase, obsidian::Object)
public:
    void initialize() override;
    // Deletes the bridges, unregisters the id and empties every table.
    void finalize() override;
    bool postDeserialize(obsidian::u32 version) override;

    // Builds a database from a container read with copies; null (with a
    // report for a fault of the data) when chunk 0 is no database or when
    // a count, kind, range or name index does not fit what was loaded.
    static AnimDatabase* load(util::chunkHeaderInfo& container);

    bool hasNodeAnimation() const { return _nodeBridge != nullptr; }
    bool hasMaterialAnimation() const;
    bool hasUVAnimation() const;
    bool hasCameraAnimation() const { return _cameraBridge != nullptr; }

    const char* getAnimationName() const;
    std::int32_t getFrameNumber() const;

    SceneProperty* _pSceneProperty; // owned

    std::uint32_t _id = 0;
    util::jadeVector<cameraElement> _cameras;
    util::jadeVector<nodeElement> _nodes;
    util::jadeVector<materialElement> _materials;
    util::jadeVector<uvOffsetElement> _uvOffsets;
    util::jadeVector<splineKeyFloatInfo> _floatKeys;
    util::jadeVector<splineKeyShortInfo> _shortKeys;
    util::jadeVector<float> _floatSamples;
    util::jadeVector<std::int16_t> _shortSamples;
    jadeString _names;
    AnimationBridge* _nodeBridge = nullptr;
    ModelAnimationBridge* _materialBridge = nullptr;
    CameraAnimationBridge* _cameraBridge = nullptr;
    std::uint32_t _formatVersion = 0;
    // Set by load: the UV records were read with the newest layout family.
    bool _newLayouts = false;
};

class AnimPackage : public obsidian::Object {
    OBSIDIAN_RECORD(AnimPackage, obsidian::Object)
public:
    obsidian::ObjectVector _animDatabaseVector;
};

// The file contents of an animation container of size bytes; id 0 takes
// the lowest free id of the animation system. Null when no system runs,
// no id is free, the id is taken or out of range, or the data is bad.
AnimDatabase* createAnimDatabase(const void* buffer, std::size_t size, std::uint32_t id);

} // namespace jade
