// Draw command: stream-cache binds, the flush of the device caches, the draw and the apply-level reset.
#include "jasper/command/DrawCommand.h"

#include "beryl/Device.h"
#include "beryl/resource/Buffer.h"
#include "beryl/resource/Shader.h"
#include "beryl/resource/Texture.h"
#include "jasper/command/ShaderCommand.h"
#include "jasper/resource/Batch.h"
#include "jasper/resource/Buffer.h"
#include "jasper/resource/VertexDeclaration.h"

namespace jasper::command {

namespace {
// Holds counted references to one shape's vertex buffer, index buffer and declaration, and draws
// batches with them. A draw puts the buffers into the device's stream cache, flushes the shader,
// texture and stream caches to Direct3D, and then issues the batch if everything needed is
// present. The device must already exist, since its caches are used without a test.
template <class R>
void replace(R*& held, R* next)
{
    // Without this test, setting the same object again could release its last reference before the
    // addRef.
    if (held == next)
        return;
    if (held != nullptr)
        held->release();
    held = next;
    if (held != nullptr)
        held->addRef();
}
} // namespace

DrawCommand::~DrawCommand()
{
    replace<resource::VertexBuffer>(_vertexBuffer, nullptr);
    replace<resource::IndexBuffer>(_indexBuffer, nullptr);
    replace<resource::VertexDeclaration>(_declaration, nullptr);
}

void DrawCommand::setBuffers(resource::VertexBuffer* vertexBuffer, resource::IndexBuffer* indexBuffer)
{
    replace(_vertexBuffer, vertexBuffer);
    replace(_indexBuffer, indexBuffer);
}

void DrawCommand::setDeclaration(resource::VertexDeclaration* declaration) { replace(_declaration, declaration); }

// Binds and flushes even when something is missing; the result only tells whether a draw may
// follow.
bool DrawCommand::bindAndFlush(bool indexed)
{
    beryl::Device* device = beryl::Device::getInstance();
    beryl::resource::StreamCache& streams = device->getStreams();
    // A non-indexed draw leaves the cached index buffer as it was.
    if (indexed)
        streams.setIndexBuffer(_indexBuffer != nullptr ? _indexBuffer->getDeviceBuffer() : nullptr);
    streams.setVertexBuffer(_vertexBuffer != nullptr ? _vertexBuffer->getDeviceBuffer() : nullptr, 0);
    streams.setVertexDeclaration(_declaration != nullptr ? _declaration->getDeviceDeclaration() : nullptr);
    IDirect3DDevice9* d3d = device->getDevice();
    // The caches collect changes until here, so shader and texture settings must be made before
    // the draw call to count for it.
    device->getShaderBindings().apply(d3d);
    device->getTextureStages().applyAll(d3d, false);
    streams.apply(d3d);
    // For a non-indexed draw a null index buffer still counts as ready; for an indexed one it
    // gives false.
    return _vertexBuffer != nullptr && _vertexBuffer->getDeviceBuffer() != nullptr && _declaration != nullptr &&
           _declaration->getDeviceDeclaration() != nullptr &&
           (!indexed || (_indexBuffer != nullptr && _indexBuffer->getDeviceBuffer() != nullptr));
}

bool DrawCommand::drawIndexed(const resource::IndexedBatch& batch)
{
    const bool ready = bindAndFlush(true);
    const beryl::resource::IndexedBatch* deviceBatch = batch.getDeviceBatch();
    const bool drawn = ready && deviceBatch != nullptr;
    if (drawn)
        deviceBatch->draw(beryl::Device::getInstance()->getDevice());
    // Reset whether or not anything was drawn, so a skipped draw leaves the same apply level as a
    // successful one.
    setShaderApplyLevel(0);
    return drawn;
}

bool DrawCommand::draw(const resource::Batch& batch)
{
    const bool ready = bindAndFlush(false);
    const beryl::resource::Batch* deviceBatch = batch.getDeviceBatch();
    const bool drawn = ready && deviceBatch != nullptr;
    if (drawn)
        deviceBatch->draw(beryl::Device::getInstance()->getDevice());
    // Same reset as in drawIndexed, on both outcomes.
    setShaderApplyLevel(0);
    return drawn;
}

} // namespace jasper::command
