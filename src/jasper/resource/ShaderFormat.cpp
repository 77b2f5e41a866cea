// Shader formats: parameter declarations, the value hand-over to the shader command, usage of semantics.
#include "jasper/resource/ShaderFormat.h"

#include <cstring>

#include "basalt/CheckReport.h"
#include "jasper/resource/Shader.h"

namespace jasper::resource {

namespace {
// Keeps the named parameter layout that shaders are written for and hands the current values to a
// shader command. The add functions all go through declare, which indexes _ParamArray by id;
// Shader::build later reads those entries to look up handles. apply lets the derived class store
// value pointers through setParameters and setParameter, then passes them on group by group. The
// camera flag and light masks record which special parameters were declared, and getUsage reduces
// them to what one compiled shader has.
const char* const kSourcePath = "src/jasper/resource/ShaderFormat";

// The text must not be null. The caller owns the copy and frees it with delete[].
char* copyOf(const char* text)
{
    std::size_t n = std::strlen(text) + 1;
    char* copy = new char[n];
    std::memcpy(copy, text, n);
    return copy;
}
} // namespace

ShaderFormat::ShaderFormat(bool vertex) : _vertex(vertex) { reset(vertex); }

ShaderFormat::~ShaderFormat()
{
    if (ShaderFormatRegistry* registry = ShaderFormatRegistry::getInstance())
        registry->remove(this);
    clearParameters();
    delete[] _pName;
}

void ShaderFormat::clearParameters()
{
    // Parameter has no destructor, so the names must be freed here before the entries go. That
    // also lets _ParamArray grow by plain copies without freeing a name twice.
    for (Parameter& p : _ParamArray)
        delete[] p.name;
    _ParamArray.clear();
    for (auto& group : _groups)
        group.clear();
}

void ShaderFormat::reset(bool vertex)
{
    _lightPositions = 0;
    _lightDirections = 0;
    _cameraPosition = 0;
    _textureNumber = 0;
    _vertex = vertex;
    clearParameters();
    _inCallback = false;
    delete[] _pName;
    _pName = nullptr;
    // The registry ignores a format it already lists, so a repeated reset leaves one entry. A
    // format constructed while no registry exists is not listed unless reset runs again later.
    if (ShaderFormatRegistry* registry = ShaderFormatRegistry::getInstance())
        registry->add(this);
}

void ShaderFormat::setName(const char* name)
{
    if (_pName != nullptr)
        ore::logFailedCheck("oreGfx", "Name is already set.", "_pName == NULL", kSourcePath, __LINE__);
    delete[] _pName;
    _pName = name != nullptr ? copyOf(name) : nullptr;
}

void ShaderFormat::declare(const char* name, std::uint32_t id, std::uint32_t group, std::uint8_t texture,
                           std::uint32_t semantic, std::uint8_t semanticIndex)
{
    if (name == nullptr) {
        ore::logFailedCheck("oreGfx", "invalid argument.", "pname", kSourcePath, __LINE__);
        return;
    }
    if (group >= kGroupCount) {
        ore::logFailedCheck("oreGfx", "out of range.", "group < 5", kSourcePath, __LINE__);
        return;
    }
    // Ids may leave gaps: declaring id 5 first makes six entries, and 0 to 4 keep a null name,
    // which Shader::build skips.
    if (id >= _ParamArray.size())
        _ParamArray.resize(std::size_t(id) + 1);
    Parameter& p = _ParamArray[id];
    delete[] p.name;
    p.name = copyOf(name);
    p.texture = texture;
    p.semantic = semantic;
    p.semanticIndex = semanticIndex;
    p.setInCallback = 0;
    p.value = nullptr;
    _groups[group].push_back(id);
}

void ShaderFormat::addTexture(const char* name, std::uint32_t id, std::uint32_t group)
{
    declare(name, id, group, 1, kPlain, 0);
}

void ShaderFormat::addParameter(const char* name, std::uint32_t id, std::uint32_t group)
{
    declare(name, id, group, 0, kPlain, 0);
}

void ShaderFormat::addCameraPosition(const char* name, std::uint32_t id)
{
    _cameraPosition = 1;
    declare(name, id, 1, 0, kCameraPosition, 0);
}

void ShaderFormat::addLightPosition(std::uint32_t index, const char* name, std::uint32_t id)
{
    // The mask has 16 bits, hence the limit. Index 3 sets 0x0008; a second call for it returns
    // here, so the first declaration stands.
    if (index >= 16 || (_lightPositions & (1u << index)) != 0)
        return;
    _lightPositions = std::uint16_t(_lightPositions | (1u << index));
    declare(name, id, 1, 0, kLightPosition, std::uint8_t(index));
}

void ShaderFormat::addLightDirection(std::uint32_t index, const char* name, std::uint32_t id)
{
    // Positions and directions have separate masks, so one light index can have both.
    if (index >= 16 || (_lightDirections & (1u << index)) != 0)
        return;
    _lightDirections = std::uint16_t(_lightDirections | (1u << index));
    declare(name, id, 1, 0, kLightDirection, std::uint8_t(index));
}

void ShaderFormat::setParameter(std::uint32_t id, const void* value)
{
    if (!(std::uint32_t(_ParamArray.size()) > id)) {
        ore::logFailedCheck("oreGfx", "out of range.", "(u32)_ParamArray.size() > ID", kSourcePath, __LINE__);
        return;
    }
    // Only the pointer is kept. What it points to must stay valid until apply has passed it on, or
    // until it is replaced when set outside the callback.
    _ParamArray[id].value = value;
    _ParamArray[id].setInCallback = _inCallback ? 1 : 0;
}

void ShaderFormat::apply(ShaderParameterSink& shaderCommand, scene::element::Mesh* owner, std::uint32_t ownerData,
                         scene::element::Material* material, void* userArg)
{
    // Returning here skips setParameters as well, so stored values stay as they were.
    if (!shaderCommand.hasShader())
        return;
    // While this is true, setParameter marks values as belonging to this one apply, and the loop
    // at the end clears them.
    _inCallback = true;
    setParameters(owner, ownerData, material, userArg);
    _inCallback = false;
    for (std::uint32_t g = 0; g < kGroupCount; ++g) {
        shaderCommand.startGroup(g);
        // Unset values are passed as null too; dropping them is left to the sink.
        for (std::uint32_t id : _groups[g])
            shaderCommand.addParameter(id, _ParamArray[id].value, g);
    }
    // Values set for this one apply are gone afterwards; the others stay until replaced.
    for (Parameter& p : _ParamArray)
        if (p.setInCallback != 0)
            p.value = nullptr;
}

ShaderFormat::Usage ShaderFormat::getUsage(const Shader& shader) const
{
    // Starts from everything declared and takes away what the shader lacks. With light positions 0
    // and 2 declared (0x5) and the parameter of light 2 missing, 0x5 & ~0x4 leaves 0x1. Before the
    // shader's first build it has no slots, so every special parameter is taken away.
    Usage usage{_cameraPosition, _lightPositions, _lightDirections};
    for (std::uint32_t id = 0; id < _ParamArray.size(); ++id) {
        const Parameter& p = _ParamArray[id];
        if (p.semantic == kPlain || shader.findParameter(id) != nullptr)
            continue;
        if (p.semantic == kCameraPosition)
            usage.cameraPosition = 0;
        else if (p.semantic == kLightPosition)
            usage.lightPositions = std::uint16_t(usage.lightPositions & ~(1u << p.semanticIndex));
        else if (p.semantic == kLightDirection)
            usage.lightDirections = std::uint16_t(usage.lightDirections & ~(1u << p.semanticIndex));
    }
    return usage;
}

void ShaderFormat::prepareCommand(ShaderParameterSink& shaderCommand) const
{
    // The total counts undeclared ids in gaps as well; the sampler number is the one given to
    // setTextureNumber, not a count of addTexture calls.
    shaderCommand.reserve(std::uint32_t(_ParamArray.size()), _textureNumber);
}

} // namespace jasper::resource
