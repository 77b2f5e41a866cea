// The animation library's process-wide object: the id registry of loaded databases and the channel names.
#include "jade_jasper/JadeSystem.h"

#include "basalt/CheckReport.h"
#include "jade_jasper/AnimDatabase.h"
#include "objects/Serializer.h"

namespace jade {

namespace {
// Keeps a fixed-size table of databases addressed by ids from 1 to the capacity, beside a map from
// animation name to id. Registration fills both, and unregistration takes the name from the table
// entry to clear both. The object also holds the material parameter names that players use to find
// their channels, so these should be set before animations are bound.
constexpr const char* kSource = "src/jade_jasper/JadeSystem.cpp";
}

jadeSystem* jadeSystem::s_instance = nullptr;

jadeSystem* jadeSystem::create(std::uint32_t maxAnimDatabaseNum, std::uint32_t maxUVAnimNum)
{
    // The capacities count only on the call that creates the instance; later calls get the
    // existing one with its original sizes.
    if (s_instance == nullptr)
        s_instance = new jadeSystem(maxAnimDatabaseNum, maxUVAnimNum);
    return s_instance;
}

void jadeSystem::destroy()
{
    // The pointer is cleared only after the delete, so databases finalized by the destructor can
    // still reach this object through getInstance().
    delete s_instance;
    s_instance = nullptr;
}

jadeSystem::jadeSystem(std::uint32_t maxAnimDatabaseNum, std::uint32_t maxUVAnimNum)
    : _table(maxAnimDatabaseNum, nullptr), _maxAnimDatabaseNum(maxAnimDatabaseNum), _opacityName("opacity"),
      _diffuseName("diffuse"), _ambientName("ambient"), _specularName("specular"), _emissiveName("emissive"),
      _uvScrollNames(maxUVAnimNum), _maxUVAnimNum(maxUVAnimNum)
{
    _names.init(int(maxAnimDatabaseNum), 0);
    _handlers[0] = new obsidian::SerializeHandlerBinary;
    _handlers[1] = new obsidian::SerializeHandlerBinary;
    obsidian::Serializer::registerHandler(_handlers[0], "jdc");
    obsidian::Serializer::registerHandler(_handlers[1], "jdp");
    const char* uv[] = {"tsUVScrollUV0", "tsUVScrollUV1", "tsUVScrollSpecular", "tsUVScrollNormal",
                        "tsUVScrollIncandescence"};
    for (std::uint32_t i = 0; i < 5 && i < maxUVAnimNum; ++i)
        _uvScrollNames[i] = uv[i];
}

jadeSystem::~jadeSystem()
{
    for (std::uint32_t i = 0; i < _table.size(); ++i)
        if (_table[i] != nullptr)
            _table[i]->release(); // its finalize unregisters it
    // Cleared after the releases, because unregisterDatabase() still searches the map.
    _names.clear();
    for (obsidian::SerializeHandler*& h : _handlers) {
        // Unregistering comes before the delete so that the serializer is not left with a pointer
        // to a dead handler.
        obsidian::Serializer::unregisterHandler(h);
        delete h;
        h = nullptr;
    }
}

void jadeSystem::configureChannels()
{
    // Opacity and diffuse now share one parameter, and mask 8 makes players write opacity into the
    // w component of that vector. The ambient name stays as it was.
    _opacityName = "diffuse";
    _opacityMask = 8;
    _diffuseName = "diffuse";
    _specularName = "specular";
    _emissiveName = "incandescence";
    setUVScrollName("tsUVScrollUV0", 0);
}

void jadeSystem::setUVScrollName(const char* name, std::uint32_t index)
{
    if (index >= _maxUVAnimNum) {
        ore::logCheckWarning("oreAnim", "index is over the capasity.", "index < _maxUVAnimNum", kSource, __LINE__);
        return;
    }
    _uvScrollNames[index] = name != nullptr ? name : "";
}

const char* jadeSystem::getUVScrollName(std::uint32_t index) const
{
    if (index >= _maxUVAnimNum) {
        ore::logCheckWarning("oreAnim", "index is over the capasity.", "index < _maxUVAnimNum", kSource, __LINE__);
        return "";
    }
    return _uvScrollNames[index].c_str();
}

// Does not reserve the id: until registerDatabase() fills the slot, a second call returns the same
// one. With slots 0 and 1 taken and slot 2 empty the result is 3.
std::uint32_t jadeSystem::allocFreeId() const
{
    for (std::uint32_t i = 0; i < _maxAnimDatabaseNum; ++i)
        if (_table[i] == nullptr)
            return i + 1;
    return 0;
}

AnimDatabase* jadeSystem::get(std::uint32_t id) const
{
    if (id == 0) {
        ore::logFailedCheck("oreAnim", "idに0は指定できません", "0 < id", kSource, __LINE__);
        return nullptr;
    }
    if (id > _maxAnimDatabaseNum) {
        ore::logFailedCheck("oreAnim", "登録最大数を越えたIDが指定されています", "id <= _maxAnimDatabaseNum", kSource,
                            __LINE__);
        return nullptr;
    }
    // An id in range whose slot is empty gives null without a report.
    return _table[id - 1];
}

bool jadeSystem::registerDatabase(AnimDatabase* database, std::uint32_t id)
{
    if (database == nullptr) {
        ore::logFailedCheck("oreAnim", "invalid value AnimDatabase* pDB", "pDB != 0", kSource, __LINE__);
        return false;
    }
    if (id == 0 || id > _maxAnimDatabaseNum) {
        get(id); // reports
        return false;
    }
    database->_id = id;
    _table[id - 1] = database;
    _names.insert(database->getAnimationName(), id);
    return true;
}

void jadeSystem::unregisterDatabase(std::uint32_t id)
{
    if (id == 0 || id > _maxAnimDatabaseNum || _table[id - 1] == nullptr)
        return;
    // The name is read from the database, so this lookup must come before the slot is cleared.
    const int entry = _names.find(_table[id - 1]->getAnimationName());
    if (entry != _names.end())
        _names.remove(entry);
    _table[id - 1] = nullptr;
}

std::uint32_t jadeSystem::findId(const char* animationName) const
{
    const int entry = _names.find(animationName != nullptr ? animationName : "");
    return entry != _names.end() ? _names.value(entry) : 0;
}

} // namespace jade
