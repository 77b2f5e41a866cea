// Screen-aligned textured quads: full-screen copies and post-effect passes, each quad with its own pixel shader.
#include "jasper/util/FillBoard.h"

#include "basalt/CheckReport.h"
#include "jasper/Renderer.h"
#include "jasper/resource/Batch.h"
#include "jasper/resource/Buffer.h"
#include "jasper/resource/Shader.h"
#include "jasper/resource/State.h"
#include "jasper/resource/VertexDeclaration.h"
#include "jasper/scene/element/Material.h"
#include "jasper/scene/element/Mesh.h"
#include "jasper/scene/element/Shape.h"

namespace jasper::util {

namespace {

// Position minus HalfTexel.xy, texture coordinate plus HalfTexel.zw.
const char kVertexSource[] = "float4 HalfTexel;\n"
                             "struct VsOut {\n"
                             "    float4 pos : POSITION;\n"
                             "    float2 uv : TEXCOORD0;\n"
                             "};\n"
                             "VsOut main(float2 pos : POSITION, float2 uv : TEXCOORD0)\n"
                             "{\n"
                             "    VsOut o;\n"
                             "    o.pos = float4(pos - HalfTexel.xy, 0.0, 1.0);\n"
                             "    o.uv = uv + HalfTexel.zw;\n"
                             "    return o;\n"
                             "}\n";

constexpr std::uint32_t kUsagePosition = 0, kUsageTexCoord = 5, kTypeFloat2 = 1;
// A strip turns the four vertices of a quad into two triangles, which ties it to the vertex order
// in quadVertices.
constexpr std::uint32_t kPrimitiveTriangleStrip = 4;

} // namespace

// One format serves all fill boards. Its single parameter sits at index 0, the index that
// setParameters writes.
VSFormat::VSFormat()
{
    setName("jasper::util::VSFormat");
    addParameter("HalfTexel", 0, 0);
}

// The user argument is a handle from registerValue carried in a pointer, not an address. It
// selects the value of the board being drawn; with an unknown handle the parameter is left alone.
void VSFormat::setParameters(scene::element::Mesh*, std::uint32_t, scene::element::Material*, void* userArg)
{
    auto it = _values.find(std::uint32_t(reinterpret_cast<std::uintptr_t>(userArg)));
    if (it != _values.end())
        setParameter(0, it->second);
}

// Stores the pointer without taking ownership, so the value has to be unregistered before it is
// deleted. Handles count up and are not handed out again after unregisterValue.
std::uint32_t VSFormat::registerValue(HalfTexelValue* value)
{
    const std::uint32_t handle = _nextHandle++;
    _values[handle] = value;
    return handle;
}

void VSFormat::unregisterValue(std::uint32_t handle)
{
    _values.erase(handle);
}

void FillBoard::InitParam::setTextureRect(std::uint32_t index, float tu0, float tv0, float tu1, float tv1)
{
    Entry& e = _entries[index];
    e.tu0 = tu0, e.tv0 = tv0, e.tu1 = tu1, e.tv1 = tv1;
}

// Coordinates run from 0 to 1 across the screen, with y pointing down; quadVertices turns them
// into clip space.
void FillBoard::InitParam::setScreenRect(std::uint32_t index, float x0, float y0, float x1, float y1)
{
    Entry& e = _entries[index];
    e.x0 = x0, e.y0 = y0, e.x1 = x1, e.y1 = y1;
}

// Leaving either size at 0 switches off the half pixel shift in quadVertices.
void FillBoard::InitParam::setTargetSize(std::uint32_t index, std::uint32_t width, std::uint32_t height)
{
    Entry& e = _entries[index];
    e.targetWidth = width, e.targetHeight = height;
}

// Maps 0..1 to -1..1 and flips y, because clip space points up. Clip space is 2 units wide, so
// half a pixel is 1 / width. A full-screen quad on a 100 x 50 target gets x from -1.01 to 0.99 and
// y from 1.02 to -0.98.
void FillBoard::quadVertices(const InitParam::Entry& e, float out[16])
{
    float cx0 = 2 * e.x0 - 1, cx1 = 2 * e.x1 - 1;
    float cy0 = -(2 * e.y0 - 1), cy1 = -(2 * e.y1 - 1);
    if (e.targetWidth != 0 && e.targetHeight != 0) {
        // Half a pixel of the target.
        cx0 -= 1.0f / float(e.targetWidth);
        cx1 -= 1.0f / float(e.targetWidth);
        cy0 += 1.0f / float(e.targetHeight);
        cy1 += 1.0f / float(e.targetHeight);
    }
    // The order is top left, bottom left, top right, bottom right, as the strip needs. Each vertex
    // holds x, y, u, v, matching the two float2 elements declared in the constructor.
    const float v[16] = {cx0, cy0, e.tu0, e.tv0, cx0, cy1, e.tu0, e.tv1,
                         cx1, cy0, e.tu1, e.tv0, cx1, cy1, e.tu1, e.tv1};
    for (int i = 0; i < 16; ++i)
        out[i] = v[i];
}

FillBoard::FillBoard(InitParam& param) : _halfTexel(new VSFormat::HalfTexelValue)
{
    // Zero means no shift, so the quads can be drawn before setScreenSize or setTexelOffset is
    // called.
    _halfTexel->set(agate::Vector4(0, 0, 0, 0));
    VSFormat* format = VSFormat::getInstance();
    _handle = format->registerValue(_halfTexel);
    _vertexShader.createFromSource(kVertexSource, sizeof kVertexSource, "FillBoard_VertexShader", format, nullptr,
                                   resource::ShaderProfile{});

    resource::VertexDeclaration* declaration = resource::VertexDeclaration::create();
    declaration->setElementNumber(2);
    declaration->addElement(kUsagePosition, kTypeFloat2, 0);
    declaration->addElement(kUsageTexCoord, kTypeFloat2, 0);
    declaration->commit();

    _count = param.getCount();
    _state = resource::State::create();
    // Quads cover what is already drawn and leave the depth buffer as it was. With culling off as
    // well, a rectangle with swapped edges still shows.
    _state->setDepthWriteEnable(false);
    _state->setDepthTestEnable(false);
    // One state is shared by the materials of all quads. There is a texture slot per quad, and a
    // shader can also read the slots of the other quads.
    _state->setTextureNumber(_count);
    _state->setCullMode(CullMode_None);

    _mesh = new scene::element::Mesh;
    for (std::uint32_t i = 0; i < _count; ++i) {
        InitParam::Entry& e = param.entry(i);
        float vertices[16];
        quadVertices(e, vertices);
        resource::VertexBuffer* buffer = resource::VertexBuffer::create();
        buffer->initialize(vertices, sizeof vertices, 0);
        resource::Batch* batch = resource::Batch::create();
        batch->setVertexBuffer(buffer);
        batch->setVertexDeclaration(declaration);
        batch->setStartVertex(0);
        batch->setVertexNumber(4);
        batch->setPrimitiveType(kPrimitiveTriangleStrip);

        auto* shape = new scene::element::GeometryShape(true);
        _mesh->addShape(shape);
        shape->setBatch(batch);
        scene::element::Material* material = shape->getMaterial();
        material->setState(_state);
        material->setVertexShaderFormat(format);
        // The handle given here comes back as the user argument of VSFormat::setParameters, which
        // is how each board gets its own HalfTexel.
        material->setVertexShader(_vertexShader.getShader(), _handle);
        // A quad without a shader can be given one later through setPixelShader.
        if (e.shader != nullptr) {
            material->setPixelShaderFormat(e.shader->getFormat());
            material->setPixelShader(e.shader, 0);
        }
        buffer->release();
        batch->release();
    }
    _mesh->initialize();
    // Released after the loop because each batch refers to the same declaration.
    declaration->release();
}

FillBoard::~FillBoard()
{
    // The shared format may be gone before the board is. If it still exists, the handle must be
    // removed before _halfTexel is deleted, as the map holds a plain pointer to it.
    if (VSFormat::hasInstance())
        VSFormat::getInstance()->unregisterValue(_handle);
    _mesh->deleteLater();
    _state->release();
    _vertexShader.release();
    _halfTexel->deleteLater();
}

void FillBoard::setScreenSize(std::uint32_t width, std::uint32_t height)
{
    _screenWidth = width;
    _screenHeight = height;
    agate::Vector4* v = _halfTexel->getWritable();
    // The shader subtracts this value from the position. For 100 x 50 it is (0.01, -0.02), which
    // moves the quads half a pixel left and up. It comes on top of any shift that setTargetSize
    // put into the vertices, and a size of 0 gives no shift.
    v->x = width != 0 ? 1.0f / float(width) : 0.0f;
    v->y = height != 0 ? -1.0f / float(height) : 0.0f;
}

// Sets the zw half, which the shader adds to the texture coordinates, in texture units; xy belongs
// to setScreenSize.
void FillBoard::setTexelOffset(float x, float y)
{
    agate::Vector4* v = _halfTexel->getWritable();
    v->z = x;
    v->w = y;
}

// The index is a slot of the shared state, so the texture is visible to each quad and not just to
// quad i.
void FillBoard::setTexture(std::uint32_t i, resource::Texture* texture)
{
    _state->setTexture(i, texture);
}

void FillBoard::setTextureUncounted(std::uint32_t i, resource::Texture* texture)
{
    _state->setTextureUncounted(i, texture);
}

// The shader's format is set along with it so that the parameters match. A null shader clears the
// shader but leaves the format, and an index without a shape is ignored.
void FillBoard::setPixelShader(std::uint32_t i, resource::Shader* shader)
{
    scene::element::Shape* shape = _mesh->getShape(i);
    if (shape == nullptr || shape->getMaterial() == nullptr)
        return;
    if (shader != nullptr)
        shape->getMaterial()->setPixelShaderFormat(shader->getFormat());
    shape->getMaterial()->setPixelShader(shader, 0);
}

// Drawing outside a frame gives a warning and goes on, while an index past the last quad is
// reported and draws nothing. Shapes were added in entry order, so i is also the index used in
// InitParam.
void FillBoard::draw(std::uint32_t i)
{
    if (!Renderer::isInFrame())
        ore::logCheckWarning("oreGfx", "this function is only for draw thread.",
                             "Device::getInstance()->isDrawThread()", "src/jasper/util/FillBoard", 374);
    if (i >= _count) {
        ore::logFailedCheck("oreGfx", "out of range.", "index < _Count", "src/jasper/util/FillBoard", 380);
        return;
    }
    _mesh->getShape(i)->draw();
}

} // namespace jasper::util
