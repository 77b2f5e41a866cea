// Applying render states to the graphics context, and the context's state to a mesh's material.
#include "quill_VML/graphics/QlkRenderState.h"

#include "quill_VML/common/QlkServices.h"
#include "quill_VML/graphics/PrimitiveRegister.h"

namespace quill {

// Moves drawing state in two steps: a render state's apply() writes blending, depth, culling and
// textures into the shared graphics context, and applyContextToMaterial() later copies the context
// into a mesh's material. Apply must therefore run before the mesh is filled. The texture table
// serves apply() by turning source ids into handles, and the draw list records meshes by layer.
QlkGraphicsContext* graphicsContext() { return static_cast<QlkGraphicsContext*>(QlkServices::instance().graphicsContext); }

// Links start at capacity, which marks the end of a chain. At least one bucket is kept so that the
// modulo never divides by zero.
QlkTextureTable::QlkTextureTable(std::uint32_t capacity, std::uint32_t buckets)
    : _n(capacity), _b(buckets ? buckets : 1), _keys(capacity), _values(capacity), _links(capacity + _b, capacity)
{
}

// New entries go to the head of their chain, so the latest of two equal keys is found. With
// capacity 4 and 2 buckets, key 5 hangs on link 4 + 1 = 5.
bool QlkTextureTable::add(std::uint32_t key, std::uint32_t value)
{
    if (_used >= _n)
        return false;
    std::uint32_t i = _used++;
    _keys[i] = key, _values[i] = value;
    _links[i] = _links[_n + key % _b];
    _links[_n + key % _b] = i;
    return true;
}

// Returns 0 for an unknown key, which apply() treats as no texture.
std::uint32_t QlkTextureTable::lookup(std::uint32_t key) const
{
    for (std::uint32_t i = _links[_n + key % _b]; i < _n; i = _links[i])
        if (_keys[i] == key)
            return _values[i];
    return 0;
}

void QlkGraphicsContext::addToDrawList(QlkMeshRecord* mesh, std::uint32_t onLayer)
{
    drawList.push_back(mesh);
    if (layerLists.size() <= onLayer)
        layerLists.resize(onLayer + 1);
    layerLists[onLayer].push_back(static_cast<std::uint16_t>(drawList.size() - 1));
}

void QlkRenderStateP0::setTexture(int stage, QlkAnimatedTexture* texture, float value, float param)
{
    if (stage < 0 || stage > 2)
        return;
    textures[stage] = texture, stageValue[stage] = value, stageParam[stage] = param;
}

void QlkRenderStateP0::setTextureSource(int stage, const QlkTextureSource* source)
{
    if (stage >= 0 && stage <= 2)
        sources[stage] = source;
}

void QlkRenderState::apply()
{
    QlkGraphicsContext* g = graphicsContext();
    if (!g)
        return;
    g->blendMode = blendMode;
    // Mode 3 on an empty word sets 3 << 2 = 12, and the blending bit makes it 14.
    g->stateWord = (g->stateWord & ~0x1Cu) | ((blendMode & 7) << 2);
    g->blending = blendMode != 1;
    g->stateWord = g->blending ? (g->stateWord | 2u) : (g->stateWord & ~2u);
    g->depthWrite = switches & 1;
    g->depthTest = (switches >> 1) & 1;
    g->cullMode = cullMode;
    for (int i = 0; i < 3; ++i) {
        std::uint32_t handle = 0;
        if (textures[i] && !textures[i]->frames.empty() && textures[i]->frames[0]) {
            textures[i]->select(sources[i], 0);
            // Read again after select(), which may have changed the frames.
            handle = textures[i]->frames.empty() ? 0 : textures[i]->frames[0];
        } else if (sources[i] && (sources[i]->kind == 2 || sources[i]->kind == 3) && sources[i]->id >= 0) {
            handle = g->textures ? g->textures->lookup(std::uint32_t(sources[i]->id)) : 0;
        }
        g->textureHandles[i] = handle;
        if (handle) {
            g->stageUsed[i] = 1;
            g->stageValue[i] = stageValue[i], g->stageParam[i] = stageParam[i];
        } else {
            g->stageValue[i] = g->stageParam[i] = 0.0f;
        }
    }
    if (customRenderer)
        customRenderer->apply();
    // Stored even when null, so the previous state's renderer doesn't take over the next
    // primitive.
    g->customRenderer = customRenderer;
}

// The context keeps the applied values; only a custom renderer gets a chance to undo its work.
void QlkRenderState::restore()
{
    if (customRenderer)
        customRenderer->restore();
}

void applyContextToMaterial(QlkGraphicsContext& g, QlkMaterialState& s)
{
    if (g.overrideFlag && s.hasOverride)
        s.overrideParam[0] = s.overrideParam[1] = s.overrideParam[2] = g.overrideValue, s.overrideParam[3] = 1.0f;
    s.cullMode = g.cullMode;
    s.stencil.enable = g.stencil.enable;
    // With stencil off only the enable byte changes and the other fields keep their earlier
    // values.
    if (g.stencil.enable)
        s.stencil = g.stencil;
    s.extraSwitch = g.extraSwitch;
    if (g.extraSwitch)
        for (int k = 0; k < 4; ++k)
            s.extraValues[k] = g.extraValues[k];
    for (int k = 0; k < 4; ++k)
        s.colourMask[k] = g.colourMask[k];
    s.alphaBlend = g.blending, s.alphaTest = g.alphaTest, s.depthTest = g.depthTest, s.depthWrite = g.depthWrite;
    struct Factors {
        std::uint32_t src, dst, op;
    };
    // Modes without a case, 1 among them, keep the factors 1, 0, 0.
    Factors f{1, 0, 0};
    switch (g.blendMode) {
    case 3: f = {4, 5, 0}; break;
    case 4: f = {4, 1, 0}; break;
    case 5: f = {4, 1, 2}; break;
    case 6: f = {0, 2, 0}; break;
    case 7: f = {7, 0, 0}; break;
    default: break;
    }
    s.blendSrc = f.src, s.blendDst = f.dst, s.blendOp = f.op;
    // The count is handed over and restarted: 7 becomes a copy of 7 and a counter of 0.
    g.counterCopy = g.counter;
    g.counter = 0;
}

} // namespace quill
