// The built-in shader sources by file name; the texts are embedded from resource/shaders at build time.
#include "zircon/resource/BuiltinShaders.h"

#include <cstring>
#include <iterator>

namespace zircon::resource {

namespace builtin {
extern const char kOnyxShaderVS[];
extern const char kOnyxShaderPS[];
extern const char kOnyxShaderVS2D[];
extern const char kOnyxShaderPS2D[];
extern const char kOnyxShaderCopy[];
extern const char kOnyxShaderDOF[];
extern const char kOnyxShaderGauss[];
extern const char kOnyxShaderGlareBright[];
} // namespace builtin

namespace {

struct Entry {
    const char* fileName;
    const char* text;
};

const Entry kEntries[] = {
    {"OnyxShaderVS.cg", builtin::kOnyxShaderVS},
    {"OnyxShaderPS.cg", builtin::kOnyxShaderPS},
    {"OnyxShaderVS2D.cg", builtin::kOnyxShaderVS2D},
    {"OnyxShaderPS2D.cg", builtin::kOnyxShaderPS2D},
    {"OnyxShaderCopy.cg", builtin::kOnyxShaderCopy},
    {"OnyxShaderDOF.cg", builtin::kOnyxShaderDOF},
    {"OnyxShaderGauss.cg", builtin::kOnyxShaderGauss},
    {"OnyxShaderGlareBright.cg", builtin::kOnyxShaderGlareBright},
};
static_assert(std::size(kEntries) == kBuiltinSourceCount);

// The records are filled on first use: the texts' lengths are known only at link time.
struct Sources {
    BuiltinSource records[kBuiltinSourceCount];
    Sources()
    {
        for (std::uint32_t i = 0; i < kBuiltinSourceCount; ++i)
            records[i] = BuiltinSource{std::uint32_t(std::strlen(kEntries[i].text)), kEntries[i].text, 0};
    }
};

const Sources& sources()
{
    static const Sources s;
    return s;
}

} // namespace

const char* getBuiltinFileName(std::uint32_t index)
{
    return index < kBuiltinSourceCount ? kEntries[index].fileName : nullptr;
}

const BuiltinSource& getBuiltinSource(std::uint32_t index)
{
    return sources().records[index < kBuiltinSourceCount ? index : 0];
}

} // namespace zircon::resource
