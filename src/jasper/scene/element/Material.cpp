// Material: shader replacement at the sync point, forced textures, parameter and state overrides, and its draw.
#include "jasper/scene/element/Material.h"

#include <algorithm>
#include <cstring>

#include "basalt/CheckReport.h"
#include "jasper/resource/ResourceManager.h"
#include "jasper/resource/Shader.h"
#include "jasper/resource/Texture.h"
#include "jasper/sync/SyncList.h"

namespace jasper::scene::element {

namespace {
// Setters on the update side collect changes, and draw() turns the result into device commands.
// Shader, dirty and override changes go into the update copy of NextState, and queue() puts the
// material on the SyncList once. sync() then carries them from the draw copy into the shader
// commands, the usage and the override mask. Own render-state values travel apart from this,
// through the copy-synced own record. draw() picks each render-state field from that record or
// from the State, and skips the whole step when the shared cache shows that the device already
// holds it.
const char* const kSourcePath = "src/jasper/scene/element/Material";

// The State whose render state the device holds from the last material draw,
// with the draw copy of its record at that time: a record changed since
// (by a direct setter) no longer matches.
struct StateCache {
    // Compared as an address and never dereferenced, so no reference is held on it.
    const resource::State* state = nullptr;
    resource::State::StateParam param;
};
// One cache serves all materials, because they draw to the same device. A null state means nothing
// is known, so the next draw with a State applies everything.
StateCache g_stateCache;

Material::RequirementUpdate g_requirementUpdate = nullptr;

// Example: with shift 5 and bits 5, the word 0xA3 gives 5. bits has to stay below 32, or the shift
// that builds the mask is undefined.
std::uint32_t field(std::uint32_t word, std::uint32_t shift, std::uint32_t bits)
{
    return (word >> shift) & ((1u << bits) - 1);
}
// Clears the field, then writes the value cut to the field's width, so the neighbours in the word
// keep their bits. Example: shift 28, bits 3 and value 2 use the mask 0x70000000 and store
// 0x20000000.
void put(std::uint32_t& word, std::uint32_t shift, std::uint32_t bits, std::uint32_t value)
{
    const std::uint32_t mask = ((1u << bits) - 1) << shift;
    word = (word & ~mask) | ((value << shift) & mask);
}
bool flag(const resource::State::StateParam& p, std::uint32_t bit) { return ((p.flags >> bit) & 1u) != 0; }

// The masks are ORed bit by bit: light masks 0x1 and 0x2 give 0x3, so a light counts as soon as
// either stage uses it.
resource::ShaderFormat::Usage merge(resource::ShaderFormat::Usage a, resource::ShaderFormat::Usage b)
{
    return {std::uint8_t(a.cameraPosition | b.cameraPosition), std::uint16_t(a.lightPositions | b.lightPositions),
            std::uint16_t(a.lightDirections | b.lightDirections)};
}
} // namespace

void Material::setRequirementUpdate(RequirementUpdate update) { g_requirementUpdate = update; }

Material::Material() : _ownRecord(new sync::CopySyncTemplate<resource::State::StateParam>) {}

Material::~Material()
{
    if (_state != nullptr)
        _state->release();
    // Both copies can hold a counted shader that no sync has taken over, so each pending reference
    // is given back here.
    for (std::uint32_t i = 0; i < 2; ++i) {
        NextState& s = _nextState.get(i);
        if (s.pendingVertex != nullptr)
            s.pendingVertex->release();
        if (s.pendingPixel != nullptr)
            s.pendingPixel->release();
        s.pendingVertex = s.pendingPixel = nullptr;
    }
    for (sync::SyncTextureTemplate*& slot : _pForceSyncTextures)
        if (slot != nullptr) {
            slot->deleteLater();
            slot = nullptr;
        }
    _userParameters.clear();
    _ownRecord->deleteLater();
    // Only the address is compared, since the State may already be gone after the release above.
    if (g_stateCache.state == _state)
        resetStateCache();
}

bool Material::isMaterial(const void* object)
{
    return object != nullptr && static_cast<const Material*>(object)->_typeTag == kTypeTag;
}

// Needed after other code has changed the device's render state: draw() would otherwise skip a
// State it believes is still applied.
void Material::resetStateCache() { g_stateCache.state = nullptr; }

// Callers store their change before calling this. Without a SyncList, sync() runs inside the call,
// and a change stored afterwards would miss it.
void Material::queue()
{
    NextState& s = _nextState.getUpdate();
    if (s.queued)
        return;
    // The flag stays up until sync() clears it on the copy it consumes, so many setter calls lead
    // to one list entry.
    s.queued = true;
    if (sync::SyncList* list = sync::SyncList::getInstance())
        list->push(this);
    else
        sync(); // no sync point to wait for
}

// ---- wiring

void Material::setState(resource::State* state)
{
    if (state == nullptr) {
        ore::logFailedCheck("oreGfx", "invalid argument.", "pstate", kSourcePath, __LINE__);
        return;
    }
    // Referenced before the old one is released, so that setting the same State again can't drop
    // its last reference in between.
    state->addRef();
    if (_state != nullptr)
        _state->release();
    _state = state;
    // The applied overrides are dropped at once, and the effective pointers aim at the State's own
    // flags, so a later change to those flags shows through without a copy.
    _overrideMask = 0;
    _effectiveAlphaTest = &state->alphaTestFlag();
    _effectiveAlphaBlend = &state->alphaBlendFlag();
    // Only these two flags are taken from the new State; the own record keeps what earlier setters
    // wrote into it.
    _ownAlphaTest = *_effectiveAlphaTest;
    _ownAlphaBlend = *_effectiveAlphaBlend;
    // The low 12 bits of the sort key hold the State's sort id. A larger id is cut: 0x1005 becomes
    // 0x005.
    _sortKey = (_sortKey & ~std::uint64_t(0xFFF)) | (state->getSortId() & 0xFFFu);
}

void Material::setOwner(Mesh* mesh, std::uint16_t sortValue)
{
    // Bits 12 to 23 of the sort key belong to the mesh: a sortValue of 5 adds 0x5000, and a null
    // mesh leaves them 0.
    _sortKey &= ~(std::uint64_t(0xFFF) << 12);
    if (mesh != nullptr)
        _sortKey |= std::uint64_t(sortValue) << 12;
    _owner = mesh;
}

std::uint32_t Material::getStateTextureNumber() const
{
    return _state != nullptr ? _state->getSyncTextureNumber() : 0;
}

// ---- shaders

void Material::setVertexShaderFormat(resource::ShaderFormat* format)
{
    // Both checks only report, and the new format is installed either way. It has to be there
    // ahead of the shader, because setVertexShader compares the shader's format with it.
    if (_vertexShader.getFormat() != nullptr)
        ore::logFailedCheck("oreGfx", "not allowed to change ShaderFormat.", "_VertexShader.getFormat() == NULL",
                            kSourcePath, __LINE__);
    if (format != nullptr && !format->isVertexShader())
        ore::logFailedCheck("oreGfx", "wrong type.", "pformat->isVertexShader() == true", kSourcePath, __LINE__);
    _vertexShader.setFormat(format);
}

void Material::setPixelShaderFormat(resource::ShaderFormat* format)
{
    if (_pixelShader.getFormat() != nullptr)
        ore::logFailedCheck("oreGfx", "not allowed to change ShaderFormat.", "_PixelShader.getFormat() == NULL",
                            kSourcePath, __LINE__);
    if (format != nullptr && format->isVertexShader())
        ore::logFailedCheck("oreGfx", "wrong type.", "pformat->isVertexShader() == false", kSourcePath, __LINE__);
    _pixelShader.setFormat(format);
}

void Material::setVertexShader(resource::Shader* shader, std::uint32_t userArg)
{
    if (shader != nullptr && _vertexShader.getFormat() != shader->getFormat())
        ore::logFailedCheck("oreGfx", "not allowed to set VertexShader to have different ShaderFormat.",
                            "_VertexShader.getFormat() == pshader->getFormat()", kSourcePath, __LINE__);
    NextState& s = _nextState.getUpdate();
    // The current shader counts as a repeat only while nothing is queued. With A in place and B
    // pending, setting A must still replace B. Null withdraws a pending shader but never removes
    // the one in place, and a call that returns here doesn't store its userArg.
    if (s.pendingVertex == shader || (!s.queued && _vertexShader.getShader() == shader))
        return;
    if (s.pendingVertex != nullptr)
        s.pendingVertex->release();
    // The reference taken for the pending shader is given back by syncStage, or by a later setter
    // call or the destructor if no sync comes first.
    s.pendingVertex = shader;
    if (shader != nullptr)
        shader->addRef();
    s.vertexUserArg = userArg;
    queue();
}

// Takes the same steps as setVertexShader on the pixel half of NextState. When both shaders are
// set before a sync, the material is queued once and both switch in the same sync().
void Material::setPixelShader(resource::Shader* shader, std::uint32_t userArg)
{
    if (shader != nullptr && _pixelShader.getFormat() != shader->getFormat())
        ore::logFailedCheck("oreGfx", "not allowed to set PixelShader to have different ShaderFormat.",
                            "_PixelShader.getFormat() == pshader->getFormat()", kSourcePath, __LINE__);
    NextState& s = _nextState.getUpdate();
    if (s.pendingPixel == shader || (!s.queued && _pixelShader.getShader() == shader))
        return;
    if (s.pendingPixel != nullptr)
        s.pendingPixel->release();
    s.pendingPixel = shader;
    if (shader != nullptr)
        shader->addRef();
    s.pixelUserArg = userArg;
    queue();
}

// Read from the formats, so it is available before a shader is set, while getUsage() tells what
// the shaders in place use.
resource::ShaderFormat::Usage Material::getDeclaredUsage() const
{
    const resource::ShaderFormat* vs = _vertexShader.getFormat();
    const resource::ShaderFormat* ps = _pixelShader.getFormat();
    if (vs == nullptr || ps == nullptr) {
        ore::logFailedCheck("oreGfx", "vs or ps format or both is not exist.", "pvsformat && ppsformat", kSourcePath,
                            __LINE__);
        return {0, 0, 0};
    }
    // Camera flags collapse to 0 or 1 and the light masks are ORed: position masks 0x1 and 0x4
    // give 0x5.
    return {std::uint8_t(vs->getCameraFlag() != 0 || ps->getCameraFlag() != 0 ? 1 : 0),
            std::uint16_t(vs->getLightPositionMask() | ps->getLightPositionMask()),
            std::uint16_t(vs->getLightDirectionMask() | ps->getLightDirectionMask())};
}

void Material::markVertexShaderDirty()
{
    _nextState.getUpdate().vertexDirty = true;
    queue();
}

void Material::markPixelShaderDirty()
{
    _nextState.getUpdate().pixelDirty = true;
    queue();
}

void Material::markShadersDirty()
{
    NextState& s = _nextState.getUpdate();
    s.vertexDirty = s.pixelDirty = true;
    queue();
}

void Material::prepareCommands()
{
    if (_vertexShader.getFormat() != nullptr)
        _vertexShader.getFormat()->prepareCommand(_vertexShader);
    if (_pixelShader.getFormat() != nullptr)
        _pixelShader.getFormat()->prepareCommand(_pixelShader);
}

// Takes over one stage's pending shader and applies its command again if the stage is dirty.
// pending and dirty refer into NextState, so sync() sees what is changed here. shaderChanged is
// raised but never lowered, so one flag can serve both stages.
void Material::syncStage(NextState& s, bool vertex, bool& shaderChanged)
{
    command::ShaderCommand& command = vertex ? _vertexShader : _pixelShader;
    resource::Shader*& pending = vertex ? s.pendingVertex : s.pendingPixel;
    bool& dirty = vertex ? s.vertexDirty : s.pixelDirty;
    if (pending != nullptr) {
        if (pending != command.getShader()) {
            // Shader ids fill the top 20 bits of the sort key, vertex at bit 54 and pixel at bit
            // 44. Each is cut to 10 bits, so id 1025 sorts as 1.
            const std::uint32_t shift = vertex ? 22 : 12;
            _sortKey &= ~(std::uint64_t(0x3FF) << (32 + shift));
            _sortKey |= std::uint64_t(pending->getShaderId() & 0x3FFu) << (32 + shift);
            command.setShader(pending);
            // A new shader needs its format's apply even if nobody marked the stage dirty.
            dirty = true;
            shaderChanged = true;
        }
        // Released only after setShader, so the pending reference keeps the shader alive through
        // the change. A pending shader that is already in place is just released.
        pending->release();
        pending = nullptr;
    }
    if (dirty && command.getFormat() != nullptr) {
        const std::uint32_t userArg = vertex ? s.vertexUserArg : s.pixelUserArg;
        // The user argument is a 32-bit number widened to pointer size, not the address of
        // anything.
        command.getFormat()->apply(command, _owner, _ownerData, this,
                                   reinterpret_cast<void*>(std::uintptr_t(userArg)));
    }
}

void Material::sync()
{
    // The two stages come first, because the usage and the semantic flag below are read from the
    // shaders they put in place.
    NextState& s = _nextState.getDraw();
    bool shaderChanged = false;
    syncStage(s, true, shaderChanged);
    // Read after the vertex stage, which raises the flag itself when it installs a new shader.
    const bool vertexDirty = s.vertexDirty;
    syncStage(s, false, shaderChanged);
    if (vertexDirty || s.pixelDirty) {
        s.vertexDirty = s.pixelDirty = false;
        // Rebuilt from both stages even if only one is dirty, because the merged masks don't tell
        // which stage set a bit. A stage counts only when it has both a format and a shader.
        resource::ShaderFormat::Usage usage{0, 0, 0};
        if (_vertexShader.getFormat() != nullptr && _vertexShader.getShader() != nullptr)
            usage = merge(usage, _vertexShader.getFormat()->getUsage(*_vertexShader.getShader()));
        if (_pixelShader.getFormat() != nullptr && _pixelShader.getShader() != nullptr)
            usage = merge(usage, _pixelShader.getFormat()->getUsage(*_pixelShader.getShader()));
        _usage = usage;
        // Called once _usage is stored, so that the owner's refresh can read the new value through
        // getUsage().
        if (_owner != nullptr && g_requirementUpdate != nullptr)
            g_requirementUpdate(_owner);
    }
    // Depends on the shaders alone, so a stage that is dirty with the same shader leaves the flag
    // as it was.
    if (shaderChanged) {
        const resource::Shader* vs = _vertexShader.getShader();
        const resource::Shader* ps = _pixelShader.getShader();
        _semantic = (vs != nullptr && vs->usesSemanticParameters()) || (ps != nullptr && ps->usesSemanticParameters());
    }
    if (s.overrideChangeMask != 0) {
        // Replaces just the changed bits. Example: mask 0x6, change mask 0x3 and values 0x1 give
        // 0x4 | 0x1 = 0x5.
        _overrideMask = (_overrideMask & ~s.overrideChangeMask) | (s.overrideValues & s.overrideChangeMask);
        s.overrideChangeMask = 0;
        s.overrideValues = 0;
    }
    s.queued = false;
}

// ---- textures

sync::SyncTextureTemplate* Material::getTexture(std::uint32_t i) const
{
    if (i < _pForceSyncTextures.size() && _pForceSyncTextures[i] != nullptr)
        return _pForceSyncTextures[i];
    return _state != nullptr ? _state->getSyncTexture(i) : nullptr;
}

resource::Texture* Material::getCurrentTexture(std::uint32_t i) const
{
    // A forced slot wins even while it holds no texture: the result is then null, not the State's
    // texture.
    if (i < _pForceSyncTextures.size() && _pForceSyncTextures[i] != nullptr)
        return _pForceSyncTextures[i]->getResource();
    return _state != nullptr ? _state->getTexture(i) : nullptr;
}

void Material::setForceTexture(std::uint32_t i, bool on)
{
    if (on) {
        // Slots are reached by index, so the list is filled with nulls up to i, and those read as
        // not forced.
        if (_pForceSyncTextures.size() < std::size_t(i) + 1)
            _pForceSyncTextures.resize(std::size_t(i) + 1, nullptr);
        if (_pForceSyncTextures[i] != nullptr)
            return;
        auto* slot = new sync::SyncTextureTemplate;
        // The new slot starts with the State's texture, so forcing alone keeps the same picture
        // until setForcedTexture puts in another. An index beyond the State's count is not looked
        // up there.
        if (_state != nullptr && i < _state->getSyncTextureNumber())
            slot->setCounted(_state->getTexture(i));
        _pForceSyncTextures[i] = slot;
    } else {
        if (i >= _pForceSyncTextures.size() || _pForceSyncTextures[i] == nullptr)
            return;
        // The list keeps its size, so the other indices stay valid and getForcedTextureNumber()
        // still counts this slot.
        _pForceSyncTextures[i]->deleteLater();
        _pForceSyncTextures[i] = nullptr;
    }
    // getTexture(i) now returns a different object, so both stages have to be applied again. Calls
    // that change nothing have returned above.
    markShadersDirty();
}

void Material::setForceAllTextures(bool on)
{
    const resource::ShaderFormat* vs = _vertexShader.getFormat();
    const resource::ShaderFormat* ps = _pixelShader.getFormat();
    if (vs == nullptr || ps == nullptr) {
        ore::logFailedCheck("oreGfx", "not found ShaderFormat.", "pvsformat && ppsformat", kSourcePath, __LINE__);
        return;
    }
    // The larger count covers both stages: with 2 vertex and 5 pixel textures, slots 0 to 4 are
    // switched.
    const std::uint32_t n = std::max(vs->getTextureNumber(), ps->getTextureNumber());
    for (std::uint32_t i = 0; i < n; ++i)
        setForceTexture(i, on);
}

void Material::setForcedTexture(std::uint32_t i, resource::Texture* texture)
{
    if (!(i < _pForceSyncTextures.size())) {
        ore::logFailedCheck("oreGfx", "out of range.", "idx < (u32)_pForceSyncTextures.size()", kSourcePath, __LINE__);
        return;
    }
    if (_pForceSyncTextures[i] == nullptr) {
        ore::logFailedCheck("oreGfx", "ForceTexture using state is not true.", "_pForceSyncTextures[idx]", kSourcePath,
                            __LINE__);
        return;
    }
    // The slot object stays the same and only its texture changes, so no stage is marked dirty.
    // setForceTexture(i, true) must have created the slot before.
    _pForceSyncTextures[i]->setCounted(texture);
}

// Swaps forced textures whose name equals typeName for their test versions, or back to the State's
// textures. The result is the number of forced slots, not the number of swaps.
std::uint32_t Material::substituteTestMipMapTextures(bool useTestTextures, const char* typeName)
{
    // Without a State the count is 0, so the loop body can use _state unchecked.
    const std::uint32_t n = std::min<std::uint32_t>(getStateTextureNumber(), getForcedTextureNumber());
    for (std::uint32_t i = 0; i < n; ++i) {
        sync::SyncTextureTemplate* slot = _pForceSyncTextures[i];
        resource::Texture* texture = slot != nullptr ? slot->getResource() : nullptr;
        if (texture == nullptr || typeName == nullptr || std::strcmp(texture->getName(), typeName) != 0)
            continue;
        resource::Texture* found = nullptr;
        if (useTestTextures) {
            resource::ResourceManager* manager = resource::ResourceManager::getInstance();
            const char* full = texture->getFullName();
            // A texture with the full name "wood" is looked up as "wood_TestMipMap"; if nothing is
            // found, the slot keeps what it has.
            if (manager != nullptr && full != nullptr)
                found = manager->findTexture((std::string(full) + "_TestMipMap").c_str());
        } else {
            found = _state->getTexture(i);
        }
        if (found != nullptr)
            setForcedTexture(i, found);
    }
    return getForcedTextureNumber();
}

// ---- user parameters

resource::UserParameter* Material::getUserParameter(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    auto found = _userParameters.find(name);
    // An own entry counts only while it is overridden. Otherwise the State's parameter shows
    // through, though the entry is kept.
    if (found != _userParameters.end() && found->second.overridden)
        return const_cast<resource::UserParameter*>(&found->second.parameter);
    return _state != nullptr ? _state->getUserParameter(name) : nullptr;
}

// The first override copies type and value from the State, so a name the State lacks gives null.
// Switching off also returns null but keeps the own value: with 1.0 in the State and 2.0 set here,
// off reads 1.0, and on again reads 2.0.
resource::UserParameter* Material::overrideUserParameter(const char* name, bool on)
{
    if (name == nullptr)
        return nullptr;
    auto found = _userParameters.find(name);
    bool changed = false;
    resource::UserParameter* result = nullptr;
    if (on) {
        if (found == _userParameters.end()) {
            const resource::UserParameter* source = _state != nullptr ? _state->getUserParameter(name) : nullptr;
            if (source == nullptr)
                return nullptr;
            // Entries stay until the destructor and std::map nodes don't move, so the pointer
            // handed out remains valid while other names are added.
            OwnParameter& own = _userParameters[name];
            own.parameter.setType(source->getType());
            switch (source->getType()) {
            case resource::ParameterType_Float: own.parameter.setFloat(source->getFloat()); break;
            case resource::ParameterType_S32: own.parameter.setS32(source->getS32()); break;
            case resource::ParameterType_Vector4: own.parameter.setVector4(source->getVector4()); break;
            default: break;
            }
            own.overridden = true;
            result = &own.parameter;
            changed = true;
        } else {
            changed = !found->second.overridden;
            found->second.overridden = true;
            result = &found->second.parameter;
        }
    } else {
        if (found == _userParameters.end())
            return nullptr;
        changed = found->second.overridden;
        found->second.overridden = false;
    }
    // getUserParameter() now answers with a different object, so the stages need applying again. A
    // repeated call queues nothing.
    if (changed)
        markShadersDirty();
    return result;
}

// Writes the own entry even while its override is off. A name without an entry is ignored, so
// overrideUserParameter(name, true) has to come first. No stage is marked dirty, since the
// UserParameter object stays the same.
void Material::setUserParameterFloat(const char* name, float v)
{
    auto found = name != nullptr ? _userParameters.find(name) : _userParameters.end();
    if (found != _userParameters.end())
        found->second.parameter.setFloat(v);
}

void Material::setUserParameterS32(const char* name, std::int32_t v)
{
    auto found = name != nullptr ? _userParameters.find(name) : _userParameters.end();
    if (found != _userParameters.end())
        found->second.parameter.setS32(v);
}

void Material::setUserParameterVector4(const char* name, const agate::Vector4& v)
{
    auto found = name != nullptr ? _userParameters.find(name) : _userParameters.end();
    if (found != _userParameters.end())
        found->second.parameter.setVector4(v);
}

// ---- own render state

resource::State::StateParam& Material::ownWritable()
{
    // Setters for the own record come through here, so that each write goes with a request to copy
    // the record to the side fillStateCommands() reads.
    _ownRecord->requestCopy();
    return _ownRecord->getWritable();
}

// The limit is exclusive, and a rejected value leaves the record untouched. A negative value turns
// into a large unsigned one on the way in and fails as well.
bool Material::checkLimit(std::uint32_t value, std::uint32_t limit, const char* expression, int line)
{
    if (value < limit)
        return true;
    ore::logFailedCheck("oreGfx", "out of range.", expression, kSourcePath, line);
    return false;
}

void Material::setAlphaTestEnable(bool on)
{
    put(ownWritable().flags, 0, 1, on ? 1 : 0);
    // Mirrored at once, because isAlphaTestEnable() may point at this flag and must not wait for
    // the record to be copied.
    _ownAlphaTest = on;
}
void Material::setAlphaBlendEnable(bool on)
{
    put(ownWritable().flags, 1, 1, on ? 1 : 0);
    _ownAlphaBlend = on;
}
// Bits 2 to 6 need no mirror, as the class has no effective-value query for them. The bit numbers
// here and in fillStateCommands() have to change together.
void Material::setDepthTestEnable(bool on) { put(ownWritable().flags, 2, 1, on ? 1 : 0); }
void Material::setDepthWriteEnable(bool on) { put(ownWritable().flags, 3, 1, on ? 1 : 0); }
void Material::setStencilEnable(bool on) { put(ownWritable().flags, 4, 1, on ? 1 : 0); }
void Material::setScissorEnable(bool on) { put(ownWritable().flags, 5, 1, on ? 1 : 0); }
void Material::setSeparateAlphaBlendEnable(bool on) { put(ownWritable().flags, 6, 1, on ? 1 : 0); }
void Material::setAlphaRef(std::uint8_t ref) { ownWritable().alphaRef = ref; }
void Material::setDepthBias(std::int32_t bias) { ownWritable().depthBias = bias; }
void Material::setSlopeScaledDepthBias(float bias) { ownWritable().slopeScaledDepthBias = bias; }
void Material::setColorWriteMask(bool red, bool green, bool blue, bool alpha)
{
    // One bit per channel: red and blue alone give 1 | 4 = 5.
    ownWritable().colorWriteMask = std::uint8_t((red ? 1 : 0) | (green ? 2 : 0) | (blue ? 4 : 0) | (alpha ? 8 : 0));
}
void Material::setStencilRef(std::uint32_t v) { ownWritable().stencilRef = v; }
void Material::setStencilMask(std::uint32_t v) { ownWritable().stencilMask = v; }
void Material::setStencilWriteMask(std::uint32_t v) { ownWritable().stencilWriteMask = v; }
void Material::setScissorRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    resource::State::StateParam& p = ownWritable();
    p.scissor[0] = left, p.scissor[1] = top, p.scissor[2] = right, p.scissor[3] = bottom;
}

// Generates a setter that checks the range before it asks for the writable record, so a bad value
// requests no copy. __LINE__ expands where the macro is used, so the report points to the setter
// concerned.
#define JASPER_MATERIAL_FIELD(NAME, TYPE, WORD, SHIFT, BITS, LIMIT, EXPR)                                              \
    void Material::NAME(TYPE value)                                                                                    \
    {                                                                                                                  \
        if (checkLimit(value, LIMIT, EXPR, __LINE__))                                                                  \
            put(ownWritable().WORD, SHIFT, BITS, value);                                                               \
    }

// Fields are packed without overlap. blend holds source at bit 0, destination at 5, operation at
// 10, the alpha trio at 14, 19 and 24, and cull mode at 28. depthStencil holds the stencil fields
// at 0, 4, 8 and 12, depth function at 16 and fill mode at 20.
JASPER_MATERIAL_FIELD(setBlendSrc, BlendFactor, blend, 0, 5, BlendFactor_Enum_Max, "factor < jasper::BlendFactor_Enum_Max")
JASPER_MATERIAL_FIELD(setBlendDst, BlendFactor, blend, 5, 5, BlendFactor_Enum_Max, "factor < jasper::BlendFactor_Enum_Max")
JASPER_MATERIAL_FIELD(setBlendOp, BlendOp, blend, 10, 4, BlendOp_Enum_Max, "op < jasper::BlendOp_Enum_Max")
JASPER_MATERIAL_FIELD(setAlphaBlendSrc, BlendFactor, blend, 14, 5, BlendFactor_Enum_Max,
                      "factor < jasper::BlendFactor_Enum_Max")
JASPER_MATERIAL_FIELD(setAlphaBlendDst, BlendFactor, blend, 19, 5, BlendFactor_Enum_Max,
                      "factor < jasper::BlendFactor_Enum_Max")
JASPER_MATERIAL_FIELD(setAlphaBlendOp, BlendOp, blend, 24, 4, BlendOp_Enum_Max, "op < jasper::BlendOp_Enum_Max")
JASPER_MATERIAL_FIELD(setCullMode, CullMode, blend, 28, 3, CullMode_Enum_Max, "mode < jasper::CullMode_Enum_Max")
JASPER_MATERIAL_FIELD(setStencilFunc, CmpFunc, depthStencil, 0, 4, CmpFunc_Enum_Max, "func < jasper::CmpFunc_Enum_Max")
JASPER_MATERIAL_FIELD(setStencilFailOp, StencilOp, depthStencil, 4, 4, StencilOp_Enum_Max,
                      "op < jasper::StencilOp_Enum_Max")
JASPER_MATERIAL_FIELD(setStencilZFailOp, StencilOp, depthStencil, 8, 4, StencilOp_Enum_Max,
                      "op < jasper::StencilOp_Enum_Max")
JASPER_MATERIAL_FIELD(setStencilPassOp, StencilOp, depthStencil, 12, 4, StencilOp_Enum_Max,
                      "op < jasper::StencilOp_Enum_Max")
JASPER_MATERIAL_FIELD(setDepthFunc, CmpFunc, depthStencil, 16, 4, CmpFunc_Enum_Max, "func < jasper::CmpFunc_Enum_Max")
JASPER_MATERIAL_FIELD(setFillMode, FillMode, depthStencil, 20, 3, FillMode_Enum_Max, "mode < jasper::FillMode_Enum_Max")

#undef JASPER_MATERIAL_FIELD

void Material::setCullModeDirect(CullMode mode)
{
    if (!checkLimit(mode, CullMode_Enum_Max, "mode < jasper::CullMode_Enum_Max", __LINE__))
        return;
    // Bypasses queue() and writes what draw() reads, so it belongs on the draw side. The set bit
    // also keeps the next draw from using the state cache.
    put(_ownRecord->getDraw().blend, 28, 3, mode);
    _overrideMask |= 1u << kCullMode;
}

void Material::setTranslucent(bool on)
{
    if (on) {
        // With a source alpha of 0.25, the result is a quarter source and three quarters
        // destination.
        setAlphaBlendEnable(true);
        setBlendSrc(BlendFactor_SrcAlpha);
        setBlendDst(BlendFactor_InvSrcAlpha);
        setDepthWriteEnable(false);
    }
    // These are bits 2, 3, 4 and 15, together 0x801C. Switching off clears only the bits; the own
    // values stay in the record.
    for (std::uint32_t bit : {kAlphaBlendEnable, kBlendSrc, kBlendDst, kDepthWriteEnable})
        setStateOverride(bit, on);
}

void Material::setStateOverride(std::uint32_t bit, bool on)
{
    if (bit >= kOverrideBitCount)
        return;
    NextState& s = _nextState.getUpdate();
    // The change mask remembers that the bit was touched and the value its latest setting, so on
    // followed by off before a sync ends as off. The bit selects the own record as it stands, so
    // the value has to be set as well.
    s.overrideChangeMask |= 1u << bit;
    if (on)
        s.overrideValues |= 1u << bit;
    else
        s.overrideValues &= ~(1u << bit);
    queue();
    // The alpha queries switch over at once, while the mask that draw() uses waits for sync().
    if (bit == kAlphaTestEnable && _state != nullptr)
        _effectiveAlphaTest = on ? &_ownAlphaTest : &_state->alphaTestFlag();
    if (bit == kAlphaBlendEnable && _state != nullptr)
        _effectiveAlphaBlend = on ? &_ownAlphaBlend : &_state->alphaBlendFlag();
}

// ---- draw

void Material::fillStateCommands()
{
    const resource::State::StateParam& own = _ownRecord->getDraw();
    const resource::State::StateParam& shared = _state->getDrawStateParam();
    // Chooses the source for each field on its own: a mask of 0x1000 takes the cull mode, bit 12,
    // from the own record and the other fields from the State.
    auto from = [&](std::uint32_t bit) -> const resource::State::StateParam& {
        return (_overrideMask & (1u << bit)) != 0 ? own : shared;
    };
    _blend.setAlphaTestEnable(flag(from(kAlphaTestEnable), 0));
    _blend.setAlphaRef(from(kAlphaRef).alphaRef);
    _blend.setBlendEnable(flag(from(kAlphaBlendEnable), 1));
    _blend.setSrcFactor(field(from(kBlendSrc).blend, 0, 5));
    _blend.setDstFactor(field(from(kBlendDst).blend, 5, 5));
    _blend.setBlendOp(field(from(kBlendOp).blend, 10, 4));
    _blend.setSeparateAlphaEnable(flag(from(kSeparateAlphaBlendEnable), 6));
    _blend.setAlphaSrcFactor(field(from(kAlphaBlendSrc).blend, 14, 5));
    _blend.setAlphaDstFactor(field(from(kAlphaBlendDst).blend, 19, 5));
    _blend.setAlphaOp(field(from(kAlphaBlendOp).blend, 24, 4));
    // The same for every material; neither record nor an override bit has a say in it.
    _blend.setBlendFactor(ore::Color32(2, 2, 2, 255));
    _bias.setDepthBias(from(kDepthBias).depthBias);
    _bias.setSlopeScaledDepthBias(from(kSlopeScaledDepthBias).slopeScaledDepthBias);
    _cull.setCullMode(field(from(kCullMode).blend, 28, 3));
    _colorMask.setColorWriteMask(from(kColorWriteMask).colorWriteMask);
    _depth.setDepthTestEnable(flag(from(kDepthTestEnable), 2));
    _depth.setDepthWriteEnable(flag(from(kDepthWriteEnable), 3));
    _depth.setDepthFunc(field(from(kDepthFunc).depthStencil, 16, 4));
    _stencil.setStencilEnable(flag(from(kStencilEnable), 4));
    _stencil.setFunc(field(from(kStencilFunc).depthStencil, 0, 4));
    _stencil.setFailOp(field(from(kStencilFailOp).depthStencil, 4, 4));
    _stencil.setDepthFailOp(field(from(kStencilZFailOp).depthStencil, 8, 4));
    _stencil.setPassOp(field(from(kStencilPassOp).depthStencil, 12, 4));
    _stencil.setRef(from(kStencilRef).stencilRef);
    _stencil.setReadMask(from(kStencilMask).stencilMask);
    _stencil.setWriteMask(from(kStencilWriteMask).stencilWriteMask);
    _scissor.setScissorEnable(flag(from(kScissorEnable), 5));
    const std::int32_t* rect = from(kScissorRect).scissor;
    _scissor.setRect(std::uint32_t(rect[0]), std::uint32_t(rect[1]), std::uint32_t(rect[2]), std::uint32_t(rect[3]));
    _fill.setFillMode(field(from(kFillMode).depthStencil, 20, 3));
}

void Material::draw()
{
    if (_state != nullptr) {
        const resource::State::StateParam& current = _state->getDrawStateParam();
        // Overrides rule out the cache, because the device then holds a mixture that no State
        // describes. The byte comparison may see a difference where there is none, which costs
        // only another apply.
        const bool cached = _overrideMask == 0 && g_stateCache.state == _state &&
                            std::memcmp(&g_stateCache.param, &current, sizeof current) == 0;
        if (!cached) {
            fillStateCommands();
            if (_overrideMask == 0) {
                g_stateCache.state = _state;
                g_stateCache.param = current;
            } else {
                // The device now holds this material's mixture, so the next material must not
                // match an older entry.
                g_stateCache.state = nullptr;
            }
            _blend.apply();
            _cull.apply();
            _bias.apply();
            _colorMask.apply();
            _depth.apply();
            _stencil.apply();
            _scissor.apply();
            _fill.apply();
            // Comes after the eight commands, once each has been applied.
            command::applyRenderState();
        }
    }
    // Shaders are applied on every draw, even if the render state was skipped or there is no
    // State.
    _vertexShader.applyVertex();
    _pixelShader.applyPixel();
}

} // namespace jasper::scene::element
