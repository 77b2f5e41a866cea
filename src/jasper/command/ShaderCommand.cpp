// Shader binding, constant uploads (whole or element by element) and sampler binds of the shader command.
#include "jasper/command/ShaderCommand.h"

#include <algorithm>

#include "beryl/Device.h"
#include "beryl/resource/Shader.h"
#include "beryl/resource/Texture.h"
#include "d3d9/D3D9.h"
#include "jasper/resource/Image.h"
#include "jasper/resource/Shader.h"
#include "jasper/resource/Texture.h"
#include "jasper/sync/SyncValue.h"

namespace jasper::command {

namespace {
// Shared by all shader commands, vertex and pixel alike. It is also the index into the per-group
// counts, and it starts at the top so that the first apply uploads every group.
std::uint32_t g_applyLevel = 4;

// Which sampler units the compiled program reads.
std::uint32_t samplerUseMask(const beryl::resource::Shader* shader)
{
    const beryl::resource::ShaderParameterTable* table = shader != nullptr ? shader->getParameterTable() : nullptr;
    // An empty mask makes apply() unbind all of the stage's sampler slots.
    if (table == nullptr)
        return 0;
    std::uint32_t mask = 0;
    for (std::uint32_t i = 0; i < table->getRecordCount(); ++i) {
        const auto& record = table->getRecord(i);
        if (record.kind != beryl::resource::ShaderParameterTable::kSampler)
            continue;
        // A record with no element count still takes one unit. A sampler array of 2 at register 3
        // sets bits 3 and 4, a mask of 0x18.
        const std::uint32_t count = std::max<std::uint32_t>(record.elementCount, 1);
        for (std::uint32_t k = 0; k < count; ++k)
            if (record.firstRegister + k < 32)
                mask |= 1u << (record.firstRegister + k);
    }
    return mask;
}
} // namespace

std::uint32_t getShaderApplyLevel() { return g_applyLevel; }
// Clamped because apply() indexes the count arrays with it, and their last group is 4.
void setShaderApplyLevel(std::uint32_t level) { g_applyLevel = std::min<std::uint32_t>(level, 4); }

ShaderCommand::~ShaderCommand()
{
    if (_shader != nullptr)
        _shader->release();
}

void ShaderCommand::setShader(resource::Shader* shader)
{
    // Needed for more than speed: releasing first could destroy the very shader about to be kept,
    // if this were its last reference.
    if (shader == _shader)
        return;
    if (_shader != nullptr)
        _shader->release();
    _shader = shader;
    if (_shader != nullptr)
        _shader->addRef();
}

// Drops all earlier entries and group counts, so the parameters must be added again afterwards. A
// total of 10 with 3 samplers leaves room for 7 constants.
void ShaderCommand::reserve(std::uint32_t total, std::uint32_t samplers)
{
    // Keeps the subtraction below from wrapping when more samplers than parameters are announced.
    samplers = std::min(samplers, total);
    // Capped at 255 because the group counts are single bytes.
    _constantCapacity = std::uint8_t(std::min<std::uint32_t>(total - samplers, 255));
    _samplerCapacity = std::uint8_t(std::min<std::uint32_t>(samplers, 255));
    _constants.assign(_constantCapacity, Entry{});
    _samplers.assign(_samplerCapacity, Entry{});
    std::fill(std::begin(_constantCounts), std::end(_constantCounts), 0);
    std::fill(std::begin(_samplerCounts), std::end(_samplerCounts), 0);
}

// Counts are cumulative: a group starts where the one before it ended, so one count covers all
// groups up to it. Two constants in group 0 and three in group 1 give counts of 2 and 5. Groups
// must be started in rising order, empty ones too, since a group never started keeps a count of 0
// and apply() at that level would upload nothing.
void ShaderCommand::startGroup(std::uint32_t group)
{
    if (group >= kGroups)
        return;
    if (group == 0) {
        _constantCounts[0] = 0;
        _samplerCounts[0] = 0;
        return;
    }
    _constantCounts[group] = _constantCounts[group - 1];
    _samplerCounts[group] = _samplerCounts[group - 1];
}

void ShaderCommand::addParameter(std::uint32_t id, const void* value, std::uint32_t group)
{
    if (_shader == nullptr || value == nullptr || group >= kGroups)
        return;
    const resource::Shader::ParameterSlot* slot = _shader->findParameter(id);
    // A parameter the shader does not have, or has no handle for, is skipped without taking up an
    // entry.
    if (slot == nullptr || slot->handle < 0)
        return;
    const bool sampler = slot->texture != 0;
    std::vector<Entry>& list = sampler ? _samplers : _constants;
    std::uint8_t& count = sampler ? _samplerCounts[group] : _constantCounts[group];
    if (count >= list.size())
        return; // more parameters than the format reserved room for
    // Only the pointer is kept and it is read at each apply, so the value must outlive this entry;
    // later changes to it are picked up without adding it again.
    list[count] = Entry{std::uint16_t(slot->handle), value};
    ++count;
}

void ShaderCommand::applyVertex() { apply(true); }
void ShaderCommand::applyPixel() { apply(false); }

void ShaderCommand::apply(bool vertex)
{
    beryl::Device* device = beryl::Device::getInstance();
    IDirect3DDevice9* d3d = device->getDevice();
    beryl::resource::TextureStageCache& stages = device->getTextureStages();
    const beryl::resource::Shader* program = _shader != nullptr ? _shader->getDeviceShader() : nullptr;
    // Both stages share one slot table: pixel samplers come first, and the vertex stage's four
    // units follow them.
    const std::uint32_t slotBase = vertex ? beryl::resource::TextureStageCache::kPixelSlots : 0;
    const std::uint32_t samplerSlots = vertex ? 4 : beryl::resource::TextureStageCache::kPixelSlots;

    // 1. The program; a new binding uploads everything and unbinds the samplers it does not read.
    beryl::resource::ShaderBindingCache& bindings = device->getShaderBindings();
    const bool changed = vertex ? bindings.setVertexShader(program) : bindings.setPixelShader(program);
    if (changed) {
        // Constants uploaded for the previous program mean nothing to this one. The raised level
        // stays in force until setShaderApplyLevel() lowers it.
        g_applyLevel = 4;
        const std::uint32_t used = samplerUseMask(program);
        for (std::uint32_t s = 0; s < samplerSlots; ++s)
            if ((used & (1u << s)) == 0)
                stages.setTexture(slotBase + s, nullptr);
    }
    // Comes after the unbinding, so that removing a program also clears its textures.
    if (program == nullptr)
        return;
    const beryl::resource::ShaderParameterTable* table = program->getParameterTable();
    // Read only now, because a new binding has just raised it.
    const std::uint32_t level = g_applyLevel;

    // 2. Constants of groups 0 to level.
    if (table != nullptr) {
        for (std::uint32_t i = 0; i < _constantCounts[level]; ++i) {
            const Entry& e = _constants[i];
            if (e.parameter >= table->getRecordCount())
                continue;
            const auto& record = table->getRecord(e.parameter);
            const auto* value = static_cast<const sync::SyncValue*>(e.value);
            const auto* data = static_cast<const float*>(value->get());
            const std::uint32_t valueRegisters = value->getRegisterCount();
            // The device reads whole registers; a value may end inside its last one.
            const std::uint32_t valueFloats = value->getByteSize() / 4;
            auto upload = [&](std::uint32_t reg, const float* from, std::uint32_t count) {
                if (vertex)
                    d3d->SetVertexShaderConstantF(reg, from, count);
                else
                    d3d->SetPixelShaderConstantF(reg, from, count);
            };
            if (record.contiguous != 0) {
                // The record may start partway into the value. For a 7-float value from offset 0,
                // available is 7 and count is at most 2: one whole register goes up directly, then
                // the last 3 floats go up padded with a zero.
                const std::uint32_t first = record.byteOffset / 4;
                // An offset past the end gives 0 here instead of wrapping to a huge count.
                const std::uint32_t available = valueFloats > first ? valueFloats - first : 0;
                const std::uint32_t count = std::min({valueRegisters, record.registerCount, (available + 3) / 4});
                const std::uint32_t whole = std::min(count, available / 4);
                if (whole != 0)
                    upload(record.firstRegister, data + first, whole);
                if (whole < count) {
                    float last[4] = {};
                    std::copy_n(data + first + whole * 4, available - whole * 4, last);
                    upload(record.firstRegister + whole, last, 1);
                }
                continue;
            }
            // Spread over separate registers: each element (packed in the value
            // by its float count) to its own register.
            const std::uint32_t floats = std::max<std::uint32_t>(record.components, 1);
            // At most 4 registers, which is what the 16 floats of the element buffer below can
            // hold.
            const std::uint32_t perElement = std::min<std::uint32_t>(std::max<std::uint32_t>(record.registersPerElement, 1), 4);
            // Rounding up lets a last element that is cut short still count, yet each k * floats
            // stays below valueFloats, so the subtraction in the copy cannot wrap.
            const std::uint32_t elements =
                std::min({valueRegisters * 4 / floats, record.elementCount, (valueFloats + floats - 1) / floats});
            for (std::uint32_t k = 0; k < elements; ++k) {
                float element[16] = {};
                std::copy_n(data + k * floats, std::min({floats, 4 * perElement, valueFloats - k * floats}), element);
                // The registers need not be neighbours, so each one is looked up in the table's
                // element list.
                const std::uint32_t reg = std::uint32_t(table->getElement(record.firstElement + k).index);
                upload(reg, element, perElement);
            }
        }
    }

    // 3. Samplers of groups 0 to level.
    for (std::uint32_t i = 0; i < _samplerCounts[level]; ++i) {
        const Entry& e = _samplers[i];
        // For samplers the parameter is the unit itself, and this also skips entries still at
        // kEmpty.
        if (e.parameter >= samplerSlots)
            continue;
        const auto* holder = static_cast<const sync::SyncTextureTemplate*>(e.value);
        const resource::Texture* texture = holder->getResource();
        const beryl::resource::Texture* deviceTexture = nullptr;
        if (texture != nullptr) {
            texture->applySampler();
            deviceTexture = texture->getImage() != nullptr ? texture->getImage()->getDeviceTexture() : nullptr;
        }
        // An empty holder binds null, so no texture from an earlier draw stays in the slot.
        stages.setTexture(slotBase + e.parameter, deviceTexture);
    }
}

} // namespace jasper::command
