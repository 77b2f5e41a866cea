// The OpenGL backend: Direct3D 9 state and resources mirrored onto an OpenGL 3.3 core context.
//
// Conventions that keep Direct3D's picture: every target is an offscreen
// framebuffer whose memory row 0 is the top of the picture, as in Direct3D;
// vertex shaders get an epilogue that flips y, maps depth from 0..1 to
// OpenGL's -1..1 and applies Direct3D 9's half-pixel offset; Present blits
// the back buffer to the window upside down. Textures are stored with row 0
// first, so texture coordinates need no change.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list> // AppliedStates groups
#include <map>
#include <string>
#include <utility>

#include "DeviceBase_c.h"
#include "d3d9/Backend.h"
#include "win32/Window.h"

namespace d3d9 {

namespace {

struct GLFormat {
    GLenum internal = 0, format = 0, type = 0;
    GLint swizzle[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
    bool compressed = false;
    bool depth = false;
    bool stencil = false;
};

GLFormat glFormatOf(D3DFORMAT f)
{
    GLFormat g;
    auto set = [&](GLenum internal, GLenum format, GLenum type) {
        g.internal = internal;
        g.format = format;
        g.type = type;
    };
    auto swizzle = [&](GLint r, GLint gg, GLint b, GLint a) {
        g.swizzle[0] = r;
        g.swizzle[1] = gg;
        g.swizzle[2] = b;
        g.swizzle[3] = a;
    };
    switch (f) {
    // Unsized, so that the driver may keep Direct3D's own byte order (blue, green, red, alpha) for
    // these: Mesa then uploads and reads them back as plain copies, and a copy between two of them or
    // onto the window (which the software rasteriser keeps in that order) is a memory copy rather
    // than a drawn quad. A renderbuffer takes the sized form (renderbufferFormat).
    case D3DFMT_A8R8G8B8: set(GL_RGBA, GL_BGRA, GL_UNSIGNED_BYTE); break;
    case D3DFMT_X8R8G8B8: set(GL_RGBA, GL_BGRA, GL_UNSIGNED_BYTE); swizzle(GL_RED, GL_GREEN, GL_BLUE, GL_ONE); break;
    case D3DFMT_A8B8G8R8: set(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE); break;
    case D3DFMT_R8G8B8: set(GL_RGB8, GL_BGR, GL_UNSIGNED_BYTE); break;
    case D3DFMT_R5G6B5: set(GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5); break;
    case D3DFMT_X1R5G5B5:
        set(GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV);
        swizzle(GL_RED, GL_GREEN, GL_BLUE, GL_ONE);
        break;
    case D3DFMT_A1R5G5B5: set(GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV); break;
    case D3DFMT_A4R4G4B4: set(GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV); break;
    case D3DFMT_A8: set(GL_R8, GL_RED, GL_UNSIGNED_BYTE); swizzle(GL_ZERO, GL_ZERO, GL_ZERO, GL_RED); break;
    case D3DFMT_L8: set(GL_R8, GL_RED, GL_UNSIGNED_BYTE); swizzle(GL_RED, GL_RED, GL_RED, GL_ONE); break;
    case D3DFMT_A8L8: set(GL_RG8, GL_RG, GL_UNSIGNED_BYTE); swizzle(GL_RED, GL_RED, GL_RED, GL_GREEN); break;
    case D3DFMT_G16R16: set(GL_RG16, GL_RG, GL_UNSIGNED_SHORT); swizzle(GL_RED, GL_GREEN, GL_ONE, GL_ONE); break;
    case D3DFMT_R16F: set(GL_R16F, GL_RED, GL_HALF_FLOAT); swizzle(GL_RED, GL_ONE, GL_ONE, GL_ONE); break;
    case D3DFMT_G16R16F: set(GL_RG16F, GL_RG, GL_HALF_FLOAT); swizzle(GL_RED, GL_GREEN, GL_ONE, GL_ONE); break;
    case D3DFMT_A16B16G16R16F: set(GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT); break;
    case D3DFMT_R32F: set(GL_R32F, GL_RED, GL_FLOAT); swizzle(GL_RED, GL_ONE, GL_ONE, GL_ONE); break;
    case D3DFMT_G32R32F: set(GL_RG32F, GL_RG, GL_FLOAT); swizzle(GL_RED, GL_GREEN, GL_ONE, GL_ONE); break;
    case D3DFMT_A32B32G32R32F: set(GL_RGBA32F, GL_RGBA, GL_FLOAT); break;
    case D3DFMT_DXT1: set(GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 0, 0); g.compressed = true; break;
    case D3DFMT_DXT2:
    case D3DFMT_DXT3: set(GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0); g.compressed = true; break;
    case D3DFMT_DXT4:
    case D3DFMT_DXT5: set(GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0); g.compressed = true; break;
    case D3DFMT_D16: set(GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT); g.depth = true; break;
    case D3DFMT_D24X8: set(GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT); g.depth = true; break;
    case D3DFMT_D32: set(GL_DEPTH_COMPONENT32, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT); g.depth = true; break;
    case D3DFMT_D24S8:
        set(GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8);
        g.depth = g.stencil = true;
        break;
    default: break;
    }
    return g;
}

// A renderbuffer's storage must be sized.
GLenum renderbufferFormat(const GLFormat& f) { return f.internal == GL_RGBA ? GL_RGBA8 : f.internal; }

constexpr GLenum kBlendToGl[] = {GL_ZERO, GL_ZERO, GL_ONE, GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR, GL_SRC_ALPHA,
                                 GL_ONE_MINUS_SRC_ALPHA, GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_DST_COLOR,
                                 GL_ONE_MINUS_DST_COLOR, GL_SRC_ALPHA_SATURATE, GL_ONE, GL_ONE, GL_CONSTANT_COLOR,
                                 GL_ONE_MINUS_CONSTANT_COLOR};
static_assert(std::size(kBlendToGl) == D3DBLEND_INVBLENDFACTOR + 1);
constexpr GLenum kBlendOpToGl[] = {GL_FUNC_ADD, GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN, GL_MAX};
static_assert(std::size(kBlendOpToGl) == D3DBLENDOP_MAX + 1);
constexpr GLenum kCmpToGl[] = {GL_ALWAYS, GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
static_assert(std::size(kCmpToGl) == D3DCMP_ALWAYS + 1);
constexpr GLenum kStencilOpToGl[] = {GL_KEEP, GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
static_assert(std::size(kStencilOpToGl) == D3DSTENCILOP_DECR + 1);
constexpr GLenum kAddressToGl[] = {GL_REPEAT, GL_REPEAT, GL_MIRRORED_REPEAT, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_BORDER};
static_assert(std::size(kAddressToGl) == D3DTADDRESS_BORDER + 1);
constexpr GLenum kPrimitiveToGl[] = {GL_POINTS, GL_POINTS, GL_LINES, GL_LINE_STRIP, GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN};
static_assert(std::size(kPrimitiveToGl) == D3DPT_TRIANGLEFAN + 1);

template <class Table>
GLenum lookup(const Table& table, DWORD value)
{
    return value < std::size(table) ? table[value] : table[0];
}

struct AttributeFormat {
    GLint size;
    GLenum type;
    GLboolean normalized;
};

constexpr AttributeFormat kDeclTypeToGl[] = {
    {1, GL_FLOAT, GL_FALSE},         {2, GL_FLOAT, GL_FALSE},          {3, GL_FLOAT, GL_FALSE},
    {4, GL_FLOAT, GL_FALSE},         {GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE}, {4, GL_UNSIGNED_BYTE, GL_FALSE},
    {2, GL_SHORT, GL_FALSE},         {4, GL_SHORT, GL_FALSE},          {4, GL_UNSIGNED_BYTE, GL_TRUE},
    {2, GL_SHORT, GL_TRUE},          {4, GL_SHORT, GL_TRUE},           {2, GL_UNSIGNED_SHORT, GL_TRUE},
    {4, GL_UNSIGNED_SHORT, GL_TRUE}, {4, GL_UNSIGNED_INT_2_10_10_10_REV, GL_FALSE},
    {4, GL_INT_2_10_10_10_REV, GL_TRUE}, {2, GL_HALF_FLOAT, GL_FALSE}, {4, GL_HALF_FLOAT, GL_FALSE},
};
static_assert(std::size(kDeclTypeToGl) == D3DDECLTYPE_UNUSED);

constexpr UINT kDeclTypeBytes[] = {4, 8, 12, 16, 4, 4, 4, 8, 4, 4, 8, 4, 8, 4, 4, 4, 8};
static_assert(std::size(kDeclTypeBytes) == D3DDECLTYPE_UNUSED);

void colourOf(D3DCOLOR c, float out[4])
{
    out[0] = float((c >> 16) & 0xFF) / 255.0f;
    out[1] = float((c >> 8) & 0xFF) / 255.0f;
    out[2] = float(c & 0xFF) / 255.0f;
    out[3] = float((c >> 24) & 0xFF) / 255.0f;
}

float floatOf(DWORD bits)
{
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// Epilogues appended to every shader; the shader's own main becomes dx9_main.
const char* const kFixupBlock = "layout(std140) uniform Dx9Fixup { vec4 dx9_pos; vec4 dx9_alpha; };\n";
const char* const kVertexEpilogue =
    "void main() {\n"
    "  dx9_main();\n"
    "  gl_Position.y = -gl_Position.y;\n"
    "  gl_Position.xy += dx9_pos.xy * gl_Position.w;\n"
    "  gl_Position.z = 2.0 * gl_Position.z - gl_Position.w;\n"
    "}\n";

std::string pixelEpilogue(const std::string& output)
{
    // Alpha test in 8-bit steps, as the fixed-function test compares bytes.
    return "void main() {\n"
           "  dx9_main();\n"
           "  if (dx9_alpha.z > 0.5) {\n"
           "    float a = floor(clamp(" + output + ".a, 0.0, 1.0) * 255.0 + 0.5);\n"
           "    float r = dx9_alpha.x;\n"
           "    int f = int(dx9_alpha.y);\n"
           "    bool pass = f == 8 || (f == 2 && a < r) || (f == 3 && a == r) || (f == 4 && a <= r) ||\n"
           "                (f == 5 && a > r) || (f == 6 && a != r) || (f == 7 && a >= r);\n"
           "    if (!pass) discard;\n"
           "  }\n"
           "}\n";
}

bool renameMain(std::string& text)
{
    for (const char* form : {"void main()", "void main(void)", "void main ()"}) {
        std::size_t at = text.find(form);
        if (at != std::string::npos) {
            text.replace(at, std::strlen(form), "void dx9_main()");
            return true;
        }
    }
    return false;
}

class DeviceGL final : public DeviceBase {
public:
    DeviceGL(HWND focus, const D3DPRESENT_PARAMETERS* parameters, UINT chainCount, const D3DCAPS9& caps)
        : DeviceBase(parameters, chainCount, caps), _focus(focus)
    {
    }

    ~DeviceGL() override
    {
        if (_context == nullptr)
            return;
        makeCurrent();
        submitPending();
        releaseBindings();
        for (auto& entry : _programs)
            glDeleteProgram(entry.second);
        for (auto& entry : _plainPixelShaders)
            if (entry.second != entry.first)
                glDeleteShader(entry.second);
        for (auto& entry : _alphaZeroPixelShaders)
            if (entry.second != entry.first)
                glDeleteShader(entry.second);
        glDeleteFramebuffers(1, &_drawFbo);
        glDeleteFramebuffers(1, &_readFbo);
        glDeleteFramebuffers(1, &_auxFbo);
        glDeleteBuffers(1, &_ring);
        glDeleteBuffers(1, &_vertexRing);
        glDeleteSamplers(GLsizei(kSamplerSlots), _samplers);
        glDeleteVertexArrays(1, &_vao);
        SDL_GL_DeleteContext(_context);
    }

    bool startBackend() override
    {
        _window = win32::sdlWindowOf(_focus);
        if (_window == nullptr) {
            std::fprintf(stderr, "[d3d9-gl] the focus window has no display surface\n");
            return false;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        _context = SDL_GL_CreateContext(_window);
        if (_context == nullptr) {
            std::fprintf(stderr, "[d3d9-gl] SDL_GL_CreateContext: %s\n", SDL_GetError());
            return false;
        }
        makeCurrent();
        UINT interval = chains[0].PresentationInterval;
        SDL_GL_SetSwapInterval(interval == D3DPRESENT_INTERVAL_IMMEDIATE || interval == 0 ? 0 : 1);
        glGenVertexArrays(1, &_vao);
        glBindVertexArray(_vao);
        glGenFramebuffers(1, &_drawFbo);
        glGenFramebuffers(1, &_readFbo);
        glGenFramebuffers(1, &_auxFbo);
        GLint alignment = 0;
        glGetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &alignment);
        _ringAlignment = GLintptr(std::max(alignment, 16));
        glGenBuffers(1, &_ring);
        glBindBuffer(GL_UNIFORM_BUFFER, _ring);
        glBufferData(GL_UNIFORM_BUFFER, kRingBytes, nullptr, GL_STREAM_DRAW);
        writeUniforms(0, vertexConstants, sizeof vertexConstants);
        writeUniforms(1, pixelConstants, sizeof pixelConstants);
        const float noFixup[8] = {};
        writeUniforms(2, noFixup, sizeof noFixup);
        glGenBuffers(1, &_vertexRing);
        glBindBuffer(GL_COPY_WRITE_BUFFER, _vertexRing);
        glBufferData(GL_COPY_WRITE_BUFFER, kVertexRingBytes, nullptr, GL_STREAM_DRAW);
        glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
        glGenSamplers(GLsizei(kSamplerSlots), _samplers);
        for (unsigned slot = 0; slot < kSamplerSlots; ++slot)
            glBindSampler(slot, _samplers[slot]);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glEnable(GL_TEXTURE_CUBE_MAP_SEAMLESS);
        glFrontFace(GL_CCW); // Direct3D's clockwise front faces, seen through the row flip
        return glGetError() == GL_NO_ERROR;
    }

    // Textures.

    bool realizeTexture(TextureStorage& s) override
    {
        submitPending();
        GLFormat f = glFormatOf(s.format);
        if (f.internal == 0)
            return false;
        GLenum target = s.cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
        glGenTextures(1, &s.glName);
        glBindTexture(target, s.glName);
        glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, GLint(s.levelCount - 1));
        glTexParameteriv(target, GL_TEXTURE_SWIZZLE_RGBA, f.swizzle);
        for (UINT face = 0; face < s.faces(); ++face) {
            GLenum faceTarget = s.cube ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + face : GL_TEXTURE_2D;
            for (UINT level = 0; level < s.levelCount; ++level) {
                LevelStore& l = s.level(face, level);
                if (f.compressed) {
                    std::vector<std::uint8_t> zero(std::size_t(l.pitch) * l.rows, 0);
                    glCompressedTexImage2D(faceTarget, GLint(level), f.internal, GLsizei(l.width), GLsizei(l.height), 0,
                                           GLsizei(zero.size()), zero.data());
                } else {
                    glTexImage2D(faceTarget, GLint(level), GLint(f.internal), GLsizei(l.width), GLsizei(l.height), 0,
                                 f.format, f.type, nullptr);
                }
            }
        }
        glBindTexture(target, 0);
        forgetActiveUnit();
        return checkGl("create texture");
    }

    void releaseTexture(TextureStorage& s) override
    {
        submitPending();
        if (s.glName != 0 && _context != nullptr) {
            glDeleteTextures(1, &s.glName);
            forgetTextureBindings();
        }
        s.glName = 0;
    }

    void uploadLevel(TextureStorage& s, UINT face, UINT level) override
    {
        submitPending();
        if (s.glName == 0)
            return;
        GLFormat f = glFormatOf(s.format);
        LevelStore& l = s.level(face, level);
        GLenum target = s.cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
        GLenum faceTarget = s.cube ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + face : GL_TEXTURE_2D;
        glBindTexture(target, s.glName);
        if (f.compressed) {
            glCompressedTexSubImage2D(faceTarget, GLint(level), 0, 0, GLsizei(l.width), GLsizei(l.height), f.internal,
                                      GLsizei(l.bytes.size()), l.bytes.data());
        } else {
            // Straight from the locked rows, whose pitch GL reads as a row length in pixels:
            // a dynamic texture is uploaded every frame.
            const std::size_t pixelBytes = bitsPerPixel(s.format) / 8;
            const std::size_t row = std::size_t(l.width) * pixelBytes;
            if (pixelBytes != 0 && l.pitch % pixelBytes == 0 && l.pitch >= row) {
                glPixelStorei(GL_UNPACK_ROW_LENGTH, GLint(l.pitch / pixelBytes));
                glTexSubImage2D(faceTarget, GLint(level), 0, 0, GLsizei(l.width), GLsizei(l.height), f.format, f.type,
                                l.bytes.data());
                glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            } else {
                std::vector<std::uint8_t> packed(row * l.height);
                for (UINT y = 0; y < l.height; ++y)
                    std::memcpy(packed.data() + y * row, l.bytes.data() + std::size_t(y) * l.pitch, row);
                glTexSubImage2D(faceTarget, GLint(level), 0, 0, GLsizei(l.width), GLsizei(l.height), f.format, f.type,
                                packed.data());
            }
        }
        glBindTexture(target, 0);
        forgetActiveUnit();
        checkGl("upload texture");
    }

    void generateMips(TextureStorage& s) override
    {
        submitPending();
        if (s.glName == 0)
            return;
        GLenum target = s.cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
        glBindTexture(target, s.glName);
        glGenerateMipmap(target);
        glBindTexture(target, 0);
        forgetActiveUnit();
    }

    // A stand-alone colour surface (the back buffers among them) is a texture of one level, so that it
    // takes the textures' pixel formats and a copy between it and a texture or onto the window stays
    // a memory copy; a multisampled or depth-stencil one is a renderbuffer. System-memory surfaces
    // live in memory only.

    bool realizeSurface(SurfaceImpl& s) override
    {
        submitPending();
        if (s.desc.Pool == D3DPOOL_SYSTEMMEM)
            return true;
        GLFormat f = glFormatOf(s.desc.Format);
        if (f.internal == 0 || f.compressed)
            return false;
        GLsizei samples = GLsizei(s.desc.MultiSampleType);
        if (!f.depth && samples <= 1) {
            glGenTextures(1, &s.glTexture);
            glBindTexture(GL_TEXTURE_2D, s.glTexture);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
            glTexImage2D(GL_TEXTURE_2D, 0, GLint(f.internal), GLsizei(s.desc.Width), GLsizei(s.desc.Height), 0,
                         f.format, f.type, nullptr);
            glBindTexture(GL_TEXTURE_2D, 0);
            forgetActiveUnit();
            return checkGl("create surface");
        }
        glGenRenderbuffers(1, &s.glRenderbuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, s.glRenderbuffer);
        if (samples > 1)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, renderbufferFormat(f), GLsizei(s.desc.Width),
                                             GLsizei(s.desc.Height));
        else
            glRenderbufferStorage(GL_RENDERBUFFER, renderbufferFormat(f), GLsizei(s.desc.Width), GLsizei(s.desc.Height));
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        return checkGl("create surface");
    }

    void releaseSurface(SurfaceImpl& s) override
    {
        submitPending();
        if (s.glRenderbuffer != 0 && _context != nullptr)
            glDeleteRenderbuffers(1, &s.glRenderbuffer);
        s.glRenderbuffer = 0;
        if (s.glTexture != 0 && _context != nullptr)
            glDeleteTextures(1, &s.glTexture);
        s.glTexture = 0;
        _boundTargetsValid = false;
    }

    // Buffers.

    bool realizeBuffer(unsigned& name, bool index, UINT length) override
    {
        submitPending();
        GLenum target = index ? GL_ELEMENT_ARRAY_BUFFER : GL_ARRAY_BUFFER;
        glGenBuffers(1, &name);
        glBindBuffer(target, name);
        glBufferData(target, GLsizeiptr(length), nullptr, GL_DYNAMIC_DRAW);
        glBindBuffer(target, 0);
        return checkGl("create buffer");
    }

    void releaseBuffer(unsigned& name) override
    {
        submitPending();
        if (name != 0 && _context != nullptr)
            glDeleteBuffers(1, &name);
        name = 0;
        _attributesValid = false; // its name may come back for another buffer
    }

    // A vertex buffer's new contents stay in its memory copy until a draw reads
    // them: most draws take their vertices from the vertex ring (see
    // placeVertices), the others have the buffer's own storage brought up to
    // date first (see currentBuffer).
    void uploadVertexBuffer(VertexBufferImpl& b, UINT, UINT) override
    {
        b.storageStale = true;
        b.ringCopy.generation = 0;
    }

    void uploadBuffer(unsigned name, bool, const std::uint8_t* bytes, UINT length, UINT offset, UINT size) override
    {
        submitPending();
        writeBuffer(name, bytes, length, offset, size);
    }

    void writeBuffer(unsigned name, const std::uint8_t* bytes, UINT length, UINT offset, UINT size)
    {
        // The vertex array keeps the element-array binding, so use the copy target.
        glBindBuffer(GL_COPY_WRITE_BUFFER, name);
        if (std::uint64_t(size) * 4 >= length) {
            // Most of it changed: fresh storage with the whole copy, so that the
            // driver need not finish the queued draws that read the old contents.
            glBufferData(GL_COPY_WRITE_BUFFER, GLsizeiptr(length), nullptr, GL_DYNAMIC_DRAW);
            glBufferSubData(GL_COPY_WRITE_BUFFER, 0, GLsizeiptr(length), bytes);
        } else {
            glBufferSubData(GL_COPY_WRITE_BUFFER, GLintptr(offset), GLsizeiptr(size), bytes + offset);
        }
        glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    }

    // Shaders.

    bool compileShader(ShaderKind kind, const std::string& glsl, const std::string& output, unsigned& name) override
    {
        std::string text = glsl;
        if (!renameMain(text)) {
            std::fprintf(stderr, "[d3d9-gl] shader has no main()\n");
            return false;
        }
        text += kFixupBlock;
        if (kind == ShaderKind::Vertex) {
            text += kVertexEpilogue;
        } else {
            if (output.empty()) {
                std::fprintf(stderr, "[d3d9-gl] pixel shader names no colour output\n");
                return false;
            }
            text += pixelEpilogue(output);
        }
        name = compiledShader(kind, text);
        return name != 0;
    }

    GLuint compiledShader(ShaderKind kind, const std::string& text)
    {
        GLuint shader = glCreateShader(kind == ShaderKind::Vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
        const char* source = text.c_str();
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        GLint ok = GL_FALSE;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
        if (ok != GL_TRUE) {
            char log[2048] = {};
            glGetShaderInfoLog(shader, sizeof log, nullptr, log);
            std::fprintf(stderr, "[d3d9-gl] shader compile failed:\n%s\n", log);
            glDeleteShader(shader);
            return 0;
        }
        return shader;
    }

    // Whether the alpha test can change what a draw leaves behind. A test that drops only
    // fragments of alpha 0 cannot, on 8-bit targets, when the draw blends by source alpha
    // and keeps the target's alpha: such a fragment adds nothing to the colour and keeps the
    // target's, and with no depth or stencil writes nothing else sees it.
    bool alphaTestMatters() const
    {
        const DWORD* rs = renderStates;
        if (rs[D3DRS_ALPHATESTENABLE] == 0)
            return false;
        const DWORD func = rs[D3DRS_ALPHAFUNC], ref = rs[D3DRS_ALPHAREF] & 0xFF;
        const bool dropsOnlyZero = (func == D3DCMP_GREATER && ref == 0) || (func == D3DCMP_NOTEQUAL && ref == 0) ||
                                   (func == D3DCMP_GREATEREQUAL && ref == 1);
        if (!dropsOnlyZero || rs[D3DRS_ALPHABLENDENABLE] == 0 || rs[D3DRS_SRCBLEND] != D3DBLEND_SRCALPHA ||
            (rs[D3DRS_DESTBLEND] != D3DBLEND_INVSRCALPHA && rs[D3DRS_DESTBLEND] != D3DBLEND_ONE) ||
            rs[D3DRS_BLENDOP] != D3DBLENDOP_ADD)
            return true;
        // Any source factor times a source alpha of 0 adds nothing to the target's alpha.
        if (rs[D3DRS_SEPARATEALPHABLENDENABLE] != 0 &&
            ((rs[D3DRS_DESTBLENDALPHA] != D3DBLEND_INVSRCALPHA && rs[D3DRS_DESTBLENDALPHA] != D3DBLEND_ONE) ||
             rs[D3DRS_BLENDOPALPHA] != D3DBLENDOP_ADD))
            return true;
        // A fragment the test would drop must not reach a depth or stencil write: a stencil test
        // that keeps the stencil whatever it finds only masks the draw.
        const bool stencilWrites = rs[D3DRS_STENCILENABLE] != 0 && (rs[D3DRS_STENCILWRITEMASK] & 0xFFu) != 0 &&
                                   (rs[D3DRS_STENCILFAIL] != D3DSTENCILOP_KEEP ||
                                    rs[D3DRS_STENCILZFAIL] != D3DSTENCILOP_KEEP ||
                                    rs[D3DRS_STENCILPASS] != D3DSTENCILOP_KEEP);
        if (depthStencil != nullptr && (stencilWrites || (rs[D3DRS_ZENABLE] != 0 && rs[D3DRS_ZWRITEENABLE] != 0)))
            return true;
        for (int i = 1; i < 4; ++i)
            if (renderTargets[i] != nullptr)
                return true;
        // In float targets a fragment that rounds to alpha 0 in the test still blends.
        const D3DFORMAT target = renderTargets[0] != nullptr ? renderTargets[0]->desc.Format : D3DFMT_UNKNOWN;
        return target != D3DFMT_A8R8G8B8 && target != D3DFMT_X8R8G8B8 && target != D3DFMT_A8B8G8R8;
    }

    // What a draw's blend leaves when it reads nothing of the target: the colour by one and
    // the target's by zero, adding, the alpha by one or zero and the target's by zero. Such a
    // draw goes to GL without blending (with the test off), the software rasteriser then
    // writes each pixel once without reading it and drops what an opaque draw covers whole.
    enum class SourceCopy { None, Whole, AlphaZero };

    SourceCopy sourceCopy() const
    {
        const DWORD* rs = renderStates;
        if (rs[D3DRS_ALPHABLENDENABLE] == 0 || rs[D3DRS_ALPHATESTENABLE] != 0 || rs[D3DRS_SRCBLEND] != D3DBLEND_ONE ||
            rs[D3DRS_DESTBLEND] != D3DBLEND_ZERO || rs[D3DRS_BLENDOP] != D3DBLENDOP_ADD)
            return SourceCopy::None;
        if (rs[D3DRS_SEPARATEALPHABLENDENABLE] == 0)
            return SourceCopy::Whole;
        if (rs[D3DRS_DESTBLENDALPHA] != D3DBLEND_ZERO || rs[D3DRS_BLENDOPALPHA] != D3DBLENDOP_ADD)
            return SourceCopy::None;
        if (rs[D3DRS_SRCBLENDALPHA] == D3DBLEND_ONE)
            return SourceCopy::Whole;
        return rs[D3DRS_SRCBLENDALPHA] == D3DBLEND_ZERO ? SourceCopy::AlphaZero : SourceCopy::None;
    }

    // The pixel shader without the alpha test, writing alpha 0: a source-copy draw whose
    // alpha factor is zero.
    GLuint alphaZeroPixelShader(const PixelShaderImpl& ps)
    {
        auto found = _alphaZeroPixelShaders.find(ps.glName);
        if (found != _alphaZeroPixelShaders.end())
            return found->second;
        submitPending();
        std::string text = ps.glsl;
        GLuint shader = 0;
        if (!ps.colourOutput.empty() && renameMain(text))
            shader = compiledShader(ShaderKind::Pixel, text + kFixupBlock + "void main() { dx9_main(); " +
                                                           ps.colourOutput + ".a = 0.0; }\n");
        _alphaZeroPixelShaders[ps.glName] = shader;
        return shader;
    }

    // The pixel shader without the alpha-test epilogue, for draws with the test off. Its
    // discard, even behind a uniform that is never set, keeps the software rasteriser from
    // treating a draw without blending as opaque, and so from dropping what it covers whole.
    GLuint plainPixelShader(const PixelShaderImpl& ps)
    {
        auto found = _plainPixelShaders.find(ps.glName);
        if (found != _plainPixelShaders.end())
            return found->second;
        submitPending();
        std::string text = ps.glsl;
        GLuint plain = 0;
        if (renameMain(text))
            plain = compiledShader(ShaderKind::Pixel, text + kFixupBlock + "void main() { dx9_main(); }\n");
        if (plain == 0)
            plain = ps.glName; // the tested one draws the same with the test off
        _plainPixelShaders[ps.glName] = plain;
        return plain;
    }

    void releaseShader(unsigned& name) override
    {
        submitPending();
        if (name != 0 && _context != nullptr) {
            for (auto* variants : {&_plainPixelShaders, &_alphaZeroPixelShaders}) {
                auto plain = variants->find(name);
                if (plain != variants->end()) {
                    unsigned plainName = plain->second;
                    variants->erase(plain);
                    if (plainName != name && plainName != 0)
                        releaseShader(plainName);
                }
            }
            for (auto it = _programs.begin(); it != _programs.end();) {
                if (it->first.first == name || it->first.second == name) {
                    glDeleteProgram(it->second);
                    if (_usedProgram == it->second)
                        _usedProgram = 0; // its name may come back for another program
                    it = _programs.erase(it);
                } else {
                    ++it;
                }
            }
            glDeleteShader(name);
        }
        name = 0;
    }

    // Drawing.

    void clearTargets(DWORD flags, D3DCOLOR color, float z, DWORD stencil) override
    {
        submitPending();
        if (!bindTargets())
            return;
        _statesValid = false; // scissor and write masks
        glEnable(GL_SCISSOR_TEST);
        RECT r{LONG(viewport.X), LONG(viewport.Y), LONG(viewport.X + viewport.Width), LONG(viewport.Y + viewport.Height)};
        if (renderStates[D3DRS_SCISSORTESTENABLE]) {
            r.left = std::max(r.left, scissor.left);
            r.top = std::max(r.top, scissor.top);
            r.right = std::min(r.right, scissor.right);
            r.bottom = std::min(r.bottom, scissor.bottom);
        }
        glScissor(r.left, r.top, std::max(0L, long(r.right - r.left)), std::max(0L, long(r.bottom - r.top)));
        GLbitfield mask = 0;
        if (flags & D3DCLEAR_TARGET) {
            float c[4];
            colourOf(color, c);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glClearColor(c[0], c[1], c[2], c[3]);
            mask |= GL_COLOR_BUFFER_BIT;
        }
        if (flags & D3DCLEAR_ZBUFFER) {
            glDepthMask(GL_TRUE);
            glClearDepth(z);
            mask |= GL_DEPTH_BUFFER_BIT;
        }
        if (flags & D3DCLEAR_STENCIL) {
            glStencilMask(0xFFFFFFFFu);
            glClearStencil(GLint(stencil));
            mask |= GL_STENCIL_BUFFER_BIT;
        }
        glClear(mask);
    }

    void draw(D3DPRIMITIVETYPE type, bool indexed, INT baseVertex, UINT first, UINT count) override
    {
        if (!bindTargets())
            return;
        SourceCopy copy = sourceCopy();
        GLuint pixel = 0;
        if (copy == SourceCopy::AlphaZero && (pixel = alphaZeroPixelShader(*pixelShader)) == 0)
            copy = SourceCopy::None; // no variant could be built: the same draw, blended
        if (pixel == 0)
            pixel = alphaTestMatters() ? pixelShader->glName : plainPixelShader(*pixelShader);
        GLuint program = programFor(vertexShader->glName, pixel);
        if (program == 0)
            return;
        if (_usedProgram != program) {
            submitPending();
            glUseProgram(program);
            _usedProgram = program;
        }
        applyRenderStates(copy);
        applyTexturesAndSamplers();
        uploadConstants();
        GLenum mode = lookup(kPrimitiveToGl, type);
        if (!indexed) {
            const RingPlace place = placeVertices(first, count);
            if (place.stream >= 0) {
                bindAttributes(place.stream);
                if (_pending.count != 0 && _pending.mode == mode && _pending.first + _pending.count == place.vertex) {
                    _pending.count += GLsizei(count);
                    return;
                }
                submitPending();
                if (mode == GL_TRIANGLES || mode == GL_LINES || mode == GL_POINTS) {
                    _pending = {mode, place.vertex, GLsizei(count)};
                    return;
                }
                glDrawArrays(mode, place.vertex, GLsizei(count));
                checkGl("draw");
                return;
            }
        }
        submitPending();
        bindAttributes(-1);
        if (indexed) {
            bool wide = indices->format == D3DFMT_INDEX32;
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices->glName);
            glDrawElementsBaseVertex(mode, GLsizei(count), wide ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                                     reinterpret_cast<void*>(std::uintptr_t(first) * (wide ? 4 : 2)), baseVertex);
        } else {
            glDrawArrays(mode, GLint(first), GLsizei(count));
        }
        checkGl("draw");
    }

    void present() override
    {
        submitPending();
        for (std::size_t i = 0; i < backBuffers.size(); ++i) {
            SDL_Window* window = win32::sdlWindowOf(chains[i].hDeviceWindow);
            if (window == nullptr)
                continue;
            SDL_GL_MakeCurrent(window, _context);
            SurfaceImpl* back = backBuffers[i];
            int w = 0, h = 0;
            SDL_GL_GetDrawableSize(window, &w, &h);
            attach(GL_READ_FRAMEBUFFER, _readFbo, *back, false);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            glDisable(GL_SCISSOR_TEST);
            // A flip at the same size samples each pixel exactly: a plain copy, not a filtered one.
            bool sameSize = GLint(back->desc.Width) == w && GLint(back->desc.Height) == h;
            glBlitFramebuffer(0, 0, GLint(back->desc.Width), GLint(back->desc.Height), 0, h, w, 0, GL_COLOR_BUFFER_BIT,
                              sameSize ? GL_NEAREST : GL_LINEAR);
            SDL_GL_SwapWindow(window);
        }
        makeCurrent();
        _boundTargetsValid = false;
        _statesValid = false;
        checkGl("present");
    }

    bool readBack(SurfaceImpl& source, LevelStore& dest) override
    {
        submitPending();
        GLFormat f = glFormatOf(source.desc.Format);
        if (f.compressed || f.internal == 0)
            return false;
        attach(GL_READ_FRAMEBUFFER, _readFbo, source, f.depth);
        if (!f.depth)
            glReadBuffer(GL_COLOR_ATTACHMENT0);
        std::size_t row = std::size_t(source.desc.Width) * bitsPerPixel(source.desc.Format) / 8;
        std::vector<std::uint8_t> packed(row * source.desc.Height);
        glReadPixels(0, 0, GLsizei(source.desc.Width), GLsizei(source.desc.Height), f.format, f.type, packed.data());
        for (UINT y = 0; y < source.desc.Height; ++y)
            std::memcpy(dest.bytes.data() + std::size_t(y) * dest.pitch, packed.data() + y * row, row);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        _boundTargetsValid = false;
        return checkGl("read back");
    }

    bool stretch(SurfaceImpl& source, const RECT& s, SurfaceImpl& dest, const RECT& d,
                 D3DTEXTUREFILTERTYPE filter) override
    {
        submitPending();
        bool depth = isDepthFormat(source.desc.Format);
        if (depth != isDepthFormat(dest.desc.Format))
            return false;
        attach(GL_READ_FRAMEBUFFER, _readFbo, source, depth);
        attach(GL_DRAW_FRAMEBUFFER, _auxFbo, dest, depth);
        glDisable(GL_SCISSOR_TEST);
        GLbitfield mask = depth ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : GL_COLOR_BUFFER_BIT;
        bool sameSize = s.right - s.left == d.right - d.left && s.bottom - s.top == d.bottom - d.top;
        glBlitFramebuffer(s.left, s.top, s.right, s.bottom, d.left, d.top, d.right, d.bottom, mask,
                          depth || filter != D3DTEXF_LINEAR || sameSize ? GL_NEAREST : GL_LINEAR);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        _boundTargetsValid = false;
        _statesValid = false;
        return checkGl("stretch");
    }

    // Queries.

    bool realizeQuery(QueryImpl& q) override
    {
        submitPending();
        if (q.type == D3DQUERYTYPE_OCCLUSION)
            glGenQueries(1, &q.glName);
        return true;
    }
    void releaseQuery(QueryImpl& q) override
    {
        submitPending();
        if (q.glName != 0 && _context != nullptr)
            glDeleteQueries(1, &q.glName);
        q.glName = 0;
    }
    void issueQuery(QueryImpl& q, DWORD flags) override
    {
        submitPending();
        if (q.glName == 0)
            return;
        if (flags & D3DISSUE_BEGIN)
            glBeginQuery(GL_SAMPLES_PASSED, q.glName);
        if (flags & D3DISSUE_END)
            glEndQuery(GL_SAMPLES_PASSED);
    }
    HRESULT queryResult(QueryImpl& q, DWORD* result, bool flush) override
    {
        submitPending();
        *result = 0;
        if (q.glName == 0) {
            if (flush)
                glFinish();
            return S_OK;
        }
        GLuint available = 0;
        glGetQueryObjectuiv(q.glName, GL_QUERY_RESULT_AVAILABLE, &available);
        if (!available) {
            if (flush)
                glFlush();
            return S_FALSE;
        }
        GLuint samples = 0;
        glGetQueryObjectuiv(q.glName, GL_QUERY_RESULT, &samples);
        *result = samples;
        return S_OK;
    }

private:
    void makeCurrent() { SDL_GL_MakeCurrent(_window, _context); }

    bool checkGl(const char* what)
    {
        GLenum error = glGetError();
        if (error == GL_NO_ERROR)
            return true;
        std::fprintf(stderr, "[d3d9-gl] %s: GL error 0x%04X\n", what, error);
        while (glGetError() != GL_NO_ERROR) {
        }
        return false;
    }

    // A deleted texture leaves every unit it was bound to.
    void forgetTextureBindings()
    {
        for (auto& name : _boundTextures)
            name = ~0u;
    }
    // Creating and uploading bind on the active unit only.
    void forgetActiveUnit() { _boundTextures[_activeUnit] = ~0u; }

    void attach(GLenum target, GLuint fbo, SurfaceImpl& s, bool depth)
    {
        glBindFramebuffer(target, fbo);
        GLenum point = depth ? (glFormatOf(s.desc.Format).stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT)
                             : GL_COLOR_ATTACHMENT0;
        // Clear the other points so that a colour read never meets a stale depth.
        glFramebufferRenderbuffer(target, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, 0);
        glFramebufferRenderbuffer(target, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
        attachPoint(target, point, &s);
    }

    void attachPoint(GLenum target, GLenum point, SurfaceImpl* s)
    {
        if (s == nullptr) {
            glFramebufferRenderbuffer(target, point, GL_RENDERBUFFER, 0);
            return;
        }
        if (TextureStorage* t = s->containerStorage()) {
            GLenum textureTarget = t->cube ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + s->face : GL_TEXTURE_2D;
            glFramebufferTexture2D(target, point, textureTarget, t->glName, GLint(s->level));
        } else if (s->glTexture != 0) {
            glFramebufferTexture2D(target, point, GL_TEXTURE_2D, s->glTexture, 0);
        } else {
            glFramebufferRenderbuffer(target, point, GL_RENDERBUFFER, s->glRenderbuffer);
        }
    }

    bool bindTargets()
    {
        bool same = _boundTargetsValid && depthStencil == _boundDepth;
        for (int i = 0; i < 4 && same; ++i)
            same = renderTargets[i] == _boundColours[i];
        if (same)
            return _targetsComplete;
        submitPending();
        glBindFramebuffer(GL_FRAMEBUFFER, _drawFbo);
        GLenum buffers[4] = {GL_NONE, GL_NONE, GL_NONE, GL_NONE};
        for (int i = 0; i < 4; ++i) {
            attachPoint(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + GLenum(i), renderTargets[i]);
            if (renderTargets[i] != nullptr)
                buffers[i] = GL_COLOR_ATTACHMENT0 + GLenum(i);
            _boundColours[i] = renderTargets[i];
        }
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
        if (depthStencil != nullptr) {
            bool stencil = glFormatOf(depthStencil->desc.Format).stencil;
            attachPoint(GL_FRAMEBUFFER, stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT, depthStencil);
        }
        _boundDepth = depthStencil;
        glDrawBuffers(4, buffers);
        _boundTargetsValid = true;
        GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        _targetsComplete = status == GL_FRAMEBUFFER_COMPLETE;
        if (!_targetsComplete)
            std::fprintf(stderr, "[d3d9-gl] render targets incomplete: 0x%04X\n", status);
        return _targetsComplete;
    }

    GLuint programFor(GLuint vs, GLuint ps)
    {
        auto key = std::make_pair(vs, ps);
        auto found = _programs.find(key);
        if (found != _programs.end())
            return found->second;
        submitPending();
        GLuint program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, ps);
        glLinkProgram(program);
        GLint ok = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (ok != GL_TRUE) {
            char log[2048] = {};
            glGetProgramInfoLog(program, sizeof log, nullptr, log);
            std::fprintf(stderr, "[d3d9-gl] shader link failed:\n%s\n", log);
            glDeleteProgram(program);
            _programs[key] = 0;
            return 0;
        }
        const char* blocks[3] = {"VSConstants", "PSConstants", "Dx9Fixup"};
        for (GLuint i = 0; i < 3; ++i) {
            GLuint index = glGetUniformBlockIndex(program, blocks[i]);
            if (index != GL_INVALID_INDEX)
                glUniformBlockBinding(program, index, i);
        }
        glUseProgram(program);
        _usedProgram = program;
        char name[8];
        for (unsigned i = 0; i < kSamplerSlots; ++i) {
            if (i < kD3DPixelSamplers)
                std::snprintf(name, sizeof name, "s%u", i);
            else
                std::snprintf(name, sizeof name, "vs%u", i - kD3DPixelSamplers);
            GLint location = glGetUniformLocation(program, name);
            if (location >= 0)
                glUniform1i(location, GLint(i));
        }
        _programs[key] = program;
        return program;
    }

    // The GL state applyRenderStates sets follows from these; a draw with the
    // same ones as the last sets nothing, and one that changed a few sets only
    // the groups of GL state those feed.
    struct AppliedStates {
        DWORD rs[kD3DRenderStateCount];
        D3DVIEWPORT9 viewport;
        RECT scissor;
        bool depthStencil;
        SourceCopy copy;
    };

    // Whether any of the listed render states differs from what GL was last given
    // (all of them after a clear, a present or a blit reset the GL state).
    bool changed(std::initializer_list<D3DRENDERSTATETYPE> states) const
    {
        if (!_statesValid)
            return true;
        for (D3DRENDERSTATETYPE state : states)
            if (_applied.rs[state] != renderStates[state])
                return true;
        return false;
    }

    void applyRenderStates(SourceCopy copy)
    {
        const bool depthStencilChanged = !_statesValid || _applied.depthStencil != (depthStencil != nullptr);
        const bool copyChanged = !_statesValid || _applied.copy != copy;
        const bool viewportChanged = !_statesValid || std::memcmp(&_applied.viewport, &viewport, sizeof viewport) != 0;
        const bool scissorChanged = !_statesValid || std::memcmp(&_applied.scissor, &scissor, sizeof scissor) != 0;
        if (_statesValid && !depthStencilChanged && !viewportChanged && !scissorChanged && !copyChanged &&
            std::memcmp(_applied.rs, renderStates, sizeof renderStates) == 0)
            return;
        submitPending();
        const DWORD* rs = renderStates;
        auto enable = [](GLenum cap, bool on) { on ? glEnable(cap) : glDisable(cap); };
        if (copyChanged ||
            changed({D3DRS_ALPHABLENDENABLE, D3DRS_SRCBLEND, D3DRS_DESTBLEND, D3DRS_SEPARATEALPHABLENDENABLE,
                     D3DRS_SRCBLENDALPHA, D3DRS_DESTBLENDALPHA, D3DRS_BLENDOP, D3DRS_BLENDOPALPHA, D3DRS_BLENDFACTOR})) {
            enable(GL_BLEND, rs[D3DRS_ALPHABLENDENABLE] != 0 && copy == SourceCopy::None);
            GLenum src = lookup(kBlendToGl, rs[D3DRS_SRCBLEND]), dst = lookup(kBlendToGl, rs[D3DRS_DESTBLEND]);
            if (rs[D3DRS_SEPARATEALPHABLENDENABLE]) {
                glBlendFuncSeparate(src, dst, lookup(kBlendToGl, rs[D3DRS_SRCBLENDALPHA]),
                                    lookup(kBlendToGl, rs[D3DRS_DESTBLENDALPHA]));
                glBlendEquationSeparate(lookup(kBlendOpToGl, rs[D3DRS_BLENDOP]),
                                        lookup(kBlendOpToGl, rs[D3DRS_BLENDOPALPHA]));
            } else {
                glBlendFunc(src, dst);
                glBlendEquation(lookup(kBlendOpToGl, rs[D3DRS_BLENDOP]));
            }
            float factor[4];
            colourOf(rs[D3DRS_BLENDFACTOR], factor);
            glBlendColor(factor[0], factor[1], factor[2], factor[3]);
        }

        // A clear sets the depth and stencil write masks itself: _statesValid is false after it.
        if (depthStencilChanged ||
            changed({D3DRS_ZENABLE, D3DRS_ZWRITEENABLE, D3DRS_ZFUNC, D3DRS_DEPTHBIAS, D3DRS_SLOPESCALEDEPTHBIAS})) {
            enable(GL_DEPTH_TEST, rs[D3DRS_ZENABLE] != 0 && depthStencil != nullptr);
            glDepthMask(rs[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
            glDepthFunc(lookup(kCmpToGl, rs[D3DRS_ZFUNC]));
            float bias = floatOf(rs[D3DRS_DEPTHBIAS]), slope = floatOf(rs[D3DRS_SLOPESCALEDEPTHBIAS]);
            enable(GL_POLYGON_OFFSET_FILL, bias != 0.0f || slope != 0.0f);
            glPolygonOffset(slope, bias * 16777216.0f); // Direct3D's bias is in depth units, GL's in steps of 2^-24
        }

        if (depthStencilChanged ||
            changed({D3DRS_STENCILENABLE, D3DRS_STENCILFUNC, D3DRS_STENCILREF, D3DRS_STENCILMASK, D3DRS_STENCILFAIL,
                     D3DRS_STENCILZFAIL, D3DRS_STENCILPASS, D3DRS_STENCILWRITEMASK})) {
            bool stencil = rs[D3DRS_STENCILENABLE] != 0 && depthStencil != nullptr;
            enable(GL_STENCIL_TEST, stencil);
            glStencilFunc(lookup(kCmpToGl, rs[D3DRS_STENCILFUNC]), GLint(rs[D3DRS_STENCILREF]), rs[D3DRS_STENCILMASK]);
            glStencilOp(lookup(kStencilOpToGl, rs[D3DRS_STENCILFAIL]), lookup(kStencilOpToGl, rs[D3DRS_STENCILZFAIL]),
                        lookup(kStencilOpToGl, rs[D3DRS_STENCILPASS]));
            glStencilMask(rs[D3DRS_STENCILWRITEMASK]);
        }

        if (changed({D3DRS_CULLMODE, D3DRS_COLORWRITEENABLE, D3DRS_FILLMODE})) {
            DWORD cull = rs[D3DRS_CULLMODE];
            enable(GL_CULL_FACE, cull == D3DCULL_CW || cull == D3DCULL_CCW);
            glCullFace(cull == D3DCULL_CW ? GL_FRONT : GL_BACK);
            DWORD mask = rs[D3DRS_COLORWRITEENABLE];
            glColorMask((mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0, (mask & 8) != 0);
            DWORD fill = rs[D3DRS_FILLMODE];
            glPolygonMode(GL_FRONT_AND_BACK,
                          fill == D3DFILL_POINT ? GL_POINT : fill == D3DFILL_WIREFRAME ? GL_LINE : GL_FILL);
        }

        // Only a multisampled target has samples to resolve; the state is harmless on the others.
        if (changed({D3DRS_MULTISAMPLEANTIALIAS}))
            enable(GL_MULTISAMPLE, rs[D3DRS_MULTISAMPLEANTIALIAS] != 0);

        if (scissorChanged || changed({D3DRS_SCISSORTESTENABLE})) {
            enable(GL_SCISSOR_TEST, rs[D3DRS_SCISSORTESTENABLE] != 0);
            glScissor(scissor.left, scissor.top, std::max(0L, long(scissor.right - scissor.left)),
                      std::max(0L, long(scissor.bottom - scissor.top)));
        }

        if (viewportChanged) {
            glViewport(GLint(viewport.X), GLint(viewport.Y), GLsizei(viewport.Width), GLsizei(viewport.Height));
            glDepthRange(viewport.MinZ, viewport.MaxZ);
        }
        std::memcpy(_applied.rs, renderStates, sizeof renderStates);
        _applied.viewport = viewport;
        _applied.scissor = scissor;
        _applied.depthStencil = depthStencil != nullptr;
        _applied.copy = copy;
        _statesValid = true;

        // The fixup block survives clears and blits: it is written only when its values change.
        const float fixup[8] = {viewport.Width ? 1.0f / float(viewport.Width) : 0.0f,
                                viewport.Height ? 1.0f / float(viewport.Height) : 0.0f,
                                0.0f,
                                0.0f,
                                float(rs[D3DRS_ALPHAREF] & 0xFF),
                                float(rs[D3DRS_ALPHAFUNC]),
                                rs[D3DRS_ALPHATESTENABLE] ? 1.0f : 0.0f,
                                0.0f};
        if (!_fixupValid || std::memcmp(_appliedFixup, fixup, sizeof fixup) != 0) {
            writeUniforms(2, fixup, sizeof fixup);
            std::memcpy(_appliedFixup, fixup, sizeof fixup);
            _fixupValid = true;
        }
    }

    void applyTexturesAndSamplers()
    {
        for (unsigned slot = 0; slot < kSamplerSlots; ++slot) {
            TextureObject* t = textures[slot] ? textureOf(textures[slot]) : nullptr;
            GLenum target = t && t->storage.cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
            GLuint name = t ? t->storage.glName : 0;
            const bool cube = target == GL_TEXTURE_CUBE_MAP;
            if (_boundTextures[slot] != name || _boundCube[slot] != cube) {
                submitPending();
                if (_activeUnit != slot) {
                    glActiveTexture(GL_TEXTURE0 + slot);
                    _activeUnit = slot;
                }
                // A unit keeps one texture per target: the other target is
                // emptied only when the slot changes between flat and cube.
                if (_boundCube[slot] != cube)
                    glBindTexture(_boundCube[slot] ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D, 0);
                glBindTexture(target, name);
                _boundTextures[slot] = name;
                _boundCube[slot] = target == GL_TEXTURE_CUBE_MAP;
            }
            if (t == nullptr)
                continue;
            const DWORD* ss = samplerStates[slot];
            if (_samplerValid[slot] && std::memcmp(_appliedSamplers[slot], ss, sizeof _appliedSamplers[slot]) == 0)
                continue;
            submitPending();
            std::memcpy(_appliedSamplers[slot], ss, sizeof _appliedSamplers[slot]);
            _samplerValid[slot] = true;
            GLuint sampler = _samplers[slot];
            glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GLint(lookup(kAddressToGl, ss[D3DSAMP_ADDRESSU])));
            glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GLint(lookup(kAddressToGl, ss[D3DSAMP_ADDRESSV])));
            glSamplerParameteri(sampler, GL_TEXTURE_WRAP_R, GLint(lookup(kAddressToGl, ss[D3DSAMP_ADDRESSW])));
            float border[4];
            colourOf(ss[D3DSAMP_BORDERCOLOR], border);
            glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, border);
            bool magLinear = ss[D3DSAMP_MAGFILTER] >= D3DTEXF_LINEAR;
            bool minLinear = ss[D3DSAMP_MINFILTER] >= D3DTEXF_LINEAR;
            DWORD mip = ss[D3DSAMP_MIPFILTER];
            GLenum minFilter = mip == D3DTEXF_NONE ? (minLinear ? GL_LINEAR : GL_NEAREST)
                               : mip == D3DTEXF_POINT ? (minLinear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST)
                                                      : (minLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR);
            glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, magLinear ? GL_LINEAR : GL_NEAREST);
            glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GLint(minFilter));
            glSamplerParameterf(sampler, GL_TEXTURE_MIN_LOD, float(ss[D3DSAMP_MAXMIPLEVEL]));
            glSamplerParameterf(sampler, GL_TEXTURE_LOD_BIAS, floatOf(ss[D3DSAMP_MIPMAPLODBIAS]));
            if (ss[D3DSAMP_MINFILTER] == D3DTEXF_ANISOTROPIC)
                glSamplerParameterf(sampler, GL_TEXTURE_MAX_ANISOTROPY_EXT, float(std::max<DWORD>(1, ss[D3DSAMP_MAXANISOTROPY])));
        }
    }

    void uploadConstants()
    {
        if (vertexConstantsDirty) {
            writeUniforms(0, vertexConstants, sizeof vertexConstants);
            vertexConstantsDirty = false;
        }
        if (pixelConstantsDirty) {
            writeUniforms(1, pixelConstants, sizeof pixelConstants);
            pixelConstantsDirty = false;
        }
    }

    // Every write of a block goes to a fresh range of one ring buffer, mapped
    // without waiting: the queued draws still read the ranges behind it, and
    // writing a buffer they read makes a driver finish them first (the software
    // rasteriser then runs the frame once per draw). Only a full ring is given
    // fresh storage, in place of one block's storage per draw.
    void writeUniforms(int block, const void* data, GLsizeiptr size)
    {
        submitPending();
        if (alignedRingHead() + size > kRingBytes) {
            glBufferData(GL_UNIFORM_BUFFER, kRingBytes, nullptr, GL_STREAM_DRAW);
            _ringHead = 0;
            // Fresh storage leaves every bound block's range undefined, not only this
            // one's: a block that does not change again would draw from garbage.
            const std::pair<const void*, GLsizeiptr> current[3] = {{vertexConstants, sizeof vertexConstants},
                                                                  {pixelConstants, sizeof pixelConstants},
                                                                  {_appliedFixup, sizeof _appliedFixup}};
            for (int other = 0; other < 3; ++other)
                if (other != block)
                    placeUniforms(other, current[other].first, current[other].second);
        }
        placeUniforms(block, data, size);
    }

    GLintptr alignedRingHead() const { return (_ringHead + _ringAlignment - 1) / _ringAlignment * _ringAlignment; }

    void placeUniforms(int block, const void* data, GLsizeiptr size)
    {
        const GLintptr offset = alignedRingHead();
        void* range = glMapBufferRange(GL_UNIFORM_BUFFER, offset, size,
                                       GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
        if (range == nullptr) {
            glBufferSubData(GL_UNIFORM_BUFFER, offset, size, data);
        } else {
            std::memcpy(range, data, std::size_t(size));
            glUnmapBuffer(GL_UNIFORM_BUFFER);
        }
        glBindBufferRange(GL_UNIFORM_BUFFER, GLuint(block), _ring, offset, size);
        _ringHead = offset + size;
    }

    // A list draw from the vertex ring waits for the next one: when nothing
    // changed in between and its vertices follow in the ring, the two are one
    // draw. The 2D players draw each number, and many shapes, from their own
    // buffer with the same state as the one before: a screen of them is a
    // single draw for the software rasteriser. Anything that changes GL state
    // or reads or writes a target submits the waiting draw first.
    struct PendingDraw {
        GLenum mode = GL_TRIANGLES;
        GLint first = 0;
        GLsizei count = 0; // 0: none waiting
    };

    void submitPending()
    {
        if (_pending.count == 0)
            return;
        glDrawArrays(_pending.mode, _pending.first, _pending.count);
        _pending.count = 0;
        checkGl("draw");
    }

    // Where a draw's vertices were copied in the vertex ring; stream -1: they
    // were not, the draw reads the buffers themselves.
    struct RingPlace {
        int stream = -1;
        GLint vertex = 0;
    };

    // A draw's vertices from one stream are copied to a fresh range of the
    // vertex ring, mapped without waiting like the uniform ring, and drawn from
    // there. Every such draw reads the same buffer at the same offset, so the
    // vertex array stays as it is between draws of one declaration and stride:
    // rebinding it and replacing each buffer's storage at every change cost the
    // software rasteriser more than the draw. Indexed draws, draws from several
    // streams and large ranges read the buffers themselves.
    RingPlace placeVertices(UINT first, UINT count)
    {
        const std::vector<D3DVERTEXELEMENT9>& elements = declaration->elements;
        if (elements.empty() || count == 0)
            return {};
        const WORD streamIndex = elements.front().Stream;
        UINT vertexBytes = 0;
        for (const D3DVERTEXELEMENT9& e : elements) {
            if (e.Stream != streamIndex || e.Type >= D3DDECLTYPE_UNUSED)
                return {};
            vertexBytes = std::max(vertexBytes, UINT(e.Offset) + kDeclTypeBytes[e.Type]);
        }
        if (streamIndex >= kMaxStreams)
            return {};
        const StreamBinding& stream = streams[streamIndex];
        VertexBufferImpl* buffer = stream.buffer;
        const std::uint64_t stride = stream.stride;
        if (buffer == nullptr || buffer->glName == 0 || stride == 0)
            return {};
        const std::uint64_t begin = stream.offset + std::uint64_t(first) * stride;
        const std::uint64_t end = begin + std::uint64_t(count - 1) * stride + vertexBytes;
        if (end > buffer->bytes.size() || end - begin > std::uint64_t(kVertexRingBytes / 4))
            return {};
        VertexBufferImpl::RingCopy& v = buffer->ringCopy;
        if (v.generation == _vertexRingGeneration && v.stride == stride && begin >= v.begin && end <= v.end &&
            (begin - v.begin) % stride == 0)
            return {int(streamIndex), GLint((std::uint64_t(v.offset) + (begin - v.begin)) / stride)};
        const GLsizeiptr size = GLsizeiptr(end - begin);
        GLintptr offset = GLintptr((std::uint64_t(_vertexRingHead) + stride - 1) / stride * stride);
        glBindBuffer(GL_COPY_WRITE_BUFFER, _vertexRing);
        if (offset + size > kVertexRingBytes) {
            // Fresh storage: the queued draws keep the old one. Every range
            // placed in it is gone with it.
            submitPending();
            glBufferData(GL_COPY_WRITE_BUFFER, kVertexRingBytes, nullptr, GL_STREAM_DRAW);
            ++_vertexRingGeneration;
            offset = 0;
        }
        void* range = glMapBufferRange(GL_COPY_WRITE_BUFFER, offset, size,
                                       GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
        if (range == nullptr) {
            glBufferSubData(GL_COPY_WRITE_BUFFER, offset, size, buffer->bytes.data() + begin);
        } else {
            std::memcpy(range, buffer->bytes.data() + begin, std::size_t(size));
            glUnmapBuffer(GL_COPY_WRITE_BUFFER);
        }
        glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
        _vertexRingHead = offset + size;
        v.generation = _vertexRingGeneration;
        v.offset = offset;
        v.begin = begin;
        v.end = end;
        v.stride = stride;
        return {int(streamIndex), GLint(std::uint64_t(offset) / stride)};
    }

    // A buffer's own storage, brought up to date with its memory copy.
    GLuint currentBuffer(VertexBufferImpl& buffer)
    {
        if (buffer.storageStale) {
            buffer.storageStale = false;
            const UINT length = UINT(buffer.bytes.size());
            writeBuffer(buffer.glName, buffer.bytes.data(), length, 0, length);
        }
        return buffer.glName;
    }

    // The vertex array's attribute set follows from the declaration and the
    // streams it reads (ringStream: the one read from the vertex ring); the
    // same ones as at the last draw set nothing.
    struct AppliedStream {
        GLuint buffer;
        UINT offset, stride;
    };

    void bindAttributes(int ringStream)
    {
        const std::vector<D3DVERTEXELEMENT9>& elements = declaration->elements;
        AppliedStream now[kMaxStreams] = {};
        for (const D3DVERTEXELEMENT9& e : elements) {
            if (e.Stream >= kMaxStreams)
                continue;
            const StreamBinding& s = streams[e.Stream];
            if (int(e.Stream) == ringStream)
                now[e.Stream] = {_vertexRing, 0u, s.stride};
            else
                now[e.Stream] = {s.buffer ? currentBuffer(*s.buffer) : 0u, s.offset, s.stride};
        }
        if (_attributesValid && elements.size() == _appliedElements.size() &&
            std::memcmp(elements.data(), _appliedElements.data(), elements.size() * sizeof(D3DVERTEXELEMENT9)) == 0 &&
            std::memcmp(now, _appliedStreams, sizeof now) == 0)
            return;
        submitPending();
        _appliedElements.assign(elements.begin(), elements.end());
        std::memcpy(_appliedStreams, now, sizeof now);
        _attributesValid = true;
        std::uint32_t used = 0;
        for (const D3DVERTEXELEMENT9& e : elements) {
            int location = attributeLocation(e.Usage, e.UsageIndex);
            if (location < 0 || e.Stream >= kMaxStreams || now[e.Stream].buffer == 0)
                continue;
            const AttributeFormat& f = kDeclTypeToGl[e.Type];
            const AppliedStream& stream = now[e.Stream];
            glBindBuffer(GL_ARRAY_BUFFER, stream.buffer);
            glVertexAttribPointer(GLuint(location), f.size, f.type, f.normalized, GLsizei(stream.stride),
                                  reinterpret_cast<void*>(std::uintptr_t(stream.offset + e.Offset)));
            used |= 1u << location;
        }
        // Only the locations that change between used and unused are switched;
        // an unused one reads (0, 0, 0, 1).
        for (GLuint location = 0; location < 16; ++location) {
            const std::uint32_t bit = 1u << location;
            if ((used & bit) != 0 && (_enabledLocations & bit) == 0) {
                glEnableVertexAttribArray(location);
            } else if ((used & bit) == 0 && (_enabledLocations & bit) != 0) {
                glDisableVertexAttribArray(location);
                glVertexAttrib4f(location, 0.0f, 0.0f, 0.0f, 1.0f);
            }
        }
        _enabledLocations = used;
    }

    HWND _focus;
    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
    GLuint _vao = 0, _drawFbo = 0, _readFbo = 0, _auxFbo = 0;
    // Room for a few frames of sprites before the vertex ring needs fresh storage.
    static constexpr GLsizeiptr kVertexRingBytes = GLsizeiptr(4) << 20;
    GLuint _vertexRing = 0;
    GLintptr _vertexRingHead = 0;
    std::uint64_t _vertexRingGeneration = 1;
    std::uint32_t _enabledLocations = 0; // bit n: attribute location n reads an array
    // Room for a few hundred blocks before the ring needs fresh storage.
    static constexpr GLsizeiptr kRingBytes = GLsizeiptr(1) << 20;
    GLuint _ring = 0; // the uniform ring; also the generic uniform buffer binding
    GLintptr _ringHead = 0, _ringAlignment = 16;
    GLuint _samplers[kSamplerSlots] = {};
    GLuint _boundTextures[kSamplerSlots] = {};
    bool _boundCube[kSamplerSlots] = {};
    unsigned _activeUnit = 0; // GL_TEXTURE0 + this is the active texture unit
    std::map<std::pair<GLuint, GLuint>, GLuint> _programs;
    std::map<GLuint, GLuint> _plainPixelShaders; // pixel shader -> its variant without the alpha test
    std::map<GLuint, GLuint> _alphaZeroPixelShaders; // pixel shader -> without the test, writing alpha 0 (0: none)
    GLuint _usedProgram = 0; // the program in use since the last draw
    SurfaceImpl* _boundColours[4] = {};
    SurfaceImpl* _boundDepth = nullptr;
    bool _boundTargetsValid = false;
    bool _targetsComplete = false;
    AppliedStates _applied{};
    bool _statesValid = false;
    float _appliedFixup[8] = {};
    bool _fixupValid = false;
    DWORD _appliedSamplers[kSamplerSlots][kD3DSamplerStateCount] = {};
    bool _samplerValid[kSamplerSlots] = {};
    std::vector<D3DVERTEXELEMENT9> _appliedElements;
    AppliedStream _appliedStreams[kMaxStreams] = {};
    bool _attributesValid = false;
    PendingDraw _pending;
};

} // namespace

DeviceBase* createGLDevice(HWND focus, const D3DPRESENT_PARAMETERS* parameters, UINT chains, const D3DCAPS9& caps)
{
    auto* device = new DeviceGL(focus, parameters, chains, caps);
    if (!device->start()) {
        device->Release();
        return nullptr;
    }
    return device;
}

} // namespace d3d9
