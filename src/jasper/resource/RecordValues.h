// The values that graphics resources take, filled from the model records.
#pragma once

#include "jasper/resource/Records.h"
#include "jasper/resource/Texture.h"

namespace topaz {
class Image;
class Texture;
class VertexBuffer;
class IndexBuffer;
class VertexDeclaration;
class State;
class Batch;
} // namespace topaz

namespace jasper::resource {

ImageRecordValues imageValues(const topaz::Image& record);
// textureType points into the record.
TextureRecordValues textureValues(const topaz::Texture& record);
VertexDeclarationRecordValues declarationValues(const topaz::VertexDeclaration& record);
BufferRecordValues vertexBufferValues(const topaz::VertexBuffer& record);
BufferRecordValues indexBufferValues(const topaz::IndexBuffer& record);
StateRecordValues stateValues(const topaz::State& record);
// declaration: the values of the first vertex buffer's declaration (kept by the caller).
BatchRecordValues batchValues(const topaz::Batch& record, const VertexDeclarationRecordValues* declaration);

} // namespace jasper::resource
