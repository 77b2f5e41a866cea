// The draw command: the buffers and declaration of one shape, bound through the stream cache, then drawn.
#pragma once

#include "jasper/command/RenderStateCommand.h"

namespace jasper::resource {
class VertexBuffer;
class IndexBuffer;
class VertexDeclaration;
class Batch;
class IndexedBatch;
} // namespace jasper::resource

namespace jasper::command {

class DrawCommand : public Command {
public:
    DrawCommand() = default;
    ~DrawCommand() override;

    // Each reference is replaced only when it differs.
    void setBuffers(resource::VertexBuffer* vertexBuffer, resource::IndexBuffer* indexBuffer);
    void setDeclaration(resource::VertexDeclaration* declaration);
    resource::VertexBuffer* getVertexBuffer() const { return _vertexBuffer; }
    resource::IndexBuffer* getIndexBuffer() const { return _indexBuffer; }
    resource::VertexDeclaration* getDeclaration() const { return _declaration; }

    // False when the batch or a device object is missing and nothing was drawn.
    bool drawIndexed(const resource::IndexedBatch& batch);
    bool draw(const resource::Batch& batch);

private:
    bool bindAndFlush(bool indexed);

    resource::VertexBuffer* _vertexBuffer = nullptr;
    resource::IndexBuffer* _indexBuffer = nullptr;
    resource::VertexDeclaration* _declaration = nullptr;
};

} // namespace jasper::command
