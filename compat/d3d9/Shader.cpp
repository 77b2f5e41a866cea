// Shader blobs: packing GLSL text into the DWORD stream that shader creation takes.
#include "d3d9/Shader.h"

#include <cstring>

#include "d3d9/D3D9.h"

namespace d3d9 {

namespace {
// Packs a shader's kind, GLSL text and colour output name into DWORDs and unpacks them again, and
// maps vertex semantics to attribute locations. Writer and reader must agree on the four-word
// header and on the padding.
constexpr DWORD kMaxTextBytes = 1u << 24;

// The 1 leaves room for a terminating zero and the 3 rounds up to whole DWORDs: 7 bytes take 2
// words, 8 bytes take 3.
void appendPadded(std::vector<DWORD>& blob, const std::string& text)
{
    std::size_t at = blob.size();
    blob.resize(at + (text.size() + 1 + 3) / 4, 0);
    std::memcpy(blob.data() + at, text.data(), text.size());
}
} // namespace

std::vector<DWORD> makeShaderBlob(ShaderKind kind, const std::string& glsl, const std::string& colourOutput)
{
    std::vector<DWORD> blob = {kShaderBlobMagic, DWORD(kind), DWORD(glsl.size()), DWORD(colourOutput.size())};
    appendPadded(blob, glsl);
    appendPadded(blob, colourOutput);
    return blob;
}

bool readShaderBlob(const DWORD* blob, ShaderKind* kind, std::string* glsl, std::string* colourOutput)
{
    // The lengths are capped before they are used as offsets. The outputs stay untouched on
    // failure.
    if (blob == nullptr || blob[0] != kShaderBlobMagic || (blob[1] != 1 && blob[1] != 2) ||
        blob[2] > kMaxTextBytes || blob[3] > 4096)
        return false;
    *kind = ShaderKind(blob[1]);
    const char* text = reinterpret_cast<const char*>(blob + 4);
    glsl->assign(text, blob[2]);
    // Repeats the rounding of appendPadded: after 7 bytes of text the name starts at word 4 + 2 =
    // 6.
    const char* name = reinterpret_cast<const char*>(blob + 4 + (blob[2] + 1 + 3) / 4);
    colourOutput->assign(name, blob[3]);
    return true;
}

int attributeLocation(BYTE usage, BYTE usageIndex)
{
    switch (usage) {
    case D3DDECLUSAGE_POSITION: return usageIndex == 0 ? 0 : -1;
    case D3DDECLUSAGE_BLENDWEIGHT: return usageIndex == 0 ? 1 : -1;
    case D3DDECLUSAGE_BLENDINDICES: return usageIndex == 0 ? 2 : -1;
    case D3DDECLUSAGE_NORMAL: return usageIndex == 0 ? 3 : -1;
    case D3DDECLUSAGE_COLOR: return usageIndex < 2 ? 4 + usageIndex : -1;
    case D3DDECLUSAGE_TANGENT: return usageIndex == 0 ? 6 : -1;
    case D3DDECLUSAGE_BINORMAL: return usageIndex == 0 ? 7 : -1;
    case D3DDECLUSAGE_TEXCOORD: return usageIndex < 8 ? 8 + usageIndex : -1;
    default: return -1;
    }
}

} // namespace d3d9
