// Render states: limit-checked setters over the packed record, texture slots and user parameters.
#include "jasper/resource/State.h"

#include <algorithm>
#include <cstring>

#include "basalt/CheckReport.h"
#include "jasper/resource/Texture.h"

namespace jasper::resource {

namespace {
// Stores render settings as packed bit fields, together with texture slots and named user
// parameters, all in one SyncParameters block. Ordinary setters go through writable, which
// requests a copy before handing out the record; the Direct setters change the draw record
// instead. paramMap turns a user parameter's name into an index, which resolve maps onto
// recordParams first and userParams after it. Room must therefore exist before a parameter is
// added: setFromRecord sizes the first array and reserveUserParameters the second.
const char* const kSourcePath = "src/jasper/resource/State";
const char* const kHeaderPath = "jasper/resource/State";
std::uint32_t s_sortCounter = 0;

// The path and line reported are the same for every mismatch, so the expression text is what tells
// the cases apart.
void wrongType(const char* expression) { ore::logFailedCheck("oreGfx", "wrong type.", expression, kHeaderPath, __LINE__); }
} // namespace

// ---- UserParameter

UserParameter::UserParameter(const UserParameter& other) { *this = other; }

// Gives this object a value object of its own rather than sharing the other's. The copy
// constructor comes through here too, so _value must already be null when setType deletes the old
// value. A type without a value object copies the type alone.
UserParameter& UserParameter::operator=(const UserParameter& other)
{
    // Without this test setType would delete the very value that is about to be read.
    if (this == &other)
        return *this;
    setType(other._type);
    switch (_type) {
    case ParameterType_Float: setFloat(other.getFloat()); break;
    case ParameterType_S32: setS32(other.getS32()); break;
    case ParameterType_Vector4: setVector4(other.getVector4()); break;
    default: break;
    }
    return *this;
}

UserParameter::~UserParameter() { destroyValue(); }

void UserParameter::destroyValue()
{
    delete _value;
    _value = nullptr;
}

// Replaces the value object even when the type stays the same, so the old number is lost and
// pointers to the old object go stale.
void UserParameter::setType(std::uint32_t type)
{
    destroyValue();
    _type = type;
    // Other types leave _value null. The typed accessors compare _type before they use the
    // pointer, which keeps that null from being read.
    switch (type) {
    case ParameterType_Float: _value = new sync::SyncValueTemplateUnsafe<float>; break;
    case ParameterType_S32: _value = new sync::SyncValueTemplateUnsafe<std::int32_t>; break;
    case ParameterType_Vector4: _value = new sync::SyncValueTemplateUnsafe<agate::Vector4>; break;
    default: break;
    }
}

void UserParameter::setFloat(float v)
{
    // Values are not converted between types: a float given to an S32 parameter is reported and
    // dropped.
    if (_type != ParameterType_Float)
        return wrongType("_Type == ParameterType_Float");
    // The cast is unchecked; it holds because setType created the object for this type and _type
    // was tested just above.
    static_cast<sync::SyncValueTemplate<float>*>(_value)->set(v);
}

void UserParameter::setS32(std::int32_t v)
{
    if (_type != ParameterType_S32)
        return wrongType("_Type == ParameterType_S32");
    static_cast<sync::SyncValueTemplate<std::int32_t>*>(_value)->set(v);
}

void UserParameter::setVector4(const agate::Vector4& v)
{
    if (_type != ParameterType_Vector4)
        return wrongType("_Type == ParameterType_Vector4");
    static_cast<sync::SyncValueTemplate<agate::Vector4>*>(_value)->set(v);
}

float UserParameter::getFloat() const
{
    // A mismatch gives zero, since reading _value as another type would be undefined.
    if (_type != ParameterType_Float) {
        wrongType("_Type == ParameterType_Float");
        return 0.0f;
    }
    return *static_cast<const sync::SyncValueTemplate<float>*>(_value)->get();
}

std::int32_t UserParameter::getS32() const
{
    if (_type != ParameterType_S32) {
        wrongType("_Type == ParameterType_S32");
        return 0;
    }
    return *static_cast<const sync::SyncValueTemplate<std::int32_t>*>(_value)->get();
}

agate::Vector4 UserParameter::getVector4() const
{
    if (_type != ParameterType_Vector4) {
        wrongType("_Type == ParameterType_Vector4");
        return {};
    }
    return *static_cast<const sync::SyncValueTemplate<agate::Vector4>*>(_value)->get();
}

float StaticUserParameter::getFloat() const
{
    // Unlike UserParameter::getFloat, a mismatch is reported but the float member is returned as
    // it stands. The other two getters do the same.
    if (_type != ParameterType_Float)
        wrongType("_Type == ParameterType_Float");
    return _f;
}

std::int32_t StaticUserParameter::getS32() const
{
    if (_type != ParameterType_S32)
        wrongType("_Type == ParameterType_S32");
    return _s;
}

agate::Vector4 StaticUserParameter::getVector4() const
{
    if (_type != ParameterType_Vector4)
        wrongType("_Type == ParameterType_Vector4");
    return _v;
}

// ---- SyncParameters

State::SyncParameters::~SyncParameters()
{
    // The map goes before the arrays its indices refer to. The textures are a plain array, so they
    // need the delete[] below.
    paramMap.clear();
    recordParams.clear();
    userParams.clear();
    paramCount = 0;
    delete[] textures;
    textures = nullptr;
    staticParams.clear();
}

// Joins two arrays into one index range. With 3 record parameters and 2 user ones, index 2 is the
// last of recordParams, 4 becomes 4 - 3 = 1 in userParams, and 5 is reported and gives null.
// Changing the size of recordParams therefore shifts the meaning of every index past it.
UserParameter* State::SyncParameters::resolve(std::uint32_t index)
{
    if (index < recordParams.size())
        return &recordParams[index];
    index -= std::uint32_t(recordParams.size());
    if (index < userParams.size())
        return &userParams[index];
    ore::logFailedCheck("oreGfx", "out of range.", "assert", kHeaderPath, __LINE__);
    return nullptr;
}

// ---- State

State* State::create() { return new State; }

State::State() : _sync(new SyncParameters), _sortId(s_sortCounter)
{
    // Ids run from 0 to 4095 and then start over, so the 4097th state gets 0 again and an id is
    // not unique.
    s_sortCounter = (s_sortCounter + 1) % 4096;
}

State::~State()
{
    // Texture references are given back at once, while the sync block is left to deleteLater;
    // _sync must not be used after that call.
    clearTextureRefs();
    _sync->deleteLater();
}

bool State::isTypeName(const char* name) { return name != nullptr && std::strcmp(name, kTypeName) == 0; }

// The request comes with the reference, so a setter can't change the record without asking for the
// copy. A new setter should come through here unless it is meant to write the draw record.
State::StateParam& State::writable()
{
    _sync->state.requestCopy();
    return _sync->state.getWritable();
}

// The limit itself is rejected: with a limit of 8, 7 passes and 8 is reported. Callers skip the
// write on false, which leaves the old setting in place and requests no copy. The line comes from
// the caller so that the report points at the setter.
bool State::checkLimit(std::uint32_t value, std::uint32_t limit, const char* expression, int line)
{
    if (value < limit)
        return true;
    ore::logFailedCheck("oreGfx", "invalid argument.", expression, kSourcePath, line);
    return false;
}

// Alpha test is bit 0 and alpha blend bit 1; setFromRecord and setAlphaBlendEnableDirect write the
// same bits by number.
void State::setFlag(std::uint32_t bit, bool on) { put(writable().flags, bit, 1, on ? 1 : 0); }

void State::setAlphaTestEnable(bool on)
{
    setFlag(0, on);
    // The member mirrors the flag bit, so the two have to change together, as they also do in
    // setFromRecord.
    _alphaTest = on;
}

void State::setAlphaBlendEnable(bool on)
{
    setFlag(1, on);
    _alphaBlend = on;
}

// Makes one limit-checked setter per field. SHIFT is the lowest bit and BITS the width, so 5 and 5
// cover bits 5 to 9. Inside a macro, __LINE__ is the line of the use, so each setter reports its
// own place.
#define JASPER_STATE_FIELD(NAME, TYPE, WORD, SHIFT, BITS, LIMIT, EXPR)                                                 \
    void State::NAME(TYPE value)                                                                                       \
    {                                                                                                                  \
        if (checkLimit(value, LIMIT, EXPR, __LINE__))                                                                  \
            put(writable().WORD, SHIFT, BITS, value);                                                                  \
    }

// The fields in one word must not overlap: blend is taken from bit 0 to 30 and depthStencil from
// bit 0 to 22. The Direct setters and setFromRecord repeat some of these shifts and widths by
// hand, so a field that moves has to move there too.
JASPER_STATE_FIELD(setBlendSrc, BlendFactor, blend, 0, 5, BlendFactor_Enum_Max, "factor < jasper::BlendFactor_Enum_Max")
JASPER_STATE_FIELD(setBlendDst, BlendFactor, blend, 5, 5, BlendFactor_Enum_Max, "factor < jasper::BlendFactor_Enum_Max")
JASPER_STATE_FIELD(setBlendOp, BlendOp, blend, 10, 4, BlendOp_Enum_Max, "op < jasper::BlendOp_Enum_Max")
JASPER_STATE_FIELD(setAlphaBlendSrc, BlendFactor, blend, 14, 5, BlendFactor_Enum_Max,
                   "factor < jasper::BlendFactor_Enum_Max")
JASPER_STATE_FIELD(setAlphaBlendDst, BlendFactor, blend, 19, 5, BlendFactor_Enum_Max,
                   "factor < jasper::BlendFactor_Enum_Max")
JASPER_STATE_FIELD(setAlphaBlendOp, BlendOp, blend, 24, 4, BlendOp_Enum_Max, "op < jasper::BlendOp_Enum_Max")
JASPER_STATE_FIELD(setCullMode, CullMode, blend, 28, 3, CullMode_Enum_Max, "cullmode < jasper::CullMode_Enum_Max")
JASPER_STATE_FIELD(setStencilFunc, CmpFunc, depthStencil, 0, 4, CmpFunc_Enum_Max, "func < jasper::CmpFunc_Enum_Max")
JASPER_STATE_FIELD(setStencilFailOp, StencilOp, depthStencil, 4, 4, StencilOp_Enum_Max,
                   "op < jasper::StencilOp_Enum_Max")
JASPER_STATE_FIELD(setStencilZFailOp, StencilOp, depthStencil, 8, 4, StencilOp_Enum_Max,
                   "op < jasper::StencilOp_Enum_Max")
JASPER_STATE_FIELD(setStencilPassOp, StencilOp, depthStencil, 12, 4, StencilOp_Enum_Max,
                   "op < jasper::StencilOp_Enum_Max")
// The depth function is checked like the stencil function: the device maps
// only the eight comparison values.
JASPER_STATE_FIELD(setDepthFunc, CmpFunc, depthStencil, 16, 4, CmpFunc_Enum_Max, "func < jasper::CmpFunc_Enum_Max")
JASPER_STATE_FIELD(setFillMode, FillMode, depthStencil, 20, 3, FillMode_Enum_Max, "mode < jasper::FillMode_Enum_Max")

#undef JASPER_STATE_FIELD

void State::setAlphaRef(std::uint8_t ref) { writable().alphaRef = ref; }

void State::setColorWriteMask(bool red, bool green, bool blue, bool alpha)
{
    // One bit per channel: red and blue alone give 1 | 4 = 5, and all four give 15.
    writable().colorWriteMask = std::uint8_t((red ? 1 : 0) | (green ? 2 : 0) | (blue ? 4 : 0) | (alpha ? 8 : 0));
}

void State::setDepthBias(std::int32_t bias) { writable().depthBias = bias; }
void State::setSlopeScaledDepthBias(float bias) { writable().slopeScaledDepthBias = bias; }
void State::setStencilRef(std::uint32_t v) { writable().stencilRef = v; }
void State::setStencilMask(std::uint32_t v) { writable().stencilMask = v; }
void State::setStencilWriteMask(std::uint32_t v) { writable().stencilWriteMask = v; }

void State::setScissorRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    // Fetched once, so a single copy request covers all four edges.
    StateParam& p = writable();
    p.scissor[0] = left;
    p.scissor[1] = top;
    p.scissor[2] = right;
    p.scissor[3] = bottom;
}

void State::setAlphaBlendEnableDirect(bool on)
{
    // Goes to the draw record without a copy request, but at the same bit as setAlphaBlendEnable,
    // and the mirror member still follows.
    put(_sync->state.getDraw().flags, 1, 1, on ? 1 : 0);
    _alphaBlend = on;
}

void State::setBlendOpDirect(BlendOp op)
{
    // Same limit, shift and width as setBlendOp; what differs is the record written.
    if (checkLimit(op, BlendOp_Enum_Max, "op < jasper::BlendOp_Enum_Max", __LINE__))
        put(_sync->state.getDraw().blend, 10, 4, op);
}

void State::setBlendSrcDirect(BlendFactor factor)
{
    if (checkLimit(factor, BlendFactor_Enum_Max, "factor < jasper::BlendFactor_Enum_Max", __LINE__))
        put(_sync->state.getDraw().blend, 0, 5, factor);
}

void State::setBlendDstDirect(BlendFactor factor)
{
    if (checkLimit(factor, BlendFactor_Enum_Max, "factor < jasper::BlendFactor_Enum_Max", __LINE__))
        put(_sync->state.getDraw().blend, 5, 5, factor);
}

// Loads a whole record into a state that has no user parameters yet: paramCount is not reset here,
// so indices go on from its current value. Out-of-range settings are replaced rather than refused,
// and the result is true in every case.
bool State::setFromRecord(const StateRecordValues& record)
{
    _lightingName = record.lighting;
    _maxInfluence = record.maxInfluence;
    _shaderName = record.shaderName;
    // Must come before the loop, because addUserParameter needs a slot to resolve. Strings are
    // counted too although they go to the static parameters: a record with two floats and one
    // string gets 3 slots and uses 2, so the next parameter added takes index 2, still in
    // recordParams.
    _sync->recordParams.assign(record.parameters.size(), UserParameter());
    for (const ParameterRecordValues& p : record.parameters) {
        switch (p.type) {
        case ParameterType_Float:
            addUserParameter(p.name.c_str(), p.type);
            setUserParameterFloat(p.name.c_str(), p.f);
            break;
        case ParameterType_S32:
            addUserParameter(p.name.c_str(), p.type);
            setUserParameterS32(p.name.c_str(), p.s);
            break;
        case ParameterType_Vector4:
            addUserParameter(p.name.c_str(), p.type);
            setUserParameterVector4(p.name.c_str(), agate::Vector4(p.v[0], p.v[1], p.v[2], p.v[3]));
            break;
        // A string has no sync value type in setType, so it is kept as a static parameter and
        // takes no index.
        case ParameterType_String: addStaticUserParameterStr(p.name.c_str(), p.text.c_str()); break;
        default: break;
        }
    }
    // One request covers all the writes below.
    StateParam& s = writable();
    switch (record.fillType) {
    case 1:
        // Sets bit 0 and clears bit 1, leaving bits 2 and 3 as they were.
        put(s.flags, 0, 1, 1);
        put(s.flags, 1, 1, 0);
        _alphaTest = true;
        _alphaBlend = false;
        break;
    case 2:
        // A width of 2 with value 3 sets alpha test and alpha blend in one write. With the next
        // two lines the low four bits become 0111.
        put(s.flags, 0, 2, 3);
        put(s.flags, 2, 1, 1);
        put(s.flags, 3, 1, 0);
        _alphaTest = _alphaBlend = true;
        break;
    default:
        // The same two-bit field with 0 turns both off; bits 2 and 3 are left alone here as well.
        put(s.flags, 0, 2, 0);
        _alphaTest = _alphaBlend = false;
        break;
    }
    // Keeps the low byte, so larger values wrap instead of being clamped: 300 becomes 44.
    s.alphaRef = std::uint8_t(record.alphaRef & 0xFF);
    // Factors 0 to 11 are taken as they are; 12 and above become 1.
    put(s.blend, 0, 5, record.blendFactorSrc <= 11 ? record.blendFactorSrc : 1);
    put(s.blend, 5, 5, record.blendFactorDst <= 11 ? record.blendFactorDst : 1);
    // 1 to 4 are kept; 0 and anything above 4 give 0.
    put(s.blend, 10, 4, record.blendOperation >= 1 && record.blendOperation <= 4 ? record.blendOperation : 0);
    s.depthBias = record.depthBias;
    s.slopeScaledDepthBias = record.depthBiasSlope;
    // 0 to 2 are kept and larger values become 1.
    put(s.blend, 28, 3, record.cullMode <= 2 ? record.cullMode : 1);
    return true;
}

// ---- textures

void State::setTextureNumber(std::uint32_t n)
{
    // Both checks only report. The old array is still deleted and replaced, so earlier slots and
    // what they held are gone.
    if (_sync->textureCount != 0)
        ore::logFailedCheck("oreGfx", "not allowed to set redundantly.", "_pSyncParams->getSyncTextureNumber() == 0",
                            kSourcePath, __LINE__);
    if (_sync->textures != nullptr)
        ore::logFailedCheck("oreGfx", "not allowed to set redundantly.", "_pTextureArray == NULL", kSourcePath,
                            __LINE__);
    delete[] _sync->textures;
    // Zero leaves a null array with count 0, and setTexture then reports every index as out of
    // range.
    _sync->textures = n != 0 ? new sync::SyncTextureTemplateUnsafe[n] : nullptr;
    // The accessors trust this count as the array's bound, so the two must change together.
    _sync->textureCount = n;
}

void State::setTexture(std::uint32_t index, Texture* texture)
{
    if (index >= _sync->textureCount) {
        ore::logFailedCheck("oreGfx", "out of range.", "idx < _SyncTexturesNum", kSourcePath, __LINE__);
        return;
    }
    _sync->textures[index].setCounted(texture);
}

void State::setTextureUncounted(std::uint32_t index, Texture* texture)
{
    if (index >= _sync->textureCount) {
        ore::logFailedCheck("oreGfx", "out of range.", "idx < _SyncTexturesNum", kSourcePath, __LINE__);
        return;
    }
    _sync->textures[index].setUncounted(texture);
}

// A bad index gives null without a report, as in getTexture, while the setters do report it. The
// pointer leads into the slot array and goes stale when setTextureNumber replaces it.
sync::SyncTextureTemplateUnsafe* State::getSyncTexture(std::uint32_t index) const
{
    return index < _sync->textureCount ? &_sync->textures[index] : nullptr;
}

Texture* State::getTexture(std::uint32_t index) const
{
    return index < _sync->textureCount ? _sync->textures[index].getResource() : nullptr;
}

void State::addTextureRef(Texture* texture)
{
    // A texture is listed once however often it is added, so the single addRef is matched by the
    // single release in clearTextureRefs.
    if (texture == nullptr || std::find(_texturesRef.begin(), _texturesRef.end(), texture) != _texturesRef.end())
        return;
    texture->addRef();
    _texturesRef.push_back(texture);
}

void State::clearTextureRefs()
{
    for (Texture* texture : _texturesRef)
        texture->release();
    _texturesRef.clear();
}

// The index follows the order of addTextureRef calls and has nothing to do with the slot numbers
// of setTexture.
Texture* State::getTextureRef(std::uint32_t index) const
{
    if (index >= _texturesRef.size()) {
        ore::logFailedCheck("oreGfx", "out of range.", "index < _pTexturesRef.size()", kSourcePath, __LINE__);
        return nullptr;
    }
    return _texturesRef[index];
}

// ---- user parameters

void State::reserveUserParameters(std::uint32_t n)
{
    if (!_sync->userParams.empty())
        ore::logFailedCheck("oreGfx", "already setting.", "_ParamArrayInUser.size() == 0", kHeaderPath, __LINE__);
    // Replaces every entry with a new one, so this has to come before the parameters that will
    // live here are added. Adding does not grow the array, which keeps pointers from
    // getUserParameter valid until the next call of this kind.
    _sync->userParams.assign(n, UserParameter());
}

void State::addUserParameter(const char* name, std::uint32_t type)
{
    // std::string must not be built from a null pointer. The lookups make the same replacement, so
    // a null name finds the entry it was added under.
    const std::string key = name != nullptr ? name : "";
    // A duplicate is reported but still takes a new slot, and the name then leads to the new
    // index.
    if (_sync->paramMap.count(key) != 0)
        ore::logFailedCheck("oreGfx", "already exist.", "_pParamMap.find( pname ) == _pParamMap.end()", kHeaderPath,
                            __LINE__);
    // Resolved before the map or the count changes, so when no slot is left both stay as they
    // were.
    UserParameter* parameter = _sync->resolve(_sync->paramCount);
    if (parameter == nullptr)
        return;
    // The count before the increment is the index, so the first parameter gets 0.
    _sync->paramMap[key] = _sync->paramCount++;
    parameter->setType(type);
}

void State::addUserParameterFloat(const char* name, float v)
{
    addUserParameter(name, ParameterType_Float);
    // If no slot was left for a new name, it was not entered, and this call finds nothing to set.
    setUserParameterFloat(name, v);
}

void State::addUserParameterS32(const char* name, std::int32_t v)
{
    addUserParameter(name, ParameterType_S32);
    setUserParameterS32(name, v);
}

void State::addUserParameterVector4(const char* name, const agate::Vector4& v)
{
    addUserParameter(name, ParameterType_Vector4);
    setUserParameterVector4(name, v);
}

UserParameter* State::checkedIndex(std::int32_t index)
{
    // Bounded by the parameters added, not by the slots reserved: with four reserved and one
    // added, index 1 is reported. Testing for negatives first makes the later cast to unsigned
    // valid.
    if (index < 0 || index >= std::int32_t(_sync->paramCount)) {
        ore::logFailedCheck("oreGfx", "out of range.", "index >= 0 && index < (s32)_ParamCnt", kHeaderPath, __LINE__);
        return nullptr;
    }
    return _sync->resolve(std::uint32_t(index));
}

void State::setUserParameterFloat(std::int32_t index, float v)
{
    // The index decides the slot and setFloat checks the type, so a wrong index and a wrong type
    // are both reported and change nothing.
    if (UserParameter* p = checkedIndex(index))
        p->setFloat(v);
}

void State::setUserParameterS32(std::int32_t index, std::int32_t v)
{
    if (UserParameter* p = checkedIndex(index))
        p->setS32(v);
}

void State::setUserParameterVector4(std::int32_t index, const agate::Vector4& v)
{
    if (UserParameter* p = checkedIndex(index))
        p->setVector4(v);
}

bool State::setUserParameterFloat(const char* name, float v)
{
    std::int32_t index = getUserParameterIndex(name);
    // False means the name is unknown. A type mismatch is reported further down and still returns
    // true.
    if (index < 0)
        return false;
    setUserParameterFloat(index, v);
    return true;
}

bool State::setUserParameterS32(const char* name, std::int32_t v)
{
    std::int32_t index = getUserParameterIndex(name);
    if (index < 0)
        return false;
    setUserParameterS32(index, v);
    return true;
}

bool State::setUserParameterVector4(const char* name, const agate::Vector4& v)
{
    std::int32_t index = getUserParameterIndex(name);
    if (index < 0)
        return false;
    setUserParameterVector4(index, v);
    return true;
}

UserParameter* State::getUserParameter(std::int32_t index) const
{
    if (index < 0) {
        ore::logFailedCheck("oreGfx", "out of range.", "index >= 0", kHeaderPath, __LINE__);
        return nullptr;
    }
    // Past the end gives null without a report, unlike checkedIndex, so a loop can count up until
    // it gets null.
    if (index >= std::int32_t(_sync->paramCount))
        return nullptr;
    return _sync->resolve(std::uint32_t(index));
}

UserParameter* State::getUserParameter(const char* name) const
{
    std::int32_t index = getUserParameterIndex(name);
    // The -1 of an unknown name is caught here; passed on, it would be reported as out of range.
    return index < 0 ? nullptr : getUserParameter(index);
}

std::int32_t State::getUserParameterIndex(const char* name) const
{
    auto found = _sync->paramMap.find(name != nullptr ? name : "");
    return found != _sync->paramMap.end() ? std::int32_t(found->second) : -1;
}

const char* State::getUserParameterName(std::int32_t index) const
{
    if (index < 0 || index >= std::int32_t(_sync->paramCount)) {
        ore::logFailedCheck("oreGfx", "out of range.", "index >= 0 && index < (s32)_ParamCnt", kHeaderPath, __LINE__);
        return nullptr;
    }
    // The map is keyed by name, so finding one by index means walking it. The returned text
    // belongs to the map's key and lasts as long as that entry.
    for (const auto& [name, i] : _sync->paramMap)
        if (i == std::uint32_t(index))
            return name.c_str();
    // Reached when a later add of the same name took the entry over, leaving this index in range
    // but without a name.
    return nullptr;
}

StaticUserParameter& State::addStatic(const char* name)
{
    const std::string key = name != nullptr ? name : "";
    if (_sync->staticParams.count(key) != 0)
        ore::logFailedCheck("oreGfx", "already exist.", "_StaticParamMap.find( pname ) == _StaticParamMap.end()",
                            kHeaderPath, __LINE__);
    // Creates the entry when missing. For a duplicate it returns the existing one, so the caller's
    // set overwrites the old value after the report.
    return _sync->staticParams[key];
}

void State::addStaticUserParameterFloat(const char* name, float v) { addStatic(name).setFloat(v); }
void State::addStaticUserParameterS32(const char* name, std::int32_t v) { addStatic(name).setS32(v); }
void State::addStaticUserParameterVector4(const char* name, const agate::Vector4& v) { addStatic(name).setVector4(v); }
void State::addStaticUserParameterStr(const char* name, const char* v) { addStatic(name).setStr(v); }

bool State::setStaticUserParameterFloat(const char* name, float v)
{
    StaticUserParameter* p = getStaticUserParameter(name);
    // Setting does not create: an unknown name returns false, and the parameter has to be added
    // first.
    if (p == nullptr)
        return false;
    p->setFloat(v);
    return true;
}

bool State::setStaticUserParameterS32(const char* name, std::int32_t v)
{
    StaticUserParameter* p = getStaticUserParameter(name);
    if (p == nullptr)
        return false;
    p->setS32(v);
    return true;
}

bool State::setStaticUserParameterVector4(const char* name, const agate::Vector4& v)
{
    StaticUserParameter* p = getStaticUserParameter(name);
    if (p == nullptr)
        return false;
    p->setVector4(v);
    return true;
}

StaticUserParameter* State::getStaticUserParameter(const char* name) const
{
    auto found = _sync->staticParams.find(name != nullptr ? name : "");
    // The method is const yet hands out a changeable parameter, which the static setters above
    // write through. These values sit directly in the map, not in sync objects, so a write takes
    // effect in place.
    return found != _sync->staticParams.end() ? const_cast<StaticUserParameter*>(&found->second) : nullptr;
}

} // namespace jasper::resource
