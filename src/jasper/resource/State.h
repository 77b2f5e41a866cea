// The render state of materials: packed blend, depth, stencil and raster fields, texture slots, user parameters.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "jasper/resource/Records.h"
#include "jasper/resource/Resource.h"
#include "jasper/sync/SyncValue.h"
#include "math/Vector4.h"

namespace jasper {

// Keeps what a material needs for drawing: fixed render settings, texture slots and user
// parameters. Small settings are packed as bit fields into the 32-bit words of StateParam, where
// field() reads one and put() replaces one. The enum values are the stored bits themselves, so
// their order is part of the packed format. State reaches the synchronized data through one
// separate object, SyncParameters, while names, texture references and the two alpha flags are its
// own members. Inline getters read the update copy of the settings, and getDrawStateParam() reads
// the draw copy, which follows at the sync point.
enum BlendFactor : std::uint32_t {
    BlendFactor_Zero, BlendFactor_One, BlendFactor_SrcColor, BlendFactor_InvSrcColor, BlendFactor_SrcAlpha,
    BlendFactor_InvSrcAlpha, BlendFactor_DestColor, BlendFactor_InvDestColor, BlendFactor_DestAlpha,
    BlendFactor_InvDestAlpha, BlendFactor_SrcAlphaSat, BlendFactor_BlendFactor, BlendFactor_InvBlendFactor,
    BlendFactor_Enum_Max
};
enum BlendOp : std::uint32_t { BlendOp_Add, BlendOp_Subtract, BlendOp_RevSubtract, BlendOp_Min, BlendOp_Max, BlendOp_Enum_Max };
enum CullMode : std::uint32_t { CullMode_CW, CullMode_CCW, CullMode_None, CullMode_Enum_Max };
enum CmpFunc : std::uint32_t {
    CmpFunc_Never, CmpFunc_Always, CmpFunc_Equal, CmpFunc_NotEqual, CmpFunc_Less, CmpFunc_LessEqual,
    CmpFunc_Greater, CmpFunc_GreaterEqual, CmpFunc_Enum_Max
};
enum StencilOp : std::uint32_t {
    StencilOp_Keep, StencilOp_Zero, StencilOp_Replace, StencilOp_IncrSat, StencilOp_DecrSat, StencilOp_Invert,
    StencilOp_Incr, StencilOp_Decr, StencilOp_Enum_Max
};
enum FillMode : std::uint32_t { FillMode_Point, FillMode_Wireframe, FillMode_Solid, FillMode_Enum_Max };

} // namespace jasper

namespace jasper::resource {

class Texture;

// None is the last value and not zero. A UserParameter starts as None with no value behind it,
// while a StaticUserParameter starts as Float with 0.0f.
enum ParameterType : std::uint32_t {
    ParameterType_Float = 0,
    ParameterType_S32 = 1,
    ParameterType_Vector4 = 2,
    ParameterType_String = 3,
    ParameterType_None = 4,
};

class UserParameter {
public:
    UserParameter() = default;
    // Copying is written by hand since _value is a raw pointer: a member-wise copy would leave two
    // parameters with one sync value. Declaring these members also removes the implicit move, so a
    // vector of parameters copies its elements when it grows.
    UserParameter(const UserParameter& other);
    UserParameter& operator=(const UserParameter& other);
    virtual ~UserParameter();

    void setType(std::uint32_t type);
    std::uint32_t getType() const { return _type; }
    void setFloat(float v);
    void setS32(std::int32_t v);
    void setVector4(const agate::Vector4& v);
    float getFloat() const;
    std::int32_t getS32() const;
    agate::Vector4 getVector4() const;
    // The sync value behind the parameter (null without a type).
    sync::SyncValue* getValue() const { return _value; }

private:
    virtual void destroyValue();
    sync::SyncValue* _value = nullptr;
    std::uint32_t _type = ParameterType_None;
};

// A parameter held in plain members, without a sync value. A setter changes the type and its own
// member and leaves the others alone: setS32(3) after setFloat(1.5f) gives type ParameterType_S32
// and _s 3, with _f still 1.5f. Copying is deleted, so a container has to build the entry in
// place.
class StaticUserParameter {
public:
    StaticUserParameter() = default;
    StaticUserParameter(const StaticUserParameter&) = delete;
    StaticUserParameter& operator=(const StaticUserParameter&) = delete;
    virtual ~StaticUserParameter() = default;
    std::uint32_t getType() const { return _type; }
    void setFloat(float v) { _type = ParameterType_Float; _f = v; }
    void setS32(std::int32_t v) { _type = ParameterType_S32; _s = v; }
    void setVector4(const agate::Vector4& v) { _type = ParameterType_Vector4; _v = v; }
    // Null is stored as an empty string, because assigning a null pointer to std::string is
    // undefined.
    void setStr(const char* text) { _type = ParameterType_String; _text = text != nullptr ? text : ""; }
    float getFloat() const;
    std::int32_t getS32() const;
    agate::Vector4 getVector4() const;
    const char* getStr() const { return _text.c_str(); }

private:
    std::uint32_t _type = ParameterType_Float;
    float _f = 0.0f;
    std::int32_t _s = 0;
    agate::Vector4 _v{};
    std::string _text;
};

class State : public Resource {
public:
    // The packed record that materials and state commands read (52 bytes).
    struct StateParam {
        // 0x4C is 0100 1100 in binary, so bits 2, 3 and 6 are set: the bit numbers that the
        // matching setters pass to setFlag().
        std::uint32_t flags = 0x4C;      // depth test, depth write, separate alpha blend
        // The low five bits hold 4, so getBlendSrc() starts as BlendFactor_SrcAlpha. Bits 28 to
        // 30, the cull mode, start at 0, which is CullMode_CW. The whole word is 0x2800A4.
        std::uint32_t blend = 4 | (5u << 5) | (5u << 19);
        // Bits 0 to 3 hold 1, which getStencilFunc() gives as CmpFunc_Always. Bits 16 to 19 hold
        // 5, which getDepthFunc() gives as CmpFunc_LessEqual.
        std::uint32_t depthStencil = 1 | (5u << 16) | (2u << 20);
        std::uint8_t alphaRef = 0;
        std::uint8_t colorWriteMask = 15;
        // Names the two bytes that bring depthBias to offset 16, a multiple of four.
        std::uint8_t pad[2] = {};
        std::int32_t depthBias = 0;
        float slopeScaledDepthBias = 0.0f;
        std::uint32_t stencilRef = 0, stencilMask = 0, stencilWriteMask = 0;
        std::int32_t scissor[4] = {};
    };
    // Three words make 12 bytes, the byte fields with their padding 4, the two bias values 8, the
    // stencil words 12 and the scissor 16: 52 in total. A field added or widened stops the build
    // here.
    static_assert(sizeof(StateParam) == 52);

    class SyncParameters : public sync::DelayDeleteObject {
    public:
        SyncParameters() = default;
        ~SyncParameters() override;
        UserParameter* resolve(std::uint32_t index);

        std::map<std::string, std::uint32_t> paramMap;
        // A vector that grows puts its elements in new storage, so a pointer to a UserParameter in
        // it does not outlast an addition that makes it grow.
        std::vector<UserParameter> recordParams;
        std::vector<UserParameter> userParams;
        std::uint32_t paramCount = 0;
        // Map entries stay where they are when others are added, so a pointer to one lasts until
        // that entry is erased.
        std::map<std::string, StaticUserParameter> staticParams;
        sync::SyncTextureTemplateUnsafe* textures = nullptr;
        std::uint32_t textureCount = 0;
        sync::CopySyncTemplate<StateParam> state;
    };

    // The constructor is private, so code outside the class gets its State objects here.
    static State* create();
    ~State() override;
    const char* getTypeName() const override { return kTypeName; }
    static bool isTypeName(const char* name);
    static constexpr const char* kTypeName = "jasper::resource::State";

    bool setFromRecord(const StateRecordValues& record);
    void setLightingName(const char* name) { _lightingName = name != nullptr ? name : ""; }
    void setMaxInfluence(std::uint32_t n) { _maxInfluence = n; }
    const char* getLightingName() const { return _lightingName.c_str(); }
    const char* getShaderName() const { return _shaderName.c_str(); }
    void setShaderName(const char* name) { _shaderName = name != nullptr ? name : ""; }
    std::uint32_t getMaxInfluence() const { return _maxInfluence; }
    std::uint32_t getSortId() const { return _sortId; }
    // Gives a reference and not a value: a caller that keeps it sees later changes, and must drop
    // it before the State goes.
    const bool& alphaTestFlag() const { return _alphaTest; }
    const bool& alphaBlendFlag() const { return _alphaBlend; }

    // Render-state setters: written on the update side, copied at the sync point.
    void setAlphaTestEnable(bool on);
    void setAlphaBlendEnable(bool on);
    // setFlag() takes a bit number, while the getters test a mask: bit 2 here is the 4 in
    // isDepthTestEnable().
    void setDepthTestEnable(bool on) { setFlag(2, on); }
    void setDepthWriteEnable(bool on) { setFlag(3, on); }
    void setStencilEnable(bool on) { setFlag(4, on); }
    void setScissorEnable(bool on) { setFlag(5, on); }
    void setSeparateAlphaBlendEnable(bool on) { setFlag(6, on); }
    void setBlendSrc(BlendFactor factor);
    void setBlendDst(BlendFactor factor);
    void setBlendOp(BlendOp op);
    void setAlphaBlendSrc(BlendFactor factor);
    void setAlphaBlendDst(BlendFactor factor);
    void setAlphaBlendOp(BlendOp op);
    void setCullMode(CullMode cullmode);
    void setStencilFunc(CmpFunc func);
    void setStencilFailOp(StencilOp op);
    void setStencilZFailOp(StencilOp op);
    void setStencilPassOp(StencilOp op);
    void setDepthFunc(CmpFunc func);
    void setFillMode(FillMode mode);
    void setAlphaRef(std::uint8_t ref);
    void setColorWriteMask(bool red, bool green, bool blue, bool alpha);
    void setDepthBias(std::int32_t bias);
    void setSlopeScaledDepthBias(float bias);
    void setStencilRef(std::uint32_t v);
    void setStencilMask(std::uint32_t v);
    void setStencilWriteMask(std::uint32_t v);
    void setScissorRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
    // Draw-side changes made while drawing.
    void setAlphaBlendEnableDirect(bool on);
    void setBlendOpDirect(BlendOp op);
    void setBlendSrcDirect(BlendFactor factor);
    void setBlendDstDirect(BlendFactor factor);

    std::uint8_t getAlphaRef() const { return update().alphaRef; }
    BlendFactor getBlendSrc() const { return BlendFactor(field(update().blend, 0, 5)); }
    // With CullMode_None put into the default word, blend is 0x202800A4; shifted right by 28 and
    // cut to three bits it gives 2 again.
    CullMode getCullMode() const { return CullMode(field(update().blend, 28, 3)); }
    float getSlopeScaledDepthBias() const { return update().slopeScaledDepthBias; }
    std::uint8_t getColorWriteMask() const { return update().colorWriteMask; }
    bool isDepthTestEnable() const { return (update().flags & 4) != 0; }
    bool isDepthWriteEnable() const { return (update().flags & 8) != 0; }
    bool isStencilEnable() const { return (update().flags & 16) != 0; }
    CmpFunc getStencilFunc() const { return CmpFunc(field(update().depthStencil, 0, 4)); }
    std::uint32_t getStencilMask() const { return update().stencilMask; }
    std::uint32_t getStencilWriteMask() const { return update().stencilWriteMask; }
    CmpFunc getDepthFunc() const { return CmpFunc(field(update().depthStencil, 16, 4)); }
    const StateParam& getStateParam() const { return update(); }
    const StateParam& getDrawStateParam() const { return _sync->state.getDraw(); }
    sync::CopySyncTemplate<StateParam>& getStateSync() { return _sync->state; }

    // The slots are numbered by this call before setTexture() fills them; the loader keeps to that
    // order.
    void setTextureNumber(std::uint32_t n);
    void setTexture(std::uint32_t index, Texture* texture);
    void setTextureUncounted(std::uint32_t index, Texture* texture);
    std::uint32_t getSyncTextureNumber() const { return _sync->textureCount; }
    sync::SyncTextureTemplateUnsafe* getSyncTexture(std::uint32_t index) const;
    Texture* getTexture(std::uint32_t index) const;
    void addTextureRef(Texture* texture);
    void clearTextureRefs();
    Texture* getTextureRef(std::uint32_t index) const;
    std::uint32_t getTextureRefNumber() const { return std::uint32_t(_texturesRef.size()); }

    void reserveUserParameters(std::uint32_t n);
    void addUserParameter(const char* name, std::uint32_t type);
    void addUserParameterFloat(const char* name, float v);
    void addUserParameterS32(const char* name, std::int32_t v);
    void addUserParameterVector4(const char* name, const agate::Vector4& v);
    void setUserParameterFloat(std::int32_t index, float v);
    void setUserParameterS32(std::int32_t index, std::int32_t v);
    void setUserParameterVector4(std::int32_t index, const agate::Vector4& v);
    bool setUserParameterFloat(const char* name, float v);
    bool setUserParameterS32(const char* name, std::int32_t v);
    bool setUserParameterVector4(const char* name, const agate::Vector4& v);
    UserParameter* getUserParameter(std::int32_t index) const;
    UserParameter* getUserParameter(const char* name) const;
    std::int32_t getUserParameterIndex(const char* name) const;
    const char* getUserParameterName(std::int32_t index) const;
    std::uint32_t getUserParameterNumber() const { return _sync->paramCount; }
    void addStaticUserParameterFloat(const char* name, float v);
    void addStaticUserParameterS32(const char* name, std::int32_t v);
    void addStaticUserParameterVector4(const char* name, const agate::Vector4& v);
    void addStaticUserParameterStr(const char* name, const char* v);
    bool setStaticUserParameterFloat(const char* name, float v);
    bool setStaticUserParameterS32(const char* name, std::int32_t v);
    bool setStaticUserParameterVector4(const char* name, const agate::Vector4& v);
    StaticUserParameter* getStaticUserParameter(const char* name) const;

private:
    State();
    const StateParam& update() const { return _sync->state.getUpdate(); }
    StateParam& writable();
    static std::uint32_t field(std::uint32_t word, std::uint32_t shift, std::uint32_t bits)
    {
        // bits has to stay below 32, as a shift by the full width is undefined. For the default
        // depthStencil, 0x250001, shift 16 gives 0x25 and the four-bit mask leaves 5.
        return (word >> shift) & ((1u << bits) - 1);
    }
    static void put(std::uint32_t& word, std::uint32_t shift, std::uint32_t bits, std::uint32_t value)
    {
        // The value is masked too, so one that is too large is cut and cannot spill into the next
        // field: 9 put into three bits leaves 1.
        const std::uint32_t mask = ((1u << bits) - 1) << shift;
        word = (word & ~mask) | ((value << shift) & mask);
    }
    void setFlag(std::uint32_t bit, bool on);
    bool checkLimit(std::uint32_t value, std::uint32_t limit, const char* expression, int line);
    UserParameter* checkedIndex(std::int32_t index);
    StaticUserParameter& addStatic(const char* name);

    std::string _lightingName;
    std::uint32_t _maxInfluence = 0;
    std::string _shaderName;
    std::vector<Texture*> _texturesRef;
    // Has to point to an object for as long as the State is used: the inline getters follow it
    // without a test.
    SyncParameters* _sync;
    // Neither this member nor _sync has a default value here, so the constructor has to set both.
    std::uint32_t _sortId;
    bool _alphaTest = false;
    bool _alphaBlend = false;
};

} // namespace jasper::resource
