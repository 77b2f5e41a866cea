// The reflected animation records and the queries of a loaded database.
#include "jade_jasper/AnimDatabase.h"

#include "jade_jasper/AnimationBridge.h"
#include "jade_jasper/JadeSystem.h"

namespace jade {

// Registers the reflected records of a loaded animation with their defaults and answers queries on
// it. Deserialisation fills the scene header, while the tables, key pools and bridges come from
// AnimDatabase::load, so the queries treat a null header or bridge as no animation, an empty name
// or zero frames. finalize() takes down what the load built.
OBSIDIAN_DEFINE_RECORD(jade, SceneProperty, Libjade)
{
    OBSIDIAN_FIELD(_magicWord, s32, 0x484D4130);
    OBSIDIAN_FIELD(_frameNumber, s32, 0);
    OBSIDIAN_FIELD(_bQuaternion, bool, true);
    OBSIDIAN_FIELD(_bIgnoreParentScale, bool, false);
    OBSIDIAN_FIELD(_cameraNumber, s32, 0);
    OBSIDIAN_FIELD(_cameraAnimationNumber, s32, 0);
    OBSIDIAN_FIELD(_sceneNodeNumber, s32, 0);
    OBSIDIAN_FIELD(_transformAnimationNumber, s32, 0);
    OBSIDIAN_FIELD(_materialAnimationNumber, s32, 0);
    OBSIDIAN_FIELD(_uvOffsetAnimationNumber, s32, 0);
    OBSIDIAN_FIELD(_customParameterSetNumber, u16, 0);
    OBSIDIAN_FIELD(_animationName, String);
}

OBSIDIAN_DEFINE_RECORD(jade, AnimDatabase, Libjade)
{
    OBSIDIAN_REFERENCE(_pSceneProperty, SceneProperty, true);
}

OBSIDIAN_DEFINE_RECORD(jade, AnimPackage, Libjade)
{
    OBSIDIAN_REFERENCE_ARRAY(_animDatabaseVector, AnimDatabase, true, false);
}

void AnimDatabase::initialize() {}

// Bridges go first because they hold raw pointers into the tables, and elements go before the key
// pools because their curves point into them. Each pointer and the id are cleared, so a second
// call finds nothing left to delete or unregister.
void AnimDatabase::finalize()
{
    delete _nodeBridge;
    delete _materialBridge;
    delete _cameraBridge;
    _nodeBridge = nullptr;
    _materialBridge = nullptr;
    _cameraBridge = nullptr;
    // The id is given up only while the system still maps it to this object; another database
    // under that id stays registered.
    if (_id != 0) {
        if (jadeSystem* system = jadeSystem::getInstance(); system != nullptr && system->get(_id) == this)
            system->unregisterDatabase(_id);
        _id = 0;
    }
    _cameras.setCount(0);
    _nodes.setCount(0);
    _materials.setCount(0);
    _uvOffsets.setCount(0);
    _floatKeys.setCount(0);
    _shortKeys.setCount(0);
    _floatSamples.setCount(0);
    _shortSamples.setCount(0);
}

bool AnimDatabase::postDeserialize(obsidian::u32 version)
{
    _formatVersion = version;
    return true;
}

// The bridge also exists for a database with UV offsets alone, so its material count decides, not
// its presence.
bool AnimDatabase::hasMaterialAnimation() const
{
    return _materialBridge != nullptr && _materialBridge->getMaterialCount() != 0;
}

bool AnimDatabase::hasUVAnimation() const { return _materialBridge != nullptr && _materialBridge->getUVCount() != 0; }

const char* AnimDatabase::getAnimationName() const
{
    return _pSceneProperty != nullptr ? _pSceneProperty->_animationName.c_str() : "";
}

std::int32_t AnimDatabase::getFrameNumber() const
{
    return _pSceneProperty != nullptr ? _pSceneProperty->_frameNumber : 0;
}

} // namespace jade
