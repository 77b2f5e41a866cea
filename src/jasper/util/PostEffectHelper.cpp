// Full-screen post-effect passes: a table of frame buffers, one render-target command and a fill board.
#include "jasper/util/PostEffectHelper.h"

#include "basalt/CheckReport.h"
#include "jasper/command/RenderTargetCommand.h"
#include "jasper/resource/FrameBuffer.h"
#include "jasper/resource/Image.h"
#include "jasper/resource/State.h"
#include "jasper/resource/Texture.h"

namespace jasper::util {

namespace {
// Runs full-screen passes that draw one quad of a fill board into a frame buffer, reading textures
// given directly or taken from the helper's own frame-buffer table. The public draw variants
// differ only in whether destination and sources arrive as pointers or table ids and whether a
// region limits the output; they all end in pass(). Ids are resolved before anything is bound, and
// one that does not resolve is logged and the pass skipped. All passes share one render-target
// command and one fill board, so what a pass or clear sets there must be rewritten or reset for
// the next.
constexpr const char* kSourcePath = "src/jasper/util/PostEffectHelper";
}

resource::TexturesFrameBuffer* createTextureFrameBuffer(std::uint32_t width, std::uint32_t height,
                                                         std::uint32_t format, std::uint8_t flag)
{
    resource::Image* image = resource::Image::create();
    image->createRenderTarget(width, height, format, flag != 0);
    resource::Texture* texture = resource::Texture::create();
    texture->setImage(image);
    resource::TexturesFrameBuffer* frameBuffer = resource::TexturesFrameBuffer::create();
    resource::TexturesFrameBuffer::InitParam param;
    param.colorTextures[0].texture = texture;
    frameBuffer->initialize(param);
    // Both releases must follow initialize(): they give up the references from create(), after
    // which the texture and image rely on those held by the frame buffer and the texture.
    texture->release();
    image->release();
    return frameBuffer;
}

PostEffectHelper::PostEffectHelper(InitParam& param) : _command(new command::RenderTargetCommand)
{
    const auto& descriptions = param.getFrameBuffers();
    // The table has one slot per description and only ids below that number are built, so ids must
    // run from 0 without gaps. Ids 0, 1 and 2 fill three slots; ids 0 and 5 would give two slots,
    // with slot 1 null and 5 not built.
    const std::uint32_t n = std::uint32_t(descriptions.size());
    _FrameBuffers.assign(n, nullptr);
    for (std::uint32_t id = 0; id < n; ++id) {
        auto it = descriptions.find(id);
        // A missing id or a zero width or height leaves the slot null, which later lookups treat
        // the same as an id outside the table.
        if (it == descriptions.end() || it->second.width == 0 || it->second.height == 0)
            continue;
        _FrameBuffers[id] =
            createTextureFrameBuffer(it->second.width, it->second.height, it->second.format, it->second.flag);
    }
    _fillBoard = new FillBoard(param.getFillBoard());
}

PostEffectHelper::~PostEffectHelper()
{
    // Frame buffers are reference counted, so the table only gives up its own reference; the fill
    // board and command are owned outright and deleted.
    for (resource::TexturesFrameBuffer*& frameBuffer : _FrameBuffers)
        if (frameBuffer != nullptr) {
            frameBuffer->release();
            frameBuffer = nullptr;
        }
    delete _fillBoard;
    delete _command;
}

resource::TexturesFrameBuffer* PostEffectHelper::getFrameBuffer(std::uint32_t id) const
{
    return id < _FrameBuffers.size() ? _FrameBuffers[id] : nullptr;
}

// The expression and line serve only the log entry. The null still goes back to the caller, which
// has to skip its pass.
resource::TexturesFrameBuffer* PostEffectHelper::lookUp(std::uint32_t id, const char* expression, int line) const
{
    resource::TexturesFrameBuffer* frameBuffer = getFrameBuffer(id);
    if (frameBuffer == nullptr)
        ore::logFailedCheck("oreGfx", "framebuffer is not found.", expression, kSourcePath, line);
    return frameBuffer;
}

// Collects the first colour texture of each listed frame buffer, in list order. It stops at the
// first id that fails, leaving the earlier textures in out, so out may be used only after a true
// result. The pointers are borrowed and no reference is added.
bool PostEffectHelper::texturesOf(const std::uint32_t* ids, std::uint32_t count, std::vector<resource::Texture*>& out,
                                  int line)
{
    out.clear();
    for (std::uint32_t i = 0; i < count; ++i) {
        resource::TexturesFrameBuffer* frameBuffer = lookUp(ids[i], "_FrameBuffers[ psrcfbid[i] ]", line);
        if (frameBuffer == nullptr)
            return false;
        out.push_back(frameBuffer->getParameters().colorTextures[0].texture);
    }
    return true;
}

// Shared end of all draw variants. The target, and the viewport if there is a region, are set
// before begin(); textures, sizes and offset go to the fill board before its quad is drawn, and
// end() closes the pass. The shader argument is the index of the quad to draw, since each quad
// carries its own pixel shader.
void PostEffectHelper::pass(std::uint32_t shader, resource::FrameBuffer* destination, const Region* region,
                            resource::Texture* const* sources, std::uint32_t count, float offsetX, float offsetY)
{
    if (destination == nullptr)
        return;
    _command->setFrameBufferUncounted(destination);
    float width = float(destination->getWidth()), height = float(destination->getHeight());
    if (region != nullptr) {
        // Right and bottom are exclusive and must not be less than left and top, because the
        // unsigned differences would wrap. Left 100 and right 740 give a width of 640.
        _command->setViewport(region->left, region->top, region->right - region->left, region->bottom - region->top);
        width = float(region->right - region->left);
        height = float(region->bottom - region->top);
    }
    _command->begin();
    // Slots past the pass's list are emptied so no texture of an earlier pass stays bound.
    const std::uint32_t slots = _fillBoard->getCount();
    // Sources beyond the board's count are ignored: with two slots and three sources, only the
    // first two are bound.
    for (std::uint32_t i = 0; i < slots; ++i)
        _fillBoard->setTextureUncounted(i, i < count ? sources[i] : nullptr);
    _fillBoard->setScreenSize(destination->getWidth(), destination->getHeight());
    // Pixel offsets become fractions of the drawn area, so a region's own size counts here
    // although the screen size above is the whole target's. An offset of 0.5 over a width of 640
    // gives 0.00078125; a zero extent gives 0 instead of a division by zero.
    _fillBoard->setTexelOffset(width != 0 ? offsetX / width : 0.0f, height != 0 ? offsetY / height : 0.0f);
    _fillBoard->draw(shader);
    _command->end();
}

void PostEffectHelper::draw(std::uint32_t shader, resource::FrameBuffer* destination, resource::Texture* const* sources,
                            std::uint32_t count, float offsetX, float offsetY)
{
    pass(shader, destination, nullptr, sources, count, offsetX, offsetY);
}

void PostEffectHelper::drawToId(std::uint32_t shader, std::uint32_t destination, resource::Texture* const* sources,
                                std::uint32_t count, float offsetX, float offsetY)
{
    if (resource::FrameBuffer* target = lookUp(destination, "_FrameBuffers[ dstfbid ]", 157))
        pass(shader, target, nullptr, sources, count, offsetX, offsetY);
}

void PostEffectHelper::drawFromIds(std::uint32_t shader, resource::FrameBuffer* destination,
                                   const std::uint32_t* sources, std::uint32_t count, float offsetX, float offsetY)
{
    std::vector<resource::Texture*> textures;
    if (texturesOf(sources, count, textures, 176))
        pass(shader, destination, nullptr, textures.data(), count, offsetX, offsetY);
}

void PostEffectHelper::drawIdsToId(std::uint32_t shader, std::uint32_t destination, const std::uint32_t* sources,
                                   std::uint32_t count, float offsetX, float offsetY)
{
    resource::FrameBuffer* target = lookUp(destination, "_FrameBuffers[ dstfbid ]", 163);
    std::vector<resource::Texture*> textures;
    // The sources are resolved only once the destination is known, so a bad destination id logs a
    // single message and no source ids are checked.
    if (target != nullptr && texturesOf(sources, count, textures, 176))
        pass(shader, target, nullptr, textures.data(), count, offsetX, offsetY);
}

void PostEffectHelper::drawRegion(std::uint32_t shader, resource::FrameBuffer* destination, const Region& region,
                                  resource::Texture* const* sources, std::uint32_t count, float offsetX, float offsetY)
{
    pass(shader, destination, &region, sources, count, offsetX, offsetY);
}

void PostEffectHelper::drawRegionToId(std::uint32_t shader, std::uint32_t destination, const Region& region,
                                      resource::Texture* const* sources, std::uint32_t count, float offsetX,
                                      float offsetY)
{
    if (resource::FrameBuffer* target = lookUp(destination, "_FrameBuffers[ dstfbid ]", 241))
        pass(shader, target, &region, sources, count, offsetX, offsetY);
}

void PostEffectHelper::drawRegionFromIds(std::uint32_t shader, resource::FrameBuffer* destination,
                                         const Region& region, const std::uint32_t* sources, std::uint32_t count,
                                         float offsetX, float offsetY)
{
    std::vector<resource::Texture*> textures;
    // The source ids are resolved, and logged if absent, even when destination is null; pass()
    // then returns without drawing.
    if (texturesOf(sources, count, textures, 263))
        pass(shader, destination, &region, textures.data(), count, offsetX, offsetY);
}

void PostEffectHelper::drawRegionIdsToId(std::uint32_t shader, std::uint32_t destination, const Region& region,
                                         const std::uint32_t* sources, std::uint32_t count, float offsetX,
                                         float offsetY)
{
    resource::FrameBuffer* target = lookUp(destination, "_FrameBuffers[ dstfbid ]", 247);
    std::vector<resource::Texture*> textures;
    if (target != nullptr && texturesOf(sources, count, textures, 263))
        pass(shader, target, &region, textures.data(), count, offsetX, offsetY);
}

void PostEffectHelper::clear(std::uint32_t id)
{
    resource::FrameBuffer* target = lookUp(id, "_FrameBuffers[ fbid ]", 128);
    if (target == nullptr)
        return;
    _command->setFrameBufferUncounted(target);
    _command->setClearState(true, false, false, ore::Color32(0, 0, 0, 0), 1.0f, 0);
    // The empty begin and end pair carries out the clear; no quad is drawn.
    _command->begin();
    _command->end();
    // Later passes use this same command, so a clear left enabled would wipe their targets before
    // drawing.
    _command->setClearState(false, false, false, ore::Color32(0, 0, 0, 0), 1.0f, 0);
}

void PostEffectHelper::setShader(std::uint32_t slot, resource::Shader* shader)
{
    _fillBoard->setPixelShader(slot, shader);
}

void PostEffectHelper::setBlend(bool enable, std::uint32_t op, std::uint32_t src, std::uint32_t dst)
{
    resource::State* state = _fillBoard->getState();
    state->setAlphaBlendEnableDirect(enable);
    // Disabling leaves the old operation and factors in the state. They cannot resurface through
    // this method, because enabling rewrites all three.
    if (!enable)
        return;
    state->setBlendOpDirect(BlendOp(op));
    state->setBlendSrcDirect(BlendFactor(src));
    state->setBlendDstDirect(BlendFactor(dst));
}

bool PostEffectHelper::setShaderParameter(std::uint32_t index, const agate::Vector4& value)
{
    resource::State* state = _fillBoard->getState();
    // The range test comes first because the state takes a signed index: 0x80000000 would turn
    // negative in the cast.
    if (index > 0x7FFFFFFFu || state->getUserParameter(std::int32_t(index)) == nullptr)
        return false;
    state->setUserParameterVector4(std::int32_t(index), value);
    return true;
}

} // namespace jasper::util
