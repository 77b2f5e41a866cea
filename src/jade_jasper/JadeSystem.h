// The animation library's process-wide object: the id registry of loaded databases and the channel names.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "basalt/util/HashMap/HashMap.h"

namespace obsidian {
class SerializeHandler;
}

namespace jade {

class AnimDatabase;

class jadeSystem {
public:
    // The one instance; a second create while it exists does nothing.
    static jadeSystem* create(std::uint32_t maxAnimDatabaseNum, std::uint32_t maxUVAnimNum);
    static void destroy();
    static jadeSystem* getInstance() { return s_instance; }

    virtual ~jadeSystem();
    jadeSystem(const jadeSystem&) = delete;
    jadeSystem& operator=(const jadeSystem&) = delete;

    void configureChannels();
    void setUVScrollName(const char* name, std::uint32_t index);
    const char* getUVScrollName(std::uint32_t index) const;

    // The lowest free id (1 ... capacity), 0 when all are taken.
    std::uint32_t allocFreeId() const;
    // Null (with a report) for id 0 or above the capacity.
    AnimDatabase* get(std::uint32_t id) const;
    // False (with a report) for a null database or an id out of range.
    bool registerDatabase(AnimDatabase* database, std::uint32_t id);
    void unregisterDatabase(std::uint32_t id);
    // The id the name map holds for an animation name, 0 when none.
    std::uint32_t findId(const char* animationName) const;

    std::uint32_t getCapacity() const { return _maxAnimDatabaseNum; }
    std::uint32_t getMaxUVAnimNum() const { return _maxUVAnimNum; }
    const char* getOpacityName() const { return _opacityName.c_str(); }
    const char* getDiffuseName() const { return _diffuseName.c_str(); }
    const char* getAmbientName() const { return _ambientName.c_str(); }
    const char* getSpecularName() const { return _specularName.c_str(); }
    const char* getEmissiveName() const { return _emissiveName.c_str(); }
    std::uint32_t getOpacityMask() const { return _opacityMask; }

private:
    jadeSystem(std::uint32_t maxAnimDatabaseNum, std::uint32_t maxUVAnimNum);

    static jadeSystem* s_instance;

    std::vector<AnimDatabase*> _table;
    ore::HashMap<std::uint32_t> _names;
    std::uint32_t _maxAnimDatabaseNum;
    std::string _opacityName, _diffuseName, _ambientName, _specularName, _emissiveName;
    std::vector<std::string> _uvScrollNames;
    std::uint32_t _maxUVAnimNum;
    std::uint32_t _opacityMask = 0;
    obsidian::SerializeHandler* _handlers[2] = {};
};

} // namespace jade
