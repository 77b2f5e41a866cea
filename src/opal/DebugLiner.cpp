// Debug lines: vertices written into the buffer's update-side copy, drawn as one line list with the shared line shaders.
#include "opal/DebugLiner.h"

#include "jasper/resource/Batch.h"
#include "jasper/resource/Buffer.h"
#include "jasper/resource/State.h"
#include "jasper/scene/element/Material.h"
#include "jasper/scene/element/Mesh.h"
#include "jasper/scene/element/Shape.h"
#include "opal/FontManager.h"
#include "opal/FontTextMeshCreator.h"
#include "opal/TextShaderFormats.h"

namespace opal {

namespace {
constexpr std::uint32_t kLineList = 1;
static_assert(sizeof(DebugLiner::Vertex) == 20, "the line declaration's vertex");
} // namespace

// Capacity counts vertices, two to a line. The drawing objects are made only if the font manager
// offers its line resources and the buffer really gets memory; otherwise the lines go to a plain
// array and mesh_ and batch_ stay null.
DebugLiner::DebugLiner(std::uint32_t maxLines) : capacity_(2 * maxLines)
{
    const FontManager* manager = FontManager::getInstance();
    const FontTextMeshCreator* creator = manager != nullptr ? manager->getMeshCreator() : nullptr;
    if (creator != nullptr && creator->lineDeclaration() != nullptr && capacity_ > 0) {
        buffer_ = jasper::resource::VertexBuffer::create();
        if (buffer_ != nullptr) {
            buffer_->initialize(nullptr, capacity_ * std::uint32_t(sizeof(Vertex)), 1);
            // A buffer without memory is given up at once, so the test below sees null and takes
            // the plain array.
            if (buffer_->getBuffer() == nullptr) {
                buffer_->release();
                buffer_ = nullptr;
            }
        }
    }
    if (buffer_ == nullptr) {
        // With a capacity of 0 this array is empty, and addLine then refuses each line.
        own_ = std::make_unique<Vertex[]>(capacity_);
        vertices_ = own_.get();
        return;
    }
    // Points into the buffer's memory, so it is valid only as long as buffer_ is held.
    vertices_ = reinterpret_cast<Vertex*>(buffer_->getBuffer());
    jasper::resource::State* state = jasper::resource::State::create();
    // With depth test and write off, the lines are not hidden by what was drawn before and leave
    // no depth behind.
    state->setDepthTestEnable(false);
    state->setDepthWriteEnable(false);
    batch_ = jasper::resource::PrimitiveBatch::create();
    batch_->setVertexBuffer(buffer_);
    batch_->setVertexDeclaration(creator->lineDeclaration());
    batch_->setPrimitiveType(kLineList);
    batch_->setStartVertex(0);
    // Nothing to draw until prepareMesh sets the real number.
    batch_->setVertexNumber(0);
    auto* shape = new jasper::scene::element::GeometryShape(true);
    shape->setDrawMode(jasper::scene::element::Shape::kDrawPlain);
    jasper::scene::element::Material* material = shape->getMaterial();
    material->setState(state);
    material->setVertexShaderFormat(VSFormat::getInstance());
    material->setPixelShaderFormat(PSFormat::getInstance());
    material->prepareCommands();
    material->setVertexShader(creator->lineVertexShader(), 0);
    material->setPixelShader(creator->linePixelShader(), 0);
    shape->setBatch(batch_);
    shape->setVertexDeclaration(creator->lineDeclaration());
    state->release(); // the material holds its own reference
    mesh_ = new jasper::scene::element::Mesh;
    mesh_->addShape(shape);
    mesh_->updateRequirements();
}

DebugLiner::~DebugLiner()
{
    // All three pointers are null when the plain array is used, and own_ frees itself.
    if (buffer_ != nullptr)
        buffer_->release();
    if (batch_ != nullptr)
        batch_->release();
    if (mesh_ != nullptr)
        mesh_->deleteLater(); // the draw side may still hold it this frame
}

void DebugLiner::addLine(float x1, float y1, float x2, float y2, float r, float g, float b, float)
{
    // A line that does not fit is dropped silently. With maxLines 1 the capacity is 2: the first
    // line passes as 2 > 2 is false, the second is dropped as 4 > 2.
    if (2 * lines_ + 2 > capacity_)
        return;
    vertices_[2 * lines_] = {x1, y1, r, g, b};
    vertices_[2 * lines_ + 1] = {x2, y2, r, g, b};
    ++lines_;
}

void DebugLiner::addRect(float x, float y, float w, float h, float r, float g, float b, float a)
{
    // Four lines need 8 vertices, checked up front so a rectangle is drawn whole or not at all.
    // With room for 5 lines and 2 used, 4 + 8 > 10 drops it, though single lines would still fit.
    if (2 * lines_ + 8 > capacity_)
        return;
    addLine(x + w, y, x, y, r, g, b, a);
    addLine(x, y, x, y + h, r, g, b, a);
    addLine(x, y + h, x + w, y + h, r, g, b, a);
    addLine(x + w, y + h, x + w, y, r, g, b, a);
}

const DebugLiner::Vertex* DebugLiner::prepare(std::uint32_t& vertexCount) const
{
    // The count is set even when null is returned, so the caller can rely on it being 0 then.
    vertexCount = 2 * lines_;
    return lines_ > 0 ? vertices_ : nullptr;
}

jasper::scene::element::Mesh* DebugLiner::prepareMesh()
{
    // mesh_ is set only together with batch_ and buffer_, so this one test also covers their use
    // below.
    if (mesh_ == nullptr || lines_ == 0)
        return nullptr;
    batch_->setPrimitiveType(kLineList);
    batch_->setStartVertex(0);
    batch_->setVertexNumber(2 * lines_);
    // Covers only the vertices in use: 3 lines are 6 vertices, or 120 bytes. Lines added after
    // this call are in neither the range nor the batch's count.
    buffer_->lock(0, 2 * lines_ * std::uint32_t(sizeof(Vertex))); // reaches the draw side at the next sync
    return mesh_;
}

} // namespace opal
