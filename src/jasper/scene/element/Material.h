// The material: a State, two shaders, forced textures, own user parameters and render-state overrides.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "jasper/command/RenderStateCommand.h"
#include "jasper/command/ShaderCommand.h"
#include "jasper/resource/ShaderFormat.h"
#include "jasper/resource/State.h"
#include "jasper/sync/DelayDeleteObject.h"
#include "jasper/sync/SwapSync.h"
#include "jasper/sync/SyncValue.h"

namespace jasper::resource {
// Describes how something is drawn, with edits on one side and drawing on the other: setters fill
// update copies, sync() takes them over at the sync point, and draw() works from the draw copies.
// Textures, user parameters and render-state fields come from the shared State unless a forced
// slot, an overridden parameter or an override bit puts the material's own value in their place.
// The State therefore has to be set before those fallbacks give anything, and shader formats
// before shaders.
class Shader;
class Texture;
} // namespace jasper::resource

namespace jasper::scene::element {

class Mesh;

// Holds counted references on its State and pending shaders, and owns the forced slots and the own
// record, which it gives up with deleteLater. The owner is a plain pointer, so it has to be
// cleared through setOwner before the mesh goes away.
class Material : public sync::ISyncObject {
public:
    // Each Material carries this value in _typeTag, which is how isMaterial() recognises one
    // behind a void pointer.
    static constexpr std::uint32_t kTypeTag = 0x434D6174;

    // Bits of the override mask: the render-state field taken from the
    // material's own record instead of the State's.
    enum OverrideBit : std::uint32_t {
        // The order fixes the bit numbers, from 0 for kAlphaTestEnable to 27 for kFillMode, so
        // kOverrideBitCount is 28, the limit setStateOverride checks. The mask has room for 32.
        kAlphaTestEnable, kAlphaRef, kAlphaBlendEnable, kBlendSrc, kBlendDst, kBlendOp, kSeparateAlphaBlendEnable,
        kAlphaBlendSrc, kAlphaBlendDst, kAlphaBlendOp, kDepthBias, kSlopeScaledDepthBias, kCullMode, kColorWriteMask,
        kDepthTestEnable, kDepthWriteEnable, kStencilEnable, kStencilFunc, kStencilFailOp, kStencilZFailOp,
        kStencilPassOp, kStencilRef, kStencilMask, kStencilWriteMask, kScissorEnable, kScissorRect, kDepthFunc,
        kFillMode, kOverrideBitCount
    };

    // Changes waiting for a sync, kept in two copies so that setters fill one while sync()
    // consumes the other. A null pending shader means no change, not that the shader is to be
    // removed.
    struct NextState {
        bool queued = false;
        bool vertexDirty = false;
        bool pixelDirty = false;
        resource::Shader* pendingVertex = nullptr;
        resource::Shader* pendingPixel = nullptr;
        std::uint32_t vertexUserArg = 0;
        std::uint32_t pixelUserArg = 0;
        // Bits touched since the last sync, with their new setting in overrideValues: change 0x6
        // with values 0x2 turns bit 1 on and bit 2 off, and leaves the rest alone.
        std::uint32_t overrideChangeMask = 0;
        std::uint32_t overrideValues = 0;
    };

    // The owning mesh refreshes what it provides its shaders when the
    // material's usage changes; the mesh module installs it.
    using RequirementUpdate = void (*)(Mesh* owner);
    static void setRequirementUpdate(RequirementUpdate update);

    Material();
    ~Material() override;

    static bool isMaterial(const void* object);
    // Forgets the State whose render state the device holds from the last draw.
    static void resetStateCache();

    // Virtual operations.
    void sync() override;
    virtual void draw();
    virtual void prepareCommands();
    virtual void markVertexShaderDirty();
    virtual void markPixelShaderDirty();
    void markShadersDirty();

    // Wiring.
    void setState(resource::State* state);
    resource::State* getState() const { return _state; }
    void setOwner(Mesh* mesh, std::uint16_t sortValue);
    Mesh* getOwner() const { return _owner; }
    // Handed to ShaderFormat::apply beside the owner. Setting it marks nothing dirty, so it is
    // passed on only when a stage is next applied.
    void setOwnerData(std::uint32_t value) { _ownerData = value; }
    std::uint32_t getOwnerData() const { return _ownerData; }
    std::uint32_t getStateTextureNumber() const;
    // Ordering by this number groups by vertex shader first, then by pixel shader, the owner's
    // sort value and last the State.
    std::uint64_t getSortKey() const { return _sortKey; }

    // Shaders.
    void setVertexShaderFormat(resource::ShaderFormat* format);
    void setPixelShaderFormat(resource::ShaderFormat* format);
    void setVertexShader(resource::Shader* shader, std::uint32_t userArg);
    void setPixelShader(resource::Shader* shader, std::uint32_t userArg);
    // The shader in place as of the last sync; one set since then is found only in NextState.
    resource::Shader* getVertexShader() const { return _vertexShader.getShader(); }
    resource::Shader* getPixelShader() const { return _pixelShader.getShader(); }
    command::ShaderCommand& getVertexShaderCommand() { return _vertexShader; }
    command::ShaderCommand& getPixelShaderCommand() { return _pixelShader; }
    resource::ShaderFormat::Usage getDeclaredUsage() const;
    // All zero until a sync has found a dirty stage with both format and shader.
    resource::ShaderFormat::Usage getUsage() const { return _usage; }
    bool usesSemanticParameters() const { return _semantic; }

    // Textures.
    sync::SyncTextureTemplate* getTexture(std::uint32_t i) const;
    resource::Texture* getCurrentTexture(std::uint32_t i) const;
    void setForceTexture(std::uint32_t i, bool on);
    void setForceAllTextures(bool on);
    void setForcedTexture(std::uint32_t i, resource::Texture* texture);
    std::uint32_t substituteTestMipMapTextures(bool useTestTextures, const char* typeName);
    // Counts slots, not forced textures: with only slot 3 forced it returns 4.
    std::uint32_t getForcedTextureNumber() const { return std::uint32_t(_pForceSyncTextures.size()); }

    // User parameters.
    resource::UserParameter* getUserParameter(const char* name) const;
    resource::UserParameter* overrideUserParameter(const char* name, bool on);
    void setUserParameterFloat(const char* name, float v);
    void setUserParameterS32(const char* name, std::int32_t v);
    void setUserParameterVector4(const char* name, const agate::Vector4& v);

    // Own render state: takes effect for the fields whose override bit is set.
    void setAlphaTestEnable(bool on);
    void setAlphaRef(std::uint8_t ref);
    void setAlphaBlendEnable(bool on);
    void setSeparateAlphaBlendEnable(bool on);
    void setDepthBias(std::int32_t bias);
    void setSlopeScaledDepthBias(float bias);
    void setColorWriteMask(bool red, bool green, bool blue, bool alpha);
    void setDepthTestEnable(bool on);
    void setDepthWriteEnable(bool on);
    void setStencilEnable(bool on);
    void setStencilRef(std::uint32_t v);
    void setStencilMask(std::uint32_t v);
    void setStencilWriteMask(std::uint32_t v);
    void setScissorEnable(bool on);
    void setScissorRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
    void setBlendSrc(BlendFactor factor);
    void setBlendDst(BlendFactor factor);
    void setBlendOp(BlendOp op);
    void setAlphaBlendSrc(BlendFactor factor);
    void setAlphaBlendDst(BlendFactor factor);
    void setAlphaBlendOp(BlendOp op);
    void setCullMode(CullMode mode);
    void setStencilFunc(CmpFunc func);
    void setStencilFailOp(StencilOp op);
    void setStencilZFailOp(StencilOp op);
    void setStencilPassOp(StencilOp op);
    void setDepthFunc(CmpFunc func);
    void setFillMode(FillMode mode);
    // Translucent: blended with source alpha over the destination, drawn
    // with the translucent shapes and without depth writes; off hands the
    // four settings back to the state.
    void setTranslucent(bool on);
    // Draw side, at once: the own cull mode and its override bit.
    void setCullModeDirect(CullMode mode);

    // Override bit (0 to 27) on or off from the next sync point on.
    void setStateOverride(std::uint32_t bit, bool on);
    // The mask draw() works with; a change made by setStateOverride appears here after the sync.
    std::uint32_t getOverrideMask() const { return _overrideMask; }
    const resource::State::StateParam& getOwnRecord() const { return _ownRecord->getUpdate(); }
    // False until a State is set. Follows setStateOverride and the own setter at once, so it can
    // be ahead of getOverrideMask().
    bool isAlphaTestEnable() const { return _effectiveAlphaTest != nullptr && *_effectiveAlphaTest; }
    bool isAlphaBlendEnable() const { return _effectiveAlphaBlend != nullptr && *_effectiveAlphaBlend; }

    const NextState& getNextState(std::uint32_t index) { return _nextState.get(index); }
    // Filled by the last draw of this material that applied render state; a draw that hits the
    // state cache leaves the commands as they were.
    const command::BlendStateCommand& getBlendCommand() const { return _blend; }
    const command::CullStateCommand& getCullCommand() const { return _cull; }
    const command::ScissorStateCommand& getScissorCommand() const { return _scissor; }

private:
    struct OwnParameter {
        resource::UserParameter parameter;
        bool overridden = false;
    };

    void queue();
    void syncStage(NextState& s, bool vertex, bool& shaderChanged);
    void fillStateCommands();
    resource::State::StateParam& ownWritable();
    bool checkLimit(std::uint32_t value, std::uint32_t limit, const char* expression, int line);

    std::uint32_t _typeTag = kTypeTag;
    resource::State* _state = nullptr;
    command::ShaderCommand _vertexShader;
    command::ShaderCommand _pixelShader;
    std::uint64_t _sortKey = 0;
    command::BlendStateCommand _blend;
    command::CullStateCommand _cull;
    command::BiasStateCommand _bias;
    command::ColorMaskStateCommand _colorMask;
    command::DepthStateCommand _depth;
    command::StencilStateCommand _stencil;
    command::ScissorStateCommand _scissor;
    command::FillStateCommand _fill;
    Mesh* _owner = nullptr;
    std::uint32_t _ownerData = 0;
    sync::SwapSyncTemplate<NextState> _nextState;
    resource::ShaderFormat::Usage _usage{0, 0, 0};
    // Indexed by texture number; null marks a slot that is not forced.
    std::vector<sync::SyncTextureTemplate*> _pForceSyncTextures;
    std::map<std::string, OwnParameter> _userParameters;
    std::uint32_t _overrideMask = 0;
    // Given up through deferred deletion: a queued copy may still reach it.
    sync::CopySyncTemplate<resource::State::StateParam>* _ownRecord;
    // Aims at the State's flag or at the own one below, so a query needn't know which applies. It
    // has to be aimed again whenever _state changes.
    const bool* _effectiveAlphaTest = nullptr;
    const bool* _effectiveAlphaBlend = nullptr;
    // Mirrors of bits 0 and 1 in the own record's flags, kept as bools because the pointers above
    // need something to aim at. setState fills them from the State.
    bool _ownAlphaTest = false;
    bool _ownAlphaBlend = false;
    // True if either shader uses semantic parameters; worked out again when a sync installs a
    // different shader.
    bool _semantic = false;
};

} // namespace jasper::scene::element
