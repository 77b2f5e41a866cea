// Debug text: the font texture painted from the built-in bitmap, the quad batch and its shaders.
#include "jasper/option/DebugFont.h"

#include <algorithm>
#include <cstring>

#include "basalt/CheckReport.h"
#include "jasper/option/DebugFontBitmap.h"
#include "jasper/resource/Batch.h"
#include "jasper/resource/Buffer.h"
#include "jasper/resource/Image.h"
#include "jasper/resource/State.h"
#include "jasper/resource/Texture.h"
#include "jasper/resource/VertexDeclaration.h"
#include "jasper/scene/SceneManager.h"
#include "jasper/scene/element/Material.h"
#include "jasper/scene/element/Mesh.h"
#include "jasper/scene/element/Shape.h"
#include "jasper/scene/parameters/SceneParameters.h"

namespace jasper::option {

namespace {

constexpr const char* kSourcePath = "src/jasper/option/DebugFont";

// Pixel positions to clip space with the half screen size; the colour is
// doubled so that the template's 165 reaches full brightness.
const char kVertexSource[] = "float2 ScreenSize;\n"
                             "struct VsOut {\n"
                             "    float4 pos : POSITION;\n"
                             "    float2 uv : TEXCOORD0;\n"
                             "    float4 col : TEXCOORD1;\n"
                             "};\n"
                             "VsOut main(float2 pos : POSITION, float2 uv : TEXCOORD0, float4 col : COLOR0)\n"
                             "{\n"
                             "    VsOut o;\n"
                             "    o.pos = float4(pos.x / ScreenSize.x - 1.0, -pos.y / ScreenSize.y + 1.0, 0.0, 1.0);\n"
                             "    o.uv = uv;\n"
                             "    o.col = col * 2.0;\n"
                             "    return o;\n"
                             "}\n";

// The texture's alpha shades the text: full at the core of a stroke, dark at its rim. The cut at
// 0.13 lies just under the faintest level paintFont() leaves, 35 / 255 or about 0.137, so the
// dimmed rim still comes out opaque.
const char kPixelSource[] = "sampler2D fontTexture;\n"
                            "float4 main(float2 uv : TEXCOORD0, float4 col : TEXCOORD1) : COLOR\n"
                            "{\n"
                            "    float4 c = tex2D(fontTexture, uv);\n"
                            "    float4 o = col * c.a;\n"
                            "    o.a = c.a <= 0.13 ? 0.0 : 1.0;\n"
                            "    return o;\n"
                            "}\n";

// Top lighter than bottom.
constexpr DebugFont::Vertex kQuadTemplate[4] = {
    {0, 0, 0, 0, {165, 165, 178, 255}},
    {0, 1, 0, 1, {76, 76, 89, 255}},
    {1, 0, 1, 0, {165, 165, 178, 255}},
    {1, 1, 1, 1, {76, 76, 89, 255}},
};

// Engine vertex element values.
constexpr std::uint32_t kUsagePosition = 0, kUsageTexCoord = 5, kUsageColour = 9;
constexpr std::uint32_t kTypeFloat2 = 1, kTypeUByte4N = 8;
constexpr std::uint32_t kFormatA8 = 34;
constexpr std::uint32_t kPrimitiveTriangleList = 3;

} // namespace

// The parameter added first is number 0, the index setParameters() fills.
DFVSFormat::DFVSFormat()
{
    setName("jasper::option::DFVSFormat");
    addParameter("ScreenSize", 0, 0);
}

void DFVSFormat::setParameters(scene::element::Mesh*, std::uint32_t, scene::element::Material*, void*)
{
    // With no scene parameters at hand the value is left unset.
    if (scene::parameters::SceneParameters* parameters = getSceneParameters())
        setParameter(0, &parameters->getHalfScreenSize());
}

DFPSFormat::DFPSFormat()
{
    setName("jasper::option::DFPSFormat");
    setTextureNumber(1);
    addTexture("fontTexture", 0, 0);
}

void DFPSFormat::setParameters(scene::element::Mesh*, std::uint32_t, scene::element::Material* material, void*)
{
    // Texture 0 is the font, which initialize() puts into slot 0 of the state the material uses.
    if (material != nullptr)
        setParameter(0, material->getTexture(0));
}

DebugFont::DebugFont(std::uint32_t maxChars)
{
    // Quads here have the size of a font cell, so at scale 1 the glyphs are not stretched.
    initialize(maxChars, kCellWidth, kCellHeight, 10, 18);
}

DebugFont::DebugFont(std::uint32_t maxChars, std::uint32_t quadWidth, std::uint32_t quadHeight)
{
    initialize(maxChars, quadWidth, quadHeight, 10, 18);
}

DebugFont::DebugFont(std::uint32_t maxChars, std::uint32_t quadWidth, std::uint32_t quadHeight,
                     std::uint32_t advance, std::uint32_t lineHeight)
{
    initialize(maxChars, quadWidth, quadHeight, advance, lineHeight);
}

// Does the work of all three constructors. The order matters: the texture must exist before the
// state takes it, and the buffers and the declaration before the batch does.
void DebugFont::initialize(std::uint32_t maxChars, std::uint32_t quadWidth, std::uint32_t quadHeight,
                           std::uint32_t advance, std::uint32_t lineHeight)
{
    _charMax = maxChars;
    _vertexShader.createFromSource(kVertexSource, sizeof kVertexSource, "DebugFont_VertexShader",
                                   DFVSFormat::getInstance(), nullptr, resource::ShaderProfile{});
    _pixelShader.createFromSource(kPixelSource, sizeof kPixelSource, "DebugFont_PixelShader",
                                  DFPSFormat::getInstance(), nullptr, resource::ShaderProfile{});

    _declaration = resource::VertexDeclaration::create();
    _declaration->setElementNumber(3);
    // The elements must follow the field order of Vertex: position, texture coordinate, colour.
    // print() writes that struct straight into the vertex buffer.
    _declaration->addElement(kUsagePosition, kTypeFloat2, 0);
    _declaration->addElement(kUsageTexCoord, kTypeFloat2, 0);
    _declaration->addElement(kUsageColour, kTypeUByte4N, 0);
    _declaration->commit();

    _vertexBufferSize = maxChars * 4 * kVertexSize;
    _vertexBuffer = resource::VertexBuffer::create();
    _vertexBuffer->initialize(nullptr, _vertexBufferSize, 1);

    // The highest index is 4 * maxChars - 1, and it has to fit the index type. 16383 characters
    // need 65532 vertices and use 16 bits; 16384 need 65536 and go to 32 bits. The product is
    // taken in 64 bits so that it cannot wrap.
    const bool sixteenBit = std::uint64_t(maxChars) * 4 < 65536;
    const std::uint32_t indexCount = maxChars * 6;
    _indexBuffer = resource::IndexBuffer::create();
    if (sixteenBit) {
        auto* indices = new std::uint16_t[indexCount];
        for (std::uint32_t c = 0; c < maxChars; ++c) {
            const std::uint16_t b = std::uint16_t(4 * c);
            // The corners are top left, bottom left, top right, bottom right, so both triangles
            // share the diagonal and wind the same way. Character 2 starts at vertex 8 and gets 8,
            // 9, 10 and 9, 11, 10.
            const std::uint16_t quad[6] = {b, std::uint16_t(b + 1), std::uint16_t(b + 2),
                                           std::uint16_t(b + 1), std::uint16_t(b + 3), std::uint16_t(b + 2)};
            std::memcpy(indices + 6 * c, quad, sizeof quad);
        }
        // Filled once for the full capacity: the pattern is the same for any text, so print()
        // writes vertices only and flush() just chooses how many indices to draw.
        _indexBuffer->initialize(indices, indexCount * 2, 0, true);
        delete[] indices;
    } else {
        auto* indices = new std::uint32_t[indexCount];
        for (std::uint32_t c = 0; c < maxChars; ++c) {
            const std::uint32_t b = 4 * c;
            const std::uint32_t quad[6] = {b, b + 1, b + 2, b + 1, b + 3, b + 2};
            std::memcpy(indices + 6 * c, quad, sizeof quad);
        }
        _indexBuffer->initialize(indices, indexCount * 4, 0, false);
        delete[] indices;
    }

    createTexture();

    // One ready-made quad that print() scales, moves and tints for each character. The quad size
    // affects only the positions, while the texture coordinates always span one cell, so another
    // quad size stretches the glyph.
    _template = new Vertex[4];
    for (int i = 0; i < 4; ++i) {
        Vertex v = kQuadTemplate[i];
        v.x *= float(quadWidth);
        v.y *= float(quadHeight);
        // Both coordinates are also shifted back by half a texel, so the first corner starts
        // slightly below zero.
        v.u = v.u * float(kCellWidth) / float(kTextureWidth) - 0.5f / float(kTextureWidth);
        v.v = v.v * float(kCellHeight) / float(kTextureHeight) - 0.5f / float(kTextureHeight);
        _template[i] = v;
    }

    _batch = resource::IndexedBatch::create();
    _batch->setBuffers(_vertexBuffer, _indexBuffer);
    _batch->setVertexDeclaration(_declaration);

    _state = resource::State::create();
    _state->setTextureNumber(1);
    _state->setTexture(0, _texture);
    // The pixel shader writes alpha as either 0 or 1, so the test has only those two values to
    // tell apart.
    _state->setAlphaTestEnable(true);
    _state->setAlphaRef(254);

    auto* shape = new scene::element::GeometryShape(true);
    // The formats set here supply the shaders' inputs at draw time: the half screen size for the
    // vertex shader and the font texture for the pixel shader.
    scene::element::Material* material = shape->getMaterial();
    material->setState(_state);
    material->setVertexShaderFormat(DFVSFormat::getInstance());
    material->setPixelShaderFormat(DFPSFormat::getInstance());
    material->setVertexShader(_vertexShader.getShader(), 0);
    material->setPixelShader(_pixelShader.getShader(), 0);
    shape->setIndexedBatch(_batch);
    _mesh = new scene::element::Mesh;
    _mesh->addShape(shape);
    _mesh->initialize();

    // The mesh still draws with both, so the batch must hold its own references by now. The vertex
    // buffer is kept, because print() locks it.
    _declaration->release();
    _declaration = nullptr;
    _indexBuffer->release();
    _indexBuffer = nullptr;
    _charNum = 0;
    _vertexNum = 0;
    _advance = advance;
    _lineHeight = lineHeight;
}

DebugFont::~DebugFont()
{
    // flush() hands this mesh out to callers, so it goes through deleteLater() and is not
    // destroyed on the spot.
    if (_mesh != nullptr)
        _mesh->deleteLater();
    if (_state != nullptr)
        _state->release();
    if (_vertexBuffer != nullptr)
        _vertexBuffer->release();
    if (_batch != nullptr)
        _batch->release();
    if (_texture != nullptr)
        _texture->release();
    _vertexShader.release();
    _pixelShader.release();
    delete[] _template;
}

void DebugFont::paintFont(std::uint8_t* pixels, std::int32_t pitch)
{
    // Cleared row by row, since the pitch of a locked image may be larger than its width.
    for (std::uint32_t y = 0; y < kTextureHeight; ++y)
        std::memset(pixels + std::ptrdiff_t(y) * pitch, 0, kTextureWidth);
    for (std::uint32_t g = 0; g < 128; ++g) {
        const std::uint32_t left = (g % 32) * kCellWidth, top = (g / 32) * kCellHeight;
        for (std::uint32_t y = 0; y < 16; ++y) {
            // The bitmap holds bands of 32 glyphs, 512 bytes each: 16 rows with one byte per
            // glyph. Row 2 of glyph 33 is at 1 * 512 + 2 * 32 + 1 = 577.
            const std::uint8_t bits = kDebugFontBitmap[(g / 32) * 512 + y * 32 + (g % 32)];
            for (std::uint32_t b = 0; b < 8; ++b) {
                if ((bits >> b & 1) == 0)
                    continue;
                // Each set bit becomes a 6x6 stamp with its corners cut off, and bit 0 is the
                // leftmost. The last stamp reaches 13 pixels right of the cell's left edge and 21
                // below its top, so a cell smaller than 14x22 would spill into its neighbours.
                const std::uint32_t bx = left + 1 + b, by = top + 1 + y;
                for (std::uint32_t j = 0; j < 6; ++j)
                    for (std::uint32_t i = 0; i < 6; ++i) {
                        const bool corner = (i == 0 || i == 5) && (j == 0 || j == 5);
                        if (corner)
                            continue;
                        const bool inner = (i == 2 || i == 3) && (j == 2 || j == 3);
                        std::uint8_t& p = pixels[std::ptrdiff_t(by + j) * pitch + bx + i];
                        // Stamps overlap, and taking the larger value keeps one stamp's dim rim
                        // from darkening another's bright core.
                        p = std::max<std::uint8_t>(p, inner ? 255 : 51);
                    }
            }
        }
    }
    // Lower-right edges of the strokes are dimmed.
    for (std::uint32_t y = 1; y <= kTextureHeight - 2; ++y)
        for (std::uint32_t x = 1; x <= kTextureWidth - 2; ++x) {
            // Worked in place from the top left, so the right and lower neighbours compared here
            // still have their undimmed values. The loops stop one pixel short of the edge to keep
            // those neighbours inside the image. 255 becomes 178 and 51 becomes 35.
            std::uint8_t* p = pixels + std::ptrdiff_t(y) * pitch + x;
            const std::uint8_t v = *p;
            if (v != 0 && v != p[1] && v != p[pitch] && v != p[pitch + 1])
                *p = std::uint8_t(float(v) * 0.7f);
        }
}

void DebugFont::createTexture()
{
    resource::Image* image = resource::Image::create();
    image->createDynamic(kTextureWidth, kTextureHeight, 1, kFormatA8, false);
    const resource::Image::LockResult lock = image->lock(0);
    // If the lock fails the texture is still created, only without the painted glyphs.
    if (lock.data != nullptr) {
        paintFont(static_cast<std::uint8_t*>(lock.data), lock.pitch);
        image->unlock();
    }
    _texture = resource::Texture::create();
    _texture->setImage(image);
    // Gives up the reference from create(); from here on the image is reached through the texture.
    image->release();
}

void DebugFont::print(float x, float y, const char* text, float red, float green, float blue)
{
    print(x, y, 1.0f, 1.0f, text, red, green, blue);
}

void DebugFont::print(float x, float y, float scaleX, float scaleY, const char* text, float red, float green,
                      float blue)
{
    if (text == nullptr)
        return;
    const std::uint32_t length = std::uint32_t(std::strlen(text));
    // Text that might not fit is refused whole, never cut. The length includes spaces and line
    // breaks, which use no quad, so the test errs on the strict side. With room for 256 and 250
    // used, 5 more characters pass and 6 are refused.
    if (std::uint64_t(_charNum) + length >= _charMax) {
        ore::logCheckWarning("oreGfx", "over char max.", "(_CharNum + (u32)strlen( str )) < _CharMax", kSourcePath,
                             541);
        return;
    }
    std::uint8_t* staging = _vertexBuffer->lock(0, 0);
    if (staging == nullptr)
        return;
    // Writing starts after the characters already queued, so several prints add up until flush()
    // is called.
    auto* out = reinterpret_cast<Vertex*>(staging + std::size_t(_vertexNum) * kVertexSize);
    // The fixed offset of 2 pixels is not scaled, and a line break returns to this shifted start.
    float px = x + 2.0f, py = y + 2.0f;
    const float lineStart = px;
    const std::uint32_t perRow = kTextureWidth / kCellWidth;
    for (std::uint32_t n = 0; n < length; ++n) {
        const std::uint8_t code = std::uint8_t(text[n]);
        if (code == ' ') {
            px += float(_advance) * scaleX;
            continue;
        }
        if (code == '\n') {
            px = lineStart;
            py += float(_lineHeight) * scaleY;
            continue;
        }
        // Other codes are skipped without moving the pen, so they leave no gap.
        if (code < 33 || code > 122)
            continue;
        // Glyph 0 is the space. paintFont() places 32 glyphs in a row, so perRow has to come to 32
        // for this lookup to find them: 'A' is 65, k is 33, which is column 1 of row 1.
        const std::uint32_t k = code - 32u;
        const float u = float(kCellWidth * (k % perRow)) / float(kTextureWidth);
        const float v = float(kCellHeight * (k / perRow)) / float(kTextureHeight);
        for (int i = 0; i < 4; ++i) {
            const Vertex& t = _template[i];
            Vertex& o = *out++;
            o.x = t.x * scaleX + px;
            o.y = t.y * scaleY + py;
            o.u = t.u + u;
            o.v = t.v + v;
            // The factors tint the template's shading, and each product must stay within a byte:
            // 1.0 keeps 165 as it is, and the shader doubles it later.
            o.colour[0] = std::uint8_t(float(t.colour[0]) * red);
            o.colour[1] = std::uint8_t(float(t.colour[1]) * green);
            o.colour[2] = std::uint8_t(float(t.colour[2]) * blue);
            o.colour[3] = 255;
        }
        // Counted per quad written, so there are always four vertices to a character.
        _vertexNum += 4;
        _charNum += 1;
        px += float(_advance) * scaleX;
    }
}

// Hands over everything printed since the last call as one mesh. The result is null when nothing
// was queued, so callers must check it.
scene::element::Mesh* DebugFont::flush()
{
    if (_charNum == 0)
        return nullptr;
    _batch->setPrimitiveType(kPrimitiveTriangleList);
    _batch->setVertexNumber(_vertexNum);
    // Six indices for every four vertices: two characters have 8 vertices and draw 12 indices.
    _batch->setIndexNumber(_vertexNum / 2 * 3);
    _batch->setStartIndex(0);
    _batch->setMinIndex(0);
    _batch->setMaxIndex(_vertexNum);
    // Starts the next batch at the front of the buffer, so the next print() writes over these
    // vertices.
    _charNum = 0;
    _vertexNum = 0;
    return _mesh;
}

} // namespace jasper::option
