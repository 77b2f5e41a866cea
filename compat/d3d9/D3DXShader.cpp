// D3DX buffers and the assembler of the stand-in's shader assembly.
#include "d3d9/D3DXShader.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "d3d9/Shader.h"

namespace {

// Turns shader assembly text into a shader blob held in a reference-counted buffer.
// D3DXAssembleShader pulls lines through Assembler, which counts them and collects error messages,
// and the version statement picks the shader kind that later statements are checked against.
// makeShaderBlob runs only when no error was collected; otherwise the messages go out through the
// error buffer, if the caller asked for one. Both results are copied by bufferOf into a Buffer
// that starts with one reference, owned by the caller.
class Buffer final : public ID3DXBuffer {
public:
    explicit Buffer(DWORD size) : _bytes(size) {}
    ULONG AddRef() override { return ++_refs; }
    ULONG Release() override
    {
        // The new count is kept in a local because _refs is gone once the object has deleted
        // itself.
        ULONG left = --_refs;
        if (left == 0)
            delete this;
        return left;
    }
    void* GetBufferPointer() override { return _bytes.empty() ? nullptr : _bytes.data(); }
    DWORD GetBufferSize() override { return DWORD(_bytes.size()); }

private:
    std::vector<unsigned char> _bytes;
    std::atomic<ULONG> _refs{1};
};

LPD3DXBUFFER bufferOf(const void* data, std::size_t size)
{
    LPD3DXBUFFER buffer = nullptr;
    D3DXCreateBuffer(DWORD(size), &buffer);
    // An empty buffer hands out a null pointer, so the copy is skipped for size 0.
    if (size != 0)
        std::memcpy(buffer->GetBufferPointer(), data, size);
    return buffer;
}

std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    // '\r' is dropped at the end only, so text with CRLF line ends parses like text with LF.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

struct Assembler {
    std::string_view text;
    std::size_t pos = 0;
    int line = 0;
    std::string errors;

    bool nextLine(std::string_view* out)
    {
        if (pos >= text.size())
            return false;
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        *out = text.substr(pos, end - pos);
        // Steps over the newline. For "a\n", pos becomes 2, the text size, so no empty extra line
        // follows; without a final newline pos ends one past the size, which the >= test also
        // stops.
        pos = end + 1;
        ++line;
        return true;
    }

    void error(int code, const std::string& message)
    {
        errors += "(" + std::to_string(line) + "): error X" + std::to_string(code) + ": " + message + "\n";
    }
};

bool versionOf(std::string_view word, d3d9::ShaderKind* kind)
{
    static constexpr const char* kVersions[] = {"vs_1_1", "vs_2_0", "vs_2_x", "vs_3_0", "ps_1_1", "ps_1_2",
                                                "ps_1_3", "ps_1_4", "ps_2_0", "ps_2_x", "ps_3_0"};
    // The whole word must match, in lower case; on a miss kind is left as it was.
    for (const char* v : kVersions)
        if (word == v) {
            *kind = v[0] == 'v' ? d3d9::ShaderKind::Vertex : d3d9::ShaderKind::Pixel;
            return true;
        }
    return false;
}

} // namespace

HRESULT D3DXCreateBuffer(DWORD size, LPD3DXBUFFER* buffer)
{
    if (buffer == nullptr)
        return D3DERR_INVALIDCALL;
    *buffer = new Buffer(size);
    return D3D_OK;
}

HRESULT D3DXAssembleShader(LPCSTR source, UINT sourceLength, const D3DXMACRO*, LPD3DXINCLUDE, DWORD,
                           LPD3DXBUFFER* shader, LPD3DXBUFFER* errors)
{
    if (shader != nullptr)
        *shader = nullptr;
    if (errors != nullptr)
        *errors = nullptr;
    if (source == nullptr || shader == nullptr)
        return D3DERR_INVALIDCALL;

    Assembler a;
    a.text = std::string_view(source, sourceLength);
    // A caller may count the terminating NUL in sourceLength; trim would leave it on the last line
    // and spoil the last word.
    while (!a.text.empty() && a.text.back() == '\0')
        a.text.remove_suffix(1);

    bool haveVersion = false;
    d3d9::ShaderKind kind = d3d9::ShaderKind::Vertex;
    std::string output;
    std::string glsl;
    bool haveGlsl = false;
    std::string_view raw;
    while (a.nextLine(&raw)) {
        std::string_view s = trim(raw);
        if (s.empty() || s.substr(0, 2) == "//" || s.front() == ';')
            continue;
        std::size_t blank = s.find_first_of(" \t");
        std::string_view op = s.substr(0, blank);
        std::string_view arg = blank == std::string_view::npos ? std::string_view() : trim(s.substr(blank));
        if (!haveVersion) {
            if (!versionOf(op, &kind) || !arg.empty()) {
                a.error(5500, "the first statement must be a shader version");
                // Without a version the kind is unknown and later statements can't be judged, so
                // reading stops at this error.
                break;
            }
            haveVersion = true;
        } else if (op == "glsl_output" && kind == d3d9::ShaderKind::Pixel && !arg.empty()) {
            output = std::string(arg);
        } else if (op == "glsl_depth" && kind == d3d9::ShaderKind::Pixel) {
            // Only the text before the first comma is the register: "oDepth.z, r0" gives
            // "oDepth.z", whose 8 characters exceed the 6 of "oDepth", so it is reported as a
            // mask.
            std::string_view reg = trim(arg.substr(0, arg.find(',')));
            if (reg.substr(0, 6) != "oDepth")
                a.error(5201, "glsl_depth takes oDepth");
            else if (reg.size() > 6)
                a.error(5350, "oDepth is a scalar register and takes no write mask");
        } else if (op == "glsl" && !haveGlsl) {
            long count = std::strtol(std::string(arg).c_str(), nullptr, 10);
            for (long i = 0; i < count; ++i) {
                std::string_view l;
                if (!a.nextLine(&l)) {
                    a.error(5501, "the GLSL text ends early");
                    break;
                }
                // GLSL lines are taken raw, so their own "//" lines are not dropped as comments.
                // They still pass through nextLine, which keeps the line numbers of later errors
                // right.
                glsl.append(l.data(), l.size());
                glsl += '\n';
            }
            haveGlsl = true;
        } else {
            a.error(2000, "unknown instruction '" + std::string(op) + "'");
        }
    }
    // Each closing check runs only while no error exists, so a missing part adds one message and
    // does not pile onto earlier ones.
    if (a.errors.empty() && !haveVersion)
        a.error(5500, "no shader version");
    if (a.errors.empty() && !haveGlsl)
        a.error(5502, "no GLSL text");
    if (a.errors.empty() && kind == d3d9::ShaderKind::Pixel && output.empty())
        a.error(5503, "a pixel shader needs glsl_output");

    if (!a.errors.empty()) {
        // The extra byte copies the terminating NUL, so the caller can read the buffer as a C
        // string.
        if (errors != nullptr)
            *errors = bufferOf(a.errors.c_str(), a.errors.size() + 1);
        return D3DXERR_INVALIDDATA;
    }
    std::vector<DWORD> blob = d3d9::makeShaderBlob(kind, glsl, output);
    *shader = bufferOf(blob.data(), blob.size() * sizeof(DWORD));
    return D3D_OK;
}
